/*
 * Tests the competitor import: splitting pasted text into lines and fields, turning the dialog's
 * choices into a separator and couple settings, building the preview grid, and appending
 * competitors from text to a skater model loaded from a real competition file. Column numbers in a
 * tsPasteFilter are 1-based, and 0 takes no column, since getField returns an empty field for
 * index 0. The parameterised cases fill such a filter, run importCompetitors and compare every
 * appended competitor's names, nations, association, parts and top-team value with the expected
 * ones.
 */
#include "forms/models/competitorimport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/models/modskater.h"
#include "forms/tests/competitionfile.h"
#include "platform/text/fixedfield.h"

namespace {

// Calls getNextLine until pos reaches the end, so it depends on each call moving pos forward. The
// zero-byte case shows that a zero byte moves pos to the end of the text; otherwise the loop would
// also collect "b".
std::vector<std::string> allLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        lines.push_back(getNextLine(text, pos));
    }
    return lines;
}

// A CR LF pair is one line end, and a lone CR or a lone LF is one each. "\r\n\r\n" therefore gives
// a single empty line, while "\n\r" gives one.
TEST(CompetitorImportLines, EachLineEndEndsOneLine) {
    using L = std::vector<std::string>;
    EXPECT_EQ(allLines("a\r\nb"), (L{"a", "b"}));
    EXPECT_EQ(allLines("a\rb\nc"), (L{"a", "b", "c"}));
    EXPECT_EQ(allLines("a\n\rb"), (L{"a", "", "b"}));  // LF then CR are two line ends
    EXPECT_EQ(allLines("a\r\n\r\nb"), (L{"a", "", "b"}));
    EXPECT_EQ(allLines(std::string_view("a\0b", 3)), (L{"a"}));  // a zero byte ends the text
}

// A 2500-character line comes back as pieces of 1024, 1024 and 452 (1024 + 1024 + 452 = 2500). The
// CR LF is taken after the last piece, so the next call returns "next" with no empty line in
// between.
TEST(CompetitorImportLines, LongLinesComeInPiecesOf1024) {
    const std::string text = std::string(2500, 'x') + "\r\nnext";
    size_t pos = 0;
    EXPECT_EQ(getNextLine(text, pos).size(), 1024u);
    EXPECT_EQ(getNextLine(text, pos).size(), 1024u);
    EXPECT_EQ(getNextLine(text, pos).size(), 452u);
    EXPECT_EQ(getNextLine(text, pos), "next");
}

// The field count is the number of separators plus one, and zero for empty text: "a;;b;" has three
// separators and so four fields, the last of them empty. Field numbers start at 1, and numbers 0
// or above the count give an empty field.
TEST(CompetitorImportFields, FieldsMayBeEmpty) {
    EXPECT_EQ(countFields("", ';'), 0);
    EXPECT_EQ(countFields("a", ';'), 1);
    EXPECT_EQ(countFields("a;;b;", ';'), 4);
    EXPECT_EQ(countFields("a  b", ' '), 3);  // two blanks: an empty field between
    EXPECT_EQ(getField("a;;b;", 1, ';'), "a");
    EXPECT_EQ(getField("a;;b;", 2, ';'), "");
    EXPECT_EQ(getField("a;;b;", 3, ';'), "b");
    EXPECT_EQ(getField("a;;b;", 4, ';'), "");
    EXPECT_EQ(getField("a;;b;", 5, ';'), "");
    EXPECT_EQ(getField("a;;b;", 0, ';'), "");
}

