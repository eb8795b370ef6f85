// The rule-table tie breaker and the placement of calculation methods 6, 7 and 8.
#include "model/scoring/calc_tiebreak.h"

#include <cassert>
#include <string>

#include "model/records/kinds.h"
#include "model/scoring/calc_steps.h"
#include "model/scoring/calcutil.h"
#include "platform/sys/debug.h"
#include "platform/sys/notifier.h"

namespace {

// Holds the pair of trace formats for one rule type: the heading printed before the search and the
// line printed for each equal run found.
struct tsRuleTexts {
    const char* pszSearching;
    const char* pszEquality;
};

// Trace lines of the searching rule types 1..7.
constexpr tsRuleTexts kRuleTexts[] = {
    {nullptr, nullptr},
    {"Searching for same Majority Victories\n", "MD: Equality found %3d %3d"},
    {"Searching for same Separate Majority Victories\n", "SMD: Equality found %3d %3d\n"},
    {"Searching for same B Totals of the Short\n", "B-Short: Equality found %3d %3d\n"},
    {"Searching for same B Totals of the Long\n", "B-Long: Equality found %3d %3d\n"},
    {"Searching for same Total Victories\n", "Total victories: Equality found %3d %3d\n"},
    {"Searching for same Points (1)\n", "Points (1): Equality found %3d %3d\n"},
    {"Searching for same Points (2)\n", "Points (2): Equality found %3d %3d\n"},
};

// Prints the trace line first and then throws the Fault. Because the function never returns,
// GetNextRule may end without a return statement.
[[noreturn]] void fault(const char* pszTrace, const std::string& text) {
    DebugPrintf("%s", pszTrace);
    throw RollTieBreaker::Fault(text);
}

}  // namespace

// The value-initialised rule table makes every rule type 0 (RT_Nothing), so a rule number that is
// handed out but never entered does nothing when ApplyRule reaches it.
RollTieBreaker::RollTieBreaker() : rules_{}, rulesHandedOut_(0), pErg_(nullptr), pTov_(nullptr), count_(0) {}

// Hands out the numbers 0..15 in call order. The seventeenth call throws a Fault.
int RollTieBreaker::GetNextRule() {
    if (rulesHandedOut_ < MaxRules) {
        return rulesHandedOut_++;
    }
    fault("\nRule table overflow in TieBreaker::GetNextRule\n",
          "Rule table overflow\nin TieBreaker::GetNextRule.");
}

void RollTieBreaker::EnterRule(int iRule, int iType, int iCondition, int iColumn, int iCode, int iTrueBranch,
                               int iFalseBranch, int iMask, bool bDescending) {
    // Only the rule number is checked here. Type, condition and branches are accepted as given and
    // are checked when ApplyRule and Dispatch reach them.
    if (iRule < 0 || iRule >= MaxRules) {
        fault("\nRule table overflow in TieBreaker::EnterRule\n",
              "Rule table overflow\nin TieBreaker::EnterRule.");
    }
    rules_[iRule] = Rule{iType,       iCondition,   iColumn, iCode,
                         iTrueBranch, iFalseBranch, iMask,   static_cast<byte>(bDescending ? 1 : 0)};
}

// Each Dispatch raises the level by one. A cycle of branches therefore ends with a Fault at level
// 256 instead of recursing without limit. The rule index is checked before rules_ is read.
void RollTieBreaker::checkStep(const char* pszOperation, int iLevel, int iRule) const {
    if (iLevel >= MaxLevel) {
        DebugPrintf("Internal error in %s\n", pszOperation);
        fault("Level is greater than 255, this seems to be an endless loop!\n",
              std::string("Internal error in ") + pszOperation +
                  "\nLevel is greater than 255, this seems to be an endless loop!");
    }
    if (iRule < 0 || iRule >= MaxRules) {
        const std::string text = std::string(pszOperation) + ": Range check error (var int step)";
        fault((text + "\n").c_str(), text);
    }
}

