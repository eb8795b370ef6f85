/*
 * Tests the ROLLER.INI parser toParseIni. The fixture resets the global name and report-text
 * stores and RolStatus's output options. It then writes the text to a file named ROLLER.INI and
 * parses it while TraceCapture collects the trace. Each test checks the error count Parse returns,
 * what ended up in the stores and in RolStatus, and parts of the trace. A parameterized table
 * covers grammar errors, and the RecordingIni subclass records the overridable actions to show the
 * order Parse calls them in. Death tests check that ids outside a store's range, and an unclosed
 * string, end the process with status 1.
 */
#include "model/text/parseini.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "model/text/rolstatus.h"
#include "model/text/rolstores.h"
#include "model/text/tests/text_test_support.h"
#include "model/text/vocabulary.h"

namespace {

using ::testing::ExitedWithCode;
using texttest::countOf;
using texttest::TextFile;
using texttest::textOf;

// Returns part when text holds it, and otherwise part followed by the whole text, so an EXPECT_EQ
// against part fails with the full trace in its message.
std::string contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos ? part : "<missing in>\n" + text;
}

// The stores and output options as start-up leaves them before ROLLER.INI is read.
class RollerIni : public ::testing::Test {
  protected:
    // Parsing writes into global stores and RolStatus, so both are reset before every test;
    // without this, a list read in one test would change what the next test starts from.
    void SetUp() override {
        InitBuiltInTables();
        InitOutputOptions();
    }
    // Resets the options again after the test, so later tests outside this fixture do not see the
    // preskip, header or compress values a parse left behind.
    void TearDown() override { InitOutputOptions(); }

    // Parses text as ROLLER.INI; returns the error count.
    int parse(const std::string& text) {
        const TextFile file(text, "ROLLER.INI");
        toParseIni parser;
        return parser.Parse(file.path());
    }

    // Collects everything the parser traces during one test; most expectations print it with <<
    // trace_.text() when they fail.
    TraceCapture trace_;
};

// Covers every section, with CRLF line ends, comments after '#', both kinds of quotes and escapes.
// The first-language list has a gap (ids 1 and 5), so the highest index shows the largest id read,
// not the number of items.
const char kFullFile[] =
    "# Site settings\r\n"
    "[printer]\r\n"
    "name = \"Laser 2\";  # the printer in the office\r\n"
    "size normal series bold shape italic underline\r\n"
    "nlq = '\\x1b\\x47'; draft = ''; linefeed = '\\n'; return = ''; formfeed = ''; reset = ''; beep = '';\r\n"
    "code = windows;\r\n"
    "enable font switching; disable font switching;\r\n"
    "[compulsory]\r\n"
    "single figures = { 1 = 'Curve'; 2 = 'Serpentine'; };\r\n"
    "compulsory dances = { 1 = \"Glide Waltz\"; };\r\n"
    "original set pattern dances = { 1 = 'Tango'; 2 = 'Paso'; 3 = 'Blues'; };\r\n"
    "original dances = { 1 = 'Free'; };\r\n"
    "couples style dances = { 1 = 'Medley A'; };\r\n"
    "solo style dances = { 1 = 'Solo A'; 2 = 'Solo B'; };\r\n"
    "[language]\r\n"
    "first = { 1 = 'Uno'; 5 = 'Cinco'; };\r\n"
    "second = { 2 = 'Two'; };\r\n"
    "[output]\r\n"
    "preskip = 5; header = off; compress = true;\r\n"
    "[setinit]\r\n"
    "code = 'ESC @';\r\n";

