// Criteria of the rule sets, the comparison of two competitors, the taking-part test, the sums and
// flags, and the result-record helpers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "model/scoring/tests/calc_fixture.h"
#include "platform/sys/testing/tracecapture.h"

namespace {

TEST(ReqSolveIndJudgesTies, RuleSetKindAndResultType) {
    struct {
        int method, kind, ergNum, option1;
        bool found;
        int c1, c2, c3;
    } cases[] = {
        {8, CK_Single, 3, 0, true, 3, 8, 0},           // table A: long sum, then long B
        {8, CK_Single, 5, 0, true, 5, 8, 6},           //
        {8, CK_Pairs, 6, 0, true, 6, 0, 0},            //
        {8, CK_Single, 6, 1, true, 6, 8, 6},           // option 1 overrides row 6
        {8, CK_Single, 8, 0, true, 0, 0, 0},           // one figure: the caller adds the figure
        {1, CK_Dance_till_2015, 5, 0, true, 5, 0, 0},  // table B: only the sum decides
        {0, CK_SoloDance_till_2015, 4, 0, true, 4, 6, 0},
        {6, CK_Dance_new, 6, 0, true, 6, 8, 6},        // table C
        {7, CK_Dance_till_2015, 2, 0, true, 2, 6, 0},  //
        {5, CK_Show, 2, 0, true, 2, 5, 0},             // table D: short A before short B
        {5, CK_Single, 4, 0, true, 0, 0, 0},           //
        {7, CK_Dance_new, 3, 0, false, 0, 0, 0},       // WOK has no table for the new dance kinds
        {2, CK_SoloDance_new, 3, 0, false, 0, 0, 0},   //
        {5, CK_SoloDance_new, 3, 0, false, 0, 0, 0},   //
        {8, 9, 3, 0, false, 0, 0, 0},                  // kind above 8
        {3, CK_Single, 3, 0, false, 0, 0, 0},          // methods without a rule set
        {9, CK_Single, 3, 0, false, 0, 0, 0},          //
        {10, CK_Single, 3, 0, false, 0, 0, 0},         //
        {8, CK_Single, 7, 0, false, 0, 0, 0},          // elimination is refused
        {8, CK_Single, 0, 0, false, 0, 0, 0},          //
        {8, CK_Single, 9, 0, false, 0, 0, 0},          //
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message()
                     << "method " << tc.method << " kind " << tc.kind << " type " << tc.ergNum);
        tsKda kda{};
        kda.CalcMethod = static_cast<byte>(tc.method);
        kda.Wettbewerb = static_cast<byte>(tc.kind);
        kda.Options[1] = static_cast<byte>(tc.option1);
        byte c[4] = {9, 9, 9, 9};
        EXPECT_EQ(ReqSolveIndJudgesTies(&kda, tc.ergNum, &c[0], &c[1], &c[2], &c[3]), tc.found);
        EXPECT_EQ(c[0], tc.c1);
        EXPECT_EQ(c[1], tc.c2);
        EXPECT_EQ(c[2], tc.c3);
        EXPECT_EQ(c[3], 0);
    }
    tsKda kda{};
    kda.CalcMethod = 8;
    byte c2 = 0;
    EXPECT_TRUE(ReqSolveIndJudgesTies(&kda, 3, nullptr, &c2, nullptr, nullptr));
    EXPECT_EQ(c2, 8);
}

