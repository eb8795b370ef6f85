#include "platform/save/journalkeyadvice.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/save/account.h"
#include "platform/sys/fileio.h"
#include "platform/sys/folders.h"
#include "platform/sys/shellword.h"

namespace {

// The folders that stand in the key's way: the deepest folder from start down to folder that this user
// can look into, when he cannot use it as the key needs (enter it: access X_OK; and, where a folder or
// the key is to be made in it, write into it: W_OK | X_OK), and, when he cannot even enter it, the
// folders below it down to folder: he cannot see them, and a program that left him one such folder
// (one run through sudo) may well have left him the others, so a single command puts them all right.
// Empty when there is none such: nothing above start (his home where the key's folder lies in it, else
// the data home), and never the root folder, is this user's to put right. st gets what the first folder
// shows.
std::vector<std::string> foldersInTheWay(const std::string& start, const std::string& folder, int access,
                                         struct stat& st) {
    std::string deepest;
    for (std::size_t at = start.size();; at = folder.find('/', at + 1)) {
        const std::string part = folder.substr(0, at);
        struct stat seen {};
        if (stat(part.c_str(), &seen) != 0 || !S_ISDIR(seen.st_mode)) {
            break;
        }
        deepest = part;
        st = seen;
        if (at == std::string::npos) {
            break;
        }
    }
    if (deepest.find_first_not_of('/') == std::string::npos ||
        faccessat(AT_FDCWD, deepest.c_str(), access, AT_EACCESS) == 0) {
        return {};
    }
    std::vector<std::string> folders = {deepest};
    if (deepest.size() < folder.size() && faccessat(AT_FDCWD, deepest.c_str(), X_OK, AT_EACCESS) != 0) {
        for (std::size_t at = deepest.size(); at != std::string::npos;) {
            at = folder.find('/', at + 1);
            folders.push_back(folder.substr(0, at));
        }
    }
    return folders;
}

// Where the folders that stand in the key's way are looked for from: his home where the key's folder
// lies in it (XDG_DATA_HOME may name ~/.local/share, below a ~/.local that sudo left root's), else the
// data home.
std::string wayStart(const DataPlace& place) {
    return !place.home.empty() && place.folder.starts_with(place.home + "/") ? place.home : place.top;
}

// The path that path finally leads to, with no link on its way; empty when it leads nowhere.
std::string realPath(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

// The mount that path itself lies on (a link is not followed): its device, and the mount's own number
// where the system tells it, which also tells a bind mount of a folder of the same disk apart.
std::pair<dev_t, std::uint64_t> mountOf(const std::string& path) {
    struct statx seen {};
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &seen) != 0) {
        return {0, 0};
    }
    return {makedev(seen.stx_dev_major, seen.stx_dev_minor),
            (seen.stx_mask & STATX_MNT_ID) != 0 ? seen.stx_mnt_id : 0};
}

// What is to be done about the folders of root's on the key's way in the home that this user's account
// has. Root makes him the one folder that the key needs, directly in a folder of root's that he can
// pass: made, the name of that folder in the last of steps, and there, DEV:INO of the folder of root's
// that stands at made, which root moves aside, or "-" where nothing stands there. Root reaches it from
// that home (its real path, a folder of his) and DEV:INO of it, through steps: each folder of root's
// from the home down, by its name and DEV:INO of the folder that this user sees at it. Else this user
// moves a folder of root's aside himself: aside is its path, and root does nothing. An empty home where
// neither is to be done.
struct RootsWay {
    std::string home;
    std::string homeSeen;
    std::vector<std::pair<std::string, std::string>> steps;
    std::string made;
    std::string there;
    std::string aside;
};

// Whether others than the owner of what st shows may write it (an access control list that lets them
// shows in the group's bits).
bool othersMayWrite(const struct stat& st) {
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// Whether what stands at path has an access control list of its own.
bool hasAccessList(const std::string& path) {
    return getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) >= 0;
}

