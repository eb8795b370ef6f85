#include "forms/models/compkinds.h"

#include <cassert>

#include "platform/sys/debug.h"

namespace {

constexpr CodedText kOlderKinds[] = {
    {"Dance till 2015", CK_Dance_till_2015},
    {"Solodance till 2015", CK_SoloDance_till_2015},
};

template <size_t N>
bool lookUp(const CodedText (&table)[N], std::string_view text, byte* out) {
    for (const CodedText& entry : table) {
        if (text == entry.text) {
            *out = entry.code;
            return true;
        }
    }
    return false;
}

}  // namespace

bool StringToCompKind(std::string_view text, byte* pCK) {
    assert(pCK != NULL);
    if (lookUp(kNewCompetitionKinds, text, pCK) || lookUp(kOlderKinds, text, pCK)) {
        return true;
    }
    DebugPrintf("StringToCompKind: unknown string\n");
    return false;
}

bool StringToCalcMethod(std::string_view text, byte* pCM) {
    assert(pCM != NULL);
    if (lookUp(kRuleSets, text, pCM)) {
        return true;
    }
    DebugPrintf("StringToCalcMethod: unknown calculation method\n");
    return false;
}
