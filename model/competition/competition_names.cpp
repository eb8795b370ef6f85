// Figure and dance names from the name stores.
#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstring>

#include "model/competition/competition.h"
#include "model/text/rolstores.h"
#include "model/text/strpool.h"
#include "platform/text/texthelpers.h"

namespace {

// Clears the buffer and copies the name of id, cut to size - 1 characters; empty for an id the store
// does not reach.
void storeName(const toRolStrStore& store, int id, char* psz, size_t size) {
    // A null buffer is asserted, not checked: every caller must pass storage of at least size
    // bytes.
    assert(psz != NULL);
    std::memset(psz, 0, size);
    // Any id below 1 or above the store's highest id leaves the buffer all zeros, so the caller
    // gets an empty string.
    if (size == 0 || id < 1 || static_cast<unsigned>(id) > store.GetHighestId()) {
        return;
    }
    // The text is read whole, then at most size - 1 characters are copied, so the last byte stays
    // zero. For example, a 20-character name with size 8 gives 7 characters and a terminator.
    char text[toStrPool::kMaxLength + 1] = {};
    store.GetString(static_cast<unsigned>(id), text, sizeof text);
    const size_t n = std::min(std::strlen(text), size - 1);
    std::memcpy(psz, text, n);
}

}  // namespace

void getSingleFigureName(int id, char foot, char* psz, size_t size) {
    storeName(SingleFigureNames, id, psz, size);
    // The foot letter reaches ReplaceHashMark uppercased, so 'l' and 'L' give the same name. The
    // unsigned char cast keeps toupper defined for negative chars.
    ReplaceHashMark(static_cast<char>(std::toupper(static_cast<unsigned char>(foot))), psz);
}

void getCompulsoryDanceName(int id, char* psz, size_t size) {
    storeName(CompulsoryDanceNames, id, psz, size);
}

// Couple compulsory dances are read from the same store as the others, so both functions return
// equal names for an id.
void getCoupleCompulsoryDanceName(int id, char* psz, size_t size) {
    storeName(CompulsoryDanceNames, id, psz, size);
}

void getOriginalSetPatternName(int id, char* psz, size_t size) {
    storeName(OriginalSetPatternNames, id, psz, size);
}

void getCouplesStyleDanceName(int id, char* psz, size_t size) {
    storeName(CouplesStyleDanceNames, id, psz, size);
}

void getSoloStyleDanceName(int id, char* psz, size_t size) {
    storeName(SoloStyleDanceNames, id, psz, size);
}

// Each maximum is the highest id storeName accepts, so 1 through this value are the ids that can
// yield a name.
int getMaxSingleFigureId() {
    return static_cast<int>(SingleFigureNames.GetHighestId());
}
int getMaxCompulsoryDanceId() {
    return static_cast<int>(CompulsoryDanceNames.GetHighestId());
}
int getMaxOriginalSetPatternId() {
    return static_cast<int>(OriginalSetPatternNames.GetHighestId());
}
int getMaxCouplesStyleDanceId() {
    return static_cast<int>(CouplesStyleDanceNames.GetHighestId());
}
int getMaxSoloStyleDanceId() {
    return static_cast<int>(SoloStyleDanceNames.GetHighestId());
}

// The original dance has no store of its own in use: like the O.S.P. it is named from the set patterns.
const toRolStrStore* shortDanceNameStore(int kind) {
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    // A kind missing from the table is treated as a short programme, which has no name store.
    switch (info != nullptr ? info->shortPart : ShortPart::Programme) {
        case ShortPart::OriginalDance:
        case ShortPart::OriginalSetPattern:
            return &OriginalSetPatternNames;
        case ShortPart::CouplesStyleDance:
            return &CouplesStyleDanceNames;
        case ShortPart::SoloStyleDance:
            return &SoloStyleDanceNames;
        case ShortPart::Programme:
            break;
    }
    return nullptr;
}

void getShortDanceName(int kind, int id, char* psz, size_t size) {
    assert(psz != NULL);
    if (const toRolStrStore* store = shortDanceNameStore(kind)) {
        storeName(*store, id, psz, size);
    } else {
        // Without a store the buffer is zeroed, as for an id the store does not reach.
        std::memset(psz, 0, size);
    }
}

int getMaxShortDanceId(int kind) {
    const toRolStrStore* store = shortDanceNameStore(kind);
    // A result of 0 means no id is valid for the kind.
    return store != nullptr ? static_cast<int>(store->GetHighestId()) : 0;
}