TEST_F(RollerIni, ReadsEverySection) {
    EXPECT_EQ(parse(kFullFile), 0) << trace_.text();

    EXPECT_EQ(SingleFigureNames.GetHighestId(), 2u);
    EXPECT_EQ(textOf(SingleFigureNames, 2), "Serpentine");
    // Start-up filled more single figures than two, so id 3 being gone shows that a name list
    // replaces the whole store rather than merging into it.
    EXPECT_FALSE(SingleFigureNames.HasString(3));
    EXPECT_EQ(CompulsoryDanceNames.GetHighestId(), 1u);
    EXPECT_EQ(textOf(CompulsoryDanceNames, 1), "Glide Waltz");
    EXPECT_EQ(OriginalSetPatternNames.GetHighestId(), 3u);
    EXPECT_EQ(textOf(OriginalSetPatternNames, 3), "Blues");
    EXPECT_EQ(textOf(OriginalDanceNames, 1), "Free");
    EXPECT_EQ(OriginalDanceNames.GetHighestId(), 1u);
    EXPECT_EQ(textOf(CouplesStyleDanceNames, 1), "Medley A");
    EXPECT_EQ(SoloStyleDanceNames.GetHighestId(), 2u);
    EXPECT_EQ(textOf(SoloStyleDanceNames, 2), "Solo B");

    unsigned highest = 0;
    // GetHighestIndex reports through the pointer; the list held ids 1 and 5, so highest becomes
    // 5.
    FirstLanguageReportTexts.GetHighestIndex(&highest);
    EXPECT_EQ(highest, 5u);
    EXPECT_EQ(textOf(FirstLanguageReportTexts, 5), "Cinco");
    // Id 2 was not in the first list, so the store that the list replaced no longer holds it.
    EXPECT_FALSE(FirstLanguageReportTexts.HasString(2));
    SecondLanguageReportTexts.GetHighestIndex(&highest);
    EXPECT_EQ(highest, 2u);
    EXPECT_EQ(textOf(SecondLanguageReportTexts, 2), "Two");
    // The default texts are never replaced.
    EXPECT_TRUE(DefaultReportTexts.HasString(2));

    // The [output] section sets values on the global status object, not on a store.
    EXPECT_EQ(RolStatus.GetPreskip(), 5);
    EXPECT_FALSE(RolStatus.GetHeader());
    EXPECT_TRUE(RolStatus.GetCompress());

    const std::string text = trace_.text();
    for (const char* line :
         {"FOUND: Laser 2\n", "2 Single Compulsory Figures.\n", "1 Dance Compulsory Figures.\n",
          "3 Dance Original Set Pattern .\n", "1 Original Dance .\n", "1 Couples Style Dance Dance .\n",
          "2 Solo Style Dance Dance .\n", "FOUND INT: 5\n", "FOUND: ESC @\n", "Section: [printer] done.\n",
          "Section: [compulsory] done.\n", "Section: [language] done.\n", "Section: [output] done.\n",
          "Section: [setinit] done.\n"}) {
        // Each line is checked on its own as a substring, so neither the order of the lines nor
        // any other trace lines matter.
        EXPECT_EQ(contains(text, line), line);
    }
}

// One grammar input, with the error count Parse must return and a substring the trace must
// contain.
struct GrammarCase {
    const char* name;
    std::string text;
    int errors;
    const char* traced;  // a part of the trace
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const GrammarCase& c, std::ostream* os) {
    *os << c.name;
}

// One bad token can cost several errors while the parser skips tokens; for example, the wrongly
// cased section name costs 7. Some cases trace an ERROR or a warning yet expect 0 errors (ids not
// rising, a tab between symbols), so the count and the trace are checked separately.
const std::vector<GrammarCase> kGrammarCases = {
    {"section name with other case", "[Printer]\nname = 'x';\n[output]\n", 7,
     "       Expected tokens: printer, compulsory, language, setinit!\n"},
    {"unknown section", "[bogus]\n", 3, "Expected tokens: printer, compulsory, language, setinit!"},
    {"text before the first section", "junk [output]\n", 1,
     "ERROR: Symbol `['       expected, but symbol <ident>   found!\n       Skipping this token!\n"},
    {"bracket at the end", "[\n", 1, "Expected tokens: printer, compulsory, language, setinit!"},
    {"keyword with other case", "[output]\nHeader = on;\n", 4, "Skipping this token!"},
    {"missing closing bracket", "[output preskip = 1;\n", 1,
     "ERROR: Symbol `]'       expected, but symbol sym=  250  preskip  found!\n"},
    {"size outside its set", "[printer]\nsize huge\n", 2,
     "       Expected tokens: normal, large, small, tiny\n"},
    {"series outside its set", "[printer]\nseries light\n", 2, "Expected tokens: medium, bold\n"},
    {"shape outside its set", "[printer]\nshape round\n", 2,
     "Expected tokens: up, slanted, italic, smallcaps\n"},
    {"code outside its set", "[printer]\ncode = ebcdic;\n", 4,
     "Tokens expected: ascii, din, ibm, iso, windows, tex."},
    {"font switching", "[printer]\nenable font;\n", 1, "expected, but symbol `;'       found!"},
    {"number for a string", "[printer]\nname = 12;\n", 1, "Expected token: <string const>."},
    {"string without equals sign", "[printer]\nname 'x';\n", 1, "Syntax Error"},
    {"string for a number", "[output]\npreskip = 'x';\n", 1, "Expected token: <int const>."},
    {"negative number", "[output]\npreskip = -3;\n", 0, "FOUND INT: -3\n"},
    {"header neither on nor off", "[output]\nheader = yes;\ncompress = true;\n[setinit]\n", 8,
     "Expected tokens: on, off.\n"},
    {"compress neither true nor false", "[output]\ncompress = on;\n", 4, "Expected tokens: true, false.\n"},
    {"original without a list", "[compulsory]\noriginal foo = {};\n", 6,
     "Syntax error while parse compulsory section."},
    {"original before solo", "[compulsory]\noriginal solo style dances = { 1 = 'a'; };\n", 0,
     "1 Solo Style Dance Dance .\n"},
    {"name list with wrong ids", "[compulsory]\nsingle figures = { 1 = 'a'; 3 = 'c'; 4 = 'd'; };\n", 2,
     "1 Single Compulsory Figures.\n"},
    {"language ids not rising", "[language]\nfirst = { 2 = 'b'; 1 = 'a'; 2 = 'z'; };\n", 0,
     "ERROR: Expected <int const> has to have a value greater 2.\n       And not the value 1.\n"},
    {"first list twice", "[language]\nfirst = {};\nfirst = {};\n", 1,
     "Strings for the first language already defined."},
    {"second list twice", "[language]\nsecond = {};\nsecond = {};\n", 1,
     "Strings for the second language already defined."},
    {"first list in two sections", "[language]\nfirst = {};\n[language]\nfirst = {};\n", 0, "done"},
    {"over-long init code", "[setinit]\ncode = '" + std::string(64, 'c') + "';\n", 1,
     "String too long: cut to 63 characters!"},
    {"broken escape", "[printer]\nname = 'a\\xq';\n", 1, "Illegal escape sequence in string!"},
    {"tab between symbols", "[output]\npreskip\t= 2;\n", 0, "Illegal character found in input file!"},
};

