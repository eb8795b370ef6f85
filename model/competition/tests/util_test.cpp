/*
 * Checks the competition helpers against their expected outputs: report-text lookup over the
 * default, first-language and second-language stores, the folder search behind LocateFile, and the
 * small text and number formatters. The ReportTexts fixture refills the three global stores before
 * each test, so a test may clear or overwrite slots without affecting the next one. LocateFileTest
 * builds a temporary tree and points the current folder, PATH, ROLLER_HOME and XDG_DOCUMENTS_DIR
 * into it, then puts them all back in TearDown. Many cases are chosen at limits: buffer sizes of
 * zero or a few bytes, the longest store text, INT_MIN, and ids that no store holds.
 */
#include "model/competition/util.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "model/text/rolstores.h"
#include "model/text/vocabulary.h"
#include "platform/sys/debug.h"
#include "platform/sys/folders.h"
#include "platform/sys/testing/tracecapture.h"

namespace fs = std::filesystem;

namespace {

using ::testing::ExitedWithCode;

// The report-text stores as start-up fills them without a ROLLER.INI.
class ReportTexts : public ::testing::Test {
  protected:
    // The stores are globals shared by every test, so each one is cleared before refilling; the
    // first language and the default both get the Spanish texts and the second language the
    // English ones.
    void SetUp() override {
        for (toStrStore* store :
             {&DefaultReportTexts, &FirstLanguageReportTexts, &SecondLanguageReportTexts}) {
            store->Clear();
        }
        InitReportTextsSpanish(DefaultReportTexts);
        InitReportTextsSpanish(FirstLanguageReportTexts);
        InitReportTextsEnglish(SecondLanguageReportTexts);
    }

    // The buffer starts as junk, so a passing check also shows that the call wrote a terminated
    // result; a size below 256 exercises truncation.
    static std::string text(int id, bool second, size_t size = 256) {
        char out[256] = "junk";
        GetReportText(id, out, size, second);
        return out;
    }
    // Looks up the id base + offset with the given language bits.
    static std::string texts(int base, int offset, int bits, size_t size = 256) {
        char out[256] = "junk";
        GetReportTexts(base, offset, bits, out, size);
        return out;
    }
};

// The id 1 text of the Spanish and the English stores.
const char kSpanish1[] = "Lista de participantes";
const char kEnglish1[] = "List of Competitors";

}  // namespace

TEST_F(ReportTexts, SecondLanguageWhenAskedAndPresent) {
    EXPECT_EQ(text(1, true), kEnglish1);
    EXPECT_EQ(text(1, false), kSpanish1);
    EXPECT_EQ(text(4, false), "Informaci\xF3n resultados");
    // Size 5 leaves room for four characters and the terminator.
    EXPECT_EQ(text(1, true, 5), "List");

    char untouched[4] = "abc";
    // With size 0 nothing may be written, not even the terminator.
    GetReportText(1, untouched, 0, true);
    EXPECT_STREQ(untouched, "abc");
}

TEST_F(ReportTexts, FallsBackToTheFirstLanguageThenTheDefault) {
    SecondLanguageReportTexts.Clear();
    EXPECT_EQ(text(1, true), kSpanish1);
    // From here the first-language store holds only id 2, so id 1 can come only from the default
    // and id 2 only from the first language.
    FirstLanguageReportTexts.Clear();
    FirstLanguageReportTexts.PutString(2, "Marks");
    EXPECT_EQ(text(1, true), kSpanish1);  // only the default store holds it
    EXPECT_EQ(text(2, true), "Marks");
}

TEST_F(ReportTexts, JoinsTheAskedLanguages) {
    // The second-language text comes first, then " / ", then the first-language text.
    EXPECT_EQ(texts(1, 0, kFirstLanguage | kSecondLanguage), std::string(kEnglish1) + " / " + kSpanish1);
    EXPECT_EQ(texts(1, 0, kFirstLanguage), kSpanish1);
    EXPECT_EQ(texts(1, 0, kSecondLanguage), kEnglish1);
    // Looks up id 25.
    EXPECT_EQ(texts(20, 5, kSecondLanguage), "Combined Result");
    EXPECT_EQ(texts(1, 0, 0), kSpanish1);  // no language asked: the default
    // Size 8 keeps the first seven characters of the joined text, "List of".
    EXPECT_EQ(texts(1, 0, 3, 8), "List of");

    // The empty second text leaves the result empty, so the first-language text is added without
    // the separator.
    SecondLanguageReportTexts.PutString(1, "");
    EXPECT_EQ(texts(1, 0, 3), kSpanish1);  // a language without the text is left out
    FirstLanguageReportTexts.Clear();
    EXPECT_EQ(texts(1, 0, 3), kSpanish1);  // neither: the default
}

