/*
 * Appends printf-style text by measuring it first with a null buffer, then formatting into room
 * grown on the string.
 */
#include "platform/text/textformat.h"

#include <cstdio>

void AppendFormattedV(std::string& out, const char* format, va_list args) {
    va_list again;
    // The first vsnprintf consumes args, so the second call needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    if (length > 0) {
        const size_t start = out.size();
        out.resize(start + static_cast<size_t>(length) + 1);
        std::vsnprintf(out.data() + start, static_cast<size_t>(length) + 1, format, again);
        out.resize(start + static_cast<size_t>(length));
    }
    va_end(again);
}

void AppendFormatted(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormattedV(out, format, args);
    va_end(args);
}
