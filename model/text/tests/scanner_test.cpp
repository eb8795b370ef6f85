/*
 * Tests the scanner, the generic parser and the identifier table by writing bytes to a temporary
 * file, reading it through a grammar-less Reader and comparing each symbol's description with an
 * expected string. A parameterised table covers numbers, symbols, comments, strings with escapes,
 * line ends and long lines. Separate tests check keyword lookup, repeated end of file, line
 * counting, the traced error display, string targets, symbol printing and Accept. Death tests
 * check that an unreadable file, an unclosed string and a full identifier table end the process
 * with exit code 1.
 */
#include "model/text/scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "model/text/genparser.h"
#include "model/text/identtable.h"
#include "model/text/tests/text_test_support.h"

namespace {

using ::testing::ExitedWithCode;
using texttest::countOf;
using texttest::TextFile;

// Bit flags, combined with | and tested with & in the Reader constructor. kHashComments also turns
// percent comments off, which is why the "hash comment" case reads % as symbol 16.
enum Option { kPlain = 0, kStrip = 1, kHashComments = 2 };

// A parser without a grammar: reads every symbol of a text.
class Reader : public toGenericParser {
  public:
    // Options are set before Open is called, because Open is the constructor's last step. Open
    // ends the process with exit code 1 when the file cannot be read, as the death test below
    // expects.
    explicit Reader(const TextFile& file, int options = kPlain) {
        if (options & kStrip) {
            SetStripQuotes();
        }
        if (options & kHashComments) {
            SetPercentComments(false);
            SetHashComments(true);
        }
        Open(file.path());
    }

    // The current symbol as the tables below write it.
    std::string Describe() const {
        // snprintf cuts anything longer than 599 characters, so a very long string shows only its
        // start.
        char text[600];
        // A real prints RealValue and IntValue, and the table shows IntValue as the whole part cut
        // toward zero: "-2.25" gives "real -2.25/-2". Strings show their symbol number, which is 5
        // or 6 in the table, together with their text.
        switch (Symbol()) {
            case kIntConst:
                std::snprintf(text, sizeof text, "int %d", IntValue());
                break;
            case kRealConst:
                std::snprintf(text, sizeof text, "real %g/%d", RealValue(), IntValue());
                break;
            case kSingleQuoted:
            case kDoubleQuoted:
                std::snprintf(text, sizeof text, "str%d %s", Symbol(), StringText());
                break;
            case kIdent:
                std::snprintf(text, sizeof text, "id %d", IdentValue());
                break;
            default:
                std::snprintf(text, sizeof text, "%d", Symbol());
                break;
        }
        return text;
    }