// IsSecondLanguageCalcMethod is false only for 0, 1, 3, 7 and 8, checked over every byte value.
TEST_F(ReportTexts, CompetitionLanguageFollowsTheCalculationMethod) {
    for (int method = 0; method <= 255; ++method) {
        const bool expected = !(method == 0 || method == 1 || method == 3 || method == 7 || method == 8);
        EXPECT_EQ(IsSecondLanguageCalcMethod(static_cast<unsigned char>(method)), expected) << method;
    }
    char out[256];
    const std::string both = std::string(kEnglish1) + " / " + kSpanish1;
    struct Case {
        unsigned char method;
        const char* joined;  // GetCompetitionReportTexts: both languages only for 2 and 6
        const char* single;  // GetCompetitionReportText
    };
    const Case cases[] = {
        {0, kSpanish1, kSpanish1},    {2, both.c_str(), kEnglish1}, {4, kSpanish1, kEnglish1},
        {6, both.c_str(), kEnglish1}, {8, kSpanish1, kSpanish1},    {9, kSpanish1, kEnglish1},
    };
    // Base 0 and offset 1 look up id 1 in both calls, so each case compares the joined and the
    // single lookup of the same text.
    for (const Case& c : cases) {
        GetCompetitionReportTexts(c.method, 0, 1, out, sizeof out);
        EXPECT_STREQ(out, c.joined) << int{c.method};
        GetCompetitionReportText(c.method, 1, out, sizeof out);
        EXPECT_STREQ(out, c.single) << int{c.method};
    }
}

// storeText reads with a buffer of toStrPool::kMaxLength + 1, so none of the 255 characters is
// lost; 600 bytes hold the joined 513 characters.
TEST_F(ReportTexts, ReadsTheLongestStoreTextWhole) {
    // A text from ROLLER.INI may hold 255 characters; no lookup drops the last one.
    const std::string longest(255, 'x');
    const std::string read = longest;
    SecondLanguageReportTexts.PutString(1, longest);
    FirstLanguageReportTexts.PutString(1, longest);
    char out[600];
    GetReportText(1, out, sizeof out, true);
    EXPECT_EQ(std::string(out), read);
    GetReportTexts(1, 0, kFirstLanguage | kSecondLanguage, out, sizeof out);
    EXPECT_EQ(std::string(out), read + " / " + read);
    GetCompetitionReportText(0, 1, out, sizeof out);
    EXPECT_EQ(std::string(out), read);
}

// Each call runs in a child process that must exit with code 1 and print the message matched on
// stderr; only GetReportText adds the bracketed part naming the id.
TEST_F(ReportTexts, TextsThatNoStoreHoldsEndTheProgram) {
    char out[64];
    EXPECT_EXIT(GetReportText(7, out, sizeof out, true), ExitedWithCode(1),
                "Fatal Error: Requested String is not available in the default language table\\.\r"
                "This is a internal and a fatal error!\r\\[Missing id = 7! [^]]+\\]");
    // Asks for id 13, which no store holds.
    EXPECT_EXIT(GetReportTexts(10, 3, 3, out, sizeof out), ExitedWithCode(1),
                "Fatal Error: Requested String is not available in the default language table\\.\r"
                "This is a internal and a fatal error!\n");
    EXPECT_EXIT(GetCompetitionReportText(2, 226, out, sizeof out), ExitedWithCode(1),
                "Fatal Error: Requested String is not available in the default language table\\.\r"
                "This is a internal and a fatal error!\n");
    // Ids outside the stores' range, here 701 and 0, end with the range-check message instead of
    // the missing-text one.
    EXPECT_EXIT(GetReportText(701, out, sizeof out, false), ExitedWithCode(1),
                "Range check error in STRSTORE\\.GetString\\.\n$");
    EXPECT_EXIT(GetReportTexts(0, 0, 3, out, sizeof out), ExitedWithCode(1),
                "Range check error in STRSTORE\\.GetString\\.\n$");
}

