/*
 * Reads and builds the fields of the remote line protocol: splitting a line at its first comma,
 * strict integer fields, blanking control bytes and escaping separators in outgoing texts,
 * encoding the skater information as UTF-8, and reading the marks field into tenths. The marks
 * reader takes each mark's value from markValue and its validity from isWellFormedMark separately,
 * so a malformed mark still gets a value and log lines before the whole field is judged invalid.
 */
#include "link/remotetext.h"

#include <climits>
#include <cstdint>

#include "platform/text/codepage.h"

namespace {

// Highest valid mark in tenths; a larger value makes the field invalid.
constexpr int kMaxMarkTenths = 100;
// Reading one mark more than the nine a line holds means a tenth mark is counted and rejected, not
// silently dropped.
constexpr int kMarkStringsRead = 10;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// A mark as the servers write it: digits, optionally a point and one more digit (".5" too).
bool isWellFormedMark(std::string_view mark) {
    mark = trimBlanks(mark);
    const size_t point = mark.find('.');
    const std::string_view whole = mark.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : mark.substr(point + 1);
    for (char c : whole) {
        if (!isDigit(c)) {
            return false;
        }
    }
    // "5." and "5.55" fail here, while ".5" passes with an empty whole part.
    if (point != std::string_view::npos && (fraction.size() != 1 || !isDigit(fraction[0]))) {
        return false;
    }
    // Rejects "" and ".": a mark needs at least one digit.
    return !whole.empty() || !fraction.empty();
}

// The value of one mark string: its digits in a row, times ten without a point. Sets `overflow`
// when the digits do not fit an int.
int markValue(std::string_view mark, bool& overflow) {
    // int64 so that one more digit can be added to a value up to INT_MAX before the check.
    int64_t value = 0;
    overflow = false;
    for (char c : mark) {
        if (isDigit(c)) {
            value = value * 10 + (c - '0');
            if (value > INT_MAX) {
                overflow = true;
                // Clamped so that later digits and the final times ten stay within range; the
                // value no longer matters once overflow is set, because the field is then invalid.
                value = INT_MAX / 10;
            }
        }
    }
    // "6" gives 60 and "5.8" gives 58. "5.85" gives 585 and is rejected elsewhere. Non-digits are
    // skipped, so "5a" reads 50.
    if (mark.find('.') == std::string_view::npos) {
        value *= 10;
        if (value > INT_MAX) {
            overflow = true;
            value = INT_MAX;
        }
    }
    return static_cast<int>(value);
}

}  // namespace

void splitCommand(std::string_view line, std::string& command, std::string& arguments) {
    const size_t comma = line.find(',');
    command = std::string(line.substr(0, comma));
    // Without a comma the whole line is the command and the arguments are empty; any later commas
    // stay in the arguments.
    arguments = comma == std::string_view::npos ? std::string() : std::string(line.substr(comma + 1));
}

bool parseInteger(std::string_view text, int& value) {
    value = 0;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // An empty field, blanks only or a lone sign is rejected.
    if (i == text.size()) {
        return false;
    }
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i])) {
            return false;
        }
        magnitude = magnitude * 10 + (text[i] - '0');
        // Allows INT_MAX+1 so that "-2147483648" parses, and stops as soon as the magnitude passes
        // it, so a long digit string cannot overflow int64.
        if (magnitude > static_cast<int64_t>(INT_MAX) + 1) {
            return false;
        }
    }
    const int64_t result = negative ? -magnitude : magnitude;
    // A positive INT_MAX+1 is still rejected here.
    if (result > INT_MAX) {
        return false;
    }
    value = static_cast<int>(result);
    return true;
}

bool takeNumberField(std::string_view& rest, int& value) {
    const size_t comma = rest.find(',');
    const std::string_view field = rest.substr(0, comma);
    // With no comma left, the rest becomes empty, so every further field reads as empty and fails.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    return parseInteger(field, value);
}

void blankControlBytes(std::string& text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20) {
            c = ' ';
        }
    }
}

void escapeSpecialSymbols(std::string& text) {
    for (char& c : text) {
        if (c == ',') {
            c = '\x10';
        } else if (c == ';') {
            c = '\x11';
        }
    }
}

std::string skaterInfoToUtf8(const char16_t* text, size_t units, size_t maxBytes) {
    std::string out;
    std::string character;
    for (size_t i = 0; i < units && text[i] != 0; ++i) {
        char32_t cp = text[i];
        switch (cp) {
            case u'\r':
                continue;
            case u'\n':
                cp = 0x12;
                break;
            case u',':
                cp = 0x10;
                break;
            case u';':
                cp = 0x11;
                break;
            default:
                // Only the codes above stand for something; a raw one would be read as one of them.
                if (cp < 0x20) {
                    cp = u' ';
                }
                break;
        }
        // A high surrogate followed by a low one becomes one code point, e.g. D800 DC00 gives
        // 0x10000; a high surrogate without its partner stays alone.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        character.clear();
        appendUtf8(character, cp);  // a lone surrogate becomes U+FFFD
        // Stops at the first character that would pass maxBytes, so no character is split and no
        // later, shorter character is appended after a gap.
        if (out.size() + character.size() > maxBytes) {
            break;
        }
        out += character;
    }
    return out;
}

bool convAnsiStringToMarkLine(std::string_view field, sRemoteMarkLine& line,
                              const std::function<void(const std::string&)>& log) {
    log("---- : convAnsiStringToMarkLine " + std::string(field));
    // Reset first, so that count and marks describe only this field even when it turns out
    // invalid.
    line = sRemoteMarkLine{};
    bool valid = true;
    std::string_view text = field;
    bool more = true;
    for (int i = 0; i < kMarkStringsRead && more; ++i) {
        const size_t comma = text.find(',');
        const std::string_view mark = text.substr(0, comma);
        more = comma != std::string_view::npos;
        text = more ? text.substr(comma + 1) : std::string_view();
        log("---- : parsing mark " + std::to_string(i) + " (starts with 0)");
        log("---- : next string " + std::string(text));
        log("---- : this mark string " + std::string(mark));
        // An empty mark takes no index, so "5,,6" gives two marks.
        if (mark.empty()) {
            continue;
        }
        bool overflow = false;
        const int value = markValue(mark, overflow);
        log("---- : saved this mark with index " + std::to_string(line.count) + " value " +
            std::to_string(value));
        // Marks past the array are not stored but still counted, so the final count check sees
        // them.
        if (line.count < sRemoteMarkLine::kMaxMarks) {
            line.marks[line.count] = value;
        }
        ++line.count;
        if (overflow || !isWellFormedMark(mark) || value > kMaxMarkTenths) {
            valid = false;
        }
    }
    // Marks beyond the tenth were never read: the list cannot be the judges' marks.
    if (more && !text.empty()) {
        valid = false;
    }
    return valid && line.count <= sRemoteMarkLine::kMaxMarks;
}
