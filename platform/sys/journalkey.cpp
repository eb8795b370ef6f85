#include "platform/sys/journalkey.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <sys/stat.h>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/sys/fileio.h"

namespace {

constexpr const char* kKeyName = "journal.key";
// What follows the key's name where this user moves it aside because others could read it.
constexpr const char* kExposed = ".exposed";
// How the folders begin in the home where a laptop keeps its own key aside while it takes a team's.
constexpr const char* kOwnKeyFolder = "scorvane-own-key";

// The user's home: $HOME, else his account's (the effective user's); named says so for the advice,
// as HOME ("/home/ann"). Empty when there is none.
std::string homeFolder(std::string* named = nullptr) {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        if (named != nullptr) {
            *named = "HOME (\"" + std::string(home) + "\")";
        }
        return home;
    }
    const struct passwd* user = getpwuid(geteuid());
    if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] != '/') {
        return {};
    }
    if (named != nullptr) {
        *named = "this account's home (\"" + std::string(user->pw_dir) + "\")";
    }
    return user->pw_dir;
}

// Where the user keeps his own data: top is $XDG_DATA_HOME, else his home; folder is the data folder
// in it; named tells the advice what chose top. All empty when there is no home to find it in.
struct DataPlace {
    std::string top;
    std::string folder;
    std::string named;
};

DataPlace dataPlace() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
        return {data, std::string(data) + "/scorvane", "XDG_DATA_HOME (\"" + std::string(data) + "\")"};
    }
    DataPlace place;
    place.top = homeFolder(&place.named);
    if (!place.top.empty()) {
        place.folder = place.top + "/.local/share/scorvane";
    }
    return place;
}

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// Makes folder and the folders above it that are missing, private to the user whatever the umask (a
// folder made 0500 under umask 0277 would refuse this save and every later one, and other programs'
// folders in it): 0 or the error. Folders that are there already are left as they are.
int makeFolders(const std::string& folder) {
    for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) == 0) {
            // Where the file system takes no change of mode, the next step tells what is wrong.
            chmod(part.c_str(), 0700);
        } else if (errno != EEXIST) {
            return errno;
        }
        if (at == std::string::npos) {
            return 0;
        }
    }
}

