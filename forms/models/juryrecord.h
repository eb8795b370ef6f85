#pragma once
// The jury clipboard record "CF_SCORVANE_JURY_ANSI_STRUCT": 580 bytes, little-endian, Windows-1252
// texts in fixed fields (zero-padded, no terminator when full), so that a jury copied in one
// competition can be pasted into another, also by another running copy of the program.
//
//   offset  size  content
//        0     4  number of judges (signed)
//        4    40  referee's name          44   8  referee's nation
//       52    40  assistant's name        92   8  assistant's nation
//      100    48  reserved, zero
//      148 + 48 (k-1)  40  name of judge k (1..9), then 8 nation
#include <array>
#include <cstddef>
#include <cstdint>

#include "forms/models/jury_model.h"

constexpr const char* kJuryRecordFormatName = "CF_SCORVANE_JURY_ANSI_STRUCT";
// The private clipboard type the record travels under.
constexpr const char* kJuryRecordMimeType = "application/x-CF_SCORVANE_JURY_ANSI_STRUCT";

constexpr size_t kJuryRecordSize = 580;
constexpr size_t kJuryRecordCountOffset = 0;
constexpr size_t kJuryRecordRefereeOffset = 4;
constexpr size_t kJuryRecordAssistantOffset = 52;
constexpr size_t kJuryRecordReservedOffset = 100;
constexpr size_t kJuryRecordJudgesOffset = 148;
constexpr size_t kJuryRecordMemberSize = 48;  // name 40, nation 8

typedef std::array<uint8_t, kJuryRecordSize> tsJuryRecordBytes;

// The record of the jury; false (and the bytes left alone) when its judge count is not 1, 3, 5, 7 or
// 9. All nine judges are written, whatever the count.
bool encodeJuryRecord(const tsJury& jury, tsJuryRecordBytes& bytes);
// The jury of a record; false (and the jury left alone) for fewer than 580 bytes or a judge count
// that is not 1, 3, 5, 7 or 9. Further bytes are ignored.
bool decodeJuryRecord(const uint8_t* data, size_t size, tsJury* pJury);
