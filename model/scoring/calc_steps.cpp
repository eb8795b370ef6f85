// The steps that the dispatcher and the placement chains share.
#include "model/scoring/calc_steps.h"

#include <cassert>
#include <cstring>

#include "model/scoring/calcutil.h"
#include "platform/sys/debug.h"

// The memset clears the index along with every other field, so the index has to be restored after
// it; the other head fields and every entry end up 0.
void ResetErg(Erg* pErg, int iErgNum) {
    assert(pErg != NULL);
    std::memset(pErg, 0, sizeof *pErg);
    pErg->index = static_cast<int16>(iErgNum);
}

void SortByScore(Erg* pErg) {
    assert(pErg != NULL);
    // AnzGewLf is capped at TMaxTene so that the sort never reaches past the entry array.
    const int count = pErg->AnzGewLf < TMaxTene ? pErg->AnzGewLf : TMaxTene;
    SortByColumn(pErg, true, COL_MAJORITY, 1, count, TMaxTene);
    pErg->sorted = 1;
}

void CalcTiesSmd(Erg* pErg, const Tov* pTov, int iFirst, int iLast, int iColumn) {
    assert(pErg != NULL);
    assert(pTov != NULL);
    assert(iColumn >= 0 && iColumn < ERG_VALUE_COLUMNS);
    DebugPrintf("\nCalcTiesSmd von %d bis %d pos %d\n", iFirst, iLast, iColumn);
    // For each entry k in the range, the loop sums the table of victories over its own skater
    // against every other skater of the range. For example, with range 3..5, entry 3 gets
    // tovCell(s3, s4) + tovCell(s3, s5). When iFirst > iLast nothing is written.
    for (int k = iFirst; k <= iLast; k++) {
        tsErgEntry& entry = ergEntry(pErg, k);
        int ties = 0;
        for (int m = iFirst; m <= iLast; m++) {
            if (m != k) {
                ties += tovCell(pTov, entry.skater, ergEntry(pErg, m).skater);
            }
        }
        entry.value[iColumn] = static_cast<int16>(ties);
        DebugPrintf("%d  %d  Ties: %d\n", k, entry.skater, ties);
    }
}
