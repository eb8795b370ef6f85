#include "platform/sys/savejournal.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"
#include "platform/sys/filereplace.h"
#include "platform/sys/folders.h"
#include "platform/sys/savesteps.h"

namespace {

// The journal: "SCVJ", the length of the file's name (4 bytes), the name, the image's length and its
// checksum (8 bytes each), then the image. Numbers are little-endian.
constexpr char kMagic[4] = {'S', 'C', 'V', 'J'};

std::uint64_t checksum(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const std::uint8_t b : bytes) {
        hash = (hash ^ b) * 1099511628211ull;
    }
    return hash;
}

std::string nameOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void put(std::vector<std::uint8_t>& out, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

std::uint64_t get(const std::uint8_t* in, int size) {
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
        value |= std::uint64_t{in[i]} << (8 * i);
    }
    return value;
}

std::vector<std::uint8_t> headerOf(const std::string& file, std::span<const std::uint8_t> data) {
    const std::string name = nameOf(file);
    std::vector<std::uint8_t> header(kMagic, kMagic + sizeof kMagic);
    put(header, name.size(), 4);
    header.insert(header.end(), name.begin(), name.end());
    put(header, data.size(), 8);
    put(header, checksum(data), 8);
    return header;
}

// The image a journal of file holds, or nothing when it is not whole or names another file.
bool imageIn(const std::vector<std::uint8_t>& journal, const std::string& file,
             std::span<const std::uint8_t>& image) {
    const std::string name = nameOf(file);
    const std::size_t headerSize = sizeof kMagic + 4 + name.size() + 16;
    if (journal.size() < headerSize || std::memcmp(journal.data(), kMagic, sizeof kMagic) != 0 ||
        get(journal.data() + 4, 4) != name.size() ||
        std::memcmp(journal.data() + 8, name.data(), name.size()) != 0) {
        return false;
    }
    const std::uint8_t* numbers = journal.data() + 8 + name.size();
    if (get(numbers, 8) != journal.size() - headerSize) {
        return false;
    }
    image = std::span<const std::uint8_t>(journal).subspan(headerSize);
    return get(numbers + 8, 8) == checksum(image);
}

std::string journalPathOf(const std::string& file) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(checksum(bytesOf(nameOf(file)))));
    return FolderOfPath(file) + "/.scj" + hash;
}

// Writes the journal of file whole under a temporary name and then gives it its name: 0 or the error.
int writeJournal(const std::string& file, std::span<const std::uint8_t> data) {
    std::string tempPath;
    const int fd = OpenHiddenTemporary(FolderOfPath(file), 0600, tempPath);
    if (fd < 0) {
        return errno;
    }
    const std::vector<std::uint8_t> header = headerOf(file, data);
    const std::size_t half = data.size() / 2;
    int error = WriteAll(fd, header, 0);
    if (error == 0) {
        error = WriteAll(fd, data.first(half), off_t(header.size()));
    }
    ReachSaveStep(SaveStep::JournalHalfWritten);
    if (error == 0) {
        error = WriteAll(fd, data.subspan(half), off_t(header.size() + half));
    }
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && rename(tempPath.c_str(), journalPathOf(file).c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(tempPath.c_str());
        return error;
    }
    FlushFolder(FolderOfPath(file));
    return 0;
}

// Writes data over the open file and cuts it to its length, flushed: 0 or the error.
int copyInto(int fd, std::span<const std::uint8_t> data) {
    const std::size_t half = data.size() / 2;
    int error = WriteAll(fd, data.first(half), 0);
    ReachSaveStep(SaveStep::FileHalfCopied);
    if (error == 0) {
        error = WriteAll(fd, data.subspan(half), off_t(half));
    }
    if (error == 0 && ftruncate(fd, off_t(data.size())) != 0) {
        error = errno;
    }
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    return error;
}

void removeJournal(const std::string& journal) {
    if (unlink(journal.c_str()) != 0 && errno != ENOENT) {
        DebugPrintf("Cannot remove the journal \"%s\": %s\n", journal.c_str(), std::strerror(errno));
        return;
    }
    FlushFolder(FolderOfPath(journal));
}

std::string userName(uid_t id) {
    const struct passwd* user = getpwuid(id);
    return user != nullptr ? std::string(user->pw_name) : "user " + std::to_string(id);
}

