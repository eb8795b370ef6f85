// The competitor picker: its rows per kind, double-click and OK, Cancel, and its fixed size.
#include <QTableWidget>

#include "forms/tests/pages/markinput_fixture.h"

namespace {

// Adds two lookups to the shared mark-page fixture, both reading the picker's table by its object
// name.
class Picker : public MarkPageFixture {
  protected:
    QTableWidget* grid() const { return picker_->findChild<QTableWidget*>(QStringLiteral("StringGrid1")); }
    // Reads the item's text directly, so a cell the picker never filled would be a null item and
    // crash the test, not fail it.
    QString cell(int row, int column) const { return grid()->item(row, column)->text(); }
};

TEST_F(Picker, PairsShowBothNamesAndADoubleClickPicks) {
    load(CK_Pairs, 3, {{"Anna", "Ben"}, {"Cleo", "Dan"}, {"Eva", "Finn"}});
    int chosen = -1;
    // Runs while the dialog is shown modally: it makes row 1 current and double-clicks it, which
    // closes the dialog with its result.
    ui_.answerModal([](QDialog& d) {
        auto* g = d.findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
        g->setCurrentCell(1, 1);
        g->cellDoubleClicked(1, 1);
        return d.result();
    });
    EXPECT_TRUE(picker_->selectCompetitor(pc_, &chosen));
    // The picker reports one-based numbers: row 1 traced through the double-click gives competitor
    // 2.
    EXPECT_EQ(chosen, 2);
    ASSERT_EQ(grid()->rowCount(), 3);
    for (int r = 0; r < 3; r++) {
        // Column 0 numbers the rows from 1, whatever the competitors' names.
        EXPECT_EQ(cell(r, 0), QString::number(r + 1));
    }
    EXPECT_EQ(cell(0, 1), "Anna / Ben");
    EXPECT_EQ(cell(2, 1), "Eva / Finn");
    EXPECT_EQ(cell(2, 2), "GER");
    const QStringList headers = {"No.", "Name", "Nation"};
    for (int c = 0; c < 3; c++) {
        EXPECT_EQ(grid()->horizontalHeaderItem(c)->text(), headers[c]);
    }
    EXPECT_EQ(ui_.shownOf(TScriptedUiServices::Kind::Modal).at(0).text, "Select Competitor");
}

TEST_F(Picker, ASingleShowsOneNameAndCancelLeavesTheCallersNumber) {
    load(CK_Single, 3, {{"Alma", "Unused"}});
    int chosen = 42;
    ui_.answerModal([](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("BitBtnCancel"))->click();
        return d.result();
    });
    // Cancel makes selectCompetitor return false without writing to the caller's variable, so the
    // 42 set before survives.
    EXPECT_FALSE(picker_->selectCompetitor(pc_, &chosen));
    EXPECT_EQ(chosen, 42);
    EXPECT_EQ(cell(0, 1), "Alma");
    EXPECT_FALSE(picker_->selectCompetitor(nullptr, &chosen)) << "no competition, no dialog";
    // Only the first call showed the modal dialog; the null competition returned before showing
    // one.
    EXPECT_EQ(ui_.shownOf(TScriptedUiServices::Kind::Modal).size(), 1u);
}

TEST_F(Picker, AnEmptyCompetitionShowsADisabledGridAndTheDialogKeepsItsSize) {
    load(CK_Single, 3, {});
    int chosen = 0;
    ui_.answerModal([](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("BitBtnOk"))->click();
        return d.result();
    });
    EXPECT_TRUE(picker_->selectCompetitor(pc_, &chosen));
    // OK on an empty grid still reports row 0 as competitor 1.
    EXPECT_EQ(chosen, 1) << "the grid's current row, which callers check against the count";
    EXPECT_FALSE(grid()->isEnabled());
    picker_->adjustSize();
    // Equal minimum and maximum sizes mean the dialog cannot be resized, even after adjustSize on
    // an empty grid.
    EXPECT_EQ(picker_->minimumSize(), picker_->maximumSize());
}

}  // namespace
