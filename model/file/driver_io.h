#pragma once
// File access of the competition file driver: the open file, the transfer of one block at its place
// with its CRC, and the block operations that the driver's operations share. Internal to the driver.
//
// Every operation reads its file once, into memory (the whole file, or the stretch that a load of a
// header or of a result needs), and takes its blocks from there. A file opened for writing is never
// changed in place: every block is written into its image, and closing puts the whole image on disk
// through a temporary file that is flushed and renamed over the old one, so a save either completes or
// leaves the file exactly as it was. Inside a FileReplacement (driver.h) the operations on its file
// share one image, and only the replacement's commit puts it on disk.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/file/driver.h"
#include "model/file/driver_layout.h"
#include "model/file/imagebuffer.h"

enum { FOP_read = 0, FOP_write = 1 };

static_assert(layout::TOC_RESULT_TYPES == TOC_CALC_MAX, "the TOC has an entry for every result type");

class DriverFile;

// The stretch of a file that a read takes into memory: size bytes from start, fewer at its end.
struct FilePart {
    uint32 start = 0;
    size_t size = SIZE_MAX;
};
// The open file of a driver operation, as the block functions take it.
typedef DriverFile* DriverFd;

// The file of one driver operation; closed at the latest when the object goes (a write not closed
// with ROLDRV_OK leaves the file as it was).
class DriverFile {
  public:
    DriverFile() = default;
    ~DriverFile();
    DriverFile(const DriverFile&) = delete;
    DriverFile& operator=(const DriverFile&) = delete;

    // mode "rb" reads, "r+b" reads and writes an existing file that may be written, "wb" makes a new
    // image (an existing file is replaced at close). A file is read with one read: a file opened "rb"
    // only the part given (all of it inside a FileReplacement), and bytes outside it never arrive.
    // ROLDRV_OK, ROLDRV_OPEN_FAILED or ROLDRV_SHORT_READ; DriverFailureReason() tells the system's
    // reason of a failure.
    int open(const std::string& fullName, const char* mode, FilePart part = {});
    // Ends the operation with its status. A write with ROLDRV_OK puts the image on disk (outside a
    // FileReplacement); a failure there gives ROLDRV_SHORT_WRITE. A failed status is returned as it
    // is (and fails the FileReplacement the file belongs to); ROLDRV_CLOSE_FAILED when closing fails.
    int close(int status);
    DriverFd get() { return this; }
    // An operation refused before its file was opened: status, and the FileReplacement gathering the
    // file, if any, fails with it.
    static int refuse(const std::string& fullName, int status);

    // Up to size bytes at offset; how many arrived (fewer only at the end of the file).
    size_t readAt(uint32 offset, byte* data, size_t size) const;
    // The same bytes where they lie in the file's image, to be taken apart without a copy.
    std::span<const byte> bytesAt(uint32 offset, size_t size) const;
    // ROLDRV_OK or ROLDRV_SHORT_WRITE. Writing behind the end leaves zeros in any gap.
    int writeAt(uint32 offset, const byte* data, size_t size);
    // The size bytes at offset in the image of a file opened for writing, to be encoded in place (the
    // image grows with zeros to hold them); null for a file opened for reading.
    byte* placeAt(uint32 offset, size_t size);

  private:
    std::vector<byte>* image_ = nullptr;  // the file's bytes: own_'s or the replacement's
    uint32 imageStart_ = 0;               // the offset in the file of the image's first byte
    std::optional<ImageBuffer> own_;
    std::string path_;
    bool writing_ = false;
    class FileReplacement* batch_ = nullptr;
};

// The same as free functions, as the block code calls them.
inline size_t readAt(DriverFd f, uint32 offset, byte* data, size_t size) {
    return f->readAt(offset, data, size);
}
inline int writeAt(DriverFd f, uint32 offset, const byte* data, size_t size) {
    return f->writeAt(offset, data, size);
}

// Moves size bytes at start. Writing stores the CRC of all bytes but the last two in the last two;
// reading zero-fills the image first and, when checkCrc is set, runs the CRC over the whole block
// (crcMessage, when given, is traced with the computed value on a mismatch). Does nothing when status
// is not ROLDRV_OK.
int rwBlock(DriverFd f, int status, int op, uint32 start, byte* image, size_t size, bool checkCrc,
            const char* crcMessage);

// Moves the result and table-of-victories blocks saved while the competitor area had oldNoMax slots to
// new places sized for the area's slot count now, their contents carried over. Does nothing when status
// is not ROLDRV_OK; a block that cannot be read fails with its status.
int ResizeResultBlocks(DriverFd f, tsToc* pToc, int oldNoMax, int status = ROLDRV_OK);

// The TOC at TocStart. bMemTocChanged and bIsNewFormat never reach the file; a successful write
// clears bMemTocChanged. The TOC must have passed CheckToc.
int RWToc(DriverFd f, tsToc* pToc, int status, int op);
