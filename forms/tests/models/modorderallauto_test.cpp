/*
 * Checks cModOrderAutoAll, the model that draws the whole skating order automatically. load reads
 * the competitors and sets the top-group, predraw and preselected-skater switches. setSelectedPart
 * picks the part by its 0-based index. collectNations gathers the trimmed draw keys, which are
 * nations or associations depending on CalcMethod. drawNations gives each key a position from a
 * nation wheel, drawOrderOfSkaters hands out start numbers level by level, and save writes the
 * selected part's row. seedRandom fixes the random sequence, so the draws traced in the comments
 * can be replayed exactly.
 */
#include "forms/models/modorderallauto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/tests/models/modorder_fake.h"

namespace {

// getSkaterItem takes a 0-based index. It is passed no name buffer and reads only the drawn
// number, which is 0 for a competitor who did not draw.
std::vector<int> drawnNumbers(const cModOrderAutoAll& model) {
    std::vector<int> numbers;
    for (int i = 0; i < model.getCntSkater(); ++i) {
        int drawn = -1;
        model.getSkaterItem(i, nullptr, 0, &drawn);
        numbers.push_back(drawn);
    }
    return numbers;
}

// The key buffer holds NATION_LEN characters plus the terminator, and only the key is read.
std::vector<std::string> nationCodes(const cModOrderAutoAll& model) {
    std::vector<std::string> codes;
    for (int n = 0; n < model.getCntNations(); ++n) {
        char code[NATION_LEN + 1];
        model.getNationItem(n, code, sizeof code, nullptr);
        codes.emplace_back(code);
    }
    return codes;
}

struct Entry {
    const char* nation;
    int level;
};

// The nation string serves as both nation and club, so the key is the same whether the draw is
// keyed by nation or by association.
void addAll(FakeOrderSource& comp, const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
        const int i = comp.add("Skater", e.nation, e.nation);
        comp.competitor(i).TopTeamLevel = static_cast<byte>(e.level);
    }
}

// " GER" is trimmed and joins the other GER competitors, so three keys remain and they come out
// sorted.
TEST(WholeDraw, NationOrderThenTopTeamsLast) {
    FakeOrderSource comp(CK_Single, false, true, true);
    comp.kda.CalcMethod = 6;  // international: keyed by nation
    addAll(comp, {{"GER", 0}, {"ITA", 0}, {"ESP", 1}, {"GER", 0}, {"ITA", 3}, {"ESP", 0}, {" GER", 0}});
    cModOrderAutoAll model;
    model.load(&comp);
    EXPECT_TRUE(model.getUseTopGroup());
    EXPECT_TRUE(model.getWithPredraw());
    EXPECT_FALSE(model.getUsePreselectedSkaters());
    model.setSelectedPart(2);
    model.collectNations();
    EXPECT_EQ(nationCodes(model), (std::vector<std::string>{"ESP", "GER", "ITA"}));

    seedRandom(5489);
    ASSERT_TRUE(model.drawNations());
    // Nations in sorted order draw from [1 2 3]: ESP 3499211612 %3=2 -> 3; GER [1 2] 581869302 %2=0 -> 1;
    // ITA -> 2 without an output. So GER, ITA, ESP.
    int position = 0;
    const int expectedNation[3] = {3, 1, 2};
    for (int n = 0; n < 3; ++n) {
        model.getNationItem(n, nullptr, 0, &position);
        EXPECT_EQ(position, expectedNation[n]);
    }

    // drawOrderOfSkaters reports its failure through getLastError.
    ASSERT_TRUE(model.drawOrderOfSkaters()) << model.getLastError();
    // Level 0 (1 2 4 6 7) takes 1..5, level 3 (5) takes 6, level 1 (3) takes 7.
    // Level 0 visits GER: 1 4 7, ITA: 2, ESP: 6, drawing from [1 2 3 4 5]:
    //   1: 3890346734 %5=4 -> 5 | 4: [1 2 3 4] 3586334585 %4=1 -> 2 | 7: [1 3 4] 545404204 %3=1 -> 3
    //   2: [1 4] 4161255391 %2=1 -> 4 | 6: [1] -> 1
    EXPECT_EQ(drawnNumbers(model), (std::vector<int>{5, 4, 7, 2, 6, 1, 3}));
    EXPECT_TRUE(model.isComplete());

    // Part index 2 is written to order(3), the third row. Competitor 6 holds 1, competitor 4 holds
    // 2 and so on, which gives 6 4 7 2 1 5 3. The second row stays all zero.
    model.save(&comp);
    EXPECT_EQ(comp.order(3), positions({6, 4, 7, 2, 1, 5, 3}));
    EXPECT_EQ(comp.order(2), std::vector<int>(TMaxTene, 0));
}

