/*
 * Table tests of the fixed-point formatter, the white-space trimming copy and the '#' replacement,
 * each case writing into a buffer pre-filled with "junk" so that a result left unwritten shows.
 */
#include "platform/text/texthelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(FormatFixed, WritesFixedPointText) {
    struct Case {
        int value;
        int width;
        int decimals;
        size_t size;
        const char* text;
    };
    // In the first case, 1234 with one decimal splits into whole 123 and fraction 4, and the whole
    // part gets 7 - 1 - 1 = 5 characters, so two blanks precede "123.4"; the INT_MIN case checks
    // that its magnitude 2147483648 is taken without overflow.
    const Case cases[] = {
        {1234, 7, 1, 16, "  123.4"},
        {5, 6, 2, 16, "  0.05"},
        {5, 3, 2, 16, ""},  // no room before the point
        {55, 4, 1, 16, " 5.5"},
        {22000, 7, 3, 16, " 22.000"},
        {0, 4, 1, 16, " 0.0"},
        {123456, 4, 1, 16, "12345.6"},  // a longer number is not cut to the width
        {1234, 7, 1, 4, "  1"},         // but always to the buffer
        {42, 5, 0, 16, "   42"},        // no decimals: no point
        {42, 1, 0, 16, "42"},
        {42, 0, 0, 16, ""},
        {-55, 5, 1, 16, " -5.5"},
        {-5, 5, 1, 16, " -0.5"},
        {-7, 3, 0, 16, " -7"},
        {INT_MIN, 12, 2, 16, "-21474836.48"},
        {7, 15, 12, 16, " 0.000000000007"},
        {7, 24, 20, 32, "  0.00000000000000000007"},
        {5, 6, -1, 16, ""},
    };
    for (const Case& c : cases) {
        char out[32] = "junk";
        FormatFixed(c.value, c.width, c.decimals, out, c.size);
        EXPECT_STREQ(out, c.text) << c.value << " " << c.width << " " << c.decimals;
    }
}

TEST(TrimCopy, DropsWhiteSpaceAroundTheText) {
    struct Case {
        const char* text;
        size_t size;
        const char* copied;
        int length;
    };
    // The first case gives size 3, so "ab c" is cut to "ab", and the returned length counts only
    // what was copied.
    const Case cases[] = {
        {"  ab c\t", 3, "ab", 2}, {"  ab c\t", 16, "ab c", 4}, {"\t \r\n", 16, "", 0},
        {"", 16, "", 0},          {"GER", 4, "GER", 3},        {" \xE9t\xE9 ", 16, "\xE9t\xE9", 3},
    };
    for (const Case& c : cases) {
        char out[16] = "junk";
        EXPECT_EQ(TrimCopy(out, c.size, c.text), c.length) << c.text;
        EXPECT_STREQ(out, c.copied);
    }
    // With size 0 the buffer keeps its old contents and 0 is returned.
    char untouched[2] = "z";
    EXPECT_EQ(TrimCopy(untouched, 0, "ab"), 0);
    EXPECT_STREQ(untouched, "z");
}

TEST(ReplaceHashMark, ReplacesEveryMark) {
    char judge[] = "Judge #";
    EXPECT_TRUE(ReplaceHashMark('3', judge));
    EXPECT_STREQ(judge, "Judge 3");
    char figure[] = "#Para Double Three #FO - Rocker#";
    EXPECT_TRUE(ReplaceHashMark('L', figure));
    EXPECT_STREQ(figure, "LPara Double Three LFO - RockerL");
    char plain[] = "Panel";
    EXPECT_FALSE(ReplaceHashMark('1', plain));
    EXPECT_STREQ(plain, "Panel");
}
