// Worked competitions: marks in, places, decision codes and rule marks out. Every expected value below
// was worked out by hand from the scoring rules (the working is in the comments), not taken from a run.
//
// Notation: per judge (A, B) marks in tenths; a judge's sum is (A + B) x 100. Tov(i, j) = judge-points
// of i against j (10 per judge preferring i, 5 per judge seeing no difference). With J judges the
// majority threshold is 5 x J; a competitor scores 10 per rival with Tov > threshold, 5 per rival with
// Tov = threshold. Rule marks (column 9): 1 majority, 2 separate majority, 4 B long, 8 B short,
// 16 total victories, 32 points.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/scoring/judgesplacement.h"
#include "model/scoring/tests/calc_fixture.h"

namespace {

struct Placed {
    int skater;
    int place;
    int code;
    int ruleMarks;
    int majority;  // column 0
};

struct Appended {
    int skater;
    int code;
};

struct WorkedCase {
    const char* name;
    CalcCompetition (*build)();  // singles, "German" rules, three judges
    int ergNum;
    int figure;
    std::vector<Placed> ranked;
    std::vector<Appended> appended;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const WorkedCase& c, std::ostream* os) {
    *os << c.name;
}

// Plain majority, short programme (criteria: short sum, then short B), J = 3, threshold 15.
//   C1 (50,50) (48,48) (52,52) -> 10000  9600 10400
//   C2 (52,52) (50,50) (50,50) -> 10400 10000 10000
//   C3 (45,45) (46,46) (47,47) ->  9000  9200  9400
// Tov(1,2) = 10 (J3 only), Tov(2,1) = 20; C1 and C2 beat C3 on every judge: 30.
// Majority: C2 = 10 + 10 = 20, C1 = 0 + 10 = 10, C3 = 0. All differ: order C2, C1, C3, no codes.
CalcCompetition plainMajority() {
    CalcCompetition c(CK_Single, 8, 3, false, true, false);
    c.setShort(c.add(), {{50, 50}, {48, 48}, {52, 52}});
    c.setShort(c.add(), {{52, 52}, {50, 50}, {50, 50}});
    c.setShort(c.add(), {{45, 45}, {46, 46}, {47, 47}});
    return c;
}

// A judge's tie on the sum is broken by his B mark (long programme: long sum, then long B).
//   C1 (50,52) (50,52) (55,45) -> 10200 10200 10000, total 30400
//   C2 (52,50) (52,50) (50,52) -> 10200 10200 10200, total 30600
// J1, J2: sums equal, B 52 > 50 -> C1; J3: 10000 < 10200 -> C2. Tov(1,2) = 20 > 15: C1 majority 10, C2 0.
// Comparing sums alone would give J1, J2 5/5 and C2 20 against 10; totals alone also favour C2.
CalcCompetition bMarkBreaksJudgeTie() {
    CalcCompetition c(CK_Single, 8, 3, false, false, true);
    c.setLong(c.add(), {{50, 52}, {50, 52}, {55, 45}});
    c.setLong(c.add(), {{52, 50}, {52, 50}, {50, 52}});
    return c;
}

// Three-way cycle, singles long programme (standard chain after separate majority: B long, total
// victories, points (1), points (2), same place).
//   J1: A (50,60)=11000 > B (54,54)=10800 > C (53,53)=10600
//   J2: B (55,55)=11000 > C (54,54)=10800 > A (53,53)=10600
//   J3: C (56,55)=11100 > A (54,54)=10800 > B (53,53)=10600
// Tov(A,B) = 20, Tov(B,C) = 20, Tov(C,A) = 20 (and 10 back): each has one majority, score 10, all tied.
// Separate majority among 1..3: A = 20 + 10, B = 10 + 20, C = 20 + 10 = 30 each: tied (code 1).
// B long: A 60+53+54 = 167, B 54+55+53 = 162, C 53+54+55 = 162: A first (code 22, marks 1|2|4 = 7).
// B, C: total victories B = 10 + 20 = 30, C = 20 + 10 = 30 (code 26); points (1): B 32400 -> 32,
// C 32500 -> 32 (code 28); points (2): C 500 > B 400: C 2nd, B 3rd, code 28, marks 1|2|4|16|32 = 55.
CalcCompetition cycle() {
    CalcCompetition c(CK_Single, 8, 3, false, false, true);
    const int a = c.add(), b = c.add(), cc = c.add();
    c.setLong(a, {{50, 60}, {53, 53}, {54, 54}});
    c.setLong(b, {{54, 54}, {55, 55}, {53, 53}});
    c.setLong(cc, {{53, 53}, {54, 54}, {56, 55}});
    return c;
}

// A tie decided by total victories (singles long programme).
//   P (55,50) (50,50) (52,50) -> 10500 10000 10200, B 150
//   Q (52,50) (53,50) (52,50) -> 10200 10300 10200, B 150
//   S (50,50) (51,50) (50,50) -> 10000 10100 10000
//   R (40,40) (51,51) (40,40) ->  8000 10200  8000
// P-Q: J1 P, J2 Q, J3 equal sum and B -> 15/15. P-S: P, S, P -> 20/10. P-R: P, R, P -> 20/10.
// Q-S, Q-R: Q on every judge -> 30/0. S-R: S, R, S -> 20/10.
// Majority: P = 5 + 10 + 10 = 25, Q = 5 + 10 + 10 = 25, S = 10 (beats R), R = 0.
// P, Q tied: separate majority 15/15 (code 1); B long 150/150 (code 22); total victories
// P = 15 + 20 + 20 = 55, Q = 15 + 30 + 30 = 75: Q 1st, P 2nd, code 26, marks 1|2|4|16 = 23.
// S, R: no tie after the majority, code 0, marks 1.
CalcCompetition totalVictories() {
    CalcCompetition c(CK_Single, 8, 3, false, false, true);
    const int p = c.add(), q = c.add(), s = c.add(), r = c.add();
    c.setLong(p, {{55, 50}, {50, 50}, {52, 50}});
    c.setLong(q, {{52, 50}, {53, 50}, {52, 50}});
    c.setLong(s, {{50, 50}, {51, 50}, {50, 50}});
    c.setLong(r, {{40, 40}, {51, 51}, {40, 40}});
    return c;
}

// Two identical competitors share a place: X and Y (50,50) from every judge, Z (40,40).
// Tov(X,Y) = 15 = threshold: 5 each, plus 10 for beating Z: 15, 15, Z 0. X, Y go through the whole
// standard long chain: separate majority 15/15, B long 150/150, total victories 45/45, points 30/30 and
// 0/0, then the same place 1 with code 28 and marks 1|2|4|16|32 = 55. Z stays 3rd.
CalcCompetition identicalPair() {
    CalcCompetition c(CK_Single, 8, 3, false, false, true);
    for (int i = 0; i < 2; i++) {
        c.setLong(c.add(), {{50, 50}, {50, 50}, {50, 50}});
    }
    c.setLong(c.add(), {{40, 40}, {40, 40}, {40, 40}});
    return c;
}

// Short and long combined with the weights short 1/2, long 1/4 (criteria: combined sum, long B, short B);
// every judge gives the same marks, so per judge:
//   U short (60,60) 12000 / 2 = 6000, long (40,40) 8000 / 4 = 2000 -> 8000
//   V short (50,50) 10000 / 2 = 5000, long (55,55) 11000 / 4 = 2750 -> 7750
//   W short (56,56) 11200 / 2 = 5600, long (48,48)  9600 / 4 = 2400 -> 8000
// U-V: U on every judge. W-V: W. U-W: equal combined sum, long B 40 < 48 -> W on every judge.
// Majority W 20, U 10, V 0 (unweighted sums would put V, 21000, ahead of U, 20000).
CalcCompetition weightedCombination() {
    CalcCompetition c(CK_Single, 8, 3, false, true, true);
    const int u = c.add(), v = c.add(), w = c.add();
    c.setWeight(PART_SHORT, 1, 2);
    c.setWeight(PART_LONG, 1, 4);
    c.setShort(u, {{60, 60}, {60, 60}, {60, 60}});
    c.setLong(u, {{40, 40}, {40, 40}, {40, 40}});
    c.setShort(v, {{50, 50}, {50, 50}, {50, 50}});
    c.setLong(v, {{55, 55}, {55, 55}, {55, 55}});
    c.setShort(w, {{56, 56}, {56, 56}, {56, 56}});
    c.setLong(w, {{48, 48}, {48, 48}, {48, 48}});
    return c;
}

// Withdrawn competitors: the plain-majority three, plus C4 (best marks) with status code 2 and C5 with
// status code -1 for the short result, and C6 (lowest marks) with a status code for the long result
// only. C4 and C5 do not take part: their rows of the table stay 0 and they follow the ranked entries
// with place 0 and their codes, in competitor order. C6 is ranked and loses to everyone: majority
// C2 = 30, C1 = 20, C3 = 10, C6 = 0.
CalcCompetition withdrawn() {
    CalcCompetition c = plainMajority();
    const int c4 = c.add(), c5 = c.add(), c6 = c.add();
    c.setShort(c4, {{60, 60}, {60, 60}, {60, 60}});
    c.setShort(c5, {{55, 55}, {55, 55}, {55, 55}});
    c.setShort(c6, {{40, 40}, {40, 40}, {40, 40}});
    c.competitor(c4)->StatusCodes[1] = 2;
    c.competitor(c5)->StatusCodes[1] = -1;
    c.competitor(c6)->StatusCodes[2] = 5;
    return c;
}

// One compulsory figure (result type 8, figure 2): only the figure's marks count, status codes are not
// consulted and nobody is appended.
//   F1 figure 2: 50 52 48;  F2: 51 50 47;  F3, F5: figure 1 only;  F4: 40 40 40, status code 3 (type 1)
// F1-F2: J1 F2, J2 F1, J3 F1 -> 20/10. Both beat F4 30/0. Majority F1 20, F2 10, F4 0.
CalcCompetition oneFigure() {
    CalcCompetition c(CK_Single, 8, 3, true, false, false);
    c.kda->CompulsoryCount = 2;
    for (int i = 0; i < 5; i++) {
        c.setFigure(c.add(), 1, {50, 50, 50});
    }
    c.setFigure(1, 2, {50, 52, 48});
    c.setFigure(2, 2, {51, 50, 47});
    c.setFigure(4, 2, {40, 40, 40});
    c.competitor(4)->StatusCodes[0] = 3;
    return c;
}

// clang-format off
const WorkedCase kCases[] = {
    // name                        build                ErgNum fig  ranked: skater, place, code, rule marks, majority
    {"PlainMajority",              plainMajority,       2, 0, {{2, 1, 0, 1, 20}, {1, 2, 0, 1, 10}, {3, 3, 0, 1, 0}}, {}},
    {"BMarkBreaksJudgeTie",        bMarkBreaksJudgeTie, 3, 0, {{1, 1, 0, 1, 10}, {2, 2, 0, 1, 0}}, {}},
    {"ThreeWayCycle",              cycle,               3, 0, {{1, 1, 22, 7, 10}, {3, 2, 28, 55, 10}, {2, 3, 28, 55, 10}}, {}},
    {"TotalVictories",             totalVictories,      3, 0, {{2, 1, 26, 23, 25}, {1, 2, 26, 23, 25}, {3, 3, 0, 1, 10},
                                                               {4, 4, 0, 1, 0}}, {}},
    {"IdenticalPairSharesPlace",   identicalPair,       3, 0, {{1, 1, 28, 55, 15}, {2, 1, 28, 55, 15}, {3, 3, 0, 1, 0}}, {}},
    {"WeightedCombination",        weightedCombination, 5, 0, {{3, 1, 0, 1, 20}, {1, 2, 0, 1, 10}, {2, 3, 0, 1, 0}}, {}},
    {"WithdrawnAppended",          withdrawn,           2, 0, {{2, 1, 0, 1, 30}, {1, 2, 0, 1, 20}, {3, 3, 0, 1, 10},
                                                               {6, 4, 0, 1, 0}}, {{4, 2}, {5, -1}}},
    {"OneCompulsoryFigure",        oneFigure,           8, 2, {{1, 1, 0, 1, 20}, {2, 2, 0, 1, 10}, {4, 3, 0, 1, 0}}, {}},
};
// clang-format on

class WorkedCompetition : public ::testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedCompetition, PlacesCodesAndRuleMarks) {
    const WorkedCase& wc = GetParam();
    CalcCompetition c = wc.build();
    const Erg& erg = c.result(wc.ergNum, wc.figure);

