// The classic tie rules: the majority chain with its pair rule (method 0) and the separate-majority chain
// (methods 1 and 2). Every expected value was worked out by hand from the rules; the working is in the
// comments.
//
// Notation: three judges, so two competitors share 30 judge-points and the majority threshold is 15.
// Tov(i, j) = points of i against j. Column 1 = victories within the group being resolved, column 4 =
// victories against all ranked competitors. Codes: majority chain 1 separate majority, 3 total
// victories, 5 points, 7 B marks, pair rule 2 head-to-head, 4 total victories, 6 points, 8 B totals,
// 99 same place; separate-majority chain 20 run of equal majority, 22 long B, 24 short B, 26 total
// victories, 28 points, 39 same place after points.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "model/scoring/calc_chain.h"
#include "model/scoring/tests/calc_fixture.h"
#include "platform/sys/debug.h"
#include "platform/sys/testing/tracecapture.h"

namespace {

struct Placed {
    int skater;
    int place;
    int code;
};

void expectPlaced(const Erg& erg, const std::vector<Placed>& want) {
    ASSERT_EQ(erg.AnzGewLf, static_cast<int>(want.size()));
    for (size_t k = 0; k < want.size(); k++) {
        SCOPED_TRACE("entry " + std::to_string(k + 1));
        EXPECT_EQ(erg.entries[k].skater, want[k].skater);
        EXPECT_EQ(erg.entries[k].place, want[k].place);
        EXPECT_EQ(erg.entries[k].code, want[k].code);
    }
}

// ---- Worked competition from marks -------------------------------------------------------------------

// A three-way cycle in the long programme with equal totals:
//   A  J1 (50,60) 11000  J2 (53,53) 10600  J3 (54,54) 10800  total 32400, B 60+53+54 = 167
//   B  J1 (54,54) 10800  J2 (55,55) 11000  J3 (53,53) 10600  total 32400, B 54+55+53 = 162
//   C  J1 (52,54) 10600  J2 (54,54) 10800  J3 (55,55) 11000  total 32400, B 54+54+55 = 163
// J1 A>B>C, J2 B>C>A, J3 C>A>B: Tov(A,B) = Tov(B,C) = Tov(C,A) = 20. One majority each: 10, 10, 10.
// Column 1 over A, B, C = 30 each; column 4 = 30 each (nobody else); points 32 | 400 each.
void cycle(CalcCompetition& c) {
    c.setLong(c.add(), {{50, 60}, {53, 53}, {54, 54}});
    c.setLong(c.add(), {{54, 54}, {55, 55}, {53, 53}});
    c.setLong(c.add(), {{52, 54}, {54, 54}, {55, 55}});
}

struct CycleCase {
    const char* name;
    int kind;
    int method;
    std::vector<Placed> want;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CycleCase& c, std::ostream* os) {
    *os << c.name;
}

// Method 0, singles: separate majority tied (1) -> total victories tied (3) -> long programme of singles
// goes on by the points: 32 | 400 for all (5) -> same place 1 for all three, code 99.
// Method 0, pairs and quartets: after total victories the B marks: long B A 167, C 163, B 162 -> A, C, B
// with code 7.
// Methods 1 and 2 (any of these kinds): the long programme goes from separate majority to the long B
// (22): A, C, B.
const std::vector<Placed> kSharedByAll = {{1, 1, 99}, {2, 1, 99}, {3, 1, 99}};
const std::vector<Placed> kByBNote = {{1, 1, 7}, {3, 2, 7}, {2, 3, 7}};
const std::vector<Placed> kByLongB = {{1, 1, 22}, {3, 2, 22}, {2, 3, 22}};

const CycleCase kCycleCases[] = {
    {"SinglesMethod0", CK_Single, 0, kSharedByAll}, {"PairsMethod0", CK_Pairs, 0, kByBNote},
    {"QuartetsMethod0", CK_Quartets, 0, kByBNote},  {"SinglesMethod1", CK_Single, 1, kByLongB},
    {"SinglesMethod2", CK_Single, 2, kByLongB},     {"PairsMethod2", CK_Pairs, 2, kByLongB},
};

class ClassicCycle : public ::testing::TestWithParam<CycleCase> {};

TEST_P(ClassicCycle, PlacesAndCodes) {
    const CycleCase& tc = GetParam();
    CalcCompetition c(tc.kind, tc.method, 3, false, false, true);
    cycle(c);
    const Erg& erg = c.result(3);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(erg.entries[k].value[COL_MAJORITY], 10);
    }
    expectPlaced(erg, tc.want);
    EXPECT_EQ(erg.entries[0].value[COL_SEPARATE], 30);
}