// ---- LocateFile -----------------------------------------------------------------------------------

namespace {

// A scratch tree: the current folder, a ROLLER_HOME folder and a PATH folder, all temporary. The
// environment and the current folder are put back afterwards.
class LocateFileTest : public ::testing::Test {
  protected:
    // mkdtemp replaces the Xs with a unique name and creates the folder; docs/roller is where the
    // data-folder test expects GetDataDirectory to point under XDG_DOCUMENTS_DIR.
    void SetUp() override {
        char pattern[] = "/tmp/locatefile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        for (const char* folder : {"cwd", "home", "bin", "bin2", "docs", "docs/roller"}) {
            fs::create_directory(root_ / folder);
        }
        // Everything changed below is saved first so that TearDown can restore it; ROLLER_HOME is
        // unset so only tests that call setHome see a home folder.
        saved_cwd_ = fs::current_path();
        fs::current_path(root_ / "cwd");
        save("ROLLER_HOME", saved_home_);
        save("PATH", saved_path_);
        save("XDG_DOCUMENTS_DIR", saved_docs_);
        ::unsetenv("ROLLER_HOME");
        ::setenv("XDG_DOCUMENTS_DIR", (root_ / "docs").c_str(), 1);
        ::setenv("PATH", ((root_ / "bin").string() + ":" + (root_ / "bin2").string()).c_str(), 1);
        // A name only this test uses, so that a file put into the program folder meets no other.
        unique_ = "locate-" + std::to_string(::getpid()) + ".ini";
    }
    // The current folder lies inside root_, so it is put back before the tree is removed; the
    // program-folder file lies outside root_ and is removed on its own.
    void TearDown() override {
        fs::current_path(saved_cwd_);
        restore("ROLLER_HOME", saved_home_);
        restore("PATH", saved_path_);
        restore("XDG_DOCUMENTS_DIR", saved_docs_);
        if (!program_file_.empty()) {
            fs::remove(program_file_);
        }
        fs::remove_all(root_);
    }

    // Creates the file, or truncates and rewrites an existing one.
    void touch(const fs::path& path) { std::ofstream(path) << "x"; }
    void setHome(const std::string& value) { ::setenv("ROLLER_HOME", value.c_str(), 1); }
    // Puts the file next to the test program (the program folder).
    std::string touchInProgramFolder() {
        // Remembered so that TearDown removes it from the program folder.
        program_file_ = fs::path(GetProgramFolder()) / unique_;
        touch(program_file_);
        return program_file_.string();
    }

    // found may be null; LocateFile then only returns the path.
    static std::string locate(const std::string& name, bool search, bool* found) {
        return LocateFile(name, search, found);
    }

    std::string program_file() const { return program_file_.string(); }

    fs::path root_;
    std::string unique_;

