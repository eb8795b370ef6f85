#pragma once
// The launcher's searches: programs on PATH, the desktop's PDF application, a PDF viewer, a Java
// runtime and the filler's archive.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/system.h"

// The viewers tried, in this order, when neither the desktop nor PDF_VIEWER names one.
inline const std::vector<std::string> kCommonPdfViewers = {"evince",   "okular", "atril",
                                                           "qpdfview", "mupdf",  "xdg-open"};

inline constexpr const char* kFillerArchive = "Quillet.jar";

// A program by name: a name holding a '/' is taken as it stands, any other is looked up in the folders
// of PATH (an empty entry is the current folder; no PATH means /usr/bin:/bin). Only an executable
// file counts.
std::optional<std::string> resolveProgram(const std::string& name, const LauncherSystem& system);

// The program of a desktop entry's Exec= value: the first word, its quotes and escapes undone and its
// field codes (%U, %f, ...) removed.
std::string execProgram(std::string_view exec);

// The Exec= value of the [Desktop Entry] group of a desktop file's text; nothing when it has none.
std::optional<std::string> desktopEntryExec(std::string_view text);

// The desktop file of a desktop entry id: in $XDG_DATA_HOME/applications (default
// ~/.local/share/applications), then in the applications folder of each of $XDG_DATA_DIRS (default
// /usr/local/share:/usr/share). Nothing when no such file exists or the id is no plain file name.
std::optional<std::string> findDesktopFile(const std::string& id, const LauncherSystem& system);

// The Java runtime: $JAVA_HOME/bin/java when it is executable, else java on PATH.
struct JavaLookup {
    std::optional<std::string> path;  // the runtime found
    std::string tried;                // what to name when none was found
    bool fromJavaHome = false;        // JAVA_HOME named the runtime found
};
JavaLookup findJava(const LauncherSystem& system);

// Where the filler's archive is expected: beside the program; when the program's path has no folder,
// in the current folder; when that cannot be read either, the bare name.
std::string fillerArchivePath(const LauncherSystem& system);
