// The result block and the table-of-victories block of each result type. Both are sized by the
// competitor area's slot count (CompetitorNoMax), which may exceed the TMaxTene entries of the memory
// records: lines beyond those are written as zeros and ignored on reading.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "model/file/crc.h"
#include "model/file/driver.h"
#include "model/file/driver_io.h"
#include "platform/sys/debug.h"

using namespace layout;

namespace {

// One block's bytes as they lie in the file: header, lines and the two CRC bytes at the end, read
// and written whole.
typedef std::vector<byte> Image;

// What differs between the two blocks of a result type.
struct BlockKind {
    // The TOC array that holds this kind's entries; the entry of result type n is at index n - 1.
    tsRelativeToc* (*entries)(tsToc*);
    // The bytes of one line for noMax slots; only the table-of-victories line depends on it, since
    // it holds one byte per opponent.
    size_t (*lineSize)(int noMax);
    // The whole block for noMax slots, header and CRC included; readBlock expects exactly this
    // size in the TOC entry.
    size_t (*size)(int noMax);
};

tsRelativeToc* resultEntries(tsToc* pToc) {
    return pToc->ResultToc;
}
tsRelativeToc* calcEntries(tsToc* pToc) {
    return pToc->CalcToc;
}
size_t resultLineSize(int) {
    return RESULT_LINE_SIZE;
}
// For noMax 20 a line is 2 + 20 = 22 bytes: the index, then one byte per slot.
size_t tovLineSize(int noMax) {
    return TL_CELLS + static_cast<size_t>(noMax);
}

const BlockKind kResult{resultEntries, resultLineSize, resultBlockSize};
const BlockKind kTov{calcEntries, tovLineSize, tovBlockSize};

// Covers everything but the last two bytes. The uint16 length holds every block size: with
// TMaxTene 96 (tsTransTovLine is 2 + TMaxTene = 98 bytes) MAX_SLOTS is 104, and the largest
// table-of-victories block is 16 + 104 * 106 + 2 = 11042 bytes.
uint16_t crcOfBody(const Image& image) {
    cCRC crc;
    crc.update(image.data(), static_cast<uint16_t>(image.size() - CRC_SIZE));
    return crc.value();
}

// The fields the two headers share.
void putCommonHeader(Image& image, const BlockKind& kind, int resultNo, int noMax) {
    // The block size includes the CRC. For a result block with noMax 20 it is 32 + 20 * 38 + 2 =
    // 794.
    put16(image.data(), RH_BLOCK_SIZE, static_cast<unsigned>(image.size()));
    put16(image.data(), RH_RESULT_NO, static_cast<unsigned>(resultNo));
    put16(image.data(), RH_FIELDS_MAX, static_cast<unsigned>(noMax));
    put16(image.data(), RH_FIELDS_MAX2, static_cast<unsigned>(noMax));
    put16(image.data(), RH_LINE_SIZE, static_cast<unsigned>(kind.lineSize(noMax)));
    put16(image.data(), RH_LINES_MAX, static_cast<unsigned>(noMax));
    put16(image.data(), RH_LINES_MAX2, static_cast<unsigned>(noMax));
}

// Only the size, the result number and the first of each pair of counts are compared, so a block
// of another result type or slot count is refused; the line size and the second copies are not
// checked.
bool commonHeaderAgrees(const Image& image, int resultNo, int noMax) {
    return get16(image.data(), RH_BLOCK_SIZE) == image.size() &&
           get16(image.data(), RH_RESULT_NO) == resultNo && get16(image.data(), RH_FIELDS_MAX) == noMax &&
           get16(image.data(), RH_LINES_MAX) == noMax;
}

// Lines from TMaxTene up to noMax stay zero, and every field is cut to 16 bits.
Image encodeResult(const Erg& result, int resultNo, int noMax) {
    Image image(resultBlockSize(noMax), 0);
    putCommonHeader(image, kResult, resultNo, noMax);
    put8(image.data(), RH_SORTED, result.sorted);
    put16(image.data(), RH_ANZ_GEW_LF, static_cast<uint16_t>(result.AnzGewLf));
    put16(image.data(), RH_CNT_APPENDED, static_cast<uint16_t>(result.cntAppended));
    put16(image.data(), RH_INDEX, static_cast<uint16_t>(result.index));
    for (int i = 0; i < noMax && i < TMaxTene; i++) {
        const tsErgEntry& e = result.entries[i];
        byte* line = image.data() + RH_SIZE + i * RESULT_LINE_SIZE;
        put16(line, RL_SKATER, static_cast<uint16_t>(e.skater));
        put16(line, RL_CODE, static_cast<uint16_t>(e.code));
        put16(line, RL_PLACE, static_cast<uint16_t>(e.place));
        for (int v = 0; v < ERG_VALUE_COLUMNS; v++) {
            put16(line, RL_VALUES + 2 * v, static_cast<uint16_t>(e.value[v]));
        }
    }
    return image;
}

// Every check comes before the first store into pResult, so a refused block leaves *pResult
// untouched.
int decodeResult(const Image& image, int resultNo, int noMax, Erg* pResult) {
    const byte* head = image.data();
    if (!commonHeaderAgrees(image, resultNo, noMax)) {
        return ROLDRV_BAD_FORMAT;
    }
    // The counts are taken as int16, so stored values of 0x8000 and above become negative and are
    // refused.
    const int ranked = static_cast<int16>(get16(head, RH_ANZ_GEW_LF));
    const int appended = static_cast<int16>(get16(head, RH_CNT_APPENDED));
    const int lines = noMax < TMaxTene ? noMax : TMaxTene;
    // With noMax 20, 18 ranked and 3 appended entries make 21 > 20 lines and are refused.
    if (ranked < 0 || appended < 0 || ranked + appended > lines) {
        return ROLDRV_BAD_FORMAT;
    }
    // Every counted entry must name a competitor: readers use it as an index into the competitors.
    for (int i = 0; i < ranked + appended; i++) {
        const int skater = static_cast<int16>(get16(head + RH_SIZE + i * RESULT_LINE_SIZE, RL_SKATER));
        // Zero and anything above TMaxTene are refused, since a counted entry must name a
        // competitor.
        if (skater < 1 || skater > TMaxTene) {
            return ROLDRV_BAD_FORMAT;
        }
    }
    pResult->sorted = static_cast<byte>(get8(head, RH_SORTED));
    pResult->AnzGewLf = static_cast<int16>(ranked);
    pResult->cntAppended = static_cast<int16>(appended);
    pResult->index = static_cast<int16>(get16(head, RH_INDEX));
    // All lines up to min(noMax, TMaxTene) are copied, including uncounted ones, whose contents
    // are not checked.
    for (int i = 0; i < lines; i++) {
        const byte* line = head + RH_SIZE + i * RESULT_LINE_SIZE;
        tsErgEntry& e = pResult->entries[i];
        e.skater = static_cast<int16>(get16(line, RL_SKATER));
        e.code = static_cast<int16>(get16(line, RL_CODE));
        e.place = static_cast<int16>(get16(line, RL_PLACE));
        for (int v = 0; v < ERG_VALUE_COLUMNS; v++) {
            e.value[v] = static_cast<int16>(get16(line, RL_VALUES + 2 * v));
        }
    }
    return ROLDRV_OK;
}

Image encodeTov(const Tov& tov, int resultNo, int noMax) {
    Image image(tovBlockSize(noMax), 0);
    putCommonHeader(image, kTov, resultNo, noMax);
    const size_t lineSize = tovLineSize(noMax);
    const int cells = noMax < TMaxTene ? noMax : TMaxTene;
    for (int i = 0; i < noMax; i++) {
        byte* line = image.data() + TH_SIZE + i * lineSize;
        put16(line, TL_COMP_NO, static_cast<unsigned>(i));
        if (i < TMaxTene) {
            const int16* row = &tov.cells[i * TMaxTene];
            byte* out = line + TL_CELLS;
            for (int j = 0; j < cells; j++) {
                out[j] = static_cast<byte>(row[j]);
            }
        }
    }
    return image;
}

// A refused block leaves *pTov untouched, and rows and columns beyond min(noMax, TMaxTene) are
// never written, so the caller clears the record first.
int decodeTov(const Image& image, int resultNo, int noMax, Tov* pTov) {
    if (!commonHeaderAgrees(image, resultNo, noMax)) {
        return ROLDRV_BAD_FORMAT;
    }
    const size_t lineSize = tovLineSize(noMax);
    for (int i = 0; i < noMax; i++) {
        // Each line must carry its own position as index, which catches lines that do not sit at
        // the stride that noMax gives.
        if (get16(image.data() + TH_SIZE + i * lineSize, TL_COMP_NO) != i) {
            return ROLDRV_BAD_FORMAT;
        }
    }
    const int cells = noMax < TMaxTene ? noMax : TMaxTene;
    for (int i = 0; i < cells; i++) {
        const byte* in = image.data() + TH_SIZE + i * lineSize + TL_CELLS;
        int16* row = &pTov->cells[i * TMaxTene];
        for (int j = 0; j < cells; j++) {
            // Cells are read as unsigned bytes, so every value arrives as 0 to 255.
            row[j] = static_cast<int16>(in[j]);
        }
    }
    return ROLDRV_OK;
}

// Writes the block image of result type n, allocating it first when the TOC has none of this size:
// a block saved while the area had another slot count (or none) no longer fits and gets a new place.
int writeBlock(DriverFd f, tsToc* pToc, int status, const BlockKind& kind, int resultNo, Image& image) {
    // Statuses are chained: after a failure the block is neither placed nor written.
    if (status != ROLDRV_OK) {
        return status;
    }
    tsRelativeToc& entry = kind.entries(pToc)[resultNo - 1];
    // A new place is taken when the entry is empty, is of another size because the slot count
    // changed, or belongs to another number. The old space is not freed, and bMemTocChanged tells
    // the caller to write the TOC.
    if (entry.Start == 0 || entry.Size != image.size() || entry.No != resultNo) {
        const uint32 start = FileAlloc(pToc, static_cast<uint32>(image.size()));
        if (start == 0) {
            return ROLDRV_BAD_FORMAT;
        }
        entry.Start = start;
        entry.No = static_cast<uint16>(resultNo);
        entry.Size = static_cast<uint32>(image.size());
        pToc->bMemTocChanged = 1;
    }
    // The CRC is set last, over the header and lines as encoded.
    put16(image.data(), image.size() - CRC_SIZE, crcOfBody(image));
    return writeAt(f, entry.Start, image.data(), image.size());
}

// Reads the block image of result type n, sized for noMax slots, into image; an entry never allocated
// leaves it empty.
int readBlock(DriverFd f, tsToc* pToc, int status, const BlockKind& kind, int resultNo, int noMax,
              Image& image) {
    // Cleared first, so that the caller finds an empty image after any failure as well as for a
    // block never allocated.
    image.clear();
    if (status != ROLDRV_OK) {
        return status;
    }
    const tsRelativeToc& entry = kind.entries(pToc)[resultNo - 1];
    if (entry.Start == 0) {
        return ROLDRV_OK;
    }
    // The expected size comes from the current slot count; an entry of another size is refused
    // rather than read at the wrong length.
    const size_t size = kind.size(noMax);
    if (entry.Size != size) {
        return ROLDRV_BAD_FORMAT;
    }
    image.assign(size, 0);
    // Fewer bytes arrive at the end of the file, and outside the part the file was opened with.
    if (readAt(f, entry.Start, image.data(), size) != size) {
        status = ROLDRV_SHORT_READ;
    }
    if (status == ROLDRV_OK && get16(image.data(), size - CRC_SIZE) != crcOfBody(image)) {
        status = ROLDRV_CRC_ERROR;
    }
    if (status != ROLDRV_OK) {
        image.clear();
    }
    return status;
}

// The stretch of the file that holds the blocks of result type resultNo that a load takes: the load
// reads it at once and nothing else.
FilePart blocksPart(tsToc* pToc, int resultNo, bool tov, bool result) {
    // Kept in 64 bits because Start + Size can pass 32 bits.
    uint64_t start = UINT64_MAX;
    uint64_t end = 0;
    for (const BlockKind* kind : {tov ? &kTov : nullptr, result ? &kResult : nullptr}) {
        // A kind that is not wanted is given an empty entry with Start 0, so it adds nothing to
        // the stretch.
        const tsRelativeToc& entry = kind != nullptr ? kind->entries(pToc)[resultNo - 1] : tsRelativeToc{};
        if (entry.Start != 0) {
            start = std::min<uint64_t>(start, entry.Start);
            end = std::max<uint64_t>(end, uint64_t{entry.Start} + entry.Size);
        }
    }
    // A table of victories at 5000 of 2662 bytes and a result at 8000 of 794 bytes give start 5000
    // and size 3794. With neither block allocated the part is empty and nothing is read.
    return end == 0 ? FilePart{0, 0} : FilePart{static_cast<uint32>(start), static_cast<size_t>(end - start)};
}

void clearRecords(Erg* pResult, Tov* pTov) {
    if (pResult != nullptr) {
        std::memset(pResult, 0, sizeof *pResult);
    }
    if (pTov != nullptr) {
        std::memset(pTov, 0, sizeof *pTov);
    }
}

}  // namespace

