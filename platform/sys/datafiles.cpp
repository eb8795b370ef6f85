#include "platform/sys/datafiles.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/sys/debug.h"
#include "platform/sys/folders.h"

namespace {

// ---- Data files -----------------------------------------------------------------------------------

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Looks for name in folder ("" for the current folder, else ending in '/'). A name may carry folders
// of its own; only its last part is matched without regard to case. Returns the path as the folder
// lists it (folder + the name's folders + the listed name).
std::optional<std::string> findInFolder(const std::string& folder, std::string_view name) {
    const size_t slash = name.rfind('/');
    const std::string subfolder(slash == std::string_view::npos ? std::string_view()
                                                                : name.substr(0, slash + 1));
    const std::string base(slash == std::string_view::npos ? name : name.substr(slash + 1));
    const std::string dir = folder + subfolder;
    if (isRegularFile(dir + base)) {
        return dir + base;
    }
    DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
    if (listing == nullptr) {
        return std::nullopt;
    }
    // Several names may differ from it only in case: take the first in byte order, so the answer
    // does not depend on the order of the directory.
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(listing)) {
        if (::strcasecmp(entry->d_name, base.c_str()) == 0 && isRegularFile(dir + entry->d_name) &&
            (!best || entry->d_name < *best)) {
            best = entry->d_name;
        }
    }
    ::closedir(listing);
    if (!best) {
        return std::nullopt;
    }
    return dir + *best;
}

std::string asFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string currentFolder() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// The current folder, then every folder of PATH; full paths.
void addSearchPath(std::vector<std::string>& folders) {
    const std::string cwd = asFolder(currentFolder());
    folders.push_back(cwd);
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return;
    }
    std::string_view rest(path);
    while (true) {
        const size_t colon = rest.find(':');
        std::string folder(rest.substr(0, colon));
        // An empty entry is the current folder; a relative one lies below it.
        if (folder.empty() || folder.front() != '/') {
            folder = cwd + folder;
        }
        folders.push_back(asFolder(folder));
        if (colon == std::string_view::npos) {
            return;
        }
        rest.remove_prefix(colon + 1);
    }
}

}  // namespace

// ---- Data files -----------------------------------------------------------------------------------

std::optional<std::string> FindFileInFolder(const std::string& folder, std::string_view name) {
    return findInFolder(folder.empty() ? folder : asFolder(folder), name);
}

std::vector<std::string> DataFileFolders(bool search) {
    std::vector<std::string> folders{""};
    if (search) {
        if (const char* home = std::getenv("ROLLER_HOME")) {
            folders.push_back(asFolder(std::string(home).substr(0, 255)));
        }
        // The championship's data folder: where the abbreviation editor saves when the program's
        // own folder is read-only, as it is in an installation.
        if (const std::optional<std::string> data = GetDataDirectory()) {
            folders.push_back(asFolder(*data));
        }
    }
    folders.push_back(asFolder(GetProgramFolder()));
    if (search) {
        addSearchPath(folders);
    }
    return folders;
}

std::string LocateFile(std::string_view name, bool search, bool* found) {
    std::optional<std::string> path;
    for (const std::string& folder : DataFileFolders(search)) {
        if ((path = findInFolder(folder, name))) {
            break;
        }
    }
    if (found != nullptr) {
        *found = path.has_value();
    }
    const std::string result = path ? *path : std::string(name);
    DebugPrintf("LocateFile: %s\n", result.c_str());
    return result;
}
