#include "model/file/driver_io.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "model/file/crc.h"
#include "model/file/driver_blocks.h"
#include "platform/sys/debug.h"
#include "platform/sys/filereplace.h"
#include "platform/sys/folders.h"

using namespace layout;

namespace {

// Open replacements of this thread, innermost first.
thread_local FileReplacement* tlsReplacements = nullptr;

// pread/pwrite and the other calls, repeated when a signal interrupts them.
template <class Call>
auto retrying(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

// The image on disk in place of the file at path: ROLDRV_OK, or ROLDRV_SHORT_WRITE with the file as
// it was.
int writeImage(const std::string& path, const std::vector<byte>& image) {
    try {
        WriteFileReplacing(path, image);
        return ROLDRV_OK;
    } catch (const std::runtime_error& e) {
        DebugPrintf("%s\n", e.what());
        return ROLDRV_SHORT_WRITE;
    }
}

// Whether a new file may be written at path, as creating it in place would tell: the folder that the
// replacement writes into takes new files, and a file already there may be written.
bool mayCreate(const std::string& path) {
    const std::string folder = FolderOfPath(ReplacedFilePath(path));
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return false;
    }
    return ::access(path.c_str(), F_OK) != 0 || ::access(path.c_str(), W_OK) == 0;
}

// The bytes of the file at path, opened for writing as a save in place would open it, so that a file
// that may not be written is refused here: ROLDRV_OK, ROLDRV_OPEN_FAILED or ROLDRV_SHORT_READ.
int readForWriting(const std::string& path, std::vector<byte>* bytes) {
    const int fd = retrying([&path] { return ::open(path.c_str(), O_RDWR | O_CLOEXEC); });
    if (fd < 0) {
        return ROLDRV_OPEN_FAILED;
    }
    const int status = ReadWholeFile(fd, bytes);
    ::close(fd);
    return status;
}

}  // namespace

// ---- FileReplacement --------------------------------------------------------------------------------

FileReplacement::FileReplacement(const toFileInformation* pFI, tsToc* pToc)
    : path_(pFI->GetFullName()), pToc_(pToc), outer_(tlsReplacements) {
    assert(pFI != NULL);
    if (pToc_ != nullptr) {
        tocBefore_ = *pToc_;
    }
    for (FileReplacement* open = tlsReplacements; open != nullptr; open = open->outer_) {
        if (open->joined_ == nullptr && open->path_ == path_) {
            joined_ = open;
            break;
        }
    }
    tlsReplacements = this;
    if (joined_ != nullptr) {
        return;
    }
    status_ = readForWriting(path_, &image_);
}

FileReplacement::~FileReplacement() {
    if (!done_) {
        discard();
    }
    assert(tlsReplacements == this);
    tlsReplacements = outer_;
}

FileReplacement* FileReplacement::open(const std::string& path) {
    for (FileReplacement* open = tlsReplacements; open != nullptr; open = open->outer_) {
        if (open->path_ == path) {
            return open->joined_ != nullptr ? open->joined_ : open;
        }
    }
    return nullptr;
}

void FileReplacement::fail(int status) {
    if (status_ == ROLDRV_OK) {
        status_ = status;
    }
}

void FileReplacement::discard() {
    done_ = true;
    if (joined_ == nullptr && pToc_ != nullptr) {
        *pToc_ = tocBefore_;
    }
}

int FileReplacement::commit() {
    if (done_) {
        return status_;
    }
    if (joined_ != nullptr) {
        done_ = true;
        return joined_->status_;
    }
    if (status_ == ROLDRV_OK) {
        status_ = writeImage(path_, image_);
    }
    if (status_ != ROLDRV_OK) {
        discard();
    }
    done_ = true;
    return status_;
}

// ---- DriverFile -------------------------------------------------------------------------------------

DriverFile::~DriverFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (batch_ != nullptr) {
        batch_->fail(ROLDRV_CLOSE_FAILED);  // an operation that never ended must not be committed
    }
}

