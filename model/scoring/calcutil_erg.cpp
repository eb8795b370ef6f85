// Sorting, swapping and placing the entries of a result record.
#include <cassert>
#include <cstring>
#include <utility>

#include "model/scoring/calcutil.h"

namespace {

// True for a 1-based entry index that lies within both the caller's bound and the record's
// capacity.
bool inRange(int k, int iBound) {
    return k >= 1 && k <= iBound && k <= TMaxTene;
}

// The entries first..last that exist in the record.
void clampRange(int* pFirst, int* pLast) {
    if (*pFirst < 1) {
        *pFirst = 1;
    }
    if (*pLast > TMaxTene) {
        *pLast = TMaxTene;
    }
}

}  // namespace

namespace RolCalcUtil {

// Swaps entries k and m only when both are 1-based and within iBound; any other pair is ignored
// without notice, which keeps entries beyond the bound in place during the bubble sort below.
void Tausche(Erg* pErg, int k, int m, int iBound) {
    assert(pErg != NULL);
    if (!inRange(k, iBound) || !inRange(m, iBound)) {
        return;
    }
    std::swap(ergEntry(pErg, k), ergEntry(pErg, m));
}

}  // namespace RolCalcUtil

void SortByColumn(Erg* pErg, bool bDescending, int iColumn, int iFirst, int iLast, int iBound) {
    assert(pErg != NULL);
    if (iColumn < 0 || iColumn >= ERG_VALUE_COLUMNS) {
        return;
    }
    clampRange(&iFirst, &iLast);
    auto before = [bDescending, iColumn](const tsErgEntry& a, const tsErgEntry& b) {
        return bDescending ? a.value[iColumn] > b.value[iColumn] : a.value[iColumn] < b.value[iColumn];
    };
    if (iLast <= iBound) {
        // Every entry may move: an insertion sort gives the bubble sort's stable order, each entry moved
        // once to its place instead of swapped there step by step.
        for (int k = iFirst + 1; k <= iLast; k++) {
            int m = k;
            // The strict comparison stops at an equal value, so equal entries keep their order:
            // descending 5, 3, 5 becomes 5, 5, 3 with the first 5 still ahead.
            while (m > iFirst && before(ergEntry(pErg, k), ergEntry(pErg, m - 1))) {
                m--;
            }
            if (m < k) {
                // Copied out before memmove shifts entries m..k-1 up one slot over it; memmove
                // because source and target overlap, and it needs the entries stored next to each
                // other.
                const tsErgEntry moving = ergEntry(pErg, k);
                std::memmove(&ergEntry(pErg, m + 1), &ergEntry(pErg, m), sizeof(tsErgEntry) * (k - m));
                ergEntry(pErg, m) = moving;
            }
        }
        return;
    }
    // Entries beyond the bound stay where they are, so the steps of the bubble sort matter.
    for (int i = iLast - 1; i >= iFirst; i--) {
        for (int k = iFirst; k <= i; k++) {
            if (before(ergEntry(pErg, k + 1), ergEntry(pErg, k))) {
                RolCalcUtil::Tausche(pErg, k, k + 1, iBound);
            }
        }
    }
}

// Reports the first run of at least two neighbouring entries with equal values in the column:
// values 7, 5, 5, 5, 2 in 1..5 give 2..4 and next 5. Without a run it returns false with von 0 and
// next iLast + 1, and leaves bis alone.
bool FindTieRun(const Erg* pErg, int iFirst, int iLast, int* pGlVon, int* pGlBis, int* pNext, int iColumn) {
    assert(pErg != NULL);
    assert(pGlVon != NULL && pGlBis != NULL && pNext != NULL);
    *pGlVon = 0;
    *pNext = iLast + 1;
    if (iColumn < 0 || iColumn >= ERG_VALUE_COLUMNS) {
        return false;
    }
    int first = iFirst;
    int last = iLast;
    clampRange(&first, &last);
    for (int k = first; k < last; k++) {
        const int16 value = ergEntry(pErg, k).value[iColumn];
        if (value != ergEntry(pErg, k + 1).value[iColumn]) {
            continue;
        }
        int end = k + 1;
        while (end < last && ergEntry(pErg, end + 1).value[iColumn] == value) {
            end++;
        }
        *pGlVon = k;
        *pGlBis = end;
        *pNext = end + 1;
        return true;
    }
    return false;
}

// Each entry's place becomes its own index, so entries 3..5 get places 3, 4 and 5.
void NumberPlaces(Erg* pErg, int iFirst, int iLast) {
    assert(pErg != NULL);
    clampRange(&iFirst, &iLast);
    for (int k = iFirst; k <= iLast; k++) {
        ergEntry(pErg, k).place = static_cast<int16>(k);
    }
}

// Gives every entry the smallest place among them, so places 3, 4, 5 all become 3.
void SamePlace(Erg* pErg, int iFirst, int iLast) {
    assert(pErg != NULL);
    clampRange(&iFirst, &iLast);
    if (iFirst > iLast) {
        return;
    }
    int16 smallest = ergEntry(pErg, iFirst).place;
    for (int k = iFirst + 1; k <= iLast; k++) {
        if (ergEntry(pErg, k).place < smallest) {
            smallest = ergEntry(pErg, k).place;
        }
    }
    for (int k = iFirst; k <= iLast; k++) {
        ergEntry(pErg, k).place = smallest;
    }
}
