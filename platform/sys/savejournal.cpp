#include "platform/sys/savejournal.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"
#include "platform/sys/filereplace.h"
#include "platform/sys/folders.h"
#include "platform/sys/savesteps.h"

namespace {

// The journal: "SCVJ", the identity of the file it was written for (inode number 8 bytes, birth time
// seconds 8 and nanoseconds 4, the nanoseconds 0xffffffff when the file system keeps no birth time),
// the image's length and its checksum (8 bytes each), then the image. Numbers are little-endian.
constexpr char kMagic[4] = {'S', 'C', 'V', 'J'};
constexpr std::size_t kIdentitySize = 8 + 8 + 4;
constexpr std::size_t kHeaderSize = sizeof kMagic + kIdentitySize + 8 + 8;
constexpr std::uint32_t kNoBirthTime = 0xffffffff;

std::uint64_t checksum(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const std::uint8_t b : bytes) {
        hash = (hash ^ b) * 1099511628211ull;
    }
    return hash;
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

// What names a file whatever it is called. The device number is not part of it: it may change when
// the file system is mounted again. It only tells this process's own readings apart.
struct FileIdentity {
    bool regular = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t birthSeconds = 0;
    std::uint32_t birthNanoseconds = kNoBirthTime;

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
        put(out, inode, 8);
        put(out, static_cast<std::uint64_t>(birthSeconds), 8);
        put(out, birthNanoseconds, 4);
        return out;
    }
};

// The identity of the open file fd, or false with errno.
bool identityOf(int fd, FileIdentity& identity) {
    struct statx st {};
    if (statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0) {
        return false;
    }
    identity.regular = S_ISREG(st.stx_mode);
    identity.device = (std::uint64_t{st.stx_dev_major} << 32) | st.stx_dev_minor;
    identity.inode = st.stx_ino;
    if ((st.stx_mask & STATX_BTIME) != 0) {
        identity.birthSeconds = st.stx_btime.tv_sec;
        identity.birthNanoseconds = st.stx_btime.tv_nsec;
    }
    return true;
}

std::string journalPathOf(const std::string& file, const FileIdentity& identity) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(checksum(identity.bytes())));
    return FolderOfPath(file) + "/.scj" + hash;
}

std::vector<std::uint8_t> headerOf(const FileIdentity& identity, std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> header(kMagic, kMagic + sizeof kMagic);
    const std::vector<std::uint8_t> named = identity.bytes();
    header.insert(header.end(), named.begin(), named.end());
    put(header, data.size(), 8);
    put(header, checksum(data), 8);
    return header;
}

enum class JournalState { Whole, Broken, OfAnotherFile };

// Whether a journal is whole and written for the file of identity; image is what it holds.
JournalState imageIn(const std::vector<std::uint8_t>& journal, const FileIdentity& identity,
                     std::span<const std::uint8_t>& image) {
    if (journal.size() < kHeaderSize || std::memcmp(journal.data(), kMagic, sizeof kMagic) != 0) {
        return JournalState::Broken;
    }
    const std::vector<std::uint8_t> named = identity.bytes();
    if (std::memcmp(journal.data() + sizeof kMagic, named.data(), named.size()) != 0) {
        return JournalState::OfAnotherFile;
    }
    const std::uint8_t* numbers = journal.data() + sizeof kMagic + kIdentitySize;
    if (get(numbers, 8) != journal.size() - kHeaderSize) {
        return JournalState::Broken;
    }
    image = std::span<const std::uint8_t>(journal).subspan(kHeaderSize);
    return get(numbers + 8, 8) == checksum(image) ? JournalState::Whole : JournalState::Broken;
}

// Files whose guarded reading this thread holds: a save in place of one of them from this thread
// would wait for its own reader. A plain array with nothing to destroy, because a save may still run
// while the program ends (the status file), after the thread's objects with destructors are gone. A
// thread rarely reads more than one file at a time; one past the array is not listed, and a save of it
// from this thread then only waits for the bound.
struct ThreadReadings {
    std::pair<std::uint64_t, std::uint64_t> files[8];
    std::size_t count = 0;

