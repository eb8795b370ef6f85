#pragma once
// BIFF8 records: a 16-bit record type, a 16-bit data length and at most 8224 bytes of data.
#include <cstddef>
#include <cstdint>

#include "platform/xls/bytes.h"

namespace xls {

inline constexpr std::size_t kMaxRecordData = 8224;

namespace record {
inline constexpr std::uint16_t kBof = 0x0809;
inline constexpr std::uint16_t kEof = 0x000A;
inline constexpr std::uint16_t kCodePage = 0x0042;
inline constexpr std::uint16_t kWindow1 = 0x003D;
inline constexpr std::uint16_t kFont = 0x0031;
inline constexpr std::uint16_t kXf = 0x00E0;
inline constexpr std::uint16_t kStyle = 0x0293;
inline constexpr std::uint16_t kBoundSheet = 0x0085;
inline constexpr std::uint16_t kSst = 0x00FC;
inline constexpr std::uint16_t kContinue = 0x003C;
inline constexpr std::uint16_t kExtSst = 0x00FF;
inline constexpr std::uint16_t kDimensions = 0x0200;
inline constexpr std::uint16_t kWindow2 = 0x023E;
inline constexpr std::uint16_t kLabelSst = 0x00FD;
inline constexpr std::uint16_t kRk = 0x027E;
inline constexpr std::uint16_t kNumber = 0x0203;
}  // namespace record

// Writes the record header with a length still to come; returns where the record starts.
inline std::size_t beginRecord(Bytes& out, std::uint16_t type) {
    const std::size_t start = out.size();
    put16(out, type);
    put16(out, 0);
    return start;
}

// Fills in the length of the record begun at start from what has been appended since.
inline void endRecord(Bytes& out, std::size_t start) {
    set16(out, start + 2, out.size() - start - 4);
}

inline std::size_t recordDataSize(const Bytes& out, std::size_t start) {
    return out.size() - start - 4;
}

}  // namespace xls
