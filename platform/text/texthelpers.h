#pragma once
// Small text helpers of the lists, reports and the mark input: fixed-point numbers, trimming and the
// "#" mark. Every text is Windows-1252 bytes; every out buffer is written with at most size - 1
// characters and a terminator (size 0 writes nothing).
#include <cstddef>

// Replaces every '#' of text by c; true when there was at least one.
bool ReplaceHashMark(char c, char* text);

// A value held in units of 10^-decimals (tenths, hundredths) as fixed-point text: the whole part
// right-aligned in width - decimals - 1 characters, a point, the fraction with leading zeros; a
// negative value carries a minus sign before its digits. With 0 decimals the whole number
// right-aligned in width characters, without a point. Empty when the digits after the point and the
// point fill the width.
void FormatFixed(int value, int width, int decimals, char* out, size_t size);

// Copies text without its leading and trailing white space; returns the number of characters copied.
int TrimCopy(char* out, size_t size, const char* text);
