/*
 * Checks cModOrder, the model for setting a skating order by hand, against a FakeOrderSource that
 * holds a competition in memory. Each test calls load with the source and a part from 1 to 3
 * before doing anything else. The load builds a list of order options: registration order, plus
 * one option for each stored result list the source returns with entries. It also builds one start
 * number per competitor from the part's SkatingOrder row. CNLTryEnter and CNLCanEnter change or
 * test those numbers against whichever competitor holds them, isComplete judges the result, and
 * save writes the numbers back as positions into that part's row only.
 */
#include "forms/models/modorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/tests/models/modorder_fake.h"
#include "platform/sys/testing/tracecapture.h"

namespace {

// getOption fills a buffer of ORDER_TITLE_LEN characters, one option at a time, from option 0 up
// to getCntOptions.
std::vector<std::string> optionTitles(const cModOrder& model) {
    std::vector<std::string> titles;
    for (int a = 0; a < model.getCntOptions(); ++a) {
        char title[ORDER_TITLE_LEN];
        model.getOption(a, title, sizeof title);
        titles.emplace_back(title);
    }
    return titles;
}

// Rows run from 1 to getCntSkater. Each row gives the competitor number the chosen option puts
// there, so option 0 gives registration order.
std::vector<int> rowsOf(const cModOrder& model, int option) {
    std::vector<int> rows;
    for (int r = 1; r <= model.getCntSkater(); ++r) {
        rows.push_back(model.getSkaterOfRow(r, option));
    }
    return rows;
}

// Five singles skaters of a competition with all three parts.
class ManualOrder : public ::testing::Test {
  protected:
    // Every competitor is GER and all three parts are flagged, so the options here depend only on
    // which results are stored.
    ManualOrder() : comp(CK_Single, true, true, true) {
        for (const char* name : {"Ana", "Ben", "Cleo", "Dan", "Eva"}) {
            comp.add(name, "GER");
        }
    }
    FakeOrderSource comp;
    cModOrder model;
};

// The fake hands back a zeroed result for a type it does not hold, and such an empty list adds no
// option.
TEST_F(ManualOrder, WithoutStoredResultsOnlyRegistrationOrderIsOffered) {
    model.load(&comp, 3);
    EXPECT_EQ(optionTitles(model), std::vector<std::string>{"Registration Order"});
    EXPECT_EQ(rowsOf(model, 0), (std::vector<int>{1, 2, 3, 4, 5}));
    // Part 3 itself is never asked for; the combined list only for dance kinds.
    EXPECT_EQ(comp.asked, (std::vector<int>{1, 2}));
}

// Option 2 is result 2. Its ranked list keeps 4 and 2 and drops 0 and 9. The appended list then
// adds 5 and drops the second 4. Competitors 1 and 3 follow in registration order, which gives 4 2
// 5 1 3. Option 1 puts 3 first in the same way.
TEST_F(ManualOrder, ResultListsRankFirstThenAppendTheOthersSkippingBadNumbers) {
    // 0 and 9 name no competitor of five, the second 4 is a doubled entry.
    comp.storeResult(2, {4, 0, 2, 9}, {4, 5});
    comp.storeResult(1, {3});
    model.load(&comp, 3);
    EXPECT_EQ(optionTitles(model),
              (std::vector<std::string>{"Registration Order", "Compulsory Figures", "Short Programme"}));
    EXPECT_EQ(rowsOf(model, 1), (std::vector<int>{3, 1, 2, 4, 5}));
    EXPECT_EQ(rowsOf(model, 2), (std::vector<int>{4, 2, 5, 1, 3}));

    model.setOption(2);
    EXPECT_EQ(model.getSkaterOfRow(1), 4);
    model.setOption(3);  // no such list: the choice stays
    EXPECT_EQ(model.getSkaterOfRow(1), 4);
    char title[ORDER_TITLE_LEN] = "junk";
    model.getOption(3, title, sizeof title);
    EXPECT_STREQ(title, "");
}

// For this kind, result 2 is titled O.D./O.S.P. Results 3 and 4 only appear as options once they
// are stored, and a dance couple's name joins both partners with " / ".
TEST(ManualOrderOptions, DanceTill2015OffersItsTitlesAndTheCombinedResult) {
    FakeOrderSource comp(CK_Dance_till_2015, true, true, true);
    comp.add("Ana", "ITA", "", "Bo");
    comp.storeResult(2, {1});
    cModOrder model;
    model.load(&comp, 1);
    EXPECT_EQ(optionTitles(model), (std::vector<std::string>{"Registration Order", "O.D./O.S.P."}));

    comp.storeResult(4, {1});
    comp.storeResult(3, {1});
    model.load(&comp, 1);
    EXPECT_EQ(optionTitles(model),
              (std::vector<std::string>{"Registration Order", "O.D./O.S.P.", "Free Dance",
                                        "Compulsory Dances and O.D./O.S.P."}));
    char name[ORDER_NAME_LEN];
    model.getSkaterName(1, name, sizeof name);
    EXPECT_STREQ(name, "Ana / Bo");
    EXPECT_TRUE(isDanceTill2015Competition(&comp.kda));
    EXPECT_FALSE(isStyleDanceCompetition(&comp.kda));
}

// With results 1 to 6 all stored and part 3 loaded, the number of options and their titles depend
// only on the kind. Only CK_Dance_new counts as a style dance competition.
TEST(ManualOrderOptions, TitlesFollowTheKind) {
    struct Case {
        int kind;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {CK_Dance_new,
         {"Registration Order", "Compulsory Dances", "Style Dance", "Compulsory and Style Dances"}},
        {CK_SoloDance_till_2015, {"Registration Order", "Compulsory Dances", "O.D./O.S.P."}},
        {CK_Pairs, {"Registration Order", "Compulsory Figures", "Short Programme"}},
    };
    for (const Case& c : cases) {
        FakeOrderSource comp(c.kind, true, true, true);
        comp.add("Ana");
        for (int type = 1; type <= 6; ++type) {
            comp.storeResult(type, {1});
        }
        cModOrder model;
        model.load(&comp, 3);
        EXPECT_EQ(optionTitles(model), c.titles) << c.kind;
        EXPECT_EQ(isStyleDanceCompetition(&comp.kda), c.kind == CK_Dance_new);
    }
}

// SkatingOrder[1] is part 2's row of positions: position 1 holds 3 and position 5 holds 1. So
// competitor 3 starts first, competitor 1 starts fifth and competitor 2 gets no number. The name
// keeps all NAME_LEN characters, while the nation comes back as its first four.
TEST_F(ManualOrder, LoadCopiesNamesNationsAndTheStoredOrder) {
    writeField(comp.competitor(2).Nations[0], "ABCDEFGH");  // full field, no terminator
    writeField(comp.competitor(2).Names[0], std::string(NAME_LEN, 'x'));
    comp.kda.SkatingOrder[1][0] = 3;
    comp.kda.SkatingOrder[1][1] = 7;  // names no competitor of five: loads as empty
    comp.kda.SkatingOrder[1][4] = 1;
    model.load(&comp, 2);
    char text[ORDER_NAME_LEN];
    model.getSkaterName(2, text, sizeof text);
    EXPECT_EQ(std::string(text), std::string(NAME_LEN, 'x'));  // singles: own name only
    model.getSkaterNation(2, text, sizeof text);
    EXPECT_STREQ(text, "ABCD");
    model.getSkaterName(1, text, 3);  // a small buffer is still terminated
    EXPECT_STREQ(text, "An");
    EXPECT_EQ(model.getStartNumber(3), 1);
    EXPECT_EQ(model.getStartNumber(1), 5);
    EXPECT_EQ(model.getStartNumber(2), 0);
    EXPECT_FALSE(model.isComplete());
    int holder = -1;
    EXPECT_TRUE(model.CNLCanEnter(4, 2, &holder));  // the 7 stored at position 2 holds nothing
    EXPECT_EQ(holder, 0);
    int number = -1;
    model.getStartNumber(3, &number);
    EXPECT_EQ(number, 1);
}

// Competitor 2 holds number 3 before the table runs. Each row enters one number and then reads
// back the holder that was reported and comp's start number afterwards.
TEST_F(ManualOrder, EntriesAreCheckedAgainstTheHolderAndTheRange) {
    model.load(&comp, 3);
    ASSERT_TRUE(model.CNLTryEnter(2, 3, nullptr));
    struct Case {
        int comp;
        int number;
        bool allowed;
        int holder;
        int startNumberAfter;  // of comp
    };
    const Case cases[] = {
        {5, 3, false, 2, 0},  // doubled number: refused, nothing changes
        {2, 3, true, 0, 3},   // his own position again
        {5, -1, false, 0, 0}, {5, 4, true, 0, 4},  {5, 0, true, 0, 0},  // 0 takes him out
        {2, 6, true, 0, 0},  // above the count: takes him out and sets none
        {2, 1, true, 0, 1},   {4, 1, false, 2, 0},
    };
    for (const Case& c : cases) {
        int holder = -1;
        EXPECT_EQ(model.CNLTryEnter(c.comp, c.number, &holder), c.allowed) << c.comp << " -> " << c.number;
        EXPECT_EQ(holder, c.holder) << c.comp << " -> " << c.number;
        EXPECT_EQ(model.getStartNumber(c.comp), c.startNumberAfter) << c.comp << " -> " << c.number;
    }
    EXPECT_EQ(model.getStartNumber(2), 1);
    EXPECT_EQ(model.getStartNumber(3), 0);
}

// TraceCapture collects the trace lines written while it is alive, so only the second entry, a
// renumbering, is recorded.
TEST_F(ManualOrder, EntryTraceNamesTheSkater) {
    model.load(&comp, 3);
    ASSERT_TRUE(model.CNLTryEnter(3, 2, nullptr));
    TraceCapture trace;
    ASSERT_TRUE(model.CNLTryEnter(3, 4, nullptr));
    EXPECT_EQ(trace.text(),
              "cModOrder:CNLEnter: Skater 3 Cleo has old start number 2! Resetting it!\n"
              "cModOrder:CNLEnter: Set number 4 for skater 3 Cleo\n");
}

// clearOrder resets every number between cases. The set numbers must form exactly 1..k with no
// gap, as {5,4,3,2,1} does and {0,0,0,0,2} does not because 1 is missing. isNumCollectComplete
// gives the same answer.
TEST_F(ManualOrder, CompleteWhenTheFilledPositionsAreExactlyTheFirst) {
    struct Case {
        std::vector<int> numbers;  // per competitor 1..5, 0 = none
        bool complete;
    };
    const Case cases[] = {
        {{1, 2, 3, 0, 0}, true},   // competitors without a position do not count
        {{1, 2, 4, 0, 0}, false},  // a gap
        {{0, 0, 0, 0, 0}, false},  // nothing at all
        {{5, 4, 3, 2, 1}, true},  {{0, 0, 0, 0, 2}, false},
    };
    model.load(&comp, 1);
    for (const Case& c : cases) {
        model.clearOrder();
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(model.CNLTryEnter(i + 1, c.numbers[static_cast<size_t>(i)], nullptr));
        }
        EXPECT_EQ(model.isComplete(), c.complete) << ::testing::PrintToString(c.numbers);
        EXPECT_EQ(model.isNumCollectComplete(), c.complete);
    }
}

