/*
 * Skating-order arithmetic: counts the filled places of a part's order, and maps a place within a
 * rotated compulsory element back to a position in the base order.
 */
#include "views/sodorder.h"

#include <algorithm>

namespace sod {

namespace {

// Each element starts one block of n / m further on, and the early form gives the leftover places
// to the first blocks. For n=10 and m=3 the blocks are 3 long with 1 left over, so element 2
// starts at 4+p in the early form and at 3+p otherwise. A result past n wraps once: early p=8, e=2
// gives 12, then 2.
int rotate(int p, int e, int n, int m, bool longerFirst) {
    if (n < 1 || m < 1) {
        return 0;
    }
    int r;
    if (n < m) {
        if (n == 1) {
            return 1;
        }
        const int t = e > n ? e - n : e;
        r = t + p - 1;
    } else {
        const int q = n / m;
        const int rest = n % m;
        const int longer = longerFirst ? std::min(e - 1, rest) : std::max(0, e - (m - rest + 1));
        r = (e - 1) * q + longer + p;
    }
    return r > n ? r - n : r;
}

}  // namespace

int countSkatersInOrder(const tsKda& kda, int part) {
    if (part < 0 || part >= PART_COUNT) {
        return 0;
    }
    // Clamping keeps the scan inside the order array, whatever the count holds.
    const int places = std::clamp<int>(kda.CompetitorCount, 0, TMaxTene);
    return static_cast<int>(std::count_if(kda.SkatingOrder[part], kda.SkatingOrder[part] + places,
                                          [](int16 c) { return c > 0; }));
}

int rotatedOrderPosition(int p, int e, int n, int m) {
    return rotate(p, e, n, m, false);
}

int rotatedOrderPositionEarly(int p, int e, int n, int m) {
    return rotate(p, e, n, m, true);
}

int rotatedOrderPositionFor(byte calcMethod, int p, int e, int n, int m) {
    const bool early = calcMethod == 2 || calcMethod == 6 || calcMethod == 8;
    return early ? rotatedOrderPositionEarly(p, e, n, m) : rotatedOrderPosition(p, e, n, m);
}

}  // namespace sod
