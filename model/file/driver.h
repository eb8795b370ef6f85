#pragma once
// The competition file driver. A competition lives in one binary file: a base header at offset 0, a
// table of contents (TOC) that records where every other block lies, the extended header, the three
// skating-order blocks, the competitor area and, per result type, a table-of-victories block and a
// result block. Every block carries a CRC-16 (crc.h). Integers are little-endian; every block is
// written and read byte by byte at its fixed offsets (driver_layout.h).
//
// Every operation opens and closes the file itself and returns a status; one status flows through a
// whole load or save and each step does nothing once it is not ROLDRV_OK. A save never changes the file
// in place: it either completes or leaves the file, and the TOC in memory, exactly as they were.
#include <cstddef>
#include <string>
#include <string_view>

#include "model/file/filechange.h"
#include "model/file/imagebuffer.h"
#include "model/records/result.h"
#include "model/records/types.h"

// Status codes.
enum {
    ROLDRV_OK = 0,
    ROLDRV_OPEN_FAILED = 1,
    ROLDRV_SHORT_READ = 2,
    ROLDRV_SHORT_WRITE = 3,
    ROLDRV_SEEK_FAILED = 4,
    // The file's contents do not fit the records (unknown version, sizes or counts out of range, a
    // record that is not the one its place says); nothing was taken into memory.
    ROLDRV_BAD_FORMAT = 5,
    ROLDRV_CRC_ERROR = 6,
    ROLDRV_CLOSE_FAILED = 9,
};

// Type words: the file version as two ASCII letters, low byte first.
constexpr int16 TYPE_WORD_V1 = 'C' | ('D' << 8);  // "CD": texts in code page 850
constexpr int16 TYPE_WORD_V2 = 'D' | ('E' << 8);  // "DE"
constexpr int16 TYPE_WORD_V3 = 'E' | ('F' << 8);  // "EF": extended competitor records, new files
constexpr int16 TYPE_WORD_V4 = 'F' | ('G' << 8);  // "FG"

// Version 0..4 of a type word; -1 when the word is none of 0, "CD", "DE", "EF", "FG".
int VersionOfTypeWord(int16 typeWord);

constexpr int TOC_CALC_MAX = 8;   // result types with result and table-of-victories blocks
constexpr int TOC_ORDER_MAX = 4;  // order entries (parts 0..2; entry 3 is never used)

// One TOC entry.
struct tsRelativeToc {
    uint32 Start;  // absolute offset of the block; 0 = not allocated yet
    uint32 Size;   // block size
    uint16 No;     // result type (ResultToc, CalcToc) or part number (OrderToc)
    uint16 Reserved1;
    uint32 Reserved2;
};

// An eight-byte slot record that no block uses.
struct tsSlotToc {
    uint32 Start;
    uint32 Size;
};

// The table of contents, held in memory by the competition between operations. Its fields mirror the
// block in the file; the reserved bytes are kept as read.
struct tsToc {
    uint16 Size;
    byte bMemTocChanged;  // allocations made in memory and not yet written; 0 in the file
    byte bIsNewFormat;    // memory only; 0 in the file
    uint32 FileAllocPtr;  // next free offset
    uint32 TocStart;
    uint32 BaseHeaderStart;
    uint32 BaseHeaderSize;
    uint32 ExtHeaderStart;
    uint32 ExtHeaderSize;
    uint32 CompetitorAreaStart;  // 0 until the competitor area exists
    uint32 CompetitorAreaSize;
    uint16 CompetitorNoMax;    // record slots in the area
    uint16 CompetitorNoUsed;   // records in use
    uint16 CompetitorRecSize;  // 688 or 3072; 0 before the area exists
    byte Reserved1[2];
    uint16 ResultTocStartRel;
    uint16 ResultTocNo;
    uint16 CalcTocStartRel;
    uint16 CalcTocNo;
    uint16 OrderTocStartRel;
    uint16 OrderTocNo;
    byte Reserved2[12];
    tsRelativeToc ResultToc[TOC_CALC_MAX];  // entry i: result block of result type i+1
    tsRelativeToc CalcToc[TOC_CALC_MAX];    // entry i: table-of-victories block of result type i+1
    tsRelativeToc OrderToc[TOC_ORDER_MAX];  // entry i: order block of part i
    byte Reserved3[378];
    uint16 Crc;
};

// Gathers every driver operation on one competition file that this thread makes while it lives into
// one replacement of the file: the operations see each other's writes in memory, and commit() puts the
// result on disk with one flush and rename. Without a commit, or when any operation inside failed, the
// file stays exactly as it was and the TOC given (may be null) is put back as it was at the start. A
// replacement of a file that this thread already gathers joins the open one: its commit only reports
// the status so far, and the outer one writes.
class FileReplacement {
  public:
    FileReplacement(const toFileInformation* pFI, tsToc* pToc);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // ROLDRV_OK when the file now holds every operation made inside; else the first failed status
    // (ROLDRV_SHORT_WRITE when the file could not be written), and nothing changed.
    int commit();

