// The key of a user's journals as a save in place meets it: the folders made for it stay usable under
// any umask; a folder on its way that the user cannot use, and a key at its name that is not his own
// private one, are named with what to do, and doing it lets the next save through without losing a
// key.
#include "platform/sys/journalkey.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/sys/testing/asuser.h"
#include "platform/sys/tests/savedbytes.h"
#include "platform/sys/tests/stoppedsave.h"
#include "platform/sys/tests/tempfolder.h"

using namespace stoppedsave;

namespace {

class KeyOfASave : public StoppedSave {
  protected:
    // The saver's save of bytes to the file, with home as his home and no XDG_DATA_HOME, or with
    // dataHome as his XDG_DATA_HOME when it is given, under umask mask.
    std::string saveWith(const std::string& home, mode_t mask, const std::string& bytes,
                         const std::string& dataHome = "") const {
        return AnswerAsUser(kSaver, kStaffOnly, [&] {
            ::umask(mask);
            ::setenv("HOME", home.c_str(), 1);
            if (!dataHome.empty()) {
                ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
            }
            return save(path_, bytes);
        });
    }
    std::string refusal(const std::string& key, const std::string& problem) const {
        return "Cannot save \"" + path_ + "\": the key of this user's journals, \"" + key + "\", " + problem;
    }
};

// "" when what the saver does (a system call answering 0 or -1) succeeds, else why not.
std::string asSaver(const std::function<int()>& act) {
    return AnswerAsUser(kSaver, kStaffOnly,
                        [&] { return act() == 0 ? std::string() : std::strerror(errno); });
}

// The mode and owner of path, as "0700 4242"; "missing" when it is not there.
std::string modeAndOwner(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return "missing";
    }
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return std::string(mode) + " " + std::to_string(st.st_uid);
}

// Makes the folder at path as root, owned by owner, with mode.
void makeFolder(const std::string& path, uid_t owner, mode_t mode) {
    std::filesystem::create_directory(path);
    ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

}  // namespace

// Under umask 0277 a folder made 0500 would stop the very first save in place and every later one:
// each folder made on the way to the key is the user's alone and usable, and one that was there
// already keeps its mode.
TEST_F(KeyOfASave, TheFoldersMadeForTheKeyAreUsableUnderAStrictUmask) {
    const struct {
        const char* what;
        const char* localMode;  // of ~/.local when it is there before the first save
    } cases[] = {
        {"a new home", nullptr},
        {"a home with its ~/.local", "0751"},
    };
    TempFolder homes;
    int number = 0;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        const std::string home = dataHomeFor(homes, "home" + std::to_string(++number), kSaver);
        const std::string local = home + "/.local";
        if (test.localMode != nullptr) {
            makeFolder(local, kSaver, static_cast<mode_t>(std::stoul(test.localMode, nullptr, 8)));
        }
        EXPECT_EQ(saveWith(home, 0277, kNew), "(saved)");
        EXPECT_TRUE(fileContents(path_) == kNew);
        const std::string saver = " " + std::to_string(kSaver);
        EXPECT_EQ(modeAndOwner(local), (test.localMode != nullptr ? test.localMode : "0700") + saver);
        EXPECT_EQ(modeAndOwner(local + "/share"), "0700" + saver);
        EXPECT_EQ(modeAndOwner(local + "/share/scorvane"), "0700" + saver);
        EXPECT_EQ(modeAndOwner(local + "/share/scorvane/journal.key"), "0600" + saver);

        EXPECT_EQ(saveWith(home, 022, kLater), "(saved)");
        EXPECT_TRUE(fileContents(path_) == kLater);
    }
}

