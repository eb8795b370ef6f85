#include "platform/save/journalheld.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/save/journalnames.h"
#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"
#include "platform/sys/folders.h"

namespace {

// The identity of the regular file at path, when it is another one than the file of self.
bool anotherFile(const std::string& path, const FileIdentity& self, FileIdentity& identity) {
    const OpenFile found(open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    return found.fd >= 0 && IdentityOf(found.fd, identity) && identity.regular &&
           !(identity.device == self.device && identity.inode == self.inode);
}

// Whether the regular file at path, of identity, is the one that journal (read as parsed) was written
// for: the link named after its inode leads to the journal, or the file system faithfully shows it to
// be the file the journal records.
bool writtenFor(const std::string& path, FileIdentity identity, const std::string& journal,
                const Journal& parsed) {
    if (HintedJournal(HintPathOf(path, identity)) == journal) {
        return true;
    }
    if (identity.inode != parsed.file.inode) {
        return false;
    }
    const OpenFile opened(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (opened.fd < 0 || !IdentityOf(opened.fd, identity)) {
        return false;
    }
    LearnWhatIsKept(opened.fd, identity);
    return WhoseIdentity(parsed.file, identity) == Whose::ThisFile;
}

// The first other regular file in the folder of file (open as self), by the identity the file system
// shows of it, for which found answers true; empty when none. A look at every name in the folder.
std::string firstOtherFile(const std::string& file, const FileIdentity& self,
                           const std::function<bool(const std::string&, const FileIdentity&)>& found) {
    const std::string folder = FolderOfPath(file);
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
    if (!listing) {
        return {};
    }
    while (const dirent* entry = readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (name.starts_with(".sc") || name == "." || name == "..") {
            continue;  // this system's own hidden files: no competition file is named so
        }
        const std::string path = folder + "/" + name;
        FileIdentity identity;
        if (anotherFile(path, self, identity) && found(path, identity)) {
            return path;
        }
    }
    return {};
}

}  // namespace

void RemoveJournal(const std::string& journal, const struct stat& opened, const std::string& file,
                   const FileIdentity& written, const FileIdentity& now) {
    if (!NameLeadsTo(journal, opened)) {
        return;
    }
    if (unlink(journal.c_str()) != 0) {
        DebugPrintf("Cannot remove the journal \"%s\": %s\n", journal.c_str(), std::strerror(errno));
        return;
    }
    RemoveHint(HintPathOf(file, written), journal);
    RemoveHint(HintPathOf(file, now), journal);
}

std::string HeldElsewhere(const std::string& file, const FileIdentity& self, const std::string& journal,
                          const Journal& parsed) {
    return firstOtherFile(file, self, [&](const std::string& path, const FileIdentity& identity) {
        if (!writtenFor(path, identity, journal, parsed)) {
            return false;
        }
        const OpenFile other(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        return other.fd < 0 || ShapeOfFile(other.fd, parsed) == Shape::Stopped;
    });
}

std::string HolderOf(const std::string& file, const FileIdentity& self, const std::string& journal) {
    if (HintedJournal(HintPathOf(file, self)) == journal) {
        return file;
    }
    const std::string other =
        firstOtherFile(file, self, [&](const std::string& path, const FileIdentity& identity) {
            return HintedJournal(HintPathOf(path, identity)) == journal;
        });
    return other.empty() ? file : other;
}
