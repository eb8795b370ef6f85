/*
 * Names a file's journals and keeps a symbolic link that leads from an inode-named hint to one of
 * them. PlaceHint writes the link, HintedJournal reads it back, and RemoveHint takes it away only
 * while it still leads to the given journal.
 */
#include "platform/save/journalnames.h"

#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"
#include "platform/sys/folders.h"

namespace {

std::string hexOf(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string baseName(const std::string& path) {
    // With no slash, npos plus one wraps to zero and the whole path is returned.
    return path.substr(path.rfind('/') + 1);
}

}  // namespace

std::vector<std::string> JournalNamesOf(const std::string& file) {
    const std::string first = FolderOfPath(file) + "/.scj" + NameTagOf(file);
    return {first, first + "1", first + "2", first + "3"};
}

std::string HintPathOf(const std::string& file, const FileIdentity& identity) {
    std::vector<std::uint8_t> named;
    // Inode, birth seconds and nanoseconds make 20 bytes, checksummed into 16 hex digits.
    AppendLittleEndian(named, identity.inode, 8);
    AppendLittleEndian(named, static_cast<std::uint64_t>(identity.birthSeconds), 8);
    AppendLittleEndian(named, identity.birthNanoseconds, 4);
    return FolderOfPath(file) + "/.sci" + hexOf(ChecksumOf(named));
}

std::string HintedJournal(const std::string& hint) {
    char target[32];
    // readlink adds no terminator and returns -1 on failure, which yields an empty name that is
    // rejected below.
    const ssize_t length = readlink(hint.c_str(), target, sizeof target);
    const std::string name(target, length > 0 ? std::size_t(length) : 0);
    // ".scj" and 16 hex digits make 20 characters; the names ending in 1 to 3 make 21.
    const bool derived = name.size() == 21 && name[20] >= '1' && name[20] <= '3';
    if ((name.size() != 20 && !derived) || !name.starts_with(".scj") ||
        name.find_first_not_of("0123456789abcdef", 4) < 20) {
        return {};
    }
    return FolderOfPath(hint) + "/" + name;
}

void PlaceHint(const std::string& hint, const std::string& journal) {
    const std::string name = baseName(journal);
    struct stat st {};
    // On EEXIST only an existing link is replaced; the target is a bare name, so it resolves
    // within the hint's own folder.
    if (symlink(name.c_str(), hint.c_str()) == 0 ||
        (errno == EEXIST && lstat(hint.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
         unlink(hint.c_str()) == 0 && symlink(name.c_str(), hint.c_str()) == 0)) {
        return;
    }
    DebugPrintf("No link \"%s\" to the journal \"%s\" (%s): only the file's own name finds it\n",
                hint.c_str(), journal.c_str(), std::strerror(errno));
}

void RemoveHint(const std::string& hint, const std::string& journal) {
    if (HintedJournal(hint) == journal) {
        unlink(hint.c_str());
    }
}
