#include "platform/save/journalsettle.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/save/journalheld.h"
#include "platform/save/journalnames.h"
#include "platform/save/journalrefusals.h"
#include "platform/save/journalwrite.h"
#include "platform/save/savingprocess.h"
#include "platform/sys/debug.h"
#include "platform/sys/fileio.h"

namespace {

void passOver(const LockedFile& file, const std::string& journal, const std::string& why) {
    DebugPrintf("\"%s\" is read as it is beside \"%s\", %s\n", file.path.c_str(), journal.c_str(),
                why.c_str());
}

// Takes away a journal (read as parsed, its status journalStatus) that no longer holds anything the
// locked file needs, unless it lies elsewhere than at the file's own names or another file in the
// folder still needs it to be finished (HeldElsewhere): only then is it stale, whoever wrote it.
void removeIfStale(const LockedFile& file, const Place& place, const Journal& parsed,
                   const struct stat& journalStatus, const std::string& why) {
    const std::string& journal = place.path;
    if (!place.own) {
        return;
    }
    if (const std::string other = HeldElsewhere(file.path, file.identity, journal, parsed); !other.empty()) {
        passOver(file, journal, "which \"" + other + "\" still needs to finish its stopped save");
        return;
    }
    DebugPrintf("Removing the journal \"%s\" (%s), %s; the file stays as it is\n", journal.c_str(),
                WhatIs(journalStatus).c_str(), why.c_str());
    RemoveJournal(journal, journalStatus, file.path, parsed.file, file.identity);
}

// Takes away, as removeIfStale does, a journal whose new image the file reads as, once that image is
// on the disk: after a flush that failed the page cache shows the bytes that the disk lost, so the
// image is written again and flushed first. Where this user may not write the file, or that flush
// fails, the journal stays; a load reads the file as it is, a save is refused. A new copy that replaces
// the whole file, flushed, needs nothing of it.
JournalRefusal removeOnceOnTheDisk(const LockedFile& file, const Place& place, const Journal& parsed,
                                   const struct stat& journalStatus, Purpose purpose,
                                   const std::string& why) {
    const bool replaced = purpose == Purpose::NewCopy && !file.writable;
    const int error = replaced ? 0 : file.writable ? CopyInto(file.fd, parsed.image).error : EACCES;
    if (error == 0) {
        removeIfStale(file, place, parsed, journalStatus, why);
        return {};
    }
    if (purpose != Purpose::Load) {
        return Unfinished(file.path, error);
    }
    passOver(file, place.path,
             std::string("whose new image the file reads as, which cannot be written to the disk again (") +
                 std::strerror(error) + ")");
    return {};
}

// Settles what lies at one place of a journal of the locked file. Only a journal that this user's key
// verifies is ever applied, and only where the file's bytes show the copy it stopped. One whose new
// image the file holds whole is stale, whoever wrote it, once that image is flushed again; so is one
// whose old image the file holds whole, to a save, and to a load on the computer that wrote it once its
// save is dead; and, when verified, one the file system faithfully shows to be another file's: each is
// removed from the file's own names unless another file in the folder still needs it. A load elsewhere
// keeps one whose old image the file holds: a save on a computer whose lock this one cannot see may have
// named it and not yet begun its copy. One that is verified but cannot be told stale refuses; so does
// one not verified that shows the file half copied, keeping it and saying where it may be finished (or,
// when only its owner may read it, who opens which file). Anything else is passed over, never removed.
JournalRefusal settle(const LockedFile& file, const Place& place, Purpose purpose) {
    const std::string& journal = place.path;
    struct stat st {};
    if (lstat(journal.c_str(), &st) != 0) {
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        passOver(file, journal, "which is " + WhatIs(st));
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
            return {EACCES, OthersRefusal(file.path, HolderOf(file.path, file.identity, journal), journal, st,
                                          purpose)};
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
    // A save holds the file's lock from before it names its journal, but a computer cannot see the
    // lock that another one holds through a share: only the computer that wrote the journal tells that
    // its save is dead.
    if (shape == Shape::Old && purpose == Purpose::Load && whose != Whose::AnotherFile &&
        LivenessOf(parsed.writer) != Liveness::Ended) {
        passOver(file, journal,
                 "whose save has not touched the file: a save on another computer may still be making it");
        return {};
    }
    if (reading == Reading::Unverified) {
        if (shape == Shape::Stopped) {
            return {EACCES, AnotherKeysRefusal(purpose, file.path, journal, parsed, st, file.keyProblem)};
        }
        // Whoever wrote it, a journal whose old or new image the file holds whole changes nothing that
        // a save needs: left there it would only take a name and refuse its writer's next load.
        const std::string outgrown =
            "which this user's key does not verify and which \"" + file.path + "\" has outgrown";
        if (shape == Shape::New) {
            return removeOnceOnTheDisk(file, place, parsed, st, purpose, outgrown);
        }
        if (shape == Shape::Old) {
            removeIfStale(file, place, parsed, st, outgrown);
            return {};
        }
        passOver(file, journal, "a journal that this user's key does not verify (" + WhatIs(st) + ")");
        return {};
    }
    const std::string noLongerFits = "which no longer fits \"" + file.path + "\"";
    if (shape == Shape::New) {
        return removeOnceOnTheDisk(file, place, parsed, st, purpose, noLongerFits);
    }
    if (shape == Shape::Old || (shape == Shape::Other && whose == Whose::AnotherFile)) {
        removeIfStale(file, place, parsed, st, noLongerFits);
        return {};
    }
    if (shape == Shape::Other) {
        if (const std::string other = HeldElsewhere(file.path, file.identity, journal, parsed);
            !other.empty()) {
            passOver(file, journal, "which is \"" + other + "\"'s, whose stopped save it finishes");
            return {};
        }
        return {EACCES, UndecidedRefusal(file.path, journal, purpose)};
    }
    if (!file.writable) {
        return Unfinished(file.path, EACCES);
    }
    if (const int error = CopyInto(file.fd, parsed.image).error; error != 0) {
        return Unfinished(file.path, error);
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

}  // namespace

std::vector<Place> PlacesOf(const std::string& file, const FileIdentity& identity) {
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

bool JournalMayBeThere(const std::string& file, const FileIdentity& identity) {
    return std::ranges::any_of(PlacesOf(file, identity), [](const Place& place) {
        struct stat st {};
        return lstat(place.path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    });
}

JournalRefusal SettleJournals(const LockedFile& file, Purpose purpose, std::string* freeName) {
    const std::vector<Place> places = PlacesOf(file.path, file.identity);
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
    return {EEXIST, NameTaken(places.front().path, st)};
}