// Separator items 3 and 4 both give a blank. The same filter is reused across the pair items, so
// each call must set UseTwoLines and chSepCouples itself. Item 3 clears both again after item 2
// had set a backslash.
TEST(CompetitorImportSettings, DialogChoicesGiveSeparatorAndCouples) {
    EXPECT_EQ(separatorOfFieldSelector(0), '\t');
    EXPECT_EQ(separatorOfFieldSelector(1), ';');
    EXPECT_EQ(separatorOfFieldSelector(2), ',');
    EXPECT_EQ(separatorOfFieldSelector(3), ' ');
    EXPECT_EQ(separatorOfFieldSelector(4), ' ');
    tsPasteFilter s;
    applyPairsSelector(0, s);
    EXPECT_EQ(s.UseTwoLines, 1);
    EXPECT_EQ(s.chSepCouples, 0);
    applyPairsSelector(1, s);
    EXPECT_EQ(s.UseTwoLines, 0);
    EXPECT_EQ(s.chSepCouples, '/');
    applyPairsSelector(2, s);
    EXPECT_EQ(s.chSepCouples, '\\');
    applyPairsSelector(3, s);
    EXPECT_EQ(s.UseTwoLines, 0);
    EXPECT_EQ(s.chSepCouples, 0);
}

// The empty line after the second row ends the preview, so "after;the;blank;line" never shows. The
// column count of 3 comes from the widest row. The 200-character cell is cut to 127 characters.
TEST(CompetitorImportPreview, StopsAtTheFirstEmptyLineAndCutsCells) {
    const std::string text = "a;b;c\r\n" + std::string(200, 'y') + "\r\n\r\nafter;the;blank;line";
    const tsImportPreview preview = buildImportPreview(text, ';');
    ASSERT_EQ(preview.rows.size(), 2u);
    EXPECT_EQ(preview.columns, 3);
    EXPECT_EQ(preview.rows[0], (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(preview.rows[1].at(0).size(), 127u);
}

// line0 and line1 are the names of the competitor's first and second person. compulsory and
// freeSkating are the two flags read by getParts, and topTeam is the value read by getTopTeam.
struct Expected {
    std::string line0, nation0, line1, nation1, association;
    int compulsory, freeSkating, topTeam;
};

// pairsItem is the dialog item given to applyPairsSelector. The six column numbers go into the
// filter as they stand, and 0 takes no column.
struct ImportCase {
    const char* label;
    int kind;
    int pairsItem;
    char separator;
    int firstname, name, nation, association, segment, topTeam;
    std::string text;
    std::vector<Expected> expected;
};

// Lets gtest print the case label in a failure message instead of the raw bytes of the struct.
void PrintTo(const ImportCase& c, std::ostream* os) {
    *os << c.label;
}

class CompetitorImport : public ::testing::TestWithParam<ImportCase> {};

// Each case starts from a new file of its own kind, calculation method 8, with no competitors.
// Every expected competitor must be imported and none refused, and the model counts as changed
// only when something was appended.
TEST_P(CompetitorImport, AppendsOneCompetitorPerLine) {
    const ImportCase& c = GetParam();
    CompetitionFile file(c.kind, 8);
    cModSkater model;
    model.load(&file.comp());
    tsPasteFilter s;
    s.chSepClpBrdar = c.separator;
    applyPairsSelector(c.pairsItem, s);
    s.Firstname = c.firstname;
    s.Name = c.name;
    s.Nation = c.nation;
    s.Association = c.association;
    s.Segment = c.segment;
    s.TopTeam = c.topTeam;

    const tsImportResult result = importCompetitors(model, c.text, s);
    ASSERT_EQ(result.imported, static_cast<int>(c.expected.size()));
    EXPECT_EQ(result.refused, 0);
    ASSERT_EQ(model.getCount(), static_cast<int>(c.expected.size()));
    EXPECT_EQ(model.isChanged(), !c.expected.empty());
    for (size_t i = 0; i < c.expected.size(); ++i) {
        const Expected& e = c.expected[i];
        const int n = static_cast<int>(i);
        SCOPED_TRACE("competitor " + std::to_string(i + 1));
        EXPECT_EQ(model.name(n, 0), e.line0);
        EXPECT_EQ(model.nation(n, 0), e.nation0);
        EXPECT_EQ(model.name(n, 1), e.line1);
        EXPECT_EQ(model.nation(n, 1), e.nation1);
        EXPECT_EQ(model.association(n), e.association);
        // Both values start at 9 so that a getParts that writes nothing cannot pass as 0 or 1.
        byte compulsory = 9, freeSkating = 9;
        model.getParts(n, &compulsory, &freeSkating);
        EXPECT_EQ(compulsory, e.compulsory);
        EXPECT_EQ(freeSkating, e.freeSkating);
        EXPECT_EQ(model.getTopTeam(n), e.topTeam);
    }
}

// Pairs get compulsory 0 and free 1, while the other kinds here get 1 and 1. Blanks around fields
// are trimmed (" Anna " becomes "Anna"), and a separate partner column copies the nation even when
// the partner has no name. Segment words are matched regardless of case: "FREE" keeps only free, "
// Compulsory " only compulsory, and an empty field both. A 1030-character line becomes two
// competitors, 1024 and 6 characters long, the first stored as 83. Text that begins with an empty
// line imports nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompetitorImport,
    ::testing::Values(
        ImportCase{"PairsSplitAtTheSlash",
                   CK_Pairs,
                   1,
                   '\t',
                   0,
                   1,
                   2,
                   0,
                   0,
                   0,
                   "Anna Rossi / Marco Bianchi\tITA\r\n",
                   {{"Anna Rossi", "ITA", "Marco Bianchi", "ITA", "", 0, 1, 0}}},
        ImportCase{"BackslashSplitsDanceCouples",
                   CK_Dance_new,
                   2,
                   ';',
                   0,
                   1,
                   0,
                   0,
                   0,
                   0,
                   "Eva\\Tom\nIda\n",
                   {{"Eva", "", "Tom", "", "", 1, 1, 0}, {"Ida", "", "", "", "", 1, 1, 0}}},
        ImportCase{"TwoLinesMakeTwoCompetitors",
                   CK_Pairs,
                   0,
                   '\t',
                   0,
                   1,
                   2,
                   0,
                   0,
                   0,
                   "Anna\tITA\nMarco\tITA\n",
                   {{"Anna", "ITA", "", "", "", 0, 1, 0}, {"Marco", "ITA", "", "", "", 0, 1, 0}}},
        ImportCase{"SeparateColumnsLeaveThePartnerEmpty",
                   CK_Pairs,
                   3,
                   '\t',
                   0,
                   1,
                   2,
                   0,
                   0,
                   0,
                   " Anna \tITA",
                   {{"Anna", "ITA", "", "ITA", "", 0, 1, 0}}},
        ImportCase{"FirstNameBlankName",
                   CK_Single,
                   0,
                   ';',
                   1,
                   2,
                   3,
                   4,
                   0,
                   0,
                   "Lena;Meier;GER;NRW\n;Roth;GER;BY\n",
                   {{"Lena Meier", "GER", "", "", "NRW", 1, 1, 0}, {"Roth", "GER", "", "", "BY", 1, 1, 0}}},
        ImportCase{"BlankLineEndsTheImport",
                   CK_Single,
                   0,
                   ',',
                   0,
                   1,
                   0,
                   0,
                   0,
                   0,
                   "A\r\n\r\nB\r\n",
                   {{"A", "", "", "", "", 1, 1, 0}}},
        ImportCase{"TwoBlanksMakeAnEmptyField",
                   CK_Single,
                   0,
                   ' ',
                   0,
                   3,
                   0,
                   0,
                   0,
                   0,
                   "A  B",
                   {{"B", "", "", "", "", 1, 1, 0}}},
        ImportCase{"ColumnBeyondTheLineStaysEmpty",
                   CK_Single,
                   0,
                   ';',
                   0,
                   1,
                   5,
                   0,
                   0,
                   0,
                   "Solo;GER",
                   {{"Solo", "", "", "", "", 1, 1, 0}}},
        ImportCase{"SegmentWords",
                   CK_Single,
                   0,
                   ';',
                   0,
                   1,
                   0,
                   0,
                   2,
                   0,
                   "A;FREE\nB;figs+free\nC;short\nD; Compulsory \nE;",
                   {{"A", "", "", "", "", 0, 1, 0},
                    {"B", "", "", "", "", 1, 1, 0},
                    {"C", "", "", "", "", 1, 1, 0},
                    {"D", "", "", "", "", 1, 0, 0},
                    {"E", "", "", "", "", 1, 1, 0}}},
        ImportCase{"SegmentOnlyForSingles",
                   CK_SoloDance_new,
                   0,
                   ';',
                   0,
                   1,
                   0,
                   0,
                   2,
                   0,
                   "A;free",
                   {{"A", "", "", "", "", 1, 1, 0}}},
        ImportCase{"TopTeamWordsForEveryKind",
                   CK_Quartets,
                   0,
                   ';',
                   0,
                   1,
                   0,
                   0,
                   0,
                   2,
                   "A;TRUE\nB;2\nC;yes\nD;1",
                   {{"A", "", "", "", "", 0, 1, 1},
                    {"B", "", "", "", "", 0, 1, 2},
                    {"C", "", "", "", "", 0, 1, 0},
                    {"D", "", "", "", "", 0, 1, 1}}},
        ImportCase{"LongLineIsReadInPieces",
                   CK_Single,
                   0,
                   ';',
                   0,
                   1,
                   0,
                   0,
                   0,
                   0,
                   std::string(1030, 'x'),
                   {{std::string(83, 'x'), "", "", "", "", 1, 1, 0}, {"xxxxxx", "", "", "", "", 1, 1, 0}}},
        ImportCase{"NoNameColumnGivesAnEmptyName",
                   CK_Single,
                   0,
                   ';',
                   0,
                   0,
                   1,
                   0,
                   0,
                   0,
                   "GER;x",
                   {{"", "GER", "", "", "", 1, 1, 0}}},
        ImportCase{"EmptyTextImportsNothing", CK_Single, 0, ';', 0, 1, 0, 0, 0, 0, "\r\nA", {}}),
    [](const ::testing::TestParamInfo<ImportCase>& testInfo) { return std::string(testInfo.param.label); });

// Two competitors are written straight into the header count and the records before the model
// loads them. Imported lines follow them in order, and the first two stay where they were.
TEST(CompetitorImportAppend, ExistingCompetitorsStayAndNewOnesFollow) {
    CompetitionFile file(CK_Single, 8);
    file.kda()->CompetitorCount = 2;
    writeField(file.competitors()[0].Names[0], "First");
    writeField(file.competitors()[1].Names[0], "Second");
    cModSkater model;
    model.load(&file.comp());
    tsPasteFilter s;
    s.Name = 1;
    const tsImportResult result = importCompetitors(model, "Third\nFourth", s);
    EXPECT_EQ(result.imported, 2);
    ASSERT_EQ(model.getCount(), 4);
    EXPECT_EQ(model.name(0, 0), "First");
    EXPECT_EQ(model.name(1, 0), "Second");
    EXPECT_EQ(model.name(2, 0), "Third");
    EXPECT_EQ(model.name(3, 0), "Fourth");
}

// The limit is 96 competitors: starting from 95, the first line fills the last place and the two
// lines after it are counted as refused, not dropped unnoticed.
TEST(CompetitorImportAppend, LinesBeyond96AreCountedAsRefused) {
    CompetitionFile file(CK_Single, 8);
    file.kda()->CompetitorCount = 95;
    cModSkater model;
    model.load(&file.comp());
    tsPasteFilter s;
    s.Name = 1;
    const tsImportResult result = importCompetitors(model, "Last\nTooMany\nAlsoTooMany", s);
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(result.refused, 2);
    EXPECT_EQ(model.getCount(), 96);
    EXPECT_EQ(model.name(95, 0), "Last");
}

}  // namespace
