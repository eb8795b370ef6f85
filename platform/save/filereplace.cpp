#include "platform/save/filereplace.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <system_error>

#include "platform/save/durablename.h"
#include "platform/save/fileattributes.h"
#include "platform/save/linkrule.h"
#include "platform/save/savejournal.h"
#include "platform/save/savesteps.h"
#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"
#include "platform/sys/folders.h"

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

// Removes the copy of status copy at name, when the name still leads to it: whatever another program
// put there stays.
void removeOwnCopy(const std::string& name, const struct stat& copy) {
    if (NameLeadsTo(name, copy)) {
        unlink(name.c_str());
    }
}

// Renames the copy (of status copy) at tempPath over target once more after a busy refusal, which an
// SMB share gives while the file is open, our own locked descriptor included: the lock must go first.
// Another save may take the lock then and clear the hidden name that every save of the file shares,
// so, still under the lock, the copy moves to a name only this save knows (over a file made there for
// it), which tempPath follows. 0 or the error; a name that no longer leads to the copy fails the save,
// and what stands there stays.
int renameWithoutTheLock(const std::string& path, const std::string& target, std::string& tempPath,
                         const struct stat& copy, OpenFile& locked, RenameCall renameCall) {
    std::string ownPath;
    struct stat reserved {};
    {
        const OpenFile own(OpenHiddenTemporary(target, 0600, ownPath));
        if (own.fd < 0 || fstat(own.fd, &reserved) != 0) {
            return errno;
        }
    }
    if (renameCall(tempPath.c_str(), ownPath.c_str()) != 0) {
        const int error = errno;
        removeOwnCopy(ownPath, reserved);
        return error;
    }
    tempPath = ownPath;
    close(locked.fd);
    locked.fd = -1;
    if (!NameLeadsTo(tempPath, copy)) {
        fail(path, ESTALE, "its new copy was replaced by another program meanwhile");
    }
    return renameCall(tempPath.c_str(), target.c_str()) == 0 ? 0 : errno;
}

// Writes data into a new copy beside target and renames it over target. A copy that replaces a file
// is private (0600) until it holds the data and has the old file's rights, so no one can open it in
// between; a new file is made as any new file is. locked: target open under its exclusive lock, or
// -1.
void replaceWithNewCopy(const std::string& path, const std::string& target, const struct stat* old,
                        std::span<const std::uint8_t> data, OpenFile& locked, RenameCall renameCall) {
    std::string tempPath;
    OpenFile temp(OpenHiddenTemporary(target, old != nullptr ? 0600 : 0666, tempPath, locked.fd));
    if (temp.fd < 0) {
        fail(path, errno);
    }
    // What the copy is, to tell it from anything put at its name later.
    struct stat copy {};
    if (fstat(temp.fd, &copy) != 0) {
        fail(path, errno);
    }
    int error = WriteAll(temp.fd, data, 0);
    if (error == 0) {
        ReachSaveStep(SaveStep::NewCopyWritten);
        if (old != nullptr) {
            takeOverIdentity(temp.fd, target, *old);
        }
    }
    // One flush for the data and the rights given after it.
    if (error == 0 && fsync(temp.fd) != 0) {
        error = errno;
    }
    // The copy is closed, letting go of its lock, before any rename: an SMB share answers the rename
    // of a file that is open, even only for reading, by removing the file it would replace and then
    // refusing. No other save clears the copy meanwhile: none runs under the file's lock, and a name
    // with random characters is this save's alone.
    if (close(temp.fd) != 0 && error == 0) {
        error = errno;
    }
    temp.fd = -1;
    if (error == 0 && renameCall(tempPath.c_str(), target.c_str()) != 0) {
        error = errno;
        if (error == EBUSY && locked.fd >= 0) {
            error = renameWithoutTheLock(path, target, tempPath, copy, locked, renameCall);
        }
    }
    if (error != 0) {
        removeOwnCopy(tempPath, copy);
        fail(path, error);
    }
    // A new name that a power cut may still take back is no save done: the old file would come back.
    error = InjectedSaveFault(SaveFault::NewCopyFolderFlush);
    if (error == 0) {
        error = MakeNameDurable(target);
    }
    if (error != 0) {
        fail(path, error);
    }
}

}  // namespace

std::string ReplacedFilePath(const std::string& path) {
    return FollowLinks(path).file;
}

void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> data) {
    WriteFileReplacing(path, data, rename);
}

void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> data, RenameCall renameCall) {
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
        replaceWithNewCopy(path, target, exists ? &old : nullptr, data, locked, renameCall);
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
