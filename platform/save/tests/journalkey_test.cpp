// The key of a user's journals as a save in place meets it: the folders made for it stay usable under
// any umask; a folder on its way that the user cannot use, and a key at its name that is not his own
// private one, are named with what to do, and doing it, as written, lets the next save through without
// losing a key or taking anyone's folders; the keys this account moved aside are found again.
#include "platform/save/journalkey.h"
#include "platform/save/journalkeyadvice.h"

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
                ? pasted::PasteAs(0, {}, command.text, shell.home, shell.tmp)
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

// What root is told to run to give the saver the folder of root's that names lead to from his home, and
// every folder of root's below it.
std::string givenByRoot(const std::string& home, const std::vector<std::string>& names) {
    std::string command = std::string("perl -MFcntl -MErrno -e '") + kGiveRootsFolders + "' " +
                          std::to_string(kSaver) + " '" + home + "'";
    for (const std::string& name : names) {
        command += " '" + name + "'";
    }
    return "as root, give this user the first folder of root's on the key's way and every folder of root's "
           "below it, and nothing else (" +
           command + "), or set XDG_DATA_HOME to a folder of this user's on a local disk";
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
    // Root reaches root's folder from the home.
    const auto roots = [&](const char* home, const std::string& folder,
                           const std::vector<std::string>& names) {
        return "cannot be made or read: its folder \"" + under(home, folder) +
               "\" belongs to root and cannot be entered or written by this user; " +
               givenByRoot(homes.file(home), names);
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
               "\" belongs to root and cannot be entered or written by this user" + hidden + "; " +
               givenByRoot(homes.file(home), {".local"});
    };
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
    } cases[] = {
        {"a data folder made by root",
         "home1",
         true,
         false,
         {{".local", 0, 0755}, {".local/share", 0, 0755}, {".local/share/scorvane", 0, 0755}},
         roots("home1", ".local/share/scorvane", {".local"}),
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
         roots("home5", "data", {"data"}),
         "data"},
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
         ".local"},
        {"root's folders down to the data folder, made by this program run through sudo",
         "home9",
         true,
         false,
         {{".local", 0, 0700}, {".local/share", 0, 0700}, {".local/share/scorvane", 0, 0700}},
         rootsDown("home9"),
         ".local"},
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
        const std::string refused = saveWith(home, 022, kNew, dataHome);
        EXPECT_EQ(refused, refusal(key, test.problem));
        EXPECT_TRUE(fileContents(path_) == kOld);
        EXPECT_EQ(journals(), std::vector<std::string>{});

        Shell shell{home, dataHome, test.homeThere ? home : dataHomeFor(homes, "tmp", kSaver)};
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
    } cases[] = {
        {"HOME a link of the saver's to a folder of root's", "link", "link", nullptr, "link"},
        {"~/.local a link of the saver's to a folder of root's", ".local", "", nullptr, ".local"},
        {"XDG_DATA_HOME a folder of root's outside the home", nullptr, "", "", "/"},
        {"XDG_DATA_HOME not there, in a folder of root's", nullptr, "", "/data", nullptr},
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
        const std::string refused = saveWith(home, 022, kNew, dataHome);
        EXPECT_EQ(
            refused,
            refusal(key, folder.empty() ? "cannot be made or read (Permission denied); " + kLastingElsewhere
                                        : "cannot be made or read: " + leadsInto(folder, 0, named)));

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

// Root's one command, pasted once, gives the saver the first folder of root's on the key's way and
// every folder of root's below it (as a program run through sudo leaves ~/.local and ~/.local/share,
// private or open to all), and the save goes through; a file of root's among them (a hard link of one
// of root's files) stays root's, and so do root's folders beside the key's way above the first of them,
// and a disk mounted below. Where the saver swaps a folder on the way, or one above it, for a link to
// root's folders before root's paste, or again and again while it runs (for a link or a hard link of
// root's file), the command gives nothing outside his home and no file. Where he could rename his home
// or a folder above it (a home in a folder that anyone may write, as /tmp, or below a folder of his own
// that he may make writable), or where the way leads onto a disk mounted in his home, root is given no
// command and the saver keeps his key in a folder of his own.
TEST_F(KeyOfASave, RootsOneCommandGivesTheUserHisFoldersAndNothingElse) {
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
    const std::vector<Folder> underHisOwn = {
        {".local", kSaver, 0700}, {".local/share", 0, 0700}, {".local/lib", 0, 0700}};
    enum Twist {
        None,
        SwappedBefore,
        SwappedWhileItRuns,
        DiskBelow,
        BoundBelow,
        TooDeep,
        DiskAtTheStart,
        BoundAtTheStart,
        HomeInAStickyFolder,
        HomeInAFolderOfHis,
        HomeBelowAFolderOfHis,
    };
    const std::vector<std::string> local = {".local"};
    const std::vector<std::string> localShare = {".local", "share"};
    const struct {
        const char* what;
        std::vector<Folder> folders;     // made as root before the save
        const char* named;               // the folder the refusal names, under the home
        bool hides;                      // the folders below it cannot be seen
        std::vector<std::string> names;  // of root's command, from the home
        std::vector<std::string> kept;   // root's folders that stay root's, under the home
        Twist twist = None;
        const char* swapped = nullptr;  // under the home: what the saver swaps
        const char* with = nullptr;     // under the home: what he swaps it with while it runs
    } cases[] = {
        {"~/.local and ~/.local/share private, root's", bySudo, ".local", true, local, {}},
        {"~/.local and ~/.local/share open to all, root's", bySudoOpen, ".local/share", false, local, {}},
        {"root's down to the data folder", byThisProgramUnderSudo, ".local", true, local, {}},
        {"~/.local the saver's, ~/.local/share root's",
         underHisOwn,
         ".local/share",
         true,
         localShare,
         {".local/lib"}},
        {"a disk mounted below root's folders",
         bySudo,
         ".local",
         true,
         local,
         {".local/share/disk", ".local/share/disk/inner"},
         DiskBelow},
        {"a folder of root's outside the home bound below root's folders",
         bySudo,
         ".local",
         true,
         local,
         {".local/share/bound"},
         BoundBelow},
        {"a tree deeper than root's command may open", bySudo, ".local", true, local, {}, TooDeep},
        {"a folder of root's outside the home bound at ~/.local",
         bySudo,
         ".local/share",
         true,
         {},
         {".local"},
         BoundAtTheStart},
        {"root's ~/.local swapped for a link", bySudo, ".local", true, local, {}, SwappedBefore, ".local"},
        {"the saver's ~/.local swapped for a link",
         underHisOwn,
         ".local/share",
         true,
         localShare,
         {},
         SwappedBefore,
         ".local"},
        {"root's ~/.local/share swapped for a link",
         underHisOwn,
         ".local/share",
         true,
         localShare,
         {},
         SwappedBefore,
         ".local/share"},
        {"root's ~/.local swapped with a hard link of root's file while it runs",
         bySudo,
         ".local",
         true,
         local,
         {},
         SwappedWhileItRuns,
         ".local",
         "hard"},
        {"the saver's ~/.local swapped with a link to root's folders while it runs",
         underHisOwn,
         ".local/share",
         true,
         localShare,
         {},
         SwappedWhileItRuns,
         ".local",
         "soft"},
        {"root's ~/.local/share swapped with a link to root's folders while it runs",
         underHisOwn,
         ".local/share",
         true,
         localShare,
         {},
         SwappedWhileItRuns,
         ".local/share",
         ".local/soft"},
        {"a disk of root's mounted at ~/.local", bySudo, ".local", true, {}, {".local"}, DiskAtTheStart},
        {"a home in a folder that anyone may write",
         bySudo,
         ".local",
         true,
         {},
         {".local"},
         HomeInAStickyFolder},
        {"a home in a folder of the saver's that he may not write",
         bySudo,
         ".local",
         true,
         {},
         {".local"},
         HomeInAFolderOfHis},
        {"a home below a folder of the saver's",
         bySudo,
         ".local",
         true,
         {},
         {".local"},
         HomeBelowAFolderOfHis},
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
        // Root's folders that a link could lead a command to: one on the key's way, and a file.
        const std::string roots = homes.file("etc");
        makeFolder(roots, 0, 0755);
        makeFolder(roots + "/share", 0, 0700);
        makeFolder(roots + "/share/scorvane", 0, 0700);
        putFile(roots + "/passwd", "root's own", 0, 0644);
        std::string parent = homes.path();
        if (test.twist == HomeInAStickyFolder) {
            parent = homes.file("tmp");
            makeFolder(parent, 0, 01777);
        } else if (test.twist == HomeInAFolderOfHis) {
            parent = homes.file("his");
            makeFolder(parent, kSaver, 0555);
        } else if (test.twist == HomeBelowAFolderOfHis) {
            makeFolder(homes.file("his"), kSaver, 0755);
            parent = homes.file("his/roots");
            makeFolder(parent, 0, 0755);
        }
        const std::string home = parent + "/saver";
        makeFolder(home, kSaver, 0700);
        std::optional<MountedDisk> disk;
        for (const Folder& folder : test.folders) {
            makeFolder(home + "/" + folder.path, folder.owner, folder.mode);
            if (folder.path == ".local" && (test.twist == DiskAtTheStart || test.twist == BoundAtTheStart)) {
                disk.emplace(home + "/.local", test.twist == BoundAtTheStart ? roots : "");
            }
        }
        if (test.twist == DiskBelow) {
            makeFolder(home + "/.local/share/disk", 0, 0700);
            disk.emplace(home + "/.local/share/disk");
            if (disk->mounted()) {
                makeFolder(home + "/.local/share/disk/inner", 0, 0700);
            }
        }
        if (test.twist == BoundBelow) {
            makeFolder(home + "/.local/share/bound", 0, 0700);
            disk.emplace(home + "/.local/share/bound", roots + "/share");
        }
        if (disk && !disk->mounted()) {
            std::cout << "Not tried here, this machine mounts no disk for the test: " << test.what << "\n";
            continue;
        }
        if (test.twist == TooDeep) {
            std::string deep = home + "/.local/share";
            for (int level = 0; level < 60; ++level) {
                deep += "/d";
                makeFolder(deep, 0, 0700);
            }
        }
        // A hard link stays on its own disk.
        if (test.twist != DiskAtTheStart && test.twist != BoundAtTheStart) {
            ASSERT_EQ(::link((roots + "/passwd").c_str(), (home + "/.local/share/passwd").c_str()), 0);
        }
        ASSERT_EQ(::link((roots + "/passwd").c_str(), (home + "/hard").c_str()), 0);
        ASSERT_EQ(::symlink(roots.c_str(), (home + "/soft").c_str()), 0);
        ASSERT_EQ(::symlink(roots.c_str(), (home + "/.local/soft").c_str()), 0);
        const std::string rootsTree = treeOf(roots);
        const std::string key = keyIn(home + "/.local/share");

        const std::string refused = saveWith(home, 022, kNew);
        const std::string named = home + "/" + test.named;
        const std::string rootsFolder =
            "cannot be made or read: its folder \"" + named +
            "\" belongs to root and cannot be entered or written by this user" +
            (test.hides ? ", nor can the folders below it on the key's way be reached" : "");
        const std::string advice =
            test.twist == DiskAtTheStart || test.twist == BoundAtTheStart
                ? "cannot be made or read: " + leadsInto(named, 0, "HOME (\"" + home + "\")")
            : test.names.empty()
                ? rootsFolder +
                      "; root is given no command for it, since this user may rename his home "
                      "or a folder above it and so send one elsewhere; " +
                      kLastingElsewhere
                : rootsFolder + "; " + givenByRoot(home, test.names);
        EXPECT_EQ(refused, refusal(key, advice));

        Shell shell{home, "", home};
        std::string printed;
        if (test.twist == SwappedBefore) {
            const std::string swapped = home + "/" + test.swapped;
            ASSERT_EQ(asSaver([&] {
                          return ::rename(swapped.c_str(), (swapped + ".x").c_str()) == 0
                                     ? ::symlink(roots.c_str(), swapped.c_str())
                                     : -1;
                      }),
                      "");
            printed = follow(refused, shell);
        } else if (test.twist == SwappedWhileItRuns) {
            // A race may take many tries: each starts again from the folder at its name, as it was.
            const std::string swapped = home + "/" + test.swapped;
            const std::string with = home + "/" + test.with;
            struct stat before {};
            ASSERT_EQ(::lstat(swapped.c_str(), &before), 0);
            for (int attempt = 0; attempt < 20; ++attempt) {
                {
                    Swapping swapping(swapped, with);
                    printed += follow(refused, shell);
                }
                struct stat st {};
                if (::lstat(swapped.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                    ASSERT_EQ(::renameat2(AT_FDCWD, swapped.c_str(), AT_FDCWD, with.c_str(), RENAME_EXCHANGE),
                              0);
                }
                ASSERT_EQ(::lchown(swapped.c_str(), before.st_uid, before.st_gid), 0);
                ASSERT_TRUE(treeOf(roots) == rootsTree) << "attempt " << attempt << "\n" << printed;
            }
        } else if (test.twist == TooDeep) {
            // Root's command fails where it cannot open a folder, and says so.
            const std::vector<pasted::Command> commands = pasted::CommandsIn(refused);
            ASSERT_EQ(commands.size(), 1u) << refused;
            const pasted::Paste paste =
                pasted::PasteAs(0, {}, "ulimit -n 30; " + commands[0].text, home, home);
            EXPECT_FALSE(paste.succeeded) << paste.said;
            EXPECT_NE(paste.said.find(": Too many open files\n"), std::string::npos) << paste.said;
            continue;
        } else {
            bool succeeded = false;
            printed = follow(refused, shell, &succeeded);
            EXPECT_TRUE(succeeded) << printed;
        }
        EXPECT_TRUE(treeOf(roots) == rootsTree) << "root's folders or file changed\n" << printed;
        for (const std::string& kept : test.kept) {
            EXPECT_EQ(modeAndOwner(home + "/" + kept).substr(5), "0") << kept << " was given\n" << printed;
        }
        if (test.twist == SwappedBefore || test.twist == SwappedWhileItRuns) {
            continue;
        }
        EXPECT_EQ(saveWith(home, 022, kNew, shell.dataHome), "(saved)") << printed;
        EXPECT_TRUE(fileContents(path_) == kNew);
        if (!test.names.empty()) {
            for (const Folder& folder : test.folders) {
                const bool kept =
                    std::find(test.kept.begin(), test.kept.end(), folder.path) != test.kept.end();
                EXPECT_EQ(modeAndOwner(home + "/" + folder.path).substr(5),
                          std::to_string(kept || folder.owner != 0 ? folder.owner : kSaver))
                    << folder.path;
            }
        } else {
            EXPECT_TRUE(shell.dataHome.starts_with(home + "/")) << shell.dataHome;
        }
    }
}

// Every command that the key's refusals give, pasted at a bash prompt by the user it addresses (root
// where it says so) in a home of each awkward name, runs nothing of the name, clears the refusal, and
// keeps what it moves aside.
TEST_F(KeyOfASave, TheKeysCommandsRunNothingOfAFoldersName) {
    // One of each command: root's chown, the saver's chmod of a folder and of a key, his mv -n.
    enum Layout { RootsDataFolder, DataFolderLeft0500, KeyOthersMayRead, AnothersKey };
    const struct {
        const char* what;
        Layout layout;
        const char* aside;  // where the advice moves what stood at the key's name, if anywhere
    } refusals[] = {
        {"a data folder made by root", RootsDataFolder, nullptr},
        {"a data folder of the saver's left 0500", DataFolderLeft0500, nullptr},
        {"the saver's key that others may read", KeyOthersMayRead, ".exposed"},
        {"another user's key", AnothersKey, ".uid4243"},
    };
    TempFolder homes;
    ASSERT_EQ(::chmod(homes.path().c_str(), 0755), 0);
    int number = 0;
    for (const std::string& name : pasted::kAwkwardNames) {
        for (const auto& test : refusals) {
            SCOPED_TRACE(name + ": " + test.what);
            SetUp();
            const std::string parent = homes.file(std::to_string(++number));
            makeFolder(parent, 0, 0755);
            const std::string home = parent + "/" + name;
            makeFolder(home, kSaver, 0700);
            makeFolder(home + "/.local", kSaver, 0700);
            makeFolder(home + "/.local/share", kSaver, 0700);
            const std::string data = home + "/.local/share/scorvane";
            makeFolder(data, test.layout == RootsDataFolder ? 0 : kSaver,
                       test.layout == DataFolderLeft0500 ? 0500
                       : test.layout == RootsDataFolder  ? 0755
                                                         : 0700);
            const std::string key = keyIn(home + "/.local/share");
            if (test.layout == KeyOthersMayRead) {
                ASSERT_EQ(saveWith(home, 022, kNew), "(saved)");
                SetUp();
                ASSERT_EQ(::chmod(key.c_str(), 0644), 0);
            } else if (test.layout == AnothersKey) {
                putFile(key, PatternedBytes(32, 29), kSecond, 0600);
            }
            const std::string before = fileContents(key);

            const std::string refused = saveWith(home, 022, kNew);
            ASSERT_TRUE(refused.starts_with(refusal(key, ""))) << refused;
            ASSERT_FALSE(pasted::CommandsIn(refused).empty()) << refused;
            Shell shell{home, "", home};
            const std::string printed = follow(refused, shell);
            EXPECT_FALSE(pasted::somethingRan({home, parent})) << refused;
            EXPECT_EQ(saveWith(home, 022, kNew), "(saved)") << refused << "\n" << printed;
            EXPECT_TRUE(fileContents(path_) == kNew);
            EXPECT_EQ(modeAndOwner(key), "0600 " + std::to_string(kSaver));
            if (test.aside != nullptr) {
                EXPECT_TRUE(fileContents(key + test.aside) == before);
            }
        }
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
