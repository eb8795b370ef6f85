/*
 * Reads the per-part skating orders held in the competition header and computes the rotation that
 * moves the compulsory order's start from element to element. The position formulas are pure
 * arithmetic, and RotatedOrderPositionFor picks one of them by rule set. GetSkaterByStartPosition
 * and GetStartListLength use that rotation to read the compulsory order for a short part that has
 * no order of its own.
 */
#include "model/draw/orderutil.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <stdexcept>

#include "model/records/headerfacts.h"
#include "model/records/kinds.h"
#include "model/records/rulesets.h"

namespace {

// Step 1 of both rotations: fewer skaters than elements. n > 0 and m > 0.
int fewSkaters(int p, int e, int n) {
    if (n == 1) {
        return 1;
    }
    // Element e starts at skater e, counting again from 1 past n. For example, n = 3 and e = 5
    // give t = 2, so p = 3 gives 4, which wrap turns into 1.
    const int t = e > n ? e - n : e;
    return t + p - 1;
}

int wrap(int r, int n) {
    // One subtraction brings n+1..2n back to 1..n.
    return r > n ? r - n : r;
}

}  // namespace

int CountSkatersInOrder(const tsKda* pKda, int part) {
    const std::optional<Segment> segment = segmentOfIndex(part);
    assert(pKda != NULL);
    if (!segment) {
        return 0;
    }
    const int places = boundedCompetitorCount(pKda);
    const int16* order = pKda->SkatingOrder[*segment];
    // This counts filled slots rather than the highest one, so a gap lowers the count while
    // HighestFilledPosition keeps the list length.
    return static_cast<int>(std::count_if(order, order + places, [](int16 skater) { return skater > 0; }));
}

int RotatedOrderPosition(int p, int e, int n, int m) {
    if (n < 1 || m < 1) {
        return 0;
    }
    if (n < m) {
        return wrap(fewSkaters(p, e, n), n);
    }
    const int q = n / m;
    const int k = m - (n % m) + 1;
    // e - k turns positive only for the last n mod m elements. For example, n = 11 and m = 3 give
    // q = 3 and k = 2, so elements start at 1, 4 and 8, which makes blocks of 3, 4 and 4.
    return wrap((e - 1) * q + std::max(0, e - k) + p, n);
}

int RotatedOrderPositionEarly(int p, int e, int n, int m) {
    if (n < 1 || m < 1) {
        return 0;
    }
    if (n < m) {
        return wrap(fewSkaters(p, e, n), n);
    }
    const int q = n / m;
    // min(e - 1, n mod m) adds one for each earlier long block. For example, n = 10 and m = 3
    // start the elements at 1, 5 and 8, which makes blocks of 4, 3 and 3.
    return wrap((e - 1) * q + std::min(e - 1, n % m) + p, n);
}

int RotatedOrderPositionFor(byte calcMethod, int p, int e, int n, int m) {
    return ruleSetOf(calcMethod).earlyDanceStart ? RotatedOrderPositionEarly(p, e, n, m)
                                                 : RotatedOrderPosition(p, e, n, m);
}

namespace {

// The short part of the couple dances and the style solo dance is skated in the compulsory order,
// rotated, when it has no order of its own. False for kinds of 9 and above.
bool sharesCompulsoryOrder(const tsKda* pKda, Segment segment) {
    // This also needs the compulsory part flagged and filled, otherwise the short part keeps
    // reading its own empty order.
    return skatesShortInCompulsoryOrder(pKda->Wettbewerb) && segment == PART_SHORT &&
           CountSkatersInOrder(pKda, PART_SHORT) == 0 && pKda->PartFlags[PART_COMPULSORY] != 0 &&
           CountSkatersInOrder(pKda, PART_COMPULSORY) > 0;
}

}  // namespace

int HighestFilledPosition(const tsKda* pKda, Segment segment) {
    assert(pKda != NULL);
    const int16* order = pKda->SkatingOrder[segment];
    // Walking down from the bounded count skips the trailing empty slots but keeps the gaps inside
    // the order.
    for (int p = boundedCompetitorCount(pKda); p > 0; p--) {
        if (order[p - 1] > 0) {
            return p;
        }
    }
    return 0;
}

int GetStartListLength(const tsKda* pKda, Segment segment) {
    assert(pKda != NULL);
    if (!isKnownKind(pKda->Wettbewerb)) {
        throw std::invalid_argument("Wrong Competition Kind given");
    }
    return HighestFilledPosition(pKda, sharesCompulsoryOrder(pKda, segment) ? PART_COMPULSORY : segment);
}

int GetSkaterByStartPosition(const tsKda* pKda, int part, int k, int* pSkater, bool* pHasOrder) {
    const std::optional<Segment> segment = segmentOfIndex(part);
    assert(pKda != NULL);
    // count comes from the part's own order and is replaced below when the compulsory order is
    // borrowed.
    int count = CountSkatersInOrder(pKda, part);
    if (!isKnownKind(pKda->Wettbewerb)) {
        throw std::invalid_argument("Wrong Competition Kind given");
    }
    std::optional<Segment> orderSegment = segment;
    int place = k;
    if (segment && sharesCompulsoryOrder(pKda, *segment)) {
        const int c = CountSkatersInOrder(pKda, PART_COMPULSORY);
        const int m = pKda->CompulsoryCount + pKda->AdditionalCompulsoryItems;
        // Start position k becomes place k of element m. For example, with c = 10 and m = 3 under
        // the late rotation, k = 1 reads compulsory slot 7.
        place = RotatedOrderPositionFor(pKda->CalcMethod, k, m, c, m);
        orderSegment = PART_COMPULSORY;
        count = c;
    }
    if (!orderSegment || place < 1 || place > TMaxTene) {
        // Nothing to read there: no skater, and no order to speak of.
        if (pSkater != nullptr) {
            *pSkater = 0;
        }
        if (pHasOrder != nullptr) {
            *pHasOrder = false;
        }
        return count;
    }
    // The check above keeps place - 1 inside the array, but the slot may still hold 0 for a gap.
    if (pSkater != nullptr) {
        *pSkater = pKda->SkatingOrder[*orderSegment][place - 1];
    }
    if (count > 0 && pHasOrder != nullptr) {
        *pHasOrder = true;
    }
    return count;
}
