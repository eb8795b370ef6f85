/*
 * Finds the user's documents folder, the program's data folder beneath it and the running
 * program's own path and folder, and creates missing folder levels. GetPersonalFolder tries
 * $XDG_DOCUMENTS_DIR, then the user-dirs.dirs file under the config folder, then $HOME/Documents;
 * GetDataDirectory adds "/roller" to that result. FolderOfPath cuts a path at its last slash and
 * also serves GetProgramFolder.
 */
#include "folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "debug.h"

namespace {

std::string envValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// An empty or unset HOME falls back to the account's entry; an empty answer means neither is
// known.
std::string homeFolder() {
    std::string home = envValue("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
            home = pw->pw_dir;
        }
    }
    return home;
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" in user-dirs.dirs; the only variable allowed in it is $HOME.
std::string documentsFromUserDirs(const std::string& home) {
    std::string config = envValue("XDG_CONFIG_HOME");
    if (config.empty()) {
        if (home.empty()) {
            return {};
        }
        config = home + "/.config";
    }
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        // Only a line that starts exactly with the key counts, and the first such line decides, so
        // a quoted empty value ends the search empty and the caller falls back to $HOME/Documents.
        if (line.rfind(key, 0) != 0) {
            continue;
        }
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // Only a leading $HOME is replaced: "$HOME/Docs" with home "/home/a" gives "/home/a/Docs".
        if (value.rfind("$HOME", 0) == 0) {
            value = home + value.substr(5);
        }
        return value;
    }
    return {};
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::optional<std::string> GetPersonalFolder() {
    std::string documents = envValue("XDG_DOCUMENTS_DIR");
    const std::string home = homeFolder();
    if (documents.empty()) {
        documents = documentsFromUserDirs(home);
    }
    if (documents.empty()) {
        if (home.empty()) {
            return std::nullopt;
        }
        documents = home + "/Documents";
    }
    return documents;
}

std::optional<std::string> GetDataDirectory() {
    std::optional<std::string> folder = GetPersonalFolder();
    if (!folder) {
        return std::nullopt;
    }
    // "/home/a/Documents/" gives "/home/a/Documents/roller"; a lone "/" is kept.
    if (folder->size() > 1 && folder->back() == '/') {
        folder->pop_back();
    }
    return *folder + "/roller";
}

std::string GetProgramPath() {
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0) {
        return {};
    }
    // readlink writes no terminating zero, so the string is cut to the n bytes it wrote.
    path.resize(static_cast<size_t>(n));
    return path;
}

std::string FolderOfPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // "/a/b" gives "/a", and "/x" gives "/".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string GetProgramFolder() {
    return FolderOfPath(GetProgramPath());
}

int makeDirectoryPath(const std::string& path) {
    DebugPrintf("%s\n", path.c_str());
    std::string work = path;
    while (!work.empty() && work.back() == '/') {
        work.pop_back();
    }
    if (work.empty()) {
        return 0;  // the root (or nothing) exists already
    }
    size_t pos = 0;
    while (true) {
        const size_t slash = work.find('/', pos);
        // Each prefix up to a slash is one level: "/a/b" tries "" (skipped), "/a", then "/a/b".
        const std::string level = work.substr(0, slash);
        if (!level.empty()) {
            if (::mkdir(level.c_str(), 0777) != 0) {
                // A level that already exists as a folder passes, so a repeated call succeeds; an
                // existing file of that name fails.
                if (errno != EEXIST || !isDirectory(level)) {
                    return 1;
                }
            }
        }
        if (slash == std::string::npos) {
            return 0;
        }
        pos = slash + 1;
    }
}