// Without predraw the nations are neither collected nor drawn, yet all six competitors still
// receive 1 to 6 exactly once.
TEST(WholeDraw, WithoutTopTeamsAndPredrawEveryoneDrawsAPermutation) {
    FakeOrderSource comp(CK_Pairs, false, false, true);
    addAll(comp, {{"A", 0}, {"B", 0}, {"A", 0}, {"C", 0}, {"B", 0}, {"A", 0}});
    cModOrderAutoAll model;
    model.load(&comp);
    EXPECT_FALSE(model.getUseTopGroup());
    EXPECT_FALSE(model.getUsePreselectedSkaters());  // only singles draws preselected skaters
    model.setWithPredraw(false);
    model.setSelectedPart(2);
    seedRandom(77);
    ASSERT_TRUE(model.drawOrderOfSkaters());
    std::vector<int> numbers = drawnNumbers(model);
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(model.isDrawComplete());
}

// The first draw without a top group sets the third competitor's level to 0 inside the model.
// Turning the group back on does not restore that level.
TEST(WholeDraw, TopTeamLevelsClearedByADrawWithoutTopGroupStayCleared) {
    FakeOrderSource comp(CK_Single, false, false, true);
    addAll(comp, {{"A", 0}, {"A", 0}, {"A", 1}});
    cModOrderAutoAll model;
    model.load(&comp);
    model.setWithPredraw(false);
    model.setSelectedPart(2);
    model.setUseTopGroup(false);
    ASSERT_TRUE(model.drawOrderOfSkaters());
    model.setUseTopGroup(true);
    seedRandom(5489);
    ASSERT_TRUE(model.drawOrderOfSkaters());
    // Everybody is level 0 now: [1 2 3] 3499211612 %3=2 -> 3 | [1 2] 581869302 %2=0 -> 1 | 2.
    // As a top team the third would have had 3.
    EXPECT_EQ(drawnNumbers(model), (std::vector<int>{3, 1, 2}));

    // A new load reads level 1 from the source again, so the third competitor draws last as a top
    // team.
    model.load(&comp);  // the load brings the level back
    model.setWithPredraw(false);
    model.setSelectedPart(2);
    ASSERT_TRUE(model.drawOrderOfSkaters());
    EXPECT_EQ(drawnNumbers(model)[2], 3);
}

