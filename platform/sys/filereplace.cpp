#include "platform/sys/filereplace.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/sys/debug.h"
#include "platform/sys/fileattributes.h"
#include "platform/sys/folders.h"

namespace {

// The error keeps the system's code, so a caller that reports the reason on its own takes it from
// there; the message reads "Cannot save "PATH": REASON".
[[noreturn]] void fail(const std::string& path, int error) {
    throw std::system_error(error, std::generic_category(), "Cannot save \"" + path + "\"");
}

// Opens a temporary file that no one else has, in the folder of path (so the rename stays on one
// file system). The mode leaves the permissions to the user's umask, as for any new file.
int openTemporary(const std::string& path, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    for (;;) {
        tempPath = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
}

// Gives the new file the owner, group, permission bits and extended attributes of the file it
// replaces. The owner (and a group the user is not in) may be refused: the file then stays the user's,
// which is what any save by this user makes, and not a failure; so is a refused change of the
// permission bits (some file systems have none). The owner goes first, because changing it clears
// set-id bits and file capabilities. The attributes go last: an access control list's mask and the
// mode's group bits are one thing, so the list set after the mode leaves both as the old file has them.
void takeOverIdentity(int fd, const std::string& old, const struct stat& oldStat) {
    if (fchown(fd, oldStat.st_uid, oldStat.st_gid) != 0) {
        (void)fchown(fd, static_cast<uid_t>(-1), oldStat.st_gid);
    }
    if (fchmod(fd, oldStat.st_mode & 07777) != 0) {
        DebugPrintf("Cannot give the new \"%s\" the old permissions: %s\n", old.c_str(),
                    std::strerror(errno));
    }
    CopyExtendedAttributes(old, fd);
}

// 0 when every byte was written, else the error.
int writeAll(int fd, std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t written = write(fd, data.data() + done, data.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// Makes the rename durable. Some file systems cannot flush a folder (EINVAL); that is no fault here.
void flushFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        DebugPrintf("Cannot open folder \"%s\" to flush it: %s\n", folder.c_str(), std::strerror(errno));
        return;
    }
    if (fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        DebugPrintf("Cannot flush folder \"%s\": %s\n", folder.c_str(), std::strerror(errno));
    }
    close(fd);
}

// Whether the system follows link (whose lstat is linkStat) for this process. In a sticky folder that
// every user may write, such as /tmp, it follows only a link of this process's user or of the
// folder's owner, so that no one can plant a link there that leads another user's save onto a file of
// their choosing.
bool followsLink(const std::string& link, const struct stat& linkStat) {
    if (linkStat.st_uid == geteuid()) {
        return true;
    }
    struct stat folder {};
    if (stat(FolderOfPath(link).c_str(), &folder) != 0) {
        return false;
    }
    constexpr mode_t kSharedSticky = S_ISVTX | S_IWOTH;
    return (folder.st_mode & kSharedSticky) != kSharedSticky || folder.st_uid == linkStat.st_uid;
}

struct ChainEnd {
    std::string file;      // the end of the chain, or the path itself when it cannot be followed
    bool refused = false;  // a link on the way that the system would not follow
};

// Follows the chain of symbolic links that path starts, as the system would.
ChainEnd followLinks(const std::string& path) {
    // The system follows this many links and gives up on one more.
    constexpr int kMaxLinks = 40;
    std::string current = path;
    for (int followed = 0;; ++followed) {
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return {current};
        }
        if (followed == kMaxLinks) {
            return {path};
        }
        if (!followsLink(current, st)) {
            return {path, true};
        }
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(current.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size()) {
            return {path};
        }
        const std::string next(target.data(), static_cast<size_t>(n));
        current = next.starts_with('/') ? next : FolderOfPath(current) + "/" + next;
    }
}

}  // namespace

std::string ReplacedFilePath(const std::string& path) {
    return followLinks(path).file;
}

void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> data) {
    const ChainEnd end = followLinks(path);
    if (end.refused) {
        fail(path, EACCES);
    }
    const std::string& target = end.file;
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    // A save replaces no file that it could not have written in place: the file, its owner and its
    // folder stay untouched. The effective ids decide, as for an open, with the access control list
    // and a read-only file system taken into account.
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        fail(path, errno);
    }
    const bool replacing = exists && S_ISREG(old.st_mode);

    std::string tempPath;
    const int fd = openTemporary(target, tempPath);
    if (fd < 0) {
        fail(path, errno);
    }
    if (replacing) {
        takeOverIdentity(fd, target, old);
    }
    int error = writeAll(fd, data);
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && rename(tempPath.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(tempPath.c_str());
        fail(path, error);
    }
    flushFolder(FolderOfPath(target));
}
