#include "platform/sys/savejournal.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"
#include "platform/sys/filereplace.h"
#include "platform/sys/folders.h"
#include "platform/sys/savesteps.h"

namespace {

// The journal: "SCVK"; what the file system showed of the file it was written for (a byte telling
// which of the following it keeps faithfully, the inode number 8 bytes, the birth time's seconds 8 and
// nanoseconds 4, the inode's generation 4); the old image's length 8 and the new image's 8; the old
// image, so that a copy stopped at any byte is told from a file that no save of it left; the new
// image; and a checksum of everything before it, 8 bytes. Numbers are little-endian.
constexpr char kMagic[4] = {'S', 'C', 'V', 'K'};
constexpr std::size_t kHeaderSize = sizeof kMagic + 1 + 8 + 8 + 4 + 4 + 8 + 8;
// The unit in which a stopped copy is judged: a disk writes a sector whole or not at all, so a cache
// written back in any order leaves each sector old or new, and a copy from the start that stops at
// any byte leaves one sector that begins new and ends old.
constexpr std::size_t kBlock = 512;
enum : std::uint8_t { kInodeKept = 1, kBirthKnown = 2, kGenerationKnown = 4 };

// File systems that number their inodes afresh when they are mounted again: FUSE, the SMB clients.
constexpr std::uint32_t kRenumbering[] = {0x65735546, 0xFF534D42, 0xFE534D42, 0x517B};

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

std::string hexOf(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// What the file system shows of a file whatever it is called. The device number only tells this
// process's own readings apart: it may change when the file system is mounted again.
struct FileIdentity {
    bool regular = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint8_t kept = 0;  // which of the inode, the birth time and the generation are faithful
    std::int64_t birthSeconds = 0;
    std::uint32_t birthNanoseconds = 0;
    std::uint32_t generation = 0;

    bool sameFile(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && birthSeconds == other.birthSeconds &&
               birthNanoseconds == other.birthNanoseconds;
    }
};

// The identity of the open file fd, or false with errno: what a look at the file costs.
bool identityOf(int fd, FileIdentity& identity) {
    struct statx st {};
    if (statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0) {
        return false;
    }
    identity.regular = S_ISREG(st.stx_mode);
    identity.device = (std::uint64_t{st.stx_dev_major} << 32) | st.stx_dev_minor;
    identity.inode = st.stx_ino;
    if ((st.stx_mask & STATX_BTIME) != 0) {
        identity.kept |= kBirthKnown;
        identity.birthSeconds = st.stx_btime.tv_sec;
        identity.birthNanoseconds = st.stx_btime.tv_nsec;
    }
    return true;
}

// Adds what only a journal needs: whether the file system keeps its inode numbers across mounts, and
// the inode's generation, which tells a file made anew on a reused inode where there is no birth time.
void learnWhatIsKept(int fd, FileIdentity& identity) {
    struct statfs fs {};
    if (fstatfs(fd, &fs) == 0 && std::find(std::begin(kRenumbering), std::end(kRenumbering),
                                           static_cast<std::uint32_t>(fs.f_type)) == std::end(kRenumbering)) {
        identity.kept |= kInodeKept;
    }
    long generation = 0;  // the file systems answer an int
    if (ioctl(fd, FS_IOC_GETVERSION, &generation) == 0) {
        identity.kept |= kGenerationKnown;
        identity.generation = static_cast<std::uint32_t>(generation);
    }
}

std::string baseName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// The journal's name comes from the file's name in its folder, so that it is found whatever the file
// system numbers the file's inode after a remount.
std::string journalPathOf(const std::string& file) {
    return FolderOfPath(file) + "/.scj" + NameTagOf(file);
}

// Beside the journal, a symbolic link named after the file's inode leads to it, so that another name
// of the file (a hard link, a rename) finds it too while the inode holds. It only tells where to look:
// what it leads to is judged as any journal.
std::string hintPathOf(const std::string& file, const FileIdentity& identity) {
    std::vector<std::uint8_t> named;
    put(named, identity.inode, 8);
    put(named, static_cast<std::uint64_t>(identity.birthSeconds), 8);
    put(named, identity.birthNanoseconds, 4);
    return FolderOfPath(file) + "/.sci" + hexOf(ChecksumOf(named));
}

// The journal the hint leads to, or empty: only a journal's name in the same folder counts.
std::string hintedJournal(const std::string& hint) {
    char target[32];
    const ssize_t length = readlink(hint.c_str(), target, sizeof target);
    const std::string name(target, length > 0 ? std::size_t(length) : 0);
    if (name.size() != 20 || !name.starts_with(".scj") ||
        name.find_first_not_of("0123456789abcdef", 4) != std::string::npos) {
        return {};
    }
    return FolderOfPath(hint) + "/" + name;
}

void placeHint(const std::string& hint, const std::string& journal) {
    const std::string name = baseName(journal);
    struct stat st {};
    if (symlink(name.c_str(), hint.c_str()) == 0 ||
        (errno == EEXIST && lstat(hint.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
         unlink(hint.c_str()) == 0 && symlink(name.c_str(), hint.c_str()) == 0)) {
        return;
    }
    DebugPrintf("No link \"%s\" to the journal \"%s\" (%s): only the file's own name finds it\n",
                hint.c_str(), journal.c_str(), std::strerror(errno));
}

void removeHint(const std::string& hint, const std::string& journal) {
    if (hintedJournal(hint) == journal) {
        unlink(hint.c_str());
    }
}

// The journal of a save of the file of identity from old to data.
std::vector<std::uint8_t> journalOf(const FileIdentity& identity, std::span<const std::uint8_t> old,
                                    std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    out.reserve(kHeaderSize + old.size() + data.size() + 8);
    out.push_back(identity.kept);
    put(out, identity.inode, 8);
    put(out, static_cast<std::uint64_t>(identity.birthSeconds), 8);
    put(out, identity.birthNanoseconds, 4);
    put(out, identity.generation, 4);
    put(out, old.size(), 8);
    put(out, data.size(), 8);
    out.insert(out.end(), old.begin(), old.end());
    out.insert(out.end(), data.begin(), data.end());
    put(out, ChecksumOf(out), 8);
    return out;
}

// A journal read whole: what it knows of the file, the old image and the new one.
struct Journal {
    FileIdentity file;
    std::span<const std::uint8_t> old;
    std::span<const std::uint8_t> image;
};

// Whether the bytes are a whole journal; journal then describes it.
bool parse(std::span<const std::uint8_t> bytes, Journal& journal) {
    if (bytes.size() < kHeaderSize + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
        get(bytes.data() + bytes.size() - 8, 8) != ChecksumOf(bytes.first(bytes.size() - 8))) {
        return false;
    }
    const std::uint8_t* at = bytes.data() + sizeof kMagic;
    journal.file.kept = *at++;
    journal.file.inode = get(at, 8);
    journal.file.birthSeconds = static_cast<std::int64_t>(get(at + 8, 8));
    journal.file.birthNanoseconds = static_cast<std::uint32_t>(get(at + 16, 4));
    journal.file.generation = static_cast<std::uint32_t>(get(at + 20, 4));
    const std::uint64_t oldLength = get(at + 24, 8);
    const std::uint64_t newLength = get(at + 32, 8);
    if (oldLength > bytes.size() || newLength > bytes.size() ||
        kHeaderSize + oldLength + newLength + 8 != bytes.size()) {
        return false;
    }
    journal.old = bytes.subspan(kHeaderSize, oldLength);
    journal.image = bytes.subspan(kHeaderSize + oldLength, newLength);
    return true;
}

// Whether what the file system keeps faithfully shows the journal written for another file: another
// inode, another birth time, or, on the same inode, another generation.
bool ofAnotherFile(const Journal& journal, const FileIdentity& file) {
    const std::uint8_t both = journal.file.kept & file.kept;
    return ((both & kInodeKept) != 0 && journal.file.inode != file.inode) ||
           ((both & kBirthKnown) != 0 && (journal.file.birthSeconds != file.birthSeconds ||
                                          journal.file.birthNanoseconds != file.birthNanoseconds)) ||
           ((both & kInodeKept) != 0 && (both & kGenerationKnown) != 0 &&
            journal.file.generation != file.generation);
}

// What the file's bytes are to a journal: the old image, the new one, a copy of the new one into the
// old stopped on the way (each block old, new, or new up to where the copy stopped and old after it;
// the length between theirs), or anything else, which no save of this journal left.
enum class Shape { Old, New, Mixed, Other };

// The length of the longest common start of a and b.
std::size_t commonStart(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    const std::size_t n = std::min(a.size(), b.size());
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + n, b.begin()).first - a.begin());
}

Shape shapeOf(std::span<const std::uint8_t> bytes, const Journal& journal) {
    if (std::ranges::equal(bytes, journal.image)) {
        return Shape::New;
    }
    if (std::ranges::equal(bytes, journal.old)) {
        return Shape::Old;
    }
    if (bytes.size() < std::min(journal.old.size(), journal.image.size()) ||
        bytes.size() > std::max(journal.old.size(), journal.image.size())) {
        return Shape::Other;
    }
    const auto part = [](std::span<const std::uint8_t> image, std::size_t at, std::size_t length) {
        return at < image.size() ? image.subspan(at, std::min(length, image.size() - at))
                                 : std::span<const std::uint8_t>();
    };
    for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
        const std::span<const std::uint8_t> block = bytes.subspan(at, std::min(kBlock, bytes.size() - at));
        // New as far as it goes, and the old image from there to the block's end.
        const std::size_t asNew = commonStart(block, part(journal.image, at, block.size()));
        const std::span<const std::uint8_t> rest = block.subspan(asNew);
        if (!rest.empty() && !std::ranges::equal(rest, part(journal.old, at + asNew, rest.size()))) {
            return Shape::Other;
        }
    }
    return Shape::Mixed;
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
    const std::size_t half = data.size() / 2 / kBlock * kBlock;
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
    removeHint(hintPathOf(file, written), journal);
    removeHint(hintPathOf(file, now), journal);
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
    for (const std::string& journal : {journalPathOf(file), hintedJournal(hintPathOf(file, identity))}) {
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
    const bool whole = opened.fd >= 0 && readWhole(opened.fd, bytes) == 0 && parse(bytes, parsed);
    const Shape shape =
        whole && readWhole(file.fd, fileBytes) == 0 ? shapeOf(fileBytes, parsed) : Shape::Other;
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
    if (!whole || ofAnotherFile(parsed, file.identity) || shape == Shape::Other) {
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
    const std::string own = journalPathOf(file.path);
    const std::string hinted = hintedJournal(hintPathOf(file.path, file.identity));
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
    if (!identityOf(fd, now) || !now.sameFile(identity) || fstat(fd, &locked.status) != 0) {
        return {kReplacedMeanwhile, ""};
    }
    if (lockFile(fd, LOCK_EX, now) != 0) {
        return {EWOULDBLOCK, kHeld};
    }
    learnWhatIsKept(fd, now);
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
    if (!identityOf(fd, identity) || fstat(fd, &locked.status) != 0) {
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
    learnWhatIsKept(fd, identity);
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
    const std::string journal = journalPathOf(file);
    if (const int error = writeJournal(file, fd, journal, journalOf(identity, old, data)); error != 0) {
        return {error, ""};
    }
    // The save is made: the journal holds the data, and every later load or save finishes the copy
    // from it if this one fails. The file's other names find it before the copy begins; until then
    // the file is the old one whole under every name.
    placeHint(hintPathOf(file, identity), journal);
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
            if (opened.fd < 0 || !identityOf(opened.fd, identity)) {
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
    return journalPathOf(file);
}

SavedFileReading::SavedFileReading(const std::string& path) {
    const std::string file = ReplacedFilePath(path);
    bool settled = false;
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