// Whether account can pass the folder of root's that st shows, as the system judges it for him with his
// account's groups, as root's command asks it: a group of his owns the folder and may pass it, or the
// folder is not his groups' and others may. A folder with an access list of its own may judge otherwise
// (path: where it is), and is taken for one that he cannot pass.
bool passableBy(const Account& account, const std::string& path, const struct stat& st) {
    if (hasAccessList(path)) {
        return false;
    }
    const bool his =
        std::find(account.groups.begin(), account.groups.end(), st.st_gid) != account.groups.end();
    return (st.st_mode & (his ? S_IXGRP : S_IXOTH)) != 0;
}

// DEV:INO of what st shows: which folder it is, whatever name it stands at later.
std::string seenAs(const struct stat& st) {
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// The name in path that follows the '/' at slash, up to the one at next (npos: the end).
std::string nameAfter(const std::string& path, std::size_t slash, std::size_t next) {
    return path.substr(slash + 1, next == std::string::npos ? next : next - slash - 1);
}

// Whether the last name of path, with suffix and the number that makes it free, is a name that the
// system allows.
bool asideFits(const std::string& path, const std::string& suffix) {
    const std::string aside = FreeNameFor(path, suffix);
    return aside.size() - aside.rfind('/') - 1 <= NAME_MAX;
}

// What is to be done about inTheWay, a folder of root's on the way to place's folder that this user
// sees and cannot use (enter it, or write it where making tells that the key or its folder is to be
// made in it). Only the folders of root's in his home can be his to have put right, and only where
// they are the folders that a program run through sudo leaves: nothing is to be done where HOME leads
// elsewhere than the home his account has, or the folder lies outside that home (a folder outside his
// home is not his place, whoever made it), or where a folder that he sees on the way leaves the home's
// disk or mount (a disk or a folder mounted in his home is not his), belongs to another user, or is
// root's and others may write it (it may come from outside the home: a team's folder that a member of
// the team may move), or where a name of the key's way is "..", which a link before it may send
// anywhere, or longer than the system allows.
//
// A folder of root's that he can pass is no obstacle; the first of them that is in the way is: one
// that he cannot pass, the key's folder itself, or the folder that the key's folder, or a folder above
// it, is to be made in. Where it lies directly in the home and he is not to make something in it, or
// where the folders of root's that end at it begin in a folder of his own (which may have come from
// anywhere he had one, with a folder of root's in it), he moves the first of those aside himself.
// Else root, whose folders these are from the home down, moves the one that he cannot pass (or the
// key's folder) aside in root's folder that holds it and makes him a folder of his own in its place,
// or makes him the first folder that is missing, and nothing more: root's folders keep their owner and
// mode. Each of these is done only where root's command will do it, which judges what he can pass by
// his account's groups.
RootsWay wayThroughRootsFolders(const DataPlace& place, const std::string& inTheWay, bool making,
                                const Account& account) {
    const std::string home = realPath(account.home);
    const std::string real = realPath(inTheWay);
    struct stat homeSt {};
    if (account.name.empty() || home.empty() || place.home.empty() || realPath(place.home) != home ||
        real.empty() || !real.starts_with(home + "/") ||
        (place.folder != inTheWay && !place.folder.starts_with(inTheWay + "/")) ||
        lstat(home.c_str(), &homeSt) != 0 || !S_ISDIR(homeSt.st_mode) || homeSt.st_uid != geteuid()) {
        return {};
    }
    for (std::size_t slash = 0; slash != std::string::npos; slash = place.folder.find('/', slash + 1)) {
        const std::string name = nameAfter(place.folder, slash, place.folder.find('/', slash + 1));
        if (name.size() > NAME_MAX || name == "..") {
            return {};
        }
    }
    const auto homeMount = mountOf(home);
    RootsWay way{home, seenAs(homeSt), {}, {}, {}, {}};
    std::string firstOfRoots;  // the first of the folders of root's that end at inTheWay
    std::vector<std::pair<std::string, struct stat>> run;  // where they are and what they show
    struct stat seen {};
    for (std::size_t slash = home.size(); slash != std::string::npos;) {
        const std::size_t next = real.find('/', slash + 1);
        const std::string reached = real.substr(0, next);
        if (lstat(reached.c_str(), &seen) != 0 || !S_ISDIR(seen.st_mode) || mountOf(reached) != homeMount ||
            (seen.st_uid == 0 ? othersMayWrite(seen) : seen.st_uid != geteuid())) {
            return {};
        }
        if (seen.st_uid != 0) {
            firstOfRoots.clear();
            way.steps.clear();
            run.clear();
        } else {
            firstOfRoots = firstOfRoots.empty() ? reached : firstOfRoots;
            way.steps.emplace_back(nameAfter(real, slash, next), seenAs(seen));
            run.emplace_back(reached, seen);
        }
        slash = next;
    }
    if (firstOfRoots.empty()) {
        return {};
    }
    // The key's folder, or one that he cannot enter, goes aside; else the next folder of the way is made
    // in it (it is the key's folder, or a folder above it, that he could not make: nothing is there).
    const bool moved = inTheWay == place.folder || faccessat(AT_FDCWD, real.c_str(), X_OK, AT_EACCESS) != 0;
    if (FolderOfPath(firstOfRoots) != home || (moved && firstOfRoots == real)) {
        way.steps.clear();
        way.aside = firstOfRoots;
        return asideFits(way.aside, ".uid0") ? way : RootsWay();
    }
    // Root's command judges what he can pass by his account, which may not have every group that this
    // process has; where the two would judge a folder otherwise, root is given no command.
    if (!std::all_of(run.begin(), run.end() - 1,
                     [&](const auto& step) { return passableBy(account, step.first, step.second); })) {
        return {};
    }
    const bool passable = passableBy(account, real, seen);
    if (moved) {
        if ((inTheWay != place.folder && (passable || hasAccessList(real))) || !asideFits(real, ".uid0")) {
            return {};
        }
        way.made = way.steps.back().first;
        way.there = way.steps.back().second;
        way.steps.pop_back();
        return way;
    }
    const std::size_t slash = inTheWay.size();
    way.made = nameAfter(place.folder, slash, place.folder.find('/', slash + 1));
    way.there = "-";
    struct stat there {};
    if (!passable || !making || lstat((real + "/" + way.made).c_str(), &there) == 0 || errno != ENOENT) {
        return {};
    }
    return way;
}

// Whether a user other than this one and root could rename this user's home or a folder above it, and
// so send a command of root's that starts there into other folders, between the message and the paste
// (a home in /tmp, say): a folder above it that root does not own, or that others may write, unless it
// is sticky and what it holds on the way is root's. Root's command refuses the same.
bool othersMayMoveTheHome(const std::string& home) {
    for (std::string held = home; held != "/"; held = FolderOfPath(held)) {
        const std::string folder = FolderOfPath(held);
        struct stat folderSt {};
        struct stat heldSt {};
        if (lstat(folder.c_str(), &folderSt) != 0 || lstat(held.c_str(), &heldSt) != 0 ||
            folderSt.st_uid != 0 ||
            (othersMayWrite(folderSt) && ((folderSt.st_mode & S_ISVTX) == 0 || heldSt.st_uid != 0))) {
            return true;
        }
    }
    return false;
}

// Whether a user other than this one and root could turn a move that this user makes in folder between
// the message and the paste: rename what it holds, or put a name of his own in it (a link to a folder
// at the name that the move goes to, which mv would move into), or rename a folder on the way down to
// it. A folder on that way that belongs to another user, or that others may write, lets him, unless it
// is sticky and what it holds on the way is this user's or root's; the folder itself he may not write
// at all.
bool othersMayTurnAMoveIn(const std::string& folder) {
    const uid_t me = geteuid();
    const auto others = [me](const struct stat& st) { return st.st_uid != me && st.st_uid != 0; };
    std::string path = realPath(folder);
    struct stat held {};
    if (path.empty() || lstat(path.c_str(), &held) != 0 || others(held) || othersMayWrite(held)) {
        return true;
    }
    while (path != "/") {
        path = FolderOfPath(path);
        struct stat above {};
        if (lstat(path.c_str(), &above) != 0 || others(above) ||
            (othersMayWrite(above) && ((above.st_mode & S_ISVTX) == 0 || others(held)))) {
            return true;
        }
        held = above;
    }
    return false;
}

// The command with which root makes this user the one folder that his key needs on way, and changes
// nothing of root's but the name of the folder it moves aside, whatever the user does meanwhile: he may
// rename anything in his home and his own folders at any time. A command that looks at a name and then
// acts on it by that name again can be sent elsewhere by such a swap. So the program (kMakeKeysFolder,
// Perl, which is part of every Debian system) follows the way alone, opens each folder once by its one
// name and through no link, checks it is the folder that this user saw there, and changes nothing
// unless every step holds. The user is named by his number, which no account name can be mistaken for,
// and by his name, for root to read.
std::string makeKeysFolder(const RootsWay& way, const Account& account) {
    std::string command = "perl -e " + ShellWord(kMakeKeysFolder) + " " + std::to_string(geteuid()) + " " +
                          ShellWord(account.name) + " " + ShellWord(way.home) + " " + way.homeSeen;
    for (const auto& [name, seen] : way.steps) {
        command += " " + ShellWord(name) + " " + seen;
    }
    return command + " " + ShellWord(way.made) + " " + way.there;
}

// The data home of this user's own that XDG_DATA_HOME is to point at: the one in the home his account
// gives him, where that is his and does not lead into avoid (the folder that is not his), so that he
// meets the very key that his own logins use; else empty.
std::string ownDataHome(const std::string& avoid) {
    const std::string home = AccountHome();
    struct stat st {};
    if (!home.empty() && stat(home.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()) {
        const std::string dataHome = home + "/.local/share";
        const std::string folder = dataHome + "/scorvane";
        if (folder != avoid && !folder.starts_with(avoid + "/")) {
            return dataHome;
        }
    }
    return {};
}

// Where this user keeps his key when his data place cannot hold it: a folder of his own, pointed at in
// the shell that starts the program (avoid: the folder that cannot). A user without a home of his own
// names one: it must last and be the same at every start, since a stopped save is finished only under
// the key that wrote it, and a folder that a restart clears or a new one for each shell loses that key.
std::string pointElsewhere(const std::string& avoid) {
    const std::string point = "in the shell that starts the program, point XDG_DATA_HOME at ";
    if (const std::string dataHome = ownDataHome(avoid); !dataHome.empty()) {
        return point + "a folder of this user's own (export XDG_DATA_HOME=" + ShellWord(dataHome) + ")";
    }
    return point + std::string(kLastingFolder) +
           " (export XDG_DATA_HOME='FOLDER'), FOLDER being that folder: " +
           "a stopped save is finished only under the key kept there, which a folder that a restart clears " +
           "(in /tmp) or a new one for each shell would lose";
}

// Where another user could turn a move that this user makes in folder (othersMayTurnAMoveIn), why no
// move is offered and where he keeps his key instead (avoid: the folder that cannot hold it); else
// empty.
std::string noMoveWhereOthersMayTurnIt(const std::string& folder, const std::string& avoid) {
    return othersMayTurnAMoveIn(folder) ? "no command is given for it, since users other than this one may "
                                          "rename the folders that hold it and so send one elsewhere; " +
                                              pointElsewhere(avoid)
                                        : std::string();
}

// Where the key's way leads through folder of owner, another account (root's too, outside this user's
// own home or reached through a link): handing it to this user, or moving its key aside, would lock
// its owner out of his own key and stopped saves, so it stays his, and this user keeps his key in a
// folder of his own instead.
std::string leadsElsewhere(const DataPlace& place, const std::string& folder, uid_t owner) {
    const std::string name = UserName(owner);
    return "its folder " + quoted(folder) + " belongs to " + name + ": " + place.named + " leads into " +
           name + "'s folders, not this user's, and they stay " + name + "'s; " + pointElsewhere(folder);
}

// The paths, each one word of the shell, one after another: what a command names them by.
std::string shellWords(const std::vector<std::string>& paths) {
    std::string listed;
    for (const std::string& path : paths) {
        listed += (listed.empty() ? "" : " ") + ShellWord(path);
    }
    return listed;
}

// The mode of st as the messages show it: "0700".
std::string modeOf(const struct stat& st) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return mode;
}

// What to do about the folders in the key's way (foldersInTheWay; st: what the first shows; making: the
// key or its folders are to be made). This user's own are made usable in one command, the ones that he
// cannot see with them: a chmod of his acts on nothing but his own, and where one of them is not there,
// the command reports it and the next save in place makes it. Of root's in his home, he moves aside
// himself the one that lies in a folder of his own, keeping it for root, or root makes him the one folder
// that his key needs (see wayThroughRootsFolders): either way the next save in place makes the rest, and
// nothing of root's becomes his.
std::string inTheWayAdvice(const DataPlace& place, const std::vector<std::string>& folders,
                           const struct stat& st, bool making) {
    const bool hidden = folders.size() > 1;
    const std::string first = "its folder " + quoted(folders.front());
    const std::string hides = hidden ? ", nor can the folders below it on the key's way be reached" : "";
    if (st.st_uid == geteuid()) {
        return first + " cannot be entered or written by this user (mode " + modeOf(st) + ")" + hides +
               "; make " + (hidden ? "them" : "it") + " usable again (chmod u+rwx " + shellWords(folders) +
               ")" +
               (hidden ? ", where chmod reports any that is not there yet, which the next save in place makes"
                       : "");
    }
    // Root's folders in this user's home were left there by a program run through sudo.
    const Account account = ThisAccount();
    const RootsWay way =
        st.st_uid == 0 ? wayThroughRootsFolders(place, folders.front(), making, account) : RootsWay();
    if (way.home.empty()) {
        return leadsElsewhere(place, folders.front(), st.st_uid);
    }
    const std::string rootsFolder =
        first + " belongs to " + UserName(0) + " and cannot be entered or written by this user" + hides;
    if (!way.aside.empty()) {
        const std::string holder = FolderOfPath(way.aside);
        if (const std::string noMove = noMoveWhereOthersMayTurnIt(holder, folders.front()); !noMove.empty()) {
            return rootsFolder + "; " + noMove;
        }
        // His own folder that holds it, which he may not write, he makes writable first.
        const bool locked = faccessat(AT_FDCWD, holder.c_str(), W_OK | X_OK, AT_EACCESS) != 0;
        const bool itself = way.aside == realPath(folders.front());
        return rootsFolder + "; " +
               (itself ? "it" : "the folder of root's " + quoted(way.aside) + " that holds it") +
               " lies in a folder of this user's own" +
               (locked ? ", which he may not write: make that folder writable (chmod u+w " +
                             ShellWord(holder) + "), then move "
                       : ": move ") +
               (itself ? "it" : "that") + " out of the way, keeping it for root (" +
               MoveAsideCommand(way.aside, ".uid0") + "), and the next save in place makes this user's own";
    }
    if (othersMayMoveTheHome(way.home)) {
        return rootsFolder +
               "; root is given no command for it, since users other than root may rename his home or a "
               "folder above it and so send one elsewhere; " +
               pointElsewhere(folders.front());
    }
    std::string holder = way.home;
    for (const auto& step : way.steps) {
        holder += "/" + step.first;
    }
    return rootsFolder + "; as root, make " + account.name + " (user " + std::to_string(geteuid()) +
           ") the folder " + quoted(holder + "/" + way.made) + " that his key needs, in root's folder" +
           (way.there == "-" ? "" : ", moving root's folder that stands there aside to a free name") +
           ", which gives him nothing of root's (" + makeKeysFolder(way, account) +
           "), or set XDG_DATA_HOME to a folder of this user's on a local disk";
}

// What to do about a key of another user (whose) at path, in place's folder. Only root could give this
// user a key of another's, and it would take that user's away: in this user's own data folder the key
// is moved aside under its owner's number instead, where he finds it, to a name that is free (mv -n
// moves nothing onto a name that is taken, and says nothing). A data folder that is not this user's
// is not his to move things out of, nor one where another user could turn the move.
std::string keyOfAnotherAdvice(const DataPlace& place, const std::string& path, uid_t whose) {
    struct stat folderSt {};
    if (stat(place.folder.c_str(), &folderSt) == 0 && folderSt.st_uid != geteuid()) {
        return inTheWayAdvice(place, {place.folder}, folderSt, false);
    }
    if (const std::string noMove = noMoveWhereOthersMayTurnIt(place.folder, place.folder); !noMove.empty()) {
        return noMove;
    }
    return "move it out of the way, keeping it for its owner (" +
           MoveAsideCommand(path, ".uid" + std::to_string(whose)) +
           "), and the next save in place makes this user's own key";
}

// What to do about this user's own key at path that others may read. Once another may have read it,
// he could write journals that it verifies: the stopped saves that only this key verifies are finished
// first, and then a new key ends what he learnt. The key goes aside to a name that is free, so that
// moving it cannot leave it in use. In a folder where another user could turn the move, the key is kept
// in a folder of his own instead.
std::string exposedKeyAdvice(const DataPlace& place, const std::string& path) {
    if (const std::string noMove = noMoveWhereOthersMayTurnIt(place.folder, place.folder); !noMove.empty()) {
        return "a key that others may read proves nothing; " + noMove;
    }
    return "a key that others may read proves nothing; make it private (chmod 600 " + ShellWord(path) +
           "); if another user could have read it, once it is private open the files of this account's "
           "stopped saves first, then move it out of the way, keeping it (" +
           MoveAsideCommand(path, kExposedKey) + "), so that the next save in place makes a new key";
}

}  // namespace

