/*
 * Keeps a stat snapshot of each file seen at a path and later tells whether whatever now stands at
 * a path matches any of them. remember adds a stamp only when stat succeeds. changedAt stats the
 * path again and compares the result against every stamp kept, so stamps pile up until forget
 * clears them.
 */
#include "abbreviations/knownfiles.h"

#include <sys/stat.h>

#include <cerrno>

namespace {

enum class Presence { Missing, There, Unknown };

Presence stampOf(const std::string& path, FileStamp& stamp) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Only a missing path or a missing folder on the way counts as Missing; any other stat
        // failure, such as a denied search, is Unknown.
        return errno == ENOENT || errno == ENOTDIR ? Presence::Missing : Presence::Unknown;
    }
    // A file replaced by rename gets a new inode, so it differs even when its size and time match.
    stamp = {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    return Presence::There;
}

bool sameState(const FileStamp& a, const FileStamp& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

}  // namespace

void KnownFiles::remember(const std::string& path) {
    FileStamp stamp;
    if (stampOf(path, stamp) == Presence::There) {
        stamps_.push_back(stamp);
    }
}

bool KnownFiles::changedAt(const std::string& path) const {
    FileStamp now;
    switch (stampOf(path, now)) {
        case Presence::Missing:
            return false;
        case Presence::Unknown:
            // Whatever stands there cannot be told from what was read: it is not taken as known.
            return true;
        case Presence::There:
            break;
    }
    // Linear search: any one matching stamp, from the Load or from a later save, is enough.
    for (const FileStamp& known : stamps_) {
        if (sameState(known, now)) {
            return false;
        }
    }
    return true;
}
