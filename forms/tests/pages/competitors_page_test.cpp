/*
 * Drives the competitor-entry page through its tree-view handler and checks the grid, the entry
 * edits, the Add/Upd. and Save buttons, the clipboard import and what the competition file holds
 * after saving. Each test first calls open, which builds a CurrentCompetition of a kind and
 * calculation method, fills in numbered skaters and runs doBefore to load the page from it.
 * Entries live in the page's model until Save writes them into the competition and its file. The
 * file's contents are checked on what reload returns, separately from the competition in memory.
 * Controls are found by object name, so renaming a widget breaks these lookups.
 */
#include "forms/competitors_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "forms/pastefilter_dialog.h"
#include "forms/tests/competitionfile.h"
#include "forms/tests/pages/pagetest.h"
#include "platform/text/fixedfield.h"
#include "ui/scripteduiservices.h"

namespace {

class CompetitorsPage : public ::testing::Test {
  protected:
    // Writes the competitors straight into the in-memory competition before doBefore, so the page
    // sees them as stored ones; for example, 2 gives "Skater 1" and "Skater 2" and a count of 2.
    // Calling open again replaces the competition but keeps the same page and handler.
    void open(int kind, int calcMethod, int competitors = 0) {
        current_ = std::make_unique<CurrentCompetition>(kind, calcMethod);
        current_->kda()->CompetitorCount = static_cast<int16>(competitors);
        for (int i = 0; i < competitors; ++i) {
            writeField(current_->competitors()[i].Names[0], "Skater " + std::to_string(i + 1));
        }
        handler_.doBefore();
    }
    QLineEdit* edit(const char* name) { return control<QLineEdit>(page_, name); }
    QTableWidget* grid() { return control<QTableWidget>(page_, "StringGrid1"); }
    QPushButton* add() { return control<QPushButton>(page_, "BitBtnAddOrUpd"); }
    QPushButton* save() { return control<QPushButton>(page_, "BitBtnSave"); }
    // isVisibleTo asks whether the control would be visible inside the page, which works even
    // though the page itself is never shown.
    bool shown(const char* name) { return control<QWidget>(page_, name)->isVisibleTo(&page_); }

