/*
 * Exercises cModOrderAuto against FakeOrderSource. load reads a stored ranking for a part from the
 * source, and buildGroups splits the ranked competitors into groups. drawGroups then gives each
 * group a block of starting positions, lowest-ranked group first, and save writes the order back.
 * Draws use the shared generator set by seedRandom, so a fixed seed makes both the start numbers
 * and the count of consumed outputs exact. Failures come back as false from drawGroups with a text
 * in getLastError, while an unknown kind makes load throw.
 */
#include "forms/models/modorderauto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/tests/models/modorder_fake.h"

namespace {

// Collects the start numbers of skaters 1..getCntSkater(), so element k-1 belongs to skater k; a
// skater without a drawn position reads 0.
std::vector<int> startNumbers(const cModOrderAuto& model) {
    std::vector<int> numbers;
    for (int i = 1; i <= model.getCntSkater(); ++i) {
        numbers.push_back(model.getStartNumber(i));
    }
    return numbers;
}

// Sizes of groups 0..getCntGroups()-1 as buildGroups or setGroupSizes left them; group 0 holds the
// lowest-ranked rows and skates first.
std::vector<int> groupSizes(const cModOrderAuto& model) {
    std::vector<int> sizes;
    for (int g = 0; g < model.getCntGroups(); ++g) {
        sizes.push_back(model.getGroupSize(g));
    }
    return sizes;
}

// Singles with short and long parts, 14 skaters ranked by the stored short programme.
class AutoOrder14 : public ::testing::Test {
  protected:
    // The fake asks for the short programme as ranking, stored with storeResult(2, ...). The
    // long-part order is preset to 5 everywhere, so any entry that save leaves unwritten would
    // still show in the saved order.
    AutoOrder14() : comp(CK_Single, false, true, true) {
        for (int i = 1; i <= 14; ++i) {
            comp.add("Skater " + std::to_string(i), "NATIONAL", "CLUBNAME");
        }
        comp.storeResult(2, ranking);
        for (int p = 0; p < TMaxTene; ++p) {
            comp.kda.SkatingOrder[2][p] = 5;  // an earlier order of the long part
        }
    }
    // Best first: rows 0..13 of the list.
    const std::vector<int> ranking{3, 7, 1, 12, 5, 14, 9, 2, 11, 6, 13, 4, 10, 8};
    FakeOrderSource comp;
    cModOrderAuto model;
};

// With 14 skaters and at most 6 per group, buildGroups makes three groups of 5, 5 and 4, so the
// smallest group holds the best four.
TEST_F(AutoOrder14, LowestRankedGroupSkatesFirstDrawnByTheWheel) {
    model.load(&comp, 3);
    EXPECT_EQ(model.getCntOptions(), 1);
    EXPECT_EQ(model.getCntSkaterOfOption(0), 14);
    EXPECT_EQ(model.getCntSkaterInGroups(), 14);
    EXPECT_EQ(model.getMaxSkatersPerGroup(), 6);
    model.buildGroups();
    ASSERT_EQ(groupSizes(model), (std::vector<int>{5, 5, 4}));

    seedRandom(5489);
    // Within a group the rows are taken from best to worst. Each takes the free position at index
    // output modulo the count still free, and that position is removed from the free ones.
    ASSERT_TRUE(model.drawGroups()) << model.getLastError();
    // Outputs after seed 5489, in order: 3499211612, 581869302, 3890346734, 3586334585, 545404204,
    // 4161255391, 3922919429, 949333985, 2715962298, 1323567403, 418932835.
    // Group 0, rows 9..13 (skaters 6 13 4 10 8), positions 1..5:
    //   [1 2 3 4 5] %5=2 -> 3 | [1 2 4 5] %4=2 -> 4 | [1 2 5] %3=2 -> 5 | [1 2] %2=1 -> 2 | [1] -> 1
    // Group 1, rows 4..8 (skaters 5 14 9 2 11), positions 6..10:
    //   [6..10] 545404204 %5=4 -> 10 | [6 7 8 9] %4=3 -> 9 | [6 7 8] %3=2 -> 8 | [6 7] %2=1 -> 7 | 6
    // Group 2, rows 0..3 (skaters 3 7 1 12), positions 11..14:
    //   [11..14] 2715962298 %4=2 -> 13 | [11 12 14] %3=1 -> 12 | [11 14] %2=1 -> 14 | 11
    const std::vector<int> expected{14, 7, 13, 5, 10, 3, 12, 1, 8, 2, 6, 11, 4, 9};  // skaters 1..14
    EXPECT_EQ(startNumbers(model), expected);
    // The last position of each group is given without an output: 4 + 4 + 3 = 11 outputs, so the
    // next call returns the twelfth.
    EXPECT_EQ(nextRandom(), 2350294565U);  // exactly eleven outputs were used
    EXPECT_TRUE(model.isComplete());

    model.save(&comp);
    // positions lists the skater of each starting position: position 1 goes to skater 8, whose
    // start number above is 1, position 2 to skater 10, and none of the preset 5s remain.
    EXPECT_EQ(comp.order(3), positions({8, 10, 6, 13, 4, 11, 2, 9, 14, 5, 12, 7, 3, 1}));
}

TEST_F(AutoOrder14, DrawingAgainKeepsOnlyTheSecondDraw) {
    model.load(&comp, 3);
    // Two groups of seven replace the grouping from buildGroups, and the second seed must replace
    // every number the first draw gave.
    model.setGroupSizes({7, 7});
    seedRandom(1);
    ASSERT_TRUE(model.drawGroups());
    seedRandom(2);
    ASSERT_TRUE(model.drawGroups());
    std::vector<int> numbers = startNumbers(model);
    // Rows 7..13 hold the lower half of the ranking: positions 1..7.
    for (size_t row = 0; row < ranking.size(); ++row) {
        // numbers is indexed by skater minus one, so this is the start number of the skater on
        // this row of the ranking.
        const int number = numbers[static_cast<size_t>(ranking[row] - 1)];
        EXPECT_EQ(number <= 7, row >= 7) << "row " << row;
    }
    // Sorted, the numbers must be exactly 1..14: the redraw neither loses a position nor gives one
    // twice.
    std::sort(numbers.begin(), numbers.end());
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(numbers[static_cast<size_t>(i)], i + 1);
    }
}

