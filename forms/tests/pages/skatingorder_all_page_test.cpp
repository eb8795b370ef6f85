// The whole-competition draw driven offscreen: choosing a part draws, the dice draw again, Save writes
// the chosen part's order.
#include "forms/skatingorder_all_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

#include "forms/tests/pages/skatingorder_fixture.h"
#include "model/draw/random.h"

namespace {

// Berta and Dora are entered for the short programme only; the others for short and long.
const std::vector<TestSkater> kFive = {{"Anna", "ITA", "", "SL"},
                                       {"Berta", "GER", "", "S"},
                                       {"Clara", "ITA", "", "SL"},
                                       {"Dora", "FRA", "", "S"},
                                       {"Emma", "GER", "", "SL"}};

class WholeDrawPage : public SkatingOrderPage {
  protected:
    void load(const std::vector<TestSkater>& list, const std::string& parts = "SL") {
        comp_ = open(CK_Single, parts, list);
        ASSERT_NE(comp_, nullptr);
        // A fatal assertion in this helper returns only from the helper, not from the calling
        // test.
        ASSERT_TRUE(handler_.canSelect());
        handler_.doBefore();
        parts_ = child<QComboBox>(page_, "ComboBxPart");
        nations_ = child<QTableWidget>(page_, "StringGrid1Nation");
        skaters_ = child<QTableWidget>(page_, "StringGrid2Skaters");
        nationDice_ = child<QToolButton>(page_, "SpeedBttnDiceNation");
        skaterDice_ = child<QToolButton>(page_, "SpeedBttnDiceSkater");
        save_ = child<QPushButton>(page_, "BitBtnSave");
    }
    void choose(const QString& title) {
        const int index = parts_->findText(title);
        ASSERT_GE(index, 0) << title.toStdString();
        parts_->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it
        // is emitted by hand to start the draw.
        emit parts_->activated(index);
    }
    // The competitors in the order of the numbers the grid shows.
    std::vector<int> shownOrder() const {
        // Pairs each shown number with its one-based competitor and sorts them; rows with no
        // number are left out. Example: column 4 reading "2", "", "1" gives pairs (2,1) and (1,3),
        // so the order is {3, 1}.
        std::vector<std::pair<int, int>> drawn;
        for (int row = 0; row < skaters_->rowCount(); ++row) {
            const QString text = skaters_->item(row, 4)->text();
            if (!text.isEmpty()) {
                drawn.push_back({text.toInt(), row + 1});
            }
        }
        std::sort(drawn.begin(), drawn.end());
        std::vector<int> order;
        for (const auto& [number, competitor] : drawn) {
            order.push_back(competitor);
        }
        return order;
    }

