#include "app/startup.h"

#include <gtest/gtest.h>

TEST(StartupOptions, Cases) {
    struct Case {
        std::vector<std::string> args;
        bool debug;
        std::vector<std::string> nonOptions;
        size_t complaints;
    };
    const Case cases[] = {
        {{"scorvane"}, false, {}, 0},
        {{"scorvane", "-d"}, true, {}, 0},
        {{"scorvane", "-D"}, true, {}, 0},
        {{"scorvane", "-x"}, false, {}, 1},
        {{"scorvane", "-xd"}, true, {}, 1},
        {{"scorvane", "word", "-d"}, true, {"word"}, 0},
        {{"scorvane", "--", "-d"}, false, {"-d"}, 0},
        {{"scorvane", "-"}, false, {"-"}, 0},
    };
    for (const Case& c : cases) {
        const StartupOptions options = ParseStartupOptions(c.args);
        EXPECT_EQ(options.debug, c.debug) << c.args.back();
        EXPECT_EQ(options.nonOptions, c.nonOptions) << c.args.back();
        EXPECT_EQ(options.complaints.size(), c.complaints) << c.args.back();
    }
}

TEST(StartupOptions, LanguageTraceLines) {
    EXPECT_EQ(LanguageTraceLine(0x0407), "Language is German 1031 7\n");
    EXPECT_EQ(LanguageTraceLine(0x0C0A), "Language is Spanish 3082 10\n");
    EXPECT_EQ(LanguageTraceLine(0x0416), "PRIMARY LANG ID : 22\n");
}

TEST(Updater, MissingUpdaterGivesOne) {
    EXPECT_EQ(RunUpdater("/nonexistent/folder/scorvane"), 1);
    EXPECT_EQ(RunUpdater("scorvane"), 1);
}
