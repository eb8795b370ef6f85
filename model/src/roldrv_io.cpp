/*
 * Moves the blocks of the competition file between memory and disk through a raw file descriptor.
 * DriverFile owns the descriptor of one driver operation and closes it when it goes. readAt and
 * writeAt loop over pread and pwrite, retrying after a signal, until every byte has moved or
 * nothing more comes. rwBlock writes a CRC into the last two bytes of each block and checks a read
 * block over its whole length. RWToc encodes and decodes the table of contents through rwBlock.
 * Each block step takes the status of the step before and hands an error on untouched, so a chain
 * of calls stops doing work after its first failure.
 */
#include "roldrv_io.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cassert>
#include <cstring>

#include "crc.h"
#include "platform/sys/debug.h"
#include "roldrv_blocks.h"

using namespace layout;

DriverFile::~DriverFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

int DriverFile::open(const std::string& fullName, const char* mode) {
    // One object opens one file; a second open without close trips the assert.
    assert(fd_ < 0);
    int flags = O_RDONLY;
    if (std::strcmp(mode, "r+b") == 0) {
        flags = O_RDWR;
    } else if (std::strcmp(mode, "wb") == 0) {
        flags = O_WRONLY | O_CREAT | O_TRUNC;
    } else {
        assert(std::strcmp(mode, "rb") == 0);
    }
    do {
        // The open is retried while a signal interrupts it. O_CLOEXEC keeps the descriptor out of
        // child processes, and 0666 is narrowed by the umask when a file is created.
        fd_ = ::open(fullName.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EINTR);
    return fd_ >= 0 ? ROLDRV_OK : ROLDRV_OPEN_FAILED;
}

int DriverFile::close(int status) {
    const int fd = fd_;
    // fd_ is cleared before the close, so the destructor never closes the descriptor a second
    // time, even after a failure.
    fd_ = -1;
    // An interrupted close counts as done and is not retried. Otherwise the status passed in is
    // returned, so an earlier error is kept.
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) {
        return ROLDRV_CLOSE_FAILED;
    }
    return status;
}

size_t readAt(DriverFd f, uint32 offset, byte* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        // The offset is widened to off_t before done is added, so the position cannot wrap at 32
        // bits.
        const ssize_t n = ::pread(f, data + done, size - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A return of 0 is the end of the file. Any other error also stops the loop and leaves a
        // short count for the caller to judge.
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

int writeAt(DriverFd f, uint32 offset, const byte* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(f, data + done, size - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A pwrite that returns 0 would loop forever, so it also counts as a short write.
        if (n <= 0) {
            return ROLDRV_SHORT_WRITE;
        }
        done += static_cast<size_t>(n);
    }
    return ROLDRV_OK;
}

int rwBlock(DriverFd f, int status, int op, uint32 start, byte* image, size_t size, bool checkCrc,
            const char* crcMessage) {
    assert(f >= 0);
    // The block must be larger than its two CRC bytes and must fit the 16-bit length that update
    // takes.
    assert(size > CRC_SIZE && size <= 0xFFFF);
    if (status != ROLDRV_OK) {
        return status;
    }
    if (op == FOP_write) {
        cCRC crc;
        // For a 100-byte block the CRC covers bytes 0..97 and put16 stores it in bytes 98..99.
        crc.update(image, static_cast<uint16_t>(size - CRC_SIZE));
        put16(image, size - CRC_SIZE, crc.value());
        return writeAt(f, start, image, size);
    }
    // Zeroed first, so the tail that a short read leaves unfilled holds no old bytes.
    std::memset(image, 0, size);
    if (readAt(f, start, image, size) != size) {
        return ROLDRV_SHORT_READ;
    }
    if (checkCrc) {
        cCRC crc;
        // The check runs over the data and the stored CRC together; a block whose last two bytes
        // hold its own CRC, low byte first, gives 0.
        crc.update(image, static_cast<uint16_t>(size));
        if (crc.value() != 0) {
            if (crcMessage != nullptr) {
                DebugPrintf(crcMessage, crc.value(), 0);
            }
            return ROLDRV_CRC_ERROR;
        }
    }
    return ROLDRV_OK;
}

int RWToc(DriverFd f, tsToc* pToc, int status, int op) {
    assert(pToc != NULL);
    if (status != ROLDRV_OK) {
        return status;
    }
    assert(pToc->Size == TOC_SIZE);
    // Both flags are saved here because the write zeroes them for the image, and both paths
    // restore them afterwards.
    const byte changed = pToc->bMemTocChanged;
    const byte newFormat = pToc->bIsNewFormat;
    byte image[TOC_SIZE];
    if (op == FOP_write) {
        pToc->bMemTocChanged = 0;
        pToc->bIsNewFormat = 0;
        encodeToc(*pToc, image);
        status = rwBlock(f, status, op, pToc->TocStart, image, TOC_SIZE, false, nullptr);
        if (status == ROLDRV_OK) {
            // The in-memory Crc is taken from the image, so it matches what went to the file.
            pToc->Crc = get16(image, TOC_SIZE - CRC_SIZE);
        }
        // After a failed write the TOC keeps its changed flag, so it still counts as not saved.
        pToc->bMemTocChanged = status == ROLDRV_OK ? 0 : changed;
    } else {
        status = rwBlock(f, status, op, pToc->TocStart, image, TOC_SIZE, true,
                         "CRC err in RWToc CRC is %4x expected %4x\n");
        if (status == ROLDRV_OK) {
            decodeToc(image, pToc);
        }
        // A read restores the memory-only flag, whatever decodeToc put into the field.
        pToc->bMemTocChanged = changed;
    }
    pToc->bIsNewFormat = newFormat;
    return status;
}
