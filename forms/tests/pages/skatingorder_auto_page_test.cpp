// The draw by groups driven offscreen: groups from the maximum, edited group sizes, the dice and Save.
#include "forms/skatingorder_auto_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "forms/tests/pages/skatingorder_fixture.h"
#include "model/draw/random.h"

namespace {

// Numbers the skaters from 1; even numbers are GER, odd ITA, and the club is C followed by i % 3,
// all entered for short and long. Example: i = 4 gives "Skater 4", "GER", "C1".
std::vector<TestSkater> skaters(int count) {
    std::vector<TestSkater> list;
    for (int i = 1; i <= count; ++i) {
        list.push_back(
            {"Skater " + std::to_string(i), i % 2 == 0 ? "GER" : "ITA", "C" + std::to_string(i % 3), "SL"});
    }
    return list;
}

// Entry e is the competitor placed e + 1 in the short programme, so competitor 3 won it.
const std::vector<int> kShortRanking = {3, 7, 1, 12, 5, 14, 9, 2, 11, 6, 13, 4, 10, 8};

class GroupDrawPage : public SkatingOrderPage {
  protected:
    void load(const std::vector<int>& ranking = kShortRanking) {
        // An empty ranking stores no short programme result.
        comp_ = open(CK_Single, "SL", skaters(14), ranking);
        ASSERT_NE(comp_, nullptr);
        ASSERT_TRUE(handler_.canSelect());
        handler_.doBefore();
        grid_ = child<QTableWidget>(page_, "StringGrid1");
        group_ = child<QToolButton>(page_, "SpeedBttnGroup");
        dice_ = child<QToolButton>(page_, "SpeedBttnDice");
        save_ = child<QPushButton>(page_, "BitBtnSave");
        is_ = child<QLabel>(page_, "LblIst");
    }
    void setGroups(const std::vector<QString>& sizes) {
        for (int g = 0; g < TFrmSkatingOrdrAuto::kGroupEdits; ++g) {
            QLineEdit* edit = page_.getGroupEdit(g);
            edit->setText(g < static_cast<int>(sizes.size()) ? sizes[g] : QString());
        }
        // Only the first edit signals, after all edits are set, so the page recomputes once over
        // the new sizes.
        emit page_.getGroupEdit(0)->editingFinished();
    }
    std::vector<QString> groupEdits() {
        std::vector<QString> texts;
        for (int g = 0; g < TFrmSkatingOrdrAuto::kGroupEdits; ++g) {
            texts.push_back(page_.getGroupEdit(g)->text());
        }
        return texts;
    }

