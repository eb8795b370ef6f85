#include "model/file/driver_io.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

#include "model/file/crc.h"
#include "model/file/driver_blocks.h"
#include "platform/save/filereplace.h"
#include "platform/save/savejournal.h"
#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"
#include "platform/sys/folders.h"

// A competition file may be written in place under a journal, which holds two images of it at most of
// the platform's bound.
static_assert(layout::MAX_FILE_SIZE <= kLargestSavedInPlace,
              "a competition file at its largest is saved in place");

using namespace layout;

namespace {

// Open replacements of this thread, innermost first.
thread_local FileReplacement* tlsReplacements = nullptr;

// DriverFailureReason() of this thread.
thread_local std::string tlsFailureReason;

// status, with reason as the thread's reason for it when it is a failure.
int reported(int status, const std::string& reason) {
    tlsFailureReason = status != ROLDRV_OK ? reason : "";
    return status;
}

// status, with the system's error (an errno value, or 0 for none) as the reason the thread tells for it.
int failWith(int status, int error) {
    return reported(status, error != 0 ? std::strerror(error) : "");
}

// A system call, repeated when a signal interrupts it.
template <class Call>
auto retrying(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

// The part of the open file into bytes, in one read where the system allows: ROLDRV_OK;
// ROLDRV_OPEN_FAILED for a file that is no regular file (a FIFO or a device is never read: it could
// wait for ever or never end); ROLDRV_BAD_FORMAT for a file larger than any competition file, before
// a byte of it is read; ROLDRV_SHORT_READ when the file cannot be read or shrinks meanwhile, or when
// there is no memory for its image.
int readPart(int fd, FilePart part, std::vector<byte>* bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return failWith(ROLDRV_SHORT_READ, errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return reported(ROLDRV_OPEN_FAILED, kNotARegularFile);
    }
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > MAX_FILE_SIZE) {
        return reported(ROLDRV_BAD_FORMAT, "not a competition file (too large)");
    }
    const size_t fileSize = static_cast<size_t>(st.st_size);
    if (!ResizeImage(*bytes, part.start < fileSize ? std::min(part.size, fileSize - part.start) : 0)) {
        return failWith(ROLDRV_SHORT_READ, ENOMEM);
    }
    if (const int error = ReadAll(fd, *bytes, off_t(part.start)); error != 0) {
        return failWith(ROLDRV_SHORT_READ, error == ENODATA ? 0 : error);
    }
    return ROLDRV_OK;
}

// The image on disk in place of the file at path: ROLDRV_OK, or ROLDRV_SHORT_WRITE with the file as
// it was, and the reason the save gives for it as the thread's.
int writeImage(const std::string& path, const std::vector<byte>& image) {
    try {
        WriteFileReplacing(path, image);
        return ROLDRV_OK;
    } catch (const SaveError& e) {
        DebugPrintf("%s\n", e.what());
        return reported(ROLDRV_SHORT_WRITE, e.reason());
    }
}

// Whether a new file may be written at path, as creating it in place would tell: the folder that the
// replacement writes into takes new files, and a file already there may be written.
bool mayCreate(const std::string& path) {
    return MaySaveAt(FolderOfPath(ReplacedFilePath(path)), path);
}

// The part of the file at path, opened with flags (a file to be written is opened for writing, as a
// save in place would open it, so that a file that may not be written is refused here): ROLDRV_OK,
// ROLDRV_OPEN_FAILED, ROLDRV_BAD_FORMAT or ROLDRV_SHORT_READ as readPart tells. Opened without
// blocking: a FIFO named like a competition file must not hold the load until someone writes to it.
int readFile(const std::string& path, int flags, FilePart part, std::vector<byte>* bytes) {
    // Opened before the guarded read looks at the file, so that the system's reason why it cannot be
    // opened so (a folder to be written, a file that may not be) is the one told.
    const int fd = retrying([&path, flags] { return ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK); });
    if (fd < 0) {
        return failWith(ROLDRV_OPEN_FAILED, errno);
    }
    const SavedFileReading reading(path);
    if (!reading.refusal().empty()) {
        ::close(fd);
        return reported(ROLDRV_OPEN_FAILED, reading.refusal());
    }
    const int status = readPart(fd, part, bytes);
    ::close(fd);
    return status;
}

}  // namespace

const std::string& DriverFailureReason() {
    return tlsFailureReason;
}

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
    fail(readFile(path_, O_RDWR, FilePart{}, &image_.bytes()));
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