TEST_F(AutoOrder14, CodesAreCutToFourCharacters) {
    model.load(&comp, 3);
    char text[ORDER_NAME_LEN];
    // Nation and association are cut to four characters although the buffer holds ORDER_NAME_LEN,
    // while the name below is copied whole.
    model.getSkaterNation(1, text, sizeof text);
    EXPECT_STREQ(text, "NATI");
    model.getSkaterAssociation(1, text, sizeof text);
    EXPECT_STREQ(text, "CLUB");
    model.getSkaterName(14, text, sizeof text);
    EXPECT_STREQ(text, "Skater 14");
}

TEST(AutoOrder, GroupsOfOneUseNoOutput) {
    // Precision allows one competitor per group, so each group has a single position left and
    // needs no output.
    FakeOrderSource comp(CK_Precision, true, false, true);
    for (int i = 0; i < 3; ++i) {
        comp.add("Team");
    }
    // Ranked 2, 3, 1: skater 1 is last in the ranking and so skates first, while skater 2 leads it
    // and skates last.
    comp.storeResult(1, {2, 3, 1});
    cModOrderAuto model;
    model.load(&comp, 3);
    EXPECT_EQ(model.getMaxSkatersPerGroup(), 1);
    model.buildGroups();
    seedRandom(5489);
    ASSERT_TRUE(model.drawGroups());
    // Three groups of one: the ranking reversed, no output consumed.
    EXPECT_EQ(startNumbers(model), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(nextRandom(), 3499211612U);
}

TEST(AutoOrder, TheRankingFollowsTheKindAndTheParts) {
    // type is the result load must ask the fake for, 0 when the kind and parts give no ranking;
    // maxPerGroup is the group limit of the kind.
    struct Case {
        int kind;
        bool compulsory;
        bool shortPart;
        int type;  // 0: none
        int maxPerGroup;
    };
    const Case cases[] = {
        {CK_Single, true, false, 1, 6},          {CK_Single, true, true, 2, 6},
        {CK_Pairs, false, false, 0, 3},          {CK_Dance_till_2015, true, true, 4, 3},
        {CK_Dance_till_2015, false, true, 2, 3}, {CK_Quartets, true, true, 1, 3},
        {CK_Quartets, false, true, 0, 3},        {CK_SoloDance_till_2015, true, true, 1, 6},
        {CK_Dance_new, true, true, 4, 3},        {CK_SoloDance_new, false, true, 2, 6},
        {CK_SoloDance_new, true, false, 1, 6},   {CK_Show, true, false, 1, 1},
    };
    for (const Case& c : cases) {
        FakeOrderSource comp(c.kind, c.compulsory, c.shortPart, true);
        comp.add("A");
        comp.add("B");
        for (int type = 1; type <= 6; ++type) {
            // All result types 1..6 are stored, so only comp.asked tells which type load chose.
            comp.storeResult(type, {2, 1});
        }
        cModOrderAuto model;
        model.load(&comp, 3);
        const std::string where = std::to_string(c.kind) + "/" + std::to_string(c.type);
        // load asks for at most one result; with type 0 it asks for none and ends with no options
        // and no grouped skaters.
        EXPECT_EQ(comp.asked, c.type == 0 ? std::vector<int>{} : std::vector<int>{c.type}) << where;
        EXPECT_EQ(model.getCntOptions(), c.type == 0 ? 0 : 1) << where;
        EXPECT_EQ(model.getCntSkaterInGroups(), c.type == 0 ? 0 : 2) << where;
        EXPECT_EQ(model.getMaxSkatersPerGroup(), c.maxPerGroup) << where;
    }
}

TEST(AutoOrder, CompetitorsMissingFromTheRankingTakeNoPart) {
    FakeOrderSource comp(CK_Dance_till_2015, true, true, true);
    for (int i = 0; i < 4; ++i) {
        comp.add("Dancer", "ITA", "", "Partner");
    }
    comp.kda.SkatingOrder[2][3] = 4;          // competitor 4 had position 4
    comp.storeResult(4, {2, 4, 0, 1}, {99});  // 0 and 99 are no competitors: skipped
    cModOrderAuto model;
    model.load(&comp, 3);
    // Skater 3 is missing from the ranking, so the option holds three rows: skaters 2, 4 and 1.
    ASSERT_EQ(model.getCntSkaterOfOption(0), 3);
    EXPECT_EQ(model.getSkaterOfRow(1), 2);
    EXPECT_EQ(model.getSkaterOfRow(3), 1);
    // Row 4 reads 0 because there is no fourth row.
    EXPECT_EQ(model.getSkaterOfRow(4), 0);
    model.buildGroups();
    ASSERT_TRUE(model.drawGroups());
    // The unranked skater keeps start number 0, while the three ranked ones share positions 1..3,
    // which sum to 6.
    EXPECT_EQ(model.getStartNumber(3), 0);
    EXPECT_EQ(model.getStartNumber(4) + model.getStartNumber(2) + model.getStartNumber(1), 6);
    // isComplete holds with skater 3 still at 0, so competitors outside the ranking do not count
    // against it.
    EXPECT_TRUE(model.isComplete());
    char name[ORDER_NAME_LEN];
    model.getSkaterName(2, name, sizeof name);
    // For dance the display name joins the partner line after a slash.
    EXPECT_STREQ(name, "Dancer / Partner");
}

TEST(AutoOrder, AnImpossibleDrawIsReportedNotThrown) {
    FakeOrderSource comp(CK_Single, false, true, true);
    comp.add("A");
    comp.add("B");
    cModOrderAuto model;
    model.load(&comp, 3);  // no stored short programme
    // Without a stored result there is nothing to draw, and the call returns false rather than
    // throwing.
    EXPECT_FALSE(model.drawGroups());
    EXPECT_EQ(model.getLastError(), "There are no ranked competitors to draw.");

    comp.storeResult(2, {1, 2});
    model.load(&comp, 3);
    // One group of one for two skaters fails the sum check, both in isGroupingValid and in
    // drawGroups.
    model.setGroupSizes({1});
    EXPECT_FALSE(model.isGroupingValid());
    EXPECT_FALSE(model.drawGroups());
    EXPECT_EQ(model.getLastError(), "The group sizes do not add up to the number of competitors.");
    model.setGroupSizes({3, -1});  // adds up, but no group can have -1 skaters
    EXPECT_FALSE(model.drawGroups());
    // A refused draw writes no start number: both skaters still read 0.
    EXPECT_EQ(startNumbers(model), (std::vector<int>{0, 0}));
}

TEST(AutoOrder, UnknownKindFailsTheLoad) {
    // Kind 9 is not a known competition kind, so load throws std::invalid_argument with the text
    // below.
    FakeOrderSource comp(9, false, true, true);
    comp.add("A");
    cModOrderAuto model;
    try {
        model.load(&comp, 3);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown competition kind!");
    }
}

TEST(AutoOrder, SaveWritesTheCountAndClearsTheRest) {
    FakeOrderSource comp(CK_Single, false, true, true);
    for (int i = 0; i < 4; ++i) {
        comp.add("S");
    }
    comp.storeResult(2, {1, 2, 3, 4});
    for (int p = 0; p < TMaxTene; ++p) {
        comp.kda.SkatingOrder[2][p] = 3;
    }
    cModOrderAuto model;
    model.load(&comp, 3);
    // clearOrder empties every start number so positions can be entered one by one.
    model.clearOrder();
    for (int i = 1; i <= 4; ++i) {
        // Skater i takes position 5-i, giving 4, 3, 2, 1.
        ASSERT_TRUE(model.CNLTryEnter(i, 5 - i, nullptr));
    }
    int holder = 0;
    // Position 3 already belongs to skater 2, so the entry is refused and holder names that
    // skater.
    EXPECT_FALSE(model.CNLTryEnter(1, 3, &holder));
    EXPECT_EQ(holder, 2);
    model.save(&comp);
    // Four positions are written and the preset 3s beyond them are cleared.
    EXPECT_EQ(comp.order(3), positions({4, 3, 2, 1}));
}

}  // namespace