void RollTieBreaker::ApplyRule(int iLevel, int iRule, int iFirst, int iLast) {
    checkStep("TieBreaker::ApplyRule", iLevel, iRule);
    const Rule& rule = rules_[iRule];
    if (rule.type == RT_Nothing) {
        return;
    }
    if (rule.type == RT_SamePlaces) {
        DebugPrintf("Assigning same places %3d %3d\n", iFirst, iLast);
        SamePlace(pErg_, iFirst, iLast);
        return;
    }
    // This check comes after the two special cases, so only types 1..7 can reach the kRuleTexts
    // lookup; index 0 is never read.
    if (rule.type < RT_Nothing || rule.type > RT_SamePlaces) {
        DebugPrintf("Internal error in TieBreaker::ApplyRule\n");
        fault("Illegal instruction in tie-breaking-queue\n",
              "Internal error in TieBreaker::ApplyRule\nIllegal instruction in tie-breaking-queue");
    }
    const tsRuleTexts& texts = kRuleTexts[rule.type];
    DebugPrintf("%s", texts.pszSearching);
    // The victories inside the range are written into the rule's column before the first sort,
    // because the sort orders by that column.
    if (rule.type == RT_SeparateMajorityVictories) {
        CalcTiesSmd(pErg_, pTov_, iFirst, iLast, rule.column);
    }
    // Each pass sorts and numbers only s..iLast, so the places that a nested rule gave to an
    // earlier run are kept. Example: values 30,20,20,20,10,10 over 1..6. The first run is 2..4 and
    // is dispatched, then next = 5. The next pass re-sorts 5..6 and dispatches run 5..6. Then s =
    // 7 and the loop ends.
    int s = iFirst;
    while (s <= iLast) {
        SortByColumn(pErg_, rule.descending != 0, rule.column, s, iLast, count_);
        NumberPlaces(pErg_, s, iLast);
        for (int k = s; k <= iLast; k++) {
            tsErgEntry& entry = ergEntry(pErg_, k);
            // A majority-victories rule leaves the decision code alone; every rule still ORs its
            // mask into the rule-marks column.
            if (rule.type != RT_MajorityVictories) {
                entry.code = static_cast<int16>(rule.code);
            }
            entry.value[COL_RULE_MARKS] = static_cast<int16>(entry.value[COL_RULE_MARKS] | rule.mask);
        }
        int glVon = 0;
        int glBis = 0;
        int next = 0;
        if (FindTieRun(pErg_, s, iLast, &glVon, &glBis, &next, rule.column)) {
            DebugPrintf(texts.pszEquality, glVon, glBis);
            Dispatch(iLevel, iRule, iFirst, iLast, glVon, glBis);
        }
        // When FindTieRun finds no run, next is iLast + 1, which ends the loop.
        s = next;
    }
}

void RollTieBreaker::Dispatch(int iLevel, int iRule, int iFirst, int iLast, int iGlVon, int iGlBis) {
    checkStep("TieBreaker::Dispatch", iLevel, iRule);
    const Rule& rule = rules_[iRule];
    // The false branch is the default. NoCondition (-1) skips the test, 0 always takes the true
    // branch, and a positive condition takes it only when the run has exactly that many entries.
    // Example: condition 2 with run 3..4 gives tied = 2, so the true branch is taken.
    int next = rule.falseBranch;
    if (rule.condition >= 0) {
        DebugPrintf("Condition is present.\n");
        const int tied = iGlBis - iGlVon + 1;
        // Only traces that the run is smaller than the range; the choice of branch does not depend
        // on it.
        if (tied < iLast - iFirst + 1) {
            DebugPrintf("Number of tied contestants decreased.\n");
        }
        if (rule.condition == 0) {
            DebugPrintf("Thats enugh for applying the true branch.\n");
            next = rule.trueBranch;
        } else if (rule.condition == tied) {
            DebugPrintf("Number of tied contestants is %i.\n", tied);
            next = rule.trueBranch;
        }
    }
    ApplyRule(iLevel + 1, next, iGlVon, iGlBis);
}

// The records and the count are kept in members so that the recursive ApplyRule and Dispatch can
// reach them. count_ is the iBound of every SortByColumn, so only entries within 1..count_ move.
void RollTieBreaker::run(Erg* pErg, const Tov* pTov, int iCount) {
    assert(pErg != NULL);
    assert(pTov != NULL);
    pErg_ = pErg;
    pTov_ = pTov;
    count_ = iCount;
    // Rule 0 covers the ranked entries, capped at TMaxTene like SortByScore.
    const int ranked = pErg->AnzGewLf < TMaxTene ? pErg->AnzGewLf : TMaxTene;
    ApplyRule(0, 0, 1, ranked);
    pErg->sorted = 1;
}

