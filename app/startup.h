#pragma once
// The first steps of start-up that need no window: options, debug console, language and version
// trace, the default championship folder and the updater.
#include <optional>
#include <string>
#include <vector>

struct StartupOptions {
    bool debug = false;                     // -d or -D given
    std::vector<std::string> nonOptions;    // words that are not options, in order
    std::vector<std::string> complaints;    // the scanner's complaints about unknown options
};

// Scans an argument vector (element 0 the program name) for the option letters "d" and "D" in the
// manner of getopt: options may be grouped ("-dD"), "--" ends them, other letters are complained
// about and ignored, words that are not options are collected.
StartupOptions ParseStartupOptions(const std::vector<std::string>& args);

// The trace line that names the user's interface language.
std::string LanguageTraceLine(unsigned languageId);

// Runs the start-up steps above on the program's arguments. Returns the championship home folder,
// or nothing when the documents folder cannot be found (after reporting it).
std::optional<std::string> RunEarlyStartup(const std::vector<std::string>& args);

// The start-up steps after the championship folder is known: the built-in tables, the updater,
// ROLLER.INI, the abbreviation file, the random generator and the championship's home folder (when
// there is one: an empty home leaves the championship without a folder, as when the documents folder
// cannot be found).
void RunModelStartup(const std::optional<std::string>& home);

// Starts the updater beside the program when it is there and waits for it; returns ExecuteAndWait's
// result (1 when it is absent).
int RunUpdater(const std::string& programPath);
