#pragma once
// The rule-table tie breaker of calculation methods 6, 7 and 8: a small program of tie-breaking rules.
// The first rule orders the ranked entries by majority score; every run of equal values a rule finds is
// handed to the rule's false branch (or, when its condition on the size of the run holds, its true
// branch), down to a rule that gives the remaining ties the same place.
//
// An inconsistent rule program (more than 16 rules, a rule number outside 0..15, an unknown rule type, a
// nesting of 256 levels) throws RollTieBreaker::Fault; MakePlacementCIPANew reports it to
// the operator and leaves an empty result.
#include <stdexcept>

#include "model/records/result.h"
#include "model/records/types.h"

class RollTieBreaker {
  public:
    enum RuleType {
        RT_Nothing = 0,
        RT_MajorityVictories = 1,
        RT_SeparateMajorityVictories = 2,
        RT_BTotalsShort = 3,
        RT_BTotalsLong = 4,
        RT_TotalVictories = 5,
        RT_Points1 = 6,
        RT_Points2 = 7,
        RT_SamePlaces = 8,
    };
    static constexpr int MaxRules = 16;
    static constexpr int MaxLevel = 256;
    static constexpr int NoCondition = -1;

    struct Rule {
        int type;
        int condition;  // NoCondition, 0 (always the true branch) or a number of tied competitors
        int column;     // the result entries' value column the rule compares
        int code;       // decision code written into the entries (rule types 2..7)
        int trueBranch;
        int falseBranch;
        int mask;  // bits set in the rule-marks column of the entries handled
        byte descending;
    };

    class Fault : public std::logic_error {
      public:
        using std::logic_error::logic_error;
    };

    RollTieBreaker();

    // The next free rule number, 0 first.
    int GetNextRule();
    void EnterRule(int iRule, int iType, int iCondition, int iColumn, int iCode, int iTrueBranch,
                   int iFalseBranch, int iMask, bool bDescending);
    // Applies rule iRule to the entries iFirst..iLast.
    void ApplyRule(int iLevel, int iRule, int iFirst, int iLast);
    // Chooses the rule for the tie run iGlVon..iGlBis that rule iRule found in iFirst..iLast and applies
    // it one level deeper.
    void Dispatch(int iLevel, int iRule, int iFirst, int iLast, int iGlVon, int iGlBis);
    // Rule 0 over the ranked entries, iCount (the competition's competitors) bounding the sorts; then the
    // result is sorted.
    void run(Erg* pErg, const Tov* pTov, int iCount);

  private:
    void checkStep(const char* pszOperation, int iLevel, int iRule) const;

    Rule rules_[MaxRules];
    int rulesHandedOut_;
    Erg* pErg_;
    const Tov* pTov_;
    int count_;
};

// Placement of calculation methods 6, 7 and 8 by the rule-table tie breaker.
void MakePlacementCIPANew(const tsKda* pKda, Erg* pErg, const Tov* pTov, int iWettbewerb);
