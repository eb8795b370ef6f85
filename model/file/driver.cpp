// The competition file driver: creating, loading and saving a competition.
#include "model/file/driver.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "model/file/crc.h"
#include "model/file/driver_blocks.h"
#include "model/file/driver_io.h"
#include "model/records/rulesets.h"
#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"

using namespace layout;

namespace {

// Version 1 is the only version whose header texts are in code page 850, so ReadHeaderStrings
// converts them only when the file's version equals this.
constexpr int kVersionOem = 1;
// From this version on, competitor records use the extended size (TCX_SIZE); versions 0 to 2 use
// TC_SIZE.
constexpr int kFirstExtendedVersion = 3;

// Versions 3 and 4 give TCX_SIZE; every other value, including -1 for an unknown type word, gives
// TC_SIZE. CheckToc handles version -1 itself, so this is only consulted for a known version
// there.
uint32 recordSizeOfVersion(int version) {
    return version >= kFirstExtendedVersion ? static_cast<uint32>(TCX_SIZE) : static_cast<uint32>(TC_SIZE);
}

bool isExtended(int version) {
    return version >= kFirstExtendedVersion;
}

// The block lies behind the base header and inside the space handed out so far.
bool blockFits(const tsToc& toc, uint32 start, uint32 size) {
    // The end is summed in 64 bits so a huge start cannot wrap. For example, start 0xFFFFFFF0 with
    // size 0x20 would wrap to 0x10 in 32 bits and pass; in 64 bits it exceeds FileAllocPtr and
    // fails.
    return start >= BH_SIZE && uint64_t{start} + size <= toc.FileAllocPtr;
}

bool entryFits(const tsToc& toc, const tsRelativeToc& entry) {
    // Start 0 marks an entry that is not allocated yet, so it passes whatever its size says.
    return entry.Start == 0 || blockFits(toc, entry.Start, entry.Size);
}

// No two blocks share a byte: a save writes each of them, and one must not overwrite another.
bool blocksApart(const tsToc& toc) {
    // Each allocated block becomes a half-open range [start, end). The base header is left out: it
    // starts at 0, so add() would skip it, and blockFits already keeps every other block behind
    // it.
    std::vector<std::pair<uint64_t, uint64_t>> blocks;  // start, end
    auto add = [&blocks](uint32 start, uint32 size) {
        if (start != 0) {
            blocks.emplace_back(start, uint64_t{start} + size);
        }
    };
    add(toc.TocStart, toc.Size);
    add(toc.ExtHeaderStart, toc.ExtHeaderSize);
    for (int part = 0; part < PART_COUNT; part++) {
        add(toc.OrderToc[part].Start, toc.OrderToc[part].Size);
    }
    add(toc.CompetitorAreaStart, toc.CompetitorAreaSize);
    for (int i = 0; i < TOC_CALC_MAX; i++) {
        add(toc.ResultToc[i].Start, toc.ResultToc[i].Size);
        add(toc.CalcToc[i].Start, toc.CalcToc[i].Size);
    }
    // After sorting by start, any overlap shows up between neighbours. If block j starts before
    // block i ends, then block i+1, which starts no later than j, starts before i ends too. Blocks
    // that only touch (end equals next start) are allowed.
    std::sort(blocks.begin(), blocks.end());
    for (size_t i = 1; i < blocks.size(); i++) {
        if (blocks[i].first < blocks[i - 1].second) {
            return false;
        }
    }
    return true;
}

// A new competitor area of `slots` records at the end of the file; false (TOC unchanged) when the file
// would outgrow 32-bit offsets.
bool placeArea(tsToc* pToc, uint32 recSize, int slots) {
    const uint32 size = recSize * static_cast<uint32>(slots);
    // The TOC is copied so a failed allocation leaves it exactly as the caller passed it.
    const tsToc before = *pToc;
    const uint32 start = FileAlloc(pToc, size);
    // FileAlloc returns 0 only when the file would pass 32-bit offsets. Offset 0 always belongs to
    // the base header, so it cannot be a real place for the area.
    if (start == 0) {
        *pToc = before;
        return false;
    }
    pToc->CompetitorAreaStart = start;
    pToc->CompetitorAreaSize = size;
    pToc->CompetitorNoMax = static_cast<uint16>(slots);
    return true;
}

void clearToc(tsToc* pToc) {
    // Zeroes every field, the reserved bytes and the CRC included.
    std::memset(pToc, 0, sizeof *pToc);
}

void dumpToc(const char* text, const tsToc* pToc) {
    DebugPrintf("%s", text);
    PrintToc(pToc);
}

// Moves the BH_SIZE bytes at offset 0. With fillToc, the TOC is cleared first; after a successful
// read it is seeded with the TOC size and start and the base header size, which RWToc needs to
// find the TOC block. Every call in this file passes checkCrc false.
int RWBaseHeader(DriverFd f, tsToc* pToc, int status, int op, tsBaseHeader* pBH, bool fillToc,
                 bool checkCrc) {
    assert(pToc != NULL);
    assert(pBH != NULL);
    if (fillToc) {
        clearToc(pToc);
    }
    status = rwBlock(f, status, op, 0, pBH->raw, BH_SIZE, checkCrc,
                     "CRC err in RWBaseHeader CRC is %4x expected %4x\n");
    // Only a successful read seeds the TOC; a write never changes it.
    if (status == ROLDRV_OK && fillToc && op == FOP_read) {
        pToc->Size = get16(pBH->raw, BH_TOC_SIZE);
        pToc->TocStart = get32(pBH->raw, BH_TOC_START);
        pToc->BaseHeaderStart = 0;
        pToc->BaseHeaderSize = get16(pBH->raw, BH_BASE_HEADER_SIZE);
    }
    return status;
}

// Passes a failed status through untouched. The extended header is always checked against its CRC,
// unlike the base header.
int RWExtendedHeader(DriverFd f, tsToc* pToc, int status, int op, tsExtendedHeader* pEH) {
    assert(pToc != NULL);
    assert(pEH != NULL);
    if (status != ROLDRV_OK) {
        return status;
    }
    assert(pToc->ExtHeaderSize == EH_SIZE);
    return rwBlock(f, status, op, pToc->ExtHeaderStart, pEH->raw, EH_SIZE, true,
                   "CRC err in RWExtendedHeader CRC is %4x expected %4x\n");
}

// Order entries 0 to TOC_ORDER_MAX-1 are allowed, but the callers here only pass parts below
// PART_COUNT. Each part must already have its block allocated at the exact order size.
int RWOrder(DriverFd f, tsToc* pToc, int status, int op, int iNum, tsTransOrder* pTransOrder) {
    assert(pToc != NULL);
    assert(pTransOrder != NULL);
    assert(iNum >= 0 && iNum < TOC_ORDER_MAX);
    if (status != ROLDRV_OK) {
        return status;
    }
    assert(pToc->OrderToc[iNum].Start > 0);
    assert(pToc->OrderToc[iNum].Size > 0);
    assert(pToc->OrderToc[iNum].Size == ORDER_SIZE);
    return rwBlock(f, status, op, pToc->OrderToc[iNum].Start, pTransOrder->raw, ORDER_SIZE, true, nullptr);
}

// The competitor records are taken apart and put together where they lie in the file's image: a load
// or a save needs no memory of its own for them. Each record keeps its own CRC.
template <class Trans>
int readCompetitorArea(DriverFd f, const tsToc* pToc, int version, tsTeilnehmer* pTene, int* pTouched) {
    const int used = pToc->CompetitorNoUsed;
    assert(used <= TMaxTene && used <= pToc->CompetitorNoMax);
    assert(pToc->CompetitorRecSize == sizeof(Trans));
    // Only the records in use are requested, not every slot of the area. The span can come back
    // shorter, which the per-record check below catches.
    const std::span<const byte> area = f->bytesAt(pToc->CompetitorAreaStart, sizeof(Trans) * used);
    // Taken apart in order: the first record that is short, fails its CRC or does not fit ends the load
    // with its status, as reading them one by one would.
    int status = ROLDRV_OK;
    for (int i = 0; i < used && status == ROLDRV_OK; i++) {
        *pTouched = i + 1;
        std::memset(&pTene[i], 0, sizeof pTene[i]);
        if (area.size() < sizeof(Trans) * (i + 1)) {
            return ROLDRV_SHORT_READ;
        }
        const byte* record = area.data() + sizeof(Trans) * i;
        cCRC crc;
        crc.update(record, sizeof(Trans));
        // The stored CRC sits little-endian at the record's end, as writeCompetitorArea puts it.
        // Running CRC-16/ARC over data plus that CRC yields 0 for an intact record, so no separate
        // compare is needed.
        if (crc.value() != 0) {
            return ROLDRV_CRC_ERROR;
        }
        // The decoder is chosen at compile time from the record size. Only the short format takes
        // the version.
        if constexpr (sizeof(Trans) == TCX_SIZE) {
            status = decodeCompetitorExt(record, i, &pTene[i]);
        } else {
            status = decodeCompetitor(record, i, version, &pTene[i]);
        }
    }
    return status;
}

template <class Trans>
int writeCompetitorArea(DriverFd f, const tsToc* pToc, int status, int version, const tsTeilnehmer* pTene) {
    if (status != ROLDRV_OK) {
        return status;
    }
    const int used = pToc->CompetitorNoUsed;
    assert(used <= TMaxTene && used <= pToc->CompetitorNoMax);
    assert(pToc->CompetitorRecSize == sizeof(Trans));
    // Null means there is no room in the file's image for the records in use, which is reported as
    // a short write.
    byte* const area = f->placeAt(pToc->CompetitorAreaStart, sizeof(Trans) * used);
    if (area == nullptr) {
        return ROLDRV_SHORT_WRITE;
    }
    for (int i = 0; i < used; i++) {
        byte* const record = area + sizeof(Trans) * i;
        if constexpr (sizeof(Trans) == TCX_SIZE) {
            encodeCompetitorExt(pTene[i], i, record);
        } else {
            encodeCompetitor(pTene[i], i, version, record);
        }
        cCRC crc;
        // The CRC covers everything but the last CRC_SIZE bytes and is then stored there, which is
        // what makes the reader's whole-record CRC come out 0.
        crc.update(record, sizeof(Trans) - CRC_SIZE);
        put16(record, sizeof(Trans) - CRC_SIZE, crc.value());
    }
    return ROLDRV_OK;
}

// The header is cleared first. The base header is read with fillToc false, so the TOC already
// loaded stays as it is, and without a CRC check. Only decodeExtHeader can turn a successful read
// into a failure.
int ReadKda(DriverFd f, tsToc* pToc, int status, int version, tsKda* pKda) {
    std::memset(pKda, 0, sizeof *pKda);
    tsBaseHeader bh;
    status = RWBaseHeader(f, pToc, status, FOP_read, &bh, false, false);
    if (status == ROLDRV_OK) {
        decodeBaseHeader(bh, version, pKda);
    }
    tsExtendedHeader eh;
    status = RWExtendedHeader(f, pToc, status, FOP_read, &eh);
    if (status == ROLDRV_OK) {
        status = decodeExtHeader(eh, version, pKda);
    }
    // Once a step has failed, RWOrder returns the status unchanged, so the remaining parts are
    // neither read nor decoded.
    for (int part = 0; part < PART_COUNT; part++) {
        tsTransOrder order;
        status = RWOrder(f, pToc, status, FOP_read, part, &order);
        if (status == ROLDRV_OK) {
            decodeOrder(order, part, pKda);
        }
    }
    return status;
}

// Each block is encoded even after a failure; the status alone stops the writes. The base header
// is encoded from the TOC as well, because a load takes the TOC's start and size from it.
int WriteKda(DriverFd f, tsToc* pToc, int status, int version, const tsKda* pKda) {
    tsBaseHeader bh;
    encodeBaseHeader(*pKda, *pToc, version, &bh);
    status = RWBaseHeader(f, pToc, status, FOP_write, &bh, false, false);
    tsExtendedHeader eh;
    encodeExtHeader(*pKda, version, &eh);
    status = RWExtendedHeader(f, pToc, status, FOP_write, &eh);
    for (int part = 0; part < PART_COUNT; part++) {
        tsTransOrder order;
        encodeOrder(*pKda, part, &order);
        status = RWOrder(f, pToc, status, FOP_write, part, &order);
    }
    return status;
}

}  // namespace

