// The rich-text pieces: escaping of data texts, the document frame, title line, row definitions, the
// competitor cells and roller.rtf.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "clubabbrev/abbrevtable.h"
#include "model/competition/championship.h"
#include "views/rtf/rtftext.h"
#include "views/rtf/rtfutil.h"
#include "views/rtf/tests/rtfsample.h"

namespace {

// RtfEscape puts a backslash before each backslash and brace and writes every byte from 0x80 up as
// \'hh with two lowercase hex digits. Tab, newline, carriage return and other control bytes become
// one blank each. So a name holding "\par}{\rtf1" stays plain text inside its group, and empty
// text stays empty.
TEST(RtfEscape, DataTextCannotBreakOutOfItsGroup) {
    struct Case {
        const char* text;
        const char* written;
    } cases[] = {
        {"Anna Berger", "Anna Berger"},
        {"A\\B {C}", "A\\\\B \\{C\\}"},
        {"\\par}{\\rtf1", "\\\\par\\}\\{\\\\rtf1"},
        {"Fran\xE7ois \x8Cuvre \x80 \xB7 \xFF", "Fran\\'e7ois \\'8cuvre \\'80 \\'b7 \\'ff"},
        {"Tab\there\nand\rthere\x1F", "Tab here and there "},
        {"", ""},
    };
    // The input is streamed after a failed check so the report names the case that failed.
    for (const Case& c : cases) {
        EXPECT_EQ(RtfEscape(c.text), c.written) << c.text;
    }
}

// The buffer starts as "old", so the expected text beginning with {\rtf1 proves RtfClearBuffer
// empties it. The F3 frame sets \deff3 where the plain one sets \deff0. An empty author still
// writes an empty info group. The font sizes fit the value divided by 5 and rounded down: 80 gives
// \fs16 and 144 gives \fs28.
TEST(RtfPieces, DocumentFrame) {
    std::string doc = "old";
    RtfClearBuffer(doc);
    RtfBeginDocumentF3(doc);
    RtfInfoBlock(doc, "");
    RtfInfoBlock(doc, kRtfAuthor);
    RtfParagraphFont(doc, 80);
    RtfParagraphFont(doc, 144);
    RtfParagraphEnd(doc);
    // RtfEndDocumentPar ends the last paragraph, resets to a left-aligned paragraph and closes the
    // group, followed by two newlines.
    RtfEndDocumentPar(doc);
    EXPECT_EQ(doc,
              "{\\rtf1\\ansi\\ansicpg1252\\deff3\\deflang1031\n"
              "{\\info\n}\n"
              "{\\info\n{\\author Scorvane}\n}\n"
              "\\pard\\plain\\f3\\fs16 \\pard\\plain\\f3\\fs28 \\par\n"
              "\\par\\pard\\ql}\n\n");
    // The second frame is built on a cleared string without RtfClearBuffer, so the font table with
    // its four fonts f0 to f3 and the f0 size-20 paragraph come only from these three calls.
    doc.clear();
    RtfBeginDocument(doc);
    RtfFontTableAndParagraph(doc);
    RtfEndDocument(doc);
    EXPECT_EQ(doc,
              "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031\n"
              "{\\fonttbl\n"
              "{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}\n"
              "{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}\n"
              "{\\f2\\fmodern\\fprq1\\fcharset0 Courier New;}\n"
              "{\\f3\\fswiss\\fprq2\\fcharset0 Arial Narrow;}}\n"
              "\\pard\\f0\\fs20\\par\n"
              "}\n\n");
}

// A bullet separates the first two texts only when both are non-empty. Each text is escaped as in
// RtfEscape, and the line is centred, bold, font 3 at size 24, with two paragraph ends after it.
TEST(RtfPieces, TitleLineBulletsOnlyBetweenTexts) {
    struct Case {
        const char* a;
        const char* b;
        const char* c;
        const char* inner;
    } cases[] = {
        {"Senior", "Result Short", "", "Senior \\bullet{} Result Short"},
        {"", "Result Short", "", "Result Short"},
        {"Senior", "", "", "Senior"},
        {"Senior", "Result", "Figure 2", "Senior \\bullet{} Result \\bullet{} Figure 2"},
        {"", "", "Figure 2", " \\bullet{} Figure 2"},
        {"K\xFCr {1}", "", "", "K\\'fcr \\{1\\}"},
    };
    for (const Case& c : cases) {
        std::string doc;
        RtfTitleLine(doc, c.a, c.b, c.c);
        EXPECT_EQ(doc, std::string("\\par\\qc{\\f3\\fs24\\b ") + c.inner + "}\\par\\par\n");
    }
}

// A width of 0 or below leaves the previous edge unchanged. Each expected edge fits previous +
// width × 1440 / second argument + gap: 0 + 3 × 1440 / 16 + 30 = 300, then 300 + 1 × 90 + 30 =
// 420.
TEST(RtfPieces, CellEdgesAndRowDefinitions) {
    EXPECT_EQ(RtfCellEdge(420, 16, 0, 30), 420);
    EXPECT_EQ(RtfCellEdge(420, 16, -3, 30), 420);
    EXPECT_EQ(RtfCellEdge(0, 16, 3, 30), 300);
    const int widths[] = {3, 1, 30, 25, 8, 1};
    // The row starts with \trowd, then \trgaph with the gap, the alignment word, \trleft with the
    // negated gap, and one \cellx per width.
    EXPECT_EQ(
        RtfRowDefinition(widths, 16, 30, RTF_ROW_CENTRED),
        "\\trowd "
        "\\trgaph30\\trqc\\trleft-30\\cellx300\\cellx420\\cellx3150\\cellx5430\\cellx6180\\cellx6300\n");
    // Only the first 32 characters are compared, enough to see \trqr take the place of \trqc.
    EXPECT_EQ(RtfRowDefinition(widths, 16, 30, RTF_ROW_RIGHT).substr(0, 32),
              "\\trowd \\trgaph30\\trqr\\trleft-30\\");
    // With 10 as the divisor, width 3 gives 3 × 144 + 30 = 462, and the zero width repeats 462.
    // Left alignment writes no alignment word at all.
    const int twoWithGap[] = {3, 0, 20};
    EXPECT_EQ(RtfRowDefinition(twoWithGap, 10, 30, RTF_ROW_LEFT),
              "\\trowd \\trgaph30\\trleft-30\\cellx462\\cellx462\\cellx3372\n");
}

// One competitor with two names, two nations and a club holding braces. Long club names are
// switched off both before and after each test, so the setting never leaks into another test.
struct Cells : ::testing::Test {
    tsKda kda{};
    tsTeilnehmer tene[2]{};
    void SetUp() override {
        setLongClubNames(0);
        writeField(tene[0].Names[0], "Anna");
        writeField(tene[0].Names[1], "Ben");
        writeField(tene[0].Nations[0], "GER");
        writeField(tene[0].Nations[1], "AUT");
        writeField(tene[0].Club, "RSC {1}");
        kda.CompetitorCount = 1;
    }
    void TearDown() override { setLongClubNames(0); }
    // The "P " prefix must come out first in every result, and competitor number 1 is the only one
    // filled.
    std::string names(byte kind) {
        kda.Wettbewerb = kind;
        std::string doc;
        RtfCellNames(doc, "P ", &kda, tene, 1);
        return doc;
    }
    std::string nations(byte kind, bool longNames) {
        kda.Wettbewerb = kind;
        std::string doc;
        RtfCellNations(doc, "P ", longNames, &kda, tene, 1);
        return doc;
    }
};

// Singles and solo dance show only the first name. Pairs and couple dance put the second name
// after \line.
TEST_F(Cells, NamesByKind) {
    EXPECT_EQ(names(CK_Single), "P Anna");
    EXPECT_EQ(names(CK_SoloDance_new), "P Anna");
    EXPECT_EQ(names(CK_Pairs), "P Anna\\line Ben");
    EXPECT_EQ(names(CK_Dance_new), "P Anna\\line Ben");
    // A quartet always has five lines, the missing members empty.
    EXPECT_EQ(names(CK_Quartets), "P Anna\\line Ben\\line \\line \\line ");
    // An empty second name drops its \line as well, so a pair with one name reads like a single
    // skater.
    writeField(tene[0].Names[1], "");
    EXPECT_EQ(names(CK_Pairs), "P Anna");
}

// The second nation appears for pairs and for couple dance up to 2015, but not for precision.
TEST_F(Cells, NationsByKindAndUnknownLongNamesKeepTheCode) {
    EXPECT_EQ(nations(CK_Single, false), "P GER");
    EXPECT_EQ(nations(CK_Pairs, false), "P GER\\line AUT");
    EXPECT_EQ(nations(CK_Dance_till_2015, false), "P GER\\line AUT");
    EXPECT_EQ(nations(CK_Precision, false), "P GER");
    EXPECT_EQ(nations(CK_Quartets, false), "P GER\\line AUT\\line \\line \\line ");
    // No abbreviation table is loaded: every code is unknown.
    EXPECT_EQ(nations(CK_Pairs, true), "P GER\\line AUT");
}

// Two CLUB entries share the short code GER. One is filed under locale GER and the other under
// locale 000, so the chosen full name shows which locale the competition's CalcMethod selects. The
// multi-byte UTF-8 text in the file comes out as one \'hh escape, and its braces are escaped.
TEST_F(Cells, LongNamesComeFromTheAbbreviationsOfTheCompetitionsLocale) {
    TempFolder folder;
    const std::string path = folder.file("ROLABBRV.XML");
    std::ofstream(path, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<abbreviations>\r\n"
           "<entity type=\"CLUB\" locale=\"GER\"><short>GER</short><full>Gr\xC3\xBCn "
           "{West}</full></entity>\r\n"
           "<entity type=\"CLUB\" locale=\"000\"><short>GER</short><full>Germany</full></entity>\r\n"
           "</abbreviations>\r\n";
    LoadAbbreviations(path, true);
    kda.CalcMethod = 7;
    EXPECT_EQ(nations(CK_Pairs, true), "P Gr\\'fcn \\{West\\}\\line AUT");
    kda.CalcMethod = 6;  // international
    EXPECT_EQ(nations(CK_Pairs, true), "P Germany\\line AUT");
    // With long names off, the code stays even though the table holds a full name for it.
    EXPECT_EQ(nations(CK_Pairs, false), "P GER\\line AUT");
    // The loaded table is process-wide; without the reset, other tests that expect every code to
    // be unknown would find these entries.
    ResetAbbreviationsForTests();
}

// With both flags false only the prefix is written. With both true, the club follows the prefix,
// escaped.
TEST_F(Cells, AssociationOnlyWhenShown) {
    std::string doc;
    RtfCellAssociation(doc, "P ", &kda, tene, 1, false, false);
    EXPECT_EQ(doc, "P ");
    doc.clear();
    RtfCellAssociation(doc, "P ", &kda, tene, 1, true, true);
    EXPECT_EQ(doc, "P RSC \\{1\\}");
}

// RtfWriteFile writes roller.rtf into the current folder, turning each \n into \r\n. The file is
// read in binary so the stream keeps the carriage returns.
TEST(RtfFile, RollerRtfHoldsTheDocumentWithCrLf) {
    InTempFolder here;
    const std::string doc = "{\\rtf1\n\\par\n}\n\n";
    RtfWriteFile(doc);
    std::ifstream in(here.file("roller.rtf"), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "{\\rtf1\r\n\\par\r\n}\r\n\r\n");
}

// A folder in the file's place makes the write fail. The call must return without throwing, and it
// must leave both the folder and the document text as they were.
TEST(RtfFile, AFolderThatCannotTakeTheFileLeavesTheDocumentAlone) {
    InTempFolder here;
    std::filesystem::create_directory(here.file("roller.rtf"));  // a folder in the file's way
    std::string doc = "{\\rtf1\n}\n";
    RtfWriteFile(doc);  // traced, not thrown
    EXPECT_TRUE(std::filesystem::is_directory(here.file("roller.rtf")));
    EXPECT_EQ(doc, "{\\rtf1\n}\n");
}

}  // namespace
