// The rule-table tie breaker: which rules each chain runs, in which order, the engine's conditions, and
// what happens to an inconsistent rule program.
#include <gtest/gtest.h>

#include <string>

#include "model/scoring/calc_tiebreak.h"
#include "model/scoring/tests/calc_fixture.h"
#include "platform/sys/notifier.h"

namespace {

// Two ranked entries, equal in every column; the table of victories is all zero.
struct TiedPair {
    TiedPair(int ergNum) : erg(new Erg()), tov(new Tov()) {
        ResetErg(erg.get(), ergNum);
        erg->AnzGewLf = 2;
        erg->entries[0].skater = 1;
        erg->entries[1].skater = 2;
        kda.CompetitorCount = 2;
    }
    tsKda kda{};
    std::unique_ptr<Erg> erg;
    std::unique_ptr<Tov> tov;
};

// A pair equal in everything runs the whole chain; the rule marks show which rules ran:
// 1 majority + 2 separate majority + 16 total victories + 32 points = 51, plus 4 for B long and 8 for
// B short where the chain consults them. Both end with the same place 1 and code 28.
TEST(MakePlacementCIPANew, EachChainRunsItsRules) {
    struct {
        int kind;
        int ergNum;
        int marks;
    } cases[] = {
        {CK_Single, 1, 51},        {CK_Single, 2, 59},          {CK_Single, 3, 55},
        {CK_Single, 4, 51},        {CK_Pairs, 5, 63},           {CK_Show, 6, 51},
        {CK_Quartets, 7, 51},      {CK_Precision, 8, 51},       {CK_Dance_new, 1, 51},
        {CK_SoloDance_new, 2, 59}, {CK_Dance_till_2015, 3, 55}, {CK_SoloDance_till_2015, 4, 59},
        {CK_Dance_new, 5, 51},     {CK_Dance_new, 6, 63},       {CK_Dance_new, 7, 51},
        {CK_Dance_new, 8, 51},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << tc.kind << " type " << tc.ergNum);
        TiedPair t(tc.ergNum);
        MakePlacementCIPANew(&t.kda, t.erg.get(), t.tov.get(), tc.kind);
        EXPECT_EQ(t.erg->sorted, 1);
        for (int k = 0; k < 2; k++) {
            EXPECT_EQ(t.erg->entries[k].value[COL_RULE_MARKS], tc.marks);
            EXPECT_EQ(t.erg->entries[k].place, 1);
            EXPECT_EQ(t.erg->entries[k].code, 28);
        }
    }
}

// Entry 1 is ahead on the B short total only, entry 2 on the B long total and on total victories: the
// first rule of the chain that sees a difference decides.
TEST(MakePlacementCIPANew, FirstDifferingRuleOfTheChainDecides) {
    struct {
        int kind;
        int ergNum;
        int winner;
        int code;
        int marks;
    } cases[] = {
        {CK_Single, 5, 2, 22, 1 | 2 | 4},               // B long before B short
        {CK_Single, 2, 1, 24, 1 | 2 | 8},               // B short, then total victories
        {CK_Single, 1, 2, 26, 1 | 2 | 16},              // straight to total victories
        {CK_Dance_new, 5, 2, 26, 1 | 2 | 16},           // dance: the B totals are not consulted
        {CK_Dance_new, 4, 1, 24, 1 | 2 | 8},            //
        {CK_Dance_till_2015, 6, 2, 22, 1 | 2 | 4},      // dance combination: B long before B short
        {CK_SoloDance_till_2015, 2, 1, 24, 1 | 2 | 8},  //
        {CK_Show, 6, 2, 26, 1 | 2 | 16},                // standard combination: no B totals
        {CK_Quartets, 4, 2, 26, 1 | 2 | 16},            //
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << tc.kind << " type " << tc.ergNum);
        TiedPair t(tc.ergNum);
        t.erg->entries[0].value[COL_B_SHORT] = 10;
        t.erg->entries[1].value[COL_B_LONG] = 10;
        t.erg->entries[1].value[COL_TOTAL_VICTORIES] = 5;
        MakePlacementCIPANew(&t.kda, t.erg.get(), t.tov.get(), tc.kind);
        EXPECT_EQ(t.erg->entries[0].skater, tc.winner);
        EXPECT_EQ(t.erg->entries[0].place, 1);
        EXPECT_EQ(t.erg->entries[1].place, 2);
        EXPECT_EQ(t.erg->entries[0].code, tc.code);
        EXPECT_EQ(t.erg->entries[1].code, tc.code);
        EXPECT_EQ(t.erg->entries[0].value[COL_RULE_MARKS], tc.marks);
    }
}