    std::pair<std::uint64_t, std::uint64_t>* end() { return files + count; }
    std::pair<std::uint64_t, std::uint64_t>* find(std::uint64_t device, std::uint64_t inode) {
        return std::find(files, end(), std::pair(device, inode));
    }
    void add(std::uint64_t device, std::uint64_t inode) {
        if (count < std::size(files)) {
            files[count++] = {device, inode};
        }
    }
    void remove(std::uint64_t device, std::uint64_t inode) {
        if (auto* mine = find(device, inode); mine != end()) {
            *mine = files[--count];
        }
    }
};
thread_local ThreadReadings tlsReadings;

bool readByThisThread(const FileIdentity& identity) {
    return tlsReadings.find(identity.device, identity.inode) != tlsReadings.end();
}

// Takes the file's lock, waiting for another program at most the bound: 0 or EWOULDBLOCK.
int lockFile(int fd, int operation, const FileIdentity& identity) {
    if (operation == LOCK_EX && readByThisThread(identity)) {
        return EWOULDBLOCK;
    }
    return LockFileWithin(fd, operation);
}

const char* const kHeld = "another program holds the file; it stays as it was";

std::string userName(uid_t id) {
    const struct passwd* user = getpwuid(id);
    return user != nullptr ? std::string(user->pw_name) : "user " + std::to_string(id);
}

// Writes the journal of the file of identity whole under a temporary name, then gives it its name,
// which must be free: 0 or the error.
int writeJournal(const std::string& journal, const FileIdentity& identity,
                 std::span<const std::uint8_t> data) {
    std::string tempPath;
    const std::string folder = FolderOfPath(journal);
    const int fd = OpenHiddenTemporary(folder, 0600, tempPath);
    if (fd < 0) {
        return errno;
    }
    const std::vector<std::uint8_t> header = headerOf(identity, data);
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
    // Whatever was put at the name since it was looked at stays; a file system that cannot refuse to
    // replace a name gets a plain rename, the name having been free under the file's lock.
    if (error == 0 &&
        renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, journal.c_str(), RENAME_NOREPLACE) != 0) {
        error = errno;
        if ((error == EINVAL || error == ENOSYS) && rename(tempPath.c_str(), journal.c_str()) == 0) {
            error = 0;
        }
    }
    if (error != 0) {
        unlink(tempPath.c_str());
        return error;
    }
    FlushFolder(folder);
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

// Makes room for length bytes of the open file without changing its size, so that a full disk fails
// a save before it is made rather than half way through the copy. A file system that cannot reserve
// passes.
int reserve(int fd, std::size_t length) {
    if (length == 0 || fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(length)) == 0) {
        return 0;
    }
    return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : errno;
}

// Removes the journal, when its name still leads to the journal opened as journalFd.
void removeJournal(const std::string& journal, int journalFd) {
    struct stat opened {};
    struct stat named {};
    if (fstat(journalFd, &opened) != 0 || lstat(journal.c_str(), &named) != 0 ||
        opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
        return;
    }
    if (unlink(journal.c_str()) != 0) {
        DebugPrintf("Cannot remove the journal \"%s\": %s\n", journal.c_str(), std::strerror(errno));
        return;
    }
    FlushFolder(FolderOfPath(journal));
}

// What is at the journal's name of a file.
enum class Found {
    Nothing,
    OwnJournal,     // a regular file with one link, 0600, of this user: a journal to finish or remove
    OthersJournal,  // the same of another user: a save only that user can finish
    Foreign,        // anything else: never trusted, passed over by a load, in a save's way
};

bool looksLikeAJournal(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && (st.st_mode & 07777) == 0600;
}

Found judge(const struct stat& st) {
    if (!looksLikeAJournal(st)) {
        return Found::Foreign;
    }
    return st.st_uid == geteuid() ? Found::OwnJournal : Found::OthersJournal;
}

Found lookAt(const std::string& journal, struct stat& st) {
    return lstat(journal.c_str(), &st) != 0 ? Found::Nothing : judge(st);
}

std::string othersRefusal(const std::string& file, const struct stat& journal) {
    return "\"" + file + "\" was being saved by another user (" + userName(journal.st_uid) +
           ") when the save stopped; open it once as that user";
}

