// The manual skating order typed cell by cell as an operator would.
#include "forms/skatingorder_page.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "forms/tests/pages/skatingorder_fixture.h"

namespace {

// Each skater is written as name, nation, an empty field and "SL"; all four start in the same
// part.
const std::vector<TestSkater> kFour = {{"Anna", "ITA", "", "SL"},
                                       {"Berta", "GER", "", "SL"},
                                       {"Clara", "FRA", "", "SL"},
                                       {"Dora", "ITA", "", "SL"}};

// Each test opens a four-competitor single competition and shows its manual order page for part 3.
// The order the page saves is read back as PART_LONG. The Short Programme test expects its rows as
// competitors 3, 1, 4, 2.
class ManualOrderPage : public SkatingOrderPage {
  protected:
    void SetUp() override {
        // The last argument is the order the Short Programme list test later finds its rows sorted
        // in: Clara, Anna, Dora, Berta, that is competitors 3, 1, 4, 2.
        comp_ = open(CK_Single, "SL", kFour, {3, 1, 4, 2});
        ASSERT_NE(comp_, nullptr);
        ASSERT_TRUE(handler_.canSelect());
        // doBefore fills the grid and puts the cursor on row 0 of the order column, which the
        // first test checks before anything is typed.
        handler_.doBefore();
        grid_ = child<QTableWidget>(page_, "StringGrid1");
        save_ = child<QPushButton>(page_, "BitBtnSave");
        status_ = child<QLabel>(page_, "Label2");
    }
    // What the cell editor leaves in the cell before the cursor moves on.
    void type(int row, const QString& text) {
        // Writing the item directly only changes the text. Nothing is checked until moveTo or a
        // key release makes the page leave the cell.
        grid_->item(row, TFrmSkatingOrder::kOrderColumn)->setText(text);
    }
    // Moving the current cell is what makes the page check the cell being left. A refused number
    // keeps the cursor where it was.
    void moveTo(int row, int column = TFrmSkatingOrder::kOrderColumn) { grid_->setCurrentCell(row, column); }
    // The editor the grid keeps open on the current cell of the shown page.
    QLineEdit* openEditor() {
        // Editors closed by an earlier move are only deleted later. Flushing DeferredDelete first
        // keeps a stale, hidden editor out of the search.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // closed editors go
        // More than one editor can exist for a moment, so only the visible one counts.
        for (QLineEdit* editor : grid_->findChildren<QLineEdit*>("OrderCellEditor")) {
            if (editor->isVisible()) {
                return editor;
            }
        }
        return nullptr;
    }
    QString orderCell(int row) const { return grid_->item(row, TFrmSkatingOrder::kOrderColumn)->text(); }