    EXPECT_EQ(erg.index, wc.ergNum);
    EXPECT_EQ(erg.sorted, 1);
    ASSERT_EQ(erg.AnzGewLf, static_cast<int>(wc.ranked.size()));
    ASSERT_EQ(erg.cntAppended, static_cast<int>(wc.appended.size()));
    for (size_t k = 0; k < wc.ranked.size(); k++) {
        const tsErgEntry& e = erg.entries[k];
        const Placed& want = wc.ranked[k];
        SCOPED_TRACE("entry " + std::to_string(k + 1));
        EXPECT_EQ(e.skater, want.skater);
        EXPECT_EQ(e.place, want.place);
        EXPECT_EQ(e.code, want.code);
        EXPECT_EQ(e.value[COL_RULE_MARKS], want.ruleMarks);
        EXPECT_EQ(e.value[COL_MAJORITY], want.majority);
    }
    for (size_t k = 0; k < wc.appended.size(); k++) {
        const tsErgEntry& e = erg.entries[wc.ranked.size() + k];
        SCOPED_TRACE("appended " + std::to_string(k + 1));
        EXPECT_EQ(e.skater, wc.appended[k].skater);
        EXPECT_EQ(e.place, 0);
        EXPECT_EQ(e.code, wc.appended[k].code);
    }
}

