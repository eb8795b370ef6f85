#pragma once
// The club and association abbreviation table. Competitor records carry a club as a short code; lists
// and exports print the club's full name, which this table gives. The table is loaded once at start-up
// from ROLABBRV.XML and read-only afterwards (read without a lock from every thread).
//
// The record layout, the sort, the search and the reader of the file are shared with the abbreviation
// manager, whose store holds the same records (see abbreviations/glossant.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Number of entries a table holds.
constexpr int MVA = 512;

// The text fields of one entry, UTF-16 units; a text that fills its field has no terminator.
struct AbbreviationFields {
    char16_t abbrev[8];
    char16_t full[32];
    char16_t association[32];
    char16_t city[32];
    char16_t locale[8];
    char16_t type[8];
};

struct AbbreviationRecord {
    int32_t sortPosition;  // the record that stands at this place of the sorted order, -1 behind the last
    uint8_t used;
    AbbreviationFields text;
};

// ---- Bounded UTF-16 fields ---------------------------------------------------------------------------

// The part of text that fits into width units, never ending between the two halves of a surrogate pair.
std::u16string_view cutToWidth(std::u16string_view text, size_t width);

// Length of a field up to its first zero, at most its width.
size_t unitFieldLength(const char16_t* field, size_t width);
std::u16string readUnitField(const char16_t* field, size_t width);
template <size_t N>
std::u16string readUnitField(const char16_t (&field)[N]) {
    return readUnitField(field, N);
}

// Stores text into a field (cut on a whole character, the rest zero-filled). A null text leaves the
// field as it is.
void writeUnitField(char16_t* field, size_t width, const char16_t* text);
template <size_t N>
void writeUnitField(char16_t (&field)[N], const char16_t* text) {
    writeUnitField(field, N, text);
}

// Copies a field into a caller's buffer of sizeBytes bytes: at most the field's width and never more
// than the buffer holds less one unit, then a terminator. A null buffer (or one without room for the
// terminator) receives nothing.
void copyUnitField(char16_t* out, size_t sizeBytes, const char16_t* field, size_t width);
template <size_t N>
void copyUnitField(char16_t* out, size_t sizeBytes, const char16_t (&field)[N]) {
    copyUnitField(out, sizeBytes, field, N);
}

// Stores the texts given into the fields (null texts leave their field).
void storeAbbreviationFields(AbbreviationFields& fields, const char16_t* pwszShort, const char16_t* pwszFull,
                             const char16_t* pwszCity, const char16_t* pwszAssociation,
                             const char16_t* pwszLocale, const char16_t* pwszType);

// ---- The table of 512 records with its sort order ------------------------------------------------------

class AbbreviationTable {
  public:
    // Every record empty (all fields and flags zero).
    void clear();
    // The first record whose used flag is clear, or -1.
    int findFree() const;
    // Stores the texts into record slot and marks it used; a slot outside 0..MVA-1 does nothing.
    // Short, locale and type must be given; full, city and association may be null (field left).
    void set(int slot, const char16_t* pwszShort, const char16_t* pwszFull, const char16_t* pwszCity,
             const char16_t* pwszAssociation, const char16_t* pwszLocale, const char16_t* pwszType);
    // Stores into the first free record; false (nothing stored) when every record is used.
    bool add(const char16_t* pwszShort, const char16_t* pwszFull, const char16_t* pwszCity,
             const char16_t* pwszAssociation, const char16_t* pwszLocale, const char16_t* pwszType);
    // Record a against a key: by type, then locale, then short, each over at most 8 units by their
    // numeric values. Negative, zero or positive for record before, equal to or after the key.
    int compareKey(int a, const char16_t* pwszType, const char16_t* pwszLocale,
                   const char16_t* pwszShort) const;
    // Record a against record b, in the same order.
    int compare(int a, int b) const;
    // The highest used record, -1 when none.
    int highestUsed() const;
    // Builds the sort positions: a stable bubble sort of places 0..highestUsed().
    void sort();
    // The place in the sorted order of a record equal to the key, or -1 (binary search; valid after sort).
    int find(const char16_t* pwszType, const char16_t* pwszLocale, const char16_t* pwszShort) const;

    const AbbreviationRecord& record(int i) const { return records_.at(static_cast<size_t>(i)); }
    // The record that stands at a place of the sorted order.
    const AbbreviationRecord& recordAtPlace(int place) const;

  private:
    std::array<AbbreviationRecord, MVA> records_{};
};

// ---- The abbreviation file -------------------------------------------------------------------------------

// One entity of the file, each value already cut to its field's width.
struct AbbreviationTexts {
    std::u16string abbrev, full, city, association, locale, type;
};

