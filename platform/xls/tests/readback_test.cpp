// Workbooks read back by readers someone else wrote: xlrd for sheets and cells, olefile for the
// compound file (see read_xls.py for what it prints).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sys/process.h"
#include "platform/sys/tests/tempfolder.h"
#include "platform/text/codepage.h"
#include "platform/xls/workbook.h"

namespace {

const std::string kPython = "/usr/bin/python3";

using Lines = std::vector<std::string>;

std::string escaped(std::u16string_view text) {
    std::string result;
    for (char c : utf16ToUtf8(text)) {
        switch (c) {
            case '\\':
                result += "\\\\";
                break;
            case '\t':
                result += "\\t";
                break;
            case '\n':
                result += "\\n";
                break;
            case '\r':
                result += "\\r";
                break;
            default:
                result += c;
        }
    }
    return result;
}

std::string position(int sheet, std::uint32_t row, std::uint32_t column) {
    return "cell\t" + std::to_string(sheet) + "\t" + std::to_string(row) + "\t" + std::to_string(column);
}

// Sets cells and notes what the readers must see for them.
class Expected {
  public:
    void text(int index, xls::Worksheet& sheet, std::uint32_t row, std::uint32_t column,
              std::u16string_view value) {
        sheet.setString(row, column, value);
        cells_.push_back(position(index, row, column) + "\ttext\t" + escaped(value));
    }
    void number(int index, xls::Worksheet& sheet, std::uint32_t row, std::uint32_t column,
                std::int32_t value) {
        sheet.setInteger(row, column, value);
        cells_.push_back(position(index, row, column) + "\tnumber\t" + std::to_string(value));
    }
    Lines& cells() { return cells_; }

  private:
    Lines cells_;
};

Lines only(const Lines& lines, const std::string& kind) {
    Lines result;
    for (const auto& line : lines) {
        if (line.rfind(kind + "\t", 0) == 0) {
            result.push_back(line);
        }
    }
    return result;
}

// Compares without printing thousands of lines: the counts, then the first line that differs.
void expectSameLines(Lines actual, Lines expected) {
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(actual.size(), expected.size());
    const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (a != actual.end() || e != expected.end()) {
        ADD_FAILURE() << "first difference:\n  read:     "
                      << (a != actual.end() ? a->substr(0, 200) : "(none)")
                      << "\n  expected: " << (e != expected.end() ? e->substr(0, 200) : "(none)");
    }
}

class ReadBack : public ::testing::Test {
  protected:
    void SetUp() override {
        int status = -1;
        if (!std::filesystem::exists(kPython) ||
            !RunAndWait({kPython, "-c", "import xlrd, olefile"}, status) || status != 0) {
            GTEST_SKIP() << "python3-xlrd and python3-olefile are needed to read workbooks back; "
                            "./test.sh installs them";
        }
    }

    // Saves the workbook and returns what the readers see, the lines that tell of a broken file
    // already checked.
    Lines saveAndRead(const xls::Workbook& book) {
        const std::string path = folder_.file("book.xls");
        const std::string report = folder_.file("read.txt");
        book.save(path);
        int status = -1;
        EXPECT_TRUE(RunAndWait({kPython, XLS_TEST_DIR "/read_xls.py", path, report}, status));
        EXPECT_EQ(status, 0) << "the readers refused " << path;
        Lines lines;
        std::ifstream in(report);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        EXPECT_EQ(only(lines, "record"), Lines{});
        EXPECT_EQ(only(lines, "warning"), Lines{});
        const Lines streams = only(lines, "stream");
        EXPECT_EQ(streams.size(), 1u);
        if (!streams.empty()) {
            // One stream, big enough to stay out of the mini stream.
            EXPECT_EQ(streams[0].rfind("stream\tWorkbook\t", 0), 0u) << streams[0];
            EXPECT_GE(std::stoul(streams[0].substr(streams[0].rfind('\t') + 1)), 4096u);
        }
        EXPECT_EQ(only(lines, "extsst").at(0).rfind("extsst\tok\t", 0), 0u);
        return lines;
    }

    TempFolder folder_;
};

}  // namespace

