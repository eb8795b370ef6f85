// The key of a user's journals as a save in place meets it: the folders made for it stay usable under
// any umask; a folder on its way that the user cannot use, and a key at its name that is not his own
// private one, are named with what to do, and doing it, as written, lets the next save through without
// losing a key or taking anyone's folders; the keys this account moved aside are found again.
#include "platform/save/journalkey.h"
#include "platform/save/accounthome.h"
#include "platform/save/journalkeyadvice.h"

#include <glob.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/save/tests/pasted.h"
#include "platform/save/tests/savedbytes.h"
#include "platform/save/tests/stoppedsave.h"
#include "platform/sys/folders.h"
#include "platform/sys/shellword.h"
#include "platform/sys/testing/asuser.h"
#include "platform/sys/tests/commandoutput.h"
#include "platform/sys/tests/tempfolder.h"

using namespace stoppedsave;

namespace {

class KeyOfASave : public StoppedSave {
  protected:
    // The saver's save of bytes to the file, with home as his home and no XDG_DATA_HOME, or with
    // dataHome as his XDG_DATA_HOME when it is given, under umask mask.
    std::string saveWith(const std::string& home, mode_t mask, const std::string& bytes,
                         const std::string& dataHome = "") const {
        return saveAsWith(kSaver, home, mask, bytes, dataHome);
    }
    // The same save as user.
    std::string saveAsWith(uid_t user, const std::string& home, mode_t mask, const std::string& bytes,
                           const std::string& dataHome = "") const {
        return AnswerAsUser(user, kStaffOnly, [&] {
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

// Puts bytes at path as root, owned by owner, with mode.
void putFile(const std::string& path, const std::string& bytes, uid_t owner, mode_t mode) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// Folder and every name under it with its mode and owner, and a file's bytes besides: what shows that
// nothing there was handed over, moved or written.
std::string treeOf(const std::string& folder) {
    std::vector<std::string> names = {folder + " " + modeAndOwner(folder)};
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
        const std::string path = entry.path().string();
        names.push_back(path + " " + modeAndOwner(path) +
                        (entry.is_regular_file() ? " " + fileContents(path) : ""));
    }
    std::sort(names.begin(), names.end());
    std::string tree;
    for (const std::string& name : names) {
        tree += name + "\n";
    }
    return tree;
}

// The shell that the saver starts the program from: his HOME, his XDG_DATA_HOME when one is set, and
// tmp, where mktemp makes its folders (TMPDIR), so that they go with the test's own folder.
struct Shell {
    std::string home;
    std::string dataHome;
    std::string tmp;
    std::string rootsPrefix = "";  // what a paste of root's begins with (SaversAccount::forRoot)
};

// What a command names the lasting folder by that a user without a home of his own is to choose.
const std::string kChosenFolder = "'FOLDER'";

// Pastes the commands of advice as written, each as the user it addresses: root, or the saver in
// shell, whose XDG_DATA_HOME then holds what they exported. Where the saver is to choose a lasting
// folder of his own, he makes "lasting" in tmp and names it. Answers what the shell printed, for a
// failure's message, and tells in succeeded whether every command succeeded.
std::string follow(const std::string& advice, Shell& shell, bool* succeeded = nullptr) {
    std::string printed;
    if (succeeded != nullptr) {
        *succeeded = true;
    }
    for (pasted::Command command : pasted::CommandsIn(advice)) {
        if (const std::size_t chosen = command.text.find(kChosenFolder); chosen != std::string::npos) {
            const std::string lasting = shell.tmp + "/lasting";
            std::filesystem::create_directory(lasting);
            EXPECT_EQ(::chown(lasting.c_str(), kSaver, kSaver), 0);
            command.text.replace(chosen, kChosenFolder.size(), ShellWord(lasting));
        }
        const pasted::Paste paste =
            command.asRoot
                ? pasted::PasteAs(0, {}, shell.rootsPrefix + command.text, shell.home, shell.tmp)
                : pasted::PasteAs(kSaver, kStaffOnly, command.text, shell.home, shell.tmp, shell.dataHome);
        if (!command.asRoot) {
            shell.dataHome = paste.dataHome;
        }
        if (succeeded != nullptr) {
            *succeeded = *succeeded && paste.succeeded;
        }
        printed += paste.said;
    }
    return printed;
}

const std::string kPointElsewhere = "in the shell that starts the program, point XDG_DATA_HOME at ";

// Where a user without a home of his own (as the test's users are) is told to keep his key: one folder
// that lasts, never a new one in /tmp, which would lose the key that his stopped saves need.
const std::string kLastingElsewhere =
    kPointElsewhere +
    "one lasting folder of this user's own on a local disk, the same at every start (export "
    "XDG_DATA_HOME='FOLDER'), FOLDER being that folder: a stopped save is finished only under the key "
    "kept there, which a folder that a restart clears (in /tmp) or a new one for each shell would lose";

// What the refusals say where the key's way leads through folder, of owner, another account, chosen by
// named (HOME or XDG_DATA_HOME with its value): elsewhere points XDG_DATA_HOME at a folder of his own.
std::string leadsInto(const std::string& folder, uid_t owner, const std::string& named,
                      const std::string& elsewhere = kLastingElsewhere) {
    const std::string name = userName(owner);
    return "its folder \"" + folder + "\" belongs to " + name + ": " + named + " leads into " + name +
           "'s folders, not this user's, and they stay " + name + "'s; " + elsewhere;
}

// DEV:INO of the folder at path, as root's command names the folder that the saver saw there.
std::string seenAt(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// What root is told to run to give the saver the folders of root's on the way that names take from his
// home down to the key's folder, of which he saw the first seen as they are now, and none below them.
std::string givenByRoot(const std::string& home, const std::vector<std::string>& names, std::size_t seen) {
    std::string command = "perl -e '" + std::string(kGiveRootsFolders) + "' " + std::to_string(kSaver) +
                          " '" + home + "' " + seenAt(home);
    std::string path = home;
    for (std::size_t at = 0; at < names.size(); ++at) {
        path += "/" + names[at];
        command += " " + ShellWord(names[at]) + " " + (at < seen ? seenAt(path) : "-");
    }
    return "as root, give this user the folders of root's on the key's way, and nothing else (" + command +
           "), or set XDG_DATA_HOME to a folder of this user's on a local disk";
}

// Gives the saver an account whose home is home, while it lives: the test's users have none. This
// program reads it through its seam, and root's command, which reads the password database, through
// nss_wrapper, with a copy of the database that holds the saver's line.
class SaversAccount {
  public:
    explicit SaversAccount(const std::string& home) : passwd_(folder_.file("passwd")) {
        homeOfTheAccount() = home;
        SetAccountHomeHook([] { return homeOfTheAccount(); });
        std::ifstream database("/etc/passwd");
        std::ofstream(passwd_) << database.rdbuf() << "saver:x:" << kSaver << ":" << kSaver << "::" << home
                               << ":/bin/sh\n";
    }
    ~SaversAccount() { SetAccountHomeHook(nullptr); }
    SaversAccount(const SaversAccount&) = delete;
    SaversAccount& operator=(const SaversAccount&) = delete;

    // What a paste of root's is to begin with, so that what it runs finds the account.
    std::string forRoot() const {
        glob_t found{};
        const bool there = ::glob("/usr/lib/*/libnss_wrapper.so", 0, nullptr, &found) == 0;
        const std::string wrapper = there ? found.gl_pathv[0] : "libnss_wrapper.so";
        ::globfree(&found);
        EXPECT_TRUE(there) << "no libnss_wrapper.so: scripts/deps.sh installs libnss-wrapper";
        return "export LD_PRELOAD=" + wrapper + " NSS_WRAPPER_PASSWD=" + passwd_ +
               " NSS_WRAPPER_GROUP=/etc/group; ";
    }

  private:
    static std::string& homeOfTheAccount() {
        static std::string home;
        return home;
    }
    TempFolder folder_;
    std::string passwd_;
};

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
// folder's chmod, or root's command where root (a program run through sudo) made it in his home; where
// he cannot enter it, the folders below it that he cannot see go in the same command. Doing that, as
// written, once, lets a save through. A folder above the home is not this user's to put right: he is pointed
// elsewhere, as he is where his own key cannot be read until he makes it readable again.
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
               "); make it usable again (chmod u+rwx '" + folder + "')";
    };
    // Root's folder, which root gives (givenByRoot, once the folders are there).
    const auto roots = [&](const char* home, const std::string& folder) {
        return "cannot be made or read: its folder \"" + under(home, folder) +
               "\" belongs to root and cannot be entered or written by this user; ";
    };
    // The folders from ~/.local down to the data folder, quoted for a command.
    const auto localDown = [&](const char* home) {
        const std::string local = under(home, ".local");
        return " '" + local + "' '" + local + "/share' '" + local + "/share/scorvane'";
    };
    const std::string hidden = ", nor can the folders below it on the key's way be reached";
    const auto notThereYet = [](const std::string& command) {
        return ", where " + command +
               " reports any that is not there yet, which the next save in place makes";
    };
    const auto rootsDown = [&](const char* home) {
        return "cannot be made or read: its folder \"" + under(home, ".local") +
               "\" belongs to root and cannot be entered or written by this user" + hidden + "; ";
    };
    const std::vector<std::string> toTheDataFolder = {".local", "share", "scorvane"};
    const auto saversOwnDown = [&](const char* home, const char* mode) {
        return "cannot be made or read: its folder \"" + under(home, ".local") +
               "\" cannot be entered or written by this user (mode " + mode + ")" + hidden +
               "; make them usable again (chmod u+rwx" + localDown(home) + ")" + notThereYet("chmod");
    };
    const std::string& elsewhere = kLastingElsewhere;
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
        std::vector<std::string> rootsWay = {};  // the names of root's command, from the home
        std::size_t seen = 0;                    // how many of them the saver sees
    } cases[] = {
        {"a data folder made by root",
         "home1",
         true,
         false,
         {{".local", 0, 0755}, {".local/share", 0, 0755}, {".local/share/scorvane", 0, 0755}},
         roots("home1", ".local/share/scorvane"),
         ".local/share/scorvane",
         -1,
         toTheDataFolder,
         3},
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
         roots("home5", "data"),
         "data",
         -1,
         {"data", "scorvane"},
         1},
        {"a home that is not there, in a folder of root's",
         "home6",
         false,
         false,
         {},
         "cannot be made or read (Permission denied); " + elsewhere,
         nullptr},
        // Only a key to be made needs its folder written: the folder is not what is in the way.
        {"a key of the saver's that he may not read, in his data folder left 0500",
         "home7",
         true,
         false,
         {saversTree[0], saversTree[1], {".local/share/scorvane", kSaver, 0500}},
         "cannot be made or read: this user may not read it (mode 0200); make it his alone to read and "
         "write (chmod 600 '" +
             under("home7", ".local/share/scorvane/journal.key") + "')",
         nullptr,
         0200},
        {"~/.local and ~/.local/share made root's and private by a program run through sudo",
         "home8",
         true,
         false,
         {{".local", 0, 0700}, {".local/share", 0, 0700}},
         rootsDown("home8"),
         ".local",
         -1,
         toTheDataFolder,
         1},
        {"root's folders down to the data folder, made by this program run through sudo",
         "home9",
         true,
         false,
         {{".local", 0, 0700}, {".local/share", 0, 0700}, {".local/share/scorvane", 0, 0700}},
         rootsDown("home9"),
         ".local",
         -1,
         toTheDataFolder,
         1},
        {"~/.local and ~/.local/share of the saver's left 0600",
         "home10",
         true,
         false,
         {{".local", kSaver, 0600}, {".local/share", kSaver, 0600}},
         saversOwnDown("home10", "0600"),
         ".local"},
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
        const SaversAccount account(home);
        const std::string refused = saveWith(home, 022, kNew, dataHome);
        EXPECT_EQ(refused, refusal(key, test.problem + (test.rootsWay.empty()
                                                            ? ""
                                                            : givenByRoot(home, test.rootsWay, test.seen))));
        EXPECT_TRUE(fileContents(path_) == kOld);
        EXPECT_EQ(journals(), std::vector<std::string>{});

        Shell shell{home, dataHome, test.homeThere ? home : dataHomeFor(homes, "tmp", kSaver),
                    account.forRoot()};
        const std::string printed = follow(refused, shell);
        EXPECT_EQ(saveWith(home, 022, kNew, shell.dataHome), "(saved)") << printed;
        EXPECT_TRUE(fileContents(path_) == kNew);
        EXPECT_EQ(modeAndOwner(keyIn(shell.dataHome.empty() ? home + "/.local/share" : shell.dataHome)),
                  "0600 " + std::to_string(kSaver));
        if (test.named != nullptr) {
            const std::string named = home + "/" + test.named;
            EXPECT_EQ(asSaver([&] { return ::access(named.c_str(), W_OK | X_OK); }), "");
        }
    }
}

// A key at this user's key's name that is not his own private one is refused, with what to do: another
// user's key is moved aside for him, since only root could give it to this user and it would be lost to
// its owner; this user's own key that others may read is made private and, where another may have
// read it, moved aside once the saves it holds are finished. Doing that as written keeps the old key
// and lets the next save make a new one, the second time too: the name the first move took is not
// named again (mv -n would move nothing onto it, and say nothing, and the old key would stay in use).
TEST_F(KeyOfASave, AKeyThatIsNotThisUsersOwnPrivateOneIsNamedWithWhatToDo) {
    TempFolder homes;
    const struct {
        const char* what;
        uid_t owner;
        mode_t mode;
        const char* aside;  // where the advice moves it the first time
        const char* then;   // and the second time
    } cases[] = {
        {"another user's private key", kSecond, 0600, ".uid4243", ".uid4243-1"},
        {"another user's key that others may read", kSecond, 0644, ".uid4243", ".uid4243-1"},
        {"root's key, made through sudo", 0, 0600, ".uid0", ".uid0-1"},
        {"the saver's key that others may read", kSaver, 0644, ".exposed", ".exposed1"},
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
        std::vector<std::string> oldKeys;
        for (const char* suffix : {test.aside, test.then}) {
            SCOPED_TRACE("moved aside before: " + std::to_string(oldKeys.size()));
            const std::string aside = key + suffix;
            if (test.owner == kSaver) {
                // The key that this program made or took last comes to be readable by others.
                ASSERT_EQ(saveWith(home, 022, kNew), "(saved)");
                SetUp();
                oldKeys.push_back(fileContents(key));
                ASSERT_EQ(::chmod(key.c_str(), test.mode), 0);
            } else {
                oldKeys.push_back(PatternedBytes(32, 29 + 2 * static_cast<unsigned>(oldKeys.size())));
                putFile(key, oldKeys.back(), test.owner, test.mode);
            }
            const std::string moveAside = "(mv -n '" + key + "' '" + aside + "')";
            const std::string problem =
                test.owner != kSaver
                    ? "belongs to " + userName(test.owner) +
                          ", not to this user; move it out of the way, keeping it for its owner " +
                          moveAside + ", and the next save in place makes this user's own key"
                    : "may be read by others, and a key that others may read proves nothing; make it private "
                      "(chmod 600 '" +
                          key +
                          "'); if another user could have read it, once it is private open the files of "
                          "this account's stopped saves first, then move it out of the way, keeping it " +
                          moveAside + ", so that the next save in place makes a new key";
            const std::string refused = saveWith(home, 022, kNew);
            EXPECT_EQ(refused, refusal(key, problem));
            EXPECT_TRUE(fileContents(path_) == kOld);

            Shell shell{home, "", home};
            const std::string printed = follow(refused, shell);
            EXPECT_EQ(saveWith(home, 022, kNew), "(saved)") << printed;
            EXPECT_TRUE(fileContents(path_) == kNew);
            EXPECT_EQ(modeAndOwner(key), "0600 " + std::to_string(kSaver));
            EXPECT_TRUE(std::find(oldKeys.begin(), oldKeys.end(), fileContents(key)) == oldKeys.end());
            ASSERT_TRUE(fileContents(aside) == oldKeys.back());
            SetUp();
        }
        EXPECT_TRUE(fileContents(key + test.aside) == oldKeys.front());
    }
}

// Something at the key's name that is no key (a folder, a key cut short) is moved out of the way, kept,
// to a name that is free each time: done as written, the next save makes a new key, the second time too.
TEST_F(KeyOfASave, WhatIsNoKeyAtItsNameGoesAsideToAFreeName) {
    TempFolder homes;
    const struct {
        const char* what;
        bool folder;  // else 5 bytes
        const char* problem;
    } cases[] = {
        {"a folder", true, "is not a regular file; move it out of the way, keeping it"},
        {"a key cut short", false,
         "is not a key of 32 bytes; put back this account's key from a backup, or move it out of the way, "
         "keeping it"},
    };
    int number = 0;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const std::string home = dataHomeFor(homes, "home" + std::to_string(++number), kSaver);
        makeFolder(home + "/.local", kSaver, 0700);
        makeFolder(home + "/.local/share", kSaver, 0700);
        makeFolder(home + "/.local/share/scorvane", kSaver, 0700);
        const std::string key = keyIn(home + "/.local/share");
        for (const std::string round : {"", "1"}) {
            SCOPED_TRACE("round " + round);
            SetUp();
            if (test.folder) {
                makeFolder(key, kSaver, 0700);
            } else {
                putFile(key, "short" + round, kSaver, 0600);
            }
            const std::string aside = key + ".bad" + round;
            const std::string refused = saveWith(home, 022, kNew);
            EXPECT_EQ(refused, refusal(key, std::string(test.problem) + " (mv -n '" + key + "' '" + aside +
                                                "'), and the next save in place makes a new " +
                                                (test.folder ? "key" : "one")));
            Shell shell{home, "", home};
            const std::string printed = follow(refused, shell);
            EXPECT_EQ(saveWith(home, 022, kNew), "(saved)") << printed;
            EXPECT_EQ(modeAndOwner(key), "0600 " + std::to_string(kSaver));
            EXPECT_TRUE(test.folder ? std::filesystem::is_directory(aside)
                                    : fileContents(aside) == "short" + round);
            std::filesystem::remove(key);
        }
    }
}

