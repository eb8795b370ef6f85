// The part result at its edges: refused result types, methods and kinds without criteria, nobody taking
// part, no judges, damaged counts; the classic methods' ordering by score; a whole recalculation.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "model/scoring/tests/calc_fixture.h"
#include "platform/sys/notifier.h"

namespace {

// Three competitors of a singles long programme with distinct majority scores (2 ahead of 1 ahead of 3).
CalcCompetition threeInLong(int kind, int method) {
    CalcCompetition c(kind, method, 3, false, false, true);
    c.setLong(c.add(), {{50, 50}, {48, 48}, {52, 52}});
    c.setLong(c.add(), {{52, 52}, {50, 50}, {50, 50}});
    c.setLong(c.add(), {{45, 45}, {46, 46}, {47, 47}});
    return c;
}

TEST(CalcPartResult, ResultTypeOutsideOneToEightTouchesNothing) {
    CalcCompetition c = threeInLong(CK_Single, 8);
    for (int ergNum : {0, 9, -1}) {
        std::memset(c.erg.get(), 0x5A, sizeof(Erg));
        std::memset(c.tov.get(), 0x5A, sizeof(Tov));
        c.result(ergNum);
        for (const unsigned char* p : {reinterpret_cast<const unsigned char*>(c.erg.get()),
                                       reinterpret_cast<const unsigned char*>(c.tov.get())}) {
            EXPECT_EQ(p[0], 0x5A);
            EXPECT_EQ(p[100], 0x5A);
        }
    }
}

// Every way to a result without ranked entries: the record is reset to its type and nobody is placed,
// and nobody is told (these come from data, not from a fault).
TEST(CalcPartResult, NoCriteriaGivesAnEmptyResultOfItsType) {
    struct {
        int kind;
        int method;
        int ergNum;
    } cases[] = {
        {CK_Single, 5, 3},         // ISU places nothing, even with marks
        {CK_Single, 3, 3},         // methods without a rule set
        {CK_Single, 4, 3},         //
        {CK_Single, 9, 3},         // "Code of Points 2012 Variant 1"
        {CK_Single, 10, 3},        // "Code of Points 2012 Variant 2"
        {CK_Single, 11, 3},        //
        {9, 8, 3},                 // a kind above 8
        {CK_Dance_new, 0, 3},      // no table for the new dance kinds under the old rules
        {CK_SoloDance_new, 7, 3},  //
        {CK_Single, 8, 7},         // elimination
    };
    RecordingNotifier notifier;
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << tc.kind << " method " << tc.method << " type " << tc.ergNum);
        CalcCompetition c = threeInLong(tc.kind, tc.method);
        c.competitor(3)->StatusCodes[2] = 4;
        const Erg& erg = c.result(tc.ergNum);
        EXPECT_EQ(erg.index, tc.ergNum);
        EXPECT_EQ(erg.AnzGewLf, 0);
        EXPECT_EQ(erg.cntAppended, 0);
        EXPECT_EQ(erg.sorted, 0);
        EXPECT_EQ(erg.entries[0].skater, 0);
    }
    EXPECT_TRUE(notifier.messages().empty());
}

TEST(CalcPartResult, EmptyResultWithoutCriteriaLeavesNoVictoriesBehind) {
    CalcCompetition c = threeInLong(CK_Single, 8);
    c.result(3);
    ASSERT_EQ(c.victories(2, 1), 20);
    c.kda->CalcMethod = 9;
    c.result(3);
    EXPECT_EQ(c.victories(2, 1), 0);
}

// A rule set that is not calculated clears the result before anything is compared, so the table of
// victories keeps what an earlier calculation left in it.
TEST(CalcPartResult, ARuleSetThatIsNotCalculatedLeavesTheVictoriesAsTheyWere) {
    CalcCompetition c = threeInLong(CK_Single, 8);
    c.result(3);
    ASSERT_EQ(c.victories(2, 1), 20);
    c.kda->CalcMethod = 5;
    const Erg& erg = c.result(3);
    EXPECT_EQ(erg.AnzGewLf, 0);
    EXPECT_EQ(c.victories(2, 1), 20);
}

TEST(CalcPartResult, NobodyTakingPartKeepsTheAppendedEntries) {
    CalcCompetition c = threeInLong(CK_Single, 8);
    for (int n = 1; n <= 3; n++) {
        c.competitor(n)->StatusCodes[2] = static_cast<signed char>(n);
    }
    const Erg& erg = c.result(3);
    EXPECT_EQ(erg.AnzGewLf, 0);
    ASSERT_EQ(erg.cntAppended, 3);
    EXPECT_EQ(erg.entries[2].skater, 3);
    EXPECT_EQ(erg.entries[2].code, 3);
    EXPECT_EQ(erg.sorted, 0);
}

TEST(CalcPartResult, SingleCompetitorIsFirstWithScoreZero) {
    CalcCompetition c(CK_Single, 8, 3, false, false, true);
    c.add();
    c.setLong(c.add(), {{50, 50}, {50, 50}, {50, 50}});  // competitor 1 has no marks
    const Erg& erg = c.result(3);
    ASSERT_EQ(erg.AnzGewLf, 1);
    EXPECT_EQ(erg.entries[0].skater, 2);
    EXPECT_EQ(erg.entries[0].place, 1);
    EXPECT_EQ(erg.entries[0].value[COL_MAJORITY], 0);
    EXPECT_EQ(erg.entries[0].value[COL_RULE_MARKS], 1);
}