    // Declared first, so it is constructed before the page and handler and destroyed after them;
    // the handler is declared after the page because it is initialised with the page's address.
    TScriptedUiServices ui_;
    TFormCompetitorAdd page_;
    TTVHFormCompetitorAdd handler_{&page_};
    std::unique_ptr<CurrentCompetition> current_;
};

TEST_F(CompetitorsPage, AnEmptyCompetitionOffersTheFirstEntry) {
    open(CK_Single, 8);
    // Even with no competitors the grid has one row, the empty entry row, numbered 1.
    EXPECT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(cellText(grid(), 0, 0), "1");
    EXPECT_EQ(edit("EdNo")->text(), "1");
    EXPECT_EQ(add()->text(), "Add");
    EXPECT_FALSE(add()->isEnabled());
    EXPECT_FALSE(save()->isEnabled());
    // Pasting is allowed on an empty competition, but there is nothing yet to copy.
    EXPECT_TRUE(handler_.canPaste());
    EXPECT_FALSE(handler_.canCopy());
}

// The part flags are set before doBefore, so a new entry's part check boxes take them over:
// compulsory off, free on.
TEST_F(CompetitorsPage, SinglesPartsDefaultToTheCompetitionsParts) {
    current_ = std::make_unique<CurrentCompetition>(CK_Single, 8);
    tsKda* kda = current_->kda();
    kda->PartFlags[PART_COMPULSORY] = 0;
    kda->PartFlags[PART_SHORT] = 1;
    kda->PartFlags[PART_LONG] = 1;
    handler_.doBefore();
    EXPECT_FALSE(control<QCheckBox>(page_, "ChkBx1Compulsory")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(page_, "ChkBx2Free")->isChecked());
}

TEST_F(CompetitorsPage, PairsEnteredAndSavedAreReadBackFromTheFile) {
    open(CK_Pairs, 8);
    typeInto(edit("Edit2"), "Anna Rossi");
    typeInto(edit("Edit3"), "ITA");
    typeInto(edit("Edit5"), "Marco Bianchi");
    typeInto(edit("Edit6"), "ITB");
    typeInto(edit("Edit4"), "ROMA");
    // Item 2 of the top-team box is read back from the file as TopTeamLevel 2.
    chooseItem(control<QComboBox>(page_, "CBoxTopTeam"), 2);
    ASSERT_TRUE(add()->isEnabled());
    add()->click();

    // For pairs the two names share column 1, joined by " / ", and the club sits in column 3.
    EXPECT_EQ(cellText(grid(), 0, 1), "Anna Rossi / Marco Bianchi");
    EXPECT_EQ(cellText(grid(), 0, 3), "ROMA");
    EXPECT_EQ(edit("EdNo")->text(), "2");
    EXPECT_TRUE(edit("Edit2")->text().isEmpty());
    EXPECT_TRUE(save()->isEnabled());
    // While the page holds unsaved entries the competition refuses to be left.
    EXPECT_FALSE(current_->comp().queryAllowChange());  // the main window asks before leaving

    // The second couple is still being typed when Save is pressed: it is taken along.
    typeInto(edit("Edit2"), "Eva");
    save()->click();
    EXPECT_FALSE(save()->isEnabled());
    EXPECT_TRUE(current_->comp().queryAllowChange());
    EXPECT_FALSE(page_.model().isChanged());
    EXPECT_TRUE(ui_.shown().empty());

    auto back = current_->reload();
    const tsTeilnehmer* tene = competitorsOf(*back);
    // The count is 2 because the half-typed "Eva" was added by Save before writing.
    ASSERT_EQ(kdaOf(*back)->CompetitorCount, 2);
    EXPECT_EQ(readField(tene[0].Names[0]), "Anna Rossi");
    EXPECT_EQ(readField(tene[0].Nations[0]), "ITA");
    EXPECT_EQ(readField(tene[0].Names[1]), "Marco Bianchi");
    EXPECT_EQ(readField(tene[0].Nations[1]), "ITB");
    EXPECT_EQ(readField(tene[0].Club), "ROMA");
    EXPECT_EQ(tene[0].TopTeamLevel, 2);
    // No parts were chosen for this couple, so the competition's defaults were stored: compulsory
    // 0, short and long 1.
    EXPECT_EQ(tene[0].PartFlags[PART_COMPULSORY], 0);
    EXPECT_EQ(tene[0].PartFlags[PART_SHORT], 1);
    EXPECT_EQ(tene[0].PartFlags[PART_LONG], 1);
    EXPECT_EQ(readField(tene[1].Names[0]), "Eva");
}

TEST_F(CompetitorsPage, ChangingACompetitorKeepsItsNumber) {
    open(CK_Single, 8, 2);
    // Selecting row 0 loads competitor 1 into the edits and turns the button into an update of
    // that number.
    grid()->setCurrentCell(0, 1);
    EXPECT_EQ(edit("Edit2")->text(), "Skater 1");
    EXPECT_EQ(edit("EdNo")->text(), "1");
    EXPECT_EQ(add()->text(), "Upd.");
    typeInto(edit("Edit2"), "Renamed");
    add()->click();
    EXPECT_EQ(page_.model().getCount(), 2);
    EXPECT_EQ(cellText(grid(), 0, 1), "Renamed");
    // Two competitors plus the empty entry row; the update added no row.
    EXPECT_EQ(grid()->rowCount(), 3);
    EXPECT_EQ(add()->text(), "Upd.");  // until a row is clicked

    grid()->setCurrentCell(1, 0);
    // Only reaching the empty last row switches back to Add, offering the next free number, 3.
    grid()->setCurrentCell(2, 0);  // the empty last row
    EXPECT_EQ(add()->text(), "Add");
    EXPECT_EQ(edit("EdNo")->text(), "3");
    EXPECT_TRUE(edit("Edit2")->text().isEmpty());

    // Discarding reloads the competition's competitors.
    handler_.doDiscard();
    EXPECT_EQ(cellText(grid(), 0, 1), "Skater 1");
    EXPECT_FALSE(save()->isEnabled());
}

// Typing only a nation and pressing Add leaves the model empty, so nothing unsaved appears and
// Save stays off.
TEST_F(CompetitorsPage, AnEntryWithoutAFirstNameIsNotStored) {
    open(CK_Single, 8);
    typeInto(edit("Edit3"), "GER");
    add()->click();
    EXPECT_EQ(page_.model().getCount(), 0);
    EXPECT_FALSE(save()->isEnabled());
}

TEST_F(CompetitorsPage, A97thCompetitorIsRefusedWithAMessage) {
    // With 96 competitors stored the entry row offers 97, yet Add refuses it: the count stays 96
    // and one warning names the limit and the competitor.
    open(CK_Single, 8, 96);
    EXPECT_EQ(edit("EdNo")->text(), "97");
    typeInto(edit("Edit2"), "One Too Many");
    add()->click();
    EXPECT_EQ(page_.model().getCount(), 96);
    ASSERT_EQ(ui_.shownOf(TScriptedUiServices::Kind::Message).size(), 1u);
    EXPECT_EQ(ui_.shown().at(0).caption, "Warning");
    EXPECT_TRUE(ui_.shown().at(0).text.contains("96"));
    EXPECT_TRUE(ui_.shown().at(0).text.contains("One Too Many"));
    EXPECT_EQ(edit("Edit2")->text(), "One Too Many");  // nothing typed is thrown away
}

TEST_F(CompetitorsPage, AFailedSaveNamesTheFileAndKeepsTheEdits) {
    open(CK_Single, 8);
    typeInto(edit("Edit2"), "Lena");
    add()->click();
    // The save fails, so the page keeps its edits, Save stays enabled and the competition still
    // refuses to be left.
    makeFileUnwritable(current_->file().path());
    save()->click();
    expectSaveErrorFor(ui_, current_->file().path());
    EXPECT_TRUE(save()->isEnabled());
    EXPECT_TRUE(page_.model().isChanged());
    EXPECT_FALSE(current_->comp().queryAllowChange());
    // The competition in memory still matches its file: discarding throws the entry away.
    EXPECT_EQ(current_->kda()->CompetitorCount, 0);
    EXPECT_EQ(readField(current_->competitors()[0].Names[0]), "");
}

TEST_F(CompetitorsPage, PasteImportsThroughTheFilterDialog) {
    open(CK_Single, 8, 1);
    QGuiApplication::clipboard()->setText(
        QStringLiteral("Zo\u00eb \u0141;GER;free\nLuca;ITA;comp\n\nafter the blank line"));
    ui_.answerModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "FormPasteFilter");
        control<QRadioButton>(dialog, "RadioGrpFieldSelector_1")->click();  // semicolon
        const QTableWidget* preview = control<QTableWidget>(dialog, "StringGrid1");
        EXPECT_EQ(preview->rowCount(), 2);
        EXPECT_EQ(preview->columnCount(), 3);
        EXPECT_EQ(cellText(preview, 1, 1), "ITA");
        // Choosing item n reads field n of each line, as the results show: names from the first
        // field, nations from the second, the segment from the third.
        control<QComboBox>(dialog, "ComboName")->setCurrentIndex(1);
        control<QComboBox>(dialog, "ComboNation")->setCurrentIndex(2);
        control<QComboBox>(dialog, "ComboSegment")->setCurrentIndex(3);
        return static_cast<int>(mrOk);
    });
    handler_.doPaste();

    // One stored competitor plus two imported ones, appended after it.
    ASSERT_EQ(page_.model().getCount(), 3);
    EXPECT_EQ(page_.model().name(0, 0), "Skater 1");
    EXPECT_EQ(page_.model().name(1, 0), "Zo\xEB ?");  // Windows-1252; a letter it lacks becomes '?'
    EXPECT_EQ(page_.model().nation(2, 0), "ITA");
    // Both start at 9 so the check tells a written 0 from an untouched value; "free" in the
    // segment field gives compulsory 0 and free 1.
    byte compulsory = 9, freeSkating = 9;
    page_.model().getParts(1, &compulsory, &freeSkating);
    EXPECT_EQ(compulsory, 0);
    EXPECT_EQ(freeSkating, 1);
    EXPECT_EQ(cellText(grid(), 1, 1), QStringLiteral("Zo\u00eb ?"));
    // After the import the entry row offers the number after the last one, 3 + 1 = 4.
    EXPECT_EQ(edit("EdNo")->text(), "4");
    EXPECT_TRUE(save()->isEnabled());

    // Abort imports nothing.
    ui_.answer(mrAbort);
    // The scripted answer closes the filter dialog with mrAbort, and the model still holds 3.
    handler_.doPaste();
    EXPECT_EQ(page_.model().getCount(), 3);
}