    // Every symbol up to the end of the file, joined with "|".
    std::string ReadAll() {
        std::string all;
        // The 10000-symbol bound stops a scanner that never reports kEof; the result then ends in
        // "|<no end>", so the comparison fails instead of hanging.
        for (int i = 0; i < 10000; ++i) {
            GetSym();
            if (Symbol() == kEof) {
                return all;
            }
            // The separator stands only between symbols, so an empty file gives "" and a single
            // symbol gives no "|".
            all += (all.empty() ? "" : "|") + Describe();
        }
        return all + "|<no end>";
    }
};

// One table row holds the input bytes, the Option flags, the expected ReadAll result and the error
// count expected once the whole file is read.
struct TokenCase {
    const char* name;
    std::string input;
    int options;
    std::string symbols;
    int errors;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TokenCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds long inputs; a count of 0 or less gives "".
std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// Identifiers are numbered from 201 in order of first appearance within each file. A sign directly
// before digits joins the number, while "- 12" with a space reads as symbol 21 and then 12.
// Overflow keeps the low 32 bits: 4294967297 is 2^32+1 and reads 1. The 200-a and 150-a names both
// read as id 201 with one error each, so they match in the prefix that is kept. A tab is skipped
// as an illegal character without being counted.
const std::vector<TokenCase> kTokenCases = {
    {"signed numbers", "-12 - 12 +7 + x\n", kPlain, "int -12|21|int 12|int 7|20|id 201", 0},
    {"hexadecimal and leading zeros", "0x1F 0XfF 0x 007 0\n", kPlain, "int 31|int 255|int 0|int 7|int 0", 0},
    {"reals with point or comma", "1,5 1.5 -2.25 3.\n", kPlain,
     "real 1.5/1|real 1.5/1|real -2.25/-2|real 3/3", 0},
    {"overflow wraps to 32 bits", "2147483647 2147483648 4294967297 -2147483648 0x100000000\n", kPlain,
     "int 2147483647|int -2147483648|int 1|int -2147483648|int 0", 0},
    {"a number ends at a letter", "12abc\n", kPlain, "int 12|id 201", 0},
    {"one- and two-character symbols", "( ) { } [ ] , ; . = / : := \\ #\n", kPlain,
     "7|8|9|10|11|12|13|14|15|17|19|25|23|18|26", 0},
    {"backslash words", "\\par \\ x\n", kPlain, "id 201|18|id 202", 0},
    {"percent comment", "a % b ( c\nd\n", kPlain, "id 201|id 202", 0},
    {"hash comment", "a # b ( c\nd % e\n", kHashComments, "id 201|id 202|16|id 203", 0},
    {"illegal characters are skipped uncounted", "a\tb !*c\x80\n", kPlain, "id 201|id 202|id 203", 0},
    {"strings keep their quotes", "'Blues' \"Tango\"\n", kPlain, "str5 'Blues'|str6 \"Tango\"", 0},
    {"strings without quotes", "'Blues' \"Tango\" ''\n", kStrip, "str5 Blues|str6 Tango|str5 ", 0},
    {"escapes", "\"a\\\"b\" 'it\\'s' \"c\\\\d\" \"\\x41\\x4a!\" \"\\101\\0601\" \"\\q\" 'a\tb'\n", kStrip,
     "str6 a\"b|str5 it's|str6 c\\d|str6 AJ!|str6 A01|str6 \\q|str5 a\tb", 0},
    {"line end escape", "\"l\\n\"\n", kStrip, "str6 l\r\n", 0},
    {"broken escapes are errors", "\"\\x\" \"\\8\" \"\\19\" \"ok\\777\" \"\\400x\"\n", kStrip,
     "str6 |str6 |str6 |str6 ok|str6 x", 5},
    {"carriage returns", "a\r\nb\r\n", kPlain, "id 201|id 202", 0},
    {"Ctrl-Z ends the file", "a\x1a b\nc\n", kPlain, "id 201", 0},
    {"a last line without line end is read", "a\nb", kPlain, "id 201|id 202", 0},
    {"empty file", "", kPlain, "", 0},
    {"long line", "x" + repeat(" ;", 700) + "\ny\n", kPlain, "id 201|" + repeat("14|", 700) + "id 202", 0},
    {"long comment", "# " + std::string(2000, 'c') + "\nz\n", kHashComments, "id 201", 0},
    {"long last line without line end", "a\n" + repeat("b ", 1000), kPlain,
     "id 201|" + repeat("id 202|", 999) + "id 202", 0},
    {"over-long identifiers are cut", std::string(200, 'a') + " " + std::string(150, 'a') + " a\n", kPlain,
     "id 201|id 201|id 202", 2},
};

class TokenTable : public ::testing::TestWithParam<TokenCase> {};

// The error count is read only after ReadAll, so it covers every symbol of the case.
TEST_P(TokenTable, ReadsTheSymbols) {
    const TokenCase& c = GetParam();
    const TextFile file(c.input);
    Reader reader(file, c.options);
    EXPECT_EQ(reader.ReadAll(), c.symbols);
    EXPECT_EQ(reader.GetErrorCount(), c.errors);
}

// caseName turns each description into a test name by replacing every character other than a
// letter or digit with '_'.
INSTANTIATE_TEST_SUITE_P(Scanner, TokenTable, ::testing::ValuesIn(kTokenCases),
                         [](const auto& testInfo) { return texttest::caseName(testInfo.param.name); });

// Keywords and identifiers share one numbering. Entering "printer" again returns 201, and
// identifiers then start at 203. The match is case-sensitive, so "Printer" reads as identifier
// 203.
TEST(Scanner, KeywordsAreFoundWhereverTheyStand) {
    const TextFile file("printer Printer foo printer foo lang\n");
    Reader reader(file);
    EXPECT_EQ(reader.EnterKeyword("printer"), 201);
    EXPECT_EQ(reader.EnterKeyword("lang"), 202);
    EXPECT_EQ(reader.EnterKeyword("printer"), 201);
    EXPECT_EQ(reader.HighestKeyword(), 202);
    EXPECT_EQ(reader.ReadAll(), "201|id 203|id 204|201|id 204|202");
}

TEST(Scanner, EndOfFileIsAnsweredAgain) {
    // Both ways a file can end, Ctrl-Z and a last line without a line end, must keep answering
    // kEof on later GetSym calls.
    for (const char* input : {"a\x1a b\n", "a\nb"}) {
        const TextFile file(input);
        Reader reader(file);
        reader.ReadAll();
        for (int i = 0; i < 3; ++i) {
            reader.GetSym();
            EXPECT_EQ(reader.Symbol(), toScanner::kEof) << input;
        }
    }
}

TEST(Scanner, CountsLinesAcrossBlocksAndLongLines) {
    // Lines of every length around the block size, so that lines start and end at every position of
    // a block.
    std::string input;
    // Lengths 500, 507, … up to 1095 give 86 lines. Each holds spaces and then one x, so every x
    // is an identifier on its own line.
    for (int length = 500; length < 1100; length += 7) {
        input += std::string(static_cast<size_t>(length), ' ') + "x\n";
    }
    const TextFile file(input);
    Reader reader(file);
    int line = 0;
    for (reader.GetSym(); reader.Symbol() != toScanner::kEof; reader.GetSym()) {
        ++line;
        ASSERT_EQ(reader.Symbol(), toScanner::kIdent);
        // ASSERT stops at the first wrong line number, so one slip does not bring a failure for
        // every later line.
        ASSERT_EQ(reader.LineNumber(), line);
    }
    EXPECT_EQ(line, 86);
}

TEST(Scanner, EmptyFileEndsOnTheFirstLine) {
    const TextFile file("");
    Reader reader(file);
    reader.GetSym();
    EXPECT_EQ(reader.Symbol(), toScanner::kEof);
    // With no bytes at all the line number is still 1, not 0.
    EXPECT_EQ(reader.LineNumber(), 1);
}

TEST(Scanner, ShowsTheLineAndTheColumnOfAnIllegalCharacter) {
    TraceCapture trace;
    // Both tabs are the illegal characters. The column counts from 0, so "  x\ty" puts the caret
    // under index 3, and the tab of "\tz" is column 0.
    const TextFile file("abc\n  x\ty\n\tz\n");
    Reader reader(file);
    EXPECT_EQ(reader.ReadAll(), "id 201|id 202|id 203|id 204");
    EXPECT_EQ(trace.text(),
              "  x\ty\n"
              "   ^\n"
              ".l 2  (.c 3)\n"
              "\n"
              "Illegal character found in input file!\n"
              "\n"
              "\tz\n"
              "^\n"
              ".l 3  (.c 0)\n"
              "\n"
              "Illegal character found in input file!\n"
              "\n");
}

TEST(Scanner, ShowsAtMostTheStartOfAVeryLongLine) {
    TraceCapture trace;
    // The tab stands at column 1500+1+1000 = 2501. Only 1024 characters of the line are shown, and
    // the one counted error comes from cutting the 1500-character identifier.
    const TextFile file(std::string(1500, 'x') + " " + std::string(1000, ' ') + "\t\n");
    Reader reader(file);
    EXPECT_EQ(reader.ReadAll(), "id 201");
    EXPECT_EQ(reader.GetErrorCount(), 1);  // the identifier, cut
    // No caret line: it would stand beyond what is shown.
    const std::string last =
        "\n" + std::string(1024, 'x') + "\n.l 1  (.c 2501)\n\nIllegal character found in input file!\n\n";
    const std::string text = trace.text();
    // min keeps substr in range if the trace is shorter than the expected tail.
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), last.size())), last);
    // No run of 1025 x anywhere in the trace shows that the line display is cut at 1024
    // characters.
    EXPECT_EQ(text.find(std::string(1025, 'x')), std::string::npos);
}