// Without judges every cell is 0, which equals the threshold 0: everybody scores 5 against everybody,
// nothing separates them, and all share place 1 at the end of the chain.
TEST(CalcPartResult, NoJudgesTiesEverybody) {
    CalcCompetition c = threeInLong(CK_Single, 8);
    c.kda->JudgeCount = 0;
    const Erg& erg = c.result(3);
    ASSERT_EQ(erg.AnzGewLf, 3);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(erg.entries[k].value[COL_MAJORITY], 10);
        EXPECT_EQ(erg.entries[k].place, 1);
        EXPECT_EQ(erg.entries[k].code, 28);
    }
}

// Counts read from a damaged file never take the calculation outside the records.
TEST(CalcPartResult, CountsAboveTheRecordSizesAreLimited) {
    CalcCompetition c = threeInLong(CK_Single, 8);
    c.kda->CompetitorCount = 250;
    c.kda->JudgeCount = 40;
    const Erg& erg = c.result(3);
    EXPECT_EQ(erg.AnzGewLf, 3);
    // Nine judges: the three with marks give 2 a 20 against 1, the six without see a tie, 5 each.
    EXPECT_EQ(c.victories(2, 1), 50);
}

// The classic methods order by majority score and number the places before their tie rules run.
TEST(CalcPartResult, ClassicMethodsOrderByScore) {
    for (int method : {0, 1, 2}) {
        SCOPED_TRACE(method);
        CalcCompetition c = threeInLong(CK_Single, method);
        const Erg& erg = c.result(3);
        ASSERT_EQ(erg.AnzGewLf, 3);
        EXPECT_EQ(erg.sorted, 1);
        const int order[3] = {2, 1, 3};
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(erg.entries[k].skater, order[k]);
            EXPECT_EQ(erg.entries[k].place, k + 1);
            EXPECT_EQ(erg.entries[k].value[COL_RULE_MARKS], 0);
        }
    }
}

// Five competitors with majority scores 15, 30, 30, 25, 0 are ordered 2, 3, 4, 1, 5; equal scores keep
// competitor order.
TEST(SortByScore, StableHighestFirst) {
    Erg erg;
    ResetErg(&erg, 3);
    const int scores[5] = {15, 30, 30, 25, 0};
    erg.AnzGewLf = 5;
    for (int k = 0; k < 5; k++) {
        erg.entries[k].skater = static_cast<int16>(k + 1);
        erg.entries[k].value[COL_MAJORITY] = static_cast<int16>(scores[k]);
    }
    SortByScore(&erg);
    const int order[5] = {2, 3, 4, 1, 5};
    for (int k = 0; k < 5; k++) {
        EXPECT_EQ(erg.entries[k].skater, order[k]);
    }
    EXPECT_EQ(erg.sorted, 1);
}

TEST(CalcTiesSmd, VictoriesWithinTheRangeOnly) {
    CalcCompetition c = threeInLong(CK_Single, 8);
    Erg erg = c.result(3);  // entries 2, 1, 3
    CalcTiesSmd(&erg, c.tov.get(), 1, 2, COL_SEPARATE);
    EXPECT_EQ(erg.entries[0].value[COL_SEPARATE], 20);  // 2 against 1
    EXPECT_EQ(erg.entries[1].value[COL_SEPARATE], 10);  // 1 against 2; 3 is outside the range
}

// A long-programme-only competition has result type 3 alone; a competition with every part runs 1..6 in
// order. The records passed in hold the last result afterwards.
TEST(CalcCallResults, RunsTheResultTypesTheCompetitionHas) {
    struct {
        bool compulsory, shortPart, longPart;
        std::vector<int> types;
    } cases[] = {
        {false, false, true, {3}},
        {false, true, true, {2, 3, 5}},
        {true, true, true, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& tc : cases) {
        CalcCompetition c(CK_Single, 8, 3, tc.compulsory, tc.shortPart, tc.longPart);
        c.kda->CompulsoryCount = tc.compulsory ? 1 : 0;
        c.setLong(c.add(), {{52, 52}, {50, 50}, {50, 50}});
        c.setLong(c.add(), {{50, 50}, {48, 48}, {52, 52}});
        std::vector<int> saved;
        int longWinner = 0;
        RolCalcUtil::CalcCallResults(c.kda.get(), c.tene.get(), c.erg.get(), c.tov.get(),
                                     [&](int t, const Erg* pErg, const Tov*) {
                                         saved.push_back(t);
                                         EXPECT_EQ(pErg->index, t);
                                         if (t == 3) {
                                             longWinner = pErg->entries[0].skater;
                                         }
                                     });
        EXPECT_EQ(saved, tc.types);
        // The long result: competitor 1 wins two judges (10400 > 10000, 10000 > 9600).
        EXPECT_EQ(longWinner, 1);
        EXPECT_EQ(c.competitor(1)->Totals[2], 30400);
    }
}

TEST(CalcCallResults, CompulsoryPartWithoutFiguresThrowsBeforeAnyResult) {
    CalcCompetition c(CK_Single, 8, 3, true, false, true);
    c.add();
    int calls = 0;
    EXPECT_THROW(RolCalcUtil::CalcCallResults(c.kda.get(), c.tene.get(), c.erg.get(), c.tov.get(),
                                              [&](int, const Erg*, const Tov*) { calls++; }),
                 std::runtime_error);
    EXPECT_EQ(calls, 0);
}

}  // namespace