// pToc->CompetitorNoMax already holds the new slot count, while oldNoMax describes the blocks on
// disk. For each result type the table of victories goes first and then the result, both through
// the shared image; every move takes a new place and marks the TOC changed, and the caller writes
// the TOC.
int ResizeResultBlocks(DriverFd f, tsToc* pToc, int oldNoMax, int status) {
    if (status != ROLDRV_OK) {
        return status;
    }
    const int noMax = pToc->CompetitorNoMax;
    Image image;
    const std::unique_ptr<Tov> tov(new Tov());
    Erg result;
    // A block that cannot be read was unreadable before as well: it stays where it is, and the next save
    // of its result gives it a place of the right size.
    auto carry = [&](const BlockKind& kind, int resultNo, auto decode, auto encode) -> int {
        if (kind.entries(pToc)[resultNo - 1].Start == 0) {
            return ROLDRV_OK;
        }
        // Read at oldNoMax, so that its size matches the entry as it was saved.
        int read = readBlock(f, pToc, ROLDRV_OK, kind, resultNo, oldNoMax, image);
        if (read == ROLDRV_OK) {
            read = decode(resultNo);
        }
        // A block that fails to read or decode is only traced. The loop goes on, and because its
        // entry keeps the old size, writeBlock places it anew at its next save.
        if (read != ROLDRV_OK) {
            DebugPrintf("ResizeResultBlocks: block of result %d not carried over [rc=%d]\n", resultNo, read);
            return ROLDRV_OK;
        }
        image = encode(resultNo);
        return writeBlock(f, pToc, ROLDRV_OK, kind, resultNo, image);
    };
    for (int resultNo = 1; resultNo <= TOC_CALC_MAX && status == ROLDRV_OK; resultNo++) {
        // Cleared for each type, since decodeTov fills only part of the record and the previous
        // type's cells would otherwise be carried into this one.
        std::memset(tov.get(), 0, sizeof *tov);
        status = carry(
            kTov, resultNo, [&](int n) { return decodeTov(image, n, oldNoMax, tov.get()); },
            [&](int n) { return encodeTov(*tov, n, noMax); });
        if (status == ROLDRV_OK) {
            result = Erg{};
            status = carry(
                kResult, resultNo, [&](int n) { return decodeResult(image, n, oldNoMax, &result); },
                [&](int n) { return encodeResult(result, n, noMax); });
        }
    }
    return status;
}

