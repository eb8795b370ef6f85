#include "platform/save/journalanswer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/save/journalheld.h"
#include "platform/save/journalnames.h"
#include "platform/save/journalwrite.h"
#include "platform/save/savesteps.h"
#include "platform/sys/debug.h"

namespace {

// Whether the journal this save wrote is still at its name. Its inode number alone does not tell: once
// the journal is taken away, the file system may give the number to whatever is put at the name next,
// so the kind, the size and the time of the last write must agree as well.
bool stillAtItsName(const NamedJournal& journal) {
    struct stat st {};
    const struct stat& written = journal.status;
    return lstat(journal.path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == written.st_dev &&
           st.st_ino == written.st_ino && st.st_size == written.st_size &&
           st.st_mtim.tv_sec == written.st_mtim.tv_sec && st.st_mtim.tv_nsec == written.st_mtim.tv_nsec;
}

// Names a journal of pieces again, at the first of the file's own journal names that is free (the file
// open as fd under its exclusive lock): 0 or the error.
int nameJournalAgain(const std::string& file, int fd, const FileIdentity& identity,
                     const JournalPieces& pieces, NamedJournal& named) {
    for (const std::string& name : JournalNamesOf(file)) {
        struct stat st {};
        if (lstat(name.c_str(), &st) != 0 && errno == ENOENT) {
            const int error = WriteJournal(file, fd, name, pieces, named.status);
            if (error == 0) {
                named.path = name;
                PlaceHint(HintPathOf(file, identity), name);
            }
            return error;
        }
    }
    return EEXIST;
}

// Where the journal of a save that failed its copy cannot be named again: the old image goes back into
// the file, and the failure is answered.
JournalRefusal putTheOldImageBack(const std::string& file, int fd, const JournalPieces& pieces, int copied) {
    if (CopyInto(fd, pieces.old).error == 0) {
        DebugPrintf(
            "The journal of the save of \"%s\" was taken away and cannot be named again; the "
            "file's old contents are back\n",
            file.c_str());
        return {copied, ""};
    }
    return {copied, std::string("copying it into the file failed (") + std::strerror(copied) +
                        "), and neither a journal of it nor the file's old contents could be put back: "
                        "the file is left half saved"};
}

}  // namespace

JournalRefusal AnswerTheCopy(const std::string& file, int fd, const FileIdentity& identity,
                             const JournalPieces& pieces, NamedJournal& journal, CopyOutcome copied) {
    bool ours = stillAtItsName(journal);
    const auto removeOurs = [&] {
        if (ours) {
            RemoveJournal(journal.path, journal.status, file, identity, identity);
        }
    };
    if (copied.error == 0) {
        ReachSaveStep(SaveStep::FileCopied);
        removeOurs();
        return {};
    }
    // After a failed flush the file reads as its new image whatever the disk holds: the page cache
    // keeps the bytes it could not write back. Only writes that failed leave a shape worth reading.
    const Shape shape = copied.flushFailed
                            ? Shape::New
                            : ShapeOfFile(fd, Journal{identity, pieces.old, pieces.image, false, {}, {}, {}});
    if (shape == Shape::Old) {
        removeOurs();
        return {copied.error, ""};
    }
    if (shape == Shape::Other) {
        DebugPrintf(
            "Copying the save of \"%s\" into the file failed (%s), and the file shows no state of "
            "the save; its journal \"%s\" stays\n",
            file.c_str(), std::strerror(copied.error), journal.path.c_str());
        return {copied.error, ""};
    }
    // The file may be changed on the disk: a journal must be at its name before it is written again.
    if (!ours) {
        if (nameJournalAgain(file, fd, identity, pieces, journal) != 0) {
            return putTheOldImageBack(file, fd, pieces, copied.error);
        }
        ours = true;
    }
    const CopyOutcome again = CopyInto(fd, pieces.image);
    if (again.error == 0) {
        DebugPrintf("The save of \"%s\" is written into the file again after it failed (%s)\n", file.c_str(),
                    std::strerror(copied.error));
        removeOurs();
        return {};
    }
    if (copied.flushFailed || again.flushFailed || shape == Shape::New) {
        DebugPrintf(
            "Writing the save of \"%s\" to the disk failed (%s); its journal \"%s\" stays until a later "
            "load or save of the file finishes it\n",
            file.c_str(), std::strerror(again.error), journal.path.c_str());
        return {copied.error, ""};
    }
    // The writes stopped on the way (a full disk, say) and nothing was flushed that failed: the journal,
    // whole on the disk, finishes the copy at the next look, once the disk shows that the copy began.
    // Unflushed, a power cut could leave the old image whole beside it, which reads as a save that never
    // began: a later save would take the journal away, and this one with it.
    int flushed = InjectedSaveFault(SaveFault::StoppedCopyFlush);
    if (flushed == 0 && fsync(fd) != 0) {
        flushed = errno;
    }
    if (flushed != 0) {
        DebugPrintf(
            "Copying the save of \"%s\" into the file failed (%s) and what it wrote cannot be flushed (%s); "
            "its journal \"%s\" stays\n",
            file.c_str(), std::strerror(copied.error), std::strerror(flushed), journal.path.c_str());
        return {flushed, ""};
    }
    DebugPrintf(
        "The save of \"%s\" is kept in \"%s\"; copying it into the file failed (%s), the next load "
        "or save of the file finishes it\n",
        file.c_str(), journal.path.c_str(), std::strerror(copied.error));
    return {};
}
