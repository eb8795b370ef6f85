#pragma once
// The first steps of start-up that need no window: options, debug console, language and version
// trace, the default championship folder and the updater.
#include <optional>
#include <string>
#include <vector>

struct StartupOptions {
    bool debug = false;                   // -d or -D given
    std::vector<std::string> nonOptions;  // words that are not options, in order
    std::vector<std::string> complaints;  // the scanner's complaints about unknown options
};

// Scans an argument vector (element 0 the program name) for the option letters "d" and "D" in the
// manner of getopt: options may be grouped ("-dD"), "--" ends them, other letters are complained
// about and ignored, words that are not options are collected.
StartupOptions ParseStartupOptions(const std::vector<std::string>& args);

// The trace line that names the user's interface language.
std::string LanguageTraceLine(unsigned languageId);

// The steps before the first window, on the program's arguments: options, debug console, greeting,
// language and version trace, type sizes.
StartupOptions RunEarlyStartup(const std::vector<std::string>& args);

// Traces the default championship folder and makes it the championship's home.
void UseDataDirectory(const std::string& home);

// The built-in tables: output options, vocabulary, report texts.
void LoadBuiltInTables();
// ROLLER.INI and the club abbreviation file, each found through LocateFile with searching.
void LoadRollerIniFile();
void LoadAbbreviationFile();
// Creates the championship's home folder level by level (when it has one); the result is not
// checked: a folder that cannot be made shows up when files are written there.
void MakeChampionshipHome();

// Starts the updater beside the program when it is there and waits for it; returns ExecuteAndWait's
// result (1 when it is absent).
int RunUpdater(const std::string& programPath);
