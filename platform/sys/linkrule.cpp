#include "platform/sys/linkrule.h"

#include <unistd.h>

#include <sys/stat.h>

#include <vector>

#include "platform/sys/folders.h"

namespace {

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