// Combines the fixture's reset and parse helper with one GrammarCase per instance.
class RollerIniGrammar : public RollerIni, public ::testing::WithParamInterface<GrammarCase> {};

TEST_P(RollerIniGrammar, CountsTheErrors) {
    const GrammarCase& c = GetParam();
    EXPECT_EQ(parse(c.text), c.errors) << trace_.text();
    EXPECT_EQ(contains(trace_.text(), c.traced), c.traced);
}

// caseName turns each case's descriptive name into the instance's test name.
INSTANTIATE_TEST_SUITE_P(RollerIni, RollerIniGrammar, ::testing::ValuesIn(kGrammarCases),
                         [](const auto& testInfo) { return texttest::caseName(testInfo.param.name); });

// Ids 3 and 4, where 2 was expected, each count an error, but their items are still stored under
// the ids read, leaving a gap at 2. Both messages name 2 as the expected value, so the expected id
// did not advance past the wrong ones.
TEST_F(RollerIni, StoresNameListItemsUnderTheIdsRead) {
    EXPECT_EQ(parse("[compulsory]\nsingle figures = { 1 = 'a'; 3 = 'c'; 4 = 'd'; };\n"), 2);
    EXPECT_EQ(SingleFigureNames.GetHighestId(), 4u);
    EXPECT_EQ(textOf(SingleFigureNames, 1), "a");
    EXPECT_FALSE(SingleFigureNames.HasString(2));
    EXPECT_EQ(textOf(SingleFigureNames, 3), "c");
    EXPECT_EQ(textOf(SingleFigureNames, 4), "d");
    const std::string text = trace_.text();
    EXPECT_EQ(countOf(text, "ERROR: Expected <int const> has to have the value 2.\n"), 2);
    EXPECT_EQ(countOf(text, "       And not the value 3.\n"), 1);
    EXPECT_EQ(countOf(text, "       And not the value 4.\n"), 1);
}

TEST_F(RollerIni, EmptyNameListEmptiesTheStore) {
    // Asserts first that start-up filled the store; otherwise an empty result would prove nothing.
    ASSERT_GT(SingleFigureNames.GetHighestId(), 0u);
    EXPECT_EQ(parse("[compulsory]\nsingle figures = { };\n"), 0);
    EXPECT_EQ(SingleFigureNames.GetHighestId(), 0u);
    for (unsigned id = 1; id <= SingleFigureNames.GetSlotCount(); ++id) {
        EXPECT_FALSE(SingleFigureNames.HasString(id)) << id;
    }
    // The list's head alone, without its items, is enough.
    EXPECT_GT(CompulsoryDanceNames.GetHighestId(), 0u);
    // The head alone costs 4 errors, yet it still empties the store: clearing happens when the
    // head is read, before any item.
    EXPECT_EQ(parse("[compulsory]\ncompulsory dances\n"), 4);
    EXPECT_EQ(CompulsoryDanceNames.GetHighestId(), 0u);
}