// Type word 0 maps to version 0; any word not listed gives -1, which load and save treat as a bad
// format.
int VersionOfTypeWord(int16 typeWord) {
    switch (typeWord) {
        case 0:
            return 0;
        case TYPE_WORD_V1:
            return 1;
        case TYPE_WORD_V2:
            return 2;
        case TYPE_WORD_V3:
            return 3;
        case TYPE_WORD_V4:
            return 4;
        default:
            return -1;
    }
}

// Tests the type word directly and agrees with isExtended(VersionOfTypeWord(...)): only versions 3
// and 4 are extended.
bool IsExtendedVersion(const tsKda* pKda) {
    assert(pKda != NULL);
    return pKda->TypeWord == TYPE_WORD_V3 || pKda->TypeWord == TYPE_WORD_V4;
}

tsToc* AllocToc() {
    return new tsToc();
}
void FreeToc(tsToc* pToc) {
    delete pToc;
}

uint32 FileAlloc(tsToc* pToc, uint32 size) {
    assert(pToc != NULL);
    const uint64_t start = pToc->FileAllocPtr;
    // The size is rounded up to a multiple of 4 in 64 bits. For example, FileAllocPtr 100 and size
    // 5 give end 108, return 100 and move the pointer to 108. Size 0 returns the current pointer
    // without moving it.
    const uint64_t end = start + ((uint64_t{size} + 3) & ~uint64_t{3});
    // On failure the pointer is left unchanged, so the TOC is untouched.
    if (end > UINT32_MAX) {
        return 0;
    }
    pToc->FileAllocPtr = static_cast<uint32>(end);
    return static_cast<uint32>(start);
}