    _Competition* comp_ = nullptr;
    TFrmSkatingOrdrAuto page_;
    TTVHFrmSkatingOrderAuto handler_{&page_, 3};
    QTableWidget* grid_ = nullptr;
    QToolButton* group_ = nullptr;
    QToolButton* dice_ = nullptr;
    QPushButton* save_ = nullptr;
    QLabel* is_ = nullptr;
};

TEST_F(GroupDrawPage, GroupsThenADrawWithAFixedSeedShownAndSaved) {
    load();
    EXPECT_EQ(child<QLabel>(page_, "LblSoll")->text(), "14");
    // 14 competitors and a maximum of 6 per group are shown on loading.
    EXPECT_EQ(child<QLineEdit>(page_, "MaskEdMaxPerGroup")->text(), "6");
    ASSERT_EQ(grid_->rowCount(), 14);
    EXPECT_EQ(grid_->item(0, 1)->text(), "Skater 3") << "the winner of the short programme heads the list";
    EXPECT_TRUE(group_->isEnabled());
    EXPECT_FALSE(dice_->isEnabled());
    EXPECT_FALSE(save_->isEnabled());

    group_->click();
    std::vector<QString> expected(TFrmSkatingOrdrAuto::kGroupEdits, "");
    expected[0] = "5";
    expected[1] = "5";
    expected[2] = "4";
    // Fourteen with at most 6 per group need three groups, filled 5, 5 and 4; the other edits stay
    // empty.
    EXPECT_EQ(groupEdits(), expected);
    EXPECT_EQ(is_->text(), "14");
    // The sum of the group sizes matches the 14 expected, so it is shown green and the dice are
    // enabled.
    EXPECT_TRUE(is_->styleSheet().contains("green"));
    ASSERT_TRUE(dice_->isEnabled());

    seedRandom(5489);
    dice_->click();
    std::vector<int> numbers;
    std::map<int, int> competitorAt;
    for (int row = 0; row < 14; ++row) {
        const int number = grid_->item(row, TFrmSkatingOrdrAuto::kOrderColumn)->text().toInt();
        numbers.push_back(number);
        // The model's rows are one-based, hence row + 1.
        competitorAt[number] = page_.model().getSkaterOfRow(row + 1);
    }
    std::vector<int> lastFive(numbers.end() - 5, numbers.end());
    std::sort(lastFive.begin(), lastFive.end());
    // Grid rows follow the ranking, so the last five rows hold the five lowest ranked, numbered 1
    // to 5 in some order.
    EXPECT_EQ(lastFive, (std::vector<int>{1, 2, 3, 4, 5})) << "the lowest ranked skate first";
    std::sort(numbers.begin(), numbers.end());
    for (int n = 1; n <= 14; ++n) {
        EXPECT_EQ(numbers[n - 1], n);
    }
    ASSERT_TRUE(save_->isEnabled());

    save_->click();
    EXPECT_FALSE(save_->isEnabled());
    std::vector<int> expectedOrder;
    for (int n = 1; n <= 14; ++n) {
        expectedOrder.push_back(competitorAt[n]);
    }
    // The saved order is the competitors taken by starting number 1 to 14.
    EXPECT_EQ(savedOrder(PART_LONG), expectedOrder);
    EXPECT_TRUE(savedOrder(PART_SHORT).empty()) << "only the long part is drawn";
}

TEST_F(GroupDrawPage, EditedGroupSizesDecideTheDice) {
    load();
    group_->click();
    setGroups({"7", "6"});
    EXPECT_EQ(is_->text(), "13");
    EXPECT_FALSE(dice_->isEnabled());
    // 7 + 6 = 13 misses 14, so the sum turns red and the dice are disabled.
    EXPECT_TRUE(is_->styleSheet().contains("red"));
    setGroups({"7", "7", ""});
    EXPECT_EQ(is_->text(), "14");
    EXPECT_TRUE(dice_->isEnabled());
    // An empty third edit adds no group: 7 and 7 make two.
    EXPECT_EQ(page_.model().getCntGroups(), 2);
    setGroups({});
    EXPECT_EQ(is_->text(), "0");
    EXPECT_TRUE(dice_->isEnabled()) << "the builder keeps 7 and 7";
    setGroups({"0", "14"});
    // A zero size is skipped, leaving only the group of 14.
    EXPECT_EQ(page_.model().getCntGroups(), 1) << "a zero makes no empty group";
    EXPECT_TRUE(dice_->isEnabled());

    QLineEdit* first = page_.getGroupEdit(0);
    first->clear();
    for (const char* key : {"1", "x", "-", "2", "3"}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QCoreApplication::sendEvent(first, &press);
    }
    // "x" and "-" are refused and the third digit exceeds the two-character limit, leaving "12".
    EXPECT_EQ(first->text(), "12") << "digits only, two of them";
    // An index past the last group edit throws instead of returning null.
    EXPECT_THROW(page_.getGroupEdit(12), std::out_of_range);
}

TEST_F(GroupDrawPage, TheMaximumMustBeAGroupSize) {
    load();
    QLineEdit* maximum = child<QLineEdit>(page_, "MaskEdMaxPerGroup");
    // A zero, an empty or an oversized maximum disables grouping, and a click then fills nothing.
    for (const char* text : {"0", "", "97"}) {
        maximum->setText(text);
        emit maximum->editingFinished();
        EXPECT_FALSE(group_->isEnabled()) << text;
        group_->click();
        EXPECT_EQ(page_.getGroupEdit(0)->text(), "") << text;
    }
    maximum->setText("8");
    emit maximum->editingFinished();
    ASSERT_TRUE(group_->isEnabled());
    group_->click();
    EXPECT_EQ(page_.getGroupEdit(0)->text(), "7");
    // A maximum of 8 splits the 14 into 7 and 7.
    EXPECT_EQ(page_.getGroupEdit(1)->text(), "7");
}

TEST_F(GroupDrawPage, WithoutAStoredRankingThereIsNothingToDraw) {
    load({});
    EXPECT_EQ(grid_->rowCount(), 0);
    EXPECT_FALSE(group_->isEnabled());
    EXPECT_FALSE(dice_->isEnabled());
    EXPECT_FALSE(save_->isEnabled());
    // The reason goes to the status bar and no dialog is shown.
    EXPECT_EQ(shell_.statusText, "There are no ranked competitors to draw.");
    EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(GroupDrawPage, AFailedSaveNamesTheFileAndKeepsSave) {
    load();
    group_->click();
    seedRandom(7);
    dice_->click();
    ASSERT_TRUE(save_->isEnabled());
    // The file is replaced by a directory, so writing it fails.
    blockTheFile();
    save_->click();
    const auto boxes = ui_.shownOf(TScriptedUiServices::Kind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(path_)));
    // Save stays enabled so the user can try again.
    EXPECT_TRUE(save_->isEnabled());
}

TEST_F(GroupDrawPage, MoreThanTwelveGroupsCannotBeDrawnUntilTheyAreLarger) {
    std::vector<int> ranking;
    for (int i = 1; i <= 37; ++i) {
        ranking.push_back(i);
    }
    comp_ = open(CK_Pairs, "SL", skaters(37), ranking);
    handler_.doBefore();
    QLineEdit* maximum = child<QLineEdit>(page_, "MaskEdMaxPerGroup");
    // 37 pairs open with a maximum of 3.
    EXPECT_EQ(maximum->text(), "3");
    QToolButton* group = child<QToolButton>(page_, "SpeedBttnGroup");
    group->click();
    EXPECT_EQ(page_.getGroupEdit(11)->text(), "2") << "eleven groups of 3, then 2 and 2";
    // 37 with at most 3 per group needs 13 groups, 11 of 3 and two of 2, but only twelve edits
    // exist, so the sum reads 35 and the dice stay disabled.
    EXPECT_EQ(child<QLabel>(page_, "LblIst")->text(), "35") << "twelve of the thirteen groups are shown";
    EXPECT_FALSE(child<QToolButton>(page_, "SpeedBttnDice")->isEnabled());
    maximum->setText("4");
    emit maximum->editingFinished();
    group->click();
    EXPECT_EQ(child<QLabel>(page_, "LblIst")->text(), "37");
    // A maximum of 4 needs fewer groups, the sizes add up to 37 and the dice are enabled.
    EXPECT_TRUE(child<QToolButton>(page_, "SpeedBttnDice")->isEnabled());
}

TEST_F(GroupDrawPage, ASinglesCompetitorInOnlyOneOfCompulsoryAndLongOffersNoDraw) {
    std::vector<TestSkater> list = skaters(3);
    for (TestSkater& s : list) {
        s.parts = "CL";
    }
    open(CK_Single, "CL", list);
    EXPECT_TRUE(handler_.canSelect());
    list[1].parts = "L";
    // Removes the first competition by hand so the second open starts clean; TearDown running
    // again at the end finds none.
    TearDown();
    open(CK_Single, "CL", list);
    // Competitor 2 is entered for the long programme but not the compulsory, so the draw is not
    // offered.
    EXPECT_FALSE(handler_.canSelect());
}

}  // namespace