// HOME or XDG_DATA_HOME that leads into another account's folders (sudo -E -u and su -m keep the
// caller's HOME) meets folders and a key that are not the saver's: the refusal never hands them to him
// nor moves that account's key, but has him keep his own key in a folder of his own. Done as written,
// it lets his save through, and the other account's folders, its key and its own saves stay as they were.
TEST_F(KeyOfASave, AnotherAccountsFoldersOnTheKeysWayStayItsOwn) {
    struct Mode {
        const char* path;  // under the other account's home
        mode_t mode;
    };
    const std::vector<Mode> openToAll = {
        {"", 0755}, {"/.local", 0755}, {"/.local/share", 0755}, {"/.local/share/scorvane", 0755}};
    const struct {
        const char* what;
        uid_t owner;              // whose home it is
        std::vector<Mode> modes;  // given as root once the owner has made its key there
        bool xdg;                 // the saver's XDG_DATA_HOME is that home's ~/.local/share; else HOME is it
        const char* named;        // the folder of the owner's that the refusal names, under its home
        bool key;                 // the refusal is of the key in that folder, else of the folder
    } cases[] = {
        {"a home that only its owner may enter", kSecond, {}, false, "", false},
        {"a home open to all, its folders private", kSecond, {{"", 0755}}, false, "/.local", false},
        {"folders open to all, a private key", kSecond, openToAll, false, "/.local/share/scorvane", true},
        {"XDG_DATA_HOME in its data home, its data folder private",
         kSecond,
         {openToAll[0], openToAll[1], openToAll[2]},
         true,
         "/.local/share/scorvane",
         false},
        {"root's own home", 0, {}, false, "", false},
    };
    int number = 0;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        TempFolder homes;
        const std::string ownersHome = dataHomeFor(homes, "owner" + std::to_string(++number), test.owner);
        const std::string saversHome = dataHomeFor(homes, "saver", kSaver);
        ASSERT_EQ(AnswerAsUser(test.owner,
                               [&] {
                                   ::setenv("HOME", ownersHome.c_str(), 1);
                                   ::unsetenv("XDG_DATA_HOME");
                                   JournalKey made;
                                   return ReadJournalKey(true, made);
                               }),
                  "");
        for (const Mode& mode : test.modes) {
            ASSERT_EQ(::chmod((ownersHome + mode.path).c_str(), mode.mode), 0);
        }
        const std::string ownersKey = keyIn(ownersHome + "/.local/share");
        const std::string ownersTree = treeOf(ownersHome);

        const std::string dataHome = test.xdg ? ownersHome + "/.local/share" : "";
        Shell shell{test.xdg ? saversHome : ownersHome, dataHome, saversHome};
        const std::string named =
            test.xdg ? "XDG_DATA_HOME (\"" + dataHome + "\")" : "HOME (\"" + ownersHome + "\")";
        const std::string leads = leadsInto(ownersHome + test.named, test.owner, named);
        const std::string refused = saveWith(shell.home, 022, kNew, dataHome);
        EXPECT_EQ(refused, refusal(ownersKey, test.key ? "belongs to " + userName(test.owner) +
                                                             ", not to this user; " + leads
                                                       : "cannot be made or read: " + leads));
        const std::string printed = follow(refused, shell);
        EXPECT_TRUE(shell.dataHome.starts_with(saversHome + "/")) << shell.dataHome << printed;
        EXPECT_EQ(saveWith(shell.home, 022, kNew, shell.dataHome), "(saved)") << printed;
        EXPECT_EQ(modeAndOwner(keyIn(shell.dataHome)), "0600 " + std::to_string(kSaver));

        EXPECT_EQ(saveAsWith(test.owner, ownersHome, 022, kLater), "(saved)");
        EXPECT_TRUE(loadAt(path_, test.owner) == kLater);
        EXPECT_TRUE(treeOf(ownersHome) == ownersTree) << "the owner's folders or key changed";
    }
}

