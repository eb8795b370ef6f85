#include "platform/sys/fileio.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/sys/debug.h"
#include "platform/sys/folders.h"

namespace {

// Moves every byte between the buffer and the file from offset at with call (pread or pwrite), going on
// where the system stopped short: 0, the system's error, or atEnd when the file takes or gives nothing
// more.
template <typename Byte, typename Call>
int transferAll(int fd, std::span<Byte> bytes, off_t at, Call call, int atEnd) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = call(fd, bytes.data() + done, bytes.size() - done, at + off_t(done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (n == 0) {
            return atEnd;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

int WriteAll(int fd, std::span<const std::uint8_t> data, off_t at) {
    return transferAll(fd, data, at, ::pwrite, ENOSPC);
}

int ReadAll(int fd, std::span<std::uint8_t> into, off_t at) {
    return transferAll(fd, into, at, ::pread, ENODATA);
}

int FlushFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        DebugPrintf("Cannot open folder \"%s\" to flush it: %s\n", folder.c_str(), std::strerror(errno));
        return 0;
    }
    int error = fsync(fd) == 0 ? 0 : errno;
    if (error == EINVAL || error == ENOTSUP || error == ENOSYS) {
        error = 0;
    }
    if (error != 0) {
        DebugPrintf("Cannot flush folder \"%s\": %s\n", folder.c_str(), std::strerror(error));
    }
    close(fd);
    return error;
}

OpenFile::~OpenFile() {
    if (fd >= 0) {
        close(fd);
    }
}

std::uint64_t ChecksumOf(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t b : bytes) {
        hash = (hash ^ b) * 1099511628211ull;
    }
    return hash;
}

void AppendLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

std::string NameTagOf(const std::string& file) {
    const std::string name = file.substr(file.rfind('/') + 1);
    char tag[17];
    std::snprintf(tag, sizeof tag, "%016llx",
                  static_cast<unsigned long long>(ChecksumOf(
                      std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()))));
    return tag;
}

namespace {

// Who may write a file, by its permission bits and, where it has one, its access control list.
struct Writers {
    bool owner = false;
    bool group = false;
    bool others = false;
    std::vector<std::pair<std::uint16_t, std::uint32_t>> named;  // (tag, id) of named entries
    bool unknown = false;                                        // a list too long to read here
};

// The tags of an access control list's entries, as the kernel stores them in the attribute.
constexpr std::uint16_t kAclUser = 0x02;
constexpr std::uint16_t kAclGroupObj = 0x04;
constexpr std::uint16_t kAclGroup = 0x08;
constexpr std::uint16_t kAclMask = 0x10;
constexpr std::uint16_t kWrite = 0x02;

Writers writersOf(int fd, const struct stat& st) {
    Writers writers{
        (st.st_mode & S_IWUSR) != 0, (st.st_mode & S_IWGRP) != 0, (st.st_mode & S_IWOTH) != 0, {}};
    std::uint8_t acl[4 + 8 * 256];
    const ssize_t size = fgetxattr(fd, "system.posix_acl_access", acl, sizeof acl);
    if (size < 4) {
        writers.unknown = size < 0 && errno == ERANGE;
        return writers;
    }
    const auto field = [&](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            value |= std::uint32_t{acl[at + i]} << (8 * i);
        }
        return value;
    };
    std::uint16_t mask = 0xffff;
    for (std::size_t at = 4; at + 8 <= std::size_t(size); at += 8) {
        if (field(at, 2) == kAclMask) {
            mask = std::uint16_t(field(at + 2, 2));
        }
    }
    for (std::size_t at = 4; at + 8 <= std::size_t(size); at += 8) {
        const auto tag = std::uint16_t(field(at, 2));
        const bool writes = (field(at + 2, 2) & mask & kWrite) != 0;
        if (tag == kAclGroupObj) {
            writers.group = writes;
        } else if ((tag == kAclUser || tag == kAclGroup) && writes) {
            writers.named.emplace_back(tag, field(at + 4, 4));
        }
    }
    return writers;
}

// Removes the hidden file at path, which a stopped save of the file open as file (fileStat) left, when
// it is trusted beside the file and no running save holds its lock: whether the name is free now. A
// file system that takes no such lock cannot tell a running save from a stopped one, so nothing is
// removed there.
bool removeLeftTemporary(const std::string& path, int file, const struct stat& fileStat) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat found {};
    const bool left = fd >= 0 && fstat(fd, &found) == 0 && TrustedBeside(fd, found, file, fileStat) &&
                      flock(fd, LOCK_EX | LOCK_NB) == 0 && NameLeadsTo(path, found);
    // Closed before the removal: an SMB share removes no file that is open. Under the file's lock no
    // save makes a new temporary at this name meanwhile.
    if (fd >= 0) {
        close(fd);
    }
    if (!left || unlink(path.c_str()) != 0) {
        return false;
    }
    DebugPrintf("Removed \"%s\", left by a save that stopped\n", path.c_str());
    return true;
}

