/*
 * Runs the start-up steps that come before the main window: it parses command-line flags, writes
 * debug-console trace lines about language and version, launches an updater that sits beside the
 * executable, sets the championship data directory and loads built-in tables, ROLLER.INI and
 * ROLABBRV.XML. The steps share state only through the getChampionship() object. UseDataDirectory
 * sets the home folder that MakeChampionshipHome later reads back and creates.
 */
#include "startup.h"

#include <cstdio>

#include "clubabbrev/abbrevtable.h"
#include "model/competition/championship.h"
#include "model/file/driver.h"
#include "model/text/parseini.h"
#include "model/text/rolstatus.h"
#include "model/text/vocabulary.h"
#include "platform/sys/datafiles.h"
#include "platform/sys/debug.h"
#include "platform/sys/folders.h"
#include "platform/sys/language.h"
#include "platform/sys/process.h"

// For args {"prog", "-dx", "file", "--", "-d"}: "-dx" sets debug and adds the complaint "prog:
// invalid option -- 'x'", "file" is a non-option, "--" ends option parsing, and the later "-d"
// becomes a non-option. A lone "-" is also a non-option.
StartupOptions ParseStartupOptions(const std::vector<std::string>& args) {
    StartupOptions options;
    // With no arguments the loop runs zero times, and the fallback name is used only for complaint
    // text.
    const std::string program = args.empty() ? std::string("scorvane") : args[0];
    bool optionsEnded = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            options.nonOptions.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        for (size_t k = 1; k < word.size(); ++k) {
            if (word[k] == 'd' || word[k] == 'D') {
                options.debug = true;
            } else {
                options.complaints.push_back(program + ": invalid option -- '" + word[k] + "'");
            }
        }
    }
    return options;
}

std::string LanguageTraceLine(unsigned languageId) {
    // The mask keeps the low ten bits, the primary language of a Windows language ID. For example,
    // 1033 (0x409) gives 9, so the line reads "Language is English 1033 9".
    const unsigned primary = languageId & 0x3FF;
    const char* name = nullptr;
    switch (primary) {
        case 3:
            name = "Catalan";
            break;
        case 7:
            name = "German";
            break;
        case 9:
            name = "English";
            break;
        case 10:
            name = "Spanish";
            break;
        case 13:
            name = "Hebrew";
            break;
        case 45:
            name = "Basque";
            break;
        default:
            break;
    }
    char line[128];
    if (name != nullptr) {
        std::snprintf(line, sizeof line, "Language is %s %u %u\n", name, languageId, primary);
    } else {
        // Languages not listed above print only their primary number.
        std::snprintf(line, sizeof line, "PRIMARY LANG ID : %u\n", primary);
    }
    return line;
}

int RunUpdater(const std::string& programPath) {
    const size_t slash = programPath.rfind('/');
    // A path without a slash returns 1 and runs nothing.
    if (slash == std::string::npos) {
        return 1;
    }
    // For "/opt/app/scorvane" the updater path is "/opt/app/Run_Version_Update".
    const std::string updater = programPath.substr(0, slash) + "/Run_Version_Update";
    DebugPrintf("Execute if available: %s\n", updater.c_str());
    const int rc = ExecuteAndWait({updater});
    DebugPrintf("Execute [rc=%d]\n", rc);
    return rc;
}

StartupOptions RunEarlyStartup(const std::vector<std::string>& args) {
    const StartupOptions options = ParseStartupOptions(args);
    // Debug output is enabled before the complaints and non-options are printed, so those trace
    // lines are affected by the flag.
    if (options.debug) {
        EnableDebugOutput();
    }
    for (const std::string& complaint : options.complaints) {
        DebugPrintf("%s\n", complaint.c_str());
    }
    if (!options.nonOptions.empty()) {
        DebugPrintf("non-option ARGV-elements: ");
        for (const std::string& word : options.nonOptions) {
            DebugPrintf("%s ", word.c_str());
        }
        DebugPrintf("\n");
    }
    OpenDebugConsole();
    DebugPrintf("Hallo, this is the Console window of Scorvane!\n");
    DebugPrintf("This is a test\n");

    const unsigned languageId = GetUserDefaultUILanguage();
    DebugPrintf("%s", LanguageTraceLine(languageId).c_str());
    DebugPrintf("GetUserDefaultUILanguage: %u primary=%u\n", languageId, languageId & 0x3FF);

    std::string version;
    std::string language;
    // Both strings are out-parameters filled by this call.
    GetFileVersionAndLanguage(version, language);
    DebugPrintf("Version:  %s\n", version.c_str());
    DebugPrintf("Language: %s\n", language.c_str());
    printTypeSizes();
    return options;
}

void UseDataDirectory(const std::string& home) {
    DebugPrintf("Roller home: %s\n", home.c_str());
    getChampionship()->setChampHome(home.c_str());
}

void LoadBuiltInTables() {
    InitOutputOptions();
    InitBuiltInTables();
}

void LoadRollerIniFile() {
    bool found = false;
    // The found flag is passed along with the path, so LoadRollerIni decides how to treat a
    // missing file.
    const std::string path = LocateFile("ROLLER.INI", true, &found);
    LoadRollerIni(path, found);
}

void LoadAbbreviationFile() {
    bool found = false;
    const std::string path = LocateFile("ROLABBRV.XML", true, &found);
    LoadAbbreviations(path, found);
}

void MakeChampionshipHome() {
    // The home is read into a buffer of the championship's own path size, and its size is passed
    // to the getter.
    char home[_Championship::kPathSize];
    getChampionship()->getChampHome(home, sizeof home);
    DebugPrintf("CScorvane::WinMain: Home %s\n", home);
    // An empty home skips directory creation.
    if (home[0] != '\0') {
        makeDirectoryPath(home);
    }
}
