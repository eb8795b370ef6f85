#include "platform/sys/fileio.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "platform/sys/debug.h"

int WriteAll(int fd, std::span<const std::uint8_t> data, off_t at) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t written = pwrite(fd, data.data() + done, data.size() - done, at + off_t(done));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (written == 0) {
            return ENOSPC;
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

void FlushFolder(const std::string& folder) {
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

int OpenHiddenTemporary(const std::string& folder, mode_t mode, std::string& tempPath) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr int kRandomChars = 6;
    for (;;) {
        unsigned char random[kRandomChars];
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            return -1;
        }
        tempPath = folder + "/.scv";
        for (const unsigned char r : random) {
            tempPath += kLetters[r % (sizeof kLetters - 1)];
        }
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
}

void LockFile(int fd, int operation) {
    while (flock(fd, operation) != 0) {
        if (errno != EINTR) {
            DebugPrintf("Cannot lock a file (%s); going on without the lock\n", std::strerror(errno));
            return;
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
