// The mark-input page offscreen: typing a competitor's marks, saving them, the next proposal, a failed
// save, and the page's set-up per part.
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

#include <algorithm>

#include "forms/tests/pages/markinput_fixture.h"

namespace {

using Kind = TScriptedUiServices::Kind;

// Adds nothing to MarkPageFixture. Each test first calls load to build the competition file, then
// open on a handler, and after that drives the page with type and key and reads back through
// storedCompetitor and timeLogText.
class MarkInputPage : public MarkPageFixture {};

// Edits 1 to 9 are the A line and edits 10 to 18 the B line, so judge 3's B mark is edit 12. The
// long part stores marks in tenths: A gives 55 + 60 + 58 = 173 and B gives 50 + 51 + 52 = 153.
TEST_F(MarkInputPage, TypedLongMarksReachTheFileTheSumsAndOneTimeLogLineThenTheNextSkater) {
    load(CK_Single, 3, {{"Alma", ""}, {"Bruno", ""}});
    TTVHFormMarkInputLong handler;
    open(handler);
    EXPECT_EQ(text("Edit24"), "1");
    EXPECT_EQ(text("Edit19"), "Alma");
    EXPECT_FALSE(okButton()->isEnabled());

    // Each judge takes three keys, and a blank in place of the leading digit leaves a 0 in the
    // field, as edit 3 then shows.
    type("5560 58");  // A: 5.5 6.0 5.8 (the blank stands for the leading zero)
    type("505152");   // B: 5.0 5.1 5.2
    EXPECT_EQ(edit(3)->text(), "05,8");
    EXPECT_EQ(edit(12)->text(), "_5,2");
    EXPECT_TRUE(okButton()->isEnabled());
    key(Qt::Key_Return);

    const tsTeilnehmer stored = storedCompetitor(1);
    // MarkLines 6 and 7 are the long part's A and B lines, and SumLines 2 is its sum line.
    EXPECT_EQ(stored.MarkLines[6].Valid, 1);
    EXPECT_EQ(stored.MarkLines[6].Marks[0], 55);
    EXPECT_EQ(stored.MarkLines[6].Marks[2], 58);
    EXPECT_EQ(stored.MarkLines[6].Sum, 173);
    EXPECT_EQ(stored.MarkLines[7].Sum, 153);
    EXPECT_EQ(stored.SumLines[2].Valid, 1);
    const std::string log = timeLogText();
    // Exactly one newline means the save wrote one time-log line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

    // The next skater without marks, and the sheet of the one just stored.
    EXPECT_EQ(text("Edit24"), "2");
    EXPECT_EQ(text("Edit19"), "Bruno");
    // After the save, the page proposes the next competitor who has no marks, with empty fields
    // and the focus on judge 1's A mark.
    EXPECT_EQ(edit(1)->text(), "__,_");
    EXPECT_EQ(QApplication::focusWidget(), edit(1));
    EXPECT_TRUE(sheet_->isVisible());
    // The sheet still shows competitor 1, the one just stored, and not the newly proposed
    // competitor.
    EXPECT_EQ(sheet_->findChild<QLabel*>(QStringLiteral("LabelNumber"))->text(), "1");
    EXPECT_EQ(ui_.shownOf(Kind::Message).size(), 0u);
    sheet_->hide();
}

// The short handler runs the same save path. A folder put in place of the file makes the write
// fail before any time-log line is written.
TEST_F(MarkInputPage, AFailedSaveShowsTheErrorAndStaysWithTheCompetitor) {
    load(CK_Single, 3, {{"Alma", ""}, {"Bruno", ""}});
    TTVHFormMarkInputShort handler;
    open(handler);
    makeFileUnwritable();
    type(
        "555555"
        "505050");
    // Enter on the keypad saves just as Return does.
    key(Qt::Key_Enter, Qt::KeypadModifier);

    const auto boxes = ui_.shownOf(Kind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text.toStdString(), "The marks could not be saved: can't write to file " + path_ +
                                               " (error 1: " + unwritableReason() + ")!");
    // A failed save keeps the competitor and the typed fields, so the operator can retry without
    // typing again.
    EXPECT_EQ(text("Edit24"), "1") << "no move to the next skater";
    EXPECT_EQ(edit(1)->text(), "_5,5") << "the typed marks stay";
    EXPECT_EQ(edit(10)->text(), "_5,0");
    EXPECT_FALSE(sheet_->isVisible());
    EXPECT_EQ(timeLogText(), "");
}

// "5555" fills only judges 1 and 2 at two keys each, so Enter finds judge 3's field invalid.
TEST_F(MarkInputPage, EnterWithAnInvalidMarkBeepsAndStoresNothing) {
    load(CK_Single, 3, {{"Alma", ""}});
    TTVHFormMarkInputLong handler;
    open(handler);
    type("5555");  // judge 3 still empty
    const int beeps = ui_.beeps();
    key(Qt::Key_Return);
    EXPECT_EQ(ui_.beeps(), beeps + 1);
    EXPECT_EQ(storedCompetitor(1).MarkLines[6].Valid, 0);
    EXPECT_EQ(timeLogText(), "");
    EXPECT_FALSE(okButton()->isEnabled());
}

// Typing "55" moves the focus on to judge 2. Escape only shows its message and neither clears the
// field nor moves the focus.
TEST_F(MarkInputPage, EscapeOnlyShowsItsMessage) {
    load(CK_Single, 3, {{"Alma", ""}});
    TTVHFormMarkInputLong handler;
    open(handler);
    type("55");
    key(Qt::Key_Escape);
    const auto boxes = ui_.shownOf(Kind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "<ESC> pressed");
    EXPECT_EQ(boxes[0].caption, "Information");
    EXPECT_EQ(edit(1)->text(), "_5,5");
    EXPECT_EQ(QApplication::focusWidget(), edit(2));
}

// With one judge, "5555" fills both the A and the B line. Unchecking CheckBox1 stops the sheet
// from showing, but the marks are still stored.
TEST_F(MarkInputPage, WithoutShowSumsTheSheetStaysHidden) {
    load(CK_Single, 1, {{"Alma", ""}});
    TTVHFormMarkInputLong handler;
    open(handler);
    page_->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(false);
    type("5555");
    key(Qt::Key_Return);
    EXPECT_EQ(storedCompetitor(1).MarkLines[6].Valid, 1);
    EXPECT_FALSE(sheet_->isVisible());
}

// Pairs with three judges. Field numbers run 1 to 9 on each line, so edit 12 is field 3 (visible)
// and edit 13 is field 4 (hidden).
TEST_F(MarkInputPage, ThreeJudgesShowThreeFieldsPerLineAndPairsTheirPartner) {
    load(CK_Pairs, 3, {{"Anna", "Ben"}});
    writeField(kdaOf(*pc_)->Judges[1].Nation, "FRANCE");
    writeField(kdaOf(*pc_)->Judges[1].Name, "Second Judge");
    TTVHFormMarkInputShort handler;
    open(handler);
    for (int n = 1; n <= 18; n++) {
        const int field = (n - 1) % 9 + 1;
        EXPECT_EQ(edit(n)->isVisible(), field <= 3) << "Edit" << n;
    }
    const QLabel* judge2 = page_->findChild<QLabel*>(QStringLiteral("LabelMark2"));
    // The caption shows the nation cut to four characters, and the judge's name appears only as
    // the tool tip.
    EXPECT_EQ(judge2->text(), "FRAN");
    EXPECT_EQ(judge2->toolTip(), "Second Judge");
    EXPECT_FALSE(page_->findChild<QLabel*>(QStringLiteral("LabelMark4"))->isVisible());
    EXPECT_TRUE(page_->findChild<QLineEdit*>(QStringLiteral("Edit20"))->isVisible());
    EXPECT_EQ(text("Edit20"), "Ben");
    EXPECT_FALSE(page_->findChild<QComboBox*>(QStringLiteral("ComboBoxFigures"))->isVisible());

    // Down from judge 3's A mark reaches judge 3's B mark.
    key(Qt::Key_End);
    // End puts the focus on the last visible A field (edit 3), and Down adds one line of nine to
    // reach edit 12.
    key(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), edit(12));
}

