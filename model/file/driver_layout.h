#pragma once
// Byte layout of the blocks of a competition file. Each block is a plain byte image of its size; its
// fields are put and taken at the offsets below, little-endian, byte by byte. These offsets are the
// contract with every competition file ever written: change none of them.
#include <cstddef>
#include <cstdint>

#include "model/records/types.h"

namespace layout {

// --- Little-endian access --------------------------------------------------------------------------

inline void put8(byte* b, size_t off, unsigned v) {
    b[off] = static_cast<byte>(v);
}
inline void put16(byte* b, size_t off, unsigned v) {
    b[off] = static_cast<byte>(v);
    b[off + 1] = static_cast<byte>(v >> 8);
}
inline void put32(byte* b, size_t off, uint32_t v) {
    for (int i = 0; i < 4; i++) {
        b[off + i] = static_cast<byte>(v >> (8 * i));
    }
}
inline unsigned get8(const byte* b, size_t off) {
    return b[off];
}
inline uint16_t get16(const byte* b, size_t off) {
    return static_cast<uint16_t>(b[off] | (b[off + 1] << 8));
}
inline uint32_t get32(const byte* b, size_t off) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--) {
        v = (v << 8) | b[off + i];
    }
    return v;
}

// --- Base header (at offset 0) ------------------------------------------------------------------------

constexpr size_t BH_SIZE = 256;
constexpr size_t BH_TYPE_WORD = 0;
constexpr size_t BH_CHAMPIONSHIP = 2;        // char[80]
constexpr size_t BH_VENUE = 82;              // char[40]
constexpr size_t BH_DATE = 122;              // char[40]
constexpr size_t BH_NAME = 162;              // char[40]
constexpr size_t BH_BASE_HEADER_SIZE = 242;  // u16 copy of the TOC's BaseHeaderSize
constexpr size_t BH_TOC_START = 244;         // u32 copy of TocStart
constexpr size_t BH_TOC_SIZE = 248;          // u16 copy of the TOC's Size
constexpr size_t BH_CODE_PAGE = 250;         // u16, always 850
constexpr size_t BH_COMPETITION_ID = 252;    // u8
constexpr unsigned BH_CODE_PAGE_VALUE = 850;

// --- Table of contents -----------------------------------------------------------------------------

constexpr size_t TOC_SIZE = 768;
constexpr size_t TOC_ENTRY_SIZE = 16;
constexpr size_t TOC_RESULT_ENTRIES = 68;
constexpr size_t TOC_CALC_ENTRIES = 196;
constexpr size_t TOC_ORDER_ENTRIES = 324;
constexpr size_t TOC_RESERVED3 = 388;
// One result entry and one table-of-victories entry per result type.
constexpr size_t TOC_RESULT_TYPES = (TOC_CALC_ENTRIES - TOC_RESULT_ENTRIES) / TOC_ENTRY_SIZE;
// Offsets of the entry arrays counted from FileAllocPtr (offset 4), as new files record them.
constexpr unsigned TOC_RESULT_START_REL = 64;
constexpr unsigned TOC_CALC_START_REL = 192;
constexpr unsigned TOC_ORDER_START_REL = 320;

// --- Extended header ---------------------------------------------------------------------------------

constexpr size_t EH_SIZE = 1024;
constexpr size_t JUDGE_SIZE = 40;  // tsJudge: name char[32], nation char[8]
constexpr size_t JUDGE_NAME_LEN = 32;
constexpr size_t JURY_SIZE = 522;     // tsJury: count and thirteen tsJudge
constexpr size_t EH_JUDGE_COUNT = 0;  // u16
constexpr size_t EH_JUDGES = 2;       // judge j+1 at 2 + 40j
constexpr size_t EH_REFEREE = 362;
constexpr size_t EH_ASSISTANT = 402;
constexpr size_t EH_CALCULATOR = 442;  // only while there are fewer than nine judges
constexpr size_t EH_KIND = 522;
constexpr size_t EH_CALC_METHOD = 523;
constexpr size_t EH_CARRIED = 524;
constexpr size_t EH_PART_INFOS = 525;  // tsPartInfo per part
constexpr size_t PART_INFO_SIZE = 48;
constexpr size_t PI_FLAG = 0;
constexpr size_t PI_COMPULSORY_COUNT = 2;  // compulsory part; 1 for the others
constexpr size_t PI_ADDITIONAL = 3;        // compulsory part; 0 for the others
constexpr size_t PI_WEIGHT_NUM = 4;
constexpr size_t PI_WEIGHT_DEN = 5;
constexpr size_t EH_COMPETITOR_COUNT = 717;  // u8
constexpr size_t EH_RESERVED = 718;          // 20 bytes
constexpr size_t EH_COMPULSORY = 782;        // tsCompulsoryFigures i at 782 + 4i: u8 id, u8 foot letter
constexpr size_t COMPULSORY_SIZE = 4;
constexpr size_t EH_OPTIONS = 798;  // 16 bytes