INSTANTIATE_TEST_SUITE_P(Scoring, WorkedCompetition, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WorkedCase>& testInfo) {
                             return testInfo.param.name;
                         });

// ---- Separate-majority chain (calculation methods 1 and 2) ---------------------------------------------
//
// Column 1 holds the victories a competitor won against the members of his run that were still unplaced
// on the pass that placed him. Each pass counts them afresh over what is left: a competitor who stands
// alone at the top is placed, and the rest are compared among themselves only.

struct ClassicPlaced {
    int skater;
    int place;
    int code;
    int majority;  // column 0
    int separate;  // column 1
};

struct ClassicCase {
    const char* name;
    CalcCompetition (*build)();
    int ergNum;
    std::vector<ClassicPlaced> ranked;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ClassicCase& c, std::ostream* os) {
    *os << c.name;
}

// Short programme only, five judges, every B mark 5.0, so each judge orders by his A mark alone and
// equal A marks are a draw (5 each). The majority threshold is 5 x 5 = 25.
CalcCompetition shortOnlyFiveJudges(int method, const std::vector<std::vector<int>>& aMarks) {
    CalcCompetition c(CK_Single, method, 5, false, true, false);
    for (const std::vector<int>& a : aMarks) {
        const int n = c.add();
        c.setShort(n, {{a[0], 50}, {a[1], 50}, {a[2], 50}, {a[3], 50}, {a[4], 50}});
    }
    return c;
}

