/*
 * Keeps the competition's distinct nation codes in a vector sorted by code, so enterNation finds a
 * code's place, or an equal code already there, by binary search. draw fills the wheel with 1..N
 * and lets the nations take their numbers in sorted order. The lookups then read a nation by its
 * index or by the position it drew.
 */
#include "forms/models/modordernation.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "forms/models/modordercommon.h"
#include "platform/text/fixedfield.h"
#include "platform/text/texthelpers.h"

namespace {

constexpr size_t kNationTextMax = 128;

bool codeLess(const cNationItem& a, const cNationItem& b) {
    // Compares at most NATION_LEN bytes, since the codes need not be terminated.
    return std::strncmp(a.code, b.code, NATION_LEN) < 0;
}

}  // namespace

void cModelNationLotteryWheel::enterNation(const char* pszNation) {
    ROLMOD_ASSERT(pszNation != NULL);
    if (std::strlen(pszNation) > kNationTextMax) {
        throw std::out_of_range("cModelNationLotteryWheel::enterNation: string buffer sz is to small!");
    }
    char trimmed[kNationTextMax + 1];
    TrimCopy(trimmed, sizeof trimmed, pszNation);
    cNationItem item{};
    // Only the first NATION_LEN characters of the trimmed text are kept as the code.
    writeField(item.code, readField(trimmed, NATION_LEN));
    const auto at = std::lower_bound(nations.begin(), nations.end(), item, codeLess);
    // lower_bound gives the first code not less than item; if item is also not less than that
    // code, the two are equal.
    if (at != nations.end() && !codeLess(item, *at)) {
        return;  // entered already
    }
    nations.insert(at, item);
}

void cModelNationLotteryWheel::draw() {
    // Every position 1..N goes into the wheel, so the N draws give each nation a distinct number.
    lotteryWheel.fill(1, getCntNations());
    for (cNationItem& nation : nations) {
        nation.position = lotteryWheel.draw();
    }
}

void cModelNationLotteryWheel::getNationItem(int index, char* pszNation, size_t size, int* pPosition) const {
    ROLMOD_ASSERT(pszNation != NULL);
    if (index < 0 || index >= getCntNations()) {
        throw std::out_of_range("cModelNationLotteryWheel::getNationItem: index has an invalid value!");
    }
    const cNationItem& nation = nations[static_cast<size_t>(index)];
    rolorder::copyOut(pszNation, size, nation.code, NATION_LEN);
    if (pPosition != nullptr) {
        *pPosition = nation.position;
    }
}

bool cModelNationLotteryWheel::getNationAtPosition(int position, char* pszNation, size_t size) const {
    ROLMOD_ASSERT(pszNation != NULL);
    for (const cNationItem& nation : nations) {
        if (nation.position == position) {
            rolorder::copyOut(pszNation, size, nation.code, NATION_LEN);
            return true;
        }
    }
    return false;
}