TEST_F(RollerIni, SecondLanguageWithGapsKeepsOnlyItsTexts) {
    ASSERT_TRUE(FirstLanguageReportTexts.HasString(3));
    const std::string firstBefore = textOf(FirstLanguageReportTexts, 3);
    EXPECT_EQ(parse("[language]\nsecond = { 1 = 'One'; 2 = 'Two'; 4 = 'Four'; };\n"), 0);
    std::vector<unsigned> ids;
    // Walks every slot, not just up to the highest id, so that no stray id can hide among the ones
    // the list did not name.
    for (unsigned id = 1; id <= kReportTextSlots; ++id) {
        if (SecondLanguageReportTexts.HasString(id)) {
            ids.push_back(id);
        }
    }
    EXPECT_EQ(ids, (std::vector<unsigned>{1, 2, 4}));
    // Id 3 falls back to the first language, which the list did not touch.
    EXPECT_EQ(textOf(FirstLanguageReportTexts, 3), firstBefore);
}

TEST_F(RollerIni, SecondFirstListReplacesTheFirst) {
    // The second "first" list counts one error, as in the grammar table, yet it still replaces the
    // earlier list: ids 1 and 2 are gone and only 3 remains.
    EXPECT_EQ(parse("[language]\nfirst = { 1 = 'a'; 2 = 'b'; };\nfirst = { 3 = 'c'; };\n"), 1);
    EXPECT_FALSE(FirstLanguageReportTexts.HasString(1));
    EXPECT_FALSE(FirstLanguageReportTexts.HasString(2));
    EXPECT_EQ(textOf(FirstLanguageReportTexts, 3), "c");
}

TEST_F(RollerIni, HeaderWithAnotherWordChangesNothing) {
    // Header is set false first, so that a bad word switching it on would be caught. The valid
    // "on" afterwards shows that the same line does take effect.
    RolStatus.SetHeader(false);
    EXPECT_EQ(parse("[output]\nheader = yes;\n"), 4);
    EXPECT_FALSE(RolStatus.GetHeader());
    EXPECT_EQ(parse("[output]\nheader = on;\n"), 0);
    EXPECT_TRUE(RolStatus.GetHeader());
}

// Records the actions in the order the parser runs them.
class RecordingIni : public toParseIni {
  public:
    // One string per action in the order Parse makes the calls; put joins the list name, the id
    // and the text.
    std::vector<std::string> actions;

    void BeginParse() override { actions.push_back("begin"); }
    void EndParse() override { actions.push_back("end"); }
    void ClearSingleFigures() override { actions.push_back("clear single"); }
    void PutSingleFigure(int id, const char* text) override { put("single", id, text); }
    void EndNameList() override { actions.push_back("end list"); }
    void ClearSecondLanguage() override { actions.push_back("clear second"); }
    void PutSecondLanguageText(int id, const char* text) override { put("second", id, text); }
    void EndLanguageList() override { actions.push_back("end language"); }
    void BeginOutput() override { actions.push_back("begin output"); }
    void EndOutput() override { actions.push_back("end output"); }
    void SetPreskip(int preskip) override { actions.push_back("preskip " + std::to_string(preskip)); }
    void SetHeader(bool header) override { actions.push_back(header ? "header on" : "header off"); }
    void SetCompress(bool compress) override { actions.push_back(compress ? "compress" : "no compress"); }

  private:
    void put(const char* list, int id, const char* text) {
        actions.push_back(std::string(list) + " " + std::to_string(id) + " " + text);
    }
};

// Both "2 = ;" and "preskip = ;" lack a value, giving the 2 errors. The actions still run with an
// empty text and preskip 0. Each list is cleared right after its head and closed with its end
// action before the next section begins.
TEST_F(RollerIni, RunsTheActionsInFileOrder) {
    const TextFile file(
        "[compulsory]\nsingle figures = { 1 = 'a'; 2 = ; };\n"
        "[language]\nsecond = { 7 = \"x\"; };\n"
        "[output]\npreskip = ; compress = false; header = on;\n");
    RecordingIni parser;
    EXPECT_EQ(parser.HighestKeyword(), 259);
    EXPECT_EQ(parser.Parse(file.path()), 2);
    EXPECT_EQ(parser.actions,
              (std::vector<std::string>{"begin", "clear single", "single 1 a", "single 2 ", "end list",
                                        "clear second", "second 7 x", "end language", "begin output",
                                        "preskip 0", "no compress", "header on", "end output", "end"}));
}