// A majority cycle. A marks:
//   C1 60 60 55 50 55    J1, J2: C1 > C2 > C3;  J3, J5: C3 > C1 > C2;  J4: C2 > C3 > C1
//   C2 55 55 50 60 50
//   C3 50 50 60 55 60
// Tov(1,2) = 40 (J1, J2, J3, J5), Tov(2,1) = 10; Tov(2,3) = 30 (J1, J2, J4), Tov(3,2) = 20;
// Tov(3,1) = 30 (J3, J4, J5), Tov(1,3) = 20. Each wins one majority: 10, 10, 10, one run (code 20).
// Column 1 over all three: C1 40 + 20 = 60, C3 30 + 20 = 50, C2 10 + 30 = 40: C1 stands alone and is
// placed first. Counted again between C2 and C3 alone: C2 30, C3 20, so C2 is second, although C3 was
// ahead of him while C1 was still counted. Nothing is tied, so all keep code 20.
CalcCompetition majorityCycle(int method) {
    return shortOnlyFiveJudges(method, {{60, 60, 55, 50, 55}, {55, 55, 50, 60, 50}, {50, 50, 60, 55, 60}});
}

// Four tied on the majority score. A marks:
//   C1 58 54 60 56 50        C4 60 56 58 52 60
//   C2 50 50 60 58 60        C5 50 60 58 56 58
//   C3 60 58 58 56 52        C6 54 58 56 60 52
// Judge by judge (higher A wins, equal A is a draw):
//   Tov(1,2) 25  Tov(1,3) 15  Tov(1,4) 20  Tov(1,5) 25  Tov(1,6) 20
//   Tov(2,3) 30  Tov(2,4) 25  Tov(2,5) 35  Tov(2,6) 20
//   Tov(3,4) 30  Tov(3,5) 20  Tov(3,6) 30
//   Tov(4,5) 25  Tov(4,6) 30
//   Tov(5,6) 30
// and Tov(j,i) = 50 - Tov(i,j). Majority scores: C1 5 + 0 + 0 + 5 + 0 = 10; C2 5 + 10 + 5 + 10 + 0 = 30;
// C3 10 + 0 + 10 + 0 + 10 = 30; C4 10 + 5 + 0 + 5 + 10 = 30; C5 5 + 0 + 10 + 5 + 10 = 30; C6 10 + 10 +
// 0 + 0 + 0 = 20. So C2..C5 form one run (code 20) ahead of C6 and C1.
// Column 1 over the four: C2 30 + 25 + 35 = 90, C3 20 + 30 + 20 = 70, C4 25 + 20 + 25 = 70,
// C5 15 + 30 + 25 = 70: C2 is placed first; the other three are tied.
// Counted among the three alone: C3 30 + 20 = 50, C4 20 + 25 = 45, C5 30 + 25 = 55, so the tie is
// broken by the count itself: C5 second; then between C3 and C4 alone: C3 30, C4 20.
CalcCompetition leaderThenThreeRecounted(int method) {
    return shortOnlyFiveJudges(method, {{58, 54, 60, 56, 50},
                                        {50, 50, 60, 58, 60},
                                        {60, 58, 58, 56, 52},
                                        {60, 56, 58, 52, 60},
                                        {50, 60, 58, 56, 58},
                                        {54, 58, 56, 60, 52}});
}

