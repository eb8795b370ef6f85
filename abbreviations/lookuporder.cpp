#include "abbreviations/lookuporder.h"

#include <strings.h>

#include <filesystem>
#include <optional>

#include "platform/save/filereplace.h"
#include "platform/sys/datafiles.h"
#include "platform/sys/folders.h"

namespace fs = std::filesystem;

namespace {

// The spelling every program asks LocateFile for.
constexpr const char* kLookedUpName = "ROLABBRV.XML";

bool isLookedUpName(const std::string& name) {
    return ::strcasecmp(name.c_str(), kLookedUpName) == 0;
}

// Within one folder LocateFile takes the exact spelling first, else the first in byte order.
bool takenBefore(const std::string& name, const std::string& other) {
    if (name == kLookedUpName || other == kLookedUpName) {
        return name == kLookedUpName && other != kLookedUpName;
    }
    return name < other;
}

// The first place of folder in the lookup, by identity (a link to a folder or another spelling of its
// path is the same folder); nothing when the lookup does not search it.
std::optional<size_t> placeOf(const std::vector<std::string>& folders, const std::string& folder) {
    for (size_t i = 0; i < folders.size(); ++i) {
        std::error_code ignored;
        if (fs::equivalent(folders[i], folder, ignored)) {
            return i;
        }
    }
    return std::nullopt;
}

// Whether writes to a and to b land in the same file (either may not exist yet).
bool writesSameFile(const std::string& a, const std::string& b) {
    std::error_code aError;
    std::error_code bError;
    const fs::path aEnd = fs::weakly_canonical(ReplacedFilePath(a), aError);
    const fs::path bEnd = fs::weakly_canonical(ReplacedFilePath(b), bError);
    return !aError && !bError && aEnd == bEnd;
}

// A link named like the file in folder that leads to target; with lackingName given (the file that
// lacks entries lies in this folder), only one the lookup takes before it.
std::optional<std::string> linkLeadingTo(const std::string& folder, const std::string& target,
                                         const std::string* lackingName) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (!isLookedUpName(name) || !it->is_symlink(ignored) ||
            (lackingName != nullptr && (name == *lackingName || !takenBefore(name, *lackingName)))) {
            continue;
        }
        if (writesSameFile(it->path().string(), target)) {
            // Named in full for the operator, also in the current folder.
            std::error_code absoluteError;
            const fs::path link = fs::absolute(it->path(), absoluteError).lexically_normal();
            return absoluteError ? it->path().string() : link.string();
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> AbbreviationLookupFolders() {
    std::vector<std::string> folders = DataFileFolders(true);
    for (std::string& folder : folders) {
        if (folder.empty()) {
            folder = ".";
        }
    }
    return folders;
}

CoverOfFile JudgeCover(const std::string& target, const std::string& lackingPath) {
    const std::vector<std::string> folders = AbbreviationLookupFolders();
    const std::string targetName = fs::path(target).filename().string();
    const std::string lackingName = fs::path(lackingPath).filename().string();
    // A file the lookup no longer reaches is found after everything.
    const size_t lackingPlace = placeOf(folders, FolderOfPath(lackingPath)).value_or(folders.size());

    if (isLookedUpName(targetName)) {
        if (const std::optional<size_t> place = placeOf(folders, FolderOfPath(target))) {
            if (*place < lackingPlace || (*place == lackingPlace && targetName != lackingName &&
                                          takenBefore(targetName, lackingName))) {
                return {FoundInstead::FirstByName, {}};
            }
        }
    }
    // A link of that name that leads nowhere yet is passed over by the lookup; once target is written
    // the lookup takes it.
    for (size_t i = 0; i < folders.size() && i <= lackingPlace; ++i) {
        if (std::optional<std::string> link =
                linkLeadingTo(folders[i], target, i == lackingPlace ? &lackingName : nullptr)) {
            return {FoundInstead::ThroughLink, *link};
        }
    }
    return {};
}