// A folder on the key's way that the saver cannot enter or write is named, with what to do: his own
// folder's chmod, or root's chown where another user (root under sudo) made it. Doing that lets the
// next save through. A folder above the home is not this user's to put right, and is not named.
TEST_F(KeyOfASave, AFolderOnTheKeysWayThatTheUserCannotUseIsNamedWithWhatToDo) {
    struct Folder {
        std::string path;  // under the home
        uid_t owner;
        mode_t mode;
    };
    TempFolder homes;
    const auto under = [&](const char* home, const std::string& path) {
        return homes.file(home) + "/" + path;
    };
    const auto saversOwn = [](const std::string& folder, const char* mode) {
        return "cannot be made or read: its folder \"" + folder +
               "\" cannot be entered or written by this user (mode " + mode +
               "); make it usable again (chmod u+rwx \"" + folder + "\")";
    };
    const auto roots = [](const std::string& folder) {
        return "cannot be made or read: its folder \"" + folder +
               "\" belongs to root and cannot be entered or written by this user; as root, give it to this "
               "user (chown " +
               chownName(kSaver) + " \"" + folder +
               "\"), or set XDG_DATA_HOME to a folder of this user's on a local disk";
    };
    const std::vector<Folder> saversTree = {{".local", kSaver, 0700}, {".local/share", kSaver, 0700}};
    const struct {
        const char* what;
        const char* home;             // its name in homes
        bool homeThere;               // else the home is missing, in a folder of root's
        bool xdg;                     // the data home is XDG_DATA_HOME, home/data; else ~/.local/share
        std::vector<Folder> folders;  // made as root under the home before the save, top first
        std::string problem;
        const char* named;  // the folder named, under the home, which the advice puts right
        int keyMode = -1;   // of a key of the saver's in the data folder; -1: none
    } cases[] = {
        {"a data folder made by root",
         "home1",
         true,
         false,
         {{".local", 0, 0755}, {".local/share", 0, 0755}, {".local/share/scorvane", 0, 0755}},
         roots(under("home1", ".local/share/scorvane")),
         ".local/share/scorvane"},
        {"~/.local left 0500",
         "home2",
         true,
         false,
         {{".local", kSaver, 0500}},
         saversOwn(under("home2", ".local"), "0500"),
         ".local"},
        {"a data folder of the saver's left 0500",
         "home3",
         true,
         false,
         {saversTree[0], saversTree[1], {".local/share/scorvane", kSaver, 0500}},
         saversOwn(under("home3", ".local/share/scorvane"), "0500"),
         ".local/share/scorvane"},
        {"a data folder of the saver's that cannot be entered",
         "home4",
         true,
         false,
         {saversTree[0], saversTree[1], {".local/share/scorvane", kSaver, 0600}},
         saversOwn(under("home4", ".local/share/scorvane"), "0600"),
         ".local/share/scorvane"},
        {"XDG_DATA_HOME a folder of root's",
         "home5",
         true,
         true,
         {{"data", 0, 0755}},
         roots(under("home5", "data")),
         "data"},
        {"a home that is not there, in a folder of root's",
         "home6",
         false,
         false,
         {},
         "cannot be made or read (Permission denied)",
         nullptr},
        // Only a key to be made needs its folder written: the folder is not what is in the way.
        {"a key of the saver's that he may not read, in his data folder left 0500",
         "home7",
         true,
         false,
         {saversTree[0], saversTree[1], {".local/share/scorvane", kSaver, 0500}},
         "cannot be made or read (Permission denied)",
         nullptr,
         0200},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        const std::string home =
            test.homeThere ? dataHomeFor(homes, test.home, kSaver) : homes.file(test.home);
        for (const Folder& folder : test.folders) {
            makeFolder(home + "/" + folder.path, folder.owner, folder.mode);
        }
        const std::string dataHome = test.xdg ? home + "/data" : "";
        const std::string key = keyIn(test.xdg ? dataHome : home + "/.local/share");
        if (test.keyMode >= 0) {
            std::ofstream(key, std::ios::binary) << PatternedBytes(32, 29);
            ASSERT_EQ(::chown(key.c_str(), kSaver, kSaver), 0);
            ASSERT_EQ(::chmod(key.c_str(), static_cast<mode_t>(test.keyMode)), 0);
        }
        EXPECT_EQ(saveWith(home, 022, kNew, dataHome), refusal(key, test.problem));
        EXPECT_TRUE(fileContents(path_) == kOld);
        EXPECT_EQ(journals(), std::vector<std::string>{});
        if (test.named == nullptr) {
            continue;
        }

        const std::string named = home + "/" + test.named;
        struct stat st {};
        ASSERT_EQ(::stat(named.c_str(), &st), 0);
        if (st.st_uid == kSaver) {
            EXPECT_EQ(asSaver([&] { return ::chmod(named.c_str(), (st.st_mode & 07777) | S_IRWXU); }), "");
        } else {
            ASSERT_EQ(::chown(named.c_str(), kSaver, kSaver), 0);
        }
        EXPECT_EQ(saveWith(home, 022, kNew, dataHome), "(saved)");
        EXPECT_TRUE(fileContents(path_) == kNew);
        EXPECT_EQ(modeAndOwner(key), "0600 " + std::to_string(kSaver));
    }
}

