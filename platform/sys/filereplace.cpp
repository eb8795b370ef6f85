#include "platform/sys/filereplace.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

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

}  // namespace

void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> data) {
    std::string tempPath;
    const int fd = openTemporary(path, tempPath);
    if (fd < 0) {
        fail(path, errno);
    }
    int error = writeAll(fd, data);
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && rename(tempPath.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(tempPath.c_str());
        fail(path, error);
    }
}
