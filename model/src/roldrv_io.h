#pragma once
// File access of the competition file driver: the open file, the transfer of one block at its place
// with its CRC, and the block operations that the driver's operations share. Internal to the driver.
#include <cstddef>
#include <string>

#include "roldrv.h"
#include "roldrv_layout.h"

enum { FOP_read = 0, FOP_write = 1 };

// An open file of the driver: its descriptor. Every block moves with one positioned read or write at
// its offset, without seeking and without a buffer in between.
typedef int DriverFd;

// The file of one driver operation; closed at the latest when the object goes.
class DriverFile {
  public:
    DriverFile() = default;
    ~DriverFile();
    DriverFile(const DriverFile&) = delete;
    DriverFile& operator=(const DriverFile&) = delete;

    // mode "rb" reads, "r+b" reads and writes an existing file, "wb" creates or empties one.
    // ROLDRV_OK or ROLDRV_OPEN_FAILED.
    int open(const std::string& fullName, const char* mode);
    // Closes the file; returns ROLDRV_CLOSE_FAILED when that fails, else the status given.
    int close(int status);
    DriverFd get() const { return fd_; }

  private:
    DriverFd fd_ = -1;
};

// Reads up to size bytes at offset; returns how many arrived (fewer only at the end of the file or on
// an error).
size_t readAt(DriverFd f, uint32 offset, byte* data, size_t size);
// Writes size bytes at offset: ROLDRV_OK or ROLDRV_SHORT_WRITE.
int writeAt(DriverFd f, uint32 offset, const byte* data, size_t size);

// Moves size bytes at start. Writing stores the CRC of all bytes but the last two in the last two;
// reading zero-fills the image first and, when checkCrc is set, runs the CRC over the whole block
// (crcMessage, when given, is traced with the computed value on a mismatch). Does nothing when status
// is not ROLDRV_OK.
int rwBlock(DriverFd f, int status, int op, uint32 start, byte* image, size_t size, bool checkCrc,
            const char* crcMessage);

// The TOC at TocStart. bMemTocChanged and bIsNewFormat never reach the file; a successful write
// clears bMemTocChanged. The TOC must have passed CheckToc.
int RWToc(DriverFd f, tsToc* pToc, int status, int op);