// clang-format off
const ClassicCase kClassicCases[] = {
    // name                          build                                           ErgNum  ranked: skater, place, code, column 0, column 1
    {"MajorityCycleMethod1",         [] { return majorityCycle(1); },                2, {{1, 1, 20, 10, 60}, {2, 2, 20, 10, 30}, {3, 3, 20, 10, 20}}},
    {"MajorityCycleMethod2",         [] { return majorityCycle(2); },                2, {{1, 1, 20, 10, 60}, {2, 2, 20, 10, 30}, {3, 3, 20, 10, 20}}},
    {"LeaderThenThreeRecounted",     [] { return leaderThenThreeRecounted(1); },     2, {{2, 1, 20, 30, 90}, {5, 2, 20, 30, 55}, {3, 3, 20, 30, 30},
                                                                                         {4, 4, 20, 30, 20}, {6, 5, 0, 20, 0}, {1, 6, 0, 10, 0}}},
};
// clang-format on

class WorkedSeparateMajority : public ::testing::TestWithParam<ClassicCase> {};

TEST_P(WorkedSeparateMajority, PlacesCodesAndColumnOne) {
    const ClassicCase& wc = GetParam();
    CalcCompetition c = wc.build();
    const Erg& erg = c.result(wc.ergNum);

    EXPECT_EQ(erg.sorted, 1);
    EXPECT_EQ(erg.cntAppended, 0);
    ASSERT_EQ(erg.AnzGewLf, static_cast<int>(wc.ranked.size()));
    for (size_t k = 0; k < wc.ranked.size(); k++) {
        const tsErgEntry& e = erg.entries[k];
        const ClassicPlaced& want = wc.ranked[k];
        SCOPED_TRACE("entry " + std::to_string(k + 1));
        EXPECT_EQ(e.skater, want.skater);
        EXPECT_EQ(e.place, want.place);
        EXPECT_EQ(e.code, want.code);
        EXPECT_EQ(e.value[COL_MAJORITY], want.majority);
        EXPECT_EQ(e.value[COL_SEPARATE], want.separate);
    }
}