const char* const kMakeKeysFolder =
#include "makekeysfolder.inc"
    ;

std::string KeyProblem(const DataPlace& place, const std::string& path, int error, bool make, bool making,
                       const struct stat& st, bool keepsPrivate) {
    const std::string& folder = place.folder;
    const std::string cannotBePrivate =
        "its folder " + quoted(folder) +
        " cannot keep a private file (its file system ignores a change of mode); set XDG_DATA_HOME to a "
        "folder on a local disk, where the key is private to this user";
    switch (error) {
        // What stands at the key's name is kept, in case it is a damaged key or someone else's: it is
        // moved aside where no other user could turn the move.
        case kNotRegular:
            if (const std::string noMove = noMoveWhereOthersMayTurnIt(folder, folder); !noMove.empty()) {
                return "is not a regular file; " + noMove;
            }
            return "is not a regular file; move it out of the way, keeping it (" +
                   MoveAsideCommand(path, ".bad") + "), and the next save in place makes a new key";
        case kWrongLength:
            if (const std::string noMove = noMoveWhereOthersMayTurnIt(folder, folder); !noMove.empty()) {
                return "is not a key of 32 bytes; " + noMove;
            }
            return "is not a key of 32 bytes; put back this account's key from a backup, or move it out of "
                   "the way, keeping it (" +
                   MoveAsideCommand(path, ".bad") + "), and the next save in place makes a new one";
        case kFolderNotPrivate:
            return "cannot be made: " + cannotBePrivate;
        case kNotPrivate: {
            const bool others = st.st_uid != geteuid();
            const std::string what =
                others ? "belongs to " + UserName(st.st_uid) + ", not to this user" : "may be read by others";
            if (!keepsPrivate) {
                return what + ", and " + cannotBePrivate;
            }
            return others ? what + "; " + keyOfAnotherAdvice(place, path, st.st_uid)
                          : what + ", and " + exposedKeyAdvice(place, path);
        }
        default:
            break;
    }
    const std::string cannot = std::string("cannot be ") + (make ? "made or read" : "read");
    struct stat folderSt {};
    const std::vector<std::string> inTheWay =
        error == EACCES ? foldersInTheWay(wayStart(place), folder, making ? W_OK | X_OK : X_OK, folderSt)
                        : std::vector<std::string>{};
    if (!inTheWay.empty()) {
        return cannot + ": " + inTheWayAdvice(place, inTheWay, folderSt, making);
    }
    // His own key that he may not read (left 0200, say) is his to put right.
    struct stat keySt {};
    if (error == EACCES && lstat(path.c_str(), &keySt) == 0 && S_ISREG(keySt.st_mode) &&
        keySt.st_uid == geteuid()) {
        return cannot + ": this user may not read it (mode " + modeOf(keySt) +
               "); make it his alone to read and write (chmod 600 " + ShellWord(path) + ")";
    }
    // Nothing here is his to put right (a data folder that he may not make, a disk that fails): the key
    // is kept elsewhere.
    return cannot + " (" + std::strerror(error) + "); " + pointElsewhere(folder);
}

std::string MoveAsideCommand(const std::string& path, const std::string& suffix) {
    return "mv -n " + ShellWord(path) + " " + ShellWord(FreeNameFor(path, suffix));
}
