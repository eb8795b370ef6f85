#pragma once
// Finding the data files (ROLLER.INI, ROLABBRV.XML, the time log) without regard to letter case, as
// files copied from other systems may spell their names.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Finds a data file (such as ROLLER.INI or ROLABBRV.XML) and returns the path to open:
//  1. the current folder: the name as the folder lists it;
//  2. with search: the folder named by ROLLER_HOME (at most 255 characters of it, a '/' added unless
//     it is empty or ends in one);
//  3. with search: the data folder (GetDataDirectory: the documents folder's "roller");
//  4. the program's own folder;
//  5. with search: the current folder, then the folders of PATH, as a full path.
// In each folder an exact name wins; failing that, a regular file whose name differs only in letter
// case is taken (files copied from other systems). Nothing found: the name as given, and *found (when
// given) is false. Traces "LocateFile: %s\n".
std::string LocateFile(std::string_view name, bool search, bool* found = nullptr);
// The folders LocateFile searches, in its order: "" for the current folder, every other one ending in
// '/' (the current folder again before PATH, as a full path). A folder may come more than once.
std::vector<std::string> DataFileFolders(bool search);
// The path of the regular file name in folder ("" for the current folder), the exact name first, else
// one differing only in letter case (the first in byte order); nothing when there is none.
std::optional<std::string> FindFileInFolder(const std::string& folder, std::string_view name);
