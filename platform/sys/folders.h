#pragma once
// Folders of the user and of the program.
#include <optional>
#include <string>

// The user's documents folder: $XDG_DOCUMENTS_DIR (from the environment or from user-dirs.dirs),
// else $HOME/Documents. Nothing when no home folder is known.
std::optional<std::string> GetPersonalFolder();

// The default championship folder: the documents folder without a trailing '/' plus "/roller".
std::optional<std::string> GetDataDirectory();

// The folder that holds the running program (from /proc/self/exe), without a trailing '/'.
std::string GetProgramFolder();
// The running program's own path.
std::string GetProgramPath();

// The folder part of a file path, without a trailing '/': "." for a bare name, "/" for a file at the
// root.
std::string FolderOfPath(const std::string& path);

// Creates every missing level of a folder path. 0 on success; 1 at the first level that can neither
// be created nor found as an existing folder (the levels made before stay).
int makeDirectoryPath(const std::string& path);
