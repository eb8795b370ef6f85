/*
 * Checks how MakeVersionFields splits a version text at its last dot, joins date and time, copes
 * with null inputs and caps each field, and checks that the product name is fixed.
 */
#include "app/versioninfo.h"

#include <gtest/gtest.h>

TEST(VersionInfo, Lines) {
    struct Case {
        const char* version;
        const char* date;
        const char* time;
        const char* versionLine;
        const char* createdLine;
    };
    const Case cases[] = {
        {"9.5.1.1", "Nov 28 2021", "22:41:04", "Version: 9.5.1 [build 1]", "Created: Nov 28 2021 22:41:04"},
        {"9", "Nov 28 2021", nullptr, "Version: 9 [build ]", "Created: Nov 28 2021"},
        {nullptr, nullptr, "22:41:04", "Version:  [build ]", "Created: "},
        {"1.2.", nullptr, nullptr, "Version: 1.2 [build ]", "Created: "},
        {".7", "d", "t", "Version:  [build 7]", "Created: d t"},
    };
    for (const Case& c : cases) {
        const TVersionFields fields = MakeVersionFields(c.version, c.date, c.time);
        EXPECT_EQ(fields.versionLine(), c.versionLine) << (c.version ? c.version : "null");
        EXPECT_EQ(fields.createdLine(), c.createdLine) << (c.version ? c.version : "null");
    }
}

TEST(VersionInfo, FieldsKeepAtMost63Characters) {
    const std::string longVersion = std::string(70, '1') + ".2";  // the dot lies beyond the field
    const TVersionFields fields =
        MakeVersionFields(longVersion.c_str(), std::string(60, 'D').c_str(), "12:00:00");
    // The version is cut to 63 characters before the dot is searched for, so the dot at position
    // 70 is never seen and no build is split off.
    EXPECT_EQ(fields.version, std::string(63, '1'));
    EXPECT_EQ(fields.build, "");
    // The date, a blank and the time make 60 + 1 + 8 = 69 characters, and the cap at 63 keeps only
    // " 12" of the time.
    EXPECT_EQ(fields.created, std::string(60, 'D') + " 12");
}

TEST(VersionInfo, ProductName) {
    std::string name;
    getProductName(name);
    EXPECT_EQ(name, "Scorvane 2022");
}