TEST_F(MarkInputPage, ShortAMarksWithoutBMarksShowBothLinesBlank) {
    load(CK_Single, 3, {{"Alma", ""}});
    const int a[] = {55, 56, 57};
    // Only A marks are stored for competitor 1. The page shows neither line's marks, so both
    // fields stay blank.
    pc_->setShortMarksA(1, 3, a);
    TTVHFormMarkInputShort handler;
    open(handler);
    EXPECT_EQ(edit(1)->text(), "__,_");
    EXPECT_EQ(edit(10)->text(), "__,_");
}

TEST_F(MarkInputPage, CompulsoryPageProposesTheFigureAndAnUnknownFigureDisablesIt) {
    load(CK_Single, 3, {{"Alma", ""}, {"Bruno", ""}}, /*compulsory=*/true);
    // Marks of 40 are stored for figure 1 for both competitors.
    const int marks[] = {40, 40, 40};
    pc_->setFigureMarks(1, 1, 3, marks);
    pc_->setFigureMarks(2, 1, 3, marks);
    TTVHFormMarkInputComp handler;
    open(handler);
    auto* combo = page_->findChild<QComboBox*>(QStringLiteral("ComboBoxFigures"));
    EXPECT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->count(), 2);
    // Figure 1 is done for everyone, so the page proposes the second combo entry, which is figure
    // 2.
    EXPECT_EQ(combo->currentIndex(), 1) << "figure 1 is done for everyone";
    EXPECT_EQ(page_->figure(), 2);
    EXPECT_FALSE(edit(10)->isVisible()) << "one line only";
    EXPECT_EQ(page_->findChild<QLabel*>(QStringLiteral("LabelAMark"))->text(), "Marks");

    // Choosing figure 1 shows its stored marks.
    combo->activated(0);
    EXPECT_EQ(page_->figure(), 1);
    EXPECT_EQ(edit(1)->text(), "04,0");

    // A figure the competition does not have disables the page, and the next part's page is usable.
    kdaOf(*pc_)->CompulsoryCount = 0;
    // With CompulsoryCount at 0 the current figure no longer exists, so fillForm disables the
    // fields and clears the combo.
    page_->fillForm(false);
    EXPECT_FALSE(edit(1)->isEnabled());
    EXPECT_EQ(combo->currentIndex(), -1);
    TTVHFormMarkInputLong longHandler;
    // The handlers share one page, so the long handler's doBefore must enable the fields again.
    longHandler.doBefore();
    EXPECT_TRUE(edit(1)->isEnabled());
}

