#include "platform/sys/journalkey.h"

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

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/sys/fileio.h"

namespace {

constexpr const char* kKeyName = "journal.key";

// Where the user keeps his own data: top is $XDG_DATA_HOME, else his home; folder is the data folder
// in it. Both empty when there is no home to find it in.
struct DataPlace {
    std::string top;
    std::string folder;
};

DataPlace dataPlace() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
        return {data, std::string(data) + "/scorvane"};
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const struct passwd* user = getpwuid(geteuid());
        home = user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/' ? user->pw_dir : nullptr;
    }
    return home != nullptr ? DataPlace{home, std::string(home) + "/.local/share/scorvane"} : DataPlace{};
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

// The deepest folder from top down to folder that this user can look into, when he cannot use it as
// the key needs: enter it (access X_OK) and, where a folder or the key is to be made in it, write into
// it (W_OK | X_OK). Empty when there is none such: nothing above top, and never the root folder, is
// this user's to put right. st gets what the folder named shows.
std::string folderInTheWay(const std::string& top, const std::string& folder, int access, struct stat& st) {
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
    return deepest;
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

// What is wrong with the key at path in place's folder (error as readKey, makeFolders or makeKey answer
// it; making tells whether it came from making the key) and what to do about it.
std::string keyProblem(const DataPlace& place, const std::string& path, int error, bool make, bool making,
                       const struct stat& st) {
    const std::string& folder = place.folder;
    const std::string quoted = "\"" + path + "\"";
    const std::string cannotBePrivate =
        "its folder \"" + folder +
        "\" cannot keep a private file (its file system ignores a change of mode); set XDG_DATA_HOME to a "
        "folder on a local disk, where the key is private to this user";
    switch (error) {
        case kNotRegular:
            return "is not a regular file; move it away, and the next save in place makes a new key";
        case kWrongLength:
            return "is not a key of 32 bytes; put back this account's key from a backup, or move it away, "
                   "and the next save in place makes a new one";
        case kFolderNotPrivate:
            return "cannot be made: " + cannotBePrivate;
        case kNotPrivate: {
            const bool others = st.st_uid != geteuid();
            const std::string what =
                others ? "belongs to " + UserName(st.st_uid) + ", not to this user" : "may be read by others";
            if (!keepsPrivateFiles(folder)) {
                return what + ", and " + cannotBePrivate;
            }
            // Only root could give this user a key of another's, and it would take that user's away: the
            // key is moved aside under its owner's number instead, where he finds it.
            if (others) {
                return what + "; move it out of the way, keeping it for its owner (mv -n " + quoted + " \"" +
                       path + ".uid" + std::to_string(st.st_uid) +
                       "\"), and the next save in place makes this user's own key";
            }
            // Once another may have read the key, he could write journals that it verifies: the stopped
            // saves that only this key verifies are finished first, and then a new key ends what he learnt.
            return what + ", and a key that others may read proves nothing; make it private (chmod 600 " +
                   quoted +
                   "); if another user could have read it, once it is private open the files of this "
                   "account's stopped saves first, then move it out of the way, keeping it (mv -n " +
                   quoted + " \"" + path + ".exposed\"), so that the next save in place makes a new key";
        }
        default:
            break;
    }
    const std::string cannot = std::string("cannot be ") + (make ? "made or read" : "read");
    struct stat folderSt {};
    const std::string inTheWay =
        error == EACCES ? folderInTheWay(place.top, folder, making ? W_OK | X_OK : X_OK, folderSt) : "";
    if (inTheWay.empty()) {
        return cannot + " (" + std::strerror(error) + ")";
    }
    const std::string quotedFolder = "\"" + inTheWay + "\"";
    if (folderSt.st_uid == geteuid()) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(folderSt.st_mode & 07777));
        return cannot + ": its folder " + quotedFolder + " cannot be entered or written by this user (mode " +
               mode + "); make it usable again (chmod u+rwx " + quotedFolder + ")";
    }
    // A folder made for this user by another (a program run with sudo makes root's): only root can hand
    // it over.
    return cannot + ": its folder " + quotedFolder + " belongs to " + UserName(folderSt.st_uid) +
           " and cannot be entered or written by this user; as root, give it to this user (chown " +
           chownName(geteuid()) + " " + quotedFolder +
           "), or set XDG_DATA_HOME to a folder of this user's on a local disk";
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