  private:
    // An unset variable leaves the slot empty, and restore then unsets it again.
    static void save(const char* name, std::optional<std::string>& slot) {
        if (const char* value = std::getenv(name)) {
            slot = value;
        }
    }
    static void restore(const char* name, const std::optional<std::string>& slot) {
        if (slot) {
            ::setenv(name, slot->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    fs::path saved_cwd_;
    fs::path program_file_;
    std::optional<std::string> saved_home_;
    std::optional<std::string> saved_path_;
    std::optional<std::string> saved_docs_;
};

}  // namespace

// A file in the current folder comes back as the relative name the folder lists, so "ROLABBRV.XML"
// gives "rolabbrv.xml".
TEST_F(LocateFileTest, CurrentFolderGivesTheNameAsListed) {
    touch(root_ / "cwd" / "ROLLER.INI");
    touch(root_ / "cwd" / "rolabbrv.xml");
    bool found = false;
    EXPECT_EQ(locate("ROLLER.INI", false, &found), "ROLLER.INI");
    EXPECT_TRUE(found);
    EXPECT_EQ(locate("ROLABBRV.XML", false, &found), "rolabbrv.xml");
    EXPECT_TRUE(found);
    // Searching still looks in the current folder first.
    EXPECT_EQ(locate("Roller.Ini", true, &found), "ROLLER.INI");
}

TEST_F(LocateFileTest, AnExactNameWinsOverOneInAnotherCase) {
    touch(root_ / "cwd" / "roller.ini");
    touch(root_ / "cwd" / "ROLLER.INI");
    touch(root_ / "cwd" / "Roller.ini");
    EXPECT_EQ(locate("ROLLER.INI", false, nullptr), "ROLLER.INI");
    // No file matches exactly, so the case-insensitive match taking the smallest name in byte
    // order wins: "ROLLER.INI" sorts before "Roller.ini" and "roller.ini" because uppercase
    // letters have the lower codes.
    EXPECT_EQ(locate("ROLLER.ini", false, nullptr), "ROLLER.INI");  // first in byte order
}

TEST_F(LocateFileTest, FoldersAndOtherFilesAreNoMatch) {
    // A directory fails the regular-file check, so the name comes back unchanged with found false.
    fs::create_directory(root_ / "cwd" / "ROLLER.INI");
    bool found = true;
    EXPECT_EQ(locate("ROLLER.INI", true, &found), "ROLLER.INI");
    EXPECT_FALSE(found);
}

TEST_F(LocateFileTest, RollerHomeOnlyWhenSearching) {
    touch(root_ / "home" / "ROLLER.INI");
    const std::string home = (root_ / "home").string();
    bool found = false;
    // asFolder adds a slash only when one is missing, so both spellings of the home folder give
    // the same path.
    for (const std::string& value : {home, home + "/"}) {
        setHome(value);
        EXPECT_EQ(locate("ROLLER.INI", true, &found), home + "/ROLLER.INI");
        EXPECT_TRUE(found);
        EXPECT_EQ(locate("roller.ini", true, &found), home + "/ROLLER.INI");
    }
    // Without searching ROLLER_HOME is skipped and the name comes back as given.
    EXPECT_EQ(locate("ROLLER.INI", false, &found), "ROLLER.INI");
    EXPECT_FALSE(found);
}

TEST_F(LocateFileTest, ProgramFolderAlsoWithoutSearching) {
    const std::string path = touchInProgramFolder();
    bool found = false;
    // The program folder is searched even when search is false.
    EXPECT_EQ(locate(unique_, false, &found), path);
    EXPECT_TRUE(found);
    EXPECT_EQ(locate(unique_, true, &found), path);
    EXPECT_TRUE(found);
}

TEST_F(LocateFileTest, PathOnlyWhenSearching) {
    touch(root_ / "bin2" / "ROLLER.INI");
    bool found = false;
    EXPECT_EQ(locate("ROLLER.INI", true, &found), (root_ / "bin2" / "ROLLER.INI").string());
    EXPECT_TRUE(found);
    EXPECT_EQ(locate("ROLLER.INI", false, &found), "ROLLER.INI");
    EXPECT_FALSE(found);

    // bin is the first PATH entry and is matched without regard to case, so it wins and its listed
    // name is returned.
    touch(root_ / "bin" / "roller.ini");  // an earlier PATH folder wins, whatever the case
    EXPECT_EQ(locate("ROLLER.INI", true, &found), (root_ / "bin" / "roller.ini").string());
}

TEST_F(LocateFileTest, DataFolderOnlyWhenSearching) {
    touch(root_ / "docs" / "roller" / "RolAbbrv.xml");
    bool found = false;
    // The data folder's file is found by a case-insensitive match and returned with its listed
    // spelling.
    EXPECT_EQ(locate("ROLABBRV.XML", true, &found), (root_ / "docs" / "roller" / "RolAbbrv.xml").string());
    EXPECT_TRUE(found);
    EXPECT_EQ(locate("ROLABBRV.XML", false, &found), "ROLABBRV.XML");
    EXPECT_FALSE(found);
}

// Files are added from the lowest priority up (PATH, program folder, data folder, ROLLER_HOME,
// current folder), and each new file must win over the ones before it.
TEST_F(LocateFileTest, LooksInItsOrder) {
    const std::string name = unique_;
    touch(root_ / "bin" / name);
    touchInProgramFolder();
    EXPECT_EQ(locate(name, true, nullptr), program_file());
    touch(root_ / "docs" / "roller" / name);
    EXPECT_EQ(locate(name, true, nullptr), (root_ / "docs" / "roller" / name).string());
    touch(root_ / "home" / name);
    setHome((root_ / "home").string());
    EXPECT_EQ(locate(name, true, nullptr), (root_ / "home" / name).string());
    touch(root_ / "cwd" / name);
    EXPECT_EQ(locate(name, true, nullptr), name);
}

TEST_F(LocateFileTest, TracesTheResult) {
    TraceCapture trace;
    locate("NOTHERE.INI", true, nullptr);
    // The trace line is "LocateFile: " plus the returned path; when nothing is found that path is
    // the name itself, 24 characters with the newline.
    EXPECT_EQ(trace.text().substr(0, 24), "LocateFile: NOTHERE.INI\n");
}

// ---- Small helpers --------------------------------------------------------------------------------

TEST(FormatFixed, WritesFixedPointText) {
    struct Case {
        int value;
        int width;
        int decimals;
        size_t size;
        const char* text;
    };
    // Traced cases: 1234 with 1 decimal gives whole 123 and fraction 4, padded to width 7; INT_MIN
    // gives 2147483648, whole 21474836 plus the sign fills width 9 exactly; 20 decimals cap the
    // power at 10^18 and zero-pad 7 to 20 digits.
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
        // Empty expected results show that out[0] was overwritten with the terminator.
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
    // The returned length is the copied length, capped at size - 1: "ab c" in 3 bytes gives "ab"
    // and 2.
    const Case cases[] = {
        {"  ab c\t", 3, "ab", 2}, {"  ab c\t", 16, "ab c", 4}, {"\t \r\n", 16, "", 0},
        {"", 16, "", 0},          {"GER", 4, "GER", 3},        {" \xE9t\xE9 ", 16, "\xE9t\xE9", 3},
    };
    for (const Case& c : cases) {
        char out[16] = "junk";
        EXPECT_EQ(TrimCopy(out, c.size, c.text), c.length) << c.text;
        EXPECT_STREQ(out, c.copied);
    }
    char untouched[2] = "z";
    // Size 0 returns 0 and leaves the buffer as it was.
    EXPECT_EQ(TrimCopy(untouched, 0, "ab"), 0);
    EXPECT_STREQ(untouched, "z");
}

TEST(ReplaceHashMark, ReplacesEveryMark) {
    char judge[] = "Judge #";
    EXPECT_TRUE(ReplaceHashMark('3', judge));
    EXPECT_STREQ(judge, "Judge 3");
    // Marks at the very start and end are replaced as well.
    char figure[] = "#Para Double Three #FO - Rocker#";
    EXPECT_TRUE(ReplaceHashMark('L', figure));
    EXPECT_STREQ(figure, "LPara Double Three LFO - RockerL");
    char plain[] = "Panel";
    EXPECT_FALSE(ReplaceHashMark('1', plain));
    EXPECT_STREQ(plain, "Panel");
}

TEST(GetResultCodeText, GivesTheTextOfEachCode) {
    struct Case {
        int code;
        const char* text;
    };
    // Codes 28 and 39 share one text; codes missing from the table, including 0, 208, 257 and
    // negative ones, give an empty string.
    const Case cases[] = {
        {1, " S.M.V.  "},
        {8, "  6b B-Note"},
        {28, "   7a    "},
        {39, "   7a    "},
        {99, " Punkte  "},
        {200,
         "zur\xFC"
         "ckgenommen"},  // shown in the program's code page
        {204,
         "Teilnahme au\xDF"
         "er Konkurrenz"},
        {207, "Verletzt ausgeschieden"},
        {255, "keine Ahnung"},
        {0, ""},
        {9, ""},
        {208, ""},
        {256 + 1, ""},
        {-1, ""},
    };
    for (const Case& c : cases) {
        // kResultCodeTextSize is the buffer size the callers use.
        char out[kResultCodeTextSize] = "junk";
        GetResultCodeText(c.code, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.code;
    }
    char shortText[5];
    // "ausgefallen" is cut to the four characters a 5-byte buffer leaves room for.
    GetResultCodeText(201, shortText, sizeof shortText);
    EXPECT_STREQ(shortText, "ausg");
}