INSTANTIATE_TEST_SUITE_P(Classic, ClassicCycle, ::testing::ValuesIn(kCycleCases),
                         [](const ::testing::TestParamInfo<CycleCase>& testInfo) {
                             return testInfo.param.name;
                         });

// ---- Results set up by hand -------------------------------------------------------------------------

// A result record and a table of victories written directly, for tie patterns that are awkward to reach
// through marks. The majority score and the total victories are taken from the table, the B totals and
// points are given per competitor; then the entries are ordered and numbered as the calculation does
// before the tie rules.
class HandResult {
  public:
    HandResult(int kind, int ergNum, int count) : kda_(new tsKda()), erg_(new Erg()), tov_(new Tov()) {
        kda_->Wettbewerb = static_cast<byte>(kind);
        kda_->CompetitorCount = static_cast<int16>(count);
        kda_->JudgeCount = 3;
        kda_->PartFlags[PART_SHORT] = 1;
        kda_->PartFlags[PART_LONG] = 1;
        ResetErg(erg_.get(), ergNum);
        erg_->AnzGewLf = static_cast<int16>(count);
        for (int k = 1; k <= count; k++) {
            ergEntry(erg_.get(), k).skater = static_cast<int16>(k);
        }
    }

    // Tov(i, j) = points; Tov(j, i) = 30 - points.
    void beats(int i, int j, int points) {
        tovCell(tov_.get(), i, j) = static_cast<int16>(points);
        tovCell(tov_.get(), j, i) = static_cast<int16>(30 - points);
    }
    void columns(int n, int bLong, int bShort, int points1, int points2) {
        int16* v = ergEntry(erg_.get(), n).value;
        v[COL_B_LONG] = static_cast<int16>(bLong);
        v[COL_B_SHORT] = static_cast<int16>(bShort);
        v[COL_POINTS_1] = static_cast<int16>(points1);
        v[COL_POINTS_2] = static_cast<int16>(points2);
    }
    tsKda& kda() { return *kda_; }

    const Erg& place(bool majorityChain) {
        const int count = erg_->AnzGewLf;
        for (int k = 1; k <= count; k++) {
            tsErgEntry& e = ergEntry(erg_.get(), k);
            int score = 0, victories = 0;
            for (int m = 1; m <= count; m++) {
                const int points = m == k ? 0 : tovCell(tov_.get(), k, m);
                score += m == k ? 0 : points > 15 ? 10 : points == 15 ? 5 : 0;
                victories += points;
            }
            e.value[COL_MAJORITY] = static_cast<int16>(score);
            e.value[COL_TOTAL_VICTORIES] = static_cast<int16>(victories);
        }
        SortByScore(erg_.get());
        NumberPlaces(erg_.get(), 1, count);
        if (majorityChain) {
            MakePlacementMD(kda_.get(), erg_.get(), tov_.get());
        } else {
            MakePlacementSMD(kda_.get(), erg_.get(), tov_.get());
        }
        return *erg_;
    }

  private:
    std::unique_ptr<tsKda> kda_;
    std::unique_ptr<Erg> erg_;
    std::unique_ptr<Tov> tov_;
};

// Competitors 1, 2, 3 in a cycle with unequal margins, 4 beaten by all (30 each):
//   Tov(2,1) = 25, Tov(1,3) = 20, Tov(3,2) = 30 -> majority 20, 20, 20 and 4 with 0.
//   Column 1 over 1..3: 1 = 5 + 20 = 25, 2 = 25 + 0 = 25, 3 = 10 + 30 = 40 -> 3 first, then 1, 2 tied.
// Competitor 1 has the better long B (170 against 160), so whoever hands 1 and 2 to the B marks puts 1
// ahead; both chains look at their own result first and put 2 ahead.
HandResult headToHead(int ergNum) {
    HandResult r(CK_Single, ergNum, 4);
    r.beats(2, 1, 25);
    r.beats(1, 3, 20);
    r.beats(3, 2, 30);
    for (int i = 1; i <= 3; i++) {
        r.beats(i, 4, 30);
    }
    r.columns(1, 170, 150, 30, 0);
    r.columns(2, 160, 150, 30, 0);
    return r;
}