// What a thing at the journal's name is, in words, with its owner.
std::string describe(const std::string& journal, const struct stat& st) {
    std::string what;
    if (S_ISDIR(st.st_mode)) {
        what = "a folder";
    } else if (S_ISFIFO(st.st_mode)) {
        what = "a FIFO";
    } else if (S_ISLNK(st.st_mode)) {
        what = "a symbolic link";
    } else if (S_ISSOCK(st.st_mode)) {
        what = "a socket";
    } else if (!S_ISREG(st.st_mode)) {
        what = "a device";
    } else if (st.st_nlink != 1) {
        what = "a file with " + std::to_string(st.st_nlink) + " links";
    } else {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        what = std::string("a file of mode ") + mode;
    }
    return "the name of its journal, \"" + journal + "\", is taken by " + what + " of " + userName(st.st_uid);
}

// Every byte of the open journal, or false.
bool readJournal(int fd, const struct stat& st, std::vector<std::uint8_t>& bytes) {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    return ReadAll(fd, bytes, 0) == 0;
}

// Finishes or removes this user's journal of the file open as fd, whose exclusive lock is held.
JournalRefusal finishOwnJournal(const std::string& file, int fd, const FileIdentity& identity,
                                const std::string& journal, struct stat& seen) {
    const int journalFd = open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // The name was looked at before it was opened: what is trusted is what the descriptor shows.
    if (journalFd < 0 || fstat(journalFd, &seen) != 0 || judge(seen) != Found::OwnJournal) {
        if (journalFd >= 0) {
            close(journalFd);
        }
        return {EAGAIN, ""};
    }
    JournalRefusal refusal;
    std::vector<std::uint8_t> bytes;
    std::span<const std::uint8_t> image;
    const JournalState state =
        readJournal(journalFd, seen, bytes) ? imageIn(bytes, identity, image) : JournalState::Broken;
    if (state == JournalState::OfAnotherFile) {
        DebugPrintf("Removing the journal \"%s\", written for another file; \"%s\" stays as it is\n",
                    journal.c_str(), file.c_str());
        removeJournal(journal, journalFd);
    } else if (state == JournalState::Broken) {
        DebugPrintf("Removing the broken journal \"%s\"; \"%s\" stays as it is\n", journal.c_str(),
                    file.c_str());
        removeJournal(journal, journalFd);
    } else if (const int error = copyInto(fd, image); error != 0) {
        refusal = {error, "the stopped save of \"" + file + "\" cannot be finished: " + std::strerror(error)};
    } else {
        removeJournal(journal, journalFd);
    }
    close(journalFd);
    return refusal;
}

// Under the exclusive lock of the file open as fd: clears the journal's name of the file. This user's
// journal is finished or removed; another user's stopped save refuses. Anything else there is passed
// over for a load, and refuses a save (forSave), which needs the name.
JournalRefusal clearJournalName(const std::string& file, int fd, const FileIdentity& identity, bool forSave) {
    const std::string journal = journalPathOf(file, identity);
    for (int tries = 0; tries < 8; ++tries) {
        struct stat st {};
        switch (lookAt(journal, st)) {
            case Found::Nothing:
                return {};
            case Found::OthersJournal:
                return {EACCES, othersRefusal(file, st)};
            case Found::Foreign:
                if (!forSave) {
                    DebugPrintf("\"%s\" is read as it is: %s\n", file.c_str(), describe(journal, st).c_str());
                    return {};
                }
                return {EEXIST, describe(journal, st)};
            case Found::OwnJournal:
                if (JournalRefusal refusal = finishOwnJournal(file, fd, identity, journal, st);
                    refusal.error != EAGAIN) {
                    if (refusal.error != 0) {
                        return refusal;
                    }
                }
                break;
        }
    }
    return {EAGAIN, "the journal of \"" + file + "\" keeps changing"};
}

// Opens the file for writing, makes sure it is still the file of identity, and clears its journal's
// name under its exclusive lock. EAGAIN when the file is another one by now.
JournalRefusal finishStoppedSave(const std::string& file, const FileIdentity& identity) {
    const int fd = open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return {error, "the stopped save of \"" + file + "\" cannot be finished: " + std::strerror(error)};
    }
    FileIdentity opened;
    JournalRefusal refusal;
    if (!identityOf(fd, opened) || opened.bytes() != identity.bytes() || opened.device != identity.device) {
        refusal = {EAGAIN, ""};
    } else if (lockFile(fd, LOCK_EX, opened) != 0) {
        refusal = {EWOULDBLOCK, kHeld};
    } else {
        refusal = clearJournalName(file, fd, opened, false);
    }
    close(fd);  // releases the lock
    return refusal;
}

}  // namespace

