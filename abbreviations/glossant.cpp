#include "glossant.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/save/filereplace.h"
#include "platform/sys/debug.h"

namespace {

// Each value is encoded into a buffer of this size; the widest field needs at most 6 bytes a unit.
constexpr size_t kEncodeSize = 2048;

std::string encoded(const char16_t* field, size_t width) {
    char buffer[kEncodeSize];
    EncodeXmlText(readUnitField(field, width).c_str(), buffer, sizeof buffer);
    return buffer;
}
template <size_t N>
std::string encoded(const char16_t (&field)[N]) {
    return encoded(field, N);
}

void appendEntity(std::string& out, const AbbreviationFields& text) {
    out += "    <entity type=\"" + encoded(text.type) + "\"";
    out += " locale=\"" + encoded(text.locale) + "\">\n";
    out += "        <short>" + encoded(text.abbrev) + "</short>\n";
    out += "        <full>" + encoded(text.full) + "</full>\n";
    out += "        <city>" + encoded(text.city) + "</city>\n";
    out += "        <association>" + encoded(text.association) + "</association>\n";
    out += "    </entity>\n";
}

constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<abbreviations>\n";

// An example for whoever edits the file by hand; inside a comment it is no entry.
constexpr std::string_view kTail =
    "\n"
    "<!-- Template -->\n"
    "<!--\n"
    "    <entity type=\"CLUB\" locale=\"GER\">\n"
    "        <short></short>\n"
    "        <full></full>\n"
    "        <city></city>\n"
    "        <association></association>\n"
    "    </entity>\n"
    "-->\n"
    "\n"
    "</abbreviations>\n";

// The file is a text file of the target's kind: every line feed goes out as CR LF.
std::string withCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

}  // namespace

cGlossant* GetAbbreviationStore() {
    static cGlossant store;
    return &store;
}

void ClearAbbreviations(cGlossant* store) {
    store->entries->clear();
}

int FindFreeAbbreviationSlot(cGlossant* store) {
    return store->entries->findFree();
}

void SetAbbreviation(cGlossant* store, int slot, const char16_t* pwszShort, const char16_t* pwszFull,
                     const char16_t* pwszCity, const char16_t* pwszAssociation, const char16_t* pwszLocale,
                     const char16_t* pwszType) {
    store->entries->set(slot, pwszShort, pwszFull, pwszCity, pwszAssociation, pwszLocale, pwszType);
}

bool AddAbbreviation(cGlossant* store, const char16_t* pwszShort, const char16_t* pwszFull,
                     const char16_t* pwszCity, const char16_t* pwszAssociation, const char16_t* pwszLocale,
                     const char16_t* pwszType) {
    return store->entries->add(pwszShort, pwszFull, pwszCity, pwszAssociation, pwszLocale, pwszType);
}

// The store's preconditions name its own limit, _MVA, as the manager's assertion texts always have.
int CompareAbbreviationKey(cGlossant* store, int a, const char16_t* pwszType, const char16_t* pwszLocale,
                           const char16_t* pwszShort) {
    assert(a >= 0 && a < _MVA);
    return store->entries->compareKey(a, pwszType, pwszLocale, pwszShort);
}

int CompareAbbreviations(cGlossant* store, int a, int b) {
    assert(a >= 0 && a < _MVA);
    assert(b >= 0 && b < _MVA);
    return store->entries->compare(a, b);
}

void SortAbbreviations(cGlossant* store) {
    store->entries->sort();
}

AbbreviationLoad ReadAbbreviations(cGlossant* store, const std::string& path, bool found) {
    AbbreviationLoad load;
    if (!found) {
        return load;
    }
    // The entries of a file read only up to a failure are no list of it: they go into the store only
    // once the whole file is read.
    // The reader keeps the store's worth of entries and counts the rest, so a huge or expanding file
    // costs no memory past them.
    const AbbreviationFileEntries file = ReadAbbreviationEntries(path);
    const AbbreviationFileRead& read = file.read;
    switch (read.outcome) {
        case AbbreviationFileOutcome::Read:
            for (const AbbreviationTexts& entry : file.entries) {
                if (!AddAbbreviation(store, entry.abbrev.c_str(), entry.full.c_str(), entry.city.c_str(),
                                     entry.association.c_str(), entry.locale.c_str(), entry.type.c_str())) {
                    ++load.leftOut;
                }
            }
            // The store is full once the kept entries are in: every later one is left out too.
            load.leftOut = static_cast<int>(std::min<size_t>(static_cast<size_t>(load.leftOut) + file.beyond,
                                                             std::numeric_limits<int>::max()));
            SortAbbreviations(store);
            return load;
        case AbbreviationFileOutcome::Missing:
            return load;
        case AbbreviationFileOutcome::Refused:
            load.unread = read.reason;
            break;
        case AbbreviationFileOutcome::Unreadable:
            load.unread = "it cannot be read (" + read.reason + ")";
            break;
        case AbbreviationFileOutcome::Malformed:
            load.unread = "it cannot be parsed (line " + std::to_string(read.line) + ": " + read.reason + ")";
            break;
    }
    return load;
}

bool NextAbbreviation(cGlossant* store, int* pPos, char16_t* pwszShort, size_t sizeShort, char16_t* pwszFull,
                      size_t sizeFull, char16_t* pwszCity, size_t sizeCity, char16_t* pwszAssociation,
                      size_t sizeAssociation, char16_t* pwszLocale, size_t sizeLocale, char16_t* pwszType,
                      size_t sizeType) {
    assert(pwszShort != NULL);
    assert(sizeShort > 0);
    if (pPos == nullptr || *pPos < 0) {
        return false;
    }
    const AbbreviationTable& table = *store->entries;
    for (int i = *pPos; i < _MVA; ++i) {
        if (table.record(i).used == 0) {
            continue;
        }
        const AbbreviationFields& text = table.recordAtPlace(i).text;
        copyUnitField(pwszShort, sizeShort, text.abbrev);
        copyUnitField(pwszFull, sizeFull, text.full);
        copyUnitField(pwszCity, sizeCity, text.city);
        copyUnitField(pwszAssociation, sizeAssociation, text.association);
        copyUnitField(pwszLocale, sizeLocale, text.locale);
        copyUnitField(pwszType, sizeType, text.type);
        *pPos = i + 1;
        return true;
    }
    *pPos = _MVA;
    return false;
}

AbbreviationSave SaveAbbreviations(cGlossant* store, const std::string& path) {
    std::string text(kHead);
    const AbbreviationTable& table = *store->entries;
    for (int slot = 0; slot < _MVA; ++slot) {
        if (table.record(slot).used != 0) {
            appendEntity(text, table.record(slot).text);
        }
    }
    text += kTail;
    const std::string bytes = withCrLf(text);

    // Through a temporary file: a failed write leaves the earlier file whole, since a malformed
    // abbreviation file stops both programs at start-up.
    try {
        WriteFileReplacing(path,
                           std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    } catch (const std::runtime_error& error) {
        // The reason goes back to the window as well: an operator does not read the trace.
        DebugPrintf("SaveAbbreviations: %s\n", error.what());
        return {false, error.what()};
    }
    return {true, {}};
}
