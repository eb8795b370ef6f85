#pragma once
// Where a save in place puts its journal and how a file's other names find it: the journal's hidden
// name (".scj" and 16 characters) comes from the file's name in its folder, so a remount that numbers
// the inodes afresh still finds it; a symbolic link named after the inode (".sci" and 16 characters)
// leads to it from every other name of the file while the inode holds. The link only tells where to
// look: what it leads to is judged as any journal.
#include <string>
#include <vector>

#include "platform/save/fileidentity.h"

// The names a save in place of file may give its journal, the first one first: the others are taken
// when something that this user may not remove holds the first, and loads look at each of them.
std::vector<std::string> JournalNamesOf(const std::string& file);

// The link named after the file's inode.
std::string HintPathOf(const std::string& file, const FileIdentity& identity);

// The journal the link at hint leads to, or empty: only a journal's name in the same folder counts.
std::string HintedJournal(const std::string& hint);

// Makes hint lead to journal (traced when it cannot); RemoveHint takes it away when it leads there.
void PlaceHint(const std::string& hint, const std::string& journal);
void RemoveHint(const std::string& hint, const std::string& journal);
