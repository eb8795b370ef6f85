// The individual score sheet: texts and number formats per competition kind, what an unknown
// competitor or competition leaves, and how the window hides instead of closing.
#include <QKeyEvent>
#include <QTableWidget>

#include <ostream>

#include "forms/tests/pages/markinput_fixture.h"

namespace {

// label dereferences findChild without a check, so a wrong object name crashes the test instead of
// failing it.
class ScoreSheet : public MarkPageFixture {
  protected:
    QString label(const char* name) const { return sheet_->findChild<QLabel*>(name)->text(); }
};

TEST_F(ScoreSheet, MarksAndSumsOfASingleWithThreeJudges) {
    load(CK_Single, 3, {{"Alma", ""}, {"Bruno", ""}});
    // The name written into Nations[1] must not reach LabelNation1, which still shows "GER".
    writeField(competitorsOf(*pc_)[1].Nations[1], "XXX");
    const int a[] = {55, 100, 7};
    const int b[] = {50, 51, 52};
    // Short-part marks for competitor 2 with three judges, in tenths: A is 55, 100, 7 and B is 50,
    // 51, 52.
    ASSERT_EQ(storeMarkEntry(pc_, PART_SHORT, 2, 0, 3, a, b), 0);
    sheet_->updateForm(pc_, 2);

    // CK_Single gives the "Free Skating" title.
    EXPECT_EQ(sheet_->windowTitle(), "Individual Score Sheet - Free Skating");
    EXPECT_EQ(label("LabelNumber"), "2");
    EXPECT_EQ(label("LabelName1"), "Bruno");
    EXPECT_EQ(label("LabelNation1"), "GER");
    EXPECT_EQ(label("LabelName2"), "") << "a single has no partner";
    EXPECT_EQ(label("LabelNation2"), "");
    EXPECT_EQ(label("LabelAssociation"), "");

    // Row 0 is the header row: number, two caption columns, judges 1 to 9, then the sum.
    const char* const title[] = {"No.", "", "", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Sum"};
    for (int c = 0; c < TFormGDS::kColumns; c++) {
        EXPECT_EQ(sheet_->cellText(c, 0), title[c]) << "column " << c;
    }
    // Short A: marks in one decimal, the judges beyond the third empty, the line's sum.
    const char* const shortA[] = {"5", "Marks Shrt A", "+", " 5.5", "10.0", " 0.7", "", "", "", "", "",
                                  "",  "16.2"};
    for (int c = 0; c < TFormGDS::kColumns; c++) {
        EXPECT_EQ(sheet_->cellText(c, 5), shortA[c]) << "column " << c;
    }
    // A line without marks.
    EXPECT_EQ(sheet_->cellText(1, 7), "Marks Lng A");
    EXPECT_EQ(sheet_->cellText(2, 7), "-");
    EXPECT_EQ(sheet_->cellText(3, 7), " 0.0");
    EXPECT_EQ(sheet_->cellText(6, 7), "");
    // The short programme's sum line: judges' sums and total in three decimals.
    EXPECT_EQ(sheet_->cellText(1, 10), "Sum Shrt");
    EXPECT_EQ(sheet_->cellText(2, 10), "+");
    // Each judge's sum adds the A and B marks: 5.5 + 5.0 = 10.5 and 10.0 + 5.1 = 15.1. The total
    // is 16.2 + 15.3 = 31.5, printed with three decimals in eight characters.
    EXPECT_EQ(sheet_->cellText(3, 10), " 10.500");
    EXPECT_EQ(sheet_->cellText(4, 10), " 15.100");
    EXPECT_EQ(sheet_->cellText(6, 10), "");
    EXPECT_EQ(sheet_->cellText(12, 10), "  31.500");
    EXPECT_EQ(sheet_->cellText(1, 14), "Sum Comb.");
    // Column 0 holds the row number, here 14.
    EXPECT_EQ(sheet_->cellText(0, 14), "14");
    EXPECT_EQ(sheet_->cellText(1, 15), "") << "rows 15 to 17 stay empty";
}

// For one competition kind, the expected captions in column 1 of rows 1, 5, 8, 10, 12 and 14, and
// whether the kind has a partner.
struct CaptionCase {
    const char* name;
    int kind;
    const char* row1;
    const char* row5;
    const char* row8;
    const char* row10;
    const char* row12;
    const char* row14;
    bool partner;
};

// Makes gtest print a failing case by its name instead of dumping its bytes.
void PrintTo(const CaptionCase& c, std::ostream* os) {
    *os << c.name;
}

// Reuses ScoreSheet's label helper and fixture for each CaptionCase.
class ScoreSheetCaptions : public ScoreSheet, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(ScoreSheetCaptions, RowCaptionsAndNamesOfTheKind) {
    const CaptionCase& c = GetParam();
    load(c.kind, 3, {{"Anna", "Ben"}});
    sheet_->updateForm(pc_, 1);
    EXPECT_EQ(sheet_->cellText(1, 1), c.row1);
    EXPECT_EQ(sheet_->cellText(1, 5), c.row5);
    EXPECT_EQ(sheet_->cellText(1, 8), c.row8);
    EXPECT_EQ(sheet_->cellText(1, 10), c.row10);
    EXPECT_EQ(sheet_->cellText(1, 12), c.row12);
    EXPECT_EQ(sheet_->cellText(1, 14), c.row14);
    EXPECT_EQ(label("LabelName2"), c.partner ? "Ben" : "");
}

// Each case's name becomes its test name, so names must stay unique and contain only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    ScoreSheet, ScoreSheetCaptions,
    ::testing::Values(CaptionCase{"Pairs", CK_Pairs, "Marks Fig 1", "Marks Shrt A", "Marks Lng B", "Sum Shrt",
                                  "Sum Co+Sh", "Sum Comb.", true},
                      CaptionCase{"DanceTill2015", CK_Dance_till_2015, "Comp. Dance 1", "O.D. A",
                                  "Free Dance B", "Sum O.D.", "Sum CD+OD", "Sum Dance Final", true},
                      CaptionCase{"SoloDanceTill2015", CK_SoloDance_till_2015, "Comp. Dance 1", "O.S.P. A",
                                  "Free Dance B", "Sum O.S.P.", "Sum CD+OSP", "Sum Dance Final", false},
                      CaptionCase{"DanceNew", CK_Dance_new, "Comp. Dance 1", "Style Dance A", "Free Dance B",
                                  "Sum Style Dance", "Sum CD+SD", "Sum Dance Final", true},
                      CaptionCase{"SoloDanceNew", CK_SoloDance_new, "Comp. Dance 1", "Style Dance A",
                                  "Free Dance B", "Sum Style Dance", "Sum CD+SD", "Sum Dance Final", false}),
    [](const ::testing::TestParamInfo<CaptionCase>& testInfo) { return std::string(testInfo.param.name); });

// Competitor 2 does not exist in a one-competitor file, so the sheet keeps showing Alma.
TEST_F(ScoreSheet, AnUnknownCompetitorKeepsTheSheetAndAnUnloadedCompetitionOnlyResetsTheCaption) {
    load(CK_Single, 3, {{"Alma", ""}});
    sheet_->updateForm(pc_, 1);
    sheet_->updateForm(pc_, 2);
    EXPECT_EQ(label("LabelName1"), "Alma");
    EXPECT_EQ(sheet_->cellText(1, 5), "Marks Shrt A");

    // A competition that was never loaded only resets the window title and leaves the labels as
    // they were.
    _Competition stranger;
    sheet_->updateForm(&stranger, 1);
    EXPECT_EQ(sheet_->windowTitle(), "Individual Score Sheet");
    EXPECT_EQ(label("LabelName1"), "Alma");
}

TEST_F(ScoreSheet, EscapeAndTheCloseBoxHideTheWindowWhichKeepsItsSize) {
    load(CK_Single, 3, {{"Alma", ""}});
    sheet_->updateForm(pc_, 1);
    sheet_->show();
    // Escape hides the window whether the focus is on the grid or on Memo1.
    QTest::keyClick(sheet_->findChild<QTableWidget*>(QStringLiteral("StringGrid1")), Qt::Key_Escape);
    EXPECT_FALSE(sheet_->isVisible());
    sheet_->show();
    QTest::keyClick(sheet_->findChild<QWidget*>(QStringLiteral("Memo1")), Qt::Key_Escape);
    EXPECT_FALSE(sheet_->isVisible());
    sheet_->show();
    // close is refused and the window is hidden instead, so a later show finds it intact.
    EXPECT_FALSE(sheet_->close()) << "the close is refused";
    EXPECT_FALSE(sheet_->isVisible());
    // Equal minimum and maximum sizes fix the window at 900 by 480.
    EXPECT_EQ(sheet_->minimumSize(), sheet_->maximumSize());
    EXPECT_EQ(sheet_->size(), QSize(900, 480));
}

TEST_F(ScoreSheet, ItsButtonPicksAnotherCompetitor) {
    load(CK_Single, 3, {{"Alma", ""}, {"Bruno", ""}});
    sheet_->updateForm(pc_, 1);
    // The picker dialog chooses grid row 1, which is Bruno.
    ui_.answerModal([](QDialog& d) {
        d.findChild<QTableWidget*>(QStringLiteral("StringGrid1"))->setCurrentCell(1, 0);
        d.findChild<QPushButton*>(QStringLiteral("BitBtnOk"))->click();
        return d.result();
    });
    sheet_->SpeedButton1Click();
    EXPECT_EQ(label("LabelName1"), "Bruno");
}

}  // namespace