JournalRefusal WriteInPlaceUnderJournal(const std::string& file, std::span<const std::uint8_t> data) {
    const int fd = open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return {errno, ""};
    }
    FileIdentity identity;
    JournalRefusal refusal;
    // The lock is held from before the journal has its name, so a journal seen while one holds the
    // lock is one whose save stopped.
    if (!identityOf(fd, identity)) {
        refusal = {errno, ""};
    } else if (lockFile(fd, LOCK_EX, identity) != 0) {
        refusal = {EWOULDBLOCK, kHeld};
    } else {
        refusal = clearJournalName(file, fd, identity, true);
    }
    if (refusal.error == 0) {
        refusal.error = reserve(fd, data.size());
    }
    const std::string journal = journalPathOf(file, identity);
    if (refusal.error == 0) {
        refusal.error = writeJournal(journal, identity, data);
    }
    if (refusal.error != 0) {
        close(fd);
        return refusal;
    }
    // The save is made: the journal holds the data, and every later load or save finishes the copy
    // from it if this one fails.
    ReachSaveStep(SaveStep::JournalNamed);
    if (const int error = copyInto(fd, data); error != 0) {
        DebugPrintf(
            "The save of \"%s\" is kept in \"%s\"; copying it into the file failed (%s), the next load "
            "or save of the file finishes it\n",
            file.c_str(), journal.c_str(), std::strerror(error));
        close(fd);
        return {};
    }
    ReachSaveStep(SaveStep::FileCopied);
    const int journalFd = open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (journalFd >= 0) {
        removeJournal(journal, journalFd);
        close(journalFd);
    }
    close(fd);  // releases the lock
    return {};
}

JournalRefusal FinishInterruptedSave(const std::string& file) {
    // A journal is rare: a look at the file and one at its journal's name is all that most saves cost.
    for (int tries = 0; tries < 8; ++tries) {
        const int fd = open(file.c_str(), O_PATH | O_CLOEXEC);
        FileIdentity identity;
        const bool known = fd >= 0 && identityOf(fd, identity);
        if (fd >= 0) {
            close(fd);
        }
        struct stat st {};
        if (!known || !identity.regular || lookAt(journalPathOf(file, identity), st) == Found::Nothing) {
            return {};
        }
        if (JournalRefusal refusal = finishStoppedSave(file, identity); refusal.error != EAGAIN) {
            return refusal;
        }
    }
    return {};
}

std::string JournalPathFor(const std::string& file) {
    const int fd = open(file.c_str(), O_PATH | O_CLOEXEC);
    FileIdentity identity;
    const bool known = fd >= 0 && identityOf(fd, identity);
    if (fd >= 0) {
        close(fd);
    }
    return known ? journalPathOf(file, identity) : std::string();
}

SavedFileReading::SavedFileReading(const std::string& path) {
    const std::string file = ReplacedFilePath(path);
    for (int tries = 0; tries < 8; ++tries) {
        fd_ = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        FileIdentity identity;
        if (fd_ < 0 || !identityOf(fd_, identity)) {
            break;  // the caller's own open tells why
        }
        if (!identity.regular) {
            refusal_ = kNotARegularFile;
            break;
        }
        if (lockFile(fd_, LOCK_SH, identity) != 0) {
            refusal_ = "another program holds \"" + file + "\"";
            break;
        }
        // The journal's name is looked at under the lock: a save in place holds the lock from before
        // its journal is named until it is gone, so a journal seen now is one whose save stopped.
        ReachSaveStep(SaveStep::LoadLocked);
        struct stat st {};
        const Found found = lookAt(journalPathOf(file, identity), st);
        if (found == Found::Nothing || found == Found::Foreign) {
            device_ = identity.device;
            inode_ = identity.inode;
            tlsReadings.add(device_, inode_);
            return;
        }
        close(fd_);
        fd_ = -1;
        if (found == Found::OthersJournal) {
            refusal_ = othersRefusal(file, st);
            return;
        }
        if (const JournalRefusal finished = finishStoppedSave(file, identity); finished.error != 0) {
            if (finished.error != EAGAIN) {
                refusal_ = finished.error == EWOULDBLOCK ? "another program holds \"" + file + "\""
                                                         : finished.reason;
                return;
            }
        }
    }
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

SavedFileReading::~SavedFileReading() {
    if (fd_ >= 0) {
        tlsReadings.remove(device_, inode_);
        close(fd_);
    }
}
