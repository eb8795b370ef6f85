// Judges' own placements: agreement at the edges, refusals and a fresh start on every call.
#include <gtest/gtest.h>

#include <stdexcept>

#include "model/scoring/judgesplacement.h"
#include "model/scoring/tests/calc_fixture.h"

namespace {

// n competitors in a singles long programme where every judge gives competitor i the marks 90 - i, so
// each judge's order is the official one.
CalcCompetition agreeingCompetition(int n, int judges) {
    CalcCompetition c(CK_Single, 8, judges, false, false, true);
    for (int i = 1; i <= n; i++) {
        c.add();
        tsMarkLine a, b;
        clearMarkLine(&a);
        clearMarkLine(&b);
        a.Valid = b.Valid = 1;
        for (int j = 0; j < judges; j++) {
            a.Marks[j] = b.Marks[j] = static_cast<signed char>(90 - i);
        }
        setLongMarkLineA(c.competitor(i), &a);
        setLongMarkLineB(c.competitor(i), &b);
    }
    return c;
}

JudgeCheck checkOf(const cJudgesPlacement& p, int judge) {
    JudgeCheck jc;
    p.getJudgeCheck(judge, &jc);
    return jc;
}

TEST(JudgesPlacement, ExactAgreementWithTwelveAndWithTwo) {
    struct {
        int n;
        JudgeCheck want;
    } cases[] = {
        // 12 entries: m = 3, n = 10; all exact: 20 points x 50 / 10 = 100.
        {12, {{3, 10, 100, 0, 0, 0, 0}}},
        // 2 entries: m = n = 2; 4 points x 50 / 2 = 100.
        {2, {{2, 2, 100, 0, 0, 0, 0}}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.n);
        CalcCompetition c = agreeingCompetition(tc.n, 2);
        const Erg& erg = c.result(3);
        cJudgesPlacement p;
        p.calcAllJudgePlacements(c.kda.get(), c.tene.get(), &erg, 3, 0);
        for (int j = 1; j <= 2; j++) {
            const JudgeCheck jc = checkOf(p, j);
            for (int i = 0; i < JC_ITEMS; i++) {
                EXPECT_EQ(jc.item[i], tc.want.item[i]) << "judge " << j << " item " << i;
            }
        }
        EXPECT_EQ(p.placeOfSkaterByJudge(1, tc.n), tc.n);
    }
}

// Short programme (criteria: short sum, then short B): judge 1 gives A and B the same sum and the same B
// mark, so they share his first place; judge 2 sees the same sum but a higher B mark for B.
TEST(JudgesPlacement, ShortProgrammeBySumThenBMark) {
    CalcCompetition c(CK_Single, 8, 2, false, true, false);
    c.setShort(c.add(), {{50, 50}, {52, 48}});
    c.setShort(c.add(), {{50, 50}, {50, 50}});
    c.setShort(c.add(), {{40, 40}, {40, 40}});
    const Erg& erg = c.result(2);
    cJudgesPlacement p;
    p.calcAllJudgePlacements(c.kda.get(), c.tene.get(), &erg, 2, 0);
    EXPECT_EQ(p.placeOfSkaterByJudge(1, 1), 1);
    EXPECT_EQ(p.placeOfSkaterByJudge(1, 2), 1);
    EXPECT_EQ(p.placeOfSkaterByJudge(1, 3), 3);
    EXPECT_EQ(p.placeOfSkaterByJudge(2, 2), 1);
    EXPECT_EQ(p.placeOfSkaterByJudge(2, 1), 2);
}

TEST(JudgesPlacement, ResultTypeWithoutCriteriaLeavesEverythingZeroAndACallStartsFresh) {
    CalcCompetition c = agreeingCompetition(4, 3);
    const Erg& erg = c.result(3);
    cJudgesPlacement p;
    p.calcAllJudgePlacements(c.kda.get(), c.tene.get(), &erg, 3, 0);
    ASSERT_EQ(p.placeOfSkaterByJudge(1, 4), 4);
    p.calcAllJudgePlacements(c.kda.get(), c.tene.get(), &erg, 7, 0);  // elimination: no criteria
    EXPECT_EQ(p.placeOfSkaterByJudge(1, 4), 0);
    EXPECT_EQ(checkOf(p, 1).item[JC_TOP3_HITS], 0);
}

TEST(JudgesPlacement, PartKindOutsideOneToSixThrows) {
    CalcCompetition c = agreeingCompetition(2, 1);
    cJudgesPlacement p;
    for (int kind : {0, 7, 8}) {
        try {
            JudgesPlacement::calcJudgePlacement(&p, c.kda.get(), c.tene.get(), 1, kind, 3, 8, 0);
            ADD_FAILURE() << "no exception for part kind " << kind;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "JudgesPlacement::calcJudgePlacement: art");
        }
    }
}

}  // namespace
