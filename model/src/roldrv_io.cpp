#include "roldrv_io.h"

#include <cassert>
#include <cstring>

#include "crc.h"
#include "platform/sys/debug.h"
#include "roldrv_blocks.h"

using namespace layout;

DriverFile::~DriverFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

int DriverFile::open(const std::string& fullName, const char* mode) {
    assert(file_ == nullptr);
    file_ = std::fopen(fullName.c_str(), mode);
    return file_ != nullptr ? ROLDRV_OK : ROLDRV_OPEN_FAILED;
}

int DriverFile::close(int status) {
    FILE* f = file_;
    file_ = nullptr;
    if (f != nullptr && std::fclose(f) != 0) {
        return ROLDRV_CLOSE_FAILED;
    }
    return status;
}

int seekTo(FILE* f, uint32 offset) {
    return std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0 ? ROLDRV_OK : ROLDRV_SEEK_FAILED;
}

int rwBlock(FILE* f, int status, int op, uint32 start, byte* image, size_t size, bool checkCrc,
            const char* crcMessage) {
    assert(f != NULL);
    assert(size > CRC_SIZE && size <= 0xFFFF);
    if (status != ROLDRV_OK) {
        return status;
    }
    status = seekTo(f, start);
    if (status != ROLDRV_OK) {
        return status;
    }
    if (op == FOP_write) {
        cCRC crc;
        crc.update(image, static_cast<uint16_t>(size - CRC_SIZE));
        put16(image, size - CRC_SIZE, crc.value());
        return std::fwrite(image, 1, size, f) == size ? ROLDRV_OK : ROLDRV_SHORT_WRITE;
    }
    std::memset(image, 0, size);
    if (std::fread(image, 1, size, f) != size) {
        return ROLDRV_SHORT_READ;
    }
    if (checkCrc) {
        cCRC crc;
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

int RWToc(FILE* f, tsToc* pToc, int status, int op) {
    assert(pToc != NULL);
    if (status != ROLDRV_OK) {
        return status;
    }
    assert(pToc->Size == TOC_SIZE);
    const byte changed = pToc->bMemTocChanged;
    const byte newFormat = pToc->bIsNewFormat;
    byte image[TOC_SIZE];
    if (op == FOP_write) {
        pToc->bMemTocChanged = 0;
        pToc->bIsNewFormat = 0;
        encodeToc(*pToc, image);
        status = rwBlock(f, status, op, pToc->TocStart, image, TOC_SIZE, false, nullptr);
        if (status == ROLDRV_OK) {
            pToc->Crc = get16(image, TOC_SIZE - CRC_SIZE);
        }
        pToc->bMemTocChanged = status == ROLDRV_OK ? 0 : changed;
    } else {
        status = rwBlock(f, status, op, pToc->TocStart, image, TOC_SIZE, true,
                         "CRC err in RWToc CRC is %4x expected %4x\n");
        if (status == ROLDRV_OK) {
            decodeToc(image, pToc);
        }
        pToc->bMemTocChanged = changed;
    }
    pToc->bIsNewFormat = newFormat;
    return status;
}