uint32 FileAllocPiece(tsToc* pToc, long size) {
    // clang-format off
    assert((long) size <= 65532L);
    // clang-format on
    assert(size >= 0);
    return FileAlloc(pToc, static_cast<uint32>(size));
}

int CheckToc(const tsToc* pToc, int version) {
    assert(pToc != NULL);
    const tsToc& toc = *pToc;
    // The fixed parts must have their exact sizes, and the TOC and extended header must lie behind
    // the base header and inside the allocated space.
    if (toc.Size != TOC_SIZE || toc.BaseHeaderStart != 0 || toc.BaseHeaderSize != BH_SIZE ||
        toc.ExtHeaderSize != EH_SIZE || !blockFits(toc, toc.TocStart, toc.Size) ||
        !blockFits(toc, toc.ExtHeaderStart, toc.ExtHeaderSize)) {
        return ROLDRV_BAD_FORMAT;
    }
    for (int part = 0; part < PART_COUNT; part++) {
        const tsRelativeToc& order = toc.OrderToc[part];
        // Every order block must exist at exactly ORDER_SIZE; result and table-of-victories
        // entries may still be unallocated.
        if (order.Start == 0 || order.Size != ORDER_SIZE || !entryFits(toc, order)) {
            return ROLDRV_BAD_FORMAT;
        }
    }
    for (int i = 0; i < TOC_CALC_MAX; i++) {
        if (!entryFits(toc, toc.ResultToc[i]) || !entryFits(toc, toc.CalcToc[i])) {
            return ROLDRV_BAD_FORMAT;
        }
    }
    // A TOC with no area may claim no slots and no records. An area with only one of start or size
    // set is judged by the checks below.
    const bool noArea = toc.CompetitorAreaStart == 0 && toc.CompetitorAreaSize == 0;
    if (noArea) {
        if (toc.CompetitorNoMax != 0 || toc.CompetitorNoUsed != 0) {
            return ROLDRV_BAD_FORMAT;
        }
    } else {
        // Version -1 accepts either record size; a known version must match its own size.
        const bool sizeFits = version < 0
                                  ? toc.CompetitorRecSize == TC_SIZE || toc.CompetitorRecSize == TCX_SIZE
                                  : toc.CompetitorRecSize == recordSizeOfVersion(version);
        if (!sizeFits || toc.CompetitorNoUsed > TMaxTene || toc.CompetitorNoUsed > toc.CompetitorNoMax ||
            toc.CompetitorNoMax > MAX_SLOTS ||
            toc.CompetitorAreaSize < uint32{toc.CompetitorNoMax} * toc.CompetitorRecSize ||
            !blockFits(toc, toc.CompetitorAreaStart, toc.CompetitorAreaSize)) {
            return ROLDRV_BAD_FORMAT;
        }
    }
    // Overlap is tested last, only once every block is known to lie inside the file.
    return blocksApart(toc) ? ROLDRV_OK : ROLDRV_BAD_FORMAT;
}

