// The key of a user's journals as a save in place meets it: the folders made for it stay usable under
// any umask; a folder on its way that the user cannot use, and a key at its name that is not his own
// private one, are named with what to do, and doing it, as written, lets the next save through without
// losing a key or taking anyone's folders; the keys this account moved aside are found again.
#include "platform/save/journalkey.h"
#include "platform/save/account.h"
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
#include <sys/xattr.h>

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
#include <sstream>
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

// What root is told to run to make the saver the last folder that names take from his home, below the
// folders of root's that the others name, moving aside root's folder that stands there where moved.
std::string madeByRoot(const std::string& home, const std::vector<std::string>& names, bool moved) {
    std::string command = "perl -e '" + std::string(kMakeKeysFolder) + "' " + std::to_string(kSaver) +
                          " 'saver' '" + home + "' " + seenAt(home);
    std::string path = home;
    for (std::size_t at = 0; at < names.size(); ++at) {
        path += "/" + names[at];
        command += " " + ShellWord(names[at]) + " " + (at + 1 < names.size() || moved ? seenAt(path) : "-");
    }
    return "as root, make saver (user " + std::to_string(kSaver) + ") the folder \"" + path +
           "\" that his key needs, in root's folder" +
           (moved ? ", moving root's folder that stands there aside to a free name" : "") +
           ", which gives him nothing of root's (" + command +
           "), or set XDG_DATA_HOME to a folder of this user's on a local disk";
}

// What the saver is told where he moves root's folder aside himself: aside, which lies in a folder of
// his own (locked: one that he left unwritable) and holds named, or is named itself.
std::string movedBySaver(const std::string& named, const std::string& aside, bool locked = false) {
    const bool itself = aside == named;
    return std::string(itself ? "it" : "the folder of root's \"" + aside + "\" that holds it") +
           " lies in a folder of this user's own" +
           (locked ? ", which he may not write: make that folder writable (chmod u+w '" +
                         FolderOfPath(aside) + "'), then move "
                   : ": move ") +
           (itself ? "it" : "that") + " out of the way, keeping it for root (mv -n '" + aside + "' '" +
           aside + ".uid0'), and the next save in place makes this user's own";
}

// What the refusals say where a move of the saver's could be turned by another user.
const std::string kNoMoveOffered =
    "no command is given for it, since users other than this one may rename the folders that hold it and so "
    "send one elsewhere; ";

// path, with the names that root's folders went aside to (NAME.uid0) read as the names they had.
std::string beforeAside(std::string path) {
    for (std::size_t at = path.find(".uid0"); at != std::string::npos; at = path.find(".uid0")) {
        path.erase(at, 5);
    }
    return path;
}

// What of root's lies in folder: each name with its mode and owner and a file's bytes, a name that one
// of root's went aside to (NAME.uid0) read as the name it had. Equal before and after a paste, it shows
// that everything that was root's stays root's, with its mode, wherever it went.
std::string rootsIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
        const std::string path = entry.path().string();
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && st.st_uid == 0) {
            names.push_back(beforeAside(path) + " " + modeAndOwner(path) +
                            (S_ISREG(st.st_mode) ? " " + fileContents(path) : ""));
        }
    }
    std::sort(names.begin(), names.end());
    std::string listed;
    for (const std::string& name : names) {
        listed += name + "\n";
    }
    return listed;
}

// The files of root's in folder that the saver may read, named as beforeAside has it: a paste must make
// none of them readable.
std::string readableBySaver(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == 0) {
            files.push_back(entry.path().string());
        }
    }
    return AnswerAsUser(kSaver, kStaffOnly, [&] {
        std::string readable;
        for (const std::string& file : files) {
            if (::access(file.c_str(), R_OK) == 0) {
                readable += beforeAside(file) + "\n";
            }
        }
        return readable;
    });
}

