#include "platform/sys/filereplace.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <system_error>

#include "platform/sys/debug.h"
#include "platform/sys/fileattributes.h"
#include "platform/sys/fileio.h"
#include "platform/sys/folders.h"
#include "platform/sys/linkrule.h"
#include "platform/sys/savejournal.h"
#include "platform/sys/savesteps.h"

namespace {

[[noreturn]] void fail(const std::string& path, int error, const std::string& reason = "",
                       const std::string& where = "") {
    throw SaveError(path, error, reason, where);
}

// Whether this process's user is in group.
bool inGroup(gid_t group) {
    if (group == getegid()) {
        return true;
    }
    gid_t groups[NGROUPS_MAX];
    const int count = getgroups(NGROUPS_MAX, groups);
    return std::find(groups, groups + std::max(count, 0), group) != groups + std::max(count, 0);
}

// Whether a new copy can stand exactly where old stands: it can take the old file's owner and group
// (this process is root, or owns the file and is in its group). A sticky folder then lets the copy's
// name take the old one's too, since its owner renames it. Otherwise the file is written in place,
// which keeps its owner, group, rights and links as they are.
bool mayReplace(const struct stat& old) {
    return geteuid() == 0 || (old.st_uid == geteuid() && inGroup(old.st_gid));
}

// Gives the new file, which holds the data already, the owner, group, permission bits and extended
// attributes of the file it replaces, in this order: a change of owner clears the set-id bits and
// file capabilities, and a write clears them too, so the mode and the attributes come last. An access
// control list's mask and the mode's group bits are one thing, so the list set after the mode leaves
// both as the old file has them. What cannot be given is traced; the caller chose a replacement only
// where the owner and group can be given.
void takeOverIdentity(int fd, const std::string& old, const struct stat& oldStat) {
    if (fchown(fd, oldStat.st_uid, oldStat.st_gid) != 0) {
        DebugPrintf("Cannot give the new \"%s\" the old owner: %s\n", old.c_str(), std::strerror(errno));
    }
    if (fchmod(fd, oldStat.st_mode & 07777) != 0) {
        DebugPrintf("Cannot give the new \"%s\" the old permissions: %s\n", old.c_str(),
                    std::strerror(errno));
    }
    MatchExtendedAttributes(old, fd);
}

// The exclusive lock of the file at target, open as the answer, when it is free at once and the name
// still leads to the locked file: no other save of the file runs then, and what a stopped save of it
// left may be cleared. -1 when not held. A new copy never waits for it: it takes the old file's place
// whole, whoever still reads the old one.
int lockedAtOnce(const std::string& target) {
    for (int tries = 0; tries < 3; ++tries) {
        int fd = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        }
        if (fd < 0) {
            return -1;
        }
        struct stat opened {};
        struct stat named {};
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &opened) != 0 ||
            stat(target.c_str(), &named) != 0) {
            close(fd);
            return -1;
        }
        if (opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
            return fd;
        }
        close(fd);  // replaced meanwhile: the lock is the old file's
    }
    return -1;
}

// Writes data into a new copy beside target and renames it over target. A copy that replaces a file
// is private (0600) until it holds the data and has the old file's rights, so no one can open it in
// between; a new file is made as any new file is. locked: target open under its exclusive lock, or
// -1.
void replaceWithNewCopy(const std::string& path, const std::string& target, const struct stat* old,
                        std::span<const std::uint8_t> data, OpenFile& locked) {
    std::string tempPath;
    const int fd = OpenHiddenTemporary(target, old != nullptr ? 0600 : 0666, tempPath, locked.fd);
    if (fd < 0) {
        fail(path, errno);
    }
    int error = WriteAll(fd, data, 0);
    if (error == 0) {
        ReachSaveStep(SaveStep::NewCopyWritten);
        if (old != nullptr) {
            takeOverIdentity(fd, target, *old);
        }
    }
    // One flush for the data and the rights given after it.
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && rename(tempPath.c_str(), target.c_str()) != 0) {
        error = errno;
        // An SMB share refuses to rename over a file that is open, our own locked descriptor
        // included: let go of it and ask once more.
        if (error == EBUSY && locked.fd >= 0) {
            close(locked.fd);
            locked.fd = -1;
            error = rename(tempPath.c_str(), target.c_str()) == 0 ? 0 : errno;
        }
    }
    if (error != 0) {
        unlink(tempPath.c_str());
        fail(path, error);
    }
    FlushFolder(FolderOfPath(target));
}

}  // namespace

std::string ReplacedFilePath(const std::string& path) {
    return FollowLinks(path).file;
}

void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> data) {
    const LinkChainEnd end = FollowLinks(path);
    if (end.refused) {
        fail(path, EACCES);
    }
    const std::string& target = end.file;
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    // A loop of links, or a chain longer than the system follows, is refused as an open would refuse
    // it; the links stay.
    if (!exists && errno != ENOENT) {
        fail(path, errno);
    }
    if (exists && !S_ISREG(old.st_mode)) {
        fail(path, EINVAL, kNotARegularFile);
    }
    // A save changes no file that it could not have written in place, and writes nothing into a folder
    // that takes no new file: the file, its owner and its folder stay untouched.
    const std::string folder = FolderOfPath(target);
    const Writability writability = SaveWritability(folder, target);
    if (writability != Writability::Writable) {
        const int error = errno;
        if (writability == Writability::FileRefuses || error == ENOENT || error == ENOTDIR) {
            fail(path, error);
        }
        fail(path, error, "", "the folder \"" + folder + "\" takes no new file");
    }
    if (!exists || mayReplace(old)) {
        // A save of this file that stopped is finished first, so that its journal is not left
        // behind for a file that is no longer there.
        if (exists) {
            if (const JournalRefusal refusal = FinishInterruptedSave(target); refusal.error != 0) {
                fail(path, refusal.error, refusal.reason);
            }
        }
        OpenFile locked(exists ? lockedAtOnce(target) : -1);
        replaceWithNewCopy(path, target, exists ? &old : nullptr, data, locked);
        return;
    }
    if (const JournalRefusal refusal = WriteInPlaceUnderJournal(target, data); refusal.error != 0) {
        fail(path, refusal.error, refusal.reason);
    }
}

SaveError::SaveError(const std::string& path, int error, const std::string& reason, const std::string& where)
    : std::system_error(error, std::generic_category()),
      reason_(reason.empty() ? code().message() : reason),
      text_("Cannot save \"" + path + "\": " + (where.empty() ? reason_ : where + " (" + reason_ + ")")) {}
