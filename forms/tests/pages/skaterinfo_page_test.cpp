/*
 * Drives the skater info page offscreen over a pairs competition of three competitors. SetUp
 * writes names and a CRLF text into the competition before calling the handler's doBefore, so the
 * page fills its grid and editor from data already in place. Each test selects a grid row, edits
 * through the memo, then checks the save button, queryAllowChange and, after Save, the file as
 * reload reads it back.
 */
#include "forms/skaterinfo_page.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "forms/models/skaterinfo_model.h"
#include "forms/tests/competitionfile.h"
#include "forms/tests/pages/pagetest.h"
#include "platform/text/fixedfield.h"
#include "ui/scripteduiservices.h"

namespace {

class SkaterInfoPage : public ::testing::Test {
  protected:
    void SetUp() override {
        // Three competitors give the grid its three rows.
        current_.kda()->CompetitorCount = 3;
        const char* names[] = {"Anna", "Ben", "Cleo"};
        for (int i = 0; i < 3; ++i) {
            writeField(current_.competitors()[i].Names[0], names[i]);
            writeField(current_.competitors()[i].Names[1], "Partner");
        }
        const std::u16string stored = u"first line\r\nsecond line";
        // Only the characters are copied, with the stored CRLF line end kept as is.
        std::copy(stored.begin(), stored.end(), current_.competitors()[1].SkaterInfo);
        // Must come after the data is written, since the page reads the competition here.
        handler_.doBefore();
    }
    QTableWidget* grid() { return control<QTableWidget>(page_, "StringGrid1"); }
    QPlainTextEdit* memo() { return control<QPlainTextEdit>(page_, "Memo1"); }
    QPushButton* save() { return control<QPushButton>(page_, "BitBtnSave"); }

    // Members are built in declaration order, so page_ exists before handler_ takes its address.
    TScriptedUiServices ui_;
    CurrentCompetition current_{CK_Pairs, 8};
    TFormSkaterInfo page_;
    TTVHFormSkaterInfo handler_{&page_};
};

TEST_F(SkaterInfoPage, ListsTheCompetitorsAndShowsTheTextWithPlainLineEnds) {
    ASSERT_EQ(grid()->rowCount(), 3);
    // Row 1 shows the one-based number 2 and the two names joined with " / ".
    EXPECT_EQ(cellText(grid(), 1, 0), "2");
    EXPECT_EQ(cellText(grid(), 1, 1), "Ben / Partner");
    EXPECT_FALSE(memo()->isEnabled());  // nothing to type into before a competitor is chosen
    grid()->setCurrentCell(1, 0);
    // The stored CRLF is shown as a single newline.
    EXPECT_EQ(memo()->toPlainText(), "first line\nsecond line");
    EXPECT_FALSE(save()->isEnabled());
    EXPECT_TRUE(current_.comp().queryAllowChange());  // looking is no edit
}

TEST_F(SkaterInfoPage, TextStaysWithItsRowAndIsSavedToTheFile) {
    grid()->setCurrentCell(0, 0);
    typeKeys(memo(), "coach\nclub");
    // Stored at once, before any focus change: the main window's question sees the edit.
    EXPECT_FALSE(current_.comp().queryAllowChange());
    EXPECT_TRUE(save()->isEnabled());
    // Moving to another row keeps the text typed for row 0 and shows row 2's empty text.
    grid()->setCurrentCell(2, 0);
    EXPECT_EQ(memo()->toPlainText(), "");
    typeKeys(memo(), "third");

    save()->click();
    EXPECT_FALSE(save()->isEnabled());
    EXPECT_TRUE(current_.comp().queryAllowChange());
    auto back = current_.reload();
    const tsTeilnehmer* tene = competitorsOf(*back);
    // A typed newline is written back to the file as CRLF.
    EXPECT_EQ(std::u16string(tene[0].SkaterInfo), u"coach\r\nclub");
    EXPECT_EQ(std::u16string(tene[1].SkaterInfo), u"first line\r\nsecond line");
    EXPECT_EQ(std::u16string(tene[2].SkaterInfo), u"third");
}

TEST_F(SkaterInfoPage, TheEditorKeepsNoMoreThanIsStored) {
    grid()->setCurrentCell(0, 0);
    memo()->setPlainText(QString(600, QLatin1Char('x')));
    // 600 typed units are cut to kSkaterInfoMaxUnits, both in the editor and in the page's list.
    EXPECT_EQ(memo()->toPlainText().size(), kSkaterInfoMaxUnits);
    EXPECT_EQ(getSkaterInfoText(getSkaterInfoList(), 0).size(), static_cast<size_t>(kSkaterInfoMaxUnits));
}

TEST_F(SkaterInfoPage, AFailedSaveNamesTheFileAndKeepsTheEdit) {
    grid()->setCurrentCell(0, 0);
    typeKeys(memo(), "unsaved");
    makeFileUnwritable(current_.file().path());
    save()->click();
    expectSaveErrorFor(ui_, current_.file().path());
    EXPECT_TRUE(save()->isEnabled());
    EXPECT_FALSE(current_.comp().queryAllowChange());
    // The competition's own record stays empty, while the change flag and Save stay on.
    EXPECT_EQ(std::u16string(current_.competitors()[0].SkaterInfo), u"");
}

TEST_F(SkaterInfoPage, DiscardForgetsTheEdits) {
    grid()->setCurrentCell(1, 0);
    typeKeys(memo(), " more");
    handler_.doDiscard();
    // doDiscard clears the change flag and restores row 1's stored text, dropping " more".
    EXPECT_FALSE(isSkaterInfoChanged(getSkaterInfoList()));
    EXPECT_EQ(getSkaterInfoText(getSkaterInfoList(), 1), u"first line\r\nsecond line");
    EXPECT_FALSE(save()->isEnabled());
}

}  // namespace
