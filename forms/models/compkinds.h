#pragma once
// The texts under which the set-up pages offer competition kinds and rule sets, and their codes in
// the competition header.
#include <string_view>

#include "model/records/types.h"

// A kind text of the new-competition dialog (and the two older dance texts it no longer offers):
// true and *pCK set, else traces and leaves *pCK alone. Exact, case-sensitive.
bool StringToCompKind(std::string_view text, byte* pCK);
// A rule-set text: true and *pCM set, else traces and leaves *pCM alone.
bool StringToCalcMethod(std::string_view text, byte* pCM);

struct CodedText {
    const char* text;
    byte code;
};

// The kind texts the new-competition dialog offers, in its order.
constexpr CodedText kNewCompetitionKinds[] = {
    {"Singles", CK_Single},          {"Pairs", CK_Pairs},         {"Dance", CK_Dance_new},
    {"Quartets", CK_Quartets},       {"Precision", CK_Precision}, {"Show", CK_Show},
    {"Solodance", CK_SoloDance_new},
};
// The rule sets both pages offer, in their order.
constexpr CodedText kRuleSets[] = {
    {"International", 6},
    {"German", 8},
    {"Code of Points 2012 Variant 1", 9},
    {"Code of Points 2012 Variant 2", 10},
};
// The kind items of the details page, in its order (not the code order).
constexpr CodedText kDetailsKinds[] = {
    {"Single", CK_Single},
    {"Pairs", CK_Pairs},
    {"Dance", CK_Dance_new},
    {"Quartets", CK_Quartets},
    {"Precision", CK_Precision},
    {"Show", CK_Show},
    {"Solo Dance", CK_SoloDance_new},
    {"Dance till 2015", CK_Dance_till_2015},
    {"Solo Dance till 2015", CK_SoloDance_till_2015},
};

// The item of a code in one of these tables, or -1.
template <size_t N>
constexpr int ItemOfCode(const CodedText (&table)[N], int code) {
    for (size_t i = 0; i < N; ++i) {
        if (table[i].code == code) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
