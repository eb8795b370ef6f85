// The competition selection dialog: entries moving between the two lists and the arrows following.
#include "link/windows/remaddcomp.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "ui/scripteduiservices.h"

namespace {

// Collects the item texts from top to bottom, so a whole list's contents and order are checked in
// one comparison.
QStringList texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        out << list->item(i)->text();
    }
    return out;
}

// Each test gets a dialog whose two lists are found by object name. Four source entries are added
// unsorted, and the buttons are set to match them before the test acts.
class SelectionDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        src_ = dialog_.findChild<QListWidget*>("SrcList");
        dst_ = dialog_.findChild<QListWidget*>("DstList");
        ASSERT_NE(src_, nullptr);
        ASSERT_NE(dst_, nullptr);
        src_->addItems({"Pairs", "Dance", "Men", "Ladies"});
        dialog_.SetButtons();
    }
    void select(QListWidget* list, std::initializer_list<int> rows) {
        // Clearing first makes the given rows the whole selection, whatever an earlier move left
        // selected.
        list->clearSelection();
        for (int r : rows) {
            list->item(r)->setSelected(true);
        }
    }
    bool enabled(const char* name) { return dialog_.findChild<QPushButton*>(name)->isEnabled(); }

    TFrmRemAddComp dialog_;
    QListWidget* src_ = nullptr;
    QListWidget* dst_ = nullptr;
};

}  // namespace

// The fresh dialog shows the buttons before any entry exists. The fixture's source, added as
// Pairs, Dance, Men, Ladies, is read back sorted.
TEST_F(SelectionDialog, StartsWithOnlyTheRightArrowsOnASortedSource) {
    TFrmRemAddComp fresh;
    EXPECT_FALSE(fresh.findChild<QPushButton*>("ExcludeBtn")->isEnabled());
    EXPECT_FALSE(fresh.findChild<QPushButton*>("ExAllBtn")->isEnabled());
    EXPECT_EQ(fresh.windowTitle(), "Select all Competitions for Remote Control");
    EXPECT_EQ(texts(src_), QStringList({"Dance", "Ladies", "Men", "Pairs"}));
}

TEST_F(SelectionDialog, ASelectionOfSeveralArrivesLastFirstAndTheNextEntryIsSelected) {
    // In the sorted source, rows 1 and 3 are Ladies and Pairs.
    select(src_, {1, 3});  // Ladies, Pairs
    dialog_.IncludeBtnClick();
    EXPECT_EQ(texts(dst_), QStringList({"Pairs", "Ladies"}));
    EXPECT_EQ(texts(src_), QStringList({"Dance", "Men"}));
    // Row 1 was the first selected place; with two entries left it is Men.
    EXPECT_TRUE(src_->item(1)->isSelected()) << "the first selected place, cut to the last entry";
    EXPECT_TRUE(enabled("ExcludeBtn"));
    select(dst_, {0});
    dialog_.ExcludeBtnClick();
    EXPECT_EQ(texts(dst_), QStringList({"Ladies"}));
    EXPECT_EQ(texts(src_), QStringList({"Dance", "Men", "Pairs"})) << "back in order";
}

TEST_F(SelectionDialog, AllAtOnceInBothDirections) {
    dst_->addItem("Juniors");
    dialog_.IncAllBtnClick();
    EXPECT_EQ(texts(dst_), QStringList({"Juniors", "Dance", "Ladies", "Men", "Pairs"}));
    EXPECT_FALSE(enabled("IncludeBtn"));
    EXPECT_FALSE(enabled("IncAllBtn"));
    EXPECT_TRUE(enabled("ExcludeBtn"));
    EXPECT_TRUE(enabled("ExAllBtn"));
    dialog_.ExcAllBtnClick();
    EXPECT_EQ(dst_->count(), 0);
    EXPECT_EQ(src_->count(), 5);
    EXPECT_FALSE(enabled("ExcludeBtn"));
    EXPECT_TRUE(enabled("IncAllBtn"));
}

TEST_F(SelectionDialog, OkAndCancelCloseWithTheirResults) {
    TScriptedUiServices ui;
    // Each answer clicks a button inside the shown dialog and returns its result, so showModal
    // reports what the click set.
    ui.answerModal([](QDialog& d) {
        d.findChild<QPushButton*>("OKBtn")->click();
        return d.result();
    });
    EXPECT_EQ(ui.showModal(dialog_), QDialog::Accepted);
    ui.answerModal([](QDialog& d) {
        d.findChild<QPushButton*>("CancelBtn")->click();
        return d.result();
    });
    EXPECT_EQ(ui.showModal(dialog_), QDialog::Rejected);
}