TEST(Scanner, ShortStringTargetCutsAndCounts) {
    TraceCapture trace;
    const TextFile file("'0123456789abc' 'next'\n");
    Reader reader(file, kStrip);
    // 11 bytes hold the 10 characters allowed plus the terminator. The 13-character string is cut
    // to 10, counted as one error and reported in the trace.
    char target[11];
    reader.SetStringTarget(target, 10);
    reader.GetSym();
    EXPECT_STREQ(target, "0123456789");
    EXPECT_EQ(reader.GetErrorCount(), 1);
    EXPECT_NE(trace.text().find("String too long: cut to 10 characters!"), std::string::npos);
    // The target goes back to the internal buffer after one string.
    reader.GetSym();
    EXPECT_STREQ(target, "0123456789");
    EXPECT_STREQ(reader.StringText(), "next");
}

TEST(Scanner, PrintsSymbolNames) {
    const TextFile file("42 1.5 'x'\n");
    Reader reader(file);
    // Only 201 is entered. 202 and 2 therefore print the unknown-keyword text, while 201 prints
    // its name.
    reader.EnterKeyword("printer");
    const struct {
        int symbol;
        const char* printed;
    } cases[] = {
        {0, "null     "},
        {7, "`('      "},
        {16, "`%'      "},
        {18, "`\\'      "},
        {23, "`:='     "},
        {99, "<ident>  "},
        {1000, "<eof>    "},
        {201, "sym=  201  printer "},
        {202, "sym=  202 ????? Keyword ????? "},
        {2, "sym=    2 ????? Keyword ????? "},
    };
    for (const auto& c : cases) {
        TraceCapture trace;
        reader.PrintSymbol(c.symbol);
        EXPECT_EQ(trace.text(), c.printed) << c.symbol;
    }
    // PrintSymbol shows the value of the current symbol, so each GetSym comes first and follows
    // the input order 42, 1.5, 'x'. The string keeps its quotes because kStrip is not set.
    const char* const withValues[] = {"int const    42 ", "real const 1.50000 ", "string ' 'x' "};
    for (const char* printed : withValues) {
        reader.GetSym();
        TraceCapture trace;
        reader.PrintSymbol(reader.Symbol());
        EXPECT_EQ(trace.text(), printed);
    }
}