    _Competition* comp_ = nullptr;
    // page_ is declared before handler_, so the handler is built on a finished page and destroyed
    // before it.
    TFrmSkatingOrder page_;
    // The 3 selects the part. The last test builds handlers for parts 1 and 2 the same way.
    TTVHFrmSkatingOrder handler_{&page_, 3};
    QTableWidget* grid_ = nullptr;
    QPushButton* save_ = nullptr;
    QLabel* status_ = nullptr;
};

TEST_F(ManualOrderPage, EachCellIsCheckedBeforeTheCursorLeavesIt) {
    ASSERT_EQ(grid_->rowCount(), 4);
    // Column 1 holds the names in registration order before any list is chosen.
    EXPECT_EQ(columnOf(grid_, 1), (std::vector<QString>{"Anna", "Berta", "Clara", "Dora"}));
    EXPECT_EQ(grid_->currentRow(), 0);
    EXPECT_EQ(grid_->currentColumn(), TFrmSkatingOrder::kOrderColumn);
    EXPECT_FALSE(save_->isEnabled());

    type(0, "2");
    moveTo(1);
    // Row 0 is competitor 1 (Anna), so her start position is now 2.
    EXPECT_EQ(page_.model().getStartNumber(1), 2);
    EXPECT_EQ(grid_->currentRow(), 1);

    type(1, "2");
    moveTo(2);
    // A second 2 is refused. The status names the competitor who already holds it, the shell's
    // status text shows the same, and one beep sounds.
    EXPECT_EQ(grid_->currentRow(), 1) << "a doubled number keeps the cursor";
    EXPECT_EQ(status_->text(), "Number 2 is doubled by competitor Anna");
    EXPECT_EQ(shell_.statusText, status_->text());
    EXPECT_EQ(ui_.beeps(), 1);
    EXPECT_EQ(page_.model().getStartNumber(2), 0);

    type(1, "9");
    moveTo(2);
    EXPECT_EQ(grid_->currentRow(), 1) << "a number beyond the competitors keeps the cursor";
    // The message counts rows from 1 and allows 0 to 4, since there are four competitors and 0
    // means he does not skate.
    EXPECT_EQ(status_->text(), "Number 9 in row 2 must be between 0 and 4!");
    EXPECT_EQ(ui_.beeps(), 2);

    type(1, "0");
    moveTo(2);
    EXPECT_EQ(grid_->currentRow(), 2);
    // A 0 is shown as the mark and stores 0, with no beep.
    EXPECT_EQ(orderCell(1), "<doesn't skate>");
    EXPECT_EQ(page_.model().getStartNumber(2), 0);
    moveTo(1);
    moveTo(2);
    EXPECT_EQ(orderCell(1), "<doesn't skate>") << "passing the mark again keeps him out";
    EXPECT_EQ(ui_.beeps(), 2);

    // Position 2 alone is not enough: Save waits until position 1 is given as well.
    EXPECT_FALSE(save_->isEnabled()) << "position 1 is still free";
    moveTo(3, 1);
    // Only the order column can be current, so a move to the name column is refused and the cursor
    // stays.
    EXPECT_EQ(grid_->currentRow(), 2) << "only the positions can be selected";
    EXPECT_EQ(grid_->currentColumn(), TFrmSkatingOrder::kOrderColumn);
}

TEST_F(ManualOrderPage, ReturnEntersTheCellAndSaveWritesTheFile) {
    type(0, "2");
    moveTo(1);
    type(1, "0");
    moveTo(2);
    type(2, "1");
    // The true marks the release as auto-repeated. It must enter nothing, or a held key would
    // enter cells over and over.
    releaseKey(grid_, Qt::Key_Return, true);
    EXPECT_EQ(page_.model().getStartNumber(3), 0) << "an auto-repeated key enters nothing";
    EXPECT_FALSE(save_->isEnabled());
    releaseKey(grid_, Qt::Key_Return);
    EXPECT_EQ(page_.model().getStartNumber(3), 1);
    // Clara holds 1, Anna 2 and Berta is out, so positions 1 and 2 are both given.
    EXPECT_TRUE(save_->isEnabled()) << "1 and 2 are given; Dora without a position does not count";

    comp_->setAllowChange(0);
    save_->click();
    EXPECT_FALSE(save_->isEnabled());
    EXPECT_EQ(comp_->queryAllowChange(), 1);
    // The file holds competitors by position: Clara (3) first, Anna (1) second. Berta with 0 and
    // Dora with nothing are left out.
    EXPECT_EQ(savedOrder(PART_LONG), (std::vector<int>{3, 1}));
    // Saving sets the allow-change flag from 0 to 1, disables Save again and shows no message box.
    EXPECT_TRUE(ui_.shownOf(TScriptedUiServices::Kind::Message).empty());
}

TEST_F(ManualOrderPage, ARefusedReturnDisablesSave) {
    type(0, "1");
    releaseKey(grid_, Qt::Key_Return);
    EXPECT_TRUE(save_->isEnabled());
    moveTo(1);
    type(1, "1");
    // A refused number on any key release, not only Return, takes Save away again.
    releaseKey(grid_, Qt::Key_Down);
    EXPECT_FALSE(save_->isEnabled());
    EXPECT_EQ(status_->text(), "Number 1 is doubled by competitor Anna");
}

TEST_F(ManualOrderPage, TheCellEditorTakesDigitsOnlyAndLeavesTheMarkAlone) {
    page_.show();
    type(1, "0");
    moveTo(1);
    moveTo(2);
    ASSERT_EQ(orderCell(1), "<doesn't skate>");
    moveTo(1);
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // The editor opens empty on a "<doesn't skate>" cell, so leaving it untouched must keep the
    // mark.
    EXPECT_EQ(editor->text(), "") << "the mark is no number to edit";
    moveTo(2);
    EXPECT_EQ(orderCell(1), "<doesn't skate>") << "an untouched editor writes nothing back";

    moveTo(1);
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Only the digit gets through; letters and the minus sign are dropped by the editor.
    for (const char* key : {"x", "3", "-", "a"}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QCoreApplication::sendEvent(editor, &press);
    }
    EXPECT_EQ(editor->text(), "3");
    moveTo(2);
    EXPECT_EQ(orderCell(1), "3");
    EXPECT_EQ(page_.model().getStartNumber(2), 3);
}

TEST_F(ManualOrderPage, AKeyReleasedInTheEditorIsHandledOnce) {
    page_.show();
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QKeyEvent one(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1");
    QCoreApplication::sendEvent(editor, &one);
    // The release reaches both the editor and the grid. It must be handled once, or the second
    // handling would refuse the same number as doubled.
    releaseKey(editor, Qt::Key_Return);
    EXPECT_EQ(page_.model().getStartNumber(1), 1);
    EXPECT_TRUE(save_->isEnabled());

    moveTo(1);
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QCoreApplication::sendEvent(editor, &one);
    releaseKey(editor, Qt::Key_Return);
    // Row 1 repeats Anna's 1, so exactly one refusal and one beep.
    EXPECT_EQ(ui_.beeps(), 1) << "one refusal, one beep";
    EXPECT_FALSE(save_->isEnabled());
    EXPECT_EQ(status_->text(), "Number 1 is doubled by competitor Anna");
}

TEST_F(ManualOrderPage, LeavingTheGridEntersTheLastNumber) {
    page_.show();
    page_.activateWindow();
    QCoreApplication::processEvents();
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    // Without real focus the focus-out path this test relies on would never run.
    ASSERT_EQ(QApplication::focusWidget(), editor) << "the offscreen window takes the focus";
    QKeyEvent one(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1");
    QCoreApplication::sendEvent(editor, &one);
    // Moving the focus to the list combo box must enter the typed 1 without any key release.
    child<QComboBox>(page_, "ComboBox1")->setFocus();
    EXPECT_EQ(page_.model().getStartNumber(1), 1);
    EXPECT_TRUE(save_->isEnabled()) << "Save is there when the operator reaches for it";
}

TEST_F(ManualOrderPage, AnotherListResortsTheRowsAndKeepsThePositions) {
    type(0, "1");  // Anna
    moveTo(1);
    type(1, "2");  // Berta
    moveTo(2);
    QComboBox* lists = child<QComboBox>(page_, "ComboBox1");
    EXPECT_EQ(lists->itemText(0), "Registration Order");
    const int shortList = lists->findText("Short Programme");
    ASSERT_GT(shortList, 0);
    lists->setCurrentIndex(shortList);
    emit lists->activated(shortList);
    // The Short Programme list reorders the rows. The positions stay with their competitors, so
    // Anna's 1 and Berta's 2 move with their rows.
    EXPECT_EQ(columnOf(grid_, 1), (std::vector<QString>{"Clara", "Anna", "Dora", "Berta"}));
    EXPECT_EQ(columnOf(grid_, TFrmSkatingOrder::kOrderColumn), (std::vector<QString>{"", "1", "", "2"}));
    EXPECT_EQ(grid_->currentRow(), 0);
    // Positions 1 and 2 are both given, so the order counts as complete, as the Save rule in the
    // Return test does.
    EXPECT_TRUE(page_.model().isComplete());
}

TEST_F(ManualOrderPage, ClearEmptiesEveryPosition) {
    type(0, "1");
    moveTo(1);
    ASSERT_TRUE(save_->isEnabled());
    child<QToolButton>(page_, "SpeedButton1")->click();
    // The clear button empties all four order cells, the stored positions and Save together.
    EXPECT_EQ(columnOf(grid_, TFrmSkatingOrder::kOrderColumn), std::vector<QString>(4, ""));
    EXPECT_FALSE(save_->isEnabled());
    EXPECT_FALSE(page_.model().isComplete());
    EXPECT_EQ(page_.model().getStartNumber(1), 0);
}

TEST_F(ManualOrderPage, AFileThatCannotBeWrittenIsNamedAndThePageKeepsItsOrder) {
    type(0, "1");
    moveTo(1);
    ASSERT_TRUE(save_->isEnabled());
    // With the file blocked, Save must report the error and keep everything as it was.
    blockTheFile();
    save_->click();
    const auto boxes = ui_.shownOf(TScriptedUiServices::Kind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    // The message names the file's path so the operator knows which file failed.
    EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(path_))) << boxes[0].text.toStdString();
    EXPECT_TRUE(save_->isEnabled()) << "the operator can try again";
    EXPECT_EQ(orderCell(0), "1");
}

TEST_F(ManualOrderPage, OnlyPresentPartsWithCompetitorsAreOffered) {
    TTVHFrmSkatingOrder compulsory(&page_, 1);
    // A part is offered only when the competition has it and it has competitors. This competition
    // has no compulsory part.
    EXPECT_FALSE(compulsory.canSelect()) << "the competition has no compulsory part";
    TTVHFrmSkatingOrder shortPart(&page_, 2);
    EXPECT_TRUE(shortPart.canSelect());
    shortPart.doBefore();
    EXPECT_EQ(grid_->rowCount(), 4);
    // Opening another part leaves the status label empty.
    EXPECT_EQ(status_->text(), "");
}

}  // namespace