int LoadResultBlock(const toFileInformation* pFI, tsToc* pToc, int resultNo, Erg* pResult, Tov* pTov) {
    assert(pFI != NULL);
    assert(pToc != NULL);
    assert(resultNo >= 1 && resultNo <= TOC_CALC_MAX);
    // Only the stretch of the wanted blocks is read. An open failure returns before the records
    // are cleared, so they stay as they were; every later failure leaves them zeroed.
    DriverFile file;
    int status =
        file.open(pFI->GetFullName(), "rb", blocksPart(pToc, resultNo, pTov != nullptr, pResult != nullptr));
    if (status != ROLDRV_OK) {
        return status;
    }
    clearRecords(pResult, pTov);
    // A TOC that fails the check turns both reads below into no-ops that return its status.
    status = CheckToc(pToc, -1);
    const int noMax = pToc->CompetitorNoMax;
    Image image;
    if (pTov != nullptr) {
        status = readBlock(file.get(), pToc, status, kTov, resultNo, noMax, image);
        // An empty image means the block was never saved: the record stays zero and the load still
        // succeeds.
        if (status == ROLDRV_OK && !image.empty()) {
            status = decodeTov(image, resultNo, noMax, pTov);
        }
    }
    if (pResult != nullptr) {
        status = readBlock(file.get(), pToc, status, kResult, resultNo, noMax, image);
        if (status == ROLDRV_OK && !image.empty()) {
            status = decodeResult(image, resultNo, noMax, pResult);
        }
    }
    status = file.close(status);
    if (status != ROLDRV_OK) {
        clearRecords(pResult, pTov);
    }
    return status;
}

