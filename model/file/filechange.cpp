/*
 * Tracks one file named by the caller: SetFile starts from a default object, stores the name,
 * makes it absolute with std::filesystem and then reads its directory data, in that order so any
 * folder search runs on the absolute path. ReadFileData first tries the exact name and otherwise
 * scans the parent folder for a regular file whose name differs only in letter case. When a file
 * is found, it records existence, modification time and size from stat, and replaces the stored
 * name with the spelling found on disk. GetFullName hands the final name to C-style callers.
 */
#include "model/file/filechange.h"

#include <sys/stat.h>

#include <cassert>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Compares byte by byte: equal bytes match, others match when std::tolower of both agree, so
// "Data003b.rol" equals "DATA003B.ROL", while names of different length are rejected before any
// byte is read.
bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); i++) {
        // The cast to unsigned char keeps bytes of 0x80 and above in the range std::tolower
        // accepts; such bytes only match when identical or when the current C locale lowers them
        // alike.
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca != cb && std::tolower(ca) != std::tolower(cb)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Assigning a default object clears the existence flag, time and size left by any earlier file
// before the new name is processed.
void toFileInformation::SetFile(const std::string& fileName) {
    *this = toFileInformation();
    fullName_ = fileName;
    MakeFullName();
    ReadFileData();
}

void toFileInformation::GetFullName(char* buffer, size_t max) const {
    assert(buffer != NULL);
    // One extra byte is needed for the terminating zero: a 10-character name needs max of at least
    // 11, and max 10 throws without touching buffer.
    if (fullName_.size() + 1 > max) {
        throw std::out_of_range("toFileInformation::GetFullName: ");
    }
    std::memcpy(buffer, fullName_.c_str(), fullName_.size() + 1);
}

// An empty name stays empty, and when fs::absolute reports an error through ec the name is kept as
// given instead of throwing.
void toFileInformation::MakeFullName() {
    if (fullName_.empty()) {
        return;
    }
    std::error_code ec;
    const fs::path full = fs::absolute(fs::path(fullName_), ec);
    if (!ec) {
        fullName_ = full.string();
    }
}

void toFileInformation::ReadFileData() {
    // Cleared first so that every early return below leaves the object reporting a missing file
    // with time and size 0.
    exists_ = false;
    time_ = 0;
    size_ = 0;
    if (fullName_.empty()) {
        return;
    }
    fs::path path(fullName_);
    std::error_code ec;
    // The error_code form returns false on errors as well, so directories, missing paths and
    // unreadable paths all go to the folder search.
    if (!fs::is_regular_file(path, ec)) {
        // Not under this exact name: look for it in its folder with the case of its letters ignored.
        const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
        const std::string wanted = path.filename().string();
        bool found = false;
        // The error_code overloads end the scan on an error in opening or advancing without
        // throwing, leaving found false; the first matching entry in directory order wins.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            // The regular-file check skips directories whose names match.
            if (sameNameIgnoringCase(it->path().filename().string(), wanted) && it->is_regular_file(ec)) {
                path = it->path();
                found = true;
                break;
            }
        }
        if (!found) {
            return;
        }
    }
    struct stat st;
    // A failing stat returns with exists_ still false and the stored name unchanged.
    if (::stat(path.c_str(), &st) != 0) {
        return;
    }
    // Only after stat succeeds does the stored name take the case found on disk.
    fullName_ = path.string();
    exists_ = true;
    time_ = st.st_mtime;
    size_ = static_cast<uint64_t>(st.st_size);
}
