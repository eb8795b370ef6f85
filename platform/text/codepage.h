#pragma once
// Text conversions at the edges of the program. Inside, texts are Windows-1252 bytes exactly as the
// competition files store them; Qt, XML and JSON want UTF-8 or UTF-16, old files and result codes use
// code page 850. Every conversion here is table driven and total: a character without a counterpart
// becomes '?', an invalid UTF-8 sequence becomes U+FFFD.
#include <cstddef>
#include <string>
#include <string_view>

// One Windows-1252 byte as a UTF-16 unit (the five unassigned bytes map to the C1 control of the same
// value, so they survive a round trip).
char16_t cp1252ToUnicode(unsigned char c);
// One UTF-16 unit as a Windows-1252 byte, '?' when the code page has none.
unsigned char unicodeToCp1252(char16_t u);

std::u16string cp1252ToUtf16(std::string_view text);
std::string utf16ToCp1252(std::u16string_view text);
std::string cp1252ToUtf8(std::string_view text);
std::string utf8ToCp1252(std::string_view text);

// UTF-8 <-> UTF-16; surrogate pairs become one four-byte sequence, lone surrogates and invalid input
// become U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);
// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

// The length of the well-formed UTF-8 sequence that begins at text[at] (1 to 4), or 0 where the byte
// there begins none: a stray continuation byte, an overlong form, a surrogate, a code point past
// U+10FFFF, a sequence cut short. A file name in Latin-1 (as unzip leaves a Windows archive's names)
// holds such bytes.
std::size_t utf8SequenceAt(std::string_view text, std::size_t at);

// Appends byte as \xNN (two lower-case hex digits): how a byte of no character is written out.
void appendByteEscape(std::string& out, unsigned char byte);

// Text of UTF-8 as a message box is to show it: what is well-formed as it is, and each byte that is
// part of no well-formed sequence written \xNN (two lower-case hex digits), where a decoder would show
// a replacement character that names no byte.
std::string utf8WithStrayBytesShown(std::string_view text);

// Code page 850 (OEM) <-> Windows-1252, byte by byte.
unsigned char cp850ToCp1252(unsigned char c);
unsigned char cp1252ToCp850(unsigned char c);
std::string cp850ToCp1252(std::string_view text);
std::string cp1252ToCp850(std::string_view text);
