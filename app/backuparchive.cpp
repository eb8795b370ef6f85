#include "app/backuparchive.h"

#include <zip.h>

#include <unistd.h>

#include <sys/stat.h>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <list>

#include "platform/save/savejournal.h"
#include "platform/sys/datafiles.h"
#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"

namespace {

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Every byte of the file at path, read under the guarded read so that a file being saved in place is
// read whole, old or new, never half copied: empty when it could be read, else why not.
std::string readWhole(const std::string& path, std::vector<std::uint8_t>& bytes) {
    const FileForReading opened = OpenRegularFileForReading(path);
    if (opened.fd < 0) {
        return opened.refusal;
    }
    std::string reason;
    const SavedFileReading reading(path);
    struct stat info {};
    if (!reading.refusal().empty()) {
        reason = reading.refusal();
    } else if (::fstat(opened.fd, &info) != 0) {
        reason = std::strerror(errno);
    } else {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        if (const int error = ReadAll(opened.fd, bytes, 0); error != 0) {
            reason = error == ENODATA ? "the file shrank while it was read" : std::strerror(error);
        }
    }
    ::close(opened.fd);
    return reason;
}

// Adds the file at path to the archive as entry. The bytes are read now and kept until the archive is
// closed (libzip reads its sources only then, when no guarded read could be held).
bool addFileToZip(const std::string& entry, const std::string& path, zip_t* archive,
                  std::list<std::vector<std::uint8_t>>& kept) {
    DebugPrintf("%s %s\n", entry.c_str(), path.c_str());
    std::vector<std::uint8_t>& bytes = kept.emplace_back();
    if (const std::string reason = readWhole(path, bytes); !reason.empty()) {
        DebugPrintf("Cannot back up \"%s\": %s\n", path.c_str(), reason.c_str());
        return false;
    }
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (source == nullptr) {
        DebugPrintf("error creating file source for `%s': %s\n", path.c_str(), zip_strerror(archive));
        return false;
    }
    if (zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_GUESS) < 0) {
        zip_source_free(source);
        DebugPrintf("can't add file `%s': %s\n", path.c_str(), zip_strerror(archive));
        return false;
    }
    return true;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string TimeStampFolder(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis));
    return text;
}

std::string ArchivePathFor(const std::string& chosen) {
    if (chosen.size() >= 4) {
        std::string tail = chosen.substr(chosen.size() - 4);
        for (char& c : tail) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (tail == ".zip") {
            return chosen;
        }
    }
    return chosen + ".zip";
}

std::string DefaultArchiveName(const std::string& championship) {
    std::string name;
    for (const char c : championship) {
        // A championship's name may hold anything; a file name may not hold a folder separator or a
        // control character.
        name += (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
    }
    while (!name.empty() && (name.front() == '.' || name.front() == ' ')) {
        name.erase(name.begin());
    }
    return name.empty() ? "Backup-Scorvane.zip" : name + ".zip";
}

bool WriteBackup(const BackupRequest& request) {
    int error = 0;
    zip_t* archive = zip_open(request.archivePath.c_str(), ZIP_CREATE, &error);
    if (archive == nullptr) {
        zip_error_t text;
        zip_error_init_with_code(&text, error);
        DebugPrintf("can't open zip archive %s: %s\n", request.archivePath.c_str(),
                    zip_error_strerror(&text));
        zip_error_fini(&text);
        return false;
    }
    bool success = true;
    std::list<std::vector<std::uint8_t>> kept;  // the files' bytes, until the archive is closed
    const std::string folder = TimeStampFolder(request.when);
    if (zip_dir_add(archive, folder.c_str(), ZIP_FL_ENC_GUESS) < 0) {
        DebugPrintf("%s %s\n", "Could not add directory", folder.c_str());
        success = false;
    }
    for (const std::string& name : request.fileNames) {
        const std::string path = joinPath(request.home, name);
        if (!addFileToZip(folder + "/" + name, path, archive, kept)) {
            DebugPrintf("%s %s\n", "Can't add the file", path.c_str());
            success = false;
        }
    }
    // The side files: the time log of the folder in whatever letter case it was written, and the
    // abbreviation file the program actually loaded.
    const std::optional<std::string> timeLog = FindFileInFolder(request.home, "roller.tlg");
    const std::pair<std::optional<std::string>, const char*> sides[] = {
        {timeLog, "roller.tlg"},
        {isRegularFile(request.abbreviationFile) ? std::optional(request.abbreviationFile) : std::nullopt,
         "glossant.xml"},
    };
    for (const auto& [path, entry] : sides) {
        if (!path) {
            DebugPrintf("File %s not found!\n", entry);
            continue;
        }
        if (!addFileToZip(folder + "/" + entry, *path, archive, kept)) {
            DebugPrintf("%s %s\n", "Can't add the file", path->c_str());
            success = false;
        }
    }
    if (zip_close(archive) < 0) {
        DebugPrintf("can't close zip archive `%s': %s\n", request.archivePath.c_str(), zip_strerror(archive));
        zip_discard(archive);
        success = false;
    }
    return success;
}