int ReserveCompetitorArea(tsToc* pToc, int used, int version) {
    assert(pToc != NULL);
    assert(used >= 0 && used <= TMaxTene);
    // An area counts as present if either field is set. Having only one set is rejected just
    // below, before the TOC is touched.
    const bool hasArea = pToc->CompetitorAreaStart != 0 || pToc->CompetitorAreaSize != 0;
    uint32 recSize = recordSizeOfVersion(version);
    if (hasArea) {
        if (pToc->CompetitorAreaStart == 0 || pToc->CompetitorAreaSize == 0 ||
            (pToc->CompetitorRecSize != TC_SIZE && pToc->CompetitorRecSize != TCX_SIZE)) {
            dumpToc("Can't add more competitors.\n", pToc);
            return ROLDRV_BAD_FORMAT;
        }
        // An existing area keeps its own record size, whatever version is being saved.
        recSize = pToc->CompetitorRecSize;
    }
    // used + 8 rounded up to a multiple of 4. For example, used = 10 gives (10 + 11) / 4 × 4 = 20,
    // and used = 0 gives 8.
    const int wanted = (used + 8 + 3) / 4 * 4;
    if (!hasArea) {
        if (!placeArea(pToc, recSize, wanted)) {
            return ROLDRV_BAD_FORMAT;
        }
    } else {
        // The area is the last block handed out, so new space from FileAlloc starts right at its
        // end.
        const bool atEnd =
            pToc->FileAllocPtr == uint64_t{pToc->CompetitorAreaStart} + pToc->CompetitorAreaSize;
        // Growth is forced only when the records in use exceed the slots. The extra headroom is
        // added early only when the area can grow in place. An area with a block behind it and
        // enough slots for used stays where it is.
        const bool grow = used > pToc->CompetitorNoMax || (wanted > pToc->CompetitorNoMax && atEnd);
        if (grow && atEnd) {
            // Always positive: either wanted exceeds NoMax, or used exceeds NoMax and wanted
            // exceeds used. On failure FileAlloc leaves the TOC unchanged.
            const uint32 more = recSize * static_cast<uint32>(wanted - pToc->CompetitorNoMax);
            if (FileAlloc(pToc, more) == 0) {
                return ROLDRV_BAD_FORMAT;
            }
            pToc->CompetitorAreaSize += more;
            pToc->CompetitorNoMax = static_cast<uint16>(wanted);
        } else if (grow) {
            // Another block lies behind the area: the area moves to the end of the file.
            if (!placeArea(pToc, recSize, wanted)) {
                return ROLDRV_BAD_FORMAT;
            }
        }
    }
    // Fewer records than before leave the slot count as it is; only the count in use shrinks.
    pToc->CompetitorNoUsed = static_cast<uint16>(used);
    pToc->CompetitorRecSize = static_cast<uint16>(recSize);
    pToc->bMemTocChanged = 1;
    return ROLDRV_OK;
}

