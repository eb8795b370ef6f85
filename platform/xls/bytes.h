#pragma once
// Little-endian integers appended byte by byte to a growing buffer, and patched in place where a
// value (a length, a stream offset) is known only after what follows it has been written.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace xls {

using Bytes = std::vector<std::uint8_t>;

inline void put8(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
}

inline void put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void put32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

inline void putDouble(Bytes& out, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

inline void set16(Bytes& out, std::size_t at, std::uint32_t value) {
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void set32(Bytes& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// True when every UTF-16 unit is at most U+00FF, so the text fits the one-byte ("compressed") form.
inline bool fitsCompressed(std::u16string_view text) {
    for (char16_t unit : text) {
        if (unit > 0xFF) {
            return false;
        }
    }
    return true;
}

// The characters of a text, one byte each when compressed, else two bytes each.
inline void putCharacters(Bytes& out, std::u16string_view text, bool compressed) {
    for (char16_t unit : text) {
        if (compressed) {
            put8(out, unit);
        } else {
            put16(out, unit);
        }
    }
}

}  // namespace xls
