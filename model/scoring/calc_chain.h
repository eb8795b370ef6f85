#pragma once
// Pieces shared by the majority chains of the placement (calculation methods 0, 1 and 2): the
// decision code of a range, the records a chain works on and the walk over the runs of equal
// majority scores.
#include "model/scoring/calc_steps.h"
#include "model/scoring/calcutil.h"
#include "platform/sys/debug.h"

namespace majority_chain {

// Writes the decision code into the entries iFirst..iLast.
inline void setCode(Erg* pErg, int iFirst, int iLast, int iCode) {
    for (int k = iFirst; k <= iLast; k++) {
        ergEntry(pErg, k).code = static_cast<int16>(iCode);
    }
}

class Chain {
  protected:
    Chain(const tsKda* pKda, Erg* pErg, const Tov* pTov)
        : kda_(pKda), erg_(pErg), tov_(pTov), bound_(calcCompetitorCount(pKda)) {}

    // Orders the range by the column, highest first, and numbers its places.
    void sortAndNumber(int iColumn, int a, int b) {
        SortByColumn(erg_, true, iColumn, a, b, bound_);
        NumberPlaces(erg_, a, b);
    }

    // Hands every run of equal majority scores among the ranked entries to onRun(von, bis). With
    // traceEachStep the ranges without a tie and every step on are traced as well.
    template <class OnRun>
    void forEachMajorityRun(bool traceEachStep, OnRun onRun) {
        const int last = erg_->AnzGewLf;
        int s = 1;
        while (s <= last) {
            int von = 0, bis = 0, next = 0;
            if (FindTieRun(erg_, s, last, &von, &bis, &next, COL_MAJORITY)) {
                DebugPrintf("MD: Gleichheit gefunden %d %d\n", von, bis);
                onRun(von, bis);
            } else if (traceEachStep) {
                DebugPrintf("MD: keine Gleichheit %d %d\n", s, last);
            }
            if (traceEachStep) {
                DebugPrintf("MD: NEXT Parameter / Term. %d %d\n", next, last);
            }
            s = next;
        }
    }

    const tsKda* kda_;
    Erg* erg_;
    const Tov* tov_;
    int bound_;
};

}  // namespace majority_chain

// Placement of the classic methods: the ranked entries arrive ordered by majority score and numbered
// 1..AnzGewLf with columns 2..6 filled; these resolve the runs of equal majority scores, by the majority
// chain (method 0) or the separate-majority chain (methods 1 and 2).
void MakePlacementMD(const tsKda* pKda, Erg* pErg, const Tov* pTov);
void MakePlacementSMD(const tsKda* pKda, Erg* pErg, const Tov* pTov);