int CreateCompetition(const std::string& fileName, std::string_view championship, std::string_view venue,
                      std::string_view date, std::string_view competitionName, int fileNumber, int kind,
                      int calcMethod) {
    tsToc toc{};
    // The allocator starts at 0, so the base header lands at offset 0 as CheckToc demands,
    // followed by the TOC, the extended header and the order blocks. No competitor area or result
    // block is allocated yet.
    toc.FileAllocPtr = 0;
    toc.BaseHeaderStart = FileAllocPiece(&toc, BH_SIZE);
    toc.BaseHeaderSize = BH_SIZE;
    toc.TocStart = FileAllocPiece(&toc, TOC_SIZE);
    toc.Size = TOC_SIZE;
    toc.ExtHeaderStart = FileAllocPiece(&toc, EH_SIZE);
    toc.ExtHeaderSize = EH_SIZE;
    toc.ResultTocStartRel = TOC_RESULT_START_REL;
    toc.ResultTocNo = TOC_CALC_MAX;
    toc.CalcTocStartRel = TOC_CALC_START_REL;
    toc.CalcTocNo = TOC_CALC_MAX;
    toc.OrderTocStartRel = TOC_ORDER_START_REL;
    toc.OrderTocNo = TOC_ORDER_MAX;
    for (int part = 0; part < PART_COUNT; part++) {
        toc.OrderToc[part].Start = FileAllocPiece(&toc, ORDER_SIZE);
        toc.OrderToc[part].Size = ORDER_SIZE;
        toc.OrderToc[part].No = static_cast<uint16>(part);
    }

    DriverFile file;
    // The whole TOC is laid out in memory before the file is opened for writing.
    int status = file.open(fileName, "wb");
    if (status != ROLDRV_OK) {
        return status;
    }
    const DriverFd f = file.get();

    tsToc* pToc = &toc;

    // The base header of a new file: the texts, the file number and the newest version.
    tsBaseHeader BH;
    assert(pToc->BaseHeaderSize == sizeof(BH));
    tsKda kda{};
    // New files are version 3, so their competitor records will use the extended size.
    kda.TypeWord = TYPE_WORD_V3;
    writeField(kda.Championship, championship);
    writeField(kda.Venue, venue);
    writeField(kda.Date, date);
    writeField(kda.CompetitionName, competitionName);
    // Only the low byte of fileNumber is stored.
    kda.CompetitionId = static_cast<byte>(fileNumber);
    encodeBaseHeader(kda, toc, VersionOfTypeWord(kda.TypeWord), &BH);
    status = rwBlock(f, status, FOP_write, toc.BaseHeaderStart, BH.raw, BH_SIZE, false, nullptr);

    // The table of contents as it stands.
    assert(pToc->Size == sizeof(tsToc));
    status = RWToc(f, pToc, status, FOP_write);

    // The extended header: the kind, the rule set and its option defaults.
    assert(pToc->ExtHeaderSize == sizeof(tsExtendedHeader));
    // The extended header starts zeroed; only the kind, the rule set and these defaults are set.
    tsExtendedHeader eh{};
    put8(eh.raw, EH_KIND, static_cast<unsigned>(kind));
    put8(eh.raw, EH_CALC_METHOD, static_cast<unsigned>(calcMethod));
    put8(eh.raw, EH_CARRIED, 1);
    if (ruleSetOf(calcMethod).associationsOnNewFile) {
        put8(eh.raw, EH_OPTIONS, 1);
    }
    status = RWExtendedHeader(f, pToc, status, FOP_write, &eh);

    // The order blocks are written zeroed, one per part.
    for (int part = 0; part < PART_COUNT; part++) {
        tsTransOrder order{};
        status = RWOrder(f, &toc, status, FOP_write, part, &order);
    }
    const int closed = file.close(status);
    // The close status is returned only when every earlier step succeeded, so the first failure
    // wins.
    return status == ROLDRV_OK ? closed : status;
}