// Opens a new file at path for writing, marked as a running save's own by its lock: the descriptor,
// -1 with errno when the name is taken or cannot be made, or -1 with lockError set (the file made is
// removed again) when the file system takes no lock on it.
int openMarked(const std::string& path, mode_t mode, int& lockError) {
    lockError = 0;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return fd;
    }
    lockError = errno;
    struct stat made {};
    const bool known = fstat(fd, &made) == 0;
    close(fd);  // before the removal, which an SMB share refuses for an open file
    if (known && NameLeadsTo(path, made)) {
        unlink(path.c_str());
    }
    return -1;
}

}  // namespace

bool TrustedBeside(int found, const struct stat& foundStat, int file, const struct stat& fileStat) {
    if (!S_ISREG(foundStat.st_mode) || foundStat.st_nlink != 1) {
        return false;
    }
    if (foundStat.st_uid == geteuid() && (foundStat.st_mode & 07777) == 0600) {
        return true;
    }
    if (foundStat.st_uid != fileStat.st_uid || foundStat.st_gid != fileStat.st_gid) {
        return false;
    }
    const Writers mine = writersOf(file, fileStat);
    const Writers its = writersOf(found, foundStat);
    if (mine.others) {
        return true;  // everyone may write the file
    }
    if (its.unknown || its.others || (its.owner && !mine.owner) || (its.group && !mine.group)) {
        return false;
    }
    return std::all_of(its.named.begin(), its.named.end(), [&](const auto& entry) {
        return std::find(mine.named.begin(), mine.named.end(), entry) != mine.named.end();
    });
}

std::string FreeNameFor(const std::string& path, const std::string& suffix) {
    // A suffix that ends in a number (a user's) keeps it apart from the count: ".uid4243-1", not ".uid42431".
    const std::string between =
        !suffix.empty() && std::isdigit(static_cast<unsigned char>(suffix.back())) ? "-" : "";
    for (int number = 0;; ++number) {
        std::string name = path + suffix + (number == 0 ? std::string() : between + std::to_string(number));
        // A name that cannot be looked at is no name held that mv would pass over without a word.
        struct stat st {};
        if (lstat(name.c_str(), &st) != 0) {
            return name;
        }
    }
}

std::string UserName(uid_t id) {
    const struct passwd* user = getpwuid(id);
    return user != nullptr ? std::string(user->pw_name) : "user " + std::to_string(id);
}

bool NameLeadsTo(const std::string& name, const struct stat& opened) {
    struct stat named {};
    return lstat(name.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

int OpenHiddenTemporary(const std::string& file, mode_t mode, std::string& tempPath, int lockedFile) {
    const std::string stem = FolderOfPath(file) + "/.scv" + NameTagOf(file);
    struct stat fileStat {};
    if (lockedFile >= 0 && fstat(lockedFile, &fileStat) == 0) {
        tempPath = stem;
        int lockError = 0;
        for (int tries = 0; tries < 2; ++tries) {
            const int fd = openMarked(tempPath, mode, lockError);
            if (fd >= 0) {
                return fd;
            }
            if (lockError == 0 && errno != EEXIST) {
                return -1;
            }
            // A name with random characters then: the file system takes no lock to mark the file
            // with, or the name stays taken.
            if (lockError != 0 || tries > 0 || !removeLeftTemporary(tempPath, lockedFile, fileStat)) {
                break;
            }
        }
    }
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr int kRandomChars = 6;
    for (;;) {
        unsigned char random[kRandomChars];
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            return -1;
        }
        tempPath = stem;
        for (const unsigned char r : random) {
            tempPath += kLetters[r % (sizeof kLetters - 1)];
        }
        // A name only this save knows needs no mark: where the file system takes no lock, the file
        // goes unmarked.
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            (void)flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
}

Writability SaveWritability(const std::string& folder, const std::string& path) {
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        return Writability::FileRefuses;
    }
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        return Writability::FolderRefuses;
    }
    return Writability::Writable;
}

FileForReading OpenRegularFileForReading(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return {-1, error, std::strerror(error)};
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        close(fd);
        return {-1, error, std::strerror(error)};
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return {-1, 0, "not a regular file"};
    }
    return {fd, 0, {}};
}