int SaveResultBlock(const toFileInformation* pFI, tsToc* pToc, int resultNo, const Erg* pResult,
                    const Tov* pTov) {
    assert(pFI != NULL);
    assert(pToc != NULL);
    assert(pResult != NULL);
    assert(pTov != NULL);
    assert(resultNo >= 1 && resultNo <= TOC_CALC_MAX);
    // A TOC that fails the check is refused before the file is opened, which also fails a
    // FileReplacement that gathers the file.
    if (CheckToc(pToc, -1) != ROLDRV_OK) {
        return DriverFile::refuse(pFI->GetFullName(), ROLDRV_BAD_FORMAT);
    }
    // The snapshot lets a failed save restore the memory TOC, keeping it in step with the file,
    // which is left as it was.
    const tsToc before = *pToc;
    DriverFile file;
    // An open failure is not checked here: it passes through the chained statuses to close.
    int status = file.open(pFI->GetFullName(), "r+b");
    const int noMax = pToc->CompetitorNoMax;
    Image tov = encodeTov(*pTov, resultNo, noMax);
    status = writeBlock(file.get(), pToc, status, kTov, resultNo, tov);
    Image result = encodeResult(*pResult, resultNo, noMax);
    status = writeBlock(file.get(), pToc, status, kResult, resultNo, result);
    // Written only when a block got a new place; a successful RWToc clears the flag.
    if (pToc->bMemTocChanged) {
        status = RWToc(file.get(), pToc, status, FOP_write);
    }
    status = file.close(status);
    // close puts the image on disk only with ROLDRV_OK, so on any failure the allocations made
    // above are dropped together with the TOC changes.
    if (status != ROLDRV_OK) {
        *pToc = before;
    }
    return status;
}