int LoadCompetition(const toFileInformation* pFI, tsToc* pToc, tsKda* pKda, tsTeilnehmer* pTeilnehmer) {
    assert(pFI != NULL);
    tsToc ownToc{};
    // Without a caller TOC, a local one is used and discarded at return.
    tsToc* toc = pToc != nullptr ? pToc : &ownToc;

    DriverFile file;
    int status = file.open(pFI->GetFullName(), "rb");
    if (status != ROLDRV_OK) {
        clearToc(toc);
        if (pKda != nullptr) {
            std::memset(pKda, 0, sizeof *pKda);
        }
        return status;
    }
    const DriverFd f = file.get();

    tsBaseHeader bh;
    // fillToc seeds the TOC's size and start from the base header, so RWToc knows where to read.
    status = RWBaseHeader(f, toc, status, FOP_read, &bh, true, false);
    const int version =
        status == ROLDRV_OK ? VersionOfTypeWord(static_cast<int16>(get16(bh.raw, BH_TYPE_WORD))) : -1;
    // The TOC size from the header is checked before the TOC is read, so an unknown version or
    // size stops the load before any TOC bytes are trusted.
    if (status == ROLDRV_OK && (version < 0 || toc->Size != TOC_SIZE)) {
        status = ROLDRV_BAD_FORMAT;
    }
    status = RWToc(f, toc, status, FOP_read);
    if (status == ROLDRV_OK) {
        // The file's own version is passed, so the record size must match that version exactly.
        status = CheckToc(toc, version);
    }
    if (pKda != nullptr) {
        status = ReadKda(f, toc, status, version, pKda);
    }
    int touched = 0;  // competitor records this load has cleared or filled
    if (pTeilnehmer != nullptr && status == ROLDRV_OK && toc->CompetitorNoUsed > 0) {
        status = isExtended(version)
                     ? readCompetitorArea<tsTransCompetitorExt>(f, toc, version, pTeilnehmer, &touched)
                     : readCompetitorArea<tsTransCompetitor>(f, toc, version, pTeilnehmer, &touched);
    }
    // A failing close also counts as a failed load and triggers the clearing below.
    status = file.close(status);
    if (status != ROLDRV_OK) {
        // Leave nothing half loaded: a later save of it would overwrite the file with it.
        clearToc(toc);
        if (pKda != nullptr) {
            std::memset(pKda, 0, sizeof *pKda);
        }
        if (pTeilnehmer != nullptr) {
            // Only the records this load touched are cleared. After a CRC error in record 3
            // (touched = 3), records 0 to 2 are zeroed and the rest of the array is left as it
            // was.
            std::memset(pTeilnehmer, 0, sizeof(tsTeilnehmer) * touched);
        }
    }
    return status;
}