// How a read of the abbreviation file ended. A file that is not there is no failure: there is nothing
// yet to lose. Every other outcome but Read leaves the file's entries unseen, and whoever writes the
// file must know it.
enum class AbbreviationFileOutcome {
    Read,
    Missing,     // nothing at path
    Refused,     // not opened or not read: reason as the opening or the guarded read tells it
    Unreadable,  // a read error part way: reason is the system's text
    Malformed,   // not well-formed: reason is the parser's text, at line
};
struct AbbreviationFileRead {
    AbbreviationFileOutcome outcome = AbbreviationFileOutcome::Missing;
    std::string reason;
    unsigned line = 0;
};

// Deepest nesting of elements a read follows, the root counted. The file needs three levels (root,
// entity, field); a file nested deeper is not well-formed for this reader ("elements nested too
// deeply", at the line of the first element too deep).
constexpr int kMaxAbbreviationNesting = 256;

// Parses the abbreviation file at path in blocks of 2048 bytes and hands every entity inside the root
// element "abbreviations" to onEntity, in document order; a read that fails part way has handed over
// the entities before the failure. A file that cannot be opened, or is a FIFO, a folder or anything
// else that is not a regular file (refused at once, "not a regular file"), or that another program
// holds past the bound, is refused before anything is read, and why is traced. A parser that cannot be
// created ends the program with exit status -1 after a message on the standard error stream. A caller
// that keeps what it is handed reads through ReadAbbreviationEntries instead, which keeps MVA at most.
AbbreviationFileRead ParseAbbreviationFile(const std::string& path,
                                           const std::function<void(const AbbreviationTexts&)>& onEntity);

// A whole file's entities as a store takes them: the first MVA in document order and the count of
// those after them, so that a read holds no more than MVA entries whatever the file holds or expands
// to. All or nothing: unless the file was read to its end, no entries and no count.
struct AbbreviationFileEntries {
    AbbreviationFileRead read;
    std::vector<AbbreviationTexts> entries;  // at most MVA
    size_t beyond = 0;
};
AbbreviationFileEntries ReadAbbreviationEntries(const std::string& path);

// ---- The main program's table
// ------------------------------------------------------------------------------

// Loads the table from the file that LocateFile found for "ROLABBRV.XML" (found: its answer; path: its
// out text, the plain name when nothing was found). Without a file, or one refused, the table stays
// empty and every lookup gives the code back. The table keeps the file's first MVA entries; how many
// more it held is traced, naming the file. A read error or a document that is not well-formed ends
// the program with exit status -1 after a message on the standard error stream.
void LoadAbbreviations(const std::string& path, bool found);

// The full name (and, when pszCity is given, the city) of a club code in Windows-1252. International
// looks among the "CLUB" entries of locale "000", national among those of "GER". Found: a text that
// does not fit its buffer (terminator included) leaves that buffer empty. Not found: the code itself,
// cut to sizeName - 1 bytes, and an empty city.
void LookupClubAbbreviation(char* pszName, size_t sizeName, char* pszCity, size_t sizeCity,
                            std::string_view code, bool international);

// The text as an XML 1.0 document can hold it: the characters XML does not allow (control characters
// other than tab, line feed and carriage return, lone surrogates, U+FFFE, U+FFFF) left out. A text read
// back from what EncodeXmlText wrote is this; compare a text with one read back through it.
std::u16string XmlStorableText(std::u16string_view text);

// Encodes a zero-terminated UTF-16 text, as XmlStorableText keeps it, as UTF-8 with the XML escapes
// &quot; &amp; &lt; &gt; into pszOut (size bytes, cleared first, always terminated when size > 0); tab,
// line feed and carriage return stay literal. A surrogate pair becomes one four-byte sequence. Output
// stops before a character that would not fit, so nothing is written past the buffer.
void EncodeXmlText(const char16_t* pwszText, char* pszOut, size_t size);

int FindFreeAbbreviation();
bool AddAbbreviation(const char16_t* pwszShort, const char16_t* pwszFull, const char16_t* pwszCity,
                     const char16_t* pwszAssociation, const char16_t* pwszLocale, const char16_t* pwszType);
void SetAbbreviation(int slot, const char16_t* pwszShort, const char16_t* pwszFull, const char16_t* pwszCity,
                     const char16_t* pwszAssociation, const char16_t* pwszLocale, const char16_t* pwszType);
int CompareAbbreviation(int a, const char16_t* pwszType, const char16_t* pwszLocale,
                        const char16_t* pwszShort);
void SortAbbreviations();
int FindAbbreviation(const char16_t* pwszType, const char16_t* pwszLocale, const char16_t* pwszShort);

// The program-wide table, for inspection.
const AbbreviationTable& GetAbbreviationTable();
// For tests: empties the program-wide table again.
void ResetAbbreviationsForTests();
