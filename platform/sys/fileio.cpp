#include "platform/sys/fileio.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/sys/debug.h"
#include "platform/sys/savesteps.h"

namespace {
constexpr std::chrono::milliseconds kLockWaitBound{5000};
std::atomic<std::chrono::milliseconds::rep> gLockWaitBound{kLockWaitBound.count()};
}  // namespace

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

int ReadAll(int fd, std::span<std::uint8_t> into, off_t at) {
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t n = pread(fd, into.data() + done, into.size() - done, at + off_t(done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (n == 0) {
            return ENODATA;
        }
        done += static_cast<std::size_t>(n);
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

std::chrono::milliseconds LockWaitBound() {
    return std::chrono::milliseconds(gLockWaitBound.load());
}

void SetLockWaitBound(std::chrono::milliseconds bound) {
    gLockWaitBound = (bound.count() > 0 ? bound : kLockWaitBound).count();
}

int LockFileWithin(int fd, int operation) {
    const int error = TryLockWithin(fd, operation, flock);
    if (error != 0 && error != EWOULDBLOCK) {
        DebugPrintf("Cannot lock a file (%s); going on without the lock\n", std::strerror(error));
        return 0;
    }
    return error;
}

int TryLockWithin(int fd, int operation, LockCall lock) {
    // The lock is asked for without blocking and asked again until the deadline: a blocking wait
    // could not be given up, and a reader that never lets go must not hold a writer for ever.
    const auto deadline = std::chrono::steady_clock::now() + LockWaitBound();
    std::chrono::milliseconds pause{1};
    for (bool first = true;; first = false) {
        if (lock(fd, operation | LOCK_NB) == 0) {
            return 0;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return errno;
        }
        if (first) {
            ReachSaveStep(SaveStep::LockBusy);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return EWOULDBLOCK;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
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