int SaveCompetition(const toFileInformation* pFI, tsToc* pToc, const tsKda* pKda,
                    const tsTeilnehmer* pTeilnehmer) {
    assert(pFI != NULL);
    assert(pToc != NULL);
    assert(pKda != NULL);
    assert(pTeilnehmer != NULL);
    const int version = VersionOfTypeWord(pKda->TypeWord);
    const int count = pKda->CompetitorCount;
    // Bad input is refused before the file is opened, so the file is never touched.
    if (version < 0 || count < 0 || count > TMaxTene || CheckToc(pToc, version) != ROLDRV_OK) {
        return DriverFile::refuse(pFI->GetFullName(), ROLDRV_BAD_FORMAT);
    }

    // The TOC snapshot is put back after any failure, including one that happens during close.
    const tsToc before = *pToc;
    DriverFile file;
    int status = file.open(pFI->GetFullName(), "r+b");
    const DriverFd f = file.get();
    // A failed open leaves a status other than ROLDRV_OK, so every write below does nothing.
    status = WriteKda(f, pToc, status, version, pKda);
    if (status == ROLDRV_OK && count > 0 && count != pToc->CompetitorNoUsed) {
        const int slotsBefore = pToc->CompetitorNoMax;
        // The count in use never drops in a save. With count 5 and 8 records in use, 8 are kept,
        // and 8 records are written from pTeilnehmer.
        status = ReserveCompetitorArea(pToc, std::max<int>(count, pToc->CompetitorNoUsed), version);
        // Result blocks are sized for the slot count, so they are resized from the old count only
        // when the count changed.
        if (status == ROLDRV_OK && pToc->CompetitorNoMax != slotsBefore) {
            status = ResizeResultBlocks(f, pToc, slotsBefore);
        }
    }
    // With no competitor in the header the records of the file stay as they are.
    if (count > 0 && pToc->CompetitorNoUsed > 0) {
        status = isExtended(version)
                     ? writeCompetitorArea<tsTransCompetitorExt>(f, pToc, status, version, pTeilnehmer)
                     : writeCompetitorArea<tsTransCompetitor>(f, pToc, status, version, pTeilnehmer);
    }
    // The TOC is written last, so it records every reservation and move made above.
    status = RWToc(f, pToc, status, FOP_write);
    status = file.close(status);
    if (status != ROLDRV_OK) {
        *pToc = before;
    }
    return status;
}

