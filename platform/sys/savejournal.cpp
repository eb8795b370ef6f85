#include "platform/sys/savejournal.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"
#include "platform/sys/filereplace.h"
#include "platform/sys/folders.h"
#include "platform/sys/journalbytes.h"
#include "platform/sys/journalnames.h"
#include "platform/sys/savesteps.h"

namespace {

const char* const kHeld = "another program holds the file; it stays as it was";

// Files whose guarded reading this thread holds: a save in place of one of them from this thread
// would wait for its own reader. A plain array with nothing to destroy, because a save may still run
// while the program ends (the status file), after the thread's objects with destructors are gone. A
// thread rarely reads more than one file at a time; one past the array is not listed, and a save of it
// from this thread then only waits for the bound.
struct ThreadReadings {
    std::pair<std::uint64_t, std::uint64_t> files[8];
    std::size_t count = 0;

    std::pair<std::uint64_t, std::uint64_t>* end() { return files + count; }
    std::pair<std::uint64_t, std::uint64_t>* find(std::uint64_t device, std::uint64_t inode) {
        return std::find(files, end(), std::pair(device, inode));
    }
    void add(std::uint64_t device, std::uint64_t inode) {
        if (count < std::size(files)) {
            files[count++] = {device, inode};
        }
    }
    void remove(std::uint64_t device, std::uint64_t inode) {
        if (auto* mine = find(device, inode); mine != end()) {
            *mine = files[--count];
        }
    }
};
thread_local ThreadReadings tlsReadings;

bool readByThisThread(const FileIdentity& identity) {
    return tlsReadings.find(identity.device, identity.inode) != tlsReadings.end();
}

// Takes the file's lock, waiting for another program at most the bound: 0 or EWOULDBLOCK.
int lockFile(int fd, int operation, const FileIdentity& identity) {
    if (operation == LOCK_EX && readByThisThread(identity)) {
        return EWOULDBLOCK;
    }
    return LockFileWithin(fd, operation);
}

// Writes the journal whole under the temporary name of file (open under its exclusive lock as locked),
// then gives it its name, which must be free, and flushes the folder that names it: 0 or the error.
// written gets the journal's status, by which the save later tells its own journal from another one
// put at the name meanwhile. A journal named whose folder could not be flushed is taken away again.
int writeJournal(const std::string& file, int locked, const std::string& journal, const JournalPieces& pieces,
                 struct stat& written) {
    std::string tempPath;
    const std::string folder = FolderOfPath(journal);
    const int fd = OpenHiddenTemporary(file, 0600, tempPath, locked);
    if (fd < 0) {
        return errno;
    }
    // The step halfway comes after the old image: a journal cut there holds no new image.
    int error = 0;
    off_t at = 0;
    for (const std::span<const std::uint8_t> piece : pieces.inOrder()) {
        if (error == 0) {
            error = WriteAll(fd, piece, at);
            at += off_t(piece.size());
        }
        if (piece.data() == pieces.old.data() && piece.size() == pieces.old.size()) {
            ReachSaveStep(SaveStep::JournalHalfWritten);
        }
    }
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (error == 0 && fstat(fd, &written) != 0) {
        error = errno;
    }
    // Closed before it is named: an SMB share refuses to rename a file that is open. The clean-up of
    // left temporaries runs only under the file's exclusive lock, which this save holds throughout, so
    // no other save removes the temporary meanwhile.
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    // Whatever was put at the name since it was looked at stays; a file system that cannot refuse to
    // replace a name gets a plain rename, the name having been free under the file's lock.
    if (error == 0 &&
        renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, journal.c_str(), RENAME_NOREPLACE) != 0) {
        error = errno;
        if ((error == EINVAL || error == ENOSYS) && rename(tempPath.c_str(), journal.c_str()) == 0) {
            error = 0;
        }
    }
    if (error != 0) {
        unlink(tempPath.c_str());
        return error;
    }
    // A name that a power cut may still take back is no save made: the copy into the file waits for
    // it, so that a file changed on the disk always has its journal there.
    error = InjectedSaveFault(SaveFault::JournalFolderFlush);
    if (error == 0) {
        error = FlushFolder(folder);
    }
    if (error != 0 && NameLeadsTo(journal, written)) {
        unlink(journal.c_str());
    }
    return error;
}

