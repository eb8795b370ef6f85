#pragma once
// Bounded copies into and out of the fixed-width character fields of the file records. A field that is
// full carries no terminating zero, so every read is bounded by the field's width.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// Length of the text in a field: up to the first zero, at most the width.
inline size_t fieldLength(const char* field, size_t width) {
    return strnlen(field, width);
}

// The text of a field as a string.
inline std::string readField(const char* field, size_t width) {
    return std::string(field, fieldLength(field, width));
}
template <size_t N>
std::string readField(const char (&field)[N]) {
    return readField(field, N);
}

// Stores text in a field of the given width: at most width bytes, the rest zero-filled; a text of the
// full width has no terminator (as the files hold it).
inline void writeField(char* field, size_t width, std::string_view text) {
    const size_t n = text.size() < width ? text.size() : width;
    if (n > 0) {  // an empty view may carry a null pointer, which memcpy must not see
        std::memcpy(field, text.data(), n);
    }
    std::memset(field + n, 0, width - n);
}
template <size_t N>
void writeField(char (&field)[N], std::string_view text) {
    writeField(field, N, text);
}

// Copies text into a C buffer of the given size, always terminated: at most size - 1 bytes. Returns
// true when the whole text fit.
inline bool copyTerminated(char* buffer, size_t size, std::string_view text) {
    if (size == 0) {
        return text.empty();
    }
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    if (n > 0) {
        std::memcpy(buffer, text.data(), n);
    }
    buffer[n] = '\0';
    return n == text.size();
}
template <size_t N>
bool copyTerminated(char (&buffer)[N], std::string_view text) {
    return copyTerminated(buffer, N, text);
}
