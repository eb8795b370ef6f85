#pragma once
// Fields and texts of the remote controller's line protocol: number fields, the escaping of the
// separators, the skater-information text and the marks field.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "link/competitiondata.h"

// Splits a received line into its command (up to the first comma) and its arguments (after it).
void splitCommand(std::string_view line, std::string& command, std::string& arguments);

// Takes the next number field from `rest` (up to its next comma, which is consumed too) into `value`.
// A field is a decimal integer with optional leading blanks and sign and nothing after its digits;
// anything else, an empty field or one that overflows an int, reads as 0 and answers false.
bool takeNumberField(std::string_view& rest, int& value);
bool parseInteger(std::string_view text, int& value);

// Replaces every byte below 0x20 by a blank. A text of the competition is one field of one line: a CR
// or LF in a name would end the reply early, and a raw 0x10..0x12 would pass for an escape code.
void blankControlBytes(std::string& text);

// Replaces every ',' by the byte 0x10 and every ';' by 0x11, so that texts cannot split a reply.
void escapeSpecialSymbols(std::string& text);

// The skater information as it is sent: CR dropped, LF, ',' and ';' replaced by U+0012, U+0010 and
// U+0011, every other character below U+0020 by a blank, encoded as UTF-8 (a surrogate pair as one four-byte
// sequence, a lone surrogate as U+FFFD) and cut to at most maxBytes without splitting a character. `text`
// ends at its first zero unit or after `units` units.
inline constexpr size_t kSkaterInfoMaxBytes = 511;
std::string skaterInfoToUtf8(const char16_t* text, size_t units, size_t maxBytes = kSkaterInfoMaxBytes);

// Parses a marks field ("5.5,6,5.8") into tenths. Each comma-separated mark becomes the number its
// digits spell, times ten when it has no point; an empty mark (two commas in a row) is skipped. At
// most ten marks are read; the count goes on past the nine values that fit. Every step is logged.
// Returns whether the marks are valid: each one a plain decimal with at most one digit after the
// point (no sign, no exponent, no other character) within 0..100 tenths, at most nine of them and
// nothing left unread.
bool convAnsiStringToMarkLine(std::string_view field, sRemoteMarkLine& line,
                              const std::function<void(const std::string&)>& log);
