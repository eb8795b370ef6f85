/*
 * Writes and reads the fixed-layout jury clipboard record. The judge count comes first as four
 * little-endian bytes, followed by the name and nation fields of the referee, the assistant and
 * all nine judges at fixed offsets.
 */
#include "forms/models/juryrecord.h"

#include <cstring>
#include <string>

#include "platform/text/fixedfield.h"

namespace {

void putMember(tsJuryRecordBytes& bytes, size_t offset, const tsJuryMember& member) {
    writeField(reinterpret_cast<char*>(bytes.data() + offset), NAME_LEN, member.name);
    writeField(reinterpret_cast<char*>(bytes.data() + offset + NAME_LEN), NATION_LEN, member.nation);
}

tsJuryMember getMember(const uint8_t* data, size_t offset) {
    return tsJuryMember{readField(reinterpret_cast<const char*>(data + offset), NAME_LEN),
                        readField(reinterpret_cast<const char*>(data + offset + NAME_LEN), NATION_LEN)};
}

}  // namespace

bool encodeJuryRecord(const tsJury& jury, tsJuryRecordBytes& bytes) {
    if (!isValidJudgeCount(jury.judgeCount)) {
        return false;
    }
    // Zeroing first leaves the reserved block and all padding at zero.
    bytes.fill(0);
    const uint32_t count = static_cast<uint32_t>(jury.judgeCount);
    for (size_t i = 0; i < 4; ++i) {
        // Byte i takes bits 8i to 8i+7 of the count, so a count of 5 becomes 05 00 00 00.
        bytes[kJuryRecordCountOffset + i] = static_cast<uint8_t>(count >> (8 * i));
    }
    putMember(bytes, kJuryRecordRefereeOffset, jury.referee);
    putMember(bytes, kJuryRecordAssistantOffset, jury.assistant);
    for (int k = 0; k < _COUNT_MAX_MARK_; ++k) {
        putMember(bytes, kJuryRecordJudgesOffset + kJuryRecordMemberSize * k, jury.judges[k]);
    }
    return true;
}

bool decodeJuryRecord(const uint8_t* data, size_t size, tsJury* pJury) {
    // This size check covers every offset read below; the last judge ends at 148 + 48 × 9 = 580.
    if (data == nullptr || pJury == nullptr || size < kJuryRecordSize) {
        return false;
    }
    uint32_t raw = 0;
    for (size_t i = 0; i < 4; ++i) {
        raw |= static_cast<uint32_t>(data[kJuryRecordCountOffset + i]) << (8 * i);
    }
    // The bytes are read as a signed value, so a high fourth byte gives a negative count, which
    // the check refuses.
    const int32_t count = static_cast<int32_t>(raw);
    if (!isValidJudgeCount(count)) {
        return false;
    }
    tsJury jury;
    jury.judgeCount = count;
    jury.referee = getMember(data, kJuryRecordRefereeOffset);
    jury.assistant = getMember(data, kJuryRecordAssistantOffset);
    for (int k = 0; k < _COUNT_MAX_MARK_; ++k) {
        jury.judges[k] = getMember(data, kJuryRecordJudgesOffset + kJuryRecordMemberSize * k);
    }
    *pJury = jury;
    return true;
}