// The folders that stand in the key's way: the deepest folder from top down to folder that this user
// can look into, when he cannot use it as the key needs (enter it: access X_OK; and, where a folder or
// the key is to be made in it, write into it: W_OK | X_OK), and, when he cannot even enter it, the
// folders below it down to folder: he cannot see them, and a program that left him one such folder
// (one run through sudo) may well have left him the others, so a single command puts them all right.
// Empty when there is none such: nothing above top, and never the root folder, is this user's to put
// right. st gets what the first folder shows.
std::vector<std::string> foldersInTheWay(const std::string& top, const std::string& folder, int access,
                                         struct stat& st) {
    std::string deepest;
    for (std::size_t at = top.size();; at = folder.find('/', at + 1)) {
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

// Whether root's folder at path lies in a folder of this user's: the nearest folder above it that is
// not root's is his own (his home, where a program run through sudo made root's folders). Up to the
// root folder every folder being root's, it lies in none of his.
bool inThisUsersFolder(std::string path) {
    for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
         slash = path.rfind('/')) {
        path.resize(slash);
        struct stat st {};
        if (stat(path.c_str(), &st) != 0) {
            return false;
        }
        if (st.st_uid != 0) {
            return st.st_uid == geteuid();
        }
    }
    return false;
}

// How chown names user: by his name, else by his number, which it takes as well.
std::string chownName(uid_t user) {
    const struct passwd* entry = getpwuid(user);
    return entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : std::to_string(user);
}

// Whether st is a file that only this user may read: what a key must be.
bool isPrivate(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// Why a key is not taken, beside the system's errors.
constexpr int kNotRegular = -1;
constexpr int kNotPrivate = -2;
constexpr int kWrongLength = -3;
constexpr int kFolderNotPrivate = -4;  // the folder cannot keep a private file

// Reads the key at path when it is one to take: 0, or the system's error or one of the above. st gets
// what the key's name shows.
int readKey(const std::string& path, JournalKey& key, struct stat& st) {
    const OpenFile opened(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (opened.fd < 0) {
        const int error = errno;
        // Another user's key that he keeps private cannot even be opened here, and is still not ours.
        if (error == EACCES && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid != geteuid()) {
            return kNotPrivate;
        }
        return error == ELOOP ? kNotRegular : error;
    }
    if (fstat(opened.fd, &st) != 0) {
        return errno;
    }
    if (!S_ISREG(st.st_mode)) {
        return kNotRegular;
    }
    if (!isPrivate(st)) {
        return kNotPrivate;
    }
    if (st.st_size != static_cast<off_t>(key.size())) {
        return kWrongLength;
    }
    return ReadAll(opened.fd, key, 0);
}

// Makes the new file fd at path private (0600) and looks at its name again, since a share may take a
// change of mode without a word and go on showing the file to everyone, or as another user's: 0, the
// system's error, or kFolderNotPrivate.
int makePrivate(int fd, const std::string& path) {
    struct stat st {};
    return fchmod(fd, 0600) != 0          ? errno
           : stat(path.c_str(), &st) != 0 ? errno
           : isPrivate(st)                ? 0
                                          : kFolderNotPrivate;
}

// Whether folder keeps a file private: found by trying.
bool keepsPrivateFiles(const std::string& folder) {
    std::string temporary = folder + "/.journal.key.XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return true;  // nothing to tell by: the advice for a private folder is the harmless one
    }
    const bool kept = makePrivate(fd, temporary) == 0;
    close(fd);
    unlink(temporary.c_str());
    return kept;
}

// Puts a new random key at path, unless one is there by then: 0 or the error. A key that its folder
// would show to others is never put there.
int makeKey(const std::string& folder, const std::string& path) {
    std::string temporary = folder + "/.journal.key.XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = makePrivate(fd, temporary);
    JournalKey fresh;
    if (error == 0) {
        error = RAND_bytes(fresh.data(), static_cast<int>(fresh.size())) != 1 ? EIO : WriteAll(fd, fresh, 0);
    }
    OPENSSL_cleanse(fresh.data(), fresh.size());
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    close(fd);
    if (error == 0 && link(temporary.c_str(), path.c_str()) != 0 && errno != EEXIST) {
        error = errno;
    }
    unlink(temporary.c_str());
    if (error == 0) {
        FlushFolder(folder);
    }
    return error;
}

// The command that points XDG_DATA_HOME at a data home of this user's own, for a shell to start the
// program from: the one in the home his account gives him, where that is his and does not lead into
// avoid (the folder that is not his), so that he meets the very key that his own logins use; else a
// new private folder, which a user without a home of his own has nowhere else.
std::string ownDataHomeCommand(const std::string& avoid) {
    const struct passwd* user = getpwuid(geteuid());
    struct stat st {};
    if (user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/' &&
        stat(user->pw_dir, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()) {
        const std::string dataHome = std::string(user->pw_dir) + "/.local/share";
        const std::string folder = dataHome + "/scorvane";
        if (folder != avoid && !folder.starts_with(avoid + "/")) {
            return "export XDG_DATA_HOME=" + quoted(dataHome);
        }
    }
    return "D=$(mktemp -d) && export XDG_DATA_HOME=\"$D\"";
}

// Where the key's way leads through folder of owner, another account (root's too, outside this user's
// own folders): handing it to this user, or moving its key aside, would lock its owner out of his own
// key and stopped saves, so it stays his, and this user keeps his key in a folder of his own instead.
std::string leadsElsewhere(const DataPlace& place, const std::string& folder, uid_t owner) {
    const std::string name = UserName(owner);
    return "its folder " + quoted(folder) + " belongs to " + name + ": " + place.named + " leads into " +
           name + "'s folders, not this user's, and they stay " + name +
           "'s; in the shell that starts the program, point XDG_DATA_HOME at a folder of this user's own (" +
           ownDataHomeCommand(folder) + ")";
}

// The paths, each quoted, one after another: what a command names them by.
std::string quotedList(const std::vector<std::string>& paths) {
    std::string listed;
    for (const std::string& path : paths) {
        listed += (listed.empty() ? "" : " ") + quoted(path);
    }
    return listed;
}

// What to do about the folders in the key's way (foldersInTheWay; st: what the first shows), all of
// them in one command. Where it names folders that this user cannot see, one of them may not be there:
// the command reports it, and the next save in place makes it.
std::string inTheWayAdvice(const DataPlace& place, const std::vector<std::string>& folders,
                           const struct stat& st) {
    const bool hidden = folders.size() > 1;
    const std::string first = "its folder " + quoted(folders.front());
    const std::string hides = hidden ? ", nor can the folders below it on the key's way be reached" : "";
    const std::string them = hidden ? "them" : "it";
    const auto command = [&](const std::string& tool, const std::string& what) {
        return "(" + tool + " " + what + " " + quotedList(folders) + ")" +
               (hidden ? ", where " + tool +
                             " reports any that is not there yet, which the next save in place makes"
                       : "");
    };
    if (st.st_uid == geteuid()) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        return first + " cannot be entered or written by this user (mode " + mode + ")" + hides + "; make " +
               them + " usable again " + command("chmod", "u+rwx");
    }
    // Root's folders in a folder of this user's were made for him by a program run through sudo: only
    // root can hand them over.
    if (st.st_uid == 0 && inThisUsersFolder(folders.front())) {
        return first + " belongs to " + UserName(0) + " and cannot be entered or written by this user" +
               hides + "; as root, give " + them + " to this user " + command("chown", chownName(geteuid())) +
               ", or set XDG_DATA_HOME to a folder of this user's on a local disk";
    }
    return leadsElsewhere(place, folders.front(), st.st_uid);
}

// What to do about a key of another user (whose) at path, in place's folder. Only root could give this
// user a key of another's, and it would take that user's away: in this user's own data folder the key
// is moved aside under its owner's number instead, where he finds it, to a name that is free (mv -n
// moves nothing onto a name that is taken, and says nothing). A data folder that is not this user's
// is not his to move things out of.
std::string keyOfAnotherAdvice(const DataPlace& place, const std::string& path, uid_t whose) {
    struct stat folderSt {};
    if (stat(place.folder.c_str(), &folderSt) == 0 && folderSt.st_uid != geteuid()) {
        return inTheWayAdvice(place, {place.folder}, folderSt);
    }
    return "move it out of the way, keeping it for its owner (mv -n " + quoted(path) + " " +
           quoted(FreeNameFor(path, ".uid" + std::to_string(whose))) +
           "), and the next save in place makes this user's own key";
}

// What to do about this user's own key at path that others may read. Once another may have read it,
// he could write journals that it verifies: the stopped saves that only this key verifies are finished
// first, and then a new key ends what he learnt. The key goes aside to a name that is free, so that
// moving it cannot leave it in use.
std::string exposedKeyAdvice(const std::string& path) {
    return "a key that others may read proves nothing; make it private (chmod 600 " + quoted(path) +
           "); if another user could have read it, once it is private open the files of this account's "
           "stopped saves first, then move it out of the way, keeping it (mv -n " +
           quoted(path) + " " + quoted(FreeNameFor(path, kExposed)) +
           "), so that the next save in place makes a new key";
}

// What is wrong with the key at path in place's folder (error as readKey, makeFolders or makeKey answer
// it; making tells whether it came from making the key) and what to do about it.
std::string keyProblem(const DataPlace& place, const std::string& path, int error, bool make, bool making,
                       const struct stat& st) {
    const std::string& folder = place.folder;
    const std::string cannotBePrivate =
        "its folder " + quoted(folder) +
        " cannot keep a private file (its file system ignores a change of mode); set XDG_DATA_HOME to a "
        "folder on a local disk, where the key is private to this user";
    switch (error) {
        // What stands at the key's name is kept, in case it is a damaged key or someone else's.
        case kNotRegular:
            return "is not a regular file; move it out of the way, keeping it (mv -n " + quoted(path) + " " +
                   quoted(FreeNameFor(path, ".bad")) + "), and the next save in place makes a new key";
        case kWrongLength:
            return "is not a key of 32 bytes; put back this account's key from a backup, or move it out of "
                   "the "
                   "way, keeping it (mv -n " +
                   quoted(path) + " " + quoted(FreeNameFor(path, ".bad")) +
                   "), and the next save in place makes a new one";
        case kFolderNotPrivate:
            return "cannot be made: " + cannotBePrivate;
        case kNotPrivate: {
            const bool others = st.st_uid != geteuid();
            const std::string what =
                others ? "belongs to " + UserName(st.st_uid) + ", not to this user" : "may be read by others";
            if (!keepsPrivateFiles(folder)) {
                return what + ", and " + cannotBePrivate;
            }
            return others ? what + "; " + keyOfAnotherAdvice(place, path, st.st_uid)
                          : what + ", and " + exposedKeyAdvice(path);
        }
        default:
            break;
    }
    const std::string cannot = std::string("cannot be ") + (make ? "made or read" : "read");
    struct stat folderSt {};
    const std::vector<std::string> inTheWay =
        error == EACCES ? foldersInTheWay(place.top, folder, making ? W_OK | X_OK : X_OK, folderSt)
                        : std::vector<std::string>{};
    if (inTheWay.empty()) {
        return cannot + " (" + std::strerror(error) + ")";
    }
    return cannot + ": " + inTheWayAdvice(place, inTheWay, folderSt);
}

// The names in folder that begin with prefix, shortest first and then in byte order: names that a
// number ends, after one prefix, come in the order of their numbers.
std::vector<std::string> namesBeginningWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
    if (!listing) {
        return names;
    }
    while (const dirent* entry = readdir(listing.get())) {
        if (std::string_view(entry->d_name).starts_with(prefix)) {
            names.emplace_back(entry->d_name);
        }
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

// Adds the key at path to keys when it is a regular file of this user's: a link leads anywhere, and a
// file of another's at such a name is no key of this account.
void addEarlierKey(std::vector<EarlierKey>& keys, const std::string& path, bool exposed) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) {
        keys.push_back({path, exposed});
    }
}

// Readies the cryptographic library once, without the clean-up that it would otherwise register to
// run at exit: the status file is saved after main returns (a static's destructor, a fatal end on the
// way out, exit() on any thread), a save in place then computes its journal's code, and the library
// must still have its locks and tables by then. What it holds goes with the process.
bool cryptoLibraryReady() {
    static const bool ready = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
    return ready;
}

// Before main, so that this is the process's first call of the library: the first call decides on
// the clean-up at exit, and a later caller (the zip library asks it for random bytes) would register it.
const bool kCryptoLibraryReadyAtStart = cryptoLibraryReady();

// The keyed hash, fetched once: every thread makes its own context of it.
EVP_MAC* hmac() {
    static EVP_MAC* const mac = cryptoLibraryReady() ? EVP_MAC_fetch(nullptr, "HMAC", nullptr) : nullptr;
    return mac;
}

// A context that the cryptographic library frees whichever way the code is left.
struct MacContext {
    EVP_MAC_CTX* context = hmac() != nullptr ? EVP_MAC_CTX_new(hmac()) : nullptr;
    ~MacContext() { EVP_MAC_CTX_free(context); }
};

}  // namespace