// Every value of the four criteria tables, and which table each rule set gives each kind group, typed
// from the rule-set description rather than from the code: rows are result types 1..8 as (c1, c2, c3).
namespace criteria {

using Rows = tsCriteria[ERG_NUM_MAX];
// clang-format off
constexpr Rows kA = {{1, 0, 0}, {2, 6, 0}, {3, 8, 0}, {4, 0, 0}, {5, 8, 6}, {6, 0, 0}, {7, 0, 0}, {0, 0, 0}};
constexpr Rows kB = {{1, 0, 0}, {2, 6, 0}, {3, 8, 0}, {4, 6, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}, {0, 0, 0}};
constexpr Rows kC = {{1, 0, 0}, {2, 6, 0}, {3, 8, 0}, {4, 6, 0}, {5, 8, 6}, {6, 8, 6}, {7, 0, 0}, {0, 0, 0}};
constexpr Rows kD = {{1, 0, 0}, {2, 5, 0}, {3, 8, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
// clang-format on

struct RuleSet {
    const char* name;
    bool (*setUp)(int, tsVglzTable*);
    std::vector<int> methods;
    const Rows* standard;  // kinds 0, 1, 3, 4, 5
    const Rows* oldDance;  // kinds 2, 6
    const Rows* newDance;  // kinds 7, 8
};

const RuleSet kRuleSets[] = {
    {"WOKOLD", SetUpVGLZ_WOKOLD, {0}, &kA, &kB, nullptr},
    {"CIPA_OLD", SetUpVGLZ_CIPA_OLD, {1, 2}, &kA, &kB, nullptr},
    {"ISU", SetUpVGLZ_ISU, {5}, &kD, &kD, nullptr},
    {"CIPA", SetUpVGLZ_CIPA, {6}, &kA, &kC, &kC},
    {"WOK", SetUpVGLZ_WOK, {7}, &kA, &kC, nullptr},
    {"WOK99", SetUpVGLZ_WOK99, {8}, &kA, &kC, &kC},
};

const Rows* tableFor(const RuleSet& set, int kind) {
    switch (kind) {
        case 0:
        case 1:
        case 3:
        case 4:
        case 5:
            return set.standard;
        case 2:
        case 6:
            return set.oldDance;
        case 7:
        case 8:
            return set.newDance;
        default:
            return nullptr;
    }
}

const RuleSet* ruleSetOf(int method) {
    for (const RuleSet& set : kRuleSets) {
        for (int m : set.methods) {
            if (m == method) {
                return &set;
            }
        }
    }
    return nullptr;
}

}  // namespace criteria

TEST(CriteriaTables, EveryRuleSetKindAndResultType) {
    using namespace criteria;
    for (const RuleSet& set : kRuleSets) {
        for (int kind = 0; kind <= 9; kind++) {
            SCOPED_TRACE(testing::Message() << set.name << " kind " << kind);
            const Rows* want = tableFor(set, kind);
            tsVglzTable table{};
            ASSERT_EQ(set.setUp(kind, &table), want != nullptr);
            if (want == nullptr) {
                continue;
            }
            for (int t = 1; t <= ERG_NUM_MAX; t++) {
                EXPECT_EQ(table.row[t].c1, (*want)[t - 1].c1) << "type " << t;
                EXPECT_EQ(table.row[t].c2, (*want)[t - 1].c2) << "type " << t;
                EXPECT_EQ(table.row[t].c3, (*want)[t - 1].c3) << "type " << t;
            }
        }
    }
}

// The lookup by calculation method: rows 1..6 and 8 of the table the method gives the kind, row 6 as
// (6, 8, 6) under option 1 whatever the table holds; result type 7 and methods without a rule set give
// nothing.
TEST(CriteriaTables, LookupByMethodWithOptionOne) {
    using namespace criteria;
    for (int method = 0; method <= 11; method++) {
        for (int kind = 0; kind <= 9; kind++) {
            for (int option = 0; option <= 1; option++) {
                const RuleSet* set = ruleSetOf(method);
                const Rows* rows = set != nullptr ? tableFor(*set, kind) : nullptr;
                tsKda kda{};
                kda.CalcMethod = static_cast<byte>(method);
                kda.Wettbewerb = static_cast<byte>(kind);
                kda.Options[1] = static_cast<byte>(option);
                for (int t = 1; t <= ERG_NUM_MAX; t++) {
                    SCOPED_TRACE(testing::Message() << "method " << method << " kind " << kind << " option "
                                                    << option << " type " << t);
                    tsCriteria want{0, 0, 0};
                    const bool found = rows != nullptr && t != 7;
                    if (found) {
                        want = (option != 0 && t == 6) ? tsCriteria{6, 8, 6} : (*rows)[t - 1];
                    }
                    byte c[4] = {9, 9, 9, 9};
                    EXPECT_EQ(ReqSolveIndJudgesTies(&kda, t, &c[0], &c[1], &c[2], &c[3]), found);
                    EXPECT_EQ(c[0], want.c1);
                    EXPECT_EQ(c[1], want.c2);
                    EXPECT_EQ(c[2], want.c3);
                    EXPECT_EQ(c[3], 0);
                }
            }
        }
    }
}

// A method without a rule set is traced like a kind without a table.
TEST(CriteriaTables, MethodWithoutRuleSetIsTraced) {
    for (int method : {3, 4, 9, 10}) {
        tsKda kda{};
        kda.CalcMethod = static_cast<byte>(method);
        std::string text;
        {
            TraceCapture trace;
            byte c1 = 0;
            EXPECT_FALSE(ReqSolveIndJudgesTies(&kda, 3, &c1, nullptr, nullptr, nullptr));
            text = trace.text();
        }
        EXPECT_EQ(text, "ReqSolveIndJudgesTies: Wrong Wettbewerb tag\n") << "method " << method;
    }
}

// Criteria (combined sum, long B, short B). Per judge, A against B:
//   J1: 10000 + 10000 = 20000 against 10000 + 9000 = 19000: A by the sum.
//   J2: 10000 + 10100 against 10000 + 10100, long B 51 against 50: A by the second criterion.
//   J3: 10000 + 10000 against 10000 + 10000, long B 50 = 50, short B 51 against 50: A by the third.
//   J4: everything equal: 5 and 5.
TEST(CompareCompetitors, JudgeByJudgeCriteriaInOrder) {
    CalcCompetition c(CK_Single, 8, 4, false, true, true);
    const int a = c.add(), b = c.add();
    c.setShort(a, {{50, 50}, {50, 50}, {49, 51}, {50, 50}});
    c.setShort(b, {{50, 50}, {50, 50}, {50, 50}, {50, 50}});
    c.setLong(a, {{60, 40}, {50, 51}, {50, 50}, {50, 50}});
    c.setLong(b, {{40, 50}, {51, 50}, {50, 50}, {50, 50}});
    c.sum();
    int16 pa = -1, pb = -1;
    CompareCompetitors(c.kda.get(), c.tene.get(), &pa, &pb, a, b, 5, 8, 6);
    EXPECT_EQ(pa, 35);
    EXPECT_EQ(pb, 5);
    // The long sum alone: J1 A, J2, J3 and J4 equal.
    CompareCompetitors(c.kda.get(), c.tene.get(), &pa, &pb, a, b, 3, 0, 0);
    EXPECT_EQ(pa, 25);
    EXPECT_EQ(pb, 15);
    // B without long marks does not take part: 0 and 0.
    c.competitor(b)->MarkLines[6].Valid = 0;
    c.sum();
    CompareCompetitors(c.kda.get(), c.tene.get(), &pa, &pb, a, b, 3, 8, 0);
    EXPECT_EQ(pa, 0);
    EXPECT_EQ(pb, 0);
}

TEST(TakesPart, SumWithStatusOrEitherMarkLine) {
    CalcCompetition c(CK_Single, 8, 3, true, true, false);
    c.kda->CompulsoryCount = 1;
    const int n = c.add();
    c.setShort(n, {{50, 50}});
    c.sum();
    EXPECT_TRUE(TakesPart(c.kda.get(), c.tene.get(), n, 2, 6, 0));
    c.competitor(n)->StatusCodes[1] = 1;
    EXPECT_FALSE(TakesPart(c.kda.get(), c.tene.get(), n, 2, 6, 0));
    EXPECT_FALSE(TakesPart(c.kda.get(), c.tene.get(), n, 3, 0, 0));  // no long sum
    EXPECT_TRUE(TakesPart(c.kda.get(), c.tene.get(), n, 0, 1, 5));   // figure 1 missing, short A there
    EXPECT_FALSE(TakesPart(c.kda.get(), c.tene.get(), n, 0, 1, 0));  //
    EXPECT_FALSE(TakesPart(c.kda.get(), c.tene.get(), n, 0, 0, 0));  // no criteria: nobody
}

// Weighted terms are truncated one by one: with 1/3, 10100 / 3 = 3366 twice is 6732 where the sum
// 20200 / 3 would be 6733. A denominator of 0 contributes nothing.
TEST(CalcSummenKombi, WeightedTermsAndMissingParts) {
    struct {
        bool compulsory, shortPart, longPart;
        tsPartWeight weights[3];
        int line4, line5, line6;
    } cases[] = {
        {false, true, true, {{0, 1}, {1, 3}, {1, 3}}, 0, 6732, 0},
        {false, true, true, {{0, 1}, {1, 2}, {1, 4}}, 0, 5050 + 2525, 0},
        {false, true, true, {{0, 1}, {1, 0}, {1, 1}}, 0, 10100, 0},
        {true, true, false, {{1, 1}, {2, 1}, {0, 1}}, 5000 + 20200, 0, 0},
        {true, false, true, {{1, 1}, {0, 1}, {1, 1}}, 0, 0, 5000 + 10100},
        {true, true, true, {{1, 1}, {1, 1}, {1, 1}}, 5000 + 10100, 20200, 5000 + 20200},
    };
    for (const auto& tc : cases) {
        CalcCompetition c(CK_Single, 8, 2, tc.compulsory, tc.shortPart, tc.longPart);
        c.kda->CompulsoryCount = 1;
        for (int p = 0; p < 3; p++) {
            c.kda->PartWeights[p] = tc.weights[p];
        }
        const int n = c.add();
        c.setFigure(n, 1, {50, 50});
        c.setShort(n, {{50, 51}, {50, 51}});
        c.setLong(n, {{50, 51}, {50, 51}});
        c.sum();
        const tsTeilnehmer* t = c.competitor(n);
        EXPECT_EQ(t->SumLines[3].JudgeSums[1], tc.line4);
        EXPECT_EQ(t->SumLines[4].JudgeSums[1], tc.line5);
        EXPECT_EQ(t->SumLines[5].JudgeSums[1], tc.line6);
        EXPECT_EQ(t->Totals[4], 2 * tc.line5);
    }
}

// Figures 1 and 2 of 2: A has both, B only figure 1, C none; nobody has figures 3 and 4.
TEST(MakePflichtFlagGueltig, EveryFigureSomebodySkatedIsNeeded) {
    CalcCompetition c(CK_Single, 8, 1, true, false, false);
    c.kda->CompulsoryCount = 2;
    const int a = c.add(), b = c.add(), none = c.add();
    c.setFigure(a, 1, {50});
    c.setFigure(a, 2, {50});
    c.setFigure(b, 1, {50});
    RolCalcUtil::MakePflichtFlagGueltig(c.kda.get(), c.tene.get());
    EXPECT_EQ(c.competitor(a)->SumLines[0].Valid, 1);
    EXPECT_EQ(c.competitor(b)->SumLines[0].Valid, 0);
    EXPECT_EQ(c.competitor(none)->SumLines[0].Valid, 0);

    // Nobody has any figure: every compulsory line is valid.
    CalcCompetition empty(CK_Single, 8, 1, true, false, false);
    empty.kda->CompulsoryCount = 1;
    empty.add();
    RolCalcUtil::MakePflichtFlagGueltig(empty.kda.get(), empty.tene.get());
    EXPECT_EQ(empty.competitor(1)->SumLines[0].Valid, 1);
}

TEST(MakePflichtFlagGueltig, FigureCountOutsideOneToFourThrowsAndChangesNothing) {
    for (int count : {0, 5, -1}) {
        CalcCompetition c(CK_Single, 8, 1, true, false, false);
        c.kda->CompulsoryCount = static_cast<int16>(count);
        c.add();
        try {
            RolCalcUtil::MakePflichtFlagGueltig(c.kda.get(), c.tene.get());
            ADD_FAILURE() << "no exception for " << count;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "ERR: Proc RolCalcUtil::MakePflichtFlagGueltig: Index Err");
        }
        EXPECT_EQ(c.competitor(1)->SumLines[0].Valid, 0);
    }
}

// Short and long: a combined line needs each part line, unless nobody has that part, and not both
// parts without anyone. The combination (with compulsory) counts the short line too.
TEST(MakeKombiFlagGueltig, PartsWithoutAnyoneDoNotCount) {
    struct {
        bool aShort, aLong, bShort, bLong;
        int a5, b5;
    } cases[] = {
        {true, true, true, false, 1, 0},   // somebody has a long: B needs one
        {true, false, true, false, 1, 1},  // nobody has a long: the short alone is enough
        {false, false, false, false, 0, 0},
    };
    for (const auto& tc : cases) {
        CalcCompetition c(CK_Single, 8, 1, false, true, true);
        const int a = c.add(), b = c.add();
        if (tc.aShort)
            c.setShort(a, {{50, 50}});
        if (tc.aLong)
            c.setLong(a, {{50, 50}});
        if (tc.bShort)
            c.setShort(b, {{50, 50}});
        if (tc.bLong)
            c.setLong(b, {{50, 50}});
        c.sum();
        EXPECT_EQ(c.competitor(a)->SumLines[4].Valid, tc.a5);
        EXPECT_EQ(c.competitor(b)->SumLines[4].Valid, tc.b5);
    }
    CalcCompetition c(CK_Single, 8, 1, true, true, true);
    c.kda->CompulsoryCount = 1;
    const int a = c.add(), b = c.add();
    c.setFigure(a, 1, {50});
    c.setFigure(b, 1, {50});
    c.setLong(a, {{50, 50}});
    c.setLong(b, {{50, 50}});
    c.setShort(a, {{50, 50}});
    c.sum();
    EXPECT_EQ(c.competitor(a)->SumLines[5].Valid, 1);
    EXPECT_EQ(c.competitor(b)->SumLines[5].Valid, 0);  // A skated the short, B did not
    EXPECT_EQ(c.competitor(b)->SumLines[3].Valid, 0);
}

Erg ergWithColumn(std::initializer_list<int> values, int column) {
    Erg erg;
    ResetErg(&erg, 3);
    int k = 0;
    for (int v : values) {
        erg.entries[k].skater = static_cast<int16>(k + 1);
        erg.entries[k].value[column] = static_cast<int16>(v);
        k++;
    }
    erg.AnzGewLf = static_cast<int16>(k);
    return erg;
}

std::vector<int> skaters(const Erg& erg, int first, int last) {
    std::vector<int> out;
    for (int k = first; k <= last; k++) {
        out.push_back(erg.entries[k - 1].skater);
    }
    return out;
}

TEST(SortByColumn, StableBothWaysWithinRangeAndBound) {
    Erg erg = ergWithColumn({3, 7, 3, 9, 1}, 4);
    SortByColumn(&erg, true, 4, 1, 5, 5);
    EXPECT_EQ(skaters(erg, 1, 5), (std::vector<int>{4, 2, 1, 3, 5}));
    SortByColumn(&erg, false, 4, 1, 5, 5);
    EXPECT_EQ(skaters(erg, 1, 5), (std::vector<int>{5, 1, 3, 2, 4}));

    erg = ergWithColumn({3, 7, 3, 9, 1}, 4);
    SortByColumn(&erg, true, 4, 2, 4, 5);  // only entries 2..4 move
    EXPECT_EQ(skaters(erg, 1, 5), (std::vector<int>{1, 4, 2, 3, 5}));

    erg = ergWithColumn({3, 7, 3, 9, 1}, 4);
    SortByColumn(&erg, true, 4, 1, 5, 3);  // entries above the bound never swap
    EXPECT_EQ(skaters(erg, 4, 5), (std::vector<int>{4, 5}));
    SortByColumn(&erg, true, 10, 1, 5, 5);  // no such column: nothing
    SortByColumn(&erg, true, -1, 1, 5, 5);
    EXPECT_EQ(skaters(erg, 4, 5), (std::vector<int>{4, 5}));
}

TEST(FindTieRun, FirstRunAndNext) {
    Erg erg = ergWithColumn({9, 5, 5, 5, 2, 2}, 0);
    int von = -1, bis = -1, next = -1;
    EXPECT_TRUE(FindTieRun(&erg, 1, 6, &von, &bis, &next, 0));
    EXPECT_EQ(von, 2);
    EXPECT_EQ(bis, 4);
    EXPECT_EQ(next, 5);
    EXPECT_TRUE(FindTieRun(&erg, 5, 6, &von, &bis, &next, 0));
    EXPECT_EQ(von, 5);
    EXPECT_EQ(bis, 6);
    EXPECT_EQ(next, 7);
    EXPECT_TRUE(FindTieRun(&erg, 1, 3, &von, &bis, &next, 0));  // a run ends at the range
    EXPECT_EQ(bis, 3);
    EXPECT_FALSE(FindTieRun(&erg, 4, 4, &von, &bis, &next, 0));  // a single entry
    EXPECT_EQ(von, 0);
    EXPECT_EQ(next, 5);
    EXPECT_FALSE(FindTieRun(&erg, 1, 2, &von, &bis, &next, 0));
    EXPECT_EQ(next, 3);
}

TEST(Places, NumberThenShareTheSmallest) {
    Erg erg = ergWithColumn({1, 1, 1, 1}, 0);
    NumberPlaces(&erg, 2, 4);
    EXPECT_EQ(erg.entries[0].place, 0);
    EXPECT_EQ(erg.entries[3].place, 4);
    SamePlace(&erg, 3, 4);
    EXPECT_EQ(erg.entries[2].place, 3);
    EXPECT_EQ(erg.entries[3].place, 3);
    EXPECT_EQ(erg.entries[1].place, 2);
}

TEST(Tausche, SwapsWholeEntriesWithinTheBoundOnly) {
    Erg erg = ergWithColumn({1, 2, 3}, 5);
    erg.entries[0].code = 7;
    RolCalcUtil::Tausche(&erg, 1, 3, 3);
    EXPECT_EQ(erg.entries[2].skater, 1);
    EXPECT_EQ(erg.entries[2].code, 7);
    EXPECT_EQ(erg.entries[2].value[5], 1);
    RolCalcUtil::Tausche(&erg, 1, 3, 2);
    RolCalcUtil::Tausche(&erg, 0, 1, 3);
    RolCalcUtil::Tausche(&erg, 1, 97, 200);
    EXPECT_EQ(erg.entries[0].skater, 3);
    EXPECT_EQ(erg.entries[2].skater, 1);
}

}  // namespace
