#pragma once
// The two writes of a save in place, each flushed before it counts: its journal, written whole under a
// temporary name and then named, and the copy of an image into the file itself.
#include <sys/stat.h>

#include <cstdint>
#include <span>
#include <string>

#include "platform/save/journalbytes.h"

// Writes the journal whole under the temporary name of file (open under its exclusive lock as locked),
// then gives it its name, which must be free, and makes that name durable (MakeNameDurable): 0 or the
// error.
// written gets the journal's status, by which the save later tells its own journal from another one
// put at the name meanwhile. A journal whose name could not be made durable is taken away again.
int WriteJournal(const std::string& file, int locked, const std::string& journal, const JournalPieces& pieces,
                 struct stat& written);

// What a copy into the file came to: error 0 once the file holds the image on the disk. flushFailed:
// the writes went through and only the flush failed, after which a read-back proves nothing, since
// the page cache keeps the new bytes, marked clean, that the disk may have lost.
struct CopyOutcome {
    int error = 0;
    bool flushFailed = false;
};

// Writes data over the open file from its start, cuts it to its length and flushes it.
CopyOutcome CopyInto(int fd, std::span<const std::uint8_t> data);
