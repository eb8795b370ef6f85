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
#include <utility>
#include <vector>

#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"
#include "platform/sys/filereplace.h"
#include "platform/sys/folders.h"
#include "platform/sys/journalbytes.h"
#include "platform/sys/journalnames.h"
#include "platform/sys/savesteps.h"

namespace {

const char* const kHeld = "another program holds the file; it stays as it was";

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

std::string userName(uid_t id) {
    const struct passwd* user = getpwuid(id);
    return user != nullptr ? std::string(user->pw_name) : "user " + std::to_string(id);
}

// Writes the journal whole under the temporary name of file (open under its exclusive lock as locked),
// then gives it its name, which must be free: 0 or the error.
int writeJournal(const std::string& file, int locked, const std::string& journal,
                 std::span<const std::uint8_t> bytes) {
    std::string tempPath;
    const std::string folder = FolderOfPath(journal);
    const int fd = OpenHiddenTemporary(file, 0600, tempPath, locked);
    if (fd < 0) {
        return errno;
    }
    const std::size_t half = bytes.size() / 2;
    int error = WriteAll(fd, bytes.first(half), 0);
    ReachSaveStep(SaveStep::JournalHalfWritten);
    if (error == 0) {
        error = WriteAll(fd, bytes.subspan(half), off_t(half));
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

// Writes data over the open file from its start and cuts it to its length, flushed: 0 or the error.
int copyInto(int fd, std::span<const std::uint8_t> data) {
    const std::size_t half = data.size() / 2 / kSector * kSector;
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

// Every byte of the open file, or the error.
int readWhole(int fd, std::vector<std::uint8_t>& bytes) {
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        return errno;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    return ReadAll(fd, bytes, 0);
}

// Removes the journal, when its name still leads to the journal opened as journalFd, and the links to
// it that were named after the file's inode when it was written (written) and now (now): a share that
// numbers its inodes afresh leaves the first where the second is not.
void removeJournal(const std::string& journal, int journalFd, const std::string& file,
                   const FileIdentity& written, const FileIdentity& now) {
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
    RemoveHint(HintPathOf(file, written), journal);
    RemoveHint(HintPathOf(file, now), journal);
    FlushFolder(FolderOfPath(journal));
}

// What is at a journal's name, as its descriptor shows it beside the file.
enum class Found {
    NotAJournal,  // no regular file with one link: no save leaves such a thing
    Trusted,      // written by nobody who may not write the file (TrustedBeside)
    Others,       // private to another user: a save only that user can finish
    Untrusted,    // anything else: never applied
};

Found judge(int fd, const struct stat& st, int file, const struct stat& fileStat) {
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) {
        return Found::NotAJournal;
    }
    if (TrustedBeside(fd, st, file, fileStat)) {
        return Found::Trusted;
    }
    return (st.st_mode & 07777) == 0600 ? Found::Others : Found::Untrusted;
}

// Whether anything that may be the journal of a stopped save of file lies at its journal's name or
// where the link of its inode leads: the look every load and save of a file costs.
bool journalMayBeThere(const std::string& file, const FileIdentity& identity) {
    for (const std::string& journal : {JournalNameOf(file), HintedJournal(HintPathOf(file, identity))}) {
        struct stat st {};
        if (!journal.empty() && lstat(journal.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1) {
            return true;
        }
    }
    return false;
}

std::string othersRefusal(const std::string& file, const struct stat& journal) {
    return "\"" + file + "\" was being saved by another user (" + userName(journal.st_uid) +
           ") when the save stopped; open it once as that user";
}

// What a thing at a journal's name is, in words, with its owner.
std::string whatIs(const struct stat& st) {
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
    return what + " of " + userName(st.st_uid);
}

std::string describe(const std::string& journal, const struct stat& st) {
    return "the name of its journal, \"" + journal + "\", is taken by " + whatIs(st);
}

std::string untrustedRefusal(const std::string& file, const std::string& journal, const struct stat& st) {
    return "\"" + file + "\" may be half saved: a save of it stopped, and its journal \"" + journal + "\" (" +
           whatIs(st) +
           ") cannot be shown to be one that may be applied; put back a copy of the file from a "
           "backup and remove \"" +
           journal + "\"";
}

JournalRefusal unfinished(const std::string& file, int error) {
    return {error, "the stopped save of \"" + file + "\" cannot be finished: " + std::strerror(error)};
}

// Who looks at a file's journals, and what they need of them.
enum class Purpose {
    Load,         // the file must be whole: a stopped save is finished, or the load refused
    SaveInPlace,  // as a load, and the journal's name must be free
    NewCopy,      // the whole file is replaced: only a stopped save that can be finished is
};

// The file open as fd (writable: for writing too) under its exclusive lock, with its status.
struct LockedFile {
    const std::string& path;
    int fd;
    bool writable;
    const FileIdentity& identity;
    struct stat status;
};

// Settles what lies at one journal's name of the locked file: ownName, the file's own journal name,
// else where the link of its inode leads. A trusted journal that the file's bytes fit is finished;
// one of another file, or not whole, is removed from the file's own name and passed over elsewhere
// (it may be another name's stopped save); a journal not to be trusted refuses what needs the file
// whole, unless it shows that the file is whole.
JournalRefusal settle(const LockedFile& file, const std::string& journal, bool ownName, Purpose purpose) {
    struct stat st {};
    if (lstat(journal.c_str(), &st) != 0) {
        return {};
    }
    const OpenFile opened(
        S_ISREG(st.st_mode) ? open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1);
    const int openError = errno;
    if (opened.fd >= 0 && fstat(opened.fd, &st) != 0) {
        return {};
    }
    const Found found = judge(opened.fd, st, file.fd, file.status);
    if (found == Found::NotAJournal) {
        if (ownName && purpose == Purpose::Load) {
            DebugPrintf("\"%s\" is read as it is: %s\n", file.path.c_str(), describe(journal, st).c_str());
        }
        return {};
    }
    if (found == Found::Others) {
        return {EACCES, othersRefusal(file.path, st)};
    }
    if (found == Found::Trusted && opened.fd < 0) {
        // Written by someone who may write the file, but not to be read by this user: only they can
        // finish it, and a new copy replaces the file whole.
        if (purpose == Purpose::NewCopy) {
            return {};
        }
        return unfinished(file.path, openError);
    }
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> fileBytes;
    Journal parsed;
    const bool whole = opened.fd >= 0 && readWhole(opened.fd, bytes) == 0 && ParseJournal(bytes, parsed);
    const Shape shape =
        whole && readWhole(file.fd, fileBytes) == 0 ? ShapeOf(fileBytes, parsed) : Shape::Other;
    if (found == Found::Untrusted) {
        // Never applied. A load goes on when the journal shows the file whole, or no save of it:
        // whoever wrote it cannot have made the file what it is.
        if (purpose == Purpose::Load && (!whole || shape == Shape::Mixed)) {
            return {EACCES, untrustedRefusal(file.path, journal, st)};
        }
        if (purpose == Purpose::SaveInPlace && ownName) {
            return {EEXIST, describe(journal, st)};
        }
        DebugPrintf("\"%s\" is taken as it is beside \"%s\" (%s), which is not to be trusted\n",
                    file.path.c_str(), journal.c_str(), whatIs(st).c_str());
        return {};
    }
    if (!whole || OfAnotherFile(parsed.file, file.identity) || shape == Shape::Other) {
        if (ownName) {
            DebugPrintf("Removing the journal \"%s\", %s; \"%s\" stays as it is\n", journal.c_str(),
                        whole ? "written for another file" : "which is not whole", file.path.c_str());
            removeJournal(journal, opened.fd, file.path, whole ? parsed.file : file.identity, file.identity);
        }
        return {};
    }
    if (!file.writable) {
        return unfinished(file.path, EACCES);
    }
    if (const int error = copyInto(file.fd, parsed.image); error != 0) {
        return unfinished(file.path, error);
    }
    DebugPrintf("Finished the stopped save of \"%s\" from \"%s\"\n", file.path.c_str(), journal.c_str());
    removeJournal(journal, opened.fd, file.path, parsed.file, file.identity);
    return {};
}

// Under the exclusive lock of the file: settles its journals, at its own journal name and where the
// link of its inode leads. A save in place needs its journal's name free.
JournalRefusal clearJournals(const LockedFile& file, Purpose purpose) {
    const std::string own = JournalNameOf(file.path);
    const std::string hinted = HintedJournal(HintPathOf(file.path, file.identity));
    if (JournalRefusal refusal = settle(file, own, true, purpose); refusal.error != 0) {
        return refusal;
    }
    if (!hinted.empty() && hinted != own) {
        if (JournalRefusal refusal = settle(file, hinted, false, purpose); refusal.error != 0) {
            return refusal;
        }
    }
    struct stat st {};
    if (purpose == Purpose::SaveInPlace && lstat(own.c_str(), &st) == 0) {
        return {EEXIST, describe(own, st)};
    }
    return {};
}

// What finishStoppedSave answers when the name leads to another file by now, so that its caller looks
// again. Not EAGAIN: that is EWOULDBLOCK here, the answer of a lock another program holds.
constexpr int kReplacedMeanwhile = ESTALE;

// Opens the file (for writing where this user may), makes sure it is still the file of identity, and
// settles its journals under its exclusive lock.
JournalRefusal finishStoppedSave(const std::string& file, const FileIdentity& identity, Purpose purpose) {
    bool writable = true;
    int fd = open(file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        writable = false;
        fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) {
        const int error = errno;
        return unfinished(file, error);
    }
    const OpenFile opened(fd);  // closing it releases the lock
    FileIdentity now;
    LockedFile locked{file, fd, writable, now, {}};
    if (!IdentityOf(fd, now) || !now.sameFile(identity) || fstat(fd, &locked.status) != 0) {
        return {kReplacedMeanwhile, ""};
    }
    if (lockFile(fd, LOCK_EX, now) != 0) {
        return {EWOULDBLOCK, kHeld};
    }
    LearnWhatIsKept(fd, now);
    return clearJournals(locked, purpose);
}

// One save in place of data into file; kReplacedMeanwhile when another program put a new file in its
// place while this one waited for the lock.
JournalRefusal writeInPlaceOnce(const std::string& file, std::span<const std::uint8_t> data) {
    const OpenFile opened(open(file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (opened.fd < 0) {
        return {errno, ""};
    }
    const int fd = opened.fd;  // closing it releases the lock
    FileIdentity identity;
    LockedFile locked{file, fd, true, identity, {}};
    // The lock is held from before the journal has its name, so a journal seen while one holds the
    // lock is one whose save stopped.
    if (!IdentityOf(fd, identity) || fstat(fd, &locked.status) != 0) {
        return {errno, ""};
    }
    if (lockFile(fd, LOCK_EX, identity) != 0) {
        return {EWOULDBLOCK, kHeld};
    }
    // The lock is the old file's if a new copy took the name meanwhile: what is written there is lost.
    struct stat named {};
    if (stat(file.c_str(), &named) != 0 || named.st_dev != locked.status.st_dev ||
        named.st_ino != locked.status.st_ino) {
        return {kReplacedMeanwhile, ""};
    }
    LearnWhatIsKept(fd, identity);
    if (JournalRefusal refusal = clearJournals(locked, Purpose::SaveInPlace); refusal.error != 0) {
        return refusal;
    }
    // The journal keeps the old image beside the new one, so that the next load can tell the file's
    // bytes for the old image, the new one or a copy stopped between them.
    std::vector<std::uint8_t> old;
    if (const int error = reserve(fd, data.size()); error != 0) {
        return {error, ""};
    }
    if (const int error = readWhole(fd, old); error != 0) {
        return {error, ""};
    }
    const std::string journal = JournalNameOf(file);
    if (const int error = writeJournal(file, fd, journal, JournalOf(identity, old, data)); error != 0) {
        return {error, ""};
    }
    // The save is made: the journal holds the data, and every later load or save finishes the copy
    // from it if this one fails. The file's other names find it before the copy begins; until then
    // the file is the old one whole under every name.
    PlaceHint(HintPathOf(file, identity), journal);
    ReachSaveStep(SaveStep::JournalNamed);
    if (const int error = copyInto(fd, data); error != 0) {
        DebugPrintf(
            "The save of \"%s\" is kept in \"%s\"; copying it into the file failed (%s), the next load "
            "or save of the file finishes it\n",
            file.c_str(), journal.c_str(), std::strerror(error));
        return {};
    }
    ReachSaveStep(SaveStep::FileCopied);
    const OpenFile written(open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (written.fd >= 0) {
        removeJournal(journal, written.fd, file, identity, identity);
    }
    return {};
}

}  // namespace

JournalRefusal WriteInPlaceUnderJournal(const std::string& file, std::span<const std::uint8_t> data) {
    for (int tries = 0; tries < 8; ++tries) {
        if (JournalRefusal refusal = writeInPlaceOnce(file, data); refusal.error != kReplacedMeanwhile) {
            return refusal;
        }
    }
    return {EWOULDBLOCK, kHeld};
}

JournalRefusal FinishInterruptedSave(const std::string& file) {
    // A journal is rare: a look at the file and at its journal's names is all that most saves cost.
    for (int tries = 0; tries < 8; ++tries) {
        FileIdentity identity;
        {
            const OpenFile opened(open(file.c_str(), O_PATH | O_CLOEXEC));
            if (opened.fd < 0 || !IdentityOf(opened.fd, identity)) {
                return {};
            }
        }
        if (!identity.regular || !journalMayBeThere(file, identity)) {
            return {};
        }
        if (JournalRefusal refusal = finishStoppedSave(file, identity, Purpose::NewCopy);
            refusal.error != kReplacedMeanwhile) {
            return refusal;
        }
    }
    return {};
}

std::string JournalPathFor(const std::string& file) {
    return JournalNameOf(file);
}

SavedFileReading::SavedFileReading(const std::string& path) {
    const std::string file = ReplacedFilePath(path);
    bool settled = false;
    for (int tries = 0; tries < 8; ++tries) {
        fd_ = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        FileIdentity identity;
        if (fd_ < 0 || !IdentityOf(fd_, identity)) {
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
        // The journal's names are looked at under the lock: a save in place holds the lock from before
        // its journal is named until it is gone, so a journal seen now is one whose save stopped. One
        // that the exclusive look just passed over is left to it.
        ReachSaveStep(SaveStep::LoadLocked);
        if (settled || !journalMayBeThere(file, identity)) {
            device_ = identity.device;
            inode_ = identity.inode;
            tlsReadings.add(device_, inode_);
            return;
        }
        close(fd_);
        fd_ = -1;
        if (const JournalRefusal finished = finishStoppedSave(file, identity, Purpose::Load);
            finished.error != 0) {
            if (finished.error != kReplacedMeanwhile) {
                refusal_ = finished.error == EWOULDBLOCK ? "another program holds \"" + file + "\""
                                                         : finished.reason;
                return;
            }
        } else {
            settled = true;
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