TEST_F(ReadBack, SheetsNamesTextsAndIntegers) {
    xls::Workbook book;
    Expected expected;
    xls::Worksheet& result = book.addSheet(u"Result");
    book.addSheet(u"Empty");
    xls::Worksheet& sparse = book.addSheet(u"Résultat Ωμέγα 結果");

    const std::u16string texts[] = {
        u"COMPETITION",
        u"Zoë Müller-Lüdenscheidt",
        u"Дмитрий Иванов",
        u"李小龍",
        u"Rollschuh 🛼 on ice ⛸",
        u"",
        u"tab\there, line\r\nend, back\\slash",
    };
    for (std::uint32_t i = 0; i < std::size(texts); ++i) {
        expected.text(0, result, i, 0, texts[i]);
    }
    // Windows-1252 as the competition files hold it: the bytes 0x80 to 0x9F are not Latin-1.
    result.setStringCp1252(0, 1, "Fran\xE7ois \x80 \x8C\x9C \x93quoted\x94");
    expected.cells().push_back(position(0, 0, 1) + "\ttext\tFrançois € Œœ “quoted”");

    // Small integers fit the 30-bit RK form; beyond it they are stored as floating point numbers.
    const std::int32_t numbers[] = {
        0, 7, -1, 1000000, (1 << 29) - 1, -(1 << 29), (1 << 29), -(1 << 29) - 1, 2147483647, -2147483647 - 1};
    for (std::uint32_t i = 0; i < std::size(numbers); ++i) {
        expected.number(0, result, i, 2, numbers[i]);
    }

    // A cell set again holds its last value, of either kind.
    result.setInteger(0, 3, 5);
    expected.text(0, result, 0, 3, u"now a text");
    result.setString(1, 3, u"was a text");
    expected.number(0, result, 1, 3, 12);

    expected.text(2, sparse, 5, 3, u"COMPETITION");  // the same text as on the first sheet
    expected.number(2, sparse, 9, 200, 42);

    const Lines lines = saveAndRead(book);
    EXPECT_EQ(only(lines, "sheet"),
              (Lines{"sheet\tResult\t10\t4", "sheet\tEmpty\t0\t0", "sheet\tRésultat Ωμέγα 結果\t10\t201"}));
    EXPECT_EQ(only(lines, "dims"),
              (Lines{"dims\t0\t0\t10\t0\t4", "dims\t1\t0\t0\t0\t0", "dims\t2\t5\t10\t3\t201"}));
    expectSameLines(only(lines, "cell"), expected.cells());
    EXPECT_EQ(only(lines, "sst"), Lines{"sst\t1"});
}

// Shared string tables too big for one record, in the shapes where splitting can go wrong: many
// short texts, long texts of one-byte and of two-byte characters, surrogate pairs, and a mix.
TEST_F(ReadBack, SharedStringTablesBeyondOneRecord) {
    struct Case {
        const char* what;
        std::vector<std::u16string> texts;
    };
    std::vector<Case> cases(5);
    cases[0].what = "short texts";
    cases[1].what = "long one-byte texts";
    cases[2].what = "long two-byte texts";
    cases[3].what = "surrogate pairs";
    cases[4].what = "mixed lengths and kinds";
    for (int i = 0; i < 3000; ++i) {
        cases[0].texts.push_back(u"Skater " + utf8ToUtf16(std::to_string(i)));
    }
    for (int i = 0; i < 12; ++i) {
        cases[1].texts.push_back(std::u16string(3001 + 7 * i, static_cast<char16_t>(u'a' + i)) + u"é");
        cases[2].texts.push_back(std::u16string(2999 + 5 * i, static_cast<char16_t>(u'Ж' + i)));
    }
    for (int i = 0; i < 40; ++i) {
        std::u16string text;
        for (int k = 0; k < 300 + i; ++k) {
            text += u"🛼";
        }
        cases[3].texts.push_back(std::u16string(i % 3, u'x') + text);
    }
    for (int i = 0; i < 2000; ++i) {
        const std::u16string piece = i % 3 == 0 ? u"Łódź " : (i % 3 == 1 ? u"Åre " : u"Nice ");
        std::u16string text = utf8ToUtf16(std::to_string(i)) + u" ";
        for (int k = 0; k < i % 41; ++k) {
            text += piece;
        }
        cases[4].texts.push_back(text);
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        xls::Workbook book;
        xls::Worksheet& sheet = book.addSheet(u"Texts");
        Expected expected;
        for (std::uint32_t row = 0; row < c.texts.size(); ++row) {
            expected.text(0, sheet, row, 0, c.texts[row]);
        }
        const Lines lines = saveAndRead(book);
        expectSameLines(only(lines, "cell"), expected.cells());
        const Lines sst = only(lines, "sst");
        ASSERT_EQ(sst.size(), 1u);
        EXPECT_GT(std::stoi(sst[0].substr(4)), 1) << "the table fitted one record";
    }
}

// Past about 7 MB the header has no room left for the list of FAT sectors, and DIFAT sectors carry
// the rest.
TEST_F(ReadBack, AWorkbookBeyondSevenMegabytes) {
    xls::Workbook book;
    xls::Worksheet& sheet = book.addSheet(u"Big");
    Expected expected;
    for (std::uint32_t row = 0; row < 250; ++row) {
        expected.text(0, sheet, row, 0, utf8ToUtf16(std::to_string(row)) + std::u16string(16000, u'Ω'));
    }
    const Lines lines = saveAndRead(book);
    expectSameLines(only(lines, "cell"), expected.cells());
    const Lines difat = only(lines, "difat");
    ASSERT_EQ(difat.size(), 1u);
    EXPECT_GE(std::stoi(difat[0].substr(6)), 1);
}