    _Competition* comp_ = nullptr;
    TFrmSkatingOrderAllAuto page_;
    TTVHFrmSkatingOrderAllAuto handler_{&page_};
    QComboBox* parts_ = nullptr;
    QTableWidget* nations_ = nullptr;
    QTableWidget* skaters_ = nullptr;
    QToolButton* nationDice_ = nullptr;
    QToolButton* skaterDice_ = nullptr;
    QPushButton* save_ = nullptr;
};

TEST_F(WholeDrawPage, ChoosingAPartDrawsAndSaveWritesThatPart) {
    std::vector<TestSkater> list = kFive;
    for (TestSkater& s : list) {
        s.parts = "";  // nobody preselected: everyone draws
    }
    load(list);
    // With parts "SL" two parts are offered, and none is chosen yet, so nothing is drawn.
    EXPECT_EQ(parts_->count(), 2);
    EXPECT_EQ(parts_->currentIndex(), -1);
    EXPECT_FALSE(nationDice_->isEnabled());
    EXPECT_FALSE(skaterDice_->isEnabled());
    EXPECT_FALSE(save_->isEnabled());
    EXPECT_EQ(skaters_->rowCount(), 0);
    EXPECT_FALSE(child<QCheckBox>(page_, "ChkBx1UsePreselectedSkaters")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(page_, "ChkBx2WithPredraw")->isChecked());

    // The seed is set before choosing, because choosing the part already draws.
    seedRandom(11);
    choose("Long Programme");
    // Nations are listed alphabetically; their drawn numbers are a permutation of 1 to 3, so they
    // are compared sorted.
    EXPECT_EQ(columnOf(nations_, 1), (std::vector<QString>{"FRA", "GER", "ITA"}));
    std::vector<QString> nationOrder = columnOf(nations_, 2);
    std::sort(nationOrder.begin(), nationOrder.end());
    EXPECT_EQ(nationOrder, (std::vector<QString>{"1", "2", "3"}));
    EXPECT_EQ(columnOf(skaters_, 1), (std::vector<QString>{"Anna", "Berta", "Clara", "Dora", "Emma"}));
    const std::vector<int> longOrder = shownOrder();
    ASSERT_EQ(longOrder.size(), 5u);
    EXPECT_TRUE(nationDice_->isEnabled());
    EXPECT_TRUE(skaterDice_->isEnabled());
    ASSERT_TRUE(save_->isEnabled());
    save_->click();
    EXPECT_FALSE(save_->isEnabled());
    // Save writes the shown order into the long programme's skating order.
    EXPECT_EQ(savedOrder(PART_LONG), longOrder);

    choose("Short Programme");
    const std::vector<int> shortOrder = shownOrder();
    ASSERT_EQ(shortOrder.size(), 5u);
    save_->click();
    EXPECT_EQ(savedOrder(PART_SHORT), shortOrder);
    EXPECT_EQ(savedOrder(PART_LONG), longOrder) << "the other part keeps its order";
}

TEST_F(WholeDrawPage, TheNationDiceLeavesTheCompetitorsAlone) {
    load(kFive);
    seedRandom(3);
    choose("Short Programme");
    const std::vector<QString> numbers = columnOf(skaters_, 4);
    const std::vector<QString> firstNations = columnOf(nations_, 2);
    std::vector<QString> nationOrder = firstNations;
    // Clicks again, at most 20 times, while the dice happen to give the same nation order.
    for (int tries = 0; tries < 20 && nationOrder == firstNations; ++tries) {
        nationDice_->click();
        nationOrder = columnOf(nations_, 2);
    }
    EXPECT_NE(nationOrder, firstNations);
    // The competitors' numbers are unchanged by the nation dice.
    EXPECT_EQ(columnOf(skaters_, 4), numbers);

    QCheckBox* predraw = child<QCheckBox>(page_, "ChkBx2WithPredraw");
    // Unchecking the predraw disables the nation dice and clears the model's flag.
    predraw->setChecked(false);
    EXPECT_FALSE(nationDice_->isEnabled());
    EXPECT_FALSE(page_.model().getWithPredraw());
    predraw->setChecked(true);
    EXPECT_TRUE(nationDice_->isEnabled());
}

TEST_F(WholeDrawPage, PreselectedSkatersAloneDrawForThePart) {
    load(kFive);
    EXPECT_TRUE(child<QCheckBox>(page_, "ChkBx1UsePreselectedSkaters")->isChecked())
        << "singles with entries";
    seedRandom(5);
    choose("Long Programme");
    const std::vector<QString> numbers = columnOf(skaters_, 4);
    // Indexes 1 and 3 are Berta and Dora, who get no number for the long programme.
    EXPECT_EQ(numbers[1], "") << "Berta skates the short programme only";
    EXPECT_EQ(numbers[3], "");
    std::vector<int> drawn = shownOrder();
    std::sort(drawn.begin(), drawn.end());
    // Only competitors 1, 3 and 5 drew.
    EXPECT_EQ(drawn, (std::vector<int>{1, 3, 5}));
    EXPECT_TRUE(save_->isEnabled());
    save_->click();
    EXPECT_EQ(savedOrder(PART_LONG).size(), 3u);
}

TEST_F(WholeDrawPage, WithoutCompetitorsTheStatusSaysWhy) {
    load({}, "L");
    EXPECT_EQ(parts_->count(), 1);
    choose("Long Programme");
    EXPECT_EQ(shell_.statusText, "There are no competitors to draw.");
    EXPECT_FALSE(save_->isEnabled());
    EXPECT_EQ(skaters_->rowCount(), 0);
    // The reason goes to the status bar only; no dialog is shown.
    EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(WholeDrawPage, ADamagedTopTeamLevelStopsTheDrawWithItsReason) {
    std::vector<TestSkater> list = kFive;
    // Clara's top team level is set to 7 before the file is written.
    list[2].topTeamLevel = 7;
    load(list);
    ASSERT_TRUE(child<QCheckBox>(page_, "ChkBx3UseTopGroup")->isChecked());
    choose("Short Programme");
    EXPECT_EQ(shell_.statusText, "value is outside 0 and MAX_TOPTEAMS");
    EXPECT_FALSE(save_->isEnabled());
    EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(WholeDrawPage, NotOfferedWithoutAnyPart) {
    // With no part flags set, the page is not offered.
    comp_ = open(CK_Single, "", kFive);
    EXPECT_FALSE(handler_.canSelect());
}

}  // namespace