TEST(GenericParser, AcceptReportsAMismatchAndStays) {
    TraceCapture trace;
    const TextFile file("a ;\n");
    Reader reader(file);
    reader.GetSym();
    // A mismatch is reported and counted but does not advance, so the identifier stays current.
    // The Accept call after it, which matches, moves on to the semicolon.
    reader.Accept(toScanner::kSemicolon);
    EXPECT_EQ(reader.Symbol(), toScanner::kIdent);
    EXPECT_EQ(reader.GetErrorCount(), 1);
    EXPECT_EQ(trace.text(),
              "a ;\n^\n.l 1  (.c 0)\n\n"
              "ERROR: Symbol `;'       expected, but symbol <ident>   found!\n"
              "       Syntax Error\n");
    reader.Accept(toScanner::kIdent);
    EXPECT_EQ(reader.Symbol(), toScanner::kSemicolon);
    // Even an empty message counts as an error.
    reader.Error("");
    EXPECT_EQ(reader.GetErrorCount(), 2);
}

TEST(ScannerDeathTest, EndsOnWhatCannotBeRead) {
    // The expected messages are regular expressions, so each dot is escaped.
    EXPECT_EXIT(
        {
            toScanner scanner;
            scanner.Open("/nonexistent/ROLLER.INI");
        },
        ExitedWithCode(1), "No file /nonexistent/ROLLER\\.INI");
    // A string must close on its own line, also after a backslash.
    for (const char* input : {"'abc\n'\n", "x \"abc\\\nd\"\n", "'abc\r\n"}) {
        // Each input leaves a string open at its line end: a plain newline, a backslash before the
        // newline, or a carriage return.
        const TextFile file(input);
        EXPECT_EXIT(
            {
                Reader reader(file);
                reader.ReadAll();
            },
            ExitedWithCode(1), "Error 102")
            << input;
    }
}

// Names with the same hash, names with bytes from 128 up, and long names.
TEST(IdentTable, FindsEveryNameAgain) {
    // "A" and "aL" share a hash chain and must be told apart by comparing names. Only 127
    // characters are kept, so longA, longB and 127 n's all map to entry 4.
    toIdentTable table;
    ASSERT_EQ(toIdentTable::Hash("A"), toIdentTable::Hash("aL"));
    const std::string high = "\xe9t\xe9";
    const std::string longA = std::string(127, 'n') + "A";
    const std::string longB = std::string(127, 'n') + "B";
    EXPECT_EQ(table.MakeIdent("A"), 1);
    EXPECT_EQ(table.MakeIdent("aL"), 2);
    EXPECT_EQ(table.MakeIdent(high), 3);
    EXPECT_EQ(table.MakeIdent(longA), 4);
    EXPECT_EQ(table.MakeIdent("A"), 1);
    EXPECT_EQ(table.MakeIdent("aL"), 2);
    EXPECT_EQ(table.MakeIdent(high), 3);
    EXPECT_EQ(table.MakeIdent(longB), 4);  // alike in the 127 characters kept
    EXPECT_EQ(table.MakeIdent(std::string(127, 'n')), 4);
    EXPECT_EQ(table.GetEntryCount(), 4);
    EXPECT_GE(toIdentTable::Hash(high), 0);
    EXPECT_LT(toIdentTable::Hash(high), toIdentTable::kChains);
}

// Writes n in base 26 with the digits a to z, least significant first, so distinct positive n give
// distinct names: 27 gives "bb".
std::string nameOf(int n) {
    std::string name;
    for (; n > 0 || name.empty(); n /= 26) {
        name += static_cast<char>('a' + n % 26);
    }
    return name;
}

TEST(IdentTableDeathTest, EndsWhenFull) {
    toIdentTable table;
    // The table is filled to exactly kMaxEntries. A name already present is still found when the
    // table is full, but a new one ends the process.
    for (int i = 1; i <= toIdentTable::kMaxEntries; ++i) {
        ASSERT_EQ(table.MakeIdent(nameOf(i)), i);
    }
    EXPECT_EQ(table.MakeIdent(nameOf(1)), 1);
    EXPECT_EXIT(table.MakeIdent("oneTooMany"), ExitedWithCode(1),
                "Hash table overflow in UNIT Idents FUNCTION MakeIdent\\.");
}

}  // namespace
