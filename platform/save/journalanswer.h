#pragma once
// What a save in place answers once its copy into the file is over: done only where the new image is
// on the disk, flushed into the file, or whole in the journal this save wrote.
#include <sys/stat.h>

#include <string>

#include "platform/save/fileidentity.h"
#include "platform/save/journalbytes.h"
#include "platform/save/journalwrite.h"
#include "platform/save/savejournal.h"

// The journal a save in place named, and its status when it was written: what tells it from another
// journal put at its name meanwhile.
struct NamedJournal {
    std::string path;
    struct stat status;
};

// What a save in place answers once its copy into the file (open as fd) is over. A save is answered as done
// only where a flush of the new image into the file has succeeded, or its own journal, the one it wrote, is
// at its name while the copy stopped on its writes, before any flush that failed, and what it wrote is
// flushed, so that after a power cut the disk shows the copy begun (where that flush fails, the failure is
// answered and the journal stays). A copy that failed is written again once, with the journal at its name
// (named again where it was taken away meanwhile by a program on a computer whose lock this one cannot see;
// where that fails, the old image is put back and the failure answered). After a failed flush a read-back
// proves nothing, and the failure is answered unless the copy written again is flushed; the journal stays. A
// file that holds the old image whole answers the failure and loses the journal, which holds nothing it
// needs; one that cannot be read back (a share that dropped), or that shows no state of this save, answers
// the failure and keeps the journal: a later load finishes the copy from it if the file shows it stopped
// after all, and a later save takes it away where the file is still the old one.
JournalRefusal AnswerTheCopy(const std::string& file, int fd, const FileIdentity& identity,
                             const JournalPieces& pieces, NamedJournal& journal, CopyOutcome copied);
