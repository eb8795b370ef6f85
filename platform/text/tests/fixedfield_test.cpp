/*
 * Checks the bounded field copies: writes are cut to a field's width with no terminator and read
 * back without crossing into the next field, copyTerminated cuts and reports, and an empty default
 * view is handled.
 */
#include "platform/text/fixedfield.h"

#include <gtest/gtest.h>

TEST(FixedField, FullFieldHasNoTerminatorAndReadsBounded) {
    struct Record {
        char name[4];
        char next[4];
    } record{};
    writeField(record.name, "ABCDEFG");
    writeField(record.next, "xy");
    EXPECT_EQ(std::string(record.name, 4), "ABCD");
    EXPECT_EQ(readField(record.name), "ABCD");  // does not run into the next field
    EXPECT_EQ(readField(record.next), "xy");
    EXPECT_EQ(record.next[2], '\0');
    EXPECT_EQ(record.next[3], '\0');
}

TEST(FixedField, CopyTerminatedCutsAndReports) {
    char buffer[5];
    EXPECT_TRUE(copyTerminated(buffer, "abcd"));
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_FALSE(copyTerminated(buffer, "abcdef"));
    EXPECT_STREQ(buffer, "abcd");
    // With size 0 nothing is written, and a non-empty text answers false.
    EXPECT_FALSE(copyTerminated(buffer, 0, "a"));
}

TEST(FixedField, EmptyDefaultViewIsSafe) {
    char field[3] = {'a', 'b', 'c'};
    writeField(field, std::string_view{});
    EXPECT_EQ(readField(field), "");
    char buffer[2] = {'x', 'y'};
    EXPECT_TRUE(copyTerminated(buffer, std::string_view{}));
    EXPECT_EQ(buffer[0], '\0');
}
