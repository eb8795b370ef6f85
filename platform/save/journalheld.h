#pragma once
// Whether a journal may go: another file in the folder may still need it (a half-saved file renamed,
// whose old name now holds a backup put back), and a journal goes with the links that lead to it.
#include <sys/stat.h>

#include <string>

#include "platform/save/fileidentity.h"
#include "platform/save/journalbytes.h"

// Removes the journal, when its name still leads to the journal of status opened, and the links to
// it that were named after the file's inode when it was written (written) and now (now): a share that
// numbers its inodes afresh leaves the first where the second is not. The folder is not flushed: a
// journal that a power cut brings back finds the file whole, old or new, and is stale.
void RemoveJournal(const std::string& journal, const struct stat& opened, const std::string& file,
                   const FileIdentity& written, const FileIdentity& now);

// Another file in the folder of file (open as self) that still needs the journal, read as parsed, to be
// finished: a file the journal was written for (a renamed file whose old name now holds a backup put
// back, say) whose bytes show its copy stopped, or that this user cannot read to tell. Empty when none.
// Only asked when a journal would be taken away or refuse a load: a look at every name in the folder.
std::string HeldElsewhere(const std::string& file, const FileIdentity& self, const std::string& journal,
                          const Journal& parsed);

// The file in the folder of file (open as self) whose link, named after its inode, leads to journal:
// file itself when its own does, or when no other's does; else the other one (a half-saved file
// renamed, whose old name now holds a backup put back). What a user who cannot read the journal is
// told to have its writer open.
std::string HolderOf(const std::string& file, const FileIdentity& self, const std::string& journal);
