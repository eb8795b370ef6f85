#pragma once
// The rule sets (the header's calculation method): one row per method a competition file may hold, with
// what the program asks about a rule set, so that each fact is stated once. The scoring's rules stay
// code; they choose by the columns here.
#include <cstddef>
#include <iterator>

#include "model/records/types.h"

// The table of criteria a rule set compares two competitors by; the scoring holds the tables.
enum class CriteriaTable : byte { None, WokOld, CipaOld, Isu, Cipa, Wok, Wok99 };

// How the scoring places the ranked competitors of a result.
enum class Placement : byte {
    None,              // no placement step: the result stays empty
    NotCalculated,     // the result is cleared before anything is compared; the table of victories stays
    MajorityChain,     // the majority chain
    SeparateMajority,  // the separate-majority chain
    RuleTable,         // the rule-table tie breaker
};

struct RuleSetInfo {
    int method;                  // the header's `CalcMethod`; the rows stand in this order
    bool international;          // lists in both languages and by nation, English names towards the
                                 // judging servers, judges' forms in the second language, the
                                 // all-parts draw predrawn by nation
    bool secondLanguage;         // a single report text is taken in the second language
    bool earlyDanceStart;        // the rotation of the compulsory order gives its longer blocks to the
                                 // first elements
    int highestDanceMark;        // the highest mark of a dance, from which the relations' top sums are
                                 // counted (free skating is marked up to 10 under every rule set)
    bool drawAssociations;       // the all-parts draw reads the club field as the competitors'
                                 // associations and, unless international, predraws by them
    bool associationsOnNewFile;  // a new competition file starts with its lists showing associations
    const char* setUpName;       // the name the set-up pages offer the rule set under; empty where they
                                 // do not offer it
    CriteriaTable criteria;      // what two competitors are compared by
    Placement placement;         // how the ranked competitors are placed
};

// Columns: method, international, second language, early dance start, highest dance mark, draw
// associations, associations on a new file, set-up name, criteria, placement.
// clang-format off
inline constexpr RuleSetInfo kRuleSetTable[] = {
    {0, false, false, false, 6, true, false, "", CriteriaTable::WokOld, Placement::MajorityChain},
    {1, false, false, false, 6, true, false, "", CriteriaTable::CipaOld, Placement::SeparateMajority},
    {2, true, true, true, 10, false, false, "", CriteriaTable::CipaOld, Placement::SeparateMajority},
    {3, false, false, false, 6, true, false, "", CriteriaTable::None, Placement::None},
    {4, false, true, false, 6, false, false, "", CriteriaTable::None, Placement::None},
    {5, false, true, false, 6, false, false, "", CriteriaTable::Isu, Placement::NotCalculated},
    {6, true, true, true, 10, false, false, "International", CriteriaTable::Cipa, Placement::RuleTable},
    {7, false, false, false, 6, true, false, "", CriteriaTable::Wok, Placement::RuleTable},
    {8, false, false, true, 10, true, true, "German", CriteriaTable::Wok99, Placement::RuleTable},
    {9, false, true, false, 6, false, false, "Code of Points 2012 Variant 1", CriteriaTable::None,
     Placement::None},
    {10, false, true, false, 6, false, false, "Code of Points 2012 Variant 2", CriteriaTable::None,
     Placement::None},
};
// clang-format on

// What a method this program does not know answers: reported in the second language like the later
// rule sets, and nothing else.
inline constexpr RuleSetInfo kUnknownRuleSet = {
    -1, false, true, false, 6, false, false, "", CriteriaTable::None, Placement::None};

constexpr int kRuleSetCount = static_cast<int>(std::size(kRuleSetTable));

// The row of a method; nullptr for a method that is no rule set of this program.
constexpr const RuleSetInfo* findRuleSet(int method) {
    return method >= 0 && method < kRuleSetCount ? &kRuleSetTable[method] : nullptr;
}

constexpr bool isKnownRuleSet(int method) {
    return findRuleSet(method) != nullptr;
}

// The row of a method, or kUnknownRuleSet.
constexpr const RuleSetInfo& ruleSetOf(int method) {
    const RuleSetInfo* info = findRuleSet(method);
    return info != nullptr ? *info : kUnknownRuleSet;
}

constexpr bool isInternationalCalcMethod(int method) {
    return ruleSetOf(method).international;
}

static_assert(
    [] {
        for (int m = 0; m < kRuleSetCount; ++m) {
            if (kRuleSetTable[m].method != m) {
                return false;
            }
        }
        return true;
    }(),
    "the rows of the rule sets stand in the order of their methods");
