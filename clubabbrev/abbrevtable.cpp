/*
 * Keeps a process-wide table of MVA club abbreviation records, fills it from an XML file read with
 * expat, and looks club names up by type, locale and short code. The reader feeds the file in
 * blocks to start, character and end handlers. These collect one entity's texts at a time and pass
 * each finished entity to a callback, which LoadAbbreviations uses to add records before it sorts
 * the table. Sorting moves no record: it sets each place's sortPosition to a record index so that
 * the places list the records in key order. find searches those places, so a lookup holds only
 * after sort has run on the current contents. The file also holds the UTF-16 field helpers and the
 * escaping used to write texts back as XML.
 */
#include "clubabbrev/abbrevtable.h"

#include <expat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

#include "platform/save/savejournal.h"
#include "platform/sys/debug.h"
#include "platform/sys/fatal.h"
#include "platform/sys/fileio.h"
#include "platform/text/codepage.h"
#include "platform/text/fixedfield.h"

namespace {

// Units of the key fields that take part in a comparison.
constexpr size_t kKeyUnits = 8;
// Character data collected for one element; what goes beyond is dropped.
constexpr size_t kTextUnits = 1023;
// The reader feeds the parser in blocks of this size.
constexpr size_t kBlockSize = 2048;
// A club code longer than this cannot matter: only its first kKeyUnits units are compared.
constexpr size_t kMaxKeyUnits = 512;
// Why a read refuses elements nested deeper than kMaxAbbreviationNesting.
constexpr const char* kNestedTooDeeply = "elements nested too deeply";

// A high surrogate is the first unit of a UTF-16 pair, and a low surrogate is the second.
bool isHighSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The characters that an XML 1.0 document may hold.
bool isXmlChar(char32_t cp) {
    // This leaves out the surrogate range and 0xFFFE and 0xFFFF, as well as every control code
    // except tab, line feed and carriage return.
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Ordinal comparison of a field with a key over at most kKeyUnits units, stopping at the first
// difference or terminator.
int compareUnits(const char16_t* field, size_t width, const char16_t* key) {
    // A unit past the field's width counts as a terminator, so a field that fills its width equals
    // a key of exactly that length. For example, field "GER" against key "GERM" differs at i = 3
    // (0 against 'M') and gives -1.
    for (size_t i = 0; i < kKeyUnits; ++i) {
        const char16_t a = i < width ? field[i] : u'\0';
        const char16_t b = key[i];
        if (a != b) {
            return a < b ? -1 : 1;
        }
        if (a == u'\0') {
            return 0;
        }
    }
    return 0;
}

// Writes text into a zeroed buffer when it fits with its terminator; otherwise the buffer stays empty.
void putWhenItFits(char* out, size_t size, const std::string& text) {
    // The text must be shorter than the buffer so that the caller's zeroing supplies the
    // terminator. A 10-byte buffer takes at most 9 characters, and a longer text leaves it empty
    // rather than cut.
    if (out != nullptr && text.size() < size) {
        std::memcpy(out, text.data(), text.size());
    }
}

AbbreviationTable& mainTable() {
    // Constructed on first use; every wrapper function at the end of the file works on this one
    // table.
    static AbbreviationTable table;
    return table;
}

}  // namespace

// ---- Bounded UTF-16 fields ---------------------------------------------------------------------------

std::u16string_view cutToWidth(std::u16string_view text, size_t width) {
    if (text.size() <= width) {
        return text;
    }
    size_t n = width;
    // For example, width 3 and the units a, b, high, low: text[2] is a high surrogate, so only
    // "ab" is kept.
    if (n > 0 && isHighSurrogate(text[n - 1])) {
        --n;  // the low half would be cut off: keep the whole character out
    }
    return text.substr(0, n);
}

size_t unitFieldLength(const char16_t* field, size_t width) {
    size_t n = 0;
    // Stops at the width even when the field holds no terminator.
    while (n < width && field[n] != u'\0') {
        ++n;
    }
    return n;
}

std::u16string readUnitField(const char16_t* field, size_t width) {
    return std::u16string(field, unitFieldLength(field, width));
}

void writeUnitField(char16_t* field, size_t width, const char16_t* text) {
    if (text == nullptr) {
        return;
    }
    // A null text leaves the field as it was. Otherwise the whole width is zeroed first, so a
    // shorter text leaves no old units behind and ends in a terminator when there is room.
    const std::u16string_view value = cutToWidth(std::u16string_view(text), width);
    std::fill(field, field + width, u'\0');
    std::copy(value.begin(), value.end(), field);
}

void copyUnitField(char16_t* out, size_t sizeBytes, const char16_t* field, size_t width) {
    // sizeBytes counts bytes; one unit is kept back for the terminator. For example, 10 bytes give
    // 5 units, which hold at most 4 units of text.
    const size_t units = sizeBytes / sizeof(char16_t);
    if (out == nullptr || units == 0) {
        return;
    }
    const std::u16string_view value =
        cutToWidth(std::u16string_view(field, unitFieldLength(field, width)), units - 1);
    std::copy(value.begin(), value.end(), out);
    out[value.size()] = u'\0';
}

void storeAbbreviationFields(AbbreviationFields& fields, const char16_t* pwszShort, const char16_t* pwszFull,
                             const char16_t* pwszCity, const char16_t* pwszAssociation,
                             const char16_t* pwszLocale, const char16_t* pwszType) {
    writeUnitField(fields.abbrev, pwszShort);
    writeUnitField(fields.full, pwszFull);
    writeUnitField(fields.city, pwszCity);
    writeUnitField(fields.association, pwszAssociation);
    writeUnitField(fields.locale, pwszLocale);
    writeUnitField(fields.type, pwszType);
}

// ---- The table ------------------------------------------------------------------------------------------

void AbbreviationTable::clear() {
    // Every record goes back to its default state, including its used flag.
    records_.fill(AbbreviationRecord{});
}

int AbbreviationTable::findFree() const {
    // Takes the lowest unused record; -1 means all MVA records are in use.
    for (int i = 0; i < MVA; ++i) {
        if (records_[i].used == 0) {
            return i;
        }
    }
    return -1;
}

void AbbreviationTable::set(int slot, const char16_t* pwszShort, const char16_t* pwszFull,
                            const char16_t* pwszCity, const char16_t* pwszAssociation,
                            const char16_t* pwszLocale, const char16_t* pwszType) {
    assert(pwszShort != NULL);
    assert(pwszLocale != NULL);
    assert(pwszType != NULL);
    // An out-of-range slot is ignored without any notice; the asserts above check only in debug
    // builds.
    if (slot < 0 || slot >= MVA) {
        return;
    }
    AbbreviationRecord& record = records_[slot];
    storeAbbreviationFields(record.text, pwszShort, pwszFull, pwszCity, pwszAssociation, pwszLocale,
                            pwszType);
    record.used = 1;
}

bool AbbreviationTable::add(const char16_t* pwszShort, const char16_t* pwszFull, const char16_t* pwszCity,
                            const char16_t* pwszAssociation, const char16_t* pwszLocale,
                            const char16_t* pwszType) {
    // Returns false when the table is full, which LoadAbbreviations counts as a left-out entry.
    const int slot = findFree();
    if (slot < 0) {
        return false;
    }
    set(slot, pwszShort, pwszFull, pwszCity, pwszAssociation, pwszLocale, pwszType);
    return true;
}

int AbbreviationTable::compareKey(int a, const char16_t* pwszType, const char16_t* pwszLocale,
                                  const char16_t* pwszShort) const {
    assert(a >= 0 && a < MVA);
    assert(pwszType != NULL);
    assert(pwszLocale != NULL);
    assert(pwszShort != NULL);
    const AbbreviationFields& text = records_[a].text;
    // Keys order by type, then locale, then short code, each over at most kKeyUnits units. A
    // negative result means record a sorts before the given key.
    int result = compareUnits(text.type, std::size(text.type), pwszType);
    if (result == 0) {
        result = compareUnits(text.locale, std::size(text.locale), pwszLocale);
    }
    if (result == 0) {
        result = compareUnits(text.abbrev, std::size(text.abbrev), pwszShort);
    }
    return result;
}

int AbbreviationTable::compare(int a, int b) const {
    assert(a >= 0 && a < MVA);
    assert(b >= 0 && b < MVA);
    // A key field may fill its width without a terminator; the comparison reads no more than that.
    static_assert(std::size(AbbreviationFields{}.type) == kKeyUnits &&
                  std::size(AbbreviationFields{}.locale) == kKeyUnits &&
                  std::size(AbbreviationFields{}.abbrev) == kKeyUnits);
    // a and b are record indices; record a is compared with record b's key fields.
    const AbbreviationFields& key = records_[b].text;
    return compareKey(a, key.type, key.locale, key.abbrev);
}

int AbbreviationTable::highestUsed() const {
    for (int i = MVA - 1; i >= 0; --i) {
        if (records_[i].used != 0) {
            return i;
        }
    }
    return -1;
}

void AbbreviationTable::sort() {
    // Places up to the highest used record start in record order; the places beyond get -1, and
    // find never reads them.
    const int last = highestUsed();
    for (int k = 0; k < MVA; ++k) {
        records_[k].sortPosition = k <= last ? k : -1;
    }
    if (last < 0) {
        return;
    }
    DebugPrintf("maximaler Eintrag: %d (Sorting...)\n", last);
    // A bubble sort keeps records with equal keys in their record order.
    for (int pass = last; pass >= 0; --pass) {
        for (int i = 0; i < pass; ++i) {
            if (compare(records_[i].sortPosition, records_[i + 1].sortPosition) > 0) {
                std::swap(records_[i].sortPosition, records_[i + 1].sortPosition);
                DebugPrintf(".");
            }
        }
    }
    DebugPrintf("\n");
}

int AbbreviationTable::find(const char16_t* pwszType, const char16_t* pwszLocale,
                            const char16_t* pwszShort) const {
    // A binary search over the sorted places 0 to highestUsed. It returns a place rather than a
    // record index, which callers map through recordAtPlace. With equal keys, whichever place the
    // search meets first is returned.
    int low = 0;
    int high = highestUsed();
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int result = compareKey(records_[mid].sortPosition, pwszType, pwszLocale, pwszShort);
        if (result == 0) {
            return mid;
        }
        if (result < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return -1;
}

const AbbreviationRecord& AbbreviationTable::recordAtPlace(int place) const {
    assert(place >= 0 && place < MVA);
    // The place is mapped to the record that its sortPosition names.
    return record(records_[place].sortPosition);
}

// ---- The file reader ------------------------------------------------------------------------------------

namespace {

struct ParseContext {
    // Points at the caller's callback and is valid only while ParseAbbreviationFile runs.
    const std::function<void(const AbbreviationTexts&)>* onEntity = nullptr;
    XML_Parser parser = nullptr;
    // The number of elements open at the moment.
    int depth = 0;
    unsigned refusedLine = 0;  // the line of a start tag nested too deeply; 0 while none was met
    bool inRoot = false;
    bool inEntity = false;
    AbbreviationTexts entry;
    std::u16string text;  // never longer than kTextUnits
};

std::string traceText(const std::u16string& text) {
    return utf16ToUtf8(text);
}

std::u16string fieldValue(std::u16string_view text, size_t width) {
    return std::u16string(cutToWidth(text, width));
}

void XMLCALL startElement(void* userData, const XML_Char* name, const XML_Char** atts) {
    auto* context = static_cast<ParseContext*>(userData);
    // The parser keeps every open element, so a file nested without end would hold memory without
    // end: such a file is no abbreviation file and is refused at the first element too deep.
    if (context->depth >= kMaxAbbreviationNesting) {
        // Stopping without resume makes XML_Parse return an error. The read loop then reports this
        // line as a malformed file. expat counts lines from 1, so a refusal is never mistaken for
        // "none".
        context->refusedLine = static_cast<unsigned>(XML_GetCurrentLineNumber(context->parser));
        XML_StopParser(context->parser, XML_FALSE);
        return;
    }
    // The indentation costs a byte per level: it is built only when the trace prints it.
    if (IsDebugOutputEnabled()) {
        DebugPrintf("%s%s\n", std::string(static_cast<size_t>(context->depth), '\t').c_str(), name);
    }
    // Only the document's root can be the table; entities elsewhere are not entries.
    if (context->depth == 0) {
        // A document whose root has any other name leaves inRoot false, so none of its entities
        // are collected.
        context->inRoot = std::strcmp(name, "abbreviations") == 0;
    }
    ++context->depth;
    if (context->inRoot && std::strcmp(name, "entity") == 0) {
        context->inEntity = true;
        DebugPrintf("Entity found\n");
        context->entry = AbbreviationTexts{};
        // atts alternates names and values and ends in a null. Attributes other than type and
        // locale are ignored, and values are cut to their field's width.
        for (size_t i = 0; atts[i] != nullptr && atts[i + 1] != nullptr; i += 2) {
            DebugPrintf("key %s value %s\n", atts[i], atts[i + 1]);
            if (std::strcmp(atts[i], "type") == 0) {
                context->entry.type =
                    fieldValue(utf8ToUtf16(atts[i + 1]), std::size(AbbreviationFields{}.type));
            } else if (std::strcmp(atts[i], "locale") == 0) {
                context->entry.locale =
                    fieldValue(utf8ToUtf16(atts[i + 1]), std::size(AbbreviationFields{}.locale));
            }
        }
    }
    // Each element inside an entity collects only its own text.
    if (context->inRoot && context->inEntity) {
        // Text restarts at each start tag inside an entity. For example, <short>A<b/>B</short>
        // ends with "B" only.
        context->text.clear();
    }
}

void XMLCALL characterData(void* userData, const XML_Char* s, int len) {
    auto* context = static_cast<ParseContext*>(userData);
    DebugPrintf("%.*s", len, s);
    // expat may deliver one element's text in several calls, which append here. Cutting at the
    // room left keeps the text within kTextUnits units.
    const size_t room = kTextUnits - context->text.size();
    if (room > 0) {
        const std::u16string units = utf8ToUtf16(std::string_view(s, static_cast<size_t>(len)));
        context->text.append(units, 0, room);
    }
}

void XMLCALL endElement(void* userData, const XML_Char* name) {
    auto* context = static_cast<ParseContext*>(userData);
    // The parser still ends an empty element whose start was refused; nothing more is taken from it.
    if (context->refusedLine != 0) {
        return;
    }
    --context->depth;
    if (!context->inEntity) {
        return;
    }
    AbbreviationTexts& entry = context->entry;
    const AbbreviationFields widths{};
    // Each field takes the collected text cut to its own width; other element names inside an
    // entity are ignored.
    if (std::strcmp(name, "short") == 0) {
        entry.abbrev = fieldValue(context->text, std::size(widths.abbrev));
    } else if (std::strcmp(name, "full") == 0) {
        entry.full = fieldValue(context->text, std::size(widths.full));
    } else if (std::strcmp(name, "city") == 0) {
        entry.city = fieldValue(context->text, std::size(widths.city));
    } else if (std::strcmp(name, "association") == 0) {
        entry.association = fieldValue(context->text, std::size(widths.association));
    } else if (std::strcmp(name, "entity") == 0) {
        if (IsDebugOutputEnabled()) {  // the texts are converted only to be printed
            DebugPrintf("\nEntity: \nShort: %s\nFull : %s\nCity : %s\nLocl : %s\nType : %s\n",
                        traceText(entry.abbrev).c_str(), traceText(entry.full).c_str(),
                        traceText(entry.city).c_str(), traceText(entry.locale).c_str(),
                        traceText(entry.type).c_str());
        }
        (*context->onEntity)(entry);
        context->inEntity = false;
        DebugPrintf("Entity found\n");
    }
}

struct ParserFree {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};
struct FileClose {
    void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

AbbreviationFileRead ParseAbbreviationFile(const std::string& path,
                                           const std::function<void(const AbbreviationTexts&)>& onEntity) {
    using Outcome = AbbreviationFileOutcome;
    ParseContext context;
    context.onEntity = &onEntity;
    // With no encoding given, expat follows the document's own declaration.
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser) {
        FatalExit("Couldn't allocate memory for parser\n", -1);
    }
    context.parser = parser.get();
    XML_SetUserData(parser.get(), &context);
    XML_SetElementHandler(parser.get(), startElement, endElement);
    XML_SetCharacterDataHandler(parser.get(), characterData);

    // Opened without waiting and before the guarded read, so a FIFO or a folder is refused at once and
    // named, whatever the guarded read makes of it.
    const FileForReading opened = OpenRegularFileForReading(path);
    if (opened.fd < 0) {
        // A file that does not exist is reported as Missing with no reason, so that callers can
        // treat it as an ordinary case.
        if (opened.error == ENOENT) {
            return {Outcome::Missing, {}};
        }
        DebugPrintf("Cannot read %s: %s\n", path.c_str(), opened.refusal.c_str());
        return {Outcome::Refused, opened.refusal};
    }
    const int fd = opened.fd;
    const SavedFileReading reading(path);
    if (!reading.refusal().empty()) {
        ::close(fd);
        DebugPrintf("%s\n", reading.refusal().c_str());
        return {Outcome::Refused, reading.refusal()};
    }
    // Once fdopen succeeds, the FILE owns the descriptor and FileClose closes it.
    std::unique_ptr<FILE, FileClose> file(::fdopen(fd, "rb"));
    if (!file) {
        const int error = errno;
        ::close(fd);
        DebugPrintf("Cannot read %s: %s\n", path.c_str(), std::strerror(error));
        return {Outcome::Refused, std::strerror(error)};
    }
    char block[kBlockSize];
    for (;;) {
        // A read error is checked before the block is parsed, so a failed block is never fed. A
        // 4096-byte file takes two full reads and then a read of 0 bytes, which sets end of file
        // and so passes the final, empty block.
        const size_t n = std::fread(block, 1, sizeof block, file.get());
        if (std::ferror(file.get())) {
            const int error = errno;
            DebugPrintf("Read error in %s: %s\n", path.c_str(), std::strerror(error));
            return {Outcome::Unreadable, std::strerror(error)};
        }
        const bool done = std::feof(file.get()) != 0;
        if (XML_Parse(parser.get(), block, static_cast<int>(n), done) == XML_STATUS_ERROR) {
            // A refused nesting reports its own line and reason instead of expat's.
            const bool tooDeep = context.refusedLine != 0;
            const unsigned line =
                tooDeep ? context.refusedLine : static_cast<unsigned>(XML_GetCurrentLineNumber(parser.get()));
            const char* reason = tooDeep ? kNestedTooDeeply : XML_ErrorString(XML_GetErrorCode(parser.get()));
            DebugPrintf("Parse error in %s at line %u: %s\n", path.c_str(), line, reason);
            return {Outcome::Malformed, reason, line};
        }
        DebugPrintf(".");
        if (done) {
            break;
        }
    }
    return {Outcome::Read, {}};
}

AbbreviationFileEntries ReadAbbreviationEntries(const std::string& path) {
    AbbreviationFileEntries file;
    file.read = ParseAbbreviationFile(path, [&file](const AbbreviationTexts& entry) {
        // The first MVA entries are kept and the rest are counted. Any outcome other than Read
        // empties both below, so a partly read file yields no entries.
        if (file.entries.size() < static_cast<size_t>(MVA)) {
            file.entries.push_back(entry);
        } else {
            ++file.beyond;
        }
    });
    if (file.read.outcome != AbbreviationFileOutcome::Read) {
        file.entries.clear();
        file.beyond = 0;
    }
    return file;
}

// ---- The main program's table
// ------------------------------------------------------------------------------

void LoadAbbreviations(const std::string& path, bool found) {
    DebugPrintf("Loading configuration file %s.\n", path.c_str());
    // With no file found, only a warning is traced and the table is left untouched.
    if (!found) {
        DebugPrintf("WARNING: No file %s!\n", path.c_str());
        return;
    }
    // The main program has no use for the association. A full table takes no more entries; how many it
    // left out is traced, so that whoever misses a club's full name in the lists learns why.
    size_t leftOut = 0;
    // AddAbbreviation fails once the table is full. With MVA at 512, a file of 600 entries read
    // into an empty table keeps 512 and traces 88.
    const AbbreviationFileRead read = ParseAbbreviationFile(path, [&leftOut](const AbbreviationTexts& entry) {
        if (!AddAbbreviation(entry.abbrev.c_str(), entry.full.c_str(), entry.city.c_str(), nullptr,
                             entry.locale.c_str(), entry.type.c_str())) {
            ++leftOut;
        }
    });
    switch (read.outcome) {
        case AbbreviationFileOutcome::Read:
            if (leftOut > 0) {
                DebugPrintf("\"%s\": %zu entries past the %d kept were left out\n", path.c_str(), leftOut,
                            MVA);
            }
            // The table is sorted only after a complete read, and every lookup depends on this
            // sort.
            SortAbbreviations();
            break;
        case AbbreviationFileOutcome::Unreadable:
            // A read error is reported through FatalExit, and a malformed file through FatalExitf
            // with its line and reason.
            FatalExit("Read error\n", -1);
        case AbbreviationFileOutcome::Malformed:
            FatalExitf(-1, "Parse error at line %u:\n%s\n", read.line, read.reason.c_str());
        case AbbreviationFileOutcome::Missing:
        // A missing or refused file leaves the table as it was; only a refusal has been traced, by
        // ParseAbbreviationFile.
        case AbbreviationFileOutcome::Refused:
            break;
    }
}

void LookupClubAbbreviation(char* pszName, size_t sizeName, char* pszCity, size_t sizeCity,
                            std::string_view code, bool international) {
    if (pszName != nullptr) {
        // Both outputs are zeroed first. This lets putWhenItFits copy without writing a
        // terminator, and a text that does not fit leaves an empty string.
        std::memset(pszName, 0, sizeName);
    }
    if (pszCity != nullptr) {
        std::memset(pszCity, 0, sizeCity);
    }
    // The code is cut to 512 bytes before conversion, since only its first kKeyUnits units are
    // compared. Club entries are searched under locale "000" for international lookups and "GER"
    // otherwise.
    const std::u16string key = cp1252ToUtf16(code.substr(0, kMaxKeyUnits));
    const AbbreviationTable& table = mainTable();
    const int place = table.find(u"CLUB", international ? u"000" : u"GER", key.c_str());
    if (place < 0) {
        if (pszName != nullptr) {
            // When no entry is found, the code itself stands for the name and the city stays
            // empty.
            copyTerminated(pszName, sizeName, code);
        }
        return;
    }
    const AbbreviationRecord& record = table.recordAtPlace(place);
    // The full name and city are converted to code page 1252; either one stays empty if it is too
    // long for its buffer.
    putWhenItFits(pszName, sizeName, utf16ToCp1252(readUnitField(record.text.full)));
    putWhenItFits(pszCity, sizeCity, utf16ToCp1252(readUnitField(record.text.city)));
}

std::u16string XmlStorableText(std::u16string_view text) {
    std::u16string kept;
    kept.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A complete surrogate pair is kept whole, while a lone surrogate or a control code other
        // than tab, LF and CR is dropped. For example, u"a\x01b" becomes u"ab".
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            kept += unit;
            kept += text[++i];
        } else if (isXmlChar(unit)) {  // a lone surrogate is no character at all
            kept += unit;
        }
    }
    return kept;
}

void EncodeXmlText(const char16_t* pwszText, char* pszOut, size_t size) {
    assert(pszOut != NULL);
    // The whole buffer is zeroed, so the output ends in a terminator wherever the copying stops.
    std::memset(pszOut, 0, size);
    if (pwszText == nullptr || size == 0) {
        return;
    }
    // A character XML does not allow would make the document unreadable: it is left out, the same
    // way a reader of the text compares it (XmlStorableText).
    const std::u16string text = XmlStorableText(pwszText);
    size_t used = 0;
    std::string piece;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (isHighSurrogate(cp)) {  // always followed by its low half here
            // Joins the pair into one code point; for example, D800 followed by DC00 gives
            // 0x10000.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        piece.clear();
        switch (cp) {
            case U'"':
                piece = "&quot;";
                break;
            case U'&':
                piece = "&amp;";
                break;
            case U'<':
                piece = "&lt;";
                break;
            case U'>':
                piece = "&gt;";
                break;
            default:
                appendUtf8(piece, cp);
                break;
        }
        // The >= test keeps one byte for the terminator. A piece that does not fit whole ends the
        // output, so no entity or UTF-8 sequence is ever cut. For example, with size 6, "a&b"
        // gives only "a", because 1 + 5 reaches 6.
        if (used + piece.size() >= size) {
            break;
        }
        std::memcpy(pszOut + used, piece.data(), piece.size());
        used += piece.size();
    }
}

int FindFreeAbbreviation() {
    return mainTable().findFree();
}

bool AddAbbreviation(const char16_t* pwszShort, const char16_t* pwszFull, const char16_t* pwszCity,
                     const char16_t* pwszAssociation, const char16_t* pwszLocale, const char16_t* pwszType) {
    return mainTable().add(pwszShort, pwszFull, pwszCity, pwszAssociation, pwszLocale, pwszType);
}

void SetAbbreviation(int slot, const char16_t* pwszShort, const char16_t* pwszFull, const char16_t* pwszCity,
                     const char16_t* pwszAssociation, const char16_t* pwszLocale, const char16_t* pwszType) {
    mainTable().set(slot, pwszShort, pwszFull, pwszCity, pwszAssociation, pwszLocale, pwszType);
}

int CompareAbbreviation(int a, const char16_t* pwszType, const char16_t* pwszLocale,
                        const char16_t* pwszShort) {
    return mainTable().compareKey(a, pwszType, pwszLocale, pwszShort);
}

void SortAbbreviations() {
    mainTable().sort();
}

int FindAbbreviation(const char16_t* pwszType, const char16_t* pwszLocale, const char16_t* pwszShort) {
    return mainTable().find(pwszType, pwszLocale, pwszShort);
}

const AbbreviationTable& GetAbbreviationTable() {
    return mainTable();
}

// Empties the shared table, so that the next load starts from no records.
void ResetAbbreviationsForTests() {
    mainTable().clear();
}
