/*
 * Maps set-up texts back to their header codes. Kind texts are looked up in the table of every
 * kind, and rule-set texts in kRuleSets, each by exact comparison in table order.
 */
#include "forms/models/compkinds.h"

#include <cassert>

#include "platform/sys/debug.h"

namespace {

// Imported rows may still name the older dance kinds, which the dialog no longer offers.
constexpr auto kEveryKindText =
    SetUpKindItems<std::size(kCompetitionKinds)>(&CompetitionKindInfo::newDialogText, false);

template <typename Table>
bool lookUp(const Table& table, std::string_view text, byte* out) {
    for (const CodedText& entry : table) {
        // The first entry with an equal text sets the code and ends the search.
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
    // An unknown text leaves *pCK untouched, so the caller's earlier value stays.
    if (lookUp(kEveryKindText, text, pCK)) {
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
