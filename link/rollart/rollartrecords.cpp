/*
 * Keeps the two program-wide RollArt lists as function-local statics, made on the first call and
 * the same object afterwards, and builds the fixed-column line of one competition from snprintf'd
 * numbers and blank-padded texts.
 */
#include "link/rollart/rollartrecords.h"

#include <cstdio>

RollartCompetitions& getRollartCompetitions() {
    static RollartCompetitions competitions;
    return competitions;
}

RollartAthletes& getRollartAthletes() {
    static RollartAthletes athletes;
    return athletes;
}

namespace {

// A 16-byte buffer holds any int32 in these formats; the width is a minimum, so 7 with %04d gives
// 0007 while 12345 stays 12345.
void appendNumber(std::string& out, int32_t value, const char* format) {
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, format, static_cast<int>(value));
    out.append(digits, static_cast<size_t>(length));
}

// Counts bytes and never cuts: "Kür Damen" is 10 bytes, so it gets 14 blanks in 24, and a 28-byte
// name gets none.
void appendPadded(std::string& out, const std::string& text, size_t width) {
    out += text;
    if (text.size() < width) {
        out.append(width - text.size(), ' ');
    }
}

}  // namespace

std::string formatRollartCompetition(const RollartCompetition& competition) {
    std::string line;
    appendNumber(line, competition.id, "%04d");
    line += ' ';
    appendPadded(line, competition.name, 24);
    line += ' ';
    appendPadded(line, competition.place, 20);
    line += ' ';
    appendNumber(line, competition.segments, "%02d");
    return line;
}