// A key at this user's key's name that is not his own private one is refused, with what to do: another
// user's key is moved aside for him, since only root could give it to this user and it would be lost to
// its owner; this user's own key that others may read is made private and, where another may have
// read it, moved aside once the saves it holds are finished. Doing that keeps the old key and lets the
// next save make a new one.
TEST_F(KeyOfASave, AKeyThatIsNotThisUsersOwnPrivateOneIsNamedWithWhatToDo) {
    TempFolder homes;
    const std::string oldKey = PatternedBytes(32, 29);
    const struct {
        const char* what;
        uid_t owner;
        mode_t mode;
        const char* aside;  // where the advice moves it
    } cases[] = {
        {"another user's private key", kSecond, 0600, ".uid4243"},
        {"another user's key that others may read", kSecond, 0644, ".uid4243"},
        {"the saver's key that others may read", kSaver, 0644, ".exposed"},
    };
    int number = 0;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        const std::string home = dataHomeFor(homes, "home" + std::to_string(++number), kSaver);
        makeFolder(home + "/.local", kSaver, 0700);
        makeFolder(home + "/.local/share", kSaver, 0700);
        makeFolder(home + "/.local/share/scorvane", kSaver, 0700);
        const std::string key = keyIn(home + "/.local/share");
        const std::string aside = key + test.aside;
        std::ofstream(key, std::ios::binary) << oldKey;
        ASSERT_EQ(::chown(key.c_str(), test.owner, test.owner), 0);
        ASSERT_EQ(::chmod(key.c_str(), test.mode), 0);
        const std::string problem =
            test.owner != kSaver
                ? "belongs to " + userName(test.owner) +
                      ", not to this user; move it out of the way, keeping it for its owner (mv -n \"" + key +
                      "\" \"" + aside + "\"), and the next save in place makes this user's own key"
                : "may be read by others, and a key that others may read proves nothing; make it private "
                  "(chmod 600 \"" +
                      key +
                      "\"); if another user could have read it, once it is private open the files of this "
                      "account's stopped saves first, then move it out of the way, keeping it (mv -n \"" +
                      key + "\" \"" + aside + "\"), so that the next save in place makes a new key";
        EXPECT_EQ(saveWith(home, 022, kNew), refusal(key, problem));
        EXPECT_TRUE(fileContents(path_) == kOld);

        if (test.owner == kSaver) {
            EXPECT_EQ(asSaver([&] { return ::chmod(key.c_str(), 0600); }), "");
        }
        EXPECT_EQ(asSaver([&] { return ::rename(key.c_str(), aside.c_str()); }), "");
        EXPECT_EQ(saveWith(home, 022, kNew), "(saved)");
        EXPECT_TRUE(fileContents(path_) == kNew);
        EXPECT_TRUE(fileContents(aside) == oldKey);
        EXPECT_EQ(modeAndOwner(key), "0600 " + std::to_string(kSaver));
        EXPECT_FALSE(fileContents(key) == oldKey);
    }
}
