#include "platform/sys/filereplace.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/sys/debug.h"
#include "platform/sys/folders.h"

namespace {

[[noreturn]] void fail(const std::string& path, int error) {
    throw std::runtime_error("Cannot save \"" + path + "\": " + std::strerror(error));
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

// Gives the new file the owner, group and permission bits of the file it replaces. The owner (and a
// group the user is not in) may be refused: the file then stays the user's, which is what any save by
// this user makes, and not a failure. The owner goes first, because changing it clears set-id bits.
int takeOverIdentity(int fd, const struct stat& old) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        (void)fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    return fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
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

}  // namespace

std::string ReplacedFilePath(const std::string& path) {
    // As the system itself would give up on a chain of links.
    constexpr int kMaxLinks = 40;
    std::string current = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return current;
        }
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(current.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size()) {
            return path;
        }
        const std::string next(target.data(), static_cast<size_t>(n));
        current = next.starts_with('/') ? next : FolderOfPath(current) + "/" + next;
    }
    return path;
}

void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> data) {
    const std::string target = ReplacedFilePath(path);
    struct stat old {};
    const bool replacing = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    std::string tempPath;
    const int fd = openTemporary(target, tempPath);
    if (fd < 0) {
        fail(path, errno);
    }
    int error = replacing ? takeOverIdentity(fd, old) : 0;
    if (error == 0) {
        error = writeAll(fd, data);
    }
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
