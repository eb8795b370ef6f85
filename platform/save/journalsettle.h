#pragma once
// What a load or a save does with a journal it finds beside a file, under the file's exclusive lock:
// finishes the stopped save it holds, takes it away once it is stale, passes it over, or refuses.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/save/fileidentity.h"
#include "platform/save/journalkey.h"
#include "platform/save/journalrefusals.h"
#include "platform/save/savejournal.h"

// Where a journal of the file may lie: at one of its own journal names, or where the link named
// after its inode leads (another name of the file, or nothing of it at all).
struct Place {
    std::string path;
    bool own;
};

// The places of the file's journals, its own names first.
std::vector<Place> PlacesOf(const std::string& file, const FileIdentity& identity);

// Whether anything that may be the journal of a stopped save of file lies where its journals may
// lie: the look every load and save of a file costs.
bool JournalMayBeThere(const std::string& file, const FileIdentity& identity);

// The file open as fd (writable: for writing too) under its exclusive lock, with its status, and
// this user's key (nullptr: none, so no journal is verified).
struct LockedFile {
    const std::string& path;
    int fd;
    bool writable;
    const FileIdentity& identity;
    struct stat status;
    const JournalKey* key = nullptr;
    std::string keyProblem;  // why this user's key cannot be used, when there is one that cannot
};

// Under the exclusive lock of the file: settles its journals wherever they may lie. A save in place
// gets the first of the journal's names that is free in freeName.
JournalRefusal SettleJournals(const LockedFile& file, Purpose purpose, std::string* freeName = nullptr);
