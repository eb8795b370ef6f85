// Field-by-field mapping between the memory records and the block images of a competition file.
#include "model/file/driver_blocks.h"

#include <cstring>
#include <string_view>

#include "platform/text/codepage.h"

using namespace layout;

namespace {

// A version number equal to this one makes every text converter in this file translate between
// code page 1252 in memory and code page 850 in the image; all other versions copy text bytes
// unchanged.
constexpr int kVersionOem = 1;
// Because encodeCompetitorExt zeroes the record before copying the UTF-8 text, the field always
// keeps at least one zero byte after the text.
constexpr size_t kSkaterInfoBytes = TCX_SKATER_INFO_LEN - 1;  // the last byte holds the terminator
// skaterInfoFromUtf8 keeps no more than this many UTF-16 units; longer text is cut at this count.
constexpr size_t kSkaterInfoUnitsRead = 510;

// Copies a text field (up to its first zero) into the image, at most width bytes, zero-filled.
void putText(byte* image, size_t off, size_t width, const char* field, size_t fieldWidth, bool oem) {
    // strnlen is bounded by fieldWidth, so a field that fills its whole array with no zero is
    // still read only within its own bounds.
    size_t n = strnlen(field, fieldWidth);
    // The text is cut to the image width. For example, "Oslo" with width 3 writes "Osl" and leaves
    // no zero after it in the image.
    if (n > width) {
        n = width;
    }
    for (size_t i = 0; i < n; i++) {
        const unsigned char c = static_cast<unsigned char>(field[i]);
        image[off + i] = oem ? cp1252ToCp850(c) : c;
    }
    // This zero-fills the rest of the slot so no old image bytes remain. When n equals width, the
    // count is zero and nothing is cleared.
    std::memset(image + off + n, 0, width - n);
}

// Copies a text of the image (up to its first zero, at most width bytes) into a field, zero-filled.
void getText(const byte* image, size_t off, size_t width, char* field, size_t fieldWidth, bool oem) {
    // The image text need not end in a zero: strnlen stops at width. A slot filled completely is
    // still read correctly.
    size_t n = strnlen(reinterpret_cast<const char*>(image + off), width);
    if (n > fieldWidth) {
        n = fieldWidth;
    }
    for (size_t i = 0; i < n; i++) {
        const unsigned char c = image[off + i];
        // Each byte is converted on its own, so the field length stays the same as the image
        // length.
        field[i] = static_cast<char>(oem ? cp850ToCp1252(c) : c);
    }
    std::memset(field + n, 0, fieldWidth - n);
}

// An official takes JUDGE_NAME_LEN name bytes, then NATION_LEN nation bytes. getOfficial reads the
// same two slots.
void putOfficial(byte* image, size_t off, const tsOfficial& official, bool oem) {
    putText(image, off, JUDGE_NAME_LEN, official.Name, sizeof official.Name, oem);
    putText(image, off + JUDGE_NAME_LEN, NATION_LEN, official.Nation, sizeof official.Nation, oem);
}

void getOfficial(const byte* image, size_t off, tsOfficial* pOfficial, bool oem) {
    getText(image, off, JUDGE_NAME_LEN, pOfficial->Name, sizeof pOfficial->Name, oem);
    getText(image, off + JUDGE_NAME_LEN, NATION_LEN, pOfficial->Nation, sizeof pOfficial->Nation, oem);
}

// This is a raw copy with no conversion. It is used for flags, status codes and reserved bytes
// that are stored byte for byte.
void putBytes(byte* image, size_t off, const void* data, size_t size) {
    std::memcpy(image + off, data, size);
}
void getBytes(const byte* image, size_t off, void* data, size_t size) {
    std::memcpy(data, image + off, size);
}

// A mark line is a valid byte, one byte per mark starting at ML_MARKS, and a 16-bit sum at ML_SUM.
void putMarkLine(byte* image, size_t off, const tsCompMarkLine& line) {
    put8(image, off, line.Valid);
    for (int j = 0; j < _COUNT_MAX_MARK_; j++) {
        // A negative signed-char mark is stored as its byte, for example -1 as 0xFF. getMarkLine
        // casts it back to signed char, so -1 comes back unchanged.
        put8(image, off + ML_MARKS + j, static_cast<byte>(line.Marks[j]));
    }
    put16(image, off + ML_SUM, static_cast<uint16_t>(line.Sum));
}

void getMarkLine(const byte* image, size_t off, tsCompMarkLine* pLine) {
    pLine->Valid = static_cast<byte>(get8(image, off));
    for (int j = 0; j < _COUNT_MAX_MARK_; j++) {
        pLine->Marks[j] = static_cast<signed char>(get8(image, off + ML_MARKS + j));
    }
    // The 16-bit value goes back to int16 through the unsigned field, so a negative sum written by
    // putSumLine's sibling comes back with its sign.
    pLine->Sum = static_cast<int16>(get16(image, off + ML_SUM));
}

// The total lives in tsTeilnehmer::Totals, apart from the sum line itself. In the image, though,
// it is stored inside the sum line at SL_TOTAL.
void putSumLine(byte* image, size_t off, const tsSumLine& line, int32 total) {
    put8(image, off, line.Valid);
    // The loop runs to _COUNT_MAX_MARK_ inclusive, so _COUNT_MAX_MARK_ + 1 sums are written at 4
    // bytes each, starting at SL_SUMS.
    for (int j = 0; j <= _COUNT_MAX_MARK_; j++) {
        put32(image, off + SL_SUMS + 4 * j, static_cast<uint32_t>(line.JudgeSums[j]));
    }
    put32(image, off + SL_TOTAL, static_cast<uint32_t>(total));
}

void getSumLine(const byte* image, size_t off, tsSumLine* pLine, int32* pTotal) {
    pLine->Valid = static_cast<byte>(get8(image, off));
    for (int j = 0; j <= _COUNT_MAX_MARK_; j++) {
        pLine->JudgeSums[j] = static_cast<int32>(get32(image, off + SL_SUMS + 4 * j));
    }
    *pTotal = static_cast<int32>(get32(image, off + SL_TOTAL));
}

// Where the fields of a competitor record lie: the two record sizes differ only in places and widths.
struct CompetitorLayout {
    // These are offsets within the record (number, members, club, partFlags, calledBack, status,
    // markLines, sumLines, topTeam) and strides or widths (memberSize, nameLen, markLineSize). Sum
    // lines use SUM_LINE_SIZE in both layouts.
    size_t number, members, memberSize, nameLen, club, partFlags, calledBack, status, markLines, markLineSize,
        sumLines, topTeam;
};
// This is the TC_SIZE record. Member names are held in TC_NAME_LEN bytes, so names longer than
// that are cut when written and come back shorter.
constexpr CompetitorLayout kShort{TC_COMP_NO,    TC_MEMBERS,     TC_MEMBER_SIZE, TC_NAME_LEN,
                                  TC_CLUB,       TC_PART_FLAGS,  TC_CALLED_BACK, TC_STATUS,
                                  TC_MARK_LINES, MARK_LINE_SIZE, TC_SUM_LINES,   TC_TOP_TEAM};
// This is the TCX_SIZE record. Names keep their full NAME_LEN, and the skater info follows at
// TCX_SKATER_INFO, outside these fields.
constexpr CompetitorLayout kExt{TCX_ID,         TCX_MEMBERS,        TCX_MEMBER_SIZE, NAME_LEN,
                                TCX_CLUB,       TCX_PART_FLAGS,     TCX_CALLED_BACK, TCX_STATUS,
                                TCX_MARK_LINES, TCX_MARK_LINE_SIZE, TCX_SUM_LINES,   TCX_TOP_TEAM};

void encodeCompetitorFields(const tsTeilnehmer& t, int index, bool oem, const CompetitorLayout& l,
                            byte* image) {
    // The record carries its own index. decodeCompetitorFields uses it to tell a record at the
    // wrong place from a good one.
    put16(image, l.number, static_cast<unsigned>(index));
    for (int m = 0; m < MEMBERS_MAX; m++) {
        const size_t off = l.members + m * l.memberSize;
        // The source width is always NAME_LEN, while the image width comes from the layout.
        putText(image, off, l.nameLen, t.Names[m], NAME_LEN, oem);
        putText(image, off + l.nameLen, NATION_LEN, t.Nations[m], NATION_LEN, oem);
    }
    putText(image, l.club, NATION_LEN, t.Club, NATION_LEN, oem);
    putBytes(image, l.partFlags, t.PartFlags, PART_COUNT);
    putBytes(image, l.calledBack, t.CalledBack, PART_COUNT);
    putBytes(image, l.status, t.StatusCodes, MAX_SUM_LINES);
    for (int k = 0; k < STORED_MARK_LINES; k++) {
        putMarkLine(image, l.markLines + k * l.markLineSize, t.MarkLines[k]);
    }
    for (int s = 0; s < MAX_SUM_LINES; s++) {
        putSumLine(image, l.sumLines + s * SUM_LINE_SIZE, t.SumLines[s], t.Totals[s]);
    }
    put8(image, l.topTeam, t.TopTeamLevel);
}

int decodeCompetitorFields(const byte* image, int index, bool oem, const CompetitorLayout& l,
                           tsTeilnehmer* pT) {
    // The record is cleared first, so a refused record and any field the image does not fill both
    // read as zero.
    std::memset(pT, 0, sizeof *pT);
    // If the stored number is not the index the caller expects, decoding stops at once and the
    // record stays cleared.
    if (get16(image, l.number) != index) {
        return ROLDRV_BAD_FORMAT;
    }
    for (int m = 0; m < MEMBERS_MAX; m++) {
        const size_t off = l.members + m * l.memberSize;
        getText(image, off, l.nameLen, pT->Names[m], NAME_LEN, oem);
        getText(image, off + l.nameLen, NATION_LEN, pT->Nations[m], NATION_LEN, oem);
    }
    getText(image, l.club, NATION_LEN, pT->Club, NATION_LEN, oem);
    getBytes(image, l.partFlags, pT->PartFlags, PART_COUNT);
    getBytes(image, l.calledBack, pT->CalledBack, PART_COUNT);
    getBytes(image, l.status, pT->StatusCodes, MAX_SUM_LINES);
    for (int k = 0; k < STORED_MARK_LINES; k++) {
        getMarkLine(image, l.markLines + k * l.markLineSize, &pT->MarkLines[k]);
    }
    for (int s = 0; s < MAX_SUM_LINES; s++) {
        getSumLine(image, l.sumLines + s * SUM_LINE_SIZE, &pT->SumLines[s], &pT->Totals[s]);
    }
    pT->TopTeamLevel = static_cast<byte>(get8(image, l.topTeam));
    return ROLDRV_OK;
}

// A table entry takes 16 bytes: start and size as 32-bit values, number and first reserved as
// 16-bit values, then the second reserved as 32 bits.
void putEntry(byte* image, size_t off, const tsRelativeToc& e) {
    put32(image, off, e.Start);
    put32(image, off + 4, e.Size);
    put16(image, off + 8, e.No);
    put16(image, off + 10, e.Reserved1);
    put32(image, off + 12, e.Reserved2);
}

void getEntry(const byte* image, size_t off, tsRelativeToc* pE) {
    pE->Start = get32(image, off);
    pE->Size = get32(image, off + 4);
    pE->No = get16(image, off + 8);
    pE->Reserved1 = get16(image, off + 10);
    pE->Reserved2 = get32(image, off + 12);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut sequence.
bool isValidUtf8(std::string_view s) {
    // Lead bytes C0, C1 and F5 to FF, and a continuation byte where a lead byte is expected, all
    // reach the final else and fail.
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len;
        char32_t cp;
        if (c < 0x80) {
            i++;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut short by the end of the text fails here, before any byte past the end is
        // read.
        if (i + len > s.size()) {
            return false;
        }
        for (size_t k = 1; k < len; k++) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds 6 bits. E2 82 AC becomes (2 << 12) | (2 << 6) | 0x2C,
            // which is 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Two-byte overlongs were already excluded by the lead range. ED A0 80 decodes to 0xD800
        // and fails the surrogate test.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += len;
    }
    return true;
}

}  // namespace

void encodeToc(const tsToc& toc, byte* image) {
    // The block is cleared first, so any gap between fields is zero in the image.
    std::memset(image, 0, TOC_SIZE);
    put16(image, 0, toc.Size);
    put8(image, 2, toc.bMemTocChanged);
    put8(image, 3, toc.bIsNewFormat);
    const uint32_t fields[] = {toc.FileAllocPtr,        toc.TocStart,          toc.BaseHeaderStart,
                               toc.BaseHeaderSize,      toc.ExtHeaderStart,    toc.ExtHeaderSize,
                               toc.CompetitorAreaStart, toc.CompetitorAreaSize};
    // These are the eight 32-bit fields in declaration order at 4, 8, and so on up to 32. The last
    // one ends at 36, where CompetitorNoMax starts.
    for (size_t i = 0; i < std::size(fields); i++) {
        put32(image, 4 + 4 * i, fields[i]);
    }
    put16(image, 36, toc.CompetitorNoMax);
    put16(image, 38, toc.CompetitorNoUsed);
    put16(image, 40, toc.CompetitorRecSize);
    putBytes(image, 42, toc.Reserved1, sizeof toc.Reserved1);
    put16(image, 44, toc.ResultTocStartRel);
    put16(image, 46, toc.ResultTocNo);
    put16(image, 48, toc.CalcTocStartRel);
    put16(image, 50, toc.CalcTocNo);
    put16(image, 52, toc.OrderTocStartRel);
    put16(image, 54, toc.OrderTocNo);
    putBytes(image, 56, toc.Reserved2, sizeof toc.Reserved2);
    // The result and calc tables are both walked with TOC_CALC_MAX entries, each at its own base
    // offset.
    for (int i = 0; i < TOC_CALC_MAX; i++) {
        putEntry(image, TOC_RESULT_ENTRIES + i * TOC_ENTRY_SIZE, toc.ResultToc[i]);
        putEntry(image, TOC_CALC_ENTRIES + i * TOC_ENTRY_SIZE, toc.CalcToc[i]);
    }
    for (int i = 0; i < TOC_ORDER_MAX; i++) {
        putEntry(image, TOC_ORDER_ENTRIES + i * TOC_ENTRY_SIZE, toc.OrderToc[i]);
    }
    putBytes(image, TOC_RESERVED3, toc.Reserved3, sizeof toc.Reserved3);
    // This writes the in-memory CRC as it is. When RWToc writes the block, rwBlock overwrites
    // these bytes with a CRC computed over the rest.
    put16(image, TOC_SIZE - CRC_SIZE, toc.Crc);
}

// Every field is assigned from the image, so no clearing is needed. This is the exact inverse of
// encodeToc's offsets.
void decodeToc(const byte* image, tsToc* pToc) {
    pToc->Size = get16(image, 0);
    pToc->bMemTocChanged = static_cast<byte>(get8(image, 2));
    pToc->bIsNewFormat = static_cast<byte>(get8(image, 3));
    uint32_t* const fields[] = {&pToc->FileAllocPtr,        &pToc->TocStart,          &pToc->BaseHeaderStart,
                                &pToc->BaseHeaderSize,      &pToc->ExtHeaderStart,    &pToc->ExtHeaderSize,
                                &pToc->CompetitorAreaStart, &pToc->CompetitorAreaSize};
    for (size_t i = 0; i < std::size(fields); i++) {
        *fields[i] = get32(image, 4 + 4 * i);
    }
    pToc->CompetitorNoMax = get16(image, 36);
    pToc->CompetitorNoUsed = get16(image, 38);
    pToc->CompetitorRecSize = get16(image, 40);
    getBytes(image, 42, pToc->Reserved1, sizeof pToc->Reserved1);
    pToc->ResultTocStartRel = get16(image, 44);
    pToc->ResultTocNo = get16(image, 46);
    pToc->CalcTocStartRel = get16(image, 48);
    pToc->CalcTocNo = get16(image, 50);
    pToc->OrderTocStartRel = get16(image, 52);
    pToc->OrderTocNo = get16(image, 54);
    getBytes(image, 56, pToc->Reserved2, sizeof pToc->Reserved2);
    for (int i = 0; i < TOC_CALC_MAX; i++) {
        getEntry(image, TOC_RESULT_ENTRIES + i * TOC_ENTRY_SIZE, &pToc->ResultToc[i]);
        getEntry(image, TOC_CALC_ENTRIES + i * TOC_ENTRY_SIZE, &pToc->CalcToc[i]);
    }
    for (int i = 0; i < TOC_ORDER_MAX; i++) {
        getEntry(image, TOC_ORDER_ENTRIES + i * TOC_ENTRY_SIZE, &pToc->OrderToc[i]);
    }
    getBytes(image, TOC_RESERVED3, pToc->Reserved3, sizeof pToc->Reserved3);
    pToc->Crc = get16(image, TOC_SIZE - CRC_SIZE);
}

// The TOC fields are copied into the header. decodeBaseHeader reads back only the type word, the
// four texts and the competition id.
void encodeBaseHeader(const tsKda& kda, const tsToc& toc, int version, tsBaseHeader* pBH) {
    byte* image = pBH->raw;
    const bool oem = version == kVersionOem;
    std::memset(image, 0, BH_SIZE);
    put16(image, BH_TYPE_WORD, static_cast<uint16_t>(kda.TypeWord));
    putText(image, BH_CHAMPIONSHIP, KDA_CHAMPIONSHIP_LEN, kda.Championship, KDA_CHAMPIONSHIP_LEN, oem);
    putText(image, BH_VENUE, KDA_TEXT_LEN, kda.Venue, KDA_TEXT_LEN, oem);
    putText(image, BH_DATE, KDA_TEXT_LEN, kda.Date, KDA_TEXT_LEN, oem);
    putText(image, BH_NAME, KDA_TEXT_LEN, kda.CompetitionName, KDA_TEXT_LEN, oem);
    put16(image, BH_BASE_HEADER_SIZE, toc.BaseHeaderSize);
    put32(image, BH_TOC_START, toc.TocStart);
    put16(image, BH_TOC_SIZE, toc.Size);
    // The same code-page value is written whatever the version; only the text bytes depend on it.
    put16(image, BH_CODE_PAGE, BH_CODE_PAGE_VALUE);
    put8(image, BH_COMPETITION_ID, kda.CompetitionId);
}

void decodeBaseHeader(const tsBaseHeader& bh, int version, tsKda* pKda) {
    const byte* image = bh.raw;
    const bool oem = version == kVersionOem;
    pKda->TypeWord = static_cast<int16>(get16(image, BH_TYPE_WORD));
    getText(image, BH_CHAMPIONSHIP, KDA_CHAMPIONSHIP_LEN, pKda->Championship, KDA_CHAMPIONSHIP_LEN, oem);
    getText(image, BH_VENUE, KDA_TEXT_LEN, pKda->Venue, KDA_TEXT_LEN, oem);
    getText(image, BH_DATE, KDA_TEXT_LEN, pKda->Date, KDA_TEXT_LEN, oem);
    getText(image, BH_NAME, KDA_TEXT_LEN, pKda->CompetitionName, KDA_TEXT_LEN, oem);
    pKda->CompetitionId = static_cast<byte>(get8(image, BH_COMPETITION_ID));
}

// This reads the field up to its first zero within width, without changing any record. The whole
// string is converted at once when oem is set.
std::string baseHeaderText(const tsBaseHeader& bh, size_t offset, size_t width, bool oem) {
    const std::string text(reinterpret_cast<const char*>(bh.raw + offset),
                           strnlen(reinterpret_cast<const char*>(bh.raw + offset), width));
    return oem ? cp850ToCp1252(text) : text;
}

void encodeExtHeader(const tsKda& kda, int version, tsExtendedHeader* pEH) {
    byte* image = pEH->raw;
    const bool oem = version == kVersionOem;
    std::memset(image, 0, EH_SIZE);
    put16(image, EH_JUDGE_COUNT, static_cast<uint16_t>(kda.JudgeCount));
    for (int j = 0; j < _COUNT_MAX_MARK_; j++) {
        putOfficial(image, EH_JUDGES + j * JUDGE_SIZE, kda.Judges[j], oem);
    }
    putOfficial(image, EH_REFEREE, kda.Referee, oem);
    putOfficial(image, EH_ASSISTANT, kda.AssistantReferee, oem);
    // When the judge count is below the maximum, the last judge slot is written a second time at
    // EH_CALCULATOR. For example, with 5 judges, Judges[_COUNT_MAX_MARK_ - 1] appears in both
    // places.
    if (kda.JudgeCount < _COUNT_MAX_MARK_) {
        putOfficial(image, EH_CALCULATOR, kda.Judges[_COUNT_MAX_MARK_ - 1], oem);
    }
    put8(image, EH_KIND, kda.Wettbewerb);
    put8(image, EH_CALC_METHOD, kda.CalcMethod);
    put8(image, EH_CARRIED, kda.CarriedByte);
    for (int p = 0; p < PART_COUNT; p++) {
        const size_t off = EH_PART_INFOS + p * PART_INFO_SIZE;
        put8(image, off + PI_FLAG, kda.PartFlags[p]);
        // Only the compulsory part stores its real count and additional items. Every other part
        // gets count 1 and additional 0, whatever the record holds.
        if (p == PART_COMPULSORY) {
            put8(image, off + PI_COMPULSORY_COUNT, static_cast<unsigned>(kda.CompulsoryCount));
            put8(image, off + PI_ADDITIONAL, static_cast<unsigned>(kda.AdditionalCompulsoryItems));
        } else {
            put8(image, off + PI_COMPULSORY_COUNT, 1);
            put8(image, off + PI_ADDITIONAL, 0);
        }
        put8(image, off + PI_WEIGHT_NUM, static_cast<unsigned>(kda.PartWeights[p].Numerator));
        put8(image, off + PI_WEIGHT_DEN, static_cast<unsigned>(kda.PartWeights[p].Denominator));
    }
    put8(image, EH_COMPETITOR_COUNT, static_cast<unsigned>(kda.CompetitorCount));
    putBytes(image, EH_RESERVED, kda.Reserved, KDA_RESERVED_LEN);
    for (int i = 0; i < CNT_MARKS_COMP; i++) {
        put8(image, EH_COMPULSORY + i * COMPULSORY_SIZE, static_cast<unsigned>(kda.CompulsoryIds[i]));
        // The character goes through unsigned char, so a letter above 0x7F is stored as its byte
        // value rather than being sign-extended.
        put8(image, EH_COMPULSORY + i * COMPULSORY_SIZE + 1, static_cast<unsigned char>(kda.FootLetters[i]));
    }
    putBytes(image, EH_OPTIONS, kda.Options, KDA_OPTIONS_LEN);
}

int decodeExtHeader(const tsExtendedHeader& eh, int version, tsKda* pKda) {
    const byte* image = eh.raw;
    const bool oem = version == kVersionOem;
    const int judgeCount = get16(image, EH_JUDGE_COUNT);
    // The compulsory count and the additional items are read from the first part-info slot at
    // EH_PART_INFOS.
    const int compulsoryCount = get8(image, EH_PART_INFOS + PI_COMPULSORY_COUNT);
    const int competitorCount = get8(image, EH_COMPETITOR_COUNT);
    // All three counts are checked before anything is written to pKda, so a refused header leaves
    // the record untouched.
    if (judgeCount > _COUNT_MAX_MARK_ || compulsoryCount > CNT_MARKS_COMP || competitorCount > TMaxTene) {
        return ROLDRV_BAD_FORMAT;
    }
    pKda->JudgeCount = static_cast<int16>(judgeCount);
    for (int j = 0; j < _COUNT_MAX_MARK_; j++) {
        getOfficial(image, EH_JUDGES + j * JUDGE_SIZE, &pKda->Judges[j], oem);
    }
    getOfficial(image, EH_REFEREE, &pKda->Referee, oem);
    getOfficial(image, EH_ASSISTANT, &pKda->AssistantReferee, oem);
    // This runs after the judge loop, so the calculator slot overwrites what the judge slots put
    // into Judges[_COUNT_MAX_MARK_ - 1].
    if (judgeCount < _COUNT_MAX_MARK_) {
        getOfficial(image, EH_CALCULATOR, &pKda->Judges[_COUNT_MAX_MARK_ - 1], oem);
    }
    pKda->Wettbewerb = static_cast<byte>(get8(image, EH_KIND));
    pKda->CalcMethod = static_cast<byte>(get8(image, EH_CALC_METHOD));
    pKda->CarriedByte = static_cast<byte>(get8(image, EH_CARRIED));
    for (int p = 0; p < PART_COUNT; p++) {
        const size_t off = EH_PART_INFOS + p * PART_INFO_SIZE;
        pKda->PartFlags[p] = static_cast<byte>(get8(image, off + PI_FLAG));
        pKda->PartWeights[p].Numerator = static_cast<int16>(get8(image, off + PI_WEIGHT_NUM));
        pKda->PartWeights[p].Denominator = static_cast<int16>(get8(image, off + PI_WEIGHT_DEN));
    }
    pKda->CompulsoryCount = static_cast<int16>(compulsoryCount);
    pKda->AdditionalCompulsoryItems = static_cast<int16>(get8(image, EH_PART_INFOS + PI_ADDITIONAL));
    pKda->CompetitorCount = static_cast<int16>(competitorCount);
    getBytes(image, EH_RESERVED, pKda->Reserved, KDA_RESERVED_LEN);
    for (int i = 0; i < CNT_MARKS_COMP; i++) {
        pKda->CompulsoryIds[i] = static_cast<int16>(get8(image, EH_COMPULSORY + i * COMPULSORY_SIZE));
        // Foot letters come back as plain char from the same byte that putText's sibling loop
        // wrote.
        pKda->FootLetters[i] = static_cast<char>(get8(image, EH_COMPULSORY + i * COMPULSORY_SIZE + 1));
    }
    getBytes(image, EH_OPTIONS, pKda->Options, KDA_OPTIONS_LEN);
    return ROLDRV_OK;
}

// The block is zeroed, then the part number is written, then one byte per position. put8 keeps
// only the low byte of each int16 order value.
void encodeOrder(const tsKda& kda, int part, tsTransOrder* pOrder) {
    byte* image = pOrder->raw;
    std::memset(image, 0, ORDER_SIZE);
    put16(image, OR_PART, static_cast<unsigned>(part));
    for (int p = 0; p < TMaxTene; p++) {
        put8(image, OR_POSITIONS + p, static_cast<unsigned>(kda.SkatingOrder[part][p]));
    }
}

// OR_PART is not read back; the caller's part chooses the row of SkatingOrder that is filled.
void decodeOrder(const tsTransOrder& order, int part, tsKda* pKda) {
    for (int p = 0; p < TMaxTene; p++) {
        pKda->SkatingOrder[part][p] = static_cast<int16>(get8(order.raw, OR_POSITIONS + p));
    }
}

// The record is zeroed before the short layout is written, so unused bytes of TC_SIZE are zero.
void encodeCompetitor(const tsTeilnehmer& tene, int index, int version, byte* record) {
    std::memset(record, 0, TC_SIZE);
    encodeCompetitorFields(tene, index, version == kVersionOem, kShort, record);
}

int decodeCompetitor(const byte* record, int index, int version, tsTeilnehmer* pTene) {
    return decodeCompetitorFields(record, index, version == kVersionOem, kShort, pTene);
}

// Extended records never use the code page 850 conversion: their texts are copied byte for byte,
// and the skater info is stored as UTF-8.
void encodeCompetitorExt(const tsTeilnehmer& tene, int index, byte* record) {
    std::memset(record, 0, TCX_SIZE);
    encodeCompetitorFields(tene, index, false, kExt, record);
    // This holds at most kSkaterInfoBytes bytes, one less than the field. The zeroed record
    // therefore keeps a terminating zero after it.
    const std::string info = skaterInfoToUtf8(tene.SkaterInfo);
    putBytes(record, TCX_SKATER_INFO, info.data(), info.size());
}

int decodeCompetitorExt(const byte* record, int index, tsTeilnehmer* pTene) {
    const int status = decodeCompetitorFields(record, index, false, kExt, pTene);
    // The skater info is read only for an accepted record. A refused one keeps the SkaterInfo that
    // decodeCompetitorFields cleared.
    if (status == ROLDRV_OK) {
        skaterInfoFromUtf8(record + TCX_SKATER_INFO, TCX_SKATER_INFO_LEN, pTene->SkaterInfo);
    }
    return status;
}

std::string skaterInfoToUtf8(const char16_t (&info)[SKATER_INFO_LEN]) {
    size_t units = 0;
    // The text ends at the first zero unit, or at SKATER_INFO_LEN when the array holds no zero.
    while (units < SKATER_INFO_LEN && info[units] != 0) {
        units++;
    }
    std::string utf8 = utf16ToUtf8(std::u16string_view(info, units));
    if (utf8.size() > kSkaterInfoBytes) {
        // Example: a three-byte character at 541..543 with 542 as the limit. utf8[542] is a
        // continuation byte, so cut steps back to 541, the lead byte, and the whole character is
        // dropped.
        size_t cut = kSkaterInfoBytes;
        // Never end inside a character: step back over continuation bytes to a lead byte.
        while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) {
            cut--;
        }
        utf8.resize(cut);
    }
    return utf8;
}

void skaterInfoFromUtf8(const byte* field, size_t width, char16_t (&info)[SKATER_INFO_LEN]) {
    // The array is cleared first, so rejected text leaves it empty and shorter text leaves zeros
    // after its end.
    std::memset(info, 0, sizeof info);
    const std::string_view text(reinterpret_cast<const char*>(field),
                                strnlen(reinterpret_cast<const char*>(field), width));
    // Text that is not valid UTF-8 is dropped whole; nothing of it is converted.
    if (!isValidUtf8(text)) {
        return;
    }
    std::u16string units = utf8ToUtf16(text);
    // Example: with 600 units and units[509] a high surrogate, cut becomes 509. The pair is
    // dropped whole and 509 units remain.
    if (units.size() > kSkaterInfoUnitsRead) {
        size_t cut = kSkaterInfoUnitsRead;
        // Never keep the first half of a surrogate pair alone.
        if (units[cut - 1] >= 0xD800 && units[cut - 1] <= 0xDBFF) {
            cut--;
        }
        units.resize(cut);
    }
    // Only the kept units are copied. The zeros from the earlier memset stay after them.
    std::memcpy(info, units.data(), units.size() * sizeof(char16_t));
}