// Writes data over the open file from its start and cuts it to its length, flushed: 0 or the error.
int copyInto(int fd, std::span<const std::uint8_t> data) {
    const std::size_t half = data.size() / 2 / kSector * kSector;
    int error = WriteAll(fd, data.first(half), 0);
    ReachSaveStep(SaveStep::FileHalfCopied);
    if (error == 0) {
        error = InjectedSaveFault(SaveFault::FileCopy);
    }
    if (error == 0) {
        error = WriteAll(fd, data.subspan(half), off_t(half));
    }
    if (error == 0 && ftruncate(fd, off_t(data.size())) != 0) {
        error = errno;
    }
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    return error;
}

// Makes room for length bytes of the open file without changing its size, so that a full disk fails
// a save before it is made rather than half way through the copy. A file system that cannot reserve
// passes.
int reserve(int fd, std::size_t length) {
    if (length == 0 || fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(length)) == 0) {
        return 0;
    }
    return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : errno;
}

// Every byte of the open file, or the error. The buffer is not cleared first: the read fills it whole.
struct WholeFile {
    std::unique_ptr<std::uint8_t[]> buffer;
    std::span<const std::uint8_t> bytes;
};
int readWhole(int fd, WholeFile& file) {
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        return errno;
    }
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    file.buffer.reset(new std::uint8_t[size]);
    file.bytes = {file.buffer.get(), size};
    return ReadAll(fd, {file.buffer.get(), size}, 0);
}

