#pragma once
// The edit buffer behind the abbreviation manager's window: the entries that the grid shows and the
// operator edits, in the order shown. The window fills it from the store after a load and copies it
// back into the store before every save.
#include <cstddef>
#include <cstdint>

#include "clubabbrev/abbrevtable.h"

class cModAbbrev {
  public:
    static constexpr int MVA = ::MVA;

    cModAbbrev();
    // No entries, every field empty, the new-entry state.
    void reset();

    int getCount() const { return count_; }
    // Writes the count into pCount when it is given.
    void getCount(int* pCount) const;
    void setCount(int count) { count_ = count; }

    // Every buffer given (sizes in bytes) receives its field, at most the field's width and never more
    // than it holds less one unit, followed by a terminator. The index must be 0..MVA-1.
    void getEntry(int iNdx, char16_t* pwszShort, size_t sizeShort, char16_t* pwszFull, size_t sizeFull,
                  char16_t* pwszAssociation, size_t sizeAssociation, char16_t* pwszCity, size_t sizeCity,
                  char16_t* pwszLocale, size_t sizeLocale, char16_t* pwszType, size_t sizeType) const;
    // Every text given replaces its field, cut to the field's width on a whole character; a text not
    // given leaves its field. The index must be 0..MVA-1.
    void setEntry(int iNdx, const char16_t* pwszShort, const char16_t* pwszFull,
                  const char16_t* pwszAssociation, const char16_t* pwszCity, const char16_t* pwszLocale,
                  const char16_t* pwszType);

    // Set while the window's edits describe the empty new row, clear while they describe an entry.
    bool isNewEntry() const { return newEntry_ != 0; }
    void setNewEntry(bool newEntry) { newEntry_ = newEntry ? 1 : 0; }

  private:
    int32_t count_ = 0;
    AbbreviationFields entries_[MVA];
    uint8_t newEntry_ = 1;
};
