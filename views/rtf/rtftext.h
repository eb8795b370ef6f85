#pragma once
// Appending to a rich-text document held in a growing std::string: control words and numbers
// through RtfAppendf, data texts (names, nations, clubs, report texts, figure names) through
// RtfAppendText, which escapes them so that a name reaches the reader as it was typed and can
// never inject control words of its own.
#include <string>
#include <string_view>

// The text as rich-text data: '\', '{' and '}' get a backslash, every Windows-1252 byte from 0x80 is
// written as \'hh, control bytes (below 0x20) become a blank. Plain ASCII stays as it is.
std::string RtfEscape(std::string_view text);
void RtfAppendText(std::string& doc, std::string_view text);

// printf-style formatting appended to the document; for the builders' own control words.
void RtfAppendf(std::string& doc, const char* format, ...) __attribute__((format(printf, 2, 3)));