// Majority chain: the tie of 1 and 2 lies inside the run of three, so the pair rule decides: column 1
// over the two: 1 = 5, 2 = 25 -> 2 ahead with code 2. 3 keeps the code 1 of the separate majority.
TEST(MajorityChain, PairRuleHeadToHeadInsideALargerRun) {
    HandResult r = headToHead(3);
    const Erg& erg = r.place(true);
    expectPlaced(erg, {{3, 1, 1}, {2, 2, 2}, {1, 3, 2}, {4, 4, 0}});
    EXPECT_EQ(erg.entries[1].value[COL_SEPARATE], 25);
    EXPECT_EQ(erg.entries[2].value[COL_SEPARATE], 5);
}

// Separate-majority chain: 3 is separated first (40); column 1 is counted again among 1 and 2 only:
// 1 = 5, 2 = 25 -> 2 ahead; nothing is left tied, so every member keeps code 20 of the run.
TEST(SeparateMajorityChain, RestComparedAmongThemselvesOnceTheLeaderIsSeparated) {
    HandResult r = headToHead(3);
    const Erg& erg = r.place(false);
    expectPlaced(erg, {{3, 1, 20}, {2, 2, 20}, {1, 3, 20}, {4, 4, 0}});
    EXPECT_EQ(erg.entries[0].value[COL_SEPARATE], 40);
    EXPECT_EQ(erg.entries[1].value[COL_SEPARATE], 25);
    EXPECT_EQ(erg.entries[2].value[COL_SEPARATE], 5);
}

// Four tied, 5 beaten by all; 1 and 2 draw (15) and tie on column 1:
//   Tov(1,2) = 15, Tov(1,3) = 25, Tov(4,1) = 20, Tov(2,4) = 30, Tov(3,2) = 25, Tov(3,4) = 15,
//   Tov(1,5) = 20, Tov(2,5) = t25 (given), Tov(3,5) = Tov(4,5) = 20.
//   Majority: 1 = 5+10+0+10, 2 = 5+0+10+10, 3 = 0+10+5+10, 4 = 10+0+5+10: all 25; 5 = 0.
//   Column 1 over 1..4: 1 = 15+25+10 = 50, 2 = 15+5+30 = 50, 3 = 5+25+15 = 45, 4 = 20+0+15 = 35.
//   Column 4: 1 = 50+20 = 70, 2 = 50+t25, 3 = 45+20 = 65, 4 = 35+20 = 55.
HandResult drawnPair(int kind, int ergNum, int t25) {
    HandResult r(kind, ergNum, 5);
    r.beats(1, 2, 15);
    r.beats(1, 3, 25);
    r.beats(4, 1, 20);
    r.beats(2, 4, 30);
    r.beats(3, 2, 25);
    r.beats(3, 4, 15);
    r.beats(1, 5, 20);
    r.beats(2, 5, t25);
    r.beats(3, 5, 20);
    r.beats(4, 5, 20);
    // 1 ahead on points, 2 ahead on the B marks; 3 and 4 equal except for 4's better long B.
    r.columns(1, 150, 150, 31, 0);
    r.columns(2, 160, 150, 30, 0);
    r.columns(3, 150, 150, 30, 0);
    r.columns(4, 155, 150, 30, 0);
    return r;
}

// Majority chain with Tov(2,5) = 30: 1 and 2 drew, so column 4 decides: 1 = 70, 2 = 80 -> 2 ahead,
// code 4. 3 (45) and 4 (35) stay apart with code 1.
TEST(MajorityChain, PairRuleTotalVictories) {
    HandResult r = drawnPair(CK_Single, 3, 30);
    expectPlaced(r.place(true), {{2, 1, 4}, {1, 2, 4}, {3, 3, 1}, {4, 4, 1}, {5, 5, 0}});
}

// Separate-majority chain, same table: 1 and 2 (50, 50) lead and go to the long B (22): 2 160 > 1 150.
// Then column 1 is counted among 3 and 4 alone: they drew, 15 and 15 -> long B (22): 4 155 > 3 150,
// although 3 was ahead of 4 counted over all four.
TEST(SeparateMajorityChain, EachRunAfterTheFirstIsComparedAgainAmongItself) {
    HandResult r = drawnPair(CK_Single, 3, 30);
    const Erg& erg = r.place(false);
    expectPlaced(erg, {{2, 1, 22}, {1, 2, 22}, {4, 3, 22}, {3, 4, 22}, {5, 5, 0}});
    EXPECT_EQ(erg.entries[2].value[COL_SEPARATE], 15);
    EXPECT_EQ(erg.entries[3].value[COL_SEPARATE], 15);
}