// Every byte of the open journal, or false.
bool readJournal(int fd, std::vector<std::uint8_t>& bytes) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Whether the journal is gone once a save in place that holds file's lock is done with it.
bool goneAfterTheSaver(const std::string& file, const std::string& journal) {
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        LockFile(fd, LOCK_SH);
        close(fd);
    }
    return faccessat(AT_FDCWD, journal.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0;
}

// One try at finishing the journal of file: true when done (refusal says whether the file may be
// read), false when the journal changed meanwhile and it must be looked at again.
bool finishOnce(const std::string& file, const std::string& journal, std::string& refusal) {
    int journalFd = open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened {};
    // Only this user's own journal is copied into the file: one that another user left (or planted,
    // readable to all, in a folder they may write) is not this user's to finish with this user's
    // rights over the file.
    if (journalFd >= 0 && (fstat(journalFd, &opened) != 0 || opened.st_uid != geteuid())) {
        close(journalFd);
        journalFd = -1;
        errno = EACCES;
    }
    if (journalFd < 0) {
        if (errno == ENOENT || goneAfterTheSaver(file, journal)) {
            return true;
        }
        struct stat st {};
        const uid_t saver = lstat(journal.c_str(), &st) == 0 ? st.st_uid : 0;
        refusal = "\"" + file + "\" was being saved by another user (" + userName(saver) +
                  ") when the save stopped; open it once as that user";
        return true;
    }
    const int fd = open(file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        refusal = "the stopped save of \"" + file + "\" cannot be finished: " + std::strerror(errno);
        close(journalFd);
        return true;
    }
    LockFile(fd, LOCK_EX);
    // A saver removes its journal under this lock: a journal that is no longer the one opened was
    // finished meanwhile, or a newer save wrote one.
    struct stat named {};
    const bool gone = lstat(journal.c_str(), &named) != 0;
    const bool same = !gone && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
    if (same) {
        std::vector<std::uint8_t> bytes;
        std::span<const std::uint8_t> image;
        if (!readJournal(journalFd, bytes) || !imageIn(bytes, file, image)) {
            DebugPrintf("Removing the broken journal \"%s\"; \"%s\" stays as it is\n", journal.c_str(),
                        file.c_str());
            removeJournal(journal);
        } else if (const int error = copyInto(fd, image); error != 0) {
            refusal = "the stopped save of \"" + file + "\" cannot be finished: " + std::strerror(error);
        } else {
            removeJournal(journal);
        }
    }
    close(fd);  // releases the lock
    close(journalFd);
    return gone || same;
}

}  // namespace

int WriteInPlaceUnderJournal(const std::string& file, std::span<const std::uint8_t> data) {
    const int fd = open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // The lock is held from before the journal has its name, so a journal seen while no one holds
    // the lock is one whose save stopped.
    LockFile(fd, LOCK_EX);
    int error = writeJournal(file, data);
    if (error == 0) {
        ReachSaveStep(SaveStep::JournalNamed);
        error = copyInto(fd, data);
    }
    if (error == 0) {
        ReachSaveStep(SaveStep::FileCopied);
        removeJournal(journalPathOf(file));
    }
    close(fd);  // releases the lock
    return error;
}

std::string FinishInterruptedSave(const std::string& file) {
    const std::string journal = journalPathOf(file);
    std::string refusal;
    // A journal is rare: one look at its name is all that most loads cost.
    for (int tries = 0; tries < 8 && faccessat(AT_FDCWD, journal.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0;
         ++tries) {
        if (finishOnce(file, journal, refusal)) {
            break;
        }
    }
    return refusal;
}

SavedFileReading::SavedFileReading(const std::string& path) {
    const std::string file = ReplacedFilePath(path);
    const std::string journal = journalPathOf(file);
    for (int tries = 0; tries < 8; ++tries) {
        refusal_ = FinishInterruptedSave(file);
        struct stat st {};
        if (!refusal_.empty() || stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            return;
        }
        fd_ = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            return;  // the caller's own open tells why
        }
        LockFile(fd_, LOCK_SH);
        if (faccessat(AT_FDCWD, journal.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0) {
            return;
        }
        // A save stopped between the look and the lock: finish it too.
        close(fd_);
        fd_ = -1;
    }
}

SavedFileReading::~SavedFileReading() {
    if (fd_ >= 0) {
        close(fd_);
    }
}
