#include "abbreviations/savetarget.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/save/filereplace.h"
#include "platform/sys/datafiles.h"
#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"
#include "platform/sys/folders.h"

namespace {

constexpr const char* kFileName = "rolabbrv.xml";

// The file in folder whose name is kFileName in any letter case, else the name in the spelling the
// editor has always written.
std::string fileIn(const std::string& folder) {
    return FindFileInFolder(folder, kFileName).value_or(folder + "/" + kFileName);
}

std::string withoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

}  // namespace

bool IsWritableLocation(const std::string& folder, const std::string& path) {
    return MaySaveAt(folder, path);
}

std::string AbbreviationSaveTarget(const std::string& loadedPath, bool found, const WritableCheck& writable) {
    if (found) {
        // A linked file is replaced in the folder its link leads to, so that folder decides; the link
        // itself stays the name written to.
        const std::string replaced = ReplacedFilePath(loadedPath);
        if (writable(FolderOfPath(replaced), replaced)) {
            return loadedPath;
        }
    }
    std::string folder;
    const char* home = std::getenv("ROLLER_HOME");
    if (home != nullptr && *home != '\0') {
        folder = withoutTrailingSlash(home);
    } else if (const std::optional<std::string> data = GetDataDirectory()) {
        folder = *data;
    } else {
        DebugPrintf("AbbreviationSaveTarget: no folder to save into\n");
        return {};
    }
    if (makeDirectoryPath(folder) != 0) {
        DebugPrintf("AbbreviationSaveTarget: cannot create %s\n", folder.c_str());
        return {};
    }
    return fileIn(folder);
}

bool WritesOverFile(const std::string& path, const std::string& loadedPath) {
    std::error_code ignored;
    if (std::filesystem::equivalent(path, loadedPath, ignored)) {
        return true;
    }
    std::error_code pathError;
    std::error_code loadedError;
    const std::filesystem::path written = std::filesystem::weakly_canonical(path, pathError);
    const std::filesystem::path loaded = std::filesystem::weakly_canonical(loadedPath, loadedError);
    return !pathError && !loadedError && written == loaded;
}