// --- Order block -----------------------------------------------------------------------------------

constexpr size_t ORDER_SIZE = 104;
constexpr size_t OR_PART = 2;       // int16
constexpr size_t OR_POSITIONS = 6;  // u8[96]

// --- Competitor records ----------------------------------------------------------------------------

constexpr size_t MARK_LINE_SIZE = 12;  // valid u8, marks u8[9], sum int16 at +10
constexpr size_t ML_MARKS = 1;
constexpr size_t ML_SUM = 10;
constexpr size_t SUM_LINE_SIZE = 45;  // valid u8, int32[10] judges' sums, int32 total
constexpr size_t SL_SUMS = 1;
constexpr size_t SL_TOTAL = 41;
constexpr int STORED_MARK_LINES = 8;  // mark lines 8 and 9 are not stored

constexpr size_t TC_SIZE = 688;  // tsTransCompetitor, versions 0 to 2
constexpr size_t TC_COMP_NO = 0;
constexpr size_t TC_MEMBERS = 2;  // member m at 2 + 40m: name char[32], nation char[8]
constexpr size_t TC_MEMBER_SIZE = 40;
constexpr size_t TC_NAME_LEN = 32;
constexpr size_t TC_CLUB = 202;
constexpr size_t TC_PART_FLAGS = 210;
constexpr size_t TC_CALLED_BACK = 214;
constexpr size_t TC_STATUS = 218;
constexpr size_t TC_MARK_LINES = 226;
constexpr size_t TC_SUM_LINES = 322;
constexpr size_t TC_TOP_TEAM = 682;

constexpr size_t TCX_SIZE = 3072;  // tsTransCompetitorExt, versions 3 and 4
constexpr size_t TCX_ID = 0;
constexpr size_t TCX_MEMBERS = 2;  // member m at 2 + 52m: name char[40], nation char[8], 4 bytes 0
constexpr size_t TCX_MEMBER_SIZE = 52;
constexpr size_t TCX_CLUB = 262;
constexpr size_t TCX_PART_FLAGS = 270;
constexpr size_t TCX_CALLED_BACK = 274;
constexpr size_t TCX_STATUS = 279;
constexpr size_t TCX_MARK_LINES = 303;
constexpr size_t TCX_MARK_LINE_SIZE = 186;
constexpr size_t TCX_SUM_LINES = 2163;
constexpr size_t TCX_SKATER_INFO = 2523;  // UTF-8 with a terminating zero
constexpr size_t TCX_SKATER_INFO_LEN = 543;
constexpr size_t TCX_TOP_TEAM = 3066;

// --- Result and table-of-victories blocks ----------------------------------------------------------

constexpr size_t RH_SIZE = 32;  // TRH
constexpr size_t RH_BLOCK_SIZE = 0;
constexpr size_t RH_RESULT_NO = 2;
constexpr size_t RH_FIELDS_MAX = 4;
constexpr size_t RH_FIELDS_MAX2 = 6;
constexpr size_t RH_LINE_SIZE = 8;
constexpr size_t RH_LINES_MAX = 10;
constexpr size_t RH_LINES_MAX2 = 12;
constexpr size_t RH_SORTED = 14;
constexpr size_t RH_ANZ_GEW_LF = 16;
constexpr size_t RH_CNT_APPENDED = 18;
constexpr size_t RH_INDEX = 20;
constexpr size_t RESULT_LINE_SIZE = 38;  // skater, code, place, value[10], 12 bytes 0
constexpr size_t RL_SKATER = 0;
constexpr size_t RL_CODE = 2;
constexpr size_t RL_PLACE = 4;
constexpr size_t RL_VALUES = 6;

