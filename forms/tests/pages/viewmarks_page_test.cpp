// The View Marks page on a loaded competition: labels and judge columns per kind, the moves and their
// ends, a number out of range, Refresh after marks stored by another thread, Seek through the picker,
// and the grid's colours.
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <memory>
#include <thread>

#include "forms/competitorpicker.h"
#include "forms/viewmarks_page.h"
#include "ui/testing/loadedcompetition_fixture.h"

namespace {

class ViewMarks : public LoadedCompetitionFixture {
  protected:
    // The page is created after the competition is loaded. Creating it sets the global
    // FormViewMarks, which the assert checks, and the handler drives the page through that
    // pointer.
    void load(int kind, int judges, std::initializer_list<std::pair<const char*, const char*>> names) {
        LoadedCompetitionFixture::load(kind, judges, names);
        page_ = std::make_unique<TFormViewMarks>();
        picker_ = std::make_unique<TFormSelectCompetitor>();
        ASSERT_EQ(FormViewMarks, page_.get());
        handler_ = std::make_unique<TTVHFormViewMarks>(page_.get());
    }
    // The handler holds a raw pointer to the page, so it goes first. The page goes before the base
    // fixture unloads the competition it reads.
    void TearDown() override {
        handler_.reset();
        picker_.reset();
        page_.reset();
        LoadedCompetitionFixture::TearDown();
    }

    QString label(const char* name) const { return page_->findChild<QLabel*>(name)->text(); }
    bool checked(const char* name) const { return page_->findChild<QCheckBox*>(name)->isChecked(); }
    QString cell(int column, int row) const { return page_->cellText(column, row); }

    // Marks of the long programme A, stored and saved as a remote controller's worker does.
    void storeLongA(int competitor, std::initializer_list<int> marks) {
        const std::vector<int> values(marks);
        _Competition* pComp = pc_;
        // The lambda captures locals by reference, which holds only because join waits before they
        // go out of scope. The worker stores, saves and then names the competitor, so Refresh
        // finds both.
        std::thread worker([&] {
            pComp->setLongMarksA(competitor, static_cast<int>(values.size()), values.data());
            pComp->saveLongMarks(competitor);
            pComp->setRemoteSkater(competitor);
        });
        worker.join();
    }