std::string JournalKeyPath() {
    const std::string folder = dataPlace().folder;
    return folder.empty() ? folder : folder + "/" + kKeyName;
}

std::string ReadJournalKey(bool make, JournalKey& key, bool* missing) {
    if (missing != nullptr) {
        *missing = false;
    }
    if (hmac() == nullptr) {
        return "the cryptographic library offers no keyed hash";
    }
    const DataPlace place = dataPlace();
    const std::string& folder = place.folder;
    if (folder.empty()) {
        return "this user has no home folder to keep the key of his journals in; set XDG_DATA_HOME to a "
               "folder of his on a local disk";
    }
    const std::string path = folder + "/" + kKeyName;
    struct stat st {};
    int error = readKey(path, key, st);
    bool making = false;
    if (error == ENOENT && make) {
        error = makeFolders(folder);
        error = error == 0 ? makeKey(folder, path) : error;
        making = error != 0;
        error = error == 0 ? readKey(path, key, st) : error;
    }
    if (error == 0) {
        return {};
    }
    if (error == ENOENT && missing != nullptr) {
        *missing = true;
    }
    return "the key of this user's journals, \"" + path + "\", " +
           keyProblem(place, path, error, make, making, st);
}

std::vector<EarlierKey> EarlierKeysOfThisAccount() {
    std::vector<EarlierKey> keys;
    if (const std::string home = homeFolder(); !home.empty()) {
        for (const std::string& name : namesBeginningWith(home, kOwnKeyFolder)) {
            addEarlierKey(keys, home + "/" + name + "/scorvane/" + kKeyName, false);
        }
    }
    if (const std::string folder = dataPlace().folder; !folder.empty()) {
        const std::string exposed = std::string(kKeyName) + kExposed;
        for (const std::string& name : namesBeginningWith(folder, exposed)) {
            // Only the names that the advice gives: the number that makes one free, if any.
            if (name.find_first_not_of("0123456789", exposed.size()) == std::string::npos) {
                addEarlierKey(keys, folder + "/" + name, true);
            }
        }
    }
    return keys;
}

JournalCode CodeOf(const JournalKey& key, std::initializer_list<std::span<const std::uint8_t>> parts) {
    char digest[] = "SHA256";
    const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                     OSSL_PARAM_construct_end()};
    JournalCode code{};
    std::size_t length = 0;
    const MacContext mac;
    bool made = mac.context != nullptr && EVP_MAC_init(mac.context, key.data(), key.size(), parameters) == 1;
    for (const std::span<const std::uint8_t> part : parts) {
        made = made && EVP_MAC_update(mac.context, part.data(), part.size()) == 1;
    }
    made =
        made && EVP_MAC_final(mac.context, code.data(), &length, code.size()) == 1 && length == code.size();
    if (!made) {
        // No code that anyone's key gives: such a journal is never applied, only passed over.
        code.fill(0);
    }
    return code;
}
