#include "platform/save/journalwrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/save/durablename.h"
#include "platform/save/savesteps.h"
#include "platform/sys/fileio.h"

int WriteJournal(const std::string& file, int locked, const std::string& journal, const JournalPieces& pieces,
                 struct stat& written) {
    std::string tempPath;
    const int fd = OpenHiddenTemporary(file, 0600, tempPath, locked);
    if (fd < 0) {
        return errno;
    }
    // The step halfway comes after the old image: a journal cut there holds no new image.
    int error = 0;
    off_t at = 0;
    for (const std::span<const std::uint8_t> piece : pieces.inOrder()) {
        if (error == 0) {
            error = WriteAll(fd, piece, at);
            at += off_t(piece.size());
        }
        if (piece.data() == pieces.old.data() && piece.size() == pieces.old.size()) {
            ReachSaveStep(SaveStep::JournalHalfWritten);
        }
    }
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (error == 0 && fstat(fd, &written) != 0) {
        error = errno;
    }
    // Closed before it is named: an SMB share refuses to rename a file that is open. The clean-up of
    // left temporaries runs only under the file's exclusive lock, which this save holds throughout, so
    // no other save removes the temporary meanwhile.
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    // Whatever was put at the name since it was looked at stays; a file system that cannot refuse to
    // replace a name gets a plain rename, the name having been free under the file's lock.
    if (error == 0 &&
        renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, journal.c_str(), RENAME_NOREPLACE) != 0) {
        error = errno;
        if ((error == EINVAL || error == ENOSYS) && rename(tempPath.c_str(), journal.c_str()) == 0) {
            error = 0;
        }
    }
    if (error != 0) {
        unlink(tempPath.c_str());
        return error;
    }
    // A name that a power cut may still take back is no save made: the copy into the file waits for
    // it, so that a file changed on the disk always has its journal there.
    error = InjectedSaveFault(SaveFault::JournalFolderFlush);
    if (error == 0) {
        error = MakeNameDurable(journal);
    }
    if (error != 0 && NameLeadsTo(journal, written)) {
        unlink(journal.c_str());
    }
    return error;
}

CopyOutcome CopyInto(int fd, std::span<const std::uint8_t> data) {
    const std::size_t half = data.size() / 2 / kSector * kSector;
    int error = WriteAll(fd, data.first(half), 0);
    ReachSaveStep(SaveStep::FileHalfCopied);
    if (error == 0) {
        error = InjectedSaveFault(SaveFault::FileCopy);
    }
    if (error == 0) {
        error = WriteAll(fd, data.subspan(half), off_t(half));
    }
    if (error == 0 && ftruncate(fd, off_t(data.size())) != 0) {
        error = errno;
    }
    if (error != 0) {
        return {error, false};
    }
    error = InjectedSaveFault(SaveFault::FileFlush);
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    return {error, error != 0};
}
