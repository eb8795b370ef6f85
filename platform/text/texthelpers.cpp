/*
 * Formats fixed-point numbers, trims copies and replaces '#' marks in C buffers. FormatFixed
 * builds its text one character at a time through AppendChar, which finds the end with strlen, so
 * the buffer must start terminated and every write past size - 1 is silently dropped.
 */
#include "platform/text/texthelpers.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/text/fixedfield.h"

namespace {

// ---- Numbers --------------------------------------------------------------------------------------

// The number of digits of v in base (1 for 0).
int CountDigits(uint64_t v, unsigned base) {
    int n = 1;
    while (v >= base) {
        v /= base;
        ++n;
    }
    return n;
}

// base to the power exponent, by repeated squaring.
uint64_t IntPower(uint64_t base, unsigned exponent) {
    uint64_t result = 1;
    while (exponent > 0) {
        if (exponent & 1u) {
            result *= base;
        }
        exponent >>= 1;
        if (exponent > 0) {
            base *= base;
        }
    }
    return result;
}

// Appends c when the text and c still leave room for the terminator.
void AppendChar(char c, char* buf, size_t size) {
    const size_t length = std::strlen(buf);
    if (length + 1 < size) {
        buf[length] = c;
        buf[length + 1] = '\0';
    }
}

// Appends v in at least w characters, filled in front with '0' (zero) or blanks.
void AppendPaddedNumber(uint64_t v, int w, bool zero, char* buf, size_t size) {
    const int n = CountDigits(v, 10);
    for (int i = n; i < w; ++i) {
        AppendChar(zero ? '0' : ' ', buf, size);
    }
    // p starts at 10^(n-1), so the digits come out from the front; for v = 0, n is 1 and p is 1,
    // which gives "0".
    for (uint64_t p = IntPower(10, static_cast<unsigned>(n - 1)); p > 0; p /= 10) {
        AppendChar(static_cast<char>('0' + (v / p) % 10), buf, size);
    }
}

}  // namespace

bool ReplaceHashMark(char c, char* text) {
    bool replaced = false;
    for (char* p = std::strchr(text, '#'); p != nullptr; p = std::strchr(p + 1, '#')) {
        *p = c;
        replaced = true;
    }
    return replaced;
}

void FormatFixed(int value, int width, int decimals, char* out, size_t size) {
    if (size == 0) {
        return;
    }
    out[0] = '\0';
    // Leaves the empty text when the point and the fraction would fill the whole width, e.g. width
    // 3 with 2 decimals.
    if (decimals < 0 || width < 1 || (decimals > 0 && decimals + 1 >= width)) {
        return;
    }
    const bool negative = value < 0;
    // Going through int64_t and subtracting from zero gives the magnitude of INT_MIN, 2147483648,
    // which int negation would overflow.
    const uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(value))
                                        : static_cast<uint64_t>(value);
    // 10^18 already exceeds every int, so more decimals only lengthen the zero padding.
    const uint64_t p = IntPower(10, static_cast<unsigned>(std::min(decimals, 18)));
    const uint64_t whole = magnitude / p;
    const int wholeWidth = decimals > 0 ? width - decimals - 1 : width;
    // The minus sign counts toward the whole part's width: -55 with width 5 and one decimal has
    // wholeWidth 3 and wholeLength 2, so one blank precedes "-5.5".
    const int wholeLength = CountDigits(whole, 10) + (negative ? 1 : 0);
    for (int i = wholeLength; i < wholeWidth; ++i) {
        AppendChar(' ', out, size);
    }
    if (negative) {
        AppendChar('-', out, size);
    }
    AppendPaddedNumber(whole, 0, false, out, size);
    if (decimals > 0) {
        AppendChar('.', out, size);
        // The fraction is zero-padded to decimals digits: 5 with two decimals gives whole 0 and
        // "05".
        AppendPaddedNumber(magnitude % p, decimals, true, out, size);
    }
}

int TrimCopy(char* out, size_t size, const char* text) {
    if (size == 0) {
        return 0;
    }
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::string_view rest(text);
    while (!rest.empty() && isSpace(rest.front())) {
        rest.remove_prefix(1);
    }
    while (!rest.empty() && isSpace(rest.back())) {
        rest.remove_suffix(1);
    }
    copyTerminated(out, size, rest);
    // The count is capped at size - 1 to match what copyTerminated kept.
    return static_cast<int>(std::min(rest.size(), size - 1));
}