INSTANTIATE_TEST_SUITE_P(Scoring, WorkedSeparateMajority, ::testing::ValuesIn(kClassicCases),
                         [](const ::testing::TestParamInfo<ClassicCase>& testInfo) {
                             return testInfo.param.name;
                         });

// The comparison columns of the plain-majority short programme (no long part):
// B short C2 52+50+50 = 152, C1 50+48+52 = 150, C3 45+46+47 = 138; B long 0;
// total victories C2 20 + 30 = 50, C1 10 + 30 = 40, C3 0;
// totals C2 30400 -> 30 | 400, C1 30000 -> 30 | 0, C3 27600 -> 27 | 600.
TEST(WorkedColumns, PlainMajorityShortProgramme) {
    CalcCompetition c = plainMajority();
    const Erg& erg = c.result(2);
    const int want[3][5] = {{0, 152, 50, 30, 400}, {0, 150, 40, 30, 0}, {0, 138, 0, 27, 600}};
    for (int k = 0; k < 3; k++) {
        SCOPED_TRACE(k + 1);
        for (int col = COL_B_LONG; col <= COL_POINTS_2; col++) {
            EXPECT_EQ(erg.entries[k].value[col], want[k][col - COL_B_LONG]);
        }
    }
    EXPECT_EQ(c.victories(1, 2), 10);
    EXPECT_EQ(c.victories(2, 1), 20);
    EXPECT_EQ(c.victories(3, 1), 0);
    EXPECT_EQ(c.victories(1, 1), 0);
}

// Weighted combination: totals 5 are U 3 x 8000 = 24000, V 3 x 7750 = 23250, W 24000, so points
// W 24 | 0, U 24 | 0, V 23 | 250; the long B total of W is 144 and the short one 168.
TEST(WorkedColumns, WeightedCombinationTotals) {
    CalcCompetition c = weightedCombination();
    const Erg& erg = c.result(5);
    EXPECT_EQ(c.competitor(1)->Totals[4], 24000);
    EXPECT_EQ(c.competitor(2)->Totals[4], 23250);
    EXPECT_EQ(erg.entries[0].value[COL_B_LONG], 144);
    EXPECT_EQ(erg.entries[0].value[COL_B_SHORT], 168);
    EXPECT_EQ(erg.entries[2].value[COL_POINTS_1], 23);
    EXPECT_EQ(erg.entries[2].value[COL_POINTS_2], 250);
}

// A single figure has no total of its own: points columns stay 0; the withdrawn competitor's table row
// stays 0 because he takes no part.
TEST(WorkedColumns, OneFigureHasNoPointsAndWithdrawnHaveNoVictories) {
    CalcCompetition fig = oneFigure();
    const Erg& erg = fig.result(8, 2);
    for (int k = 0; k < erg.AnzGewLf; k++) {
        EXPECT_EQ(erg.entries[k].value[COL_POINTS_1], 0);
        EXPECT_EQ(erg.entries[k].value[COL_POINTS_2], 0);
    }

    CalcCompetition w = withdrawn();
    w.result(2);
    for (int j = 1; j <= 6; j++) {
        EXPECT_EQ(w.victories(4, j), 0);
        EXPECT_EQ(w.victories(j, 4), 0);
    }
}