TEST_F(CompetitorsPage, EntryAreaFollowsTheKind) {
    // Quartets show the extra name edits, a top-team check box instead of the level box, no
    // compulsory part and a fourth grid column for the association.
    open(CK_Quartets, 8);
    EXPECT_TRUE(shown("Edit11"));
    EXPECT_TRUE(shown("Edit12"));
    EXPECT_TRUE(shown("ChkBx3TopTeam"));
    EXPECT_FALSE(shown("CBoxTopTeam"));
    EXPECT_FALSE(shown("ChkBx1Compulsory"));
    EXPECT_TRUE(shown("Edit4"));
    EXPECT_EQ(grid()->columnCount(), 4);
    EXPECT_EQ(control<QLabel>(page_, "LblTitleSkatersName")->text(), "Name of the Competitor");

    // Method 6 hides the second-name and association edits, drops the grid to three columns, and
    // limits the name edit to 40 characters and the nation edit to 8.
    open(CK_Single, 6);  // international rule set: no association
    EXPECT_FALSE(shown("Edit5"));
    EXPECT_FALSE(shown("Edit4"));
    EXPECT_EQ(grid()->columnCount(), 3);
    EXPECT_TRUE(shown("ChkBx1Compulsory"));
    EXPECT_TRUE(shown("CBoxTopTeam"));
    EXPECT_EQ(edit("Edit2")->maxLength(), 40);
    EXPECT_EQ(edit("Edit3")->maxLength(), 8);
}

}  // namespace
