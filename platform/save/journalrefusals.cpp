#include "platform/save/journalrefusals.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/save/journalkey.h"
#include "platform/save/journalkeyadvice.h"
#include "platform/save/savingprocess.h"
#include "platform/sys/fileio.h"
#include "platform/sys/shellword.h"

namespace {

// The hint a journal gives of who wrote it where, fit to be shown: nothing verifies it, so only
// printable characters are kept.
std::string shown(const std::string& hint) {
    std::string text;
    for (const char c : hint) {
        text += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return text;
}

// How a save that a stopped save stands in the way of begins its reason: with this save, so that no
// operator takes the stopped save for his own and closes the program on his changes.
const char* const kNotMade = "this save was not made, and its changes are still only in the program.\n";

// A refusal for the purpose: a load's as it is; a save's says first that it was not made, and ends with
// what to do once the stopped save is finished.
std::string forPurpose(Purpose purpose, const std::string& refusal) {
    return purpose == Purpose::Load ? refusal : kNotMade + refusal + "; then save again";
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

// The command that makes a data folder of its own holding a copy of the key at key, so that a stopped
// save is finished under that key while this account's own key stays. The program started from that
// shell would go on signing its saves with the copy, which may be a key that others could read: it is
// quit once the file is open, and started again as usual.
std::string copiedKeyCommand(const std::string& key) {
    return "  D=$(mktemp -d) &&\n"
           "  mkdir -m 700 \"$D/scorvane\" &&\n"
           "  cp " +
           ShellWord(key) +
           " \"$D/scorvane/journal.key\" &&\n"
           "  chmod 600 \"$D/scorvane/journal.key\" &&\n"
           "  export XDG_DATA_HOME=\"$D\"\n"
           "and open the file once in the program started from that shell; then quit that program and "
           "start it again as usual";
}

// This account's own key, named as the advice leaves it as it is: only where it is there, since one
// moved aside (because others could read it) is not made again until the next save in place.
std::string ownKeyLeft() {
    const std::string keyPath = JournalKeyPath();
    struct stat st {};
    if (keyPath.empty()) {
        return "leaving this account's own key as it is";
    }
    if (lstat(keyPath.c_str(), &st) != 0) {
        return "putting no key at \"" + keyPath +
               "\", where this account's own key belongs (none is there "
               "now; its next save in place makes one)";
    }
    return "leaving this account's own key \"" + keyPath + "\" as it is";
}

// Where a stopped save of another key is finished: on its computer, or here under a copy of its key in
// a data folder of its own, so that this account's own key, which its own stopped saves need, stays.
std::string whereAnotherKeyFinishes() {
    return "it is finished by opening the file on that computer as that user, or here with a copy of that "
           "computer's key file (its \"~/.local/share/scorvane/journal.key\", or \"scorvane/journal.key\" "
           "in its XDG_DATA_HOME) in a data folder of its own, " +
           ownKeyLeft() + ": with the copy at KEY, run in a shell\n" + copiedKeyCommand("KEY");
}

// Whether the journal claims to be this account's on this computer: where keys of this account were
// moved aside since (exposed, or set aside for a team's key), it was most likely written under one of
// them, unless another computer carries the same host name and user.
bool claimsThisAccountHere(const Journal& parsed) {
    // The journal keeps no more of either name than its field holds.
    return !parsed.writtenBy.empty() && parsed.writtenBy == UserName(geteuid()).substr(0, kHintField) &&
           parsed.writtenOn == HostName().substr(0, kHintField);
}

// Where a stopped save under an earlier key of this account is finished: here, under that key in a data
// folder of its own, the command filled in for the first of the keys moved aside (keys).
std::string whereAnEarlierKeyFinishes(const std::vector<EarlierKey>& keys) {
    std::string text = "it is finished here under the key it was written under, " + ownKeyLeft() +
                       ". The keys of this account moved aside that are here: ";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        text += (i == 0 ? "\"" : ", \"") + keys[i].path + "\"" +
                (keys[i].exposed ? " (moved aside because others could read it: use it only if no one else "
                                   "could have)"
                                 : "");
    }
    text += ". With the first, run in a shell\n" + copiedKeyCommand(keys.front().path);
    if (keys.size() > 1) {
        text += "; where it does not verify the journal, do the same with the next";
    }
    return text +
           "; where no key of this account verifies it, it was written on another computer with the "
           "same host name and user, and is finished there";
}

}  // namespace

std::string WhatIs(const struct stat& st) {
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

std::string NameTaken(const std::string& journal, const struct stat& st) {
    // The save never moves what another left there; who may move it is told, and to a free name.
    const std::string who = st.st_uid == geteuid() ? "move it aside"
                            : getpwuid(st.st_uid) == nullptr
                                ? "root can move it aside"
                                : UserName(st.st_uid) + ", or root, can move it aside";
    return "the name of its journal, \"" + journal + "\", is taken by " + WhatIs(st) +
           ", and so are its other names; " + who + ", keeping it (" + MoveAsideCommand(journal, ".kept") +
           "), and then save again";
}

std::string OthersRefusal(const std::string& file, const std::string& holder, const std::string& journal,
                          const struct stat& status, Purpose purpose) {
    const std::string quotedHolder = "\"" + holder + "\"";
    std::string refusal = "\"" + file + "\" was being saved by another user (" + UserName(status.st_uid) +
                          ") when the save stopped; open " + quotedHolder +
                          (holder == file ? "" : ", the half-saved file that the journal belongs to,") +
                          " once as that user, on the computer that was saving it";
    // An account removed since can open nothing: the journal is kept, and only moved out of the way.
    if (getpwuid(status.st_uid) == nullptr) {
        refusal +=
            ". No account on this computer has that number: if that account no longer exists, no one "
            "can open it as that user, and the journal \"" +
            journal + "\" stays, since it may hold that save; once " + quotedHolder +
            " is as it should be, root can move the journal aside, keeping it (" +
            MoveAsideCommand(journal, ".kept") + "), and open the file again";
    }
    return forPurpose(purpose, refusal);
}

std::string AnotherKeysRefusal(Purpose purpose, const std::string& file, const std::string& journal,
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
    } else if (const std::vector<EarlierKey> earlier =
                   claimsThisAccountHere(parsed) ? EarlierKeysOfThisAccount() : std::vector<EarlierKey>();
               !earlier.empty()) {
        why = " was written under an earlier key of this account, not under its key now" +
              claimedWriter(parsed, status);
        finish = whereAnEarlierKeyFinishes(earlier);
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

std::string UndecidedRefusal(const std::string& file, const std::string& journal, Purpose purpose) {
    return forPurpose(purpose,
                      "\"" + file +
                          "\" may be half saved: it is neither as before nor as after the save that its "
                          "journal \"" +
                          journal +
                          "\" holds, nor a copy stopped between them, and the journal cannot be told "
                          "to be another file's; the journal still holds that save. If the file is as "
                          "it should be, move the journal aside, keeping it (" +
                          MoveAsideCommand(journal, ".kept") + "), and open the file again");
}

JournalRefusal Unfinished(const std::string& file, int error) {
    const std::string refusal =
        "the stopped save of \"" + file + "\" cannot be finished: " + std::strerror(error);
    // The journal stays and keeps the save: whoever may write the file finishes it under this key.
    struct stat st {};
    if (error == EACCES && stat(file.c_str(), &st) == 0) {
        return {error, refusal + "; this user may not write it (" + WhatIs(st) +
                           "): it is finished by opening it once, under this account's key, as a user who "
                           "may write it, or here once its owner or root has put back a mode that lets "
                           "this user write it"};
    }
    return {error, refusal +
                       "; its journal keeps that save, and opening the file again once that is put "
                       "right finishes it"};
}