int ReadHeaderStrings(const std::string& fileName, char* championship, size_t championshipSize, char* venue,
                      size_t venueSize, char* date, size_t dateSize, char* competitionName,
                      size_t competitionNameSize, bool* pIsVersion1) {
    struct Target {
        char* buffer;
        size_t size;
        size_t offset;
        size_t width;
    };
    const Target targets[] = {{championship, championshipSize, BH_CHAMPIONSHIP, KDA_CHAMPIONSHIP_LEN},
                              {venue, venueSize, BH_VENUE, KDA_TEXT_LEN},
                              {date, dateSize, BH_DATE, KDA_TEXT_LEN},
                              {competitionName, competitionNameSize, BH_NAME, KDA_TEXT_LEN}};
    // Each buffer is cleared first, so a failure leaves it empty and a success leaves it
    // terminated.
    for (const Target& t : targets) {
        if (t.buffer != nullptr && t.size > 0) {
            std::memset(t.buffer, 0, t.size);
        }
    }
    if (pIsVersion1 != nullptr) {
        *pIsVersion1 = false;
    }
    DriverFile file;
    int status =
        file.open(fileName, "rb", FilePart{0, BH_SIZE});  // a folder is listed without reading whole files
    if (status != ROLDRV_OK) {
        return status;
    }
    // A throwaway TOC, since the header is read with fillToc false and nothing else is read.
    tsToc toc{};
    tsBaseHeader bh;
    status = RWBaseHeader(file.get(), &toc, status, FOP_read, &bh, false, false);
    const int version =
        status == ROLDRV_OK ? VersionOfTypeWord(static_cast<int16>(get16(bh.raw, BH_TYPE_WORD))) : -1;
    if (status == ROLDRV_OK && version < 0) {
        status = ROLDRV_BAD_FORMAT;
    }
    if (status == ROLDRV_OK) {
        const bool oem = version == kVersionOem;
        for (const Target& t : targets) {
            if (t.buffer != nullptr && t.size > 0) {
                const std::string text = baseHeaderText(bh, t.offset, t.width, oem);
                // At most size - 1 bytes are copied into the zeroed buffer. For example, a
                // 15-character text in a 10-byte buffer keeps 9 characters and its terminator.
                std::memcpy(t.buffer, text.data(), std::min(text.size(), t.size - 1));
            }
        }
        if (pIsVersion1 != nullptr) {
            *pIsVersion1 = oem;
        }
    }
    const int closed = file.close(status);
    return status == ROLDRV_OK ? closed : status;
}

int ReadCompetitionName(const std::string& fileName, char* buffer, size_t size, bool* pIsVersion1) {
    // Only the competition name is requested; the other buffers are null and skipped.
    return ReadHeaderStrings(fileName, nullptr, 0, nullptr, 0, nullptr, 0, buffer, size, pIsVersion1);
}
