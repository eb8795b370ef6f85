#include "app/startup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "clubabbrev/abbrevtable.h"
#include "platform/sys/testing/tracecapture.h"

namespace fs = std::filesystem;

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

// Start-up reads the club abbreviations that LocateFile finds, here through ROLLER_HOME: of a file that
// holds more entries than the table takes it keeps the first 512, and the trace names the file and how
// many it left out, for whoever misses a club's full name in the lists.
TEST(AbbreviationFileAtStartUp, EntriesPastTheTableAreTraced) {
    std::string pattern = (fs::temp_directory_path() / "scorvane-startup-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    fs::create_directories(root / "home");
    fs::create_directories(root / "cwd");
    const fs::path file = root / "home" / "ROLABBRV.XML";
    std::string bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<abbreviations>\r\n";
    for (int i = 0; i < 600; ++i) {
        bytes += "<entity type=\"CLUB\" locale=\"GER\"><short>C" + std::to_string(i) +
                 "</short><full>Club</full></entity>\r\n";
    }
    std::ofstream(file, std::ios::binary) << bytes + "</abbreviations>\r\n";
    // The current folder, searched first, holds no file of its own; both are put back however the test
    // ends.
    struct Surroundings {
        fs::path cwd = fs::current_path();
        fs::path root;
        ~Surroundings() {
            fs::current_path(cwd);
            ::unsetenv("ROLLER_HOME");
            ResetAbbreviationsForTests();
            std::error_code ignored;
            fs::remove_all(root, ignored);
        }
    } surroundings{fs::current_path(), root};
    fs::current_path(root / "cwd");
    ::setenv("ROLLER_HOME", (root / "home").c_str(), 1);
    ResetAbbreviationsForTests();

    TraceCapture trace;
    LoadAbbreviationFile();
    EXPECT_NE(trace.text().find("\"" + file.string() + "\": 88 entries past the 512 kept were left out\n"),
              std::string::npos)
        << trace.text();
    EXPECT_EQ(GetAbbreviationTable().highestUsed(), MVA - 1);
}
