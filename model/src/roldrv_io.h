#pragma once
// File access of the competition file driver: the open file, the transfer of one block at its place
// with its CRC, and the block operations that the driver's operations share. Internal to the driver.
#include <cstdio>
#include <string>

#include "roldrv.h"
#include "roldrv_layout.h"

enum { FOP_read = 0, FOP_write = 1 };

// The file of one driver operation; closed at the latest when the object goes.
class DriverFile {
  public:
    DriverFile() = default;
    ~DriverFile();
    DriverFile(const DriverFile&) = delete;
    DriverFile& operator=(const DriverFile&) = delete;

    // ROLDRV_OK or ROLDRV_OPEN_FAILED.
    int open(const std::string& fullName, const char* mode);
    // Closes the file; returns ROLDRV_CLOSE_FAILED when that fails, else the status given.
    int close(int status);
    FILE* get() const { return file_; }

  private:
    FILE* file_ = nullptr;
};

// Moves size bytes at start. Writing stores the CRC of all bytes but the last two in the last two;
// reading zero-fills the image first and, when checkCrc is set, runs the CRC over the whole block
// (crcMessage, when given, is traced with the computed value on a mismatch). Does nothing when status
// is not ROLDRV_OK.
int rwBlock(FILE* f, int status, int op, uint32 start, byte* image, size_t size, bool checkCrc,
            const char* crcMessage);

// Seeks to offset: ROLDRV_OK or ROLDRV_SEEK_FAILED.
int seekTo(FILE* f, uint32 offset);

// The TOC at TocStart. bMemTocChanged and bIsNewFormat never reach the file; a successful write
// clears bMemTocChanged. The TOC must have passed CheckToc.
int RWToc(FILE* f, tsToc* pToc, int status, int op);
