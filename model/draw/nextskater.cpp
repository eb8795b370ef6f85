/*
 * Proposes whose marks are due next by walking a part's skating order and checking each
 * competitor's stored sum line, figure marks and call-back flag. NeuerLaeuferVorschlag covers the
 * short and long parts and borrows the rotated compulsory order when the short part has none.
 * NeLfVor walks the compulsory order figure by figure. Both only write through the pointers they
 * are given, and both trace an error when the proposal is 0.
 */
#include "model/draw/nextskater.h"

#include <cassert>

#include "model/draw/orderutil.h"
#include "model/records/kinds.h"
#include "model/records/resulttype.h"
#include "platform/sys/debug.h"

namespace {

// The competitor at position d (1-based) of a segment's order; 0 outside the order or the records.
int skaterAt(const tsKda* pKda, Segment segment, int d) {
    // A stored value outside 1..TMaxTene counts as a gap too, so a nonzero result can always index
    // pTene with c - 1.
    if (d < 1 || d > TMaxTene) {
        return 0;
    }
    const int c = pKda->SkatingOrder[segment][d - 1];
    return c >= 1 && c <= TMaxTene ? c : 0;
}

}  // namespace

namespace RolInputUtil {

void NeuerLaeuferVorschlag(const tsKda* pKda, const tsTeilnehmer* pTene, int* piSkater, int part) {
    // Every number but the short part's proposes in the long part.
    const Segment orderSegment = segmentOfNumber(part) == PART_SHORT ? PART_SHORT : PART_LONG;
    assert(pKda != NULL && pTene != NULL);
    const int sumIndex = totalsIndex(resultTypeOfSegment(orderSegment));

    Segment walkSegment = orderSegment;
    int n = CountSkatersInOrder(pKda, orderSegment);
    int m = 0;
    const bool shared =
        orderSegment == PART_SHORT && n == 0 && skatesShortInCompulsoryOrder(pKda->Wettbewerb);
    if (shared) {
        // The short dance is skated as the last element of the compulsory rotation.
        walkSegment = PART_COMPULSORY;
        n = CountSkatersInOrder(pKda, PART_COMPULSORY);
        // The short dance is read as element m of an m-element rotation. For example, 2 compulsory
        // dances plus 1 additional item give m = 3.
        m = pKda->CompulsoryCount + pKda->AdditionalCompulsoryItems;
    }

    int proposal = 0;
    bool found = false;
    for (int p = 1; p <= n && !found; ++p) {
        const int d = shared ? RotatedOrderPositionFor(pKda->CalcMethod, p, m, n, m) : p;
        const int c = skaterAt(pKda, walkSegment, d);
        if (c == 0) {
            continue;  // a gap in the order: nobody to propose there
        }
        const tsTeilnehmer& tene = pTene[c - 1];
        // A competitor is done when the part's totals line is valid. The call-back flag is read
        // from the compulsory part whichever part is walked.
        if (tene.SumLines[sumIndex].Valid == 0 && tene.CalledBack[PART_COMPULSORY] == 0) {
            proposal = c;
            found = true;
        }
    }
    if (!found) {
        // With nobody left to mark, this takes position n of the walked order without rotation,
        // and gives 0 when that slot is a gap.
        proposal = skaterAt(pKda, walkSegment, n);
    }
    if (piSkater != nullptr) {
        *piSkater = proposal;
    }
    if (proposal == 0) {
        DebugPrintf("RolInputUtil::NeuerLaeuferVorschlag: Internal Error 22\n");
    }
}

void NeLfVor(const tsKda* pKda, const tsTeilnehmer* pTene, int* piSkater, int* piFigure) {
    assert(pKda != NULL && pTene != NULL);
    const int n = CountSkatersInOrder(pKda, PART_COMPULSORY);
    // Figures above CNT_MARKS_COMP are never proposed, while the rotation still counts the
    // additional items in m.
    const int figures = pKda->CompulsoryCount < CNT_MARKS_COMP ? pKda->CompulsoryCount : CNT_MARKS_COMP;
    const int m = pKda->CompulsoryCount + pKda->AdditionalCompulsoryItems;

    int c = 0;
    int e = 1;
    if (n > 0 && figures > 0) {
        // p walks the order for figure e and restarts at 1 with the next figure after the last
        // skater. The walk stops at the first competitor still owing that figure or, once all are
        // done, at the last skater of the last figure.
        for (int p = 1;;) {
            int d = RotatedOrderPositionFor(pKda->CalcMethod, p, e, n, m);
            if (d == 0) {
                DebugPrintf("RolInputUtil::NeLfVor: ERR: Sf Func Err: Param. Null\n");
                // The position or slot is traced and replaced by 1 so that pTene can still be
                // indexed and the walk goes on.
                d = 1;
            }
            c = skaterAt(pKda, PART_COMPULSORY, d);
            if (c == 0) {
                DebugPrintf("RolInputUtil::NeLfVor: ERR: Sf ARRAY Err: Wrong Value\n");
                c = 1;
            }
            if (!isFigureDoneOrCalledBack(&pTene[c - 1], e)) {
                break;
            }
            if (++p <= n) {
                continue;
            }
            if (e < figures) {
                p = 1;
                ++e;
                continue;
            }
            break;
        }
    }
    if (piSkater != nullptr) {
        *piSkater = c;
    }
    if (piFigure != nullptr) {
        *piFigure = e;
    }
    if (c == 0) {
        DebugPrintf("RolInputUtil::NeLfVor: ERR: PROC NeuerLaeuferVorschlag\n");
    }
}

}  // namespace RolInputUtil
