#pragma once
// Whether a file the editor writes would be found, by every later load of ROLABBRV.XML, before the
// abbreviation file that the list lacks entries of (one that was not read, or read only in part). Such
// a file hides the other for good: Glossant and the main program would both load the short list.
#include <string>
#include <vector>

// The folders LocateFile searches for "ROLABBRV.XML", in its order (DataFileFolders), the current
// folder named ".". A folder may come more than once; its first place is the one that counts.
std::vector<std::string> AbbreviationLookupFolders();

enum class FoundInstead {
    No,           // a later load still finds the file that lacks entries first
    FirstByName,  // target lies in an earlier folder of the lookup, or in the same one under a
                  // spelling the lookup takes first
    ThroughLink,  // a link of that name, looked up first, leads to target
};

struct CoverOfFile {
    FoundInstead how = FoundInstead::No;
    std::string link;  // ThroughLink: the link's path
};

// Judges a write of target against lackingPath, the file LocateFile found at the last Load. A write over
// lackingPath itself is not judged here (the caller refuses that on its own).
CoverOfFile JudgeCover(const std::string& target, const std::string& lackingPath);
