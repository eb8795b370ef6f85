/*
 * Maps a competition header to the stored ranking that its group draw follows, using the kind's
 * draw-ranking titles and the part flags, and maps a calculation method to the predraw keys of its
 * rule set.
 */
#include "model/draw/drawrules.h"

#include <cassert>

#include "model/records/kinds.h"
#include "model/records/rulesets.h"

DrawRanking chooseDrawRanking(const tsKda* pKda) {
    assert(pKda != NULL);
    const CompetitionKindInfo* info = findCompetitionKind(pKda->Wettbewerb);
    if (info == nullptr) {
        return {0, ""};
    }
    const KindDrawRankings& titles = info->drawRankings;
    const bool compulsory = pKda->PartFlags[PART_COMPULSORY] != 0;
    const bool shortPart = pKda->PartFlags[PART_SHORT] != 0;
    // An empty combined title means the kind keeps these parts apart, so the short part is tried
    // alone next.
    if (compulsory && shortPart && *titles.combined != '\0') {
        return {4, titles.combined};
    }
    if (shortPart && *titles.shortPart != '\0') {
        return {2, titles.shortPart};
    }
    if (compulsory) {
        return {1, titles.compulsory};
    }
    return {0, ""};
}

PredrawKeys predrawKeysOf(int calcMethod) {
    const RuleSetInfo& rules = ruleSetOf(calcMethod);
    return {rules.international, rules.drawAssociations};
}
