#include "platform/save/linkrule.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/save/filelock.h"
#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"
#include "platform/sys/folders.h"

namespace {

// Whether a write follows link (whose lstat is linkStat) for this process. In a sticky folder the
// system follows only a link of this process's user or of the folder's owner, but only where every
// user may write the folder; a sticky folder of a group is shared among its operators just the same,
// so there too no one can plant a link that leads another operator's write onto a file of their
// choosing.
bool followsLink(const std::string& link, const struct stat& linkStat) {
    if (linkStat.st_uid == geteuid()) {
        return true;
    }
    struct stat folder {};
    if (stat(FolderOfPath(link).c_str(), &folder) != 0) {
        return false;
    }
    return (folder.st_mode & S_ISVTX) == 0 || folder.st_uid == linkStat.st_uid;
}

std::string systemReason(int error) {
    return std::strerror(error);
}

int openFile(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

std::atomic<AppendOpenCall> appendOpen{openFile};

// The files whose file system refused to open them for appending. A FUSE SMB client answers such an
// open with an I/O error after seconds and then fails every call on the share for seconds more, so
// the plain open right after the refusal fails too: the next line must not ask again.
std::mutex refusingMutex;
std::set<std::string> refusingAppend;

bool refusedAppending(const std::string& file) {
    const std::lock_guard<std::mutex> guard(refusingMutex);
    return refusingAppend.contains(file);
}

// How a file system answers an open for appending that it cannot do itself, rather than a refusal of
// the file or of the user.
bool refusesTheFlag(int error) {
    return error == EIO || error == EOPNOTSUPP || error == EINVAL;
}

// Whether something other than a regular file stands at path (a FIFO, a folder, a device).
bool holdsOtherThanAFile(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode);
}

// Opens file for writing and sets it to append: the system then writes at the end it knows at each
// write, which under the log's lock is the end, without the file system being asked to append.
int openThenAppend(const std::string& file, int flags) {
    const int fd = appendOpen.load()(file.c_str(), flags, 0666);
    if (fd < 0) {
        return fd;
    }
    const int status = fcntl(fd, F_GETFL);
    if (status == -1 || fcntl(fd, F_SETFL, status | O_APPEND) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// The client that refused may fail every call on the share for seconds after it (a FUSE SMB client
// does for about 3 s): the open is asked again while it fails so, within the bound of a lock wait, so
// that the line that met the refusal is not lost as well.
int openThenAppendWithin(const std::string& file, int flags) {
    const auto deadline = std::chrono::steady_clock::now() + LockWaitBound();
    std::chrono::milliseconds pause{1};
    for (;;) {
        const int fd = openThenAppend(file, flags);
        const int error = errno;
        const auto now = std::chrono::steady_clock::now();
        if (fd >= 0 || error != EIO || now >= deadline) {
            errno = error;
            return fd;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

}  // namespace

LinkChainEnd FollowLinks(const std::string& path) {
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

AppendingFile OpenForAppending(const std::string& path) {
    const LinkChainEnd end = FollowLinks(path);
    if (end.refused) {
        return {-1, "a link of another user in a sticky folder, not followed (" + systemReason(EACCES) + ")"};
    }
    // The end of the chain is opened as it was found: a link put there since is not followed either.
    // Without O_NONBLOCK the open of a FIFO would wait for a reader for ever.
    constexpr int kFlags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW;
    const bool appendsItself = !refusedAppending(end.file);
    int fd = appendsItself ? appendOpen.load()(end.file.c_str(), kFlags | O_APPEND, 0666)
                           : openThenAppend(end.file, kFlags);
    int openError = fd < 0 ? errno : 0;
    // A FIFO without a reader (ENXIO) or a folder (EISDIR) is refused for what it is.
    if (fd < 0 && holdsOtherThanAFile(end.file)) {
        return {-1, "not a regular file"};
    }
    if (fd < 0 && appendsItself && refusesTheFlag(openError)) {
        DebugPrintf(
            "OpenForAppending: \"%s\" cannot be opened for appending (%s); it is opened for writing "
            "and set to append from now on\n",
            end.file.c_str(), systemReason(openError).c_str());
        {
            const std::lock_guard<std::mutex> guard(refusingMutex);
            refusingAppend.insert(end.file);
        }
        fd = openThenAppendWithin(end.file, kFlags);
        openError = fd < 0 ? errno : 0;
    }
    if (fd < 0) {
        return {-1, systemReason(openError)};
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        close(fd);
        return {-1, systemReason(error)};
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return {-1, "not a regular file"};
    }
    return {fd, {}};
}

AppendOpenCall SetAppendOpenForTesting(AppendOpenCall call) {
    return appendOpen.exchange(call);
}
