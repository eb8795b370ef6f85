#pragma once
// Where the abbreviation editor writes ROLABBRV.XML, so that the main program finds it again through
// LocateFile. The file loaded is written back in place when its folder may be written (for a linked
// file, the folder of the file the link leads to, where the replacement writes); otherwise
// (nothing was found, or it lies in a read-only installation) the file goes to ROLLER_HOME when that
// is set, else to the championship's data folder, which is created when missing.
#include <functional>
#include <string>

// True when new files may be created in folder and the file at path (if any) may be replaced.
using WritableCheck = std::function<bool(const std::string& folder, const std::string& path)>;
bool IsWritableLocation(const std::string& folder, const std::string& path);

// loadedPath and found are LocateFile's answer for "ROLABBRV.XML". Returns the path to write, or an
// empty text when no folder can be named or created. In the fallback folder a file of the same name in
// another letter case is the one replaced, so that two spellings never stand side by side.
std::string AbbreviationSaveTarget(const std::string& loadedPath, bool found,
                                   const WritableCheck& writable = IsWritableLocation);

// Whether a save to path would write over the file at loadedPath: the same file (through a link or
// another hard link) or the same name, whatever file now stands there.
bool WritesOverFile(const std::string& path, const std::string& loadedPath);