// With Tov(2,5) = 20 the drawn pair also has equal column 4 (70, 70); what decides then depends on the
// kind and the result type: B totals (1 long 150 < 2 long 160 -> 2 ahead, code 8) or points
// (1 31 > 2 30 -> 1 ahead, code 6).
struct KindCase {
    const char* name;
    int kind;
    int ergNum;
    bool compulsory;
    bool bMarks;  // B totals decide rather than points
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

const KindCase kKindCases[] = {
    {"SinglesLong", CK_Single, 3, false, false},
    {"SinglesShortAndLong", CK_Single, 5, false, true},
    {"SinglesCombinationWithoutCompulsory", CK_Single, 6, false, true},
    {"SinglesCombinationWithCompulsory", CK_Single, 6, true, false},
    {"PairsLong", CK_Pairs, 3, false, true},
    {"QuartetsShort", CK_Quartets, 2, false, true},
    {"DanceShortAndLong", CK_Dance_till_2015, 5, false, false},
    {"PrecisionLong", CK_Precision, 3, false, false},
    {"ShowShortAndLong", CK_Show, 5, false, false},
};

class PairRuleByKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(PairRuleByKind, BTotalsOrPoints) {
    const KindCase& tc = GetParam();
    HandResult r = drawnPair(tc.kind, tc.ergNum, 20);
    r.kda().PartFlags[PART_COMPULSORY] = tc.compulsory ? 1 : 0;
    const std::vector<Placed> head =
        tc.bMarks ? std::vector<Placed>{{2, 1, 8}, {1, 2, 8}} : std::vector<Placed>{{1, 1, 6}, {2, 2, 6}};
    expectPlaced(r.place(true), {head[0], head[1], {3, 3, 1}, {4, 4, 1}, {5, 5, 0}});
}

// Three who all drew (15 each): majority 10, column 1 and column 4 30 each, so the whole run reaches the
// follow-up of total victories (no pair anywhere). Long B 3 > 2 > 1, points 1 > 2 > 3: the B marks give
// 3, 2, 1 with code 7, the points 1, 2, 3 with code 5; the kinds split as in the pair rule.
TEST_P(PairRuleByKind, TotalVictoriesFollowUp) {
    const KindCase& tc = GetParam();
    HandResult r(tc.kind, tc.ergNum, 3);
    r.kda().PartFlags[PART_COMPULSORY] = tc.compulsory ? 1 : 0;
    r.beats(1, 2, 15);
    r.beats(1, 3, 15);
    r.beats(2, 3, 15);
    r.columns(1, 140, 150, 32, 0);
    r.columns(2, 150, 150, 31, 0);
    r.columns(3, 160, 150, 30, 0);
    const Erg& erg = r.place(true);
    if (tc.bMarks) {
        expectPlaced(erg, {{3, 1, 7}, {2, 2, 7}, {1, 3, 7}});
    } else {
        expectPlaced(erg, {{1, 1, 5}, {2, 2, 5}, {3, 3, 5}});
    }
}

INSTANTIATE_TEST_SUITE_P(Classic, PairRuleByKind, ::testing::ValuesIn(kKindCases),
                         [](const ::testing::TestParamInfo<KindCase>& testInfo) {
                             return testInfo.param.name;
                         });

// The pair rule's last stages: the drawn pair with Tov(2,5) = 20 (column 4 equal), pairs long programme.
// Long B equal -> short B 1 155 > 2 150 -> 1 ahead, code 8; both equal -> same place 1, code 99, and 3
// stays 3rd. Singles: points (1) equal -> points (2) 2 500 > 1 400, code 6; all equal -> 99.
TEST(MajorityChain, PairRuleLastStages) {
    struct {
        int kind;
        int b1[2], b2[2], p1[2], p2[2];
        std::vector<Placed> head;
    } cases[] = {
        {CK_Pairs, {150, 155}, {150, 150}, {30, 0}, {30, 0}, {{1, 1, 8}, {2, 2, 8}}},
        {CK_Pairs, {150, 150}, {150, 150}, {31, 0}, {30, 0}, {{1, 1, 99}, {2, 1, 99}}},
        {CK_Single, {150, 150}, {160, 150}, {30, 400}, {30, 500}, {{2, 1, 6}, {1, 2, 6}}},
        {CK_Single, {160, 150}, {150, 150}, {30, 400}, {30, 400}, {{1, 1, 99}, {2, 1, 99}}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << tc.kind << " first " << tc.head[0].skater);
        HandResult r = drawnPair(tc.kind, 3, 20);
        r.columns(1, tc.b1[0], tc.b1[1], tc.p1[0], tc.p1[1]);
        r.columns(2, tc.b2[0], tc.b2[1], tc.p2[0], tc.p2[1]);
        expectPlaced(r.place(true), {tc.head[0], tc.head[1], {3, 3, 1}, {4, 4, 1}, {5, 5, 0}});
    }
}

// Two competitors alone in a run: the steps hand them on to their follow-up, never to the pair rule
// (which would write code 6 for points). Drawn (15): column 1 15/15 -> total victories 15/15 (code 3)
// -> singles long by points: 1 31 > 2 30, code 5; 3, beaten by both, stays 3rd.
// Identical in every column they share place 1 (99; the other chain 39) and 3 stays 3rd.
TEST(ClassicChains, RunOfTwoAndIdenticalPair) {
    for (bool identical : {false, true}) {
        SCOPED_TRACE(identical);
        for (bool md : {true, false}) {
            HandResult r(CK_Single, 3, 3);
            r.beats(1, 2, 15);
            r.beats(1, 3, 30);
            r.beats(2, 3, 30);
            r.columns(1, 150, 150, identical ? 30 : 31, 0);
            r.columns(2, 150, 150, 30, 0);
            const Erg& erg = r.place(md);
            if (identical) {
                const int code = md ? 99 : 39;
                expectPlaced(erg, {{1, 1, code}, {2, 1, code}, {3, 3, 0}});
            } else if (md) {
                expectPlaced(erg, {{1, 1, 5}, {2, 2, 5}, {3, 3, 0}});
            } else {
                // long B 150/150 (22) -> total victories 45/45 (26) -> points (1) 31 > 30 (28).
                expectPlaced(erg, {{1, 1, 28}, {2, 2, 28}, {3, 3, 0}});
            }
        }
    }
}

// Which step follows the separate majority, and the long B, in the separate-majority chain. Two who drew:
// column 1 15/15. Competitor 1 has the better short B, 2 the better long B (or an equal one) and the
// better points (2); total victories are 15/15. So the long B puts 2 first (22), the short B 1 (24), and
// total victories go on to the points: 2 first (28).
TEST(SeparateMajorityChain, FollowUpsByResultTypeAndKind) {
    struct {
        int kind;
        int ergNum;
        bool equalLongB;
        bool shortPart;
        int first;
        int code;
    } cases[] = {
        {CK_Single, 1, false, true, 2, 28},
        {CK_Single, 2, false, true, 1, 24},
        {CK_Single, 3, false, true, 2, 22},
        {CK_Single, 4, false, true, 2, 28},
        {CK_Dance_till_2015, 4, false, true, 1, 24},
        {CK_Single, 5, false, true, 2, 22},
        {CK_Dance_till_2015, 5, false, true, 2, 28},
        {CK_Pairs, 6, false, true, 1, 24},
        {CK_Single, 6, false, true, 2, 28},
        {CK_Dance_till_2015, 6, false, true, 2, 28},
        // long B equal, then:
        {CK_Single, 3, true, true, 2, 28},
        {CK_Single, 5, true, true, 1, 24},
        {CK_Single, 5, true, false, 2, 28},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << tc.kind << " type " << tc.ergNum << " equal long B "
                                        << tc.equalLongB << " short part " << tc.shortPart);
        HandResult r(tc.kind, tc.ergNum, 2);
        r.kda().PartFlags[PART_SHORT] = tc.shortPart ? 1 : 0;
        r.beats(1, 2, 15);
        r.columns(1, 150, 160, 30, 0);
        r.columns(2, tc.equalLongB ? 150 : 160, 150, 30, 100);
        const int second = 3 - tc.first;
        expectPlaced(r.place(false), {{tc.first, 1, tc.code}, {second, 2, tc.code}});
    }
}

// One compulsory figure has no step after the separate majority: the tie is traced as error 100 and the
// two share the place; the calculation goes on (3 is still placed after them).
TEST(SeparateMajorityChain, OneFigureTieSharesThePlace) {
    HandResult r(CK_Single, 8, 3);
    r.beats(1, 2, 15);
    r.beats(1, 3, 30);
    r.beats(2, 3, 30);
    std::string text;
    const Erg* placed = nullptr;
    {
        TraceCapture trace;
        placed = &r.place(false);
        text = trace.text();
    }
    expectPlaced(*placed, {{1, 1, 99}, {2, 1, 99}, {3, 3, 0}});
    EXPECT_NE(text.find("MD: Gleichheit gefunden 1 2\n"), std::string::npos);
    EXPECT_NE(text.find("Error 100\n"), std::string::npos);
}

}  // namespace
