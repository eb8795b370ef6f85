#include "platform/save/journalkey.h"

#include <dirent.h>
#include <fcntl.h>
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

#include "platform/save/account.h"
#include "platform/save/durablename.h"
#include "platform/save/journalkeyadvice.h"
#include "platform/sys/fileio.h"

namespace {

constexpr const char* kKeyName = "journal.key";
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
    const std::string home = AccountHome();
    if (!home.empty() && named != nullptr) {
        *named = "this account's home (\"" + home + "\")";
    }
    return home;
}

// The absolute path without the empty and "." names that a trailing '/', "//" or "/./" leave, which
// name no folder of their own: each name of the way to the key is then one folder. ".." stays, since a
// link before it decides where it leads. "/" stays "/".
std::string withoutEmptyNames(const std::string& path) {
    std::string clean;
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t next = std::min(path.find('/', at), path.size());
        const std::string_view name = std::string_view(path).substr(at, next - at);
        if (!name.empty() && name != ".") {
            clean += "/";
            clean += name;
        }
        at = next + 1;
    }
    return clean.empty() ? "/" : clean;
}

DataPlace dataPlace() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
        const std::string home = homeFolder();
        const std::string top = withoutEmptyNames(data);
        return {top, (top == "/" ? "" : top) + "/scorvane", "XDG_DATA_HOME (\"" + std::string(data) + "\")",
                home.empty() ? home : withoutEmptyNames(home)};
    }
    DataPlace place;
    place.top = homeFolder(&place.named);
    if (!place.top.empty()) {
        place.top = withoutEmptyNames(place.top);
        place.folder = (place.top == "/" ? "" : place.top) + "/.local/share/scorvane";
    }
    place.home = place.top;
    return place;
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

// Whether st is a file that only this user may read: what a key must be.
bool isPrivate(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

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
        MakeNameDurable(path);
    }
    return error;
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
        return std::string(
                   "this user has no home folder to keep the key of his journals in; set "
                   "XDG_DATA_HOME to ") +
               kLastingFolder;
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
    const bool keepsPrivate = error != kNotPrivate || keepsPrivateFiles(folder);
    return "the key of this user's journals, \"" + path + "\", " +
           KeyProblem(place, path, error, make, making, st, keepsPrivate);
}

std::vector<EarlierKey> EarlierKeysOfThisAccount() {
    std::vector<EarlierKey> keys;
    if (const std::string home = homeFolder(); !home.empty()) {
        for (const std::string& name : namesBeginningWith(home, kOwnKeyFolder)) {
            addEarlierKey(keys, home + "/" + name + "/scorvane/" + kKeyName, false);
        }
    }
    if (const std::string folder = dataPlace().folder; !folder.empty()) {
        const std::string exposed = std::string(kKeyName) + kExposedKey;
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