// Gives the saver an account whose home is home, while it lives: the test's users have none. This
// program reads it through its seam, and root's command, which reads the password and group databases,
// through nss_wrapper, with copies of them that hold the saver's lines: his own group and the staff.
class SaversAccount {
  public:
    // staff: whether the group database lists him in the staff, as the saver's sessions are.
    explicit SaversAccount(const std::string& home, bool staff = true)
        : passwd_(folder_.file("passwd")), group_(folder_.file("group")) {
        homeOfTheAccount() = home;
        staffOfTheAccount() = staff;
        SetAccountHook([] {
            return Account{
                "saver", kSaver, homeOfTheAccount(),
                staffOfTheAccount() ? std::vector<gid_t>{kSaver, kStaff} : std::vector<gid_t>{kSaver}};
        });
        std::ifstream users("/etc/passwd");
        std::ofstream(passwd_) << users.rdbuf() << "saver:x:" << kSaver << ":" << kSaver << "::" << home
                               << ":/bin/sh\n";
        std::ifstream groups("/etc/group");
        std::ofstream(group_) << groups.rdbuf() << "saver:x:" << kSaver << ":\nscvstaff:x:" << kStaff << ":"
                              << (staff ? "saver" : "") << "\n";
    }
    ~SaversAccount() { SetAccountHook(nullptr); }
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
               " NSS_WRAPPER_GROUP=" + group_ + "; ";
    }

  private:
    static std::string& homeOfTheAccount() {
        static std::string home;
        return home;
    }
    static bool& staffOfTheAccount() {
        static bool staff = true;
        return staff;
    }
    TempFolder folder_;
    std::string passwd_;
    std::string group_;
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
// folder's chmod, where he cannot enter it with the folders below it that he cannot see in the same
// command; where root (a program run through sudo) left it in his home, his own move of root's private
// folder aside, or root's command that makes him the folder his key needs in root's folder open to all,
// and nothing of root's becomes his. Doing that, as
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
    // Root's folder, which root, or the saver, puts right (madeByRoot or movedBySaver, once the folders
    // are there).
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
    enum Who {
        Nobody,      // the problem says it all
        RootMakes,   // the last folder of rootsWay, in root's folder
        RootMoves,   // root's last folder of rootsWay aside, and makes the saver's in its place
        SaverMoves,  // root's last folder of rootsWay aside, himself
    };
    const struct {
        const char* what;
        const char* home;             // its name in homes
        bool homeThere;               // else the home is missing, in a folder of root's
        bool xdg;                     // the data home is XDG_DATA_HOME, home/data; else ~/.local/share
        std::vector<Folder> folders;  // made as root under the home before the save, top first
        std::string problem;
        const char* named;  // the folder named, under the home, which the advice puts right
        int keyMode = -1;   // of a key of the saver's in the data folder; -1: none
        Who who = Nobody;
        std::vector<std::string> rootsWay = {};  // the names that root or the saver acts on, from the home
    } cases[] = {
        {"a data folder made by root",
         "home1",
         true,
         false,
         {{".local", 0, 0755}, {".local/share", 0, 0755}, {".local/share/scorvane", 0, 0755}},
         roots("home1", ".local/share/scorvane"),
         ".local/share/scorvane",
         -1,
         RootMoves,
         toTheDataFolder},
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
         "data/scorvane",
         -1,
         RootMakes,
         {"data", "scorvane"}},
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
         SaverMoves,
         {".local"}},
        {"root's folders down to the data folder, made by this program run through sudo",
         "home9",
         true,
         false,
         {{".local", 0, 0700}, {".local/share", 0, 0700}, {".local/share/scorvane", 0, 0700}},
         rootsDown("home9"),
         ".local",
         -1,
         SaverMoves,
         {".local"}},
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
        std::string aside = home;
        for (const std::string& name : test.rootsWay) {
            aside += "/" + name;
        }
        const std::string what = test.who == SaverMoves ? movedBySaver(aside, aside)
                                 : test.who == Nobody
                                     ? std::string()
                                     : madeByRoot(home, test.rootsWay, test.who == RootMoves);
        EXPECT_EQ(refused, refusal(key, test.problem + what));
        const std::string rootsBefore = test.homeThere ? rootsIn(home) : "";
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
        if (test.homeThere) {
            EXPECT_EQ(rootsIn(home), rootsBefore) << printed;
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

// In a data folder of the saver's that others may write (even a sticky one, where another may put a name
// of his own at the one a move would take), no move aside is offered for what stands at the key's name:
// another user's key, root's, his own that others may read, a folder or a key cut short. He keeps his
// key in a folder of his own instead, which lets his save through, and what stood there stays as it was.
TEST_F(KeyOfASave, NoMoveIsOfferedInADataFolderWhereAnotherUserCouldTurnIt) {
    enum Kind { OthersKey, RootsKey, ExposedKey, Folder, ShortKey };
    const struct {
        const char* what;
        Kind kind;
        const char* problem;
    } cases[] = {
        {"another user's key", OthersKey, "belongs to user 4243, not to this user; "},
        {"root's key", RootsKey, "belongs to root, not to this user; "},
        {"the saver's key that others may read", ExposedKey,
         "may be read by others, and a key that others may read proves nothing; "},
        {"a folder at the key's name", Folder, "is not a regular file; "},
        {"a key cut short", ShortKey, "is not a key of 32 bytes; "},
    };
    TempFolder homes;
    for (const mode_t mode : {0777, 01777}) {
        for (const auto& test : cases) {
            SCOPED_TRACE(std::string(test.what) + (mode == 0777 ? "" : ", sticky"));
            SetUp();
            const std::string home = dataHomeFor(homes, "home" + std::to_string(mode) + test.what, kSaver);
            const std::string dataHome = home + "/data";
            makeFolder(dataHome, kSaver, 0700);
            makeFolder(dataHome + "/scorvane", kSaver, mode);
            const std::string key = keyIn(dataHome);
            if (test.kind == Folder) {
                makeFolder(key, kSaver, 0700);
            } else {
                putFile(key, PatternedBytes(test.kind == ShortKey ? 16 : 32, 29),
                        test.kind == OthersKey  ? kSecond
                        : test.kind == RootsKey ? 0
                                                : kSaver,
                        test.kind == ExposedKey ? 0644 : 0600);
            }
            const std::string before = treeOf(dataHome);
            const std::string refused = saveWith(home, 022, kNew, dataHome);
            EXPECT_EQ(refused, refusal(key, test.problem + kNoMoveOffered + kLastingElsewhere));
            Shell shell{home, dataHome, home};
            const std::string printed = follow(refused, shell);
            EXPECT_EQ(saveWith(home, 022, kNew, shell.dataHome), "(saved)") << printed;
            EXPECT_TRUE(fileContents(path_) == kNew);
            EXPECT_EQ(treeOf(dataHome), before) << printed;
        }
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

// Root is told to make this user a folder only in a folder of root's that lies in his own home and is
// reached through no link, and he is told to move aside only what lies there: a HOME that is a link to a
// folder of root's (a stand-in for /etc), a ~/.local that leads there, or a data home outside his home
// stays root's, and the saver is
// pointed at a folder of his own, as he is where his data home cannot be made. Done as written, his
// save goes through and root's folder is as it was.
TEST_F(KeyOfASave, NothingIsToldOfAFolderOfRootsReachedThroughALinkOrOutsideTheHome) {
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

// Folders of root's outside the saver's home, which a command sent elsewhere would change: roots, a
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

// Root's one command, pasted once, makes the saver the one folder that his key needs, directly in a
// folder of root's on its way in the home his account has, and the save goes through: where a program
// run through sudo left ~/.local and ~/.local/share root's and open to all, the data folder too (with
// root's own key in it), a private folder of root's between them, or only ~/.local, with XDG_DATA_HOME
// naming ~/.local/share too, oddly spelt, or a data home of root's whose name begins with a dash. Root
// makes one folder, the first missing one or one in place of root's folder that goes aside to a free
// name, 0700, the saver's, in his primary group, with no access list and no set-group bit whatever root's
// folder would hand down; everything that was root's stays root's with its mode, and no file of root's
// becomes readable to the saver, even where he renamed root's own folder (~/vault) onto the way before
// the save. Each folder that he saw is named with DEV:INO, and the command checks the whole way before
// it changes anything: where he swaps ~/.local for a link or for a team's folder before the paste, or
// again and again while it runs (with a hard link of root's file, a link to root's folders, or a folder
// of his own that root's folder would be made in), it makes nothing anywhere else, says which step
// failed and why, and fails; where root made the folder that it works in immutable, it changes nothing.
// A way deeper than the command may hold open files for is no obstacle.
TEST_F(KeyOfASave, RootsOneCommandMakesTheKeysFolderAndGivesTheUserNothingOfRoots) {
    struct Folder {
        std::string path;  // under the home
        uid_t owner;
        mode_t mode;
    };
    const std::vector<Folder> openBySudo = {
        {".local", 0, 0755}, {".local/share", 0, 0755}, {".local/lib", 0, 0700}};
    const std::vector<Folder> privateBetween = {{".local", 0, 0755}, {".local/share", 0, 0700}};
    const std::vector<Folder> openDownToTheDataFolder = {
        {".local", 0, 0755}, {".local/share", 0, 0755}, {".local/share/scorvane", 0, 0755}};
    const std::vector<std::string> toTheDataFolder = {".local", "share", "scorvane"};
    enum Twist {
        None,
        RootsKey,             // root's own key in root's data folder
        AccessListAndSetGid,  // root's ~/.local/share 2755, handing down an access list for another user
        VaultRenamed,  // root's own ~/vault, open to all, renamed ~/.local by the saver before the save
        TeamFolderSwappedIn,  // for root's ~/.local, before the paste
        LinkSwappedIn,        // for root's ~/.local, before the paste
        SwappedWhileItRuns,   // ~/.local with `with`, again and again
        Immutable,            // root's ~/.local, made so by root before the paste
        Deep,                 // the key's way 40 folders of root's deep, for a command that may open 30 files
    };
    const struct {
        const char* what;
        std::vector<Folder> folders;         // made as root before the save
        const char* named;                   // the folder the refusal names, under the home
        std::vector<std::string> made = {};  // the names of root's command, from the home
        bool moved = false;                  // root's folder at the last of them goes aside
        bool hides = false;                  // the folders below the one named cannot be seen
        Twist twist = None;
        const char* dataHome = nullptr;     // XDG_DATA_HOME under the home
        const char* refusedWith = nullptr;  // what root's failed paste says; none: it succeeds
        const char* with = nullptr;         // what ~/.local is swapped with while it runs, under the home
    } cases[] = {
        {.what = "~/.local and ~/.local/share open to all, root's",
         .folders = openBySudo,
         .named = ".local/share",
         .made = toTheDataFolder},
        {.what = "root's down to the data folder, open to all",
         .folders = openDownToTheDataFolder,
         .named = ".local/share/scorvane",
         .made = toTheDataFolder,
         .moved = true},
        {.what = "root's down to the data folder, open to all, with root's own key in it",
         .folders = openDownToTheDataFolder,
         .named = ".local/share/scorvane",
         .made = toTheDataFolder,
         .moved = true,
         .twist = RootsKey},
        {.what = "root's down to the data folder, which is private",
         .folders = {{".local", 0, 0755}, {".local/share", 0, 0755}, {".local/share/scorvane", 0, 0700}},
         .named = ".local/share/scorvane",
         .made = toTheDataFolder,
         .moved = true},
        {.what = "a private folder of root's in root's ~/.local",
         .folders = privateBetween,
         .named = ".local/share",
         .made = {".local", "share"},
         .moved = true,
         .hides = true},
        {.what = "only ~/.local root's, open to all",
         .folders = {{".local", 0, 0755}},
         .named = ".local",
         .made = {".local", "share"}},
        {.what = "XDG_DATA_HOME ~/.local/./share// with empty and '.' names, below root's ~/.local",
         .folders = {{".local", 0, 0755}},
         .named = ".local",
         .made = {".local", "share"},
         .dataHome = ".local/./share//"},
        {.what = "a data home of root's whose name begins with a dash",
         .folders = {{"-data", 0, 0755}, {".local", 0, 0700}},
         .named = "-data",
         .made = {"-data", "scorvane"},
         .dataHome = "-data"},
        {.what = "root's folder with a set-group bit that hands down an access list",
         .folders = {{".local", 0, 0755}, {".local/share", 0, 02755}},
         .named = ".local/share",
         .made = toTheDataFolder,
         .twist = AccessListAndSetGid},
        {.what = "root's own folder, open to all, renamed ~/.local by the saver",
         .folders = {{"vault", 0, 0755}},
         .named = ".local",
         .made = {".local", "share"},
         .twist = VaultRenamed},
        {.what = "a team's folder swapped in for root's ~/.local",
         .folders = privateBetween,
         .named = ".local/share",
         .made = {".local", "share"},
         .moved = true,
         .hides = true,
         .twist = TeamFolderSwappedIn,
         .refusedWith = ".local: is not the folder that the message saw"},
        {.what = "root's ~/.local swapped for a link",
         .folders = privateBetween,
         .named = ".local/share",
         .made = {".local", "share"},
         .moved = true,
         .hides = true,
         .twist = LinkSwappedIn,
         .refusedWith = ".local: Not a directory"},
        {.what = "root's ~/.local swapped with a hard link of root's file while it runs",
         .folders = privateBetween,
         .named = ".local/share",
         .made = {".local", "share"},
         .moved = true,
         .hides = true,
         .twist = SwappedWhileItRuns,
         .with = "hard"},
        {.what = "root's ~/.local swapped with a link to root's folders while it runs",
         .folders = privateBetween,
         .named = ".local/share",
         .made = {".local", "share"},
         .moved = true,
         .hides = true,
         .twist = SwappedWhileItRuns,
         .with = "soft"},
        {.what = "root's ~/.local swapped with a folder of his while it runs",
         .folders = privateBetween,
         .named = ".local/share",
         .made = {".local", "share"},
         .moved = true,
         .hides = true,
         .twist = SwappedWhileItRuns,
         .with = "mine"},
        {.what = "a folder of root's that root made immutable",
         .folders = privateBetween,
         .named = ".local/share",
         .made = {".local", "share"},
         .moved = true,
         .hides = true,
         .twist = Immutable,
         .refusedWith = "share: Operation not permitted"},
        {.what = "a way deeper than the command may hold files open for",
         .folders = openBySudo,
         .named = nullptr,  // the data home, deep in root's folders open to all
         .twist = Deep},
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
        const auto moved = [&](const std::string& from, const std::string& to) {
            return asSaver([&] { return ::rename(from.c_str(), (home + "/" + to).c_str()); });
        };
        if (test.twist == RootsKey) {
            putFile(home + "/.local/share/scorvane/journal.key", PatternedBytes(32, 31), 0, 0600);
        } else if (test.twist == VaultRenamed) {
            putFile(home + "/vault/secret", "root's own", 0, 0600);
            ASSERT_EQ(moved(home + "/vault", ".local"), "");
        } else if (test.twist == AccessListAndSetGid &&
                   CommandOutput("setfacl -m d:u:" + std::to_string(kSecond) + ":rwx " +
                                 ShellWord(home + "/.local/share") + " 2>&1 && echo set") != "set\n") {
            std::cout << "Not tried here, this file system keeps no access list: " << test.what << "\n";
            continue;
        }
        // A hard link of root's file, beside the way; a hard link stays on its own disk. A link to root's
        // folders, and a folder of the saver's own.
        ASSERT_EQ(::link((others.roots + "/passwd").c_str(), (home + "/hard").c_str()), 0);
        ASSERT_EQ(::symlink(others.roots.c_str(), (home + "/soft").c_str()), 0);
        makeFolder(home + "/mine", kSaver, 0700);
        std::string dataHome = test.dataHome != nullptr ? home + "/" + test.dataHome : "";
        std::vector<std::string> made = test.made;
        if (test.twist == Deep) {
            dataHome = home + "/.local/share";
            made = {".local", "share"};
            for (int level = 0; level < 40; ++level) {
                dataHome += "/d";
                makeFolder(dataHome, 0, 0755);
                made.emplace_back("d");
            }
            made.emplace_back("scorvane");
        }
        const std::string readable = readableBySaver(home);

        const std::string refused = saveWith(home, 022, kNew, dataHome);
        // The refusal names the data home by its names alone.
        std::string namedDataHome = std::filesystem::path(dataHome).lexically_normal().string();
        if (namedDataHome.ends_with('/')) {
            namedDataHome.pop_back();
        }
        EXPECT_EQ(
            refused,
            refusal(keyIn(dataHome.empty() ? home + "/.local/share" : namedDataHome),
                    (test.twist == RootsKey ? "belongs to root, not to this user; "
                                            : "cannot be made or read: ") +
                        std::string("its folder \"") +
                        (test.named != nullptr ? home + "/" + test.named : dataHome) +
                        "\" belongs to root and cannot be entered or written by this user" +
                        (test.hides ? ", nor can the folders below it on the key's way be reached" : "") +
                        "; " + madeByRoot(home, made, test.moved)));
        const std::vector<pasted::Command> commands = pasted::CommandsIn(refused);
        ASSERT_EQ(commands.size(), 1u) << refused;
        ASSERT_TRUE(commands[0].asRoot) << refused;
        const std::string rootsPaste = account.forRoot() + commands[0].text;

        // What the saver does between the message and root's paste.
        const std::string local = home + "/.local";
        if (test.twist == TeamFolderSwappedIn) {
            ASSERT_EQ(moved(local, ".local.x"), "");
            ASSERT_EQ(moved(others.team, ".local"), "");
        } else if (test.twist == LinkSwappedIn) {
            ASSERT_EQ(moved(local, ".local.x"), "");
            ASSERT_EQ(asSaver([&] { return ::symlink(others.roots.c_str(), local.c_str()); }), "");
        } else if (test.twist == SwappedWhileItRuns) {
            // A race may take many tries: each starts again from root's folders as they were, and ends
            // with the saver's folder made in root's ~/.local, or refused at ~/.local.
            const std::string with = home + "/" + test.with;
            const std::string localSeen = seenAt(local);
            const std::string before = rootsIn(home);
            const std::string mine = treeOf(home + "/mine");
            for (int attempt = 0; attempt < 20; ++attempt) {
                pasted::Paste paste;
                {
                    Swapping swapping(local, with);
                    paste = pasted::PasteAs(0, {}, rootsPaste, home, home);
                }
                if (seenAt(local) != localSeen) {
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
                ASSERT_EQ(treeOf(home + "/mine"), mine) << "attempt " << attempt << "\n" << paste.said;
                if (paste.succeeded) {
                    ASSERT_EQ(modeAndOwner(local + "/share"), "0700 " + std::to_string(kSaver));
                    ASSERT_EQ(::rmdir((local + "/share").c_str()), 0);
                    ASSERT_EQ(::rename((local + "/share.uid0").c_str(), (local + "/share").c_str()), 0);
                }
                ASSERT_EQ(rootsIn(home), before) << "attempt " << attempt << "\n" << paste.said;
            }
            continue;
        }

        if (test.twist == Immutable &&
            CommandOutput("chattr +i " + ShellWord(local) + " 2>&1 && echo made") != "made\n") {
            std::cout << "Not tried here, this file system makes no folder immutable: " << test.what << "\n";
            continue;
        }
        const std::string before = rootsIn(home);
        const std::string treeBefore = treeOf(home);
        const pasted::Paste paste =
            pasted::PasteAs(0, {}, (test.twist == Deep ? "ulimit -n 30; " : "") + rootsPaste, home, home);
        if (test.twist == Immutable) {
            CommandOutput("chattr -i " + ShellWord(local));
        }
        const std::string& printed = paste.said;
        EXPECT_TRUE(treeOf(others.roots) == others.rootsTree) << "root's folders or file changed\n"
                                                              << printed;
        EXPECT_EQ(rootsIn(home), before) << printed;
        EXPECT_EQ(readableBySaver(home), readable) << printed;
        if (test.refusedWith != nullptr) {
            EXPECT_FALSE(paste.succeeded) << printed;
            EXPECT_NE(printed.find(std::string(test.refusedWith) + "\n"), std::string::npos) << printed;
            continue;
        }
        EXPECT_TRUE(paste.succeeded) << printed;
        std::string folder = home;
        for (const std::string& name : made) {
            folder += "/" + name;
        }
        EXPECT_EQ(modeAndOwner(folder), "0700 " + std::to_string(kSaver)) << printed;
        // The one folder made is all that is new in the home: what went aside is what was there.
        std::vector<std::string> added;
        std::istringstream after(beforeAside(treeOf(home)));
        const std::string was = "\n" + beforeAside(treeBefore);
        for (std::string line; std::getline(after, line);) {
            if (was.find("\n" + line + "\n") == std::string::npos) {
                added.push_back(line);
            }
        }
        EXPECT_EQ(added, std::vector<std::string>{folder + " 0700 " + std::to_string(kSaver)}) << printed;
        struct stat st {};
        EXPECT_EQ(::lstat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, kSaver);
        for (const char* list : {"system.posix_acl_access", "system.posix_acl_default"}) {
            EXPECT_LT(::getxattr(folder.c_str(), list, nullptr, 0), 0) << list;
        }
        EXPECT_EQ(saveWith(home, 022, kNew, dataHome), "(saved)") << printed;
        EXPECT_TRUE(fileContents(path_) == kNew);
        EXPECT_EQ(rootsIn(home), before);
        EXPECT_EQ(readableBySaver(home), readable);
        if (test.twist == VaultRenamed) {
            // Renamed back, root's folder holds the saver's, and nothing of root's is his.
            ASSERT_EQ(moved(local, "vault"), "");
            EXPECT_EQ(modeAndOwner(home + "/vault"), "0755 0");
            EXPECT_EQ(modeAndOwner(home + "/vault/secret"), "0600 0");
            EXPECT_EQ(asSaver([&] { return ::access((home + "/vault/secret").c_str(), R_OK); }),
                      "Permission denied");
        }
    }
}

// Where a folder of root's that the saver cannot pass, or root's data folder, lies directly in his home,
// or where root's folders on the key's way begin in a folder of his own, root does nothing: such a folder
// of root's holds nothing he can use, and one in a folder of his may come from anywhere he had a folder
// of his (one moved in from outside the home, holding it). The refusal has him move the first of them out
// of the way, keeping it for root (making his folder that holds it writable first, where he left it not),
// and his one paste lets the save through: where a program run through sudo left ~/.local, share and the
// data folder root's and private (with root's own key in it, too), where ~/.local is root's and private
// over his own share, where only the data folder is root's, and where he renamed root's own private
// ~/vault to ~/.local. Everything that was root's stays root's, with its mode and what it holds, no file
// of root's becomes readable to him, and so it is with what he moved onto the way meanwhile: a team's
// folder moved into his folder, or into a folder of his swapped in for his folder on the way, under the
// next name of the way. Where others may write a folder of his on the way, or the very folder that holds
// what is to move (and so send his command to another's folder), no command moves anything, and he
// keeps his key in a folder of his own: another user's swap before he follows that changes nothing.
TEST_F(KeyOfASave, RootsFoldersThatTheSaverCannotPassInTheHomeOrInAFolderOfHisAreHisToMoveAside) {
    struct Folder {
        std::string path;  // under the home
        uid_t owner;
        mode_t mode;
    };
    const std::vector<Folder> privateBySudo = {
        {".local", 0, 0700}, {".local/share", 0, 0700}, {".local/share/scorvane", 0, 0700}};
    const std::vector<Folder> onlyTheDataFolder = {
        {".local", kSaver, 0700}, {".local/share", kSaver, 0700}, {".local/share/scorvane", 0, 0700}};
    const std::vector<Folder> hisBetweenRoots = {
        {".local", 0, 0755}, {".local/share", kSaver, 0700}, {".local/share/scorvane", 0, 0700}};
    enum Twist {
        None,
        RootsKey,           // root's own key in root's data folder
        VaultRenamed,       // root's own private ~/vault, renamed ~/.local by the saver before the save
        Locked,             // he left the folder that holds it 0555
        OpenToOthers,       // others may write a folder of his on the way: no command
        OpenHolder,         // others may write the folder of his that holds it (XDG_DATA_HOME): no command
        OpenHolderSwapped,  // the same, and another user swaps his folders in there before he follows
        StickyHolder,       // anyone may make names in the folder of his that holds it: no command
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
        {.what = "~/.local, share and the data folder root's and private",
         .folders = privateBySudo,
         .named = ".local",
         .aside = ".local",
         .hides = true},
        {.what = "~/.local, share and the data folder root's and private, with root's own key in it",
         .folders = privateBySudo,
         .named = ".local",
         .aside = ".local",
         .hides = true,
         .twist = RootsKey},
        {.what = "~/.local root's and private, holding his share with root's data folder",
         .folders = {{".local", 0, 0700}, {".local/share", kSaver, 0700}, {".local/share/scorvane", 0, 0700}},
         .named = ".local",
         .aside = ".local",
         .hides = true},
        {.what = "root's own private folder renamed ~/.local",
         .folders = {{"vault", 0, 0700}},
         .named = ".local",
         .aside = ".local",
         .hides = true,
         .twist = VaultRenamed},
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
        {.what = "the data folder root's, in a folder of his that others may write",
         .folders = {{"x", kSaver, 0777}, {"x/scorvane", 0, 0700}},
         .named = "x/scorvane",
         .aside = "x/scorvane",
         .twist = OpenHolder},
        {.what = "the data folder root's, in a folder of his that others may write, swapped by another",
         .folders = {{"x", kSaver, 0777}, {"x/scorvane", 0, 0700}, {".config", kSaver, 0700}},
         .named = "x/scorvane",
         .aside = "x/scorvane",
         .twist = OpenHolderSwapped},
        {.what = "the data folder root's, in a sticky folder of his that anyone may write",
         .folders = {{"x", kSaver, 01777}, {"x/scorvane", 0, 0700}},
         .named = "x/scorvane",
         .aside = "x/scorvane",
         .twist = StickyHolder},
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
        } else if (test.twist == RootsKey) {
            putFile(home + "/.local/share/scorvane/journal.key", PatternedBytes(32, 31), 0, 0600);
        } else if (test.twist == VaultRenamed) {
            putFile(home + "/vault/secret", "root's own", 0, 0600);
            ASSERT_EQ(moved(home + "/vault", ".local"), "");
        } else if (test.twist == OpenHolder || test.twist == OpenHolderSwapped ||
                   test.twist == StickyHolder) {
            dataHome = home + "/x";
        }
        const bool noMove = test.twist == OpenToOthers || test.twist == OpenHolder ||
                            test.twist == OpenHolderSwapped || test.twist == StickyHolder;
        const std::string readable = readableBySaver(home);

        const std::string refused = saveWith(home, 022, kNew, dataHome);
        const std::string named = home + "/" + test.named;
        const std::string aside = home + "/" + test.aside;
        const std::string elsewhere = test.twist == OpenToOthers
                                          ? kLastingElsewhere
                                          : kPointElsewhere +
                                                "a folder of this user's own (export XDG_DATA_HOME='" + home +
                                                "/.local/share')";
        EXPECT_EQ(
            refused,
            refusal(keyIn(dataHome.empty() ? home + "/.local/share" : dataHome),
                    "cannot be made or read: its folder \"" + named +
                        "\" belongs to root and cannot be entered or written by this user" +
                        (test.hides ? ", nor can the folders below it on the key's way be reached" : "") +
                        "; " +
                        (noMove ? kNoMoveOffered + elsewhere
                                : movedBySaver(named, aside, test.twist == Locked))));

        if (test.twist == TeamFolderMovedBeside) {
            ASSERT_EQ(moved(others.team, ".local/share/team"), "");
        } else if (test.twist == OwnFolderSwappedIn) {
            const std::string own = home + "/.local/own";
            ASSERT_EQ(asSaver([&] { return ::mkdir(own.c_str(), 0700); }), "");
            ASSERT_EQ(moved(others.team, ".local/own/scorvane"), "");
            ASSERT_EQ(moved(home + "/.local/share", ".local/share.x"), "");
            ASSERT_EQ(moved(own, ".local/share"), "");
        } else if (test.twist == OpenHolderSwapped) {
            ASSERT_EQ(::chmod(home.c_str(), 0711), 0);
            // Another user moves root's folder aside, puts one of his own in its place and a link to the
            // saver's ~/.config at the name that a move aside would take.
            const std::string x = home + "/x";
            ASSERT_EQ(AnswerAsUser(kSecond, {},
                                   [&] {
                                       return ::rename((x + "/scorvane").c_str(), (x + "/roots").c_str()) ==
                                                          0 &&
                                                      ::mkdir((x + "/scorvane").c_str(), 0700) == 0 &&
                                                      ::symlink((home + "/.config").c_str(),
                                                                (x + "/scorvane.uid0").c_str()) == 0
                                                  ? std::string()
                                                  : std::string(std::strerror(errno));
                                   }),
                      "");
        }
        const std::string before = rootsIn(home);
        const std::string config = treeOf(home + "/.config");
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
        EXPECT_EQ(rootsIn(home), before) << printed;
        EXPECT_EQ(readableBySaver(home), readable) << printed;
        EXPECT_EQ(treeOf(home + "/.config"), config) << printed;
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
// the way); where HOME leads elsewhere than his account's home (a folder of his holding a folder of
// root's, which XDG_DATA_HOME names); where XDG_DATA_HOME holds a ".." or a name longer than the
// system allows, which no command could make; and where root's command, which judges what he can pass
// by his account, could judge a folder otherwise than his save did: one that he passes by a group that
// his account does not list him in, or one with an access list of its own.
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
        NameTooLong,
        GroupOnlyInTheSession,  // root's ~/.local open to the staff, which his account does not list him in
        AccessListOnTheWay,     // root's ~/.local open to all, with an access list of its own
    };
    const struct {
        const char* what;
        Twist twist;
        const char* named;              // the folder the refusal names, under HOME, or the account's home
        std::vector<std::string> kept;  // folders of root's that stay root's, there too
    } cases[] = {
        {"a home in a folder that anyone may write", HomeInAStickyFolder, ".local/share", {".local"}},
        {"a home in a folder of root's that a group may write, not his",
         HomeInAFolderAGroupMayWrite,
         ".local/share",
         {".local"}},
        {"a home in a folder of the saver's that he may not write",
         HomeInAFolderOfHis,
         ".local/share",
         {".local"}},
        {"another user's folder on the way", AnotherUsersFolderOnTheWay, ".local/share", {".local"}},
        {"a home below a folder of the saver's", HomeBelowAFolderOfHis, ".local/share", {".local"}},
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
        {"XDG_DATA_HOME with a name longer than the system allows below root's ~/.local",
         NameTooLong,
         ".local",
         {".local"}},
        {"root's folder that he passes by a group that his account does not have",
         GroupOnlyInTheSession,
         ".local",
         {".local"}},
        {"root's folder with an access list of its own", AccessListOnTheWay, ".local", {".local"}},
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
        const SaversAccount account(accountHome, test.twist != GroupOnlyInTheSession);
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
        } else if (test.twist == NameTooLong) {
            makeFolder(home + "/.local", 0, 0700);
            dataHome = home + "/.local/" + std::string(300, 'n');
        } else if (test.twist == GroupOnlyInTheSession) {
            makeFolder(home + "/.local", 0, 0750);
            ASSERT_EQ(::chown((home + "/.local").c_str(), 0, kStaff), 0);
        } else if (test.twist == AccessListOnTheWay) {
            makeFolder(home + "/.local", 0, 0755);
            if (CommandOutput("setfacl -m u:" + std::to_string(kSecond) + ":rx " +
                              ShellWord(home + "/.local") + " 2>&1 && echo set") != "set\n") {
                std::cout << "Not tried here, this file system keeps no access list: " << test.what << "\n";
                continue;
            }
        } else if (test.twist == AnotherUsersFolderOnTheWay) {
            makeFolder(home + "/.local", kSecond, 0755);
            makeFolder(home + "/.local/share", 0, 0700);
        } else {
            // Root's open ~/.local, and in it root's private share, which root would put right.
            makeFolder(home + "/.local", 0, 0755);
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
        } else if (test.twist == DotDotBelowRoots || test.twist == NameTooLong) {
            advice = leadsInto(named, 0, "XDG_DATA_HOME (\"" + dataHome + "\")");
        } else if (test.twist == DiskAtTheStart || test.twist == BoundAtTheStart ||
                   test.twist == TeamFolderOnTheWay || test.twist == AnotherUsersFolderOnTheWay ||
                   test.twist == GroupOnlyInTheSession || test.twist == AccessListOnTheWay) {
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
// it can itself, and changes nothing where a step fails. So it is where the home named is not his
// account's (a folder of his holding a folder of root's), or is his account's but named with the DEV:INO
// of another folder, where his home is not his or lies in a folder that others may write or that root
// does not own, where the user's name is not his number's; where a folder named is not root's (his own,
// or another user's team folder moved onto the way), others may write it (root's team folder, with its
// DEV:INO), he cannot pass it (root's own private folder renamed onto the way), or it lies on another
// disk or mount; where the folder to move aside is one he can pass and not named as a key's folder is,
// where something stands at the name to make that the message did not see, or the name is longer than
// the system allows; and where a name is more than one folder or the home's parent, or the arguments do
// not pair.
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
        RootsFolders,             // root's ~/.local and ~/.local/share, open to all, and ~/.local/lib
        PrivateLocal,             // root's own private folder, ~/.local, with share in it
        DiskAtLocal,              // a disk of root's mounted at root's ~/.local
        BoundAtLocal,             // a folder of root's outside the home bound at root's ~/.local
        StaffsLocal,              // root's ~/.local, 0701, of the staff's group, which he is in
        ShutByAList,              // root's ~/.local open to all, with an access list that shuts him out
        OpenByAList,              // root's ~/.local/data, 0750, with an access list that lets him in
    };
    const struct {
        const char* what;
        Layout layout;
        std::vector<std::string> way;  // under the home; each named with its DEV:INO, the last with "-"
                                       // where it is not there
        const char* refusedWith;       // what root's paste says
        const char* user = "saver";
        bool lastPinDropped = false;  // the command ends with a name
        uid_t uid = kSaver;           // the user named
    } cases[] = {
        {"a home that is not his account's",
         HomeNotHisAccounts,
         {"service", "private"},
         "is not the home that user 4242 has in the password database"},
        {"another folder of his named with the DEV:INO of his account's home",
         HisAccountsHomesDevIno,
         {"service", "private"},
         "is not the folder that the message saw"},
        {"an account's home of another user",
         HomeNotHis,
         {".local", "share"},
         "does not belong to user 4242"},
        {"an account's home in a folder that anyone may write",
         HomeInAStickyFolder,
         {".local", "share"},
         "/saver: lies in a folder that others than root may write"},
        {"an account's home below a folder of his",
         HomeBelowAFolderOfHis,
         {".local", "share"},
         "/his/roots: lies in a folder that root does not own"},
        {"a name that is not the user's",
         RootsFolders,
         {".local", "share"},
         "root: is not the name of user 4242, saver",
         "root"},
        {"a team's folder of root's with its DEV:INO for ~/.local",
         RootsTeamFolderAtLocal,
         {".local", "private"},
         ".local: belongs to root, and others than root may write it"},
        {"another user's team folder with its DEV:INO for ~/.local",
         OthersTeamFolderAtLocal,
         {".local", "private"},
         ".local: belongs to user 4243, not to root"},
        {"a folder of root's in a folder of his",
         HisFolderOnTheWay,
         {".local", "share", "scorvane"},
         ".local: belongs to user 4242, not to root"},
        {"root's own private folder on the way",
         PrivateLocal,
         {".local", "share"},
         ".local: cannot be passed by user 4242, so nothing in it is of use to him"},
        {"a disk of root's at ~/.local, with its DEV:INO",
         DiskAtLocal,
         {".local", "share"},
         ".local: lies on another disk or mount than the home"},
        {"a folder of root's outside the home bound at ~/.local, with its DEV:INO",
         BoundAtLocal,
         {".local", "share"},
         ".local: lies on another disk or mount than the home"},
        {"a folder of root's that he can pass, to move aside",
         RootsFolders,
         {".local", "lib"},
         "lib: can be passed by user 4242, and is not named as a key folder is"},
        {"a folder to make that is there",
         RootsFolders,
         {".local", "share-"},
         "share: is there now, where the message saw nothing"},
        {"a folder to make whose name is too long",
         RootsFolders,
         {".local", std::string(300, 'n') + "-"},
         ": File name too long"},
        {"a folder of root's that his group may not pass, though others may",
         StaffsLocal,
         {".local", "share-"},
         ".local: cannot be passed by user 4242, so nothing in it is of use to him"},
        {"a folder of root's whose access list shuts him out",
         ShutByAList,
         {".local", "share-"},
         ".local: cannot be passed by user 4242, so nothing in it is of use to him"},
        {"a folder of root's whose access list lets him in, to move aside",
         OpenByAList,
         {".local", "data"},
         "data: can be passed by user 4242, and is not named as a key folder is"},
        {"root",
         RootsFolders,
         {".local", "share-"},
         "0: is root, whose folders are not made for him",
         "root",
         false,
         0},
        {"the home's parent", RootsFolders, {"..", "x"}, "..: is not one name"},
        {"a name of two folders", RootsFolders, {".local/share", "x"}, ".local/share: is not one name"},
        {"a name without its DEV:INO",
         RootsFolders,
         {".local", "share"},
         "the command: wants a user number and name, a home, its DEV:INO, and at least two pairs of a name "
         "and "
         "DEV:INO, the last DEV:INO or -",
         "saver",
         true},
        {"one pair alone",
         RootsFolders,
         {"share"},
         "the command: wants a user number and name, a home, its DEV:INO, and at least two pairs of a name "
         "and "
         "DEV:INO, the last DEV:INO or -"},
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
                makeFolder(home + "/.local", 0, 0755);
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
                makeFolder(home + "/.local/share", 0, 0755);
                makeFolder(home + "/.local/share/scorvane", 0, 0700);
                break;
            case PrivateLocal:
                makeFolder(home + "/.local", 0, 0700);
                makeFolder(home + "/.local/share", 0, 0755);
                break;
            case StaffsLocal:
                makeFolder(home + "/.local", 0, 0701);
                ASSERT_EQ(::chown((home + "/.local").c_str(), 0, kStaff), 0);
                break;
            case ShutByAList:
            case OpenByAList: {
                makeFolder(home + "/.local", 0, 0755);
                const bool shut = test.layout == ShutByAList;
                const std::string listed = shut ? home + "/.local" : home + "/.local/data";
                if (!shut) {
                    makeFolder(listed, 0, 0750);
                }
                if (CommandOutput("setfacl -m u:" + std::to_string(kSaver) + (shut ? ":- " : ":rx ") +
                                  ShellWord(listed) + " 2>&1 && echo set") != "set\n") {
                    std::cout << "Not tried here, this file system keeps no access list: " << test.what
                              << "\n";
                    continue;
                }
                break;
            }
            default:
                makeFolder(home + "/.local", 0, 0755);
                makeFolder(home + "/.local/share", 0, 0755);
                makeFolder(home + "/.local/lib", 0, 0755);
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
        const std::string before = treeOf(homes.path());

        // The command as the saver could write it, with DEV:INO of what stands on the way now; a name
        // that ends with "-" is followed by "-" instead.
        std::string command = "perl -e '" + std::string(kMakeKeysFolder) + "' " + std::to_string(test.uid) +
                              " '" + test.user + "' '" + home + "' " +
                              seenAt(test.layout == HisAccountsHomesDevIno ? accountHome : home);
        std::string path = home;
        for (std::string name : test.way) {
            const bool missing = name.ends_with('-');
            if (missing) {
                name.pop_back();
            }
            path += "/" + name;
            struct stat st {};
            command += " '" + name + "' " +
                       (missing || ::lstat(path.c_str(), &st) != 0 ? std::string("-") : seenAt(path));
        }
        if (test.lastPinDropped) {
            command.erase(command.rfind(' '));
        }
        const pasted::Paste paste = pasted::PasteAs(0, {}, account.forRoot() + command, home, home);
        EXPECT_FALSE(paste.succeeded) << paste.said;
        EXPECT_NE(paste.said.find(std::string(test.refusedWith) + "\n"), std::string::npos) << paste.said;
        EXPECT_TRUE(treeOf(homes.path()) == before) << "something changed\n" << paste.said;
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
    const std::string source = MAKE_KEYS_FOLDER_SOURCE;
    int status = -1;
    const std::string checked = CommandOutput("perl -c " + ShellWord(source) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << checked;
    EXPECT_EQ(checked, source + " syntax OK\n");

    TempFolder folder;
    const std::string given = folder.file("given.pl");
    std::ofstream(given) << kMakeKeysFolder;
    EXPECT_EQ(std::string(kMakeKeysFolder).find('\n'), std::string::npos);
    const std::string fromSource = CommandOutput("perl -MO=Deparse " + ShellWord(source) + " 2>/dev/null");
    EXPECT_NE(fromSource.find("chown $uid, $group, $new"), std::string::npos) << fromSource;
    EXPECT_EQ(CommandOutput("perl -MO=Deparse " + ShellWord(given) + " 2>/dev/null"), fromSource);
}