// The first failure stays, with the reason the thread told for it.
void FileReplacement::fail(int status) {
    if (status_ == ROLDRV_OK && status != ROLDRV_OK) {
        status_ = status;
        reason_ = tlsFailureReason;
    }
}

void FileReplacement::discard() {
    done_ = true;
    if (joined_ == nullptr && pToc_ != nullptr) {
        *pToc_ = tocBefore_;
    }
}

int FileReplacement::commit() {
    if (!done_ && joined_ != nullptr) {
        done_ = true;
        return reported(joined_->status_, joined_->reason_);
    }
    if (!done_) {
        if (status_ == ROLDRV_OK) {
            fail(writeImage(path_, image_.bytes()));
        }
        if (status_ != ROLDRV_OK) {
            discard();
        }
        done_ = true;
    }
    return reported(status_, reason_);
}

// ---- DriverFile -------------------------------------------------------------------------------------

DriverFile::~DriverFile() {
    if (batch_ != nullptr) {
        batch_->fail(ROLDRV_CLOSE_FAILED);  // an operation that never ended must not be committed
    }
}

int DriverFile::open(const std::string& fullName, const char* mode, FilePart part) {
    assert(image_ == nullptr);
    const bool reading = std::strcmp(mode, "rb") == 0;
    const bool create = std::strcmp(mode, "wb") == 0;
    assert(reading || create || std::strcmp(mode, "r+b") == 0);
    tlsFailureReason.clear();
    if (FileReplacement* batch = FileReplacement::open(fullName)) {
        if (batch->status_ != ROLDRV_OK) {
            return reported(batch->status_, batch->reason_);
        }
        batch_ = batch;
        image_ = &batch->image_.bytes();
        if (create) {
            image_->clear();
        }
        return ROLDRV_OK;
    }
    if (create && !mayCreate(fullName)) {
        return failWith(ROLDRV_OPEN_FAILED, errno);
    }
    path_ = fullName;
    writing_ = !reading;
    own_.emplace();
    if (!create) {
        const int status =
            readFile(fullName, reading ? O_RDONLY : O_RDWR, reading ? part : FilePart{}, &own_->bytes());
        if (status != ROLDRV_OK) {
            own_.reset();
            return status;
        }
    }
    image_ = &own_->bytes();
    imageStart_ = reading ? part.start : 0;
    return ROLDRV_OK;
}

int DriverFile::refuse(const std::string& fullName, int status) {
    tlsFailureReason.clear();
    if (FileReplacement* batch = FileReplacement::open(fullName)) {
        batch->fail(status);
    }
    return status;
}

int DriverFile::close(int status) {
    if (image_ == nullptr) {
        return status;
    }
    image_ = nullptr;
    if (batch_ != nullptr) {
        batch_->fail(status);
        batch_ = nullptr;
        return status;
    }
    if (status == ROLDRV_OK && writing_) {
        status = writeImage(path_, own_->bytes());
    }
    own_.reset();
    return status;
}

size_t DriverFile::readAt(uint32 offset, byte* data, size_t size) const {
    const std::span<const byte> bytes = bytesAt(offset, size);
    if (!bytes.empty()) {
        std::memcpy(data, bytes.data(), bytes.size());
    }
    return bytes.size();
}

std::span<const byte> DriverFile::bytesAt(uint32 offset, size_t size) const {
    assert(image_ != nullptr);
    if (image_ == nullptr || offset < imageStart_ || offset - imageStart_ >= image_->size()) {
        return {};
    }
    const size_t at = offset - imageStart_;
    return {image_->data() + at, std::min(size, image_->size() - at)};
}

int DriverFile::writeAt(uint32 offset, const byte* data, size_t size) {
    byte* place = placeAt(offset, size);
    if (place == nullptr) {
        return ROLDRV_SHORT_WRITE;
    }
    std::memcpy(place, data, size);
    return ROLDRV_OK;
}

byte* DriverFile::placeAt(uint32 offset, size_t size) {
    assert(image_ != nullptr && (writing_ || batch_ != nullptr));
    if (image_ == nullptr || (!writing_ && batch_ == nullptr)) {
        return nullptr;
    }
    const size_t end = size_t{offset} + size;
    if (end > image_->size() && !ResizeImage(*image_, end)) {
        failWith(ROLDRV_SHORT_WRITE, ENOMEM);
        return nullptr;
    }
    return image_->data() + offset;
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