    std::unique_ptr<TFormViewMarks> page_;
    std::unique_ptr<TFormSelectCompetitor> picker_;
    std::unique_ptr<TTVHFormViewMarks> handler_;
};

TEST_F(ViewMarks, APairShowsBothNamesAndFiveJudgeColumns) {
    load(CK_Pairs, 5, {{"Anna", "Ben"}, {"Cleo", "Dan"}});
    writeField(competitors()[1].Nations[1], "AUT");
    // Marks are in tenths: 55 is shown as " 5.5", and 55 through 59 add up to 285, shown as
    // "28.5".
    const int a[] = {55, 56, 57, 58, 59};
    ASSERT_TRUE(pc_->setShortMarksA(2, 5, a));
    ASSERT_EQ(pc_->saveShortMarks(2), 0);

    ASSERT_TRUE(handler_->canSelect());
    handler_->doBefore();
    // doBefore always starts at competitor 1.
    EXPECT_EQ(page_->skater(), 1);
    EXPECT_EQ(label("Label3"), "Anna");
    handler_->doMoveNext();
    EXPECT_EQ(label("Label2"), "2");
    EXPECT_EQ(label("Label3"), "Cleo");
    EXPECT_EQ(label("Label4"), "Dan");
    EXPECT_EQ(label("Label5"), "GER");
    EXPECT_EQ(label("Label6"), "AUT");
    // Label7 is created with the text "Association" but updateForm clears it.
    EXPECT_EQ(label("Label7"), "") << "the design's caption is never shown";
    EXPECT_FALSE(checked("ChkBx1Compulsory"));
    EXPECT_TRUE(checked("ChkBx2Short"));
    EXPECT_TRUE(checked("ChkBx3Long"));

    // There are 13 columns: number, row label, a sign column, judges 1 to 9 and the sum.
    const char* const header[] = {"No.", "", "", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Sum"};
    const char* const shortA[] = {
        "5", "Marks Shrt A", "+", " 5.5", " 5.6", " 5.7", " 5.8", " 5.9", "", "", "", "", "28.5"};
    for (int c = 0; c < kViewMarksColumns; c++) {
        EXPECT_EQ(cell(c, 0), header[c]) << "column " << c;
        EXPECT_EQ(cell(c, 5), shortA[c]) << "column " << c;
    }
    // Every row leaves the judges 6 to 9 empty; the sum lines show three decimals.
    for (int row = 1; row <= kViewMarksFilledRows; row++) {
        EXPECT_FALSE(cell(7, row).isEmpty()) << row;
        EXPECT_EQ(cell(8, row), "") << row;
        EXPECT_EQ(cell(11, row), "") << row;
    }
    EXPECT_EQ(cell(1, 10), "Sum Shrt");
    // A sum line shows three decimals, so the short programme's 5.5 becomes "  5.500".
    EXPECT_EQ(cell(3, 10), "  5.500");
    EXPECT_EQ(cell(1, 13), "Sum Sh+Lo");
    EXPECT_EQ(cell(1, 15), "") << "rows 15 to 17 stay empty";
}

TEST_F(ViewMarks, ASoloDanceNamesItsRowsAndEmptiesThePartnersLabels) {
    load(CK_SoloDance_till_2015, 3, {{"Alma", "Unused"}});
    // Nations[1] is set but must not show, since a solo dance has no partner.
    writeField(competitors()[0].Nations[1], "XXX");
    handler_->doBefore();
    EXPECT_EQ(label("Label3"), "Alma");
    EXPECT_EQ(label("Label4"), "");
    EXPECT_EQ(label("Label6"), "");
    EXPECT_EQ(cell(1, 1), "Comp. Dance 1");
    EXPECT_EQ(cell(1, 5), "O.S.P. A");
    // Row labels depend on the competition kind: a solo dance names its rows after the dances
    // instead of the skating parts.
    EXPECT_EQ(cell(1, 13), "Sum OSP+FD");
    EXPECT_EQ(cell(1, 14), "Sum Dance Final");
}

TEST_F(ViewMarks, MovesStopAtBothEnds) {
    load(CK_Single, 3, {{"A", ""}, {"B", ""}, {"C", ""}});
    handler_->doBefore();
    // Already at 1, so Previous does nothing.
    handler_->doMovePrevious();
    EXPECT_EQ(page_->skater(), 1);
    handler_->doMoveLast();
    EXPECT_EQ(page_->skater(), 3);
    EXPECT_EQ(label("Label3"), "C");
    handler_->doMoveNext();
    // At the last competitor both Next and Last leave the number at 3.
    handler_->doMoveLast();
    EXPECT_EQ(page_->skater(), 3);
    handler_->doMovePrevious();
    EXPECT_EQ(label("Label3"), "B");
    handler_->doMoveFirst();
    EXPECT_EQ(label("Label3"), "A");
    EXPECT_TRUE(handler_->canMove() && handler_->canSeek() && handler_->canRefresh());
    // The page only shows and moves; printing, copying and exporting are not offered.
    EXPECT_FALSE(handler_->canPrint() || handler_->canCopy() || handler_->canExport());
}

TEST_F(ViewMarks, ACompetitorNoLongerThereLeavesNothingOfHimOnShow) {
    load(CK_Pairs, 3, {{"A", "a"}, {"B", "b"}, {"C", "c"}});
    const int marks[] = {50, 51, 52};
    ASSERT_TRUE(pc_->setShortMarksA(3, 3, marks));
    handler_->doBefore();
    handler_->doMoveLast();
    ASSERT_EQ(cell(3, 5), " 5.0");
    // After the delete only two competitors remain, so the shown number 3 is out of range.
    ASSERT_TRUE(pc_->deleteCompetitor(3));
    // Refresh redraws with the number 3 out of range, so the labels, boxes and rows 1 and up are
    // emptied.
    handler_->doRefresh();
    for (const char* name : {"Label2", "Label3", "Label4", "Label5", "Label6"}) {
        EXPECT_EQ(label(name), "") << name;
    }
    EXPECT_FALSE(checked("ChkBx2Short"));
    for (int row = 1; row < kViewMarksRows; row++) {
        for (int c = 0; c < kViewMarksColumns; c++) {
            EXPECT_EQ(cell(c, row), "") << c << "," << row;
        }
    }
    // Row 0 is the header row and is rewritten on every update, even for no competitor.
    EXPECT_EQ(cell(12, 0), "Sum") << "the header row stays";
}

TEST_F(ViewMarks, RefreshFollowsTheRemoteStoreWithinTheCompetitors) {
    load(CK_Single, 3, {{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}, {"E", ""}, {"F", ""}, {"G", ""}});
    handler_->doBefore();
    handler_->doRefresh();
    // No competitor has been named remotely yet, so the page stays on 1.
    EXPECT_EQ(page_->skater(), 1) << "no remote marks yet";

    storeLongA(7, {60, 61, 62});
    handler_->doRefresh();
    EXPECT_EQ(page_->skater(), 7);
    EXPECT_EQ(label("Label3"), "G");
    EXPECT_EQ(cell(2, 7), "+");
    EXPECT_EQ(cell(5, 7), " 6.2");
    // 60 + 61 + 62 = 183 tenths, shown as "18.3" in the sum column.
    EXPECT_EQ(cell(12, 7), "18.3");

    handler_->doMoveFirst();
    // Only seven competitors exist, so Refresh must not follow 12. It redraws competitor 1
    // instead.
    pc_->setRemoteSkater(12);  // beyond the competitors
    handler_->doRefresh();
    EXPECT_EQ(page_->skater(), 1);
    EXPECT_EQ(label("Label3"), "A");
}

TEST_F(ViewMarks, SeekTakesThePickersChoiceAndCancelChangesNothing) {
    load(CK_Single, 3, {{"A", ""}, {"B", ""}, {"C", ""}});
    handler_->doBefore();
    // The scripted answer picks grid row 2 of the picker, which is competitor 3, and confirms with
    // OK.
    ui_.answerModal([](QDialog& d) {
        d.findChild<QTableWidget*>(QStringLiteral("StringGrid1"))->setCurrentCell(2, 1);
        d.findChild<QPushButton*>(QStringLiteral("BitBtnOk"))->click();
        return d.result();
    });
    handler_->doSeek();
    EXPECT_EQ(page_->skater(), 3);
    EXPECT_EQ(label("Label3"), "C");
    ui_.answerModal([](QDialog&) { return int(mrCancel); });
    // The page's own button runs the same Seek, and a cancelled picker changes nothing.
    page_->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();
    EXPECT_EQ(page_->skater(), 3);
    EXPECT_EQ(ui_.shownOf(TScriptedUiServices::Kind::Modal).size(), 2u);
}

TEST_F(ViewMarks, NoPageWithoutCompetitors) {
    load(CK_Single, 3, {});
    // A competition without competitors offers no page.
    EXPECT_FALSE(handler_->canSelect());
    getChampionship()->removeCompetition(pc_);
    pc_ = nullptr;
    EXPECT_FALSE(handler_->canSelect());
    handler_->doMoveNext();
    handler_->doRefresh();
    // doBefore was never called, so the number is still the initial 0, and with no competition
    // moves and Refresh change nothing.
    EXPECT_EQ(page_->skater(), 0);
}

TEST_F(ViewMarks, OddRowsAreYellowButNotTheFixedColumn) {
    load(CK_Single, 3, {{"A", ""}});
    handler_->doBefore();
    page_->resize(page_->minimumSize());
    page_->show();
    auto* grid = page_->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    const QImage image = grid->viewport()->grab().toImage();
    // The grab samples each cell one pixel inside its top left corner, away from the grid lines.
    auto colourAt = [&](int column, int qtRow) {
        const QRect rect = grid->visualRect(grid->model()->index(qtRow, column));
        return image.pixelColor(rect.left() + 1, rect.top() + 1);
    };
    // Grid row 0 is page row 1, since the page counts the header as row 0, so even grid rows are
    // the odd page rows.
    EXPECT_EQ(colourAt(1, 0), QColor(Qt::yellow)) << "row 1";
    EXPECT_EQ(colourAt(6, 2), QColor(Qt::yellow)) << "row 3";
    EXPECT_NE(colourAt(6, 1), QColor(Qt::yellow)) << "row 2";
    EXPECT_NE(colourAt(0, 0), QColor(Qt::yellow)) << "the fixed column";
    // The fixed column keeps the palette's Button colour on every row.
    EXPECT_EQ(colourAt(0, 0), grid->palette().color(QPalette::Button));
}

}  // namespace
