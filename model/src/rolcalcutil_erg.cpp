// Sorting, swapping and placing the entries of a result record.
#include <cassert>
#include <utility>

#include "rolcalcutil.h"

namespace {

// Only indexes in 1..iBound that also lie within the record's TMaxTene entries count; 0 and
// negative indexes never count.
bool inRange(int k, int iBound) {
    return k >= 1 && k <= iBound && k <= TMaxTene;
}

// The entries first..last that exist in the record.
void clampRange(int* pFirst, int* pLast) {
    // first is raised to 1 and last is lowered to TMaxTene; first > last is left as it is, so the
    // caller's loops simply do not run.
    if (*pFirst < 1) {
        *pFirst = 1;
    }
    if (*pLast > TMaxTene) {
        *pLast = TMaxTene;
    }
}

}  // namespace

namespace RolCalcUtil {

// Swaps two whole entries. When either index is out of range nothing happens at all: with k=3, m=5
// and iBound=4 the record stays as it was.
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
    // Bubble sort. It swaps only on a strict difference, so entries with equal values keep their
    // order. Example, descending over 3,5,4: 3<5 gives 5,3,4, then 3<4 gives 5,4,3.
    for (int i = iLast - 1; i >= iFirst; i--) {
        for (int k = iFirst; k <= i; k++) {
            const int16 a = ergEntry(pErg, k).value[iColumn];
            const int16 b = ergEntry(pErg, k + 1).value[iColumn];
            if (bDescending ? a < b : b < a) {
                RolCalcUtil::Tausche(pErg, k, k + 1, iBound);
            }
        }
    }
}

// Finds the first run of two or more neighbours with equal values in the column. *pNext lets the
// caller go on after the run; *pGlBis is left untouched when the result is false. Example: values
// 7,4,4,4,2 over 1..5 give 2, 4 and 5.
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

// Each place becomes the entry's index, so the places follow the order of the entries as they are
// now.
void NumberPlaces(Erg* pErg, int iFirst, int iLast) {
    assert(pErg != NULL);
    clampRange(&iFirst, &iLast);
    for (int k = iFirst; k <= iLast; k++) {
        ergEntry(pErg, k).place = static_cast<int16>(k);
    }
}

// Every entry in the range gets the smallest place among them, so places 3,4,5 all become 3. The
// next entry keeps 6, so place 4 and place 5 are skipped.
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