// Root is told to give this user only a folder of root's that lies in his own home and is reached
// through no link: chown follows a link, so a HOME that is a link to a folder of root's (a stand-in for
// /etc), a ~/.local that leads there, or a data home outside his home stays root's, and the saver is
// pointed at a folder of his own, as he is where his data home cannot be made. Done as written, his
// save goes through and root's folder is as it was.
TEST_F(KeyOfASave, RootIsNeverToldToGiveAFolderReachedThroughALinkOrOutsideTheHome) {
    const struct {
        const char* what;
        const char* link;      // under the saver's own folder, leading to root's folder; or none
        const char* home;      // HOME, under the saver's own folder
        const char* dataHome;  // XDG_DATA_HOME under root's folder, or none
        const char* named;     // the folder named as root's: under the saver's folder, or "/" + under root's
        bool ownDataHome;      // he is pointed at the data home of his account, which the way avoids
    } cases[] = {
        {"HOME a link of the saver's to a folder of root's", "link", "link", nullptr, "link", true},
        {"~/.local a link of the saver's to a folder of root's", ".local", "", nullptr, ".local", false},
        {"XDG_DATA_HOME a folder of root's outside the home", nullptr, "", "", "/", true},
        {"XDG_DATA_HOME not there, in a folder of root's", nullptr, "", "/data", nullptr, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        TempFolder homes;
        const std::string saversOwn = dataHomeFor(homes, "saver", kSaver);
        const std::string roots = homes.file("etc");
        makeFolder(roots, 0, 0755);
        putFile(roots + "/passwd", "root's own", 0, 0644);
        const std::string rootsTree = treeOf(roots);
        if (test.link != nullptr) {
            const std::string link = saversOwn + "/" + test.link;
            ASSERT_EQ(::symlink(roots.c_str(), link.c_str()), 0);
            ASSERT_EQ(::lchown(link.c_str(), kSaver, kSaver), 0);
        }
        const std::string home = saversOwn + (*test.home != 0 ? "/" + std::string(test.home) : "");
        const std::string dataHome = test.dataHome != nullptr ? roots + test.dataHome : "";
        const std::string key = keyIn(dataHome.empty() ? home + "/.local/share" : dataHome);
        const std::string named =
            dataHome.empty() ? "HOME (\"" + home + "\")" : "XDG_DATA_HOME (\"" + dataHome + "\")";
        const std::string folder = test.named == nullptr ? ""
                                   : *test.named == '/'  ? roots
                                                         : saversOwn + "/" + test.named;
        const SaversAccount account(saversOwn);
        const std::string elsewhere =
            test.ownDataHome ? kPointElsewhere + "a folder of this user's own (export XDG_DATA_HOME='" +
                                   saversOwn + "/.local/share')"
                             : kLastingElsewhere;
        const std::string refused = saveWith(home, 022, kNew, dataHome);
        EXPECT_EQ(refused,
                  refusal(key, folder.empty()
                                   ? "cannot be made or read (Permission denied); " + elsewhere
                                   : "cannot be made or read: " + leadsInto(folder, 0, named, elsewhere)));

        Shell shell{home, dataHome, saversOwn};
        const std::string printed = follow(refused, shell);
        EXPECT_TRUE(shell.dataHome.starts_with(saversOwn + "/")) << shell.dataHome << printed;
        EXPECT_EQ(saveWith(home, 022, kNew, shell.dataHome), "(saved)") << printed;
        EXPECT_EQ(modeAndOwner(keyIn(shell.dataHome)), "0600 " + std::to_string(kSaver));
        EXPECT_TRUE(treeOf(roots) == rootsTree) << "root's folder changed";
    }
}

namespace {

// Whether this file system swaps two names in one step (renameat2's RENAME_EXCHANGE), which the user
// needs to race root's command; tried on two names in folder.
bool swapsNames(const std::string& folder) {
    const std::string a = folder + "/swap-a";
    const std::string b = folder + "/swap-b";
    std::ofstream(a) << "a";
    std::ofstream(b) << "b";
    const bool swapped = ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
    std::filesystem::remove(a);
    std::filesystem::remove(b);
    return swapped;
}

// The saver swapping the names a and b, again and again, while it lives.
class Swapping {
  public:
    Swapping(const std::string& a, const std::string& b) : child_(::fork()) {
        if (child_ == 0) {
            if (!BecomeUser(kSaver, {})) {
                ::_exit(1);
            }
            for (;;) {
                ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
            }
        }
    }
    ~Swapping() {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
    Swapping(const Swapping&) = delete;
    Swapping& operator=(const Swapping&) = delete;

  private:
    pid_t child_;
};

}  // namespace

// A disk, or the folder bound (a bind mount of a folder of the same disk), mounted at a folder while it
// lives, where this machine lets the test mount one.
class MountedDisk {
  public:
    explicit MountedDisk(const std::string& at, const std::string& bound = "")
        : at_(at),
          mounted_(bound.empty() ? ::mount("tmpfs", at.c_str(), "tmpfs", 0, "mode=0700") == 0
                                 : ::mount(bound.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) == 0) {}
    ~MountedDisk() {
        if (mounted_) {
            ::umount2(at_.c_str(), MNT_DETACH);
        }
    }
    MountedDisk(const MountedDisk&) = delete;
    MountedDisk& operator=(const MountedDisk&) = delete;
    bool mounted() const { return mounted_; }

  private:
    std::string at_;
    bool mounted_;
};

namespace {

// Makes the folder at path as root, a team's folder: root's, the staff's, 2775, which a member of the
// staff, the saver among them, may write and move.
void makeTeamFolder(const std::string& path) {
    std::filesystem::create_directory(path);
    ASSERT_EQ(::chown(path.c_str(), 0, kStaff), 0);
    ASSERT_EQ(::chmod(path.c_str(), 02775), 0);
}

// Folders of root's outside the saver's home, which a command sent elsewhere would give him: roots, a
// folder that a link may lead to, with a folder on a way like the key's and a file in it; and team, a
// team's folder in the team's group folder, on the home's disk, holding root's private folder.
struct FoldersOfOthers {
    explicit FoldersOfOthers(const TempFolder& homes)
        : roots(homes.file("etc")), team(homes.file("group/team")) {
        makeFolder(roots, 0, 0755);
        makeFolder(roots + "/share", 0, 0700);
        makeFolder(roots + "/share/scorvane", 0, 0700);
        putFile(roots + "/passwd", "root's own", 0, 0644);
        makeTeamFolder(homes.file("group"));
        makeTeamFolder(team);
        makeFolder(team + "/private", 0, 0700);
        rootsTree = treeOf(roots);
    }
    std::string roots;
    std::string team;
    std::string rootsTree;
};

}  // namespace

// Root's one command, pasted once, gives the saver the folders of root's on his key's way that begin
// directly in the home his account has, down to the key's folder, and the save goes through: as a
// program run through sudo leaves ~/.local and ~/.local/share root's, private or open to all, with
// XDG_DATA_HOME naming ~/.local/share too, or a data home of root's whose name begins with a dash.
// Root's folders beside the way stay root's, and so does a hard link of root's file. Each folder that he
// saw is named with DEV:INO, and the command checks the whole way before it gives anything: where he
// swaps ~/.local for a link or for a team's folder before the paste, or again and again while it runs,
// or where the way is deeper than the command may open, it gives nothing, says which step failed and
// why, and fails; where root made a folder immutable, it gives those above it and no more. Below the
// folders he saw, the way ends at a folder that is not root's alone (one of his own, whose folder of
// root's the next refusal has him move aside himself; one that others may write; a disk, or a folder of
// root's bound from elsewhere, mounted there) or is not a folder: the next refusal names it, for the
// saver to put right himself.
TEST_F(KeyOfASave, RootsOneCommandGivesTheUserTheFoldersOfRootsOnHisKeysWayAndNothingElse) {
    struct Folder {
        std::string path;  // under the home
        uid_t owner;
        mode_t mode;
    };
    const std::vector<Folder> bySudo = {
        {".local", 0, 0700}, {".local/share", 0, 0700}, {".local/lib", 0, 0700}};
    const std::vector<Folder> bySudoOpen = {
        {".local", 0, 0755}, {".local/share", 0, 0755}, {".local/lib", 0, 0755}};
    const std::vector<Folder> byThisProgramUnderSudo = {
        {".local", 0, 0700}, {".local/share", 0, 0700}, {".local/share/scorvane", 0, 0700}};
    enum Twist {
        None,
        TeamFolderSwappedIn,  // for root's ~/.local, before the paste
        LinkSwappedIn,        // for root's ~/.local, before the paste
        SwappedWhileItRuns,   // ~/.local with with, again and again
        DiskOnTheWay,         // at ~/.local/share
        BoundOnTheWay,        // root's folder outside the home, at ~/.local/share
        TooDeep,              // the key's way, for a command that may open 30 files
        Immutable,            // root's ~/.local/share, made so by root before the paste
        WayEnds,              // below the folders he saw, before the key's folder
        FileAtTheEnd,         // a file of root's at the data folder's name, which ends the way too
    };
    const struct {
        const char* what;
        std::vector<Folder> folders;         // made as root before the save
        const char* named;                   // the folder the refusal names, under the home
        bool hides = true;                   // the folders below it cannot be seen
        std::size_t seen = 1;                // how many names of the way the saver sees
        std::vector<std::string> kept = {};  // folders of root's that stay root's, under the home
        Twist twist = None;
        const char* refusedWith = nullptr;    // what root's failed paste says; none: it succeeds
        const char* with = nullptr;           // what ~/.local is swapped with while it runs, under the home
        std::vector<std::string> given = {};  // what a failed paste gave, under the home
        const char* dataHome = nullptr;       // XDG_DATA_HOME under the home
        std::vector<std::string> way = {".local", "share", "scorvane"};  // the names of root's command
    } cases[] = {
        {.what = "~/.local and ~/.local/share private, root's",
         .folders = bySudo,
         .named = ".local",
         .kept = {".local/lib"}},
        {.what = "~/.local and ~/.local/share open to all, root's",
         .folders = bySudoOpen,
         .named = ".local/share",
         .hides = false,
         .seen = 2,
         .kept = {".local/lib"}},
        {.what = "root's down to the data folder", .folders = byThisProgramUnderSudo, .named = ".local"},
        {.what = "XDG_DATA_HOME ~/.local/share, below root's ~/.local",
         .folders = bySudo,
         .named = ".local",
         .kept = {".local/lib"},
         .dataHome = ".local/share"},
        {.what = "XDG_DATA_HOME ~/.local/./share// with empty and '.' names, below root's ~/.local",
         .folders = bySudo,
         .named = ".local",
         .kept = {".local/lib"},
         .dataHome = ".local/./share//"},
        {.what = "a data home of root's whose name begins with a dash",
         .folders = {{"-data", 0, 0700}, {".local", 0, 0700}},
         .named = "-data",
         .kept = {".local"},
         .dataHome = "-data",
         .way = {"-data", "scorvane"}},
        {.what = "a team's folder swapped in for root's ~/.local",
         .folders = byThisProgramUnderSudo,
         .named = ".local",
         .kept = {".local", ".local/private", ".local.x", ".local.x/share", ".local.x/share/scorvane"},
         .twist = TeamFolderSwappedIn,
         .refusedWith = ".local: is not the folder that the message saw"},
        {.what = "root's ~/.local swapped for a link",
         .folders = bySudo,
         .named = ".local",
         .kept = {".local.x", ".local.x/share"},
         .twist = LinkSwappedIn,
         .refusedWith = ".local: Not a directory"},
        {.what = "root's ~/.local swapped with a hard link of root's file while it runs",
         .folders = bySudo,
         .named = ".local",
         .twist = SwappedWhileItRuns,
         .with = "hard"},
        {.what = "root's ~/.local swapped with a link to root's folders while it runs",
         .folders = bySudo,
         .named = ".local",
         .twist = SwappedWhileItRuns,
         .with = "soft"},
        {.what = "a disk mounted on the key's way below root's folders",
         .folders = bySudo,
         .named = ".local",
         .kept = {".local/share", ".local/lib"},
         .twist = DiskOnTheWay},
        {.what = "a folder of root's outside the home bound on the key's way below root's folders",
         .folders = bySudo,
         .named = ".local",
         .kept = {".local/share", ".local/lib"},
         .twist = BoundOnTheWay},
        {.what = "a way deeper than root's command may open",
         .folders = bySudoOpen,
         .named = nullptr,  // the data home, deep in root's folders open to all
         .hides = false,
         .kept = {".local", ".local/share", ".local/share/d"},
         .twist = TooDeep,
         .refusedWith = "Too many open files"},
        {.what = "a folder of root's that root made immutable",
         .folders = byThisProgramUnderSudo,
         .named = ".local",
         .kept = {".local/share", ".local/share/scorvane"},
         .twist = Immutable,
         .refusedWith = "share: Operation not permitted",
         .given = {".local"}},
        {.what = "a folder of his that he cannot see below root's",
         .folders = {{".local", 0, 0700}, {".local/share", kSaver, 0700}, {".local/share/scorvane", 0, 0700}},
         .named = ".local",
         .kept = {".local/share/scorvane.uid0"},
         .twist = WayEnds},
        {.what = "a folder of root's that others may write, which he cannot see",
         .folders = {{".local", 0, 0700}, {".local/share", 0, 0777}},
         .named = ".local",
         .kept = {".local/share"},
         .twist = WayEnds},
        {.what = "a file of root's at the data folder's name, which he cannot see",
         .folders = {{".local", 0, 0700}, {".local/share", 0, 0700}},
         .named = ".local",
         .twist = FileAtTheEnd},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        TempFolder homes;
        ASSERT_EQ(::chmod(homes.path().c_str(), 0755), 0);
        if (test.twist == SwappedWhileItRuns && !swapsNames(homes.path())) {
            std::cout << "Not tried here, this file system swaps no names in one step: " << test.what << "\n";
            continue;
        }
        const FoldersOfOthers others(homes);
        const std::string home = homes.file("saver");
        makeFolder(home, kSaver, 0700);
        const SaversAccount account(home);
        for (const Folder& folder : test.folders) {
            makeFolder(home + "/" + folder.path, folder.owner, folder.mode);
        }
        if (test.twist == FileAtTheEnd) {
            putFile(home + "/.local/share/scorvane", "root's own", 0, 0600);
        }
        std::optional<MountedDisk> disk;
        if (test.twist == DiskOnTheWay || test.twist == BoundOnTheWay) {
            disk.emplace(home + "/.local/share", test.twist == BoundOnTheWay ? others.roots + "/share" : "");
            if (!disk->mounted()) {
                std::cout << "Not tried here, this machine mounts no disk for the test: " << test.what
                          << "\n";
                continue;
            }
        }
        // A hard link of root's file, beside the way; a hard link stays on its own disk.
        ASSERT_EQ(::link((others.roots + "/passwd").c_str(), (home + "/.local/passwd").c_str()), 0);
        std::string dataHome = test.dataHome != nullptr ? home + "/" + test.dataHome : "";
        std::vector<std::string> way = test.way;
        std::size_t seen = test.seen;
        if (test.twist == TooDeep) {
            dataHome = home + "/.local/share";
            way = {".local", "share"};
            for (int level = 0; level < 40; ++level) {
                dataHome += "/d";
                makeFolder(dataHome, 0, 0755);
                way.emplace_back("d");
            }
            seen = way.size();
            way.emplace_back("scorvane");
        }
        ASSERT_EQ(::link((others.roots + "/passwd").c_str(), (home + "/hard").c_str()), 0);
        ASSERT_EQ(::symlink(others.roots.c_str(), (home + "/soft").c_str()), 0);

        const std::string refused = saveWith(home, 022, kNew, dataHome);
        // The refusal names the data home by its names alone.
        std::string namedDataHome = std::filesystem::path(dataHome).lexically_normal().string();
        if (namedDataHome.ends_with('/')) {
            namedDataHome.pop_back();
        }
        EXPECT_EQ(
            refused,
            refusal(keyIn(dataHome.empty() ? home + "/.local/share" : namedDataHome),
                    "cannot be made or read: its folder \"" +
                        (test.named != nullptr ? home + "/" + test.named : dataHome) +
                        "\" belongs to root and cannot be entered or written by this user" +
                        (test.hides ? ", nor can the folders below it on the key's way be reached" : "") +
                        "; " + givenByRoot(home, way, seen)));
        const std::vector<pasted::Command> commands = pasted::CommandsIn(refused);
        ASSERT_EQ(commands.size(), 1u) << refused;
        ASSERT_TRUE(commands[0].asRoot) << refused;
        const std::string rootsPaste = account.forRoot() + commands[0].text;

        // What the saver does between the message and root's paste.
        const auto moved = [&](const std::string& from, const std::string& to) {
            return asSaver([&] { return ::rename(from.c_str(), (home + "/" + to).c_str()); });
        };
        if (test.twist == TeamFolderSwappedIn) {
            ASSERT_EQ(moved(home + "/.local", ".local.x"), "");
            ASSERT_EQ(moved(others.team, ".local"), "");
        } else if (test.twist == LinkSwappedIn) {
            const std::string local = home + "/.local";
            ASSERT_EQ(moved(local, ".local.x"), "");
            ASSERT_EQ(asSaver([&] { return ::symlink(others.roots.c_str(), local.c_str()); }), "");
        } else if (test.twist == SwappedWhileItRuns) {
            // A race may take many tries: each starts again from root's folders as they were, and ends
            // with them given, or refused at ~/.local.
            const std::string local = home + "/.local";
            const std::string with = home + "/" + test.with;
            for (int attempt = 0; attempt < 20; ++attempt) {
                pasted::Paste paste;
                {
                    Swapping swapping(local, with);
                    paste = pasted::PasteAs(0, {}, rootsPaste, home, home);
                }
                struct stat st {};
                if (::lstat(local.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                    ASSERT_EQ(::renameat2(AT_FDCWD, local.c_str(), AT_FDCWD, with.c_str(), RENAME_EXCHANGE),
                              0);
                }
                EXPECT_TRUE(
                    paste.succeeded || paste.said.find(".local: Not a directory\n") != std::string::npos ||
                    paste.said.find(".local: is not the folder that the message saw\n") != std::string::npos)
                    << "attempt " << attempt << "\n"
                    << paste.said;
                ASSERT_TRUE(treeOf(others.roots) == others.rootsTree) << "attempt " << attempt << "\n"
                                                                      << paste.said;
                ASSERT_EQ(modeAndOwner(home + "/hard"), "0644 0");
                for (const Folder& folder : test.folders) {
                    ASSERT_EQ(::chown((home + "/" + folder.path).c_str(), folder.owner, folder.owner), 0);
                }
            }
            continue;
        }

        const std::string immutable = home + "/.local/share";
        if (test.twist == Immutable &&
            CommandOutput("chattr +i " + ShellWord(immutable) + " 2>&1 && echo made") != "made\n") {
            std::cout << "Not tried here, this file system makes no folder immutable: " << test.what << "\n";
            continue;
        }
        const pasted::Paste paste =
            pasted::PasteAs(0, {}, (test.twist == TooDeep ? "ulimit -n 30; " : "") + rootsPaste, home, home);
        if (test.twist == Immutable) {
            CommandOutput("chattr -i " + ShellWord(immutable));
        }
        const std::string& printed = paste.said;
        EXPECT_TRUE(treeOf(others.roots) == others.rootsTree) << "root's folders or file changed\n"
                                                              << printed;
        if (test.refusedWith != nullptr) {
            EXPECT_FALSE(paste.succeeded) << printed;
            EXPECT_NE(printed.find(std::string(test.refusedWith) + "\n"), std::string::npos) << printed;
            for (const std::string& kept : test.kept) {
                EXPECT_EQ(modeAndOwner(home + "/" + kept).substr(5), "0") << kept << " was given\n"
                                                                          << printed;
            }
            for (const std::string& given : test.given) {
                EXPECT_EQ(modeAndOwner(home + "/" + given).substr(5), std::to_string(kSaver)) << given;
            }
            continue;
        }
        EXPECT_TRUE(paste.succeeded) << printed;
        EXPECT_EQ(modeAndOwner(home + "/.local/passwd"), "0644 0");
        Shell shell{home, dataHome, home, account.forRoot()};
        if (test.twist == WayEnds || test.twist == FileAtTheEnd || test.twist == DiskOnTheWay ||
            test.twist == BoundOnTheWay) {
            // Where the next save meets what stood below, its refusal has the saver put it right himself.
            const std::string next = saveWith(home, 022, kNew, dataHome);
            EXPECT_EQ(next.find("as root"), std::string::npos) << next;
            follow(next, shell);
        }
        EXPECT_EQ(saveWith(home, 022, kNew, shell.dataHome), "(saved)") << printed;
        EXPECT_TRUE(fileContents(path_) == kNew);
        for (const Folder& folder : test.folders) {
            const bool kept = std::find(test.kept.begin(), test.kept.end(), folder.path) != test.kept.end();
            EXPECT_EQ(modeAndOwner(home + "/" + folder.path).substr(5),
                      std::to_string(kept || folder.owner != 0 ? folder.owner : kSaver))
                << folder.path;
        }
        for (const std::string& kept : test.kept) {
            EXPECT_EQ(modeAndOwner(home + "/" + kept).substr(5), "0") << kept << " was given\n" << printed;
        }
    }
}

// Where root's folders on the key's way begin in a folder of the saver's own, root gives nothing: such a
// folder of root's may come from anywhere he had a folder of his (one moved in from outside the home,
// holding it), and it is his to move. The refusal has him move the first of them out of the way, keeping
// it for root (making his folder that holds it writable first, where he left it not), and his one paste
// lets the save through. Root's folders stay root's with what they hold, and so does what he moved onto
// the way meanwhile: a team's folder moved into his folder, or into a folder of his swapped in for his
// folder on the way, under the next name of the way. Where others may write a folder of his on the way
// (and so send his command to another's folder), no command moves anything, and he keeps his key in a
// folder of his own.
TEST_F(KeyOfASave, RootsFoldersInAFolderOfTheSaversOwnAreHisToMoveAside) {
    struct Folder {
        std::string path;  // under the home
        uid_t owner;
        mode_t mode;
    };
    const std::vector<Folder> onlyTheDataFolder = {
        {".local", kSaver, 0700}, {".local/share", kSaver, 0700}, {".local/share/scorvane", 0, 0700}};
    const std::vector<Folder> hisBetweenRoots = {
        {".local", 0, 0755}, {".local/share", kSaver, 0700}, {".local/share/scorvane", 0, 0700}};
    enum Twist {
        None,
        Locked,                 // he left the folder that holds it 0555
        OpenToOthers,           // others may write a folder of his on the way: no command
        TeamFolderMovedBeside,  // into his ~/.local/share, before his paste
        OwnFolderSwappedIn,     // his ~/.local/share for a folder of his holding a team's folder "scorvane"
        MovedInFromOutside,     // his "u", holding root's "logs", from a folder anyone may write
    };
    const struct {
        const char* what;
        std::vector<Folder> folders;         // made as root before the save
        const char* named;                   // the folder the refusal names, under the home
        const char* aside;                   // the folder he moves aside, under the home
        bool hides = false;                  // the folders below it cannot be seen
        std::vector<std::string> kept = {};  // folders of root's that stay root's, under the home
        Twist twist = None;
    } cases[] = {
        {.what = "only the data folder root's",
         .folders = onlyTheDataFolder,
         .named = ".local/share/scorvane",
         .aside = ".local/share/scorvane",
         .kept = {".local/share/scorvane.uid0"}},
        {.what = "~/.local his, ~/.local/share root's",
         .folders = {{".local", kSaver, 0700}, {".local/share", 0, 0700}, {".local/lib", 0, 0700}},
         .named = ".local/share",
         .aside = ".local/share",
         .hides = true,
         .kept = {".local/share.uid0", ".local/lib"}},
        {.what = "~/.local his, ~/.local/share and the data folder root's",
         .folders = {{".local", kSaver, 0700}, {".local/share", 0, 0755}, {".local/share/scorvane", 0, 0700}},
         .named = ".local/share/scorvane",
         .aside = ".local/share",
         .kept = {".local/share.uid0", ".local/share.uid0/scorvane"}},
        {.what = "root's ~/.local open, his ~/.local/share, and a team's folder moved into it",
         .folders = hisBetweenRoots,
         .named = ".local/share/scorvane",
         .aside = ".local/share/scorvane",
         .kept = {".local", ".local/share/scorvane.uid0", ".local/share/team", ".local/share/team/private"},
         .twist = TeamFolderMovedBeside},
        {.what = "his ~/.local/share swapped for a folder of his holding a team's folder named scorvane",
         .folders = onlyTheDataFolder,
         .named = ".local/share/scorvane",
         .aside = ".local/share/scorvane",
         .kept = {".local/share.x/scorvane", ".local/share/scorvane.uid0",
                  ".local/share/scorvane.uid0/private"},
         .twist = OwnFolderSwappedIn},
        {.what = "a folder of his moved in from outside the home, holding root's folder",
         .folders = {},
         .named = "u/logs",
         .aside = "u/logs",
         .kept = {"u/logs.uid0"},
         .twist = MovedInFromOutside},
        {.what = "only the data folder root's, in a folder of his that he may not write",
         .folders = {{".local", kSaver, 0700},
                     {".local/share", kSaver, 0555},
                     {".local/share/scorvane", 0, 0700}},
         .named = ".local/share/scorvane",
         .aside = ".local/share/scorvane",
         .kept = {".local/share/scorvane.uid0"},
         .twist = Locked},
        {.what = "only the data folder root's, in a folder of his that others may write",
         .folders = {{".local", kSaver, 0777},
                     {".local/share", kSaver, 0700},
                     {".local/share/scorvane", 0, 0700}},
         .named = ".local/share/scorvane",
         .aside = ".local/share/scorvane",
         .kept = {".local/share/scorvane"},
         .twist = OpenToOthers},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        TempFolder homes;
        ASSERT_EQ(::chmod(homes.path().c_str(), 0755), 0);
        const FoldersOfOthers others(homes);
        const std::string home = homes.file("saver");
        makeFolder(home, kSaver, 0700);
        const SaversAccount account(home);
        for (const Folder& folder : test.folders) {
            makeFolder(home + "/" + folder.path, folder.owner, folder.mode);
        }
        const auto moved = [&](const std::string& from, const std::string& to) {
            return asSaver([&] { return ::rename(from.c_str(), (home + "/" + to).c_str()); });
        };
        std::string dataHome;
        if (test.twist == MovedInFromOutside) {
            const std::string outside = homes.file("tmp");
            makeFolder(outside, 0, 01777);
            makeFolder(outside + "/u", kSaver, 0700);
            makeFolder(outside + "/u/logs", 0, 0755);
            putFile(outside + "/u/logs/audit.log", "root's own", 0, 0644);
            ASSERT_EQ(moved(outside + "/u", "u"), "");
            dataHome = home + "/u/logs";
        }

        const std::string refused = saveWith(home, 022, kNew, dataHome);
        const std::string named = home + "/" + test.named;
        const std::string aside = home + "/" + test.aside;
        EXPECT_EQ(
            refused,
            refusal(keyIn(dataHome.empty() ? home + "/.local/share" : dataHome),
                    "cannot be made or read: its folder \"" + named +
                        "\" belongs to root and cannot be entered or written by this user" +
                        (test.hides ? ", nor can the folders below it on the key's way be reached" : "") +
                        "; " +
                        (test.twist == OpenToOthers
                             ? "no command is given for it, since users other than this one may rename the "
                               "folders that hold it and so send one elsewhere; " +
                                   kLastingElsewhere
                             : (aside == named ? std::string("it")
                                               : "the folder of root's \"" + aside + "\" that holds it") +
                                   " lies in a folder of this user's own" +
                                   (test.twist == Locked
                                        ? ", which he may not write: make that folder writable (chmod u+w '" +
                                              FolderOfPath(aside) + "'), then move "
                                        : ": move ") +
                                   (aside == named ? "it" : "that") +
                                   " out of the way, keeping it for root (mv -n '" + aside + "' '" + aside +
                                   ".uid0'), and the next save in place makes this user's own")));

        if (test.twist == TeamFolderMovedBeside) {
            ASSERT_EQ(moved(others.team, ".local/share/team"), "");
        } else if (test.twist == OwnFolderSwappedIn) {
            const std::string own = home + "/.local/own";
            ASSERT_EQ(asSaver([&] { return ::mkdir(own.c_str(), 0700); }), "");
            ASSERT_EQ(moved(others.team, ".local/own/scorvane"), "");
            ASSERT_EQ(moved(home + "/.local/share", ".local/share.x"), "");
            ASSERT_EQ(moved(own, ".local/share"), "");
        }
        Shell shell{home, dataHome, home, account.forRoot()};
        bool succeeded = false;
        const std::string printed = follow(refused, shell, &succeeded);
        EXPECT_TRUE(succeeded) << printed;
        EXPECT_EQ(saveWith(home, 022, kNew, shell.dataHome), "(saved)") << printed;
        EXPECT_TRUE(fileContents(path_) == kNew);
        EXPECT_TRUE(treeOf(others.roots) == others.rootsTree) << "root's folders or file changed\n"
                                                              << printed;
        for (const std::string& kept : test.kept) {
            EXPECT_EQ(modeAndOwner(home + "/" + kept).substr(5), "0") << kept << " was given\n" << printed;
        }
        if (test.twist == MovedInFromOutside) {
            EXPECT_EQ(modeAndOwner(home + "/u/logs.uid0/audit.log"), "0644 0");
        }
    }
}

// Where the way to the key could lead root's command out of the home that the saver's account has, root
// is given no command, and the saver is pointed at a folder of his own, where his save then goes
// through; root's folders stay root's. So it is where users other than root may rename his home or a
// folder above it (a home in a folder that anyone may write, as /tmp, or that a group may write, in a
// folder of his that he may not write, which he may make writable, or below a folder of his own); where
// the way leads onto a disk, or a folder of root's bound from elsewhere, mounted in his home, or through
// another user's folder; where a folder of root's on the way may be written by others (a team's folder
// that he moved onto the way before the message, holding root's private folder under the next name of
// the way); and where HOME leads elsewhere than his account's home (a folder of his holding a folder of
// root's, which XDG_DATA_HOME names).
TEST_F(KeyOfASave, RootIsGivenNoCommandWhereTheWayCouldLeadOutOfTheSaversHome) {
    enum Twist {
        HomeInAStickyFolder,
        HomeInAFolderAGroupMayWrite,
        HomeInAFolderOfHis,
        HomeBelowAFolderOfHis,
        AnotherUsersFolderOnTheWay,
        DiskAtTheStart,
        BoundAtTheStart,
        TeamFolderOnTheWay,
        HomeFromHOME,
        HomeFromHOMEDataInTheAccountsHome,
        DotDotBelowRoots,
    };
    const struct {
        const char* what;
        Twist twist;
        const char* named;              // the folder the refusal names, under HOME, or the account's home
        std::vector<std::string> kept;  // folders of root's that stay root's, there too
    } cases[] = {
        {"a home in a folder that anyone may write", HomeInAStickyFolder, ".local", {".local"}},
        {"a home in a folder of root's that a group may write, not his",
         HomeInAFolderAGroupMayWrite,
         ".local",
         {".local"}},
        {"a home in a folder of the saver's that he may not write", HomeInAFolderOfHis, ".local", {".local"}},
        {"another user's folder on the way", AnotherUsersFolderOnTheWay, ".local/share", {".local"}},
        {"a home below a folder of the saver's", HomeBelowAFolderOfHis, ".local", {".local"}},
        {"a disk of root's mounted at ~/.local", DiskAtTheStart, ".local", {".local"}},
        {"a folder of root's outside the home bound at ~/.local",
         BoundAtTheStart,
         ".local/share",
         {".local"}},
        {"a team's folder moved onto the way before the message",
         TeamFolderOnTheWay,
         ".local/share/scorvane",
         {".local/share"}},
        {"HOME a folder of the saver's outside his account's home", HomeFromHOME, "service", {"service"}},
        {"HOME elsewhere than his account's home, XDG_DATA_HOME in it",
         HomeFromHOMEDataInTheAccountsHome,
         "data",
         {"data"}},
        {"XDG_DATA_HOME with a '..' below root's ~/.local, which root's command takes for no name",
         DotDotBelowRoots,
         ".local",
         {".local"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        TempFolder homes;
        ASSERT_EQ(::chmod(homes.path().c_str(), 0755), 0);
        const FoldersOfOthers others(homes);
        std::string parent = homes.path();
        if (test.twist == HomeInAStickyFolder) {
            parent = homes.file("tmp");
            makeFolder(parent, 0, 01777);
        } else if (test.twist == HomeInAFolderAGroupMayWrite) {
            parent = homes.file("shared");
            makeFolder(parent, 0, 0775);
            ASSERT_EQ(::chown(parent.c_str(), 0, kStaff + 100), 0);
        } else if (test.twist == HomeInAFolderOfHis) {
            parent = homes.file("his");
            makeFolder(parent, kSaver, 0555);
        } else if (test.twist == HomeBelowAFolderOfHis) {
            makeFolder(homes.file("his"), kSaver, 0755);
            parent = homes.file("his/roots");
            makeFolder(parent, 0, 0755);
        }
        const std::string accountHome = parent + "/saver";
        makeFolder(accountHome, kSaver, 0700);
        const SaversAccount account(accountHome);
        std::string home = accountHome;
        std::string dataHome;
        std::optional<MountedDisk> disk;
        if (test.twist == HomeFromHOME) {
            home = homes.file("his");
            makeFolder(home, kSaver, 0755);
            makeFolder(home + "/service", 0, 0755);
            makeFolder(home + "/service/private", 0, 0700);
            dataHome = home + "/service";
        } else if (test.twist == HomeFromHOMEDataInTheAccountsHome) {
            home = homes.file("his");
            makeFolder(home, kSaver, 0755);
            dataHome = accountHome + "/data";
            makeFolder(dataHome, 0, 0755);
        } else if (test.twist == TeamFolderOnTheWay) {
            makeFolder(home + "/.local", kSaver, 0700);
            const std::string share = home + "/.local/share";
            ASSERT_EQ(asSaver([&] { return ::rename(others.team.c_str(), share.c_str()); }), "");
            const std::string privateFolder = share + "/private";
            const std::string named = share + "/scorvane";
            ASSERT_EQ(asSaver([&] { return ::rename(privateFolder.c_str(), named.c_str()); }), "");
        } else if (test.twist == DotDotBelowRoots) {
            makeFolder(home + "/.local", 0, 0700);
            dataHome = home + "/.local/x/../share";
        } else if (test.twist == AnotherUsersFolderOnTheWay) {
            makeFolder(home + "/.local", kSecond, 0755);
            makeFolder(home + "/.local/share", 0, 0700);
        } else {
            makeFolder(home + "/.local", 0, 0700);
            if (test.twist == DiskAtTheStart || test.twist == BoundAtTheStart) {
                disk.emplace(home + "/.local", test.twist == BoundAtTheStart ? others.roots : "");
                if (!disk->mounted()) {
                    std::cout << "Not tried here, this machine mounts no disk for the test: " << test.what
                              << "\n";
                    continue;
                }
            } else {
                makeFolder(home + "/.local/share", 0, 0700);
            }
        }
        const std::string base = test.twist == HomeFromHOMEDataInTheAccountsHome ? accountHome : home;
        std::vector<std::string> keptTrees;
        for (const std::string& kept : test.kept) {
            keptTrees.push_back(treeOf(base + "/" + kept));
        }

        const std::string named = base + "/" + test.named;
        const std::string ownDataHome = kPointElsewhere +
                                        "a folder of this user's own (export XDG_DATA_HOME='" + accountHome +
                                        "/.local/share')";
        std::string advice;
        if (test.twist == HomeFromHOME || test.twist == HomeFromHOMEDataInTheAccountsHome) {
            advice = leadsInto(named, 0, "XDG_DATA_HOME (\"" + dataHome + "\")", ownDataHome);
        } else if (test.twist == DotDotBelowRoots) {
            advice = leadsInto(named, 0, "XDG_DATA_HOME (\"" + dataHome + "\")");
        } else if (test.twist == DiskAtTheStart || test.twist == BoundAtTheStart ||
                   test.twist == TeamFolderOnTheWay || test.twist == AnotherUsersFolderOnTheWay) {
            advice = leadsInto(named, 0, "HOME (\"" + home + "\")");
        } else {
            advice =
                "its folder \"" + named +
                "\" belongs to root and cannot be entered or written by this user, nor can the folders below "
                "it on the key's way be reached; root is given no command for it, since users other than "
                "root "
                "may rename his home or a folder above it and so send one elsewhere; " +
                kLastingElsewhere;
        }
        const std::string refused = saveWith(home, 022, kNew, dataHome);
        EXPECT_EQ(refused, refusal(keyIn(dataHome.empty() ? home + "/.local/share" : dataHome),
                                   "cannot be made or read: " + advice));

        Shell shell{home, dataHome, home};
        bool succeeded = false;
        const std::string printed = follow(refused, shell, &succeeded);
        EXPECT_TRUE(succeeded) << printed;
        EXPECT_EQ(saveWith(home, 022, kNew, shell.dataHome), "(saved)") << printed;
        EXPECT_TRUE(fileContents(path_) == kNew);
        EXPECT_TRUE(shell.dataHome.starts_with(home + "/") || shell.dataHome.starts_with(accountHome + "/"))
            << shell.dataHome;
        EXPECT_TRUE(treeOf(others.roots) == others.rootsTree) << "root's folders or file changed\n"
                                                              << printed;
        for (std::size_t at = 0; at < test.kept.size(); ++at) {
            EXPECT_EQ(treeOf(base + "/" + test.kept[at]), keptTrees[at]) << test.kept[at] << " changed\n"
                                                                         << printed;
        }
    }
}

// The message reaches root through the saver, who could change its command: root's command checks what
// it can itself. It gives nothing where the home named is not his account's (a folder of his holding a
// folder of root's), or is his account's but named with the DEV:INO of another folder, where his home is
// not his or lies in a folder that others may write or that root does not own, where a folder named is
// not root's (his own, or another user's team folder moved onto the way) or others may write it (root's
// team folder, with its DEV:INO), or where a name is more than one folder or the home's parent, or the
// arguments do not pair.
TEST_F(KeyOfASave, RootsCommandChecksWhatItCanOfItsArguments) {
    enum Layout {
        HomeNotHisAccounts,       // "his": a folder of his outside his account's home, with root's "service"
        HisAccountsHomesDevIno,   // "his" named with DEV:INO of his account's home
        HomeNotHis,               // his account's home belongs to another user
        HomeInAStickyFolder,      // his account's home, in a folder that anyone may write
        HomeBelowAFolderOfHis,    // his account's home, in a folder of root's in a folder of his
        RootsTeamFolderAtLocal,   // root's ~/.local moved aside, root's team folder in its place
        OthersTeamFolderAtLocal,  // another user's team folder at ~/.local
        HisFolderOnTheWay,        // his ~/.local, root's ~/.local/share
        RootsFolders,             // root's ~/.local and ~/.local/share
        DiskAtLocal,              // a disk of root's mounted at root's ~/.local
        BoundAtLocal,             // a folder of root's outside the home bound at root's ~/.local
    };
    const struct {
        const char* what;
        Layout layout;
        std::vector<std::string> way;   // under the home; each named with its DEV:INO
        const char* refusedWith;        // what root's paste says
        std::vector<std::string> kept;  // folders that keep their owner, under the home
        bool lastPinDropped = false;    // the command ends with a name
    } cases[] = {
        {"a home that is not his account's",
         HomeNotHisAccounts,
         {"service", "private"},
         "is not the home that user 4242 has in the password database",
         {"service", "service/private"}},
        {"another folder of his named with the DEV:INO of his account's home",
         HisAccountsHomesDevIno,
         {"service"},
         "is not the folder that the message saw",
         {"service"}},
        {"an account's home of another user",
         HomeNotHis,
         {".local"},
         "does not belong to user 4242",
         {".local"}},
        {"an account's home in a folder that anyone may write",
         HomeInAStickyFolder,
         {".local"},
         "/saver: lies in a folder that others than root may write",
         {".local"}},
        {"an account's home below a folder of his",
         HomeBelowAFolderOfHis,
         {".local"},
         "/his/roots: lies in a folder that root does not own",
         {".local"}},
        {"a team's folder of root's with its DEV:INO for ~/.local",
         RootsTeamFolderAtLocal,
         {".local", "private"},
         ".local: belongs to root, and others than root may write it",
         {".local", ".local/private", ".local.x"}},
        {"another user's team folder with its DEV:INO for ~/.local",
         OthersTeamFolderAtLocal,
         {".local", "private"},
         ".local: belongs to user 4243, not to root",
         {".local", ".local/private"}},
        {"a folder of root's in a folder of his",
         HisFolderOnTheWay,
         {".local", "share"},
         ".local: belongs to user 4242, not to root",
         {".local/share"}},
        {"a disk of root's at ~/.local, with its DEV:INO",
         DiskAtLocal,
         {".local"},
         ".local: lies on another disk or mount than the home",
         {".local"}},
        {"a folder of root's outside the home bound at ~/.local, with its DEV:INO",
         BoundAtLocal,
         {".local"},
         ".local: lies on another disk or mount than the home",
         {".local"}},
        {"the home's parent", RootsFolders, {".."}, "..: is not one name", {".local", ".."}},
        {"a name of two folders",
         RootsFolders,
         {".local/share"},
         ".local/share: is not one name",
         {".local"}},
        {"a name without its DEV:INO",
         RootsFolders,
         {".local"},
         "the command: wants a user number, a home, its DEV:INO, and pairs of a name and DEV:INO or -",
         {".local"},
         true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        TempFolder homes;
        ASSERT_EQ(::chmod(homes.path().c_str(), 0755), 0);
        const FoldersOfOthers others(homes);
        std::string parent = homes.path();
        if (test.layout == HomeInAStickyFolder) {
            parent = homes.file("tmp");
            makeFolder(parent, 0, 01777);
        } else if (test.layout == HomeBelowAFolderOfHis) {
            makeFolder(homes.file("his"), kSaver, 0755);
            parent = homes.file("his/roots");
            makeFolder(parent, 0, 0755);
        }
        const std::string accountHome = parent + "/saver";
        makeFolder(accountHome, test.layout == HomeNotHis ? kSecond : kSaver, 0700);
        const SaversAccount account(accountHome);
        std::string home = accountHome;
        const auto asSaverRenames = [&](const std::string& from, const std::string& to) {
            ASSERT_EQ(asSaver([&] { return ::rename(from.c_str(), to.c_str()); }), "");
        };
        switch (test.layout) {
            case HomeNotHisAccounts:
            case HisAccountsHomesDevIno:
                home = homes.file("his");
                makeFolder(home, kSaver, 0755);
                makeFolder(home + "/service", 0, 0755);
                makeFolder(home + "/service/private", 0, 0700);
                break;
            case RootsTeamFolderAtLocal:
                makeFolder(home + "/.local", 0, 0700);
                asSaverRenames(home + "/.local", home + "/.local.x");
                asSaverRenames(others.team, home + "/.local");
                break;
            case OthersTeamFolderAtLocal:
                ASSERT_EQ(::chown(others.team.c_str(), kSecond, kStaff), 0);
                ASSERT_EQ(::chmod(others.team.c_str(), 02775), 0);
                asSaverRenames(others.team, home + "/.local");
                break;
            case HisFolderOnTheWay:
                makeFolder(home + "/.local", kSaver, 0700);
                makeFolder(home + "/.local/share", 0, 0700);
                break;
            default:
                makeFolder(home + "/.local", 0, 0700);
                makeFolder(home + "/.local/share", 0, 0700);
                break;
        }
        std::optional<MountedDisk> disk;
        if (test.layout == DiskAtLocal || test.layout == BoundAtLocal) {
            disk.emplace(home + "/.local", test.layout == BoundAtLocal ? others.roots : "");
            if (!disk->mounted()) {
                std::cout << "Not tried here, this machine mounts no disk for the test: " << test.what
                          << "\n";
                continue;
            }
        }
        std::vector<std::string> owners;
        for (const std::string& kept : test.kept) {
            owners.push_back(modeAndOwner(home + "/" + kept));
        }

        // The command as the saver could write it, with DEV:INO of what stands on the way now.
        std::string command = "perl -e '" + std::string(kGiveRootsFolders) + "' " + std::to_string(kSaver) +
                              " '" + home + "' " +
                              seenAt(test.layout == HisAccountsHomesDevIno ? accountHome : home);
        std::string path = home;
        for (const std::string& name : test.way) {
            path += "/" + name;
            command += " '" + name + "' " + seenAt(path);
        }
        if (test.lastPinDropped) {
            command.erase(command.rfind(' '));
        }
        const pasted::Paste paste = pasted::PasteAs(0, {}, account.forRoot() + command, home, home);
        EXPECT_FALSE(paste.succeeded) << paste.said;
        EXPECT_NE(paste.said.find(std::string(test.refusedWith) + "\n"), std::string::npos) << paste.said;
        for (std::size_t at = 0; at < test.kept.size(); ++at) {
            EXPECT_EQ(modeAndOwner(home + "/" + test.kept[at]), owners[at]) << test.kept[at] << "\n"
                                                                            << paste.said;
        }
        EXPECT_TRUE(treeOf(others.roots) == others.rootsTree) << "root's folders or file changed\n"
                                                              << paste.said;
    }
}

// Root with another account's HOME (sudo -E keeps it) meets that account's key: the key and its folder
// stay that account's, and root is pointed at the data folder of its own home, where its logins keep
// its key.
TEST_F(KeyOfASave, RootWithAnotherAccountsHomeLeavesThatAccountsKeyToIt) {
    TempFolder homes;
    const std::string ownersHome = dataHomeFor(homes, "owner", kSecond);
    const auto readAs = [&](uid_t user) {
        return AnswerAsUser(user, [&] {
            ::setenv("HOME", ownersHome.c_str(), 1);
            ::unsetenv("XDG_DATA_HOME");
            JournalKey key;
            return ReadJournalKey(true, key);
        });
    };
    ASSERT_EQ(readAs(kSecond), "");
    const std::string ownersTree = treeOf(ownersHome);
    const struct passwd* root = ::getpwuid(0);
    ASSERT_NE(root, nullptr);

    const std::string key = keyIn(ownersHome + "/.local/share");
    EXPECT_EQ(readAs(0),
              "the key of this user's journals, \"" + key + "\", belongs to " + userName(kSecond) +
                  ", not to this user; " +
                  leadsInto(ownersHome + "/.local/share/scorvane", kSecond, "HOME (\"" + ownersHome + "\")",
                            kPointElsewhere + "a folder of this user's own (export XDG_DATA_HOME='" +
                                std::string(root->pw_dir) + "/.local/share')"));
    EXPECT_TRUE(treeOf(ownersHome) == ownersTree) << "the owner's folders or key changed";
}

// The keys this account moved aside, as this program's advice and docs/SAVING.md have it do, are found
// where they went: its own key kept aside while a laptop takes a team's (the older fixed folder and
// the folders mktemp names), then the keys that others could read, in the order they went aside. Only
// those names, only regular files of this user's: never another user's key moved aside for him, a
// link, or a key outside the data folder in use.
TEST_F(KeyOfASave, TheEarlierKeysOfThisAccountAreFoundWhereTheyWentAside) {
    enum Kind { SaversFile, Link, Folder, OthersFile };
    const struct {
        const char* path;  // under the saver's home; his XDG_DATA_HOME is "data"
        Kind kind;
        int order;  // where it is listed; -1: not listed
    } cases[] = {
        {"data/scorvane/journal.key", SaversFile, -1},
        {"data/scorvane/journal.key.exposed10", SaversFile, 5},
        {"data/scorvane/journal.key.exposed", SaversFile, 2},
        {"data/scorvane/journal.key.exposed2", SaversFile, 4},
        {"data/scorvane/journal.key.exposed1", SaversFile, 3},
        {"data/scorvane/journal.key.exposed3", Link, -1},
        {"data/scorvane/journal.key.exposed.old", SaversFile, -1},
        {"data/scorvane/journal.key.uid4243", SaversFile, -1},
        {".local/share/scorvane/journal.key.exposed", SaversFile, -1},
        {"scorvane-own-key.Qx81Za/scorvane/journal.key", SaversFile, 1},
        {"scorvane-own-key/scorvane/journal.key", SaversFile, 0},
        {"scorvane-own-key.Bb02Rt/scorvane/journal.key", Folder, -1},
        {"scorvane-own-key.Cc03Su/scorvane/journal.key", OthersFile, -1},
    };
    TempFolder homes;
    const std::string home = dataHomeFor(homes, "home", kSaver);
    std::vector<std::string> listed(std::size(cases));
    for (const auto& test : cases) {
        const std::filesystem::path path = home + "/" + test.path;
        std::filesystem::create_directories(path.parent_path());
        if (test.kind == Folder) {
            std::filesystem::create_directory(path);
        } else if (test.kind == Link) {
            std::filesystem::create_symlink(home + "/data/scorvane/journal.key", path);
        } else {
            std::ofstream(path) << PatternedBytes(32, 29);
        }
        if (test.order >= 0) {
            listed[static_cast<std::size_t>(test.order)] =
                path.string() +
                (std::string(test.path).find(".exposed") != std::string::npos ? " exposed" : "");
        }
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        ASSERT_EQ(::lchown(entry.path().c_str(), kSaver, kSaver), 0);
    }
    for (const auto& test : cases) {
        if (test.kind == OthersFile) {
            ASSERT_EQ(::chown((home + "/" + test.path).c_str(), kSecond, kSecond), 0);
        }
    }
    listed.erase(std::remove(listed.begin(), listed.end(), std::string()), listed.end());

    std::string expected;
    for (const std::string& key : listed) {
        expected += key + "\n";
    }
    EXPECT_EQ(AnswerAsUser(kSaver,
                           [&] {
                               ::setenv("HOME", home.c_str(), 1);
                               ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
                               std::string found;
                               for (const EarlierKey& key : EarlierKeysOfThisAccount()) {
                                   found += key.path + (key.exposed ? " exposed" : "") + "\n";
                               }
                               return found;
                           }),
              expected);
}

// Root's command is the program of its readable source file: Perl accepts that file, and reads the text
// that the messages give, on one line, as the very same program (the parse of each, written back).
TEST(RootsCommand, IsTheProgramOfItsSourceFile) {
    const std::string source = GIVE_ROOTS_FOLDERS_SOURCE;
    int status = -1;
    const std::string checked = CommandOutput("perl -c " + ShellWord(source) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << checked;
    EXPECT_EQ(checked, source + " syntax OK\n");

    TempFolder folder;
    const std::string given = folder.file("given.pl");
    std::ofstream(given) << kGiveRootsFolders;
    EXPECT_EQ(std::string(kGiveRootsFolders).find('\n'), std::string::npos);
    const std::string fromSource = CommandOutput("perl -MO=Deparse " + ShellWord(source) + " 2>/dev/null");
    EXPECT_NE(fromSource.find("chown $uid, -1, $handle"), std::string::npos) << fromSource;
    EXPECT_EQ(CommandOutput("perl -MO=Deparse " + ShellWord(given) + " 2>/dev/null"), fromSource);
}