// The numbers are given per competitor and saved per position. Competitor 3 holds 1, competitor 1
// holds 2, competitor 4 holds 3 and competitor 2 holds 4, so the positions read 3 1 4 2. The stale
// 9s from position 5 to 96 become 0.
TEST(ManualOrderSave, WritesThePartAndClearsThePositionsAboveTheCount) {
    FakeOrderSource comp(CK_Single, false, true, true);
    for (int i = 0; i < 4; ++i) {
        comp.add("S" + std::to_string(i + 1));
    }
    for (int p = 0; p < TMaxTene; ++p) {
        comp.kda.SkatingOrder[1][p] = 9;  // stale positions of an earlier, larger field
        comp.kda.SkatingOrder[2][p] = 8;
    }
    cModOrder model;
    model.load(&comp, 2);
    model.clearOrder();
    const int numbers[4] = {2, 4, 1, 3};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(model.CNLTryEnter(i + 1, numbers[i], nullptr));
    }
    model.save(&comp);
    EXPECT_EQ(comp.order(2), positions({3, 1, 4, 2}));
    EXPECT_EQ(comp.order(3), std::vector<int>(TMaxTene, 8));  // other parts untouched
}

// load needs a part from 1 to 3, save before any successful load dies on its own part check, and
// getSkaterName takes indexes from 1 up to the count, which is 1 here.
TEST(ManualOrderDeathTest, PreconditionsNameTheCondition) {
    FakeOrderSource comp(CK_Single, true, true, true);
    comp.add("Ana");
    cModOrder model;
    EXPECT_DEATH(model.load(&comp, 4), "iIdx > 0 && iIdx <= 3");
    EXPECT_DEATH(model.save(&comp), "iOrderIndex > 0 && iOrderIndex <= 3");
    model.load(&comp, 1);
    char name[8];
    EXPECT_DEATH(model.getSkaterName(2, name, sizeof name), "iIdx > 0 && iIdx <= cntSkater");
}

}  // namespace