TEST_F(MarkInputPage, SearchShowsThePickedCompetitorWithoutAProposal) {
    load(CK_Single, 3, {{"Alma", ""}, {"Bruno", ""}, {"Carla", ""}});
    TTVHFormMarkInputLong handler;
    open(handler);
    // The scripted search dialog picks grid row 2, which is competitor 3. The page then keeps that
    // competitor instead of proposing the next one without marks.
    ui_.answerModal([](QDialog& d) {
        auto* grid = d.findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
        grid->setCurrentCell(2, 0);
        d.findChild<QPushButton*>(QStringLiteral("BitBtnOk"))->click();
        return d.result();
    });
    page_->findChild<QToolButton*>(QStringLiteral("SpeedBtnSearch"))->click();
    EXPECT_EQ(text("Edit24"), "3");
    EXPECT_EQ(text("Edit19"), "Carla");
    EXPECT_EQ(page_->currentCompetitor(), 3);
}

TEST_F(MarkInputPage, InjuredCallsTheCompetitorBackAndProposesTheNext) {
    load(CK_Single, 3, {{"Alma", ""}, {"Bruno", ""}});
    TTVHFormMarkInputLong handler;
    open(handler);
    ASSERT_TRUE(handler.canInjured());
    // Yes answers the page's confirmation question.
    ui_.answer(mrYes);
    handler.doInjured();
    EXPECT_EQ(storedCompetitor(1).CalledBack[PART_COMPULSORY], 1);
    // Competitor 1 is now called back, so the proposal moves on to competitor 2.
    EXPECT_EQ(text("Edit24"), "2") << "a called-back competitor is not proposed";
}

TEST_F(MarkInputPage, HandlersAnswerSeekAndInjuredAndOfferOnlyPagesWithSkaters) {
    load(CK_Single, 3, {{"Alma", ""}});
    TTVHFormMarkInputComp comp;
    TTVHFormMarkInputShort shortPart;
    TTVHFormMarkInputLong longPart;
    // The loaded competition has no compulsory part, so only the compulsory page refuses to be
    // selected.
    EXPECT_FALSE(comp.canSelect()) << "no compulsory part";
    EXPECT_TRUE(shortPart.canSelect());
    EXPECT_TRUE(longPart.canSelect());
    for (TTreeViewHandler* h : std::initializer_list<TTreeViewHandler*>{&comp, &shortPart, &longPart}) {
        EXPECT_TRUE(h->canSeek());
        EXPECT_TRUE(h->canInjured());
        EXPECT_FALSE(h->canPrint());
        EXPECT_FALSE(h->canCopy());
    }
}

}  // namespace