// Removes the journal, when its name still leads to the journal of status opened, and the links to
// it that were named after the file's inode when it was written (written) and now (now): a share that
// numbers its inodes afresh leaves the first where the second is not. The folder is not flushed: a
// journal that a power cut brings back finds the file whole, old or new, and is stale.
void removeJournal(const std::string& journal, const struct stat& opened, const std::string& file,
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

// Whether the regular file at path, another one than the file of self, is the one that journal (read
// as parsed) was written for: the link named after its inode leads to the journal, or the file system
// faithfully shows it to be the file the journal records.
bool writtenFor(const std::string& path, const FileIdentity& self, const std::string& journal,
                const Journal& parsed) {
    FileIdentity identity;
    {
        const OpenFile found(open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (found.fd < 0 || !IdentityOf(found.fd, identity) || !identity.regular ||
            (identity.device == self.device && identity.inode == self.inode)) {
            return false;
        }
    }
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

// Another file in the folder of file (open as self) that still needs the journal, read as parsed, to be
// finished: a file the journal was written for (a renamed file whose old name now holds a backup put
// back, say) whose bytes show its copy stopped, or that this user cannot read to tell. Empty when none.
// Only asked when a journal would be taken away or refuse a load: a look at every name in the folder.
std::string heldElsewhere(const std::string& file, const FileIdentity& self, const std::string& journal,
                          const Journal& parsed) {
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
        if (!writtenFor(path, self, journal, parsed)) {
            continue;
        }
        const OpenFile other(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (other.fd < 0 || ShapeOfFile(other.fd, parsed) == Shape::Stopped) {
            return path;
        }
    }
    return {};
}

// Where a journal of the file may lie: at one of its own journal names, or where the link named
// after its inode leads (another name of the file, or nothing of it at all).
struct Place {
    std::string path;
    bool own;
};

std::vector<Place> placesOf(const std::string& file, const FileIdentity& identity) {
    std::vector<Place> places;
    for (std::string& name : JournalNamesOf(file)) {
        places.push_back({std::move(name), true});
    }
    const std::string hinted = HintedJournal(HintPathOf(file, identity));
    if (!hinted.empty() && std::none_of(places.begin(), places.end(),
                                        [&](const Place& place) { return place.path == hinted; })) {
        places.push_back({hinted, false});
    }
    return places;
}

// Whether anything that may be the journal of a stopped save of file lies where its journals may
// lie: the look every load and save of a file costs.
bool journalMayBeThere(const std::string& file, const FileIdentity& identity) {
    return std::ranges::any_of(placesOf(file, identity), [](const Place& place) {
        struct stat st {};
        return lstat(place.path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    });
}

// What a thing at a journal's name is, in words, with its owner.
std::string whatIs(const struct stat& st) {
    std::string what;
    if (S_ISDIR(st.st_mode)) {
        what = "a folder";
    } else if (S_ISFIFO(st.st_mode)) {
        what = "a FIFO";
    } else if (S_ISLNK(st.st_mode)) {
        what = "a symbolic link";
    } else if (S_ISSOCK(st.st_mode)) {
        what = "a socket";
    } else if (!S_ISREG(st.st_mode)) {
        what = "a device";
    } else {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        what = std::string("a file of mode ") + mode;
    }
    return what + " of " + UserName(st.st_uid);
}

std::string describe(const std::string& journal, const struct stat& st) {
    return "the name of its journal, \"" + journal + "\", is taken by " + whatIs(st);
}

// The hint a journal gives of who wrote it where, fit to be shown: nothing verifies it, so only
// printable characters are kept.
std::string shown(const std::string& hint) {
    std::string text;
    for (const char c : hint) {
        text += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return text;
}

// Who looks at a file's journals, and what they need of them.
enum class Purpose {
    Load,         // the file must be whole: a stopped save is finished, or the load refused
    SaveInPlace,  // as a load, and one of the journal's names must be free
    NewCopy,      // the whole file is replaced: as a load, so that no journal is left that it supersedes
};

// How a save that a stopped save stands in the way of begins its reason: with this save, so that no
// operator takes the stopped save for his own and closes the program on his changes.
const char* const kNotMade = "this save was not made, and its changes are still only in the program.\n";

// A refusal for the purpose: a load's as it is; a save's says first that it was not made, and ends with
// what to do once the stopped save is finished.
std::string forPurpose(Purpose purpose, const std::string& refusal) {
    return purpose == Purpose::Load ? refusal : kNotMade + refusal + "; then save again";
}

std::string othersRefusal(const std::string& file, const struct stat& journal, Purpose purpose) {
    return forPurpose(purpose, "\"" + file + "\" was being saved by another user (" +
                                   UserName(journal.st_uid) +
                                   ") when the save stopped; open it once as that user");
}

// The writer a journal names, as no more than its claim, and the journal's owner as the file system shows
// it when that is not this user: anyone who may write the folder may plant a journal naming anyone.
std::string claimedWriter(const Journal& parsed, const struct stat& journal) {
    const std::string owner =
        journal.st_uid != geteuid() ? "the file system shows it as " + UserName(journal.st_uid) + "'s" : "";
    if (parsed.writtenBy.empty()) {
        return owner.empty() ? owner : " (" + owner + ")";
    }
    return " (written, it says, by " + shown(parsed.writtenBy) + " on " + shown(parsed.writtenOn) +
           ", which only the journal claims" + (owner.empty() ? "" : "; " + owner) + ")";
}

// Where a stopped save of another key is finished: on its computer, or here under a copy of its key in
// a data folder of its own, so that this account's own key, which its own stopped saves need, stays.
std::string whereAnotherKeyFinishes() {
    const std::string keyPath = JournalKeyPath();
    return "it is finished by opening the file on that computer as that user, or here with a copy of that "
           "computer's key file (its \"~/.local/share/scorvane/journal.key\", or \"scorvane/journal.key\" "
           "in its XDG_DATA_HOME) in a data folder of its own, leaving this account's own key" +
           (keyPath.empty() ? std::string() : " \"" + keyPath + "\"") +
           " as it is: with the copy at KEY, run in a shell\n"
           "  D=$(mktemp -d) &&\n"
           "  mkdir -m 700 \"$D/scorvane\" &&\n"
           "  cp KEY \"$D/scorvane/journal.key\" &&\n"
           "  chmod 600 \"$D/scorvane/journal.key\" &&\n"
           "  export XDG_DATA_HOME=\"$D\"\n"
           "and open the file once in the program started from that shell";
}

// What a load or a save says of a file that a journal this user's key does not verify shows half
// copied: the journal may hold a stopped save, which nothing here can prove, and where it may be
// finished. keyProblem: why this account's own key cannot be used, or empty when the journal simply
// was written under another key. journal: the journal's status.
std::string anotherKeysRefusal(Purpose purpose, const std::string& file, const std::string& journal,
                               const Journal& parsed, const struct stat& status,
                               const std::string& keyProblem) {
    const std::string quoted = "\"" + journal + "\"";
    std::string why;
    std::string finish;
    if (parsed.earlierLayout) {
        why =
            " was written by an earlier version of this program, whose journals prove no writer, so it is "
            "not applied";
        finish = "it is finished by opening the file with that version";
    } else if (!keyProblem.empty()) {
        why = " cannot be verified here: " + keyProblem;
        finish =
            "once this account's key is in order, open the file again; if the journal was written on "
            "another computer or under another account" +
            claimedWriter(parsed, status) + ", " + whereAnotherKeyFinishes();
    } else {
        why =
            " was written under another key than this account's, that is, on another computer or under "
            "another account" +
            claimedWriter(parsed, status);
        finish = whereAnotherKeyFinishes();
    }
    if (purpose == Purpose::Load) {
        return "\"" + file + "\" may be half saved: a save of it seems to have stopped, and its journal " +
               quoted + why + ".\nThe journal may hold that save, so keep " + quoted +
               " until then: " + finish;
    }
    return forPurpose(purpose, "\"" + file +
                                   "\" may be half saved by a save of it that stopped: its journal " +
                                   quoted + why + ".\nThe journal may hold that stopped save, so keep " +
                                   quoted + " until then: " + finish);
}

// What a load or a save says of a file that a journal of this user fits in no way, where the journal
// cannot be told to be another file's: the file may be half saved, or changed since by another
// program. Nothing is to be lost by following it: the journal is moved aside, not removed.
std::string undecidedRefusal(const std::string& file, const std::string& journal, Purpose purpose) {
    return forPurpose(purpose,
                      "\"" + file +
                          "\" may be half saved: it is neither as before nor as after the save that its "
                          "journal \"" +
                          journal +
                          "\" holds, nor a copy stopped between them, and the journal cannot be told "
                          "to be another file's; the journal still holds that save. If the file is as "
                          "it should be, move the journal aside, keeping it (mv -n \"" +
                          journal + "\" \"" + journal + ".kept\"), and open the file again");
}

JournalRefusal unfinished(const std::string& file, int error) {
    return {error, "the stopped save of \"" + file + "\" cannot be finished: " + std::strerror(error)};
}

// The file open as fd (writable: for writing too) under its exclusive lock, with its status, and
// this user's key (nullptr: none, so no journal is verified).
struct LockedFile {
    const std::string& path;
    int fd;
    bool writable;
    const FileIdentity& identity;
    struct stat status;
    const JournalKey* key = nullptr;
    std::string keyProblem;  // why this user's key cannot be used, when there is one that cannot
};

void passOver(const LockedFile& file, const std::string& journal, const std::string& why) {
    DebugPrintf("\"%s\" is read as it is beside \"%s\", %s\n", file.path.c_str(), journal.c_str(),
                why.c_str());
}

// Takes away a journal (read as parsed, its status journalStatus) that no longer holds anything the
// locked file needs, unless it lies elsewhere than at the file's own names or another file in the
// folder still needs it to be finished (heldElsewhere): only then is it stale, whoever wrote it.
void removeIfStale(const LockedFile& file, const Place& place, const Journal& parsed,
                   const struct stat& journalStatus, const std::string& why) {
    const std::string& journal = place.path;
    if (!place.own) {
        return;
    }
    if (const std::string other = heldElsewhere(file.path, file.identity, journal, parsed); !other.empty()) {
        passOver(file, journal, "which \"" + other + "\" still needs to finish its stopped save");
        return;
    }
    DebugPrintf("Removing the journal \"%s\" (%s), %s; the file stays as it is\n", journal.c_str(),
                whatIs(journalStatus).c_str(), why.c_str());
    removeJournal(journal, journalStatus, file.path, parsed.file, file.identity);
}

// Settles what lies at one place of a journal of the locked file. Only a journal that this user's key
// verifies is ever applied, and only where the file's bytes show the copy it stopped. One whose new
// image the file holds whole is stale, whoever wrote it; so is one whose old image the file holds whole,
// to a save, and, when verified, one the file system faithfully shows to be another file's: each is
// removed from the file's own names unless another file in the folder still needs it. A load keeps one
// whose old image the file holds (unless it is verified and faithfully another file's): a save on a
// computer whose lock this one cannot see may have named it and not yet begun its copy. One that is verified
// but cannot be told stale refuses; so does one not verified that shows the file half copied, keeping it and
// saying where it may be finished (or naming its owner, when only the owner may read it). Anything else is
// passed over, never removed.
JournalRefusal settle(const LockedFile& file, const Place& place, Purpose purpose) {
    const std::string& journal = place.path;
    struct stat st {};
    if (lstat(journal.c_str(), &st) != 0) {
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        passOver(file, journal, "which is " + whatIs(st));
        return {};
    }
    const OpenFile opened(open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (opened.fd < 0) {
        // Another user's private journal: only that user can tell what it shows. One too small to
        // hold the file as it stands shows nothing of it, and is passed over.
        const int openError = errno;
        struct stat fileNow {};
        if (openError == EACCES && st.st_uid != geteuid() && fstat(file.fd, &fileNow) == 0 &&
            JournalMayShowStopped(std::uint64_t(st.st_size), std::uint64_t(fileNow.st_size))) {
            return {EACCES, othersRefusal(file.path, st, purpose)};
        }
        errno = openError;
        passOver(file, journal, std::string("which cannot be read (") + std::strerror(errno) + ")");
        return {};
    }
    if (fstat(opened.fd, &st) != 0) {
        return {};
    }
    std::vector<std::uint8_t> bytes;
    Journal parsed;
    const Reading reading = ReadJournal(opened.fd, file.key, bytes, parsed);
    if (reading == Reading::NotWhole) {
        passOver(file, journal, "which is no whole journal");
        return {};
    }
    const Shape shape = ShapeOfFile(file.fd, parsed);
    const Whose whose =
        reading == Reading::Verified ? WhoseIdentity(parsed.file, file.identity) : Whose::Unknown;
    if (shape == Shape::Old && purpose == Purpose::Load && whose != Whose::AnotherFile) {
        passOver(file, journal,
                 "whose save has not touched the file: a save on another computer may still be making it");
        return {};
    }
    if (reading == Reading::Unverified) {
        if (shape == Shape::Stopped) {
            return {EACCES, anotherKeysRefusal(purpose, file.path, journal, parsed, st, file.keyProblem)};
        }
        // Whoever wrote it, a journal whose old or new image the file holds whole changes nothing that
        // a save needs: left there it would only take a name and refuse its writer's next load.
        if (shape == Shape::Old || shape == Shape::New) {
            removeIfStale(
                file, place, parsed, st,
                "which this user's key does not verify and which \"" + file.path + "\" has outgrown");
            return {};
        }
        passOver(file, journal, "a journal that this user's key does not verify (" + whatIs(st) + ")");
        return {};
    }
    if (shape == Shape::Old || shape == Shape::New ||
        (shape == Shape::Other && whose == Whose::AnotherFile)) {
        removeIfStale(file, place, parsed, st, "which no longer fits \"" + file.path + "\"");
        return {};
    }
    if (shape == Shape::Other) {
        if (const std::string other = heldElsewhere(file.path, file.identity, journal, parsed);
            !other.empty()) {
            passOver(file, journal, "which is \"" + other + "\"'s, whose stopped save it finishes");
            return {};
        }
        return {EACCES, undecidedRefusal(file.path, journal, purpose)};
    }
    if (!file.writable) {
        return unfinished(file.path, EACCES);
    }
    if (const int error = copyInto(file.fd, parsed.image); error != 0) {
        return unfinished(file.path, error);
    }
    DebugPrintf("Finished the stopped save of \"%s\" from \"%s\"\n", file.path.c_str(), journal.c_str());
    // A journal reached from another name goes only when that name is faithfully this file's (a hard
    // link, a rename): where the file is a copy, the journal may still be owed to its own file.
    if (place.own || whose == Whose::ThisFile) {
        removeIfStale(file, Place{journal, true}, parsed, st, "whose save is finished");
    } else {
        RemoveHint(HintPathOf(file.path, file.identity), journal);
    }
    return {};
}

// Under the exclusive lock of the file: settles its journals wherever they may lie. A save in place
// gets the first of the journal's names that is free in freeName.
JournalRefusal clearJournals(const LockedFile& file, Purpose purpose, std::string* freeName = nullptr) {
    const std::vector<Place> places = placesOf(file.path, file.identity);
    for (const Place& place : places) {
        if (JournalRefusal refusal = settle(file, place, purpose); refusal.error != 0) {
            return refusal;
        }
    }
    if (purpose != Purpose::SaveInPlace) {
        return {};
    }
    for (const Place& place : places) {
        struct stat st {};
        if (place.own && lstat(place.path.c_str(), &st) != 0 && errno == ENOENT) {
            *freeName = place.path;
            return {};
        }
    }
    struct stat st {};
    lstat(places.front().path.c_str(), &st);
    return {EEXIST, describe(places.front().path, st)};
}

// This user's key, when there is one: a journal is only verified under it. problem gets why a key that
// is there cannot be used.
const JournalKey* keyIfAny(JournalKey& key, std::string& problem) {
    bool missing = false;
    const std::string why = ReadJournalKey(false, key, &missing);
    if (why.empty()) {
        return &key;
    }
    DebugPrintf("No journal can be verified: %s\n", why.c_str());
    if (!missing) {
        problem = why;
    }
    return nullptr;
}

// What finishStoppedSave answers when the name leads to another file by now, so that its caller looks
// again. Not EAGAIN: that is EWOULDBLOCK here, the answer of a lock another program holds.
constexpr int kReplacedMeanwhile = ESTALE;

// Opens the file (for writing where this user may), makes sure it is still the file of identity, and
// settles its journals under its exclusive lock.
JournalRefusal finishStoppedSave(const std::string& file, const FileIdentity& identity, Purpose purpose) {
    bool writable = true;
    int fd = open(file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        writable = false;
        fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) {
        const int error = errno;
        return unfinished(file, error);
    }
    const OpenFile opened(fd);  // closing it releases the lock
    FileIdentity now;
    JournalKey key;
    std::string keyProblem;
    const JournalKey* usable = keyIfAny(key, keyProblem);
    LockedFile locked{file, fd, writable, now, {}, usable, keyProblem};
    if (!IdentityOf(fd, now) || !now.sameFile(identity) || fstat(fd, &locked.status) != 0) {
        return {kReplacedMeanwhile, ""};
    }
    if (lockFile(fd, LOCK_EX, now) != 0) {
        return {EWOULDBLOCK, kHeld};
    }
    LearnWhatIsKept(fd, now);
    return clearJournals(locked, purpose);
}

// The journal a save in place named, and its status when it was written: what tells it from another
// journal put at its name meanwhile.
struct NamedJournal {
    std::string path;
    struct stat status;
};

// Whether the journal this save wrote is still at its name. Its inode number alone does not tell: once
// the journal is taken away, the file system may give the number to whatever is put at the name next,
// so the kind, the size and the time of the last write must agree as well.
bool stillAtItsName(const NamedJournal& journal) {
    struct stat st {};
    const struct stat& written = journal.status;
    return lstat(journal.path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == written.st_dev &&
           st.st_ino == written.st_ino && st.st_size == written.st_size &&
           st.st_mtim.tv_sec == written.st_mtim.tv_sec && st.st_mtim.tv_nsec == written.st_mtim.tv_nsec;
}

// Names a journal of pieces again, at the first of the file's own journal names that is free (the file
// open as fd under its exclusive lock): 0 or the error.
int nameJournalAgain(const std::string& file, int fd, const FileIdentity& identity,
                     const JournalPieces& pieces, NamedJournal& named) {
    for (const std::string& name : JournalNamesOf(file)) {
        struct stat st {};
        if (lstat(name.c_str(), &st) != 0 && errno == ENOENT) {
            const int error = writeJournal(file, fd, name, pieces, named.status);
            if (error == 0) {
                named.path = name;
                PlaceHint(HintPathOf(file, identity), name);
            }
            return error;
        }
    }
    return EEXIST;
}

// What a save in place answers once its copy into the file (open as fd) is over; copied: 0, or the
// error the copy failed with. A save is answered as done only where the file holds the new image whole,
// or its copy stopped and its own journal, the one it wrote, is at its name to finish it: a journal
// taken away meanwhile (by a program on a computer whose lock this one cannot see) is named again, or,
// where that fails, the old image is put back and the failure answered. A file that holds the old image
// whole answers the failure and loses the journal, which holds nothing it needs; one that cannot be
// read back (a share that dropped), or that shows no state of this save, answers the failure and keeps
// the journal: a later load finishes the copy from it if the file shows it stopped after all, and a
// later save takes it away where the file is still the old one.
JournalRefusal answerTheCopy(const std::string& file, int fd, const FileIdentity& identity,
                             const JournalPieces& pieces, NamedJournal& journal, int copied) {
    const bool ours = stillAtItsName(journal);
    const auto removeOurs = [&] {
        if (ours) {
            removeJournal(journal.path, journal.status, file, identity, identity);
        }
    };
    if (copied == 0) {
        ReachSaveStep(SaveStep::FileCopied);
        removeOurs();
        return {};
    }
    switch (ShapeOfFile(fd, Journal{identity, pieces.old, pieces.image, false, {}, {}})) {
        case Shape::New:
            removeOurs();
            return {};
        case Shape::Old:
            removeOurs();
            return {copied, ""};
        case Shape::Other:
            DebugPrintf(
                "Copying the save of \"%s\" into the file failed (%s), and the file shows no state of "
                "the save; its journal \"%s\" stays\n",
                file.c_str(), std::strerror(copied), journal.path.c_str());
            return {copied, ""};
        case Shape::Stopped:
            break;
    }
    if (!ours && nameJournalAgain(file, fd, identity, pieces, journal) != 0) {
        if (copyInto(fd, pieces.old) == 0) {
            DebugPrintf(
                "The journal of the save of \"%s\" was taken away and cannot be named again; the "
                "file's old contents are back\n",
                file.c_str());
            return {copied, ""};
        }
        return {copied, std::string("copying it into the file failed (") + std::strerror(copied) +
                            "), and neither a journal of it nor the file's old contents could be put back: "
                            "the file is left half saved"};
    }
    DebugPrintf(
        "The save of \"%s\" is kept in \"%s\"; copying it into the file failed (%s), the next load "
        "or save of the file finishes it\n",
        file.c_str(), journal.path.c_str(), std::strerror(copied));
    return {};
}

// One save in place of data into file; kReplacedMeanwhile when another program put a new file in its
// place while this one waited for the lock.
JournalRefusal writeInPlaceOnce(const std::string& file, std::span<const std::uint8_t> data) {
    const OpenFile opened(open(file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (opened.fd < 0) {
        return {errno, ""};
    }
    const int fd = opened.fd;  // closing it releases the lock
    FileIdentity identity;
    JournalKey key;
    LockedFile locked{file, fd, true, identity, {}, &key, {}};
    // The lock is held from before the journal has its name, so a journal seen while one holds the
    // lock is one whose save stopped.
    if (!IdentityOf(fd, identity) || fstat(fd, &locked.status) != 0) {
        return {errno, ""};
    }
    if (data.size() > kLargestSavedInPlace || std::uint64_t(locked.status.st_size) > kLargestSavedInPlace) {
        return {EFBIG, "too large to be saved in place"};
    }
    if (lockFile(fd, LOCK_EX, identity) != 0) {
        return {EWOULDBLOCK, kHeld};
    }
    // The lock is the old file's if a new copy took the name meanwhile: what is written there is lost.
    struct stat named {};
    if (stat(file.c_str(), &named) != 0 || named.st_dev != locked.status.st_dev ||
        named.st_ino != locked.status.st_ino) {
        return {kReplacedMeanwhile, ""};
    }
    LearnWhatIsKept(fd, identity);
    // Without a key of his own no journal of this user could ever be applied: the file is left as it is.
    if (std::string why = ReadJournalKey(true, key); !why.empty()) {
        DebugPrintf("\"%s\" is not saved in place: %s\n", file.c_str(), why.c_str());
        return {EACCES, why};
    }
    std::string journal;
    if (JournalRefusal refusal = clearJournals(locked, Purpose::SaveInPlace, &journal); refusal.error != 0) {
        return refusal;
    }
    // The journal keeps the old image beside the new one, so that the next load can tell the file's
    // bytes for the old image, the new one or a copy stopped between them.
    WholeFile oldFile;
    if (const int error = reserve(fd, data.size()); error != 0) {
        return {error, ""};
    }
    if (const int error = readWhole(fd, oldFile); error != 0) {
        return {error, ""};
    }
    const JournalPieces pieces = JournalOf(identity, oldFile.bytes, data, key);
    NamedJournal made{journal, {}};
    if (const int error = writeJournal(file, fd, journal, pieces, made.status); error != 0) {
        return {error, ""};
    }
    // The save is made: the journal holds the data, and every later load or save finishes the copy
    // from it if this one fails. The file's other names find it before the copy begins; until then
    // the file is the old one whole under every name.
    PlaceHint(HintPathOf(file, identity), journal);
    ReachSaveStep(SaveStep::JournalNamed);
    return answerTheCopy(file, fd, identity, pieces, made, copyInto(fd, data));
}

}  // namespace

JournalRefusal WriteInPlaceUnderJournal(const std::string& file, std::span<const std::uint8_t> data) {
    for (int tries = 0; tries < 8; ++tries) {
        if (JournalRefusal refusal = writeInPlaceOnce(file, data); refusal.error != kReplacedMeanwhile) {
            return refusal;
        }
    }
    return {EWOULDBLOCK, kHeld};
}

JournalRefusal FinishInterruptedSave(const std::string& file) {
    // A journal is rare: a look at the file and at its journal's names is all that most saves cost.
    for (int tries = 0; tries < 8; ++tries) {
        FileIdentity identity;
        {
            const OpenFile opened(open(file.c_str(), O_PATH | O_CLOEXEC));
            if (opened.fd < 0 || !IdentityOf(opened.fd, identity)) {
                return {};
            }
        }
        if (!identity.regular || !journalMayBeThere(file, identity)) {
            return {};
        }
        if (JournalRefusal refusal = finishStoppedSave(file, identity, Purpose::NewCopy);
            refusal.error != kReplacedMeanwhile) {
            return refusal;
        }
    }
    return {};
}

std::string JournalPathFor(const std::string& file) {
    return JournalNamesOf(file).front();
}

SavedFileReading::SavedFileReading(const std::string& path) {
    const std::string file = ReplacedFilePath(path);
    bool settled = false;
    for (int tries = 0; tries < 8; ++tries) {
        fd_ = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        FileIdentity identity;
        if (fd_ < 0 || !IdentityOf(fd_, identity)) {
            break;  // the caller's own open tells why
        }
        if (!identity.regular) {
            refusal_ = kNotARegularFile;
            break;
        }
        if (lockFile(fd_, LOCK_SH, identity) != 0) {
            refusal_ = "another program holds \"" + file + "\"";
            break;
        }
        // The journal's names are looked at under the lock: a save in place holds the lock from before
        // its journal is named until it is gone, so a journal seen now is one whose save stopped. One
        // that the exclusive look just passed over is left to it.
        ReachSaveStep(SaveStep::LoadLocked);
        if (settled || !journalMayBeThere(file, identity)) {
            device_ = identity.device;
            inode_ = identity.inode;
            tlsReadings.add(device_, inode_);
            return;
        }
        close(fd_);
        fd_ = -1;
        if (const JournalRefusal finished = finishStoppedSave(file, identity, Purpose::Load);
            finished.error != 0) {
            if (finished.error != kReplacedMeanwhile) {
                refusal_ = finished.error == EWOULDBLOCK ? "another program holds \"" + file + "\""
                                                         : finished.reason;
                return;
            }
        } else {
            settled = true;
        }
    }
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

SavedFileReading::~SavedFileReading() {
    if (fd_ >= 0) {
        tlsReadings.remove(device_, inode_);
        close(fd_);
    }
}