TEST_F(RollerIni, LoadTracesWhatItDid) {
    {
        TraceCapture trace;
        LoadRollerIni("ROLLER.INI", false);
        EXPECT_EQ(trace.text(), "Loading configuration file ROLLER.INI.\nWARNING: No file ROLLER.INI!\n");
    }
    EXPECT_EQ(SingleFigureNames.GetHighestId(), 53u);
    {
        const TextFile file("[output]\npreskip = 2;\n", "ROLLER.INI");
        TraceCapture trace;
        LoadRollerIni(file.path(), true);
        EXPECT_EQ(RolStatus.GetPreskip(), 2);
        EXPECT_EQ(trace.text().find("Errors encountered"), std::string::npos);
    }
    {
        // A value that is not a number makes LoadRollerIni trace a line naming the file's path.
        const TextFile file("[output]\npreskip = x;\n", "ROLLER.INI");
        TraceCapture trace;
        LoadRollerIni(file.path(), true);
        const std::string line = std::string("Errors encountered while parsing file ") + file.path() + "!\n";
        EXPECT_EQ(contains(trace.text(), line), line);
    }
}

TEST_F(RollerIni, FileWithoutLineEndAtTheEndKeepsItsLastLine) {
    // The last line has no line end, yet its header value is still read.
    EXPECT_EQ(parse("[output]\npreskip = 4;\nheader = off;"), 0);
    EXPECT_EQ(RolStatus.GetPreskip(), 4);
    EXPECT_FALSE(RolStatus.GetHeader());
}

// Reads single values the way the sections do.
class ValueReader : public toParseIni {
  public:
    using toParseIni::ReadIntValue;
    using toParseIni::ReadStringValue;
};

// A value that is not a string leaves the buffer empty and the reader on the next string. Only a
// string right after '=' is copied; its text lands as written between the quotes.
TEST_F(RollerIni, OnlyTheStringAfterTheEqualsSignLandsInTheValue) {
    const TextFile file("= 12; 'next' x 'later' = 'y\\z' 'w';\n");
    ValueReader reader;
    reader.Open(file.path());
    reader.GetSym();
    // Starts as "old", so the empty result shows that the failed read cleared the buffer.
    char out[8] = "old";
    reader.ReadStringValue(out, 7);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(reader.Symbol(), toScanner::kSingleQuoted);
    EXPECT_STREQ(reader.StringText(), "next");
    // The caller's buffer may be gone by now: no later string goes there.
    std::strcpy(out, "kept");
    reader.GetSym();
    reader.GetSym();
    EXPECT_STREQ(reader.StringText(), "later");
    EXPECT_STREQ(out, "kept");
    // Moves onto the '=' before 'y\z', the symbol ReadStringValue starts from, just as after the
    // first GetSym.
    reader.GetSym();
    reader.ReadStringValue(out, 7);
    EXPECT_STREQ(out, "y\\z");
    EXPECT_EQ(reader.GetErrorCount(), 2);  // 12 for a string, 'w' for the ";"
}

using RollerIniDeathTest = RollerIni;

// Each store checks the id in PutString and ends with status 1: single figures take 1 to 84, solo
// style dances 1 to 48, and either language 1 to 700. The messages are regular expressions, hence
// the escaped dots.
TEST_F(RollerIniDeathTest, EndsOnIdsOutsideTheStoreAndOpenStrings) {
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"[compulsory]\nsingle figures = { 85 = 'x'; };\n",
         "Range check error in STRSTORE\\.PutString\\.\n85 is expected in the range from 1 to 84\\."},
        {"[compulsory]\nsolo style dances = { -1 = 'x'; };\n", "-1 is expected in the range from 1 to 48\\."},
        {"[language]\nfirst = { 701 = 'x'; };\n", "701 is expected in the range from 1 to 700\\."},
        {"[language]\nsecond = { 0 = 'x'; };\n", "0 is expected in the range from 1 to 700\\."},
        {"[printer]\nname = 'Laser;\n", "Error 102"},
    };
    for (const auto& c : cases) {
        // Each case runs in its own EXPECT_EXIT, so one fatal end does not stop the remaining
        // cases from being checked.
        EXPECT_EXIT(parse(c.text), ExitedWithCode(1), c.message) << c.text;
    }
}

}  // namespace
