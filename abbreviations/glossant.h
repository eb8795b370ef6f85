#pragma once
// The abbreviation manager's store: 512 entry slots as they are read from and written to the
// abbreviation file, with their sort order. The window loads the file into the store, copies it into
// its edit buffer, and refills the store from the buffer before each save.
#include <cstddef>
#include <memory>
#include <string>

#include "clubabbrev/abbrevtable.h"

constexpr int _MVA = MVA;

struct cGlossant {
    std::unique_ptr<AbbreviationTable> entries = std::make_unique<AbbreviationTable>();
};

// The program's one store, created empty on first use.
cGlossant* GetAbbreviationStore();

// Every slot empty.
void ClearAbbreviations(cGlossant* store);
// The lowest slot whose used flag is clear, or -1.
int FindFreeAbbreviationSlot(cGlossant* store);
// Stores the texts into a slot (0.._MVA-1, others ignored) and marks it used. Short, locale and type
// must be given; a missing full, city or association leaves that field as it was. Values are cut to
// their fields' widths on whole characters.
void SetAbbreviation(cGlossant* store, int slot, const char16_t* pwszShort, const char16_t* pwszFull,
                     const char16_t* pwszCity, const char16_t* pwszAssociation, const char16_t* pwszLocale,
                     const char16_t* pwszType);
// Stores into the lowest free slot; false, with nothing stored, when all slots are used.
bool AddAbbreviation(cGlossant* store, const char16_t* pwszShort, const char16_t* pwszFull,
                     const char16_t* pwszCity, const char16_t* pwszAssociation, const char16_t* pwszLocale,
                     const char16_t* pwszType);
// Slot a against a key: type, then locale, then short form, each over at most 8 units by code-unit value.
int CompareAbbreviationKey(cGlossant* store, int a, const char16_t* pwszType, const char16_t* pwszLocale,
                           const char16_t* pwszShort);
// Record a against the key of record b.
int CompareAbbreviations(cGlossant* store, int a, int b);
// Recomputes the sort positions (equal entries keep their slot order).
void SortAbbreviations(cGlossant* store);

// What a load of the abbreviation file left out of the store.
struct AbbreviationLoad {
    // Why the file was not read, in words ("not a regular file", "another program holds ...", "it
    // cannot be parsed (line 5: mismatched tag)"); empty when it was read or there was none.
    std::string unread;
    // How many entries of the file found no free slot (0 when every one was taken).
    int leftOut = 0;
};

// Adds the entries of the abbreviation file to what the store holds, then sorts. path and found are
// LocateFile's answer for "ROLABBRV.XML"; without a file nothing is added. A file that was not read
// whole (refused, a read error, not well-formed) leaves the store as it was, and the answer says why.
AbbreviationLoad ReadAbbreviations(cGlossant* store, const std::string& path, bool found);

// Walks the store in sorted order: delivers the entry at *pPos (skipping empty slots) into the buffers
// given (sizes in bytes; each receives at most its field and never more than it holds less one unit,
// then a terminator), advances *pPos and returns true; false when no entry remains or pPos is null.
// Valid after SortAbbreviations and before the next Add or Clear.
bool NextAbbreviation(cGlossant* store, int* pPos, char16_t* pwszShort, size_t sizeShort, char16_t* pwszFull,
                      size_t sizeFull, char16_t* pwszCity, size_t sizeCity, char16_t* pwszAssociation,
                      size_t sizeAssociation, char16_t* pwszLocale, size_t sizeLocale, char16_t* pwszType,
                      size_t sizeType);

// How a save of the abbreviation file ended; true when the file was written whole.
struct AbbreviationSave {
    bool saved = false;
    // Why it was not, as the save tells it ("Cannot save "PATH": REASON"); empty when it was.
    std::string failure;
    explicit operator bool() const { return saved; }
};

// Writes the used slots in slot order as the abbreviation file (UTF-8, CR LF line ends, the commented
// template entity after the entries). Not saved when the file cannot be created or not written whole,
// and the answer says why.
AbbreviationSave SaveAbbreviations(cGlossant* store, const std::string& path);