// Only competitors 1 and 3 are flagged for the short part, so they share numbers 1 and 2 and the
// others keep 0. Position 3 of the saved row is therefore empty.
TEST(WholeDraw, PreselectedSkatersOnlyDrawTheirPart) {
    FakeOrderSource comp(CK_Single, true, true, true);
    addAll(comp, {{"A", 0}, {"B", 0}, {"A", 0}, {"C", 0}});
    comp.competitor(1).PartFlags[PART_SHORT] = 1;
    comp.competitor(3).PartFlags[PART_SHORT] = 1;
    cModOrderAutoAll model;
    model.load(&comp);
    ASSERT_TRUE(model.getUsePreselectedSkaters());
    model.setSelectedPart(PART_SHORT);
    model.collectNations();
    ASSERT_TRUE(model.drawNations());
    ASSERT_TRUE(model.drawOrderOfSkaters()) << model.getLastError();
    const std::vector<int> numbers = drawnNumbers(model);
    EXPECT_EQ(numbers[1], 0);
    EXPECT_EQ(numbers[3], 0);
    EXPECT_EQ(numbers[0] + numbers[2], 3);
    EXPECT_TRUE(model.isComplete());
    model.save(&comp);
    EXPECT_EQ(comp.order(2)[2], 0);

    // Nobody entered for the compulsory part: nobody draws, and that is complete.
    model.setSelectedPart(PART_COMPULSORY);
    ASSERT_TRUE(model.drawOrderOfSkaters());
    EXPECT_EQ(drawnNumbers(model), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(model.isComplete());
    // A stale position in the first row is cleared by saving the empty compulsory draw.
    comp.kda.SkatingOrder[0][0] = 2;
    model.save(&comp);
    EXPECT_EQ(comp.order(1), std::vector<int>(TMaxTene, 0));
}

TEST(WholeDraw, KeysAreTrimmedAndCaseSensitiveByNationOrAssociation) {
    FakeOrderSource comp(CK_Single, false, false, true);
    comp.add("a", " GER", "Club1");
    comp.add("b", "GER ", "club1");
    comp.add("c", "ger", " Club1");
    cModOrderAutoAll model;
    comp.kda.CalcMethod = 6;
    model.load(&comp);
    model.collectNations();
    // " GER" and "GER " both trim to GER, but "ger" stays a key of its own.
    EXPECT_EQ(nationCodes(model), (std::vector<std::string>{"GER", "ger"}));

    comp.kda.CalcMethod = 0;  // keyed by association
    model.load(&comp);
    model.collectNations();
    EXPECT_EQ(nationCodes(model), (std::vector<std::string>{"Club1", "club1"}));

    comp.kda.CalcMethod = 9;  // keyed by association, but no associations taken: one empty key
    model.load(&comp);
    model.collectNations();
    EXPECT_EQ(nationCodes(model), (std::vector<std::string>{""}));
}

// The nation wheel is not part of what a load clears: nations drawn for one competition and a draw
// of another whose nation was never collected leave that nation's competitors without a number.
TEST(WholeDraw, AFailedDrawKeepsItsNumbersAndCannotBeSaved) {
    FakeOrderSource first(CK_Single, false, false, true);
    addAll(first, {{"GER", 0}, {"ITA", 0}});
    first.kda.CalcMethod = 6;
    cModOrderAutoAll model;
    model.load(&first);
    model.setSelectedPart(2);
    model.collectNations();
    seedRandom(5489);
    ASSERT_TRUE(model.drawNations());  // GER [1 2] 3499211612 %2=0 -> 1, ITA -> 2

    FakeOrderSource second(CK_Single, false, false, true);
    addAll(second, {{"FRA", 0}, {"GER", 0}, {"GER", 0}, {"GER", 0}});
    second.kda.CalcMethod = 6;
    // Loading the second competition keeps GER's and ITA's wheel positions, and FRA was never
    // collected.
    model.load(&second);
    // GER's competitors 2 3 4 draw from [1 2 3 4]: 581869302 %4=2 -> 3 | [1 2 4] 3890346734 %3=2 -> 4
    // | [1 2] 3586334585 %2=1 -> 2; FRA is never visited, so 1 stays in the wheel.
    EXPECT_FALSE(model.drawOrderOfSkaters());
    // The numbers drawn before the failure stay in the model, and FRA's competitor keeps 0.
    EXPECT_EQ(model.getLastError(), "cModOrderAutoAll::drawOrderOfSkaters: lotteryWheel is not empty!");
    EXPECT_EQ(drawnNumbers(model), (std::vector<int>{0, 3, 4, 2}));
    EXPECT_FALSE(model.isComplete());
    try {
        model.save(&second);
        FAIL() << "a gap was saved";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "cModOrderAutoAll::save: skating order has been mixed up!");
    }
    // save throws before writing anything, so the third row stays zero.
    EXPECT_EQ(second.order(3), std::vector<int>(TMaxTene, 0));
}

// The draws return false and set getLastError instead of throwing, with one message for no
// competitors and another for nations that were never collected.
TEST(WholeDraw, ACompetitionWithoutCompetitorsReportsInsteadOfThrowing) {
    FakeOrderSource comp(CK_Single, false, false, true);
    cModOrderAutoAll model;
    model.load(&comp);
    model.setSelectedPart(2);
    model.collectNations();
    EXPECT_EQ(model.getCntNations(), 0);
    EXPECT_FALSE(model.drawNations());
    EXPECT_EQ(model.getLastError(), "There are no competitors to draw.");
    EXPECT_FALSE(model.drawOrderOfSkaters());
    EXPECT_EQ(model.getLastError(), "There are no competitors to draw.");

    comp.add("A", "GER");
    model.load(&comp);
    EXPECT_FALSE(model.drawNations());  // nations not collected yet
    EXPECT_EQ(model.getLastError(), "There are no nations to draw.");
}