// Judges' own places and agreement on the total-victories competition (official: Q 1, P 2, S 3, R 4).
// Each judge orders by his long sum, then his long B mark:
//   J1: P 10500, Q 10200, S 10000, R 8000        -> P 1, Q 2, S 3, R 4
//   J2: Q 10300, R 10200, S 10100, P 10000       -> Q 1, R 2, S 3, P 4
//   J3: P 10200/B 50 = Q 10200/B 50, S, R        -> P 1, Q 1, S 3, R 4
// Agreement over the 4 official entries (m = 3, n = 4, weights 10, 8, 6, 4 by official position):
//   J1: differences Q 1, P 1, S 0, R 0: top 3 = 3, top 10 = 4, points 1+1+2+2 = 6 -> 6 x 50 / 4 = 75,
//       sum 2, 2 differing, mean 2 x 10 / 2 = 10, weighted (1x10 + 1x8) x 10 / 2 = 90.
//   J2: differences Q 0, P 2, S 0, R 2: P (official 2nd) is his 4th -> top 3 = 2, top 10 = 4,
//       points 2+0+2+0 = 4 -> 50, sum 4, 2 differing, mean 20, weighted (2x8 + 2x4) x 10 / 2 = 120.
//   J3: differences Q 0, P 1, S 0, R 0: top 3 = 3, top 10 = 4, points 7 -> 350 / 4 = 87, sum 1,
//       1 differing, mean 10, weighted 1x8 x 10 / 1 = 80.
TEST(WorkedJudgesPlacement, TotalVictoriesCompetition) {
    CalcCompetition c = totalVictories();
    const Erg& erg = c.result(3);
    cJudgesPlacement placement;
    placement.calcAllJudgePlacements(c.kda.get(), c.tene.get(), &erg, 3, 0);

    const int places[3][4] = {{1, 2, 3, 4}, {4, 1, 3, 2}, {1, 1, 3, 4}};  // competitors P, Q, S, R
    for (int j = 1; j <= 3; j++) {
        for (int n = 1; n <= 4; n++) {
            EXPECT_EQ(placement.placeOfSkaterByJudge(j, n), places[j - 1][n - 1])
                << "judge " << j << " skater " << n;
        }
    }
    EXPECT_EQ(placement.placeOfSkaterByJudge(4, 1), 0);  // judges above J keep zero places

    const int checks[3][JC_ITEMS] = {
        {3, 4, 75, 10, 2, 90, 2},
        {2, 4, 50, 20, 4, 120, 2},
        {3, 4, 87, 10, 1, 80, 1},
    };
    for (int j = 1; j <= 3; j++) {
        JudgeCheck jc;
        placement.getJudgeCheck(j, &jc);
        for (int i = 0; i < JC_ITEMS; i++) {
            EXPECT_EQ(jc.item[i], checks[j - 1][i]) << "judge " << j << " item " << i;
        }
    }
    JudgeCheck unused;
    placement.getJudgeCheck(4, &unused);
    for (int i = 0; i < JC_ITEMS; i++) {
        EXPECT_EQ(unused.item[i], 0);
    }
}

// One figure: a judge orders by his mark for that figure alone; F3 and F5 have no figure-2 marks and
// share the last place. J1: F2 51, F1 50, F4 40 -> F2 1, F1 2, F4 3, F3 4, F5 4.
// J2: F1 52, F2 50, F4 40 -> F1 1, F2 2, F4 3, F3 4, F5 4.
TEST(WorkedJudgesPlacement, OneFigureIncompleteShareLastPlace) {
    CalcCompetition c = oneFigure();
    const Erg& erg = c.result(8, 2);
    cJudgesPlacement placement;
    placement.calcAllJudgePlacements(c.kda.get(), c.tene.get(), &erg, 8, 2);
    const int places[2][5] = {{2, 1, 4, 3, 4}, {1, 2, 4, 3, 4}};
    for (int j = 1; j <= 2; j++) {
        for (int n = 1; n <= 5; n++) {
            EXPECT_EQ(placement.placeOfSkaterByJudge(j, n), places[j - 1][n - 1])
                << "judge " << j << " skater " << n;
        }
    }
}

}  // namespace
