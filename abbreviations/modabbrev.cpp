/*
 * Fixed-size edit buffer of MVA abbreviation entries with a count and a new-entry flag. Entries
 * are copied in and out field by field through the shared field helpers. The count is stored
 * separately and is not checked against the entries written.
 */
#include "modabbrev.h"

#include <cassert>

cModAbbrev::cModAbbrev() {
    reset();
}

void cModAbbrev::reset() {
    // Every slot is cleared, not only the first count_, so a slot later read by index past the
    // count holds empty fields.
    count_ = 0;
    for (AbbreviationFields& entry : entries_) {
        entry = AbbreviationFields{};
    }
    newEntry_ = 1;
}

// A null pCount is ignored and nothing is written.
void cModAbbrev::getCount(int* pCount) const {
    if (pCount != nullptr) {
        *pCount = count_;
    }
}

void cModAbbrev::getEntry(int iNdx, char16_t* pwszShort, size_t sizeShort, char16_t* pwszFull,
                          size_t sizeFull, char16_t* pwszAssociation, size_t sizeAssociation,
                          char16_t* pwszCity, size_t sizeCity, char16_t* pwszLocale, size_t sizeLocale,
                          char16_t* pwszType, size_t sizeType) const {
    // The range check is an assert, so builds with NDEBUG index entries_ unchecked.
    assert(iNdx >= 0 && iNdx < MVA);
    const AbbreviationFields& entry = entries_[iNdx];
    copyUnitField(pwszShort, sizeShort, entry.abbrev);
    copyUnitField(pwszFull, sizeFull, entry.full);
    copyUnitField(pwszAssociation, sizeAssociation, entry.association);
    copyUnitField(pwszCity, sizeCity, entry.city);
    copyUnitField(pwszLocale, sizeLocale, entry.locale);
    copyUnitField(pwszType, sizeType, entry.type);
}

void cModAbbrev::setEntry(int iNdx, const char16_t* pwszShort, const char16_t* pwszFull,
                          const char16_t* pwszAssociation, const char16_t* pwszCity,
                          const char16_t* pwszLocale, const char16_t* pwszType) {
    assert(iNdx >= 0 && iNdx < MVA);
    storeAbbreviationFields(entries_[iNdx], pwszShort, pwszFull, pwszCity, pwszAssociation, pwszLocale,
                            pwszType);
}