// Level 4 throws out_of_range from inside the draw, while an unknown part index such as 3 only
// returns false with a message.
TEST(WholeDraw, ATopTeamLevelAboveThreePassesAsOutOfRange) {
    FakeOrderSource comp(CK_Single, false, false, true);
    addAll(comp, {{"A", 0}, {"A", 4}});
    cModOrderAutoAll model;
    model.load(&comp);
    model.setSelectedPart(2);
    try {
        model.drawOrderOfSkaters();
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "value is outside 0 and MAX_TOPTEAMS");
    }
    model.setSelectedPart(3);
    EXPECT_FALSE(model.drawOrderOfSkaters());
    EXPECT_EQ(model.getLastError(), "No valid segment given!");
}

// The first part is not flagged, so its item reports 0. findPart matches only the whole title and
// returns -1 otherwise.
TEST(WholeDraw, PartsItemsAndTheirRanges) {
    FakeOrderSource comp(CK_SoloDance_till_2015, false, true, true);
    comp.kda.CalcMethod = 1;
    comp.add("Solo", "LONGNAT8", "ASSOCIAT");
    cModOrderAutoAll model;
    model.load(&comp);
    EXPECT_EQ(model.getCntParts(), 3);
    char title[ORDER_NAME_LEN];
    byte present = 9;
    model.getPartItem(1, title, &present);
    EXPECT_STREQ(title, "Original Set Pattern Dance");
    EXPECT_EQ(present, 1);
    model.getPartItem(0, title, &present);
    EXPECT_EQ(present, 0);
    EXPECT_EQ(model.findPart("Free Dance"), 2);
    EXPECT_EQ(model.findPart("Free"), -1);

    char text[16];
    model.getSkaterNation(0, text, sizeof text);
    EXPECT_STREQ(text, "LONGNAT8");  // all eight characters here
    model.getSkaterAssociation(0, text, sizeof text);
    EXPECT_STREQ(text, "ASSOCIAT");
    // With one skater only index 0 is valid, and each getter throws out_of_range naming itself
    // when given index 1 or -1.
    const struct {
        void (*call)(const cModOrderAutoAll&);
        const char* text;
    } bad[] = {
        {[](const cModOrderAutoAll& m) { m.getSkaterItem(1, nullptr, 0, nullptr); },
         "cModOrderAutoAll::getSkaterItem: iItemNo has an invalid value!"},
        {[](const cModOrderAutoAll& m) { m.getSkaterNation(-1, nullptr, 0); },
         "cModOrderAutoAll::getSkaterNation: iItemNo has an invalid value!"},
        {[](const cModOrderAutoAll& m) { m.getSkaterAssociation(1, nullptr, 0); },
         "cModOrderAutoAll::getSkaterAssociation: iItemNo has an invalid value!"},
    };
    for (const auto& b : bad) {
        try {
            b.call(model);
            FAIL() << b.text;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), b.text);
        }
    }
}

TEST(NationWheel, RefusesOverlongTextsAndKeepsEightCharacters) {
    cModelNationLotteryWheel wheel;
    // A text of 129 characters is refused, while the next one of 124 characters, padded with
    // spaces, is accepted.
    EXPECT_THROW(wheel.enterNation(std::string(129, 'x').c_str()), std::out_of_range);
    wheel.enterNation(("  " + std::string(120, 'y') + "  ").c_str());
    // Keys are cut to eight characters before they are compared, so this second text joins the
    // first and the count stays 1.
    wheel.enterNation("yyyyyyyyzz");  // same first eight characters
    ASSERT_EQ(wheel.getCntNations(), 1);
    char code[NATION_LEN + 1];
    int position = -1;
    wheel.getNationItem(0, code, sizeof code, &position);
    EXPECT_STREQ(code, "yyyyyyyy");
    // Before draw, each nation sits at position 0 and no nation can be found at position 1.
    EXPECT_EQ(position, 0);
    EXPECT_FALSE(wheel.getNationAtPosition(1, code, sizeof code));
    wheel.draw();
    EXPECT_TRUE(wheel.getNationAtPosition(1, code, sizeof code));

    cModelNationLotteryWheel empty;
    // Drawing a wheel with no nations throws instead of returning.
    EXPECT_THROW(empty.draw(), std::runtime_error);
}

}  // namespace
