// Placement of the classic calculation methods: 0 (majority chain) and 1, 2 (separate-majority chain).
//
// Their tie rules are not built yet. Until they are, the ranked entries keep what CalcPartResult gave
// them before this step: the order by majority score and the places 1..AnzGewLf, so competitors with
// equal majority scores are numbered one after the other in competitor order, not yet separated.
#include <cassert>

#include "platform/sys/debug.h"
#include "rolcalc.h"

void MakePlacementMD(const tsKda* pKda, Erg* pErg, const Tov* pTov) {
    assert(pKda != NULL && pErg != NULL && pTov != NULL);
    DebugPrintf("MakePlacementMD: Gleichstaende werden nicht aufgeloest\n");
}

void MakePlacementSMD(const tsKda* pKda, Erg* pErg, const Tov* pTov) {
    assert(pKda != NULL && pErg != NULL && pTov != NULL);
    DebugPrintf("MakePlacementSMD: Gleichstaende werden nicht aufgeloest\n");
}