// Three tied on the majority score who each beat one of the others with J = 2 (20 each among
// themselves): the separate majority cannot separate them and hands the run on.
TEST(MakePlacementCIPANew, SeparateMajorityCycleGoesOn) {
    TiedPair t(1);
    t.erg->AnzGewLf = 3;
    t.erg->entries[2].skater = 3;
    t.kda.CompetitorCount = 3;
    tovCell(t.tov.get(), 1, 2) = 20;
    tovCell(t.tov.get(), 2, 3) = 20;
    tovCell(t.tov.get(), 3, 1) = 20;
    t.erg->entries[2].value[COL_TOTAL_VICTORIES] = 1;
    MakePlacementCIPANew(&t.kda, t.erg.get(), t.tov.get(), CK_Single);
    EXPECT_EQ(t.erg->entries[0].skater, 3);
    EXPECT_EQ(t.erg->entries[0].value[COL_SEPARATE], 20);
    EXPECT_EQ(t.erg->entries[0].code, 26);
    EXPECT_EQ(t.erg->entries[1].place, 2);
    EXPECT_EQ(t.erg->entries[2].place, 2);  // 1 and 2 stay equal to the end
}

// Rule 0 sorts by majority with a condition; a run of two goes to rule 1 (same places) when the
// condition holds and to rule 2 (nothing) otherwise.
TEST(RollTieBreaker, ConditionChoosesTheBranch) {
    struct {
        int condition;
        int place3;
    } cases[] = {{2, 2}, {0, 2}, {3, 3}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.condition);
        TiedPair t(3);
        t.erg->AnzGewLf = 3;
        t.erg->entries[2].skater = 3;
        t.erg->entries[0].value[COL_MAJORITY] = 20;
        RollTieBreaker tb;
        const int r0 = tb.GetNextRule(), r1 = tb.GetNextRule(), r2 = tb.GetNextRule();
        tb.EnterRule(r0, RollTieBreaker::RT_MajorityVictories, tc.condition, COL_MAJORITY, 0, r1, r2, 1,
                     true);
        tb.EnterRule(r1, RollTieBreaker::RT_SamePlaces, -1, 0, 0, r2, r2, 0, true);
        tb.run(t.erg.get(), t.tov.get(), 3);
        EXPECT_EQ(t.erg->entries[1].place, 2);
        EXPECT_EQ(t.erg->entries[2].place, tc.place3);
    }
}

TEST(RollTieBreaker, InconsistentProgramsThrow) {
    {
        RollTieBreaker tb;
        for (int i = 0; i < RollTieBreaker::MaxRules; i++) {
            EXPECT_EQ(tb.GetNextRule(), i);
        }
        try {
            tb.GetNextRule();
            ADD_FAILURE() << "no overflow";
        } catch (const RollTieBreaker::Fault& e) {
            EXPECT_STREQ(e.what(), "Rule table overflow\nin TieBreaker::GetNextRule.");
        }
        EXPECT_THROW(tb.EnterRule(16, 1, -1, 0, 0, 0, 0, 0, true), RollTieBreaker::Fault);
    }
    struct {
        int type;
        int falseBranch;
        const char* text;
    } cases[] = {
        {9, 1, "Internal error in TieBreaker::ApplyRule\nIllegal instruction in tie-breaking-queue"},
        {5, 0,
         "Internal error in TieBreaker::ApplyRule\nLevel is greater than 255, this seems to be an endless "
         "loop!"},
        {5, 16, "TieBreaker::ApplyRule: Range check error (var int step)"},
    };
    for (const auto& tc : cases) {
        TiedPair t(3);
        RollTieBreaker tb;
        tb.EnterRule(0, tc.type, -1, COL_TOTAL_VICTORIES, 26, 0, tc.falseBranch, 16, true);
        try {
            tb.run(t.erg.get(), t.tov.get(), 2);
            ADD_FAILURE() << "no fault for type " << tc.type;
        } catch (const RollTieBreaker::Fault& e) {
            EXPECT_STREQ(e.what(), tc.text);
        }
    }
}

// Faults of the placement are reported to the operator and leave an empty result of the type.
TEST(MakePlacementCIPANew, UnknownKindOrTypeIsReportedAndEmptiesTheResult) {
    struct {
        int kind;
        int ergNum;
        const char* text;
    } cases[] = {
        {9, 3,
         "Fatal error in MakePlacementCIPANew.\nFor this kind of competition no calculation\nmethod has been "
         "defined."},
        {CK_Single, 9, "Fatal error in MakePlacementCIPANew.\nWrong erg->index!"},
    };
    for (const auto& tc : cases) {
        RecordingNotifier notifier;
        TiedPair t(tc.ergNum);
        MakePlacementCIPANew(&t.kda, t.erg.get(), t.tov.get(), tc.kind);
        ASSERT_EQ(notifier.messages().size(), 1u);
        EXPECT_EQ(notifier.messages()[0].caption, " Internal Error ");
        EXPECT_EQ(notifier.messages()[0].text, tc.text);
        EXPECT_EQ(t.erg->AnzGewLf, 0);
        EXPECT_EQ(t.erg->index, tc.ergNum);
        EXPECT_EQ(t.erg->entries[0].skater, 0);
    }
}

}  // namespace