namespace {

enum ChainKind { CHAIN_STANDARD, CHAIN_DANCE, CHAIN_NONE };

// Free skating uses the standard chain and every other known discipline uses the dance chain. An
// unknown kind gives CHAIN_NONE, which MakePlacementCIPANew reports.
ChainKind chainOf(int iWettbewerb) {
    const CompetitionKindInfo* info = findCompetitionKind(iWettbewerb);
    if (info == nullptr) {
        return CHAIN_NONE;
    }
    return info->discipline == KindDiscipline::FreeSkating ? CHAIN_STANDARD : CHAIN_DANCE;
}

// Rule numbers as MakePlacementCIPANew hands them out.
enum { R0, R1, R2, R3, R4, R5, R6, R7, R8, RULES_USED };

// Which rule follows the Separate Majority Victories rule (R1) and which the B Totals of the Long (R2),
// by chain and result type 1..8.
struct tsChainStep {
    // Both fields hold R numbers, which the caller maps through rule[]. Example: standard chain,
    // result type 5 has afterR1 = R2 and afterR2 = R3, giving SMD, then B long, then B short, then
    // R4.
    int afterR1;
    int afterR2;
};
// clang-format off
constexpr tsChainStep kChains[2][ERG_NUM_MAX + 1] = {
    // standard: 1, 4, 6, 7, 8 -> total victories; 2 -> B short; 3 -> B long; 5 -> B long, B short
    {{R4, R4}, {R4, R4}, {R3, R4}, {R2, R4}, {R4, R4}, {R2, R3}, {R4, R4}, {R4, R4}, {R4, R4}},
    // dance: 1, 5, 7, 8 -> total victories; 2, 4 -> B short; 3 -> B long; 6 -> B long, B short
    {{R4, R4}, {R4, R4}, {R3, R4}, {R2, R4}, {R3, R4}, {R4, R4}, {R2, R3}, {R4, R4}, {R4, R4}},
};
// clang-format on

void reportAndEmpty(Erg* pErg, const char* pszCaption, const std::string& text) {
    // Clears the result but keeps its own index, so the caller still knows which result type is
    // empty.
    Notify(pszCaption, text);
    ResetErg(pErg, pErg->index);
}

}  // namespace

void MakePlacementCIPANew(const tsKda* pKda, Erg* pErg, const Tov* pTov, int iWettbewerb) {
    assert(pKda != NULL);
    assert(pErg != NULL);
    assert(pTov != NULL);
    const ChainKind chain = chainOf(iWettbewerb);
    if (chain == CHAIN_NONE) {
        reportAndEmpty(pErg, " Internal Error ",
                       "Fatal error in MakePlacementCIPANew.\nFor this kind of competition no calculation\n"
                       "method has been defined.");
        return;
    }
    // The index is checked before the kChains row is read, so row 0 and rows past ERG_NUM_MAX are
    // never used.
    if (pErg->index < 1 || pErg->index > ERG_NUM_MAX) {
        reportAndEmpty(pErg, " Internal Error ", "Fatal error in MakePlacementCIPANew.\nWrong erg->index!");
        return;
    }
    const tsChainStep& step = kChains[chain][pErg->index];
    try {
        RollTieBreaker breaker;
        int rule[RULES_USED];
        // On a fresh breaker these are 0..8, so rule[Rn] equals n. R8 is handed out but never
        // entered and stays RT_Nothing.
        for (int& r : rule) {
            r = breaker.GetNextRule();
        }
        constexpr int none = RollTieBreaker::NoCondition;
        using TB = RollTieBreaker;
        // None of these rules has a condition, so Dispatch always follows the false branch and the
        // true branch R8 is not reached. The chain runs R0, R1, the steps chosen by the table, R4,
        // R5, R6, then R7, which gives the remaining ties the same place.
        breaker.EnterRule(rule[R0], TB::RT_MajorityVictories, none, COL_MAJORITY, 0, rule[R8], rule[R1], 1,
                          true);
        breaker.EnterRule(rule[R1], TB::RT_SeparateMajorityVictories, none, COL_SEPARATE, 1, rule[R8],
                          rule[step.afterR1], 2, true);
        breaker.EnterRule(rule[R2], TB::RT_BTotalsLong, none, COL_B_LONG, 22, rule[R8], rule[step.afterR2], 4,
                          true);
        breaker.EnterRule(rule[R3], TB::RT_BTotalsShort, none, COL_B_SHORT, 24, rule[R8], rule[R4], 8, true);
        breaker.EnterRule(rule[R4], TB::RT_TotalVictories, none, COL_TOTAL_VICTORIES, 26, rule[R8], rule[R5],
                          16, true);
        // R5 and R6 set the same mask bit, 32.
        breaker.EnterRule(rule[R5], TB::RT_Points1, none, COL_POINTS_1, 28, rule[R8], rule[R6], 32, true);
        breaker.EnterRule(rule[R6], TB::RT_Points2, none, COL_POINTS_2, 28, rule[R8], rule[R7], 32, true);
        breaker.EnterRule(rule[R7], TB::RT_SamePlaces, none, COL_MAJORITY, 28, rule[R8], rule[R8], 0, true);
        breaker.run(pErg, pTov, calcCompetitorCount(pKda));
    } catch (const RollTieBreaker::Fault& e) {
        reportAndEmpty(pErg, " Internal error ", e.what());
    }
}
