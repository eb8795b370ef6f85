#pragma once
// The texts under which the set-up pages offer competition kinds and rule sets, and their codes in
// the competition header.
#include <array>
#include <iterator>
#include <string_view>

#include "model/records/kinds.h"
#include "model/records/rulesets.h"

// A kind text of the new-competition dialog (and the two older dance texts it no longer offers):
// true and *pCK set, else traces and leaves *pCK alone. Exact, case-sensitive.
bool StringToCompKind(std::string_view text, byte* pCK);
// A rule-set text: true and *pCM set, else traces and leaves *pCM alone.
bool StringToCalcMethod(std::string_view text, byte* pCM);

struct CodedText {
    const char* text;
    byte code;
};

// The kinds of the set-up pages from the table of kinds, each at its set-up item, under the text the
// member names; with offeredOnly, only the kinds a new competition may take.
template <size_t N>
constexpr std::array<CodedText, N> SetUpKindItems(const char* CompetitionKindInfo::*text, bool offeredOnly) {
    std::array<CodedText, N> items{};
    for (const CompetitionKindInfo& info : kCompetitionKinds) {
        if (info.offeredForNew || !offeredOnly) {
            items[info.setUpItem] = CodedText{info.*text, static_cast<byte>(info.kind)};
        }
    }
    return items;
}

constexpr size_t CountNewCompetitionKinds() {
    size_t count = 0;
    for (const CompetitionKindInfo& info : kCompetitionKinds) {
        count += info.offeredForNew ? 1 : 0;
    }
    return count;
}

// The kind texts the new-competition dialog offers, in its order.
constexpr auto kNewCompetitionKinds =
    SetUpKindItems<CountNewCompetitionKinds()>(&CompetitionKindInfo::newDialogText, true);
constexpr size_t CountSetUpRuleSets() {
    size_t count = 0;
    for (const RuleSetInfo& info : kRuleSetTable) {
        count += *info.setUpName != '\0' ? 1 : 0;
    }
    return count;
}

// The rule sets both pages offer, from the table of rule sets in the order of their methods.
constexpr auto kRuleSets = [] {
    std::array<CodedText, CountSetUpRuleSets()> items{};
    size_t item = 0;
    for (const RuleSetInfo& info : kRuleSetTable) {
        if (*info.setUpName != '\0') {
            items[item++] = CodedText{info.setUpName, static_cast<byte>(info.method)};
        }
    }
    return items;
}();
// The kind items of the details page, in its order (not the code order).
constexpr auto kDetailsKinds =
    SetUpKindItems<std::size(kCompetitionKinds)>(&CompetitionKindInfo::detailsText, false);

// The item of a code in one of these tables, or -1.
template <typename Table>
constexpr int ItemOfCode(const Table& table, int code) {
    for (size_t i = 0; i < std::size(table); ++i) {
        if (table[i].code == code) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