int DriverFile::open(const std::string& fullName, const char* mode) {
    assert(fd_ < 0 && image_ == nullptr);
    const bool reading = std::strcmp(mode, "rb") == 0;
    const bool create = std::strcmp(mode, "wb") == 0;
    assert(reading || create || std::strcmp(mode, "r+b") == 0);
    if (FileReplacement* batch = FileReplacement::open(fullName)) {
        if (batch->status_ != ROLDRV_OK) {
            return batch->status_;
        }
        batch_ = batch;
        image_ = &batch->image_;
        if (create) {
            image_->clear();
        }
        return ROLDRV_OK;
    }
    if (reading) {
        fd_ = retrying([&fullName] { return ::open(fullName.c_str(), O_RDONLY | O_CLOEXEC); });
        return fd_ >= 0 ? ROLDRV_OK : ROLDRV_OPEN_FAILED;
    }
    if (create && !mayCreate(fullName)) {
        return ROLDRV_OPEN_FAILED;
    }
    path_ = fullName;
    own_.clear();
    image_ = &own_;
    if (create) {
        return ROLDRV_OK;
    }
    const int status = readForWriting(fullName, &own_);
    if (status != ROLDRV_OK) {
        image_ = nullptr;
    }
    return status;
}

int DriverFile::refuse(const std::string& fullName, int status) {
    if (FileReplacement* batch = FileReplacement::open(fullName)) {
        batch->fail(status);
    }
    return status;
}

int DriverFile::close(int status) {
    if (fd_ >= 0) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) {
            return ROLDRV_CLOSE_FAILED;
        }
        return status;
    }
    if (image_ == nullptr) {
        return status;
    }
    image_ = nullptr;
    if (batch_ != nullptr) {
        if (status != ROLDRV_OK) {
            batch_->fail(status);
        }
        batch_ = nullptr;
        return status;
    }
    if (status == ROLDRV_OK) {
        status = writeImage(path_, own_);
    }
    own_.clear();
    return status;
}

size_t DriverFile::readAt(uint32 offset, byte* data, size_t size) const {
    if (image_ != nullptr) {
        if (offset >= image_->size()) {
            return 0;
        }
        const size_t n = std::min(size, image_->size() - offset);
        std::memcpy(data, image_->data() + offset, n);
        return n;
    }
    size_t done = 0;
    while (done < size) {
        const ssize_t n = retrying([&] {
            return ::pread(fd_, data + done, size - done,
                           static_cast<off_t>(offset) + static_cast<off_t>(done));
        });
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

int DriverFile::writeAt(uint32 offset, const byte* data, size_t size) {
    assert(image_ != nullptr);
    if (image_ == nullptr) {
        return ROLDRV_SHORT_WRITE;
    }
    const size_t end = size_t{offset} + size;
    if (end > image_->size()) {
        image_->resize(end, 0);
    }
    std::memcpy(image_->data() + offset, data, size);
    return ROLDRV_OK;
}

int ReadWholeFile(int fd, std::vector<byte>* bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 0 || st.st_size > off_t{UINT32_MAX}) {
        return ROLDRV_SHORT_READ;
    }
    bytes->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes->size()) {
        const ssize_t n = retrying([&] {
            return ::pread(fd, bytes->data() + done, bytes->size() - done, static_cast<off_t>(done));
        });
        if (n <= 0) {
            return ROLDRV_SHORT_READ;
        }
        done += static_cast<size_t>(n);
    }
    return ROLDRV_OK;
}

int rwBlock(DriverFd f, int status, int op, uint32 start, byte* image, size_t size, bool checkCrc,
            const char* crcMessage) {
    assert(f != nullptr);
    assert(size > CRC_SIZE && size <= 0xFFFF);
    if (status != ROLDRV_OK) {
        return status;
    }
    if (op == FOP_write) {
        cCRC crc;
        crc.update(image, static_cast<uint16_t>(size - CRC_SIZE));
        put16(image, size - CRC_SIZE, crc.value());
        return writeAt(f, start, image, size);
    }
    std::memset(image, 0, size);
    if (readAt(f, start, image, size) != size) {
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

int RWToc(DriverFd f, tsToc* pToc, int status, int op) {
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