constexpr size_t TH_SIZE = 16;    // TTH: the first seven fields as in TRH
constexpr size_t TL_COMP_NO = 0;  // tsTransTovLine: int16 index, then one byte per opponent
constexpr size_t TL_CELLS = 2;

constexpr size_t CRC_SIZE = 2;

// --- Sizes that follow from the competitor area's slot count -------------------------------------

// The most slots a competitor area can have: room for TMaxTene records plus the reserve of one
// reservation.
constexpr int MAX_SLOTS = TMaxTene + 8;

constexpr size_t resultBlockSize(int slots) {
    return RH_SIZE + static_cast<size_t>(slots) * RESULT_LINE_SIZE + CRC_SIZE;
}
constexpr size_t tovBlockSize(int slots) {
    return TH_SIZE + static_cast<size_t>(slots) * (TL_CELLS + static_cast<size_t>(slots)) + CRC_SIZE;
}

// The space a block takes in the file: every block starts at a multiple of four.
constexpr size_t allocatedSize(size_t size) {
    return (size + 3) / 4 * 4;
}

// The largest file that a competition can be. Space in a file is never freed: the base header, the TOC,
// the extended header and the three order blocks stay where the new file put them; a competitor area
// that needs more slots moves to the end of the file when another block lies behind it, and the result
// and table-of-victories blocks of every result type then get new places sized for the new slot count.
// An area only grows, so a file passes each slot count from 1 to MAX_SLOTS at most once, and at each
// the area (of the larger record) and the two blocks of every result type take their space at most
// once. Summed over every slot count that is about 21 MB, while a file with 96 competitors and every
// result seldom has more than a few hundred kB: a file larger than the bound is no competition file,
// and a load refuses it before it reads a byte.
constexpr size_t maxCompetitionFileSize() {
    size_t size = allocatedSize(BH_SIZE) + allocatedSize(TOC_SIZE) + allocatedSize(EH_SIZE) +
                  PART_COUNT * allocatedSize(ORDER_SIZE);
    for (int slots = 1; slots <= MAX_SLOTS; slots++) {
        size += allocatedSize(TCX_SIZE * static_cast<size_t>(slots));
        size +=
            TOC_RESULT_TYPES * (allocatedSize(resultBlockSize(slots)) + allocatedSize(tovBlockSize(slots)));
    }
    return size;
}
constexpr size_t MAX_FILE_SIZE = maxCompetitionFileSize();
static_assert(MAX_FILE_SIZE > 20'000'000 && MAX_FILE_SIZE < 24'000'000, "the bound the comment above tells");

}  // namespace layout

// The block images, named for the record sizes that the start-up trace reports.
struct tsBaseHeader {
    byte raw[layout::BH_SIZE];
};
struct tsExtendedHeader {
    byte raw[layout::EH_SIZE];
};
struct tsJudge {
    byte raw[layout::JUDGE_SIZE];
};
struct tsJury {
    byte raw[layout::JURY_SIZE];
};
struct tsPartInfo {
    byte raw[layout::PART_INFO_SIZE];
};
struct tsCompulsoryFigures {
    byte raw[layout::COMPULSORY_SIZE];
};
struct tsTransOrder {
    byte raw[layout::ORDER_SIZE];
};
struct tsTransTovLine {
    byte raw[layout::TL_CELLS + TMaxTene];
};
struct tsTransResultLine {
    byte raw[layout::RESULT_LINE_SIZE];
};
struct tsTransCompetitor {
    byte raw[layout::TC_SIZE];
};
struct tsTransCompetitorExt {
    byte raw[layout::TCX_SIZE];
};

static_assert(sizeof(tsBaseHeader) == 256 && sizeof(tsExtendedHeader) == 1024 && sizeof(tsJudge) == 40 &&
                  sizeof(tsJury) == 522 && sizeof(tsPartInfo) == 48 && sizeof(tsCompulsoryFigures) == 4 &&
                  sizeof(tsTransOrder) == 104 && sizeof(tsTransTovLine) == 98 &&
                  sizeof(tsTransResultLine) == 38 && sizeof(tsTransCompetitor) == 688 &&
                  sizeof(tsTransCompetitorExt) == 3072,
              "block images have the sizes of the file's records");
