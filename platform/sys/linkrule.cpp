#include "platform/sys/linkrule.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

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
    const int fd =
        open(end.file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        // A FIFO without a reader (ENXIO) or a folder (EISDIR) is refused for what it is.
        if (lstat(end.file.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
            return {-1, "not a regular file"};
        }
        return {-1, systemReason(error)};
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