  private:
    friend class DriverFile;
    // The replacement that gathers path on this thread, or null.
    static FileReplacement* open(const std::string& path);
    void fail(int status);
    void discard();

    std::string path_;
    tsToc* pToc_;
    tsToc tocBefore_{};
    FileReplacement* outer_;             // the replacement opened before this one on this thread
    FileReplacement* joined_ = nullptr;  // the open replacement of the same file, when there was one
    ImageBuffer image_;
    int status_ = ROLDRV_OK;
    std::string reason_;  // the system's reason for a status_ that is not ROLDRV_OK, when there is one
    bool done_ = false;
};

// The system's reason ("Permission denied") for the status other than ROLDRV_OK that the last
// operation of this thread's driver returned (an operation above, or a FileReplacement's commit); empty
// when that status has none, as for a file whose contents do not fit the records. Like errno it
// belongs to the thread and holds until the next operation.
const std::string& DriverFailureReason();

// Creates a new file of version 3 with the base header, TOC, extended header and three empty order
// blocks.
int CreateCompetition(const std::string& fileName, std::string_view championship, std::string_view venue,
                      std::string_view date, std::string_view competitionName, int fileNumber, int kind,
                      int calcMethod);

// Reads a competition. pToc may be null (a TOC of the driver's own is used), pKda and pTeilnehmer
// (an array of TMaxTene records) may be null. After a failure the TOC and the header are cleared, and
// so is every competitor record the load had begun to fill: nothing partial is left for a later save
// to write over the file.
int LoadCompetition(const toFileInformation* pFI, tsToc* pToc, tsKda* pKda, tsTeilnehmer* pTeilnehmer);

// Writes the header blocks, the competitor records in use (reserving room for them first) and the TOC.
// When the competitor area gets another slot count, the result and table-of-victories blocks already
// saved move to new places sized for it, so that every block keeps fitting the area. A TOC that does
// not describe a competition file (for example after a failed load) is refused with ROLDRV_BAD_FORMAT
// before the file is touched.
int SaveCompetition(const toFileInformation* pFI, tsToc* pToc, const tsKda* pKda,
                    const tsTeilnehmer* pTeilnehmer);

// Reads the result record and the table of victories of result type 1..TOC_CALC_MAX (each may be
// null). A block never saved gives ROLDRV_OK and a cleared record; after any failure the records hold
// no line of the file.
int LoadResultBlock(const toFileInformation* pFI, tsToc* pToc, int resultNo, Erg* pResult, Tov* pTov);
// Writes both blocks of a result type, allocating them on first use, then the TOC when it changed.
int SaveResultBlock(const toFileInformation* pFI, tsToc* pToc, int resultNo, const Erg* pResult,
                    const Tov* pTov);

// Reads the base header only. Each given buffer is cleared and receives its field's text (converted
// from code page 850 for a version-1 file), cut to size - 1 characters and always terminated.
int ReadHeaderStrings(const std::string& fileName, char* championship, size_t championshipSize, char* venue,
                      size_t venueSize, char* date, size_t dateSize, char* competitionName,
                      size_t competitionNameSize, bool* pIsVersion1);
int ReadCompetitionName(const std::string& fileName, char* buffer, size_t size, bool* pIsVersion1);

// True when the competitor records carry the skater information (type word "EF" or "FG").
bool IsExtendedVersion(const tsKda* pKda);

tsToc* AllocToc();
void FreeToc(tsToc* pToc);

// Hands out size bytes (rounded up to a multiple of 4) at the TOC's next free offset. Returns 0 when
// the file would grow beyond 32-bit offsets (0 is never a block's place).
uint32 FileAlloc(tsToc* pToc, uint32 size);
// The same for the fixed blocks of a new file, at most 65532 bytes.
uint32 FileAllocPiece(tsToc* pToc, long size);

// Makes the competitor area hold `used` records: a new area gets used + 8 slots rounded up to a multiple
// of 4. An area that is the last block of the file grows in place; one with another block behind it that
// needs more slots moves to the end of the file as a new area of that size (its old space stays unused,
// as space is never freed). The caller writes the records to the new place. Marks the TOC changed.
// Returns ROLDRV_OK; ROLDRV_BAD_FORMAT for a TOC whose area start or size alone is 0 or a file that
// would outgrow 32-bit offsets (the TOC is then left as it was).
int ReserveCompetitorArea(tsToc* pToc, int used, int version);

// Whether the TOC describes a competition file whose blocks lie where they can be read and written
// without touching each other's header (version -1: any record size). ROLDRV_OK or ROLDRV_BAD_FORMAT.
int CheckToc(const tsToc* pToc, int version);

// Trace of the TOC and of the record sizes (DebugPrintf).
void PrintToc(const tsToc* pToc);
void printTypeSizes();

static_assert(sizeof(tsToc) == 768 && sizeof(tsRelativeToc) == 16 && sizeof(tsSlotToc) == 8,
              "the memory TOC mirrors the block");
