#include "platform/save/savejournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/save/filelock.h"
#include "platform/save/filereplace.h"
#include "platform/save/journalanswer.h"
#include "platform/save/journalbytes.h"
#include "platform/save/journalnames.h"
#include "platform/save/journalrefusals.h"
#include "platform/save/journalsettle.h"
#include "platform/save/journalwrite.h"
#include "platform/save/savesteps.h"
#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"
#include "platform/sys/folders.h"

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

// Makes room for length bytes of the open file without changing its size, so that a full disk fails
// a save before it is made rather than half way through the copy. A file system that cannot reserve
// passes.
int reserve(int fd, std::size_t length) {
    if (length == 0 || fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(length)) == 0) {
        return 0;
    }
    return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : errno;
}

// Every byte of the open file, or the error. The buffer is not cleared first: the read fills it whole.
struct WholeFile {
    std::unique_ptr<std::uint8_t[]> buffer;
    std::span<const std::uint8_t> bytes;
};
int readWhole(int fd, WholeFile& file) {
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        return errno;
    }
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    file.buffer.reset(new std::uint8_t[size]);
    file.bytes = {file.buffer.get(), size};
    return ReadAll(fd, {file.buffer.get(), size}, 0);
}

// This user's key, when there is one: a journal is only verified under it. problem gets why a key that
// is there cannot be used.
const JournalKey* keyIfAny(JournalKey& key, std::string& problem) {
    bool missing = false;
    const std::string why = ReadJournalKey(false, key, &missing);
    if (why.empty()) {
        return &key;
    }
    DebugPrintf("No journal can be verified: %s\n", why.c_str());
    if (!missing) {
        problem = why;
    }
    return nullptr;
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
        return Unfinished(file, error);
    }
    const OpenFile opened(fd);  // closing it releases the lock
    FileIdentity now;
    JournalKey key;
    std::string keyProblem;
    const JournalKey* usable = keyIfAny(key, keyProblem);
    LockedFile locked{file, fd, writable, now, {}, usable, keyProblem};
    if (!IdentityOf(fd, now) || !now.sameFile(identity) || fstat(fd, &locked.status) != 0) {
        return {kReplacedMeanwhile, ""};
    }
    if (lockFile(fd, LOCK_EX, now) != 0) {
        return {EWOULDBLOCK, kHeld};
    }
    LearnWhatIsKept(fd, now);
    return SettleJournals(locked, purpose);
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
    JournalKey key;
    LockedFile locked{file, fd, true, identity, {}, &key, {}};
    // The lock is held from before the journal has its name, so a journal seen while one holds the
    // lock is one whose save stopped.
    if (!IdentityOf(fd, identity) || fstat(fd, &locked.status) != 0) {
        return {errno, ""};
    }
    if (data.size() > kLargestSavedInPlace || std::uint64_t(locked.status.st_size) > kLargestSavedInPlace) {
        return {EFBIG, "too large to be saved in place"};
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
    // Without a key of his own no journal of this user could ever be applied: the file is left as it is.
    if (std::string why = ReadJournalKey(true, key); !why.empty()) {
        DebugPrintf("\"%s\" is not saved in place: %s\n", file.c_str(), why.c_str());
        return {EACCES, why};
    }
    std::string journal;
    if (JournalRefusal refusal = SettleJournals(locked, Purpose::SaveInPlace, &journal); refusal.error != 0) {
        return refusal;
    }
    // The journal keeps the old image beside the new one, so that the next load can tell the file's
    // bytes for the old image, the new one or a copy stopped between them.
    WholeFile oldFile;
    if (const int error = reserve(fd, data.size()); error != 0) {
        return {error, ""};
    }
    if (const int error = readWhole(fd, oldFile); error != 0) {
        return {error, ""};
    }
    const JournalPieces pieces = JournalOf(identity, oldFile.bytes, data, key);
    NamedJournal made{journal, {}};
    if (const int error = WriteJournal(file, fd, journal, pieces, made.status); error != 0) {
        return {error, ""};
    }
    // The save is made: the journal holds the data, and every later load or save finishes the copy
    // from it if this one fails. The file's other names find it before the copy begins; until then
    // the file is the old one whole under every name.
    PlaceHint(HintPathOf(file, identity), journal);
    ReachSaveStep(SaveStep::JournalNamed);
    return AnswerTheCopy(file, fd, identity, pieces, made, CopyInto(fd, data));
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
        if (!identity.regular || !JournalMayBeThere(file, identity)) {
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
    return JournalNamesOf(file).front();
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
        if (settled || !JournalMayBeThere(file, identity)) {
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
