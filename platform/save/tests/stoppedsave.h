#pragma once
// Test support for saves in place stopped at a step: a group file of root in a folder of the group,
// which the saver writes in place, the users of the folder, and a save and a load as one of them.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/save/tests/savedbytes.h"
#include "platform/save/tests/savepause.h"
#include "platform/sys/testing/asuser.h"
#include "platform/sys/tests/commandoutput.h"
#include "platform/sys/tests/tempfolder.h"

namespace stoppedsave {

inline constexpr uid_t kSaver = 4242;
inline constexpr uid_t kSecond = 4243;  // another operator of the same group
inline constexpr gid_t kStaff = 4300;

inline const std::string kOld = PatternedBytes(5000, 7);
inline const std::string kNew = PatternedBytes(2000, 13);  // shorter, so a file not cut to length shows
inline const std::string kLater = PatternedBytes(3000, 17);

// The groups of every user of the folder.
inline const std::vector<gid_t> kStaffOnly = {kStaff};

inline std::string userName(uid_t id) {
    const struct passwd* user = ::getpwuid(id);
    return user != nullptr ? user->pw_name : "user " + std::to_string(id);
}

// What a load or a save of path answers about a save that only saver can finish, on the computer that
// was saving it, by opening holder (path itself, or the half-saved file renamed). A saver that no
// account here has (the test's users have none) may be gone: root's way with journal follows.
inline std::string othersRefusal(const std::string& path, uid_t saver, const std::string& journal,
                                 const std::string& holder = "") {
    const std::string opened = holder.empty() ? path : holder;
    std::string refusal = "\"" + path + "\" was being saved by another user (" + userName(saver) +
                          ") when the save stopped; open \"" + opened + "\"" +
                          (opened == path ? "" : ", the half-saved file that the journal belongs to,") +
                          " once as that user, on the computer that was saving it";
    if (::getpwuid(saver) == nullptr) {
        refusal +=
            ". No account on this computer has that number: if that account no longer exists, no one "
            "can open it as that user, and the journal \"" +
            journal + "\" stays, since it may hold that save; once \"" + opened +
            "\" is as it should be, root can move the journal aside, keeping it (mv -n '" + journal + "' '" +
            journal + ".kept'), and open the file again";
    }
    return refusal;
}

// What a save of path answers when a stopped save, for reason, stands in its way: first that this save
// was not made, last to save again once the stopped one is finished.
inline std::string refusedSave(const std::string& path, const std::string& reason) {
    return "Cannot save \"" + path +
           "\": this save was not made, and its changes are still only in the program.\n" + reason +
           "; then save again";
}

// The key file a data folder holds (what XDG_DATA_HOME names).
inline std::string keyIn(const std::string& dataHome) {
    return dataHome + "/scorvane/journal.key";
}

// A data folder of its own for user: a key made there is another computer's or account's.
inline std::string dataHomeFor(const TempFolder& folder, const std::string& name, uid_t user) {
    ::chmod(folder.path().c_str(), 0755);
    const std::string home = folder.file(name);
    std::filesystem::create_directory(home);
    ::chown(home.c_str(), user, user);
    ::chmod(home.c_str(), 0700);
    return home;
}

// ask(), with the key of the data folder dataHome.
inline std::string withKeyIn(const std::string& dataHome, const std::function<std::string()>& ask) {
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    return ask();
}

inline std::string hostName() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

// The command that a refusal of another key's journal gives to finish its save here
// under a copy of that key, KEY standing for the copy.
inline const std::string kCopiedKeyCommand =
    "  D=$(mktemp -d) &&\n"
    "  mkdir -m 700 \"$D/scorvane\" &&\n"
    "  cp 'KEY' \"$D/scorvane/journal.key\" &&\n"
    "  chmod 600 \"$D/scorvane/journal.key\" &&\n"
    "  export XDG_DATA_HOME=\"$D\"";

// What a refusal says to do once the command that copies a key has run.
inline const std::string kThenOpen =
    "\nand open the file once in the program started from that shell; then quit that program and start it "
    "again as usual";

// The writer a journal written by user on this machine names: "USER on HOST".
inline std::string writtenHereBy(uid_t user) {
    return userName(user) + " on " + hostName();
}

// Where a refusal says a stopped save of another key is finished; keyPath: the loader's own key, which
// is named as left as it is only where it is there (keyThere).
inline std::string whereAnotherKeyFinishes(const std::string& keyPath, bool keyThere) {
    const std::string ownKey =
        keyThere ? "leaving this account's own key \"" + keyPath + "\" as it is"
                 : "putting no key at \"" + keyPath +
                       "\", where this account's own key belongs (none is there now; its next save in place "
                       "makes one)";
    return "it is finished by opening the file on that computer as that user, or here with a copy of that "
           "computer's key file (its \"~/.local/share/scorvane/journal.key\", or \"scorvane/journal.key\" in "
           "its XDG_DATA_HOME) in a data folder of its own, " +
           ownKey + ": with the copy at KEY, run in a shell\n" + kCopiedKeyCommand + kThenOpen;
}

// What a load of path says of a stopped save whose journal writer ("USER on HOST", as the journal
// claims) wrote with a key other than the one at keyPath, the loader's, which is sound. owner: whom the file
// system shows the journal as, when that is not the loader.
inline std::string anotherKeysRefusal(const std::string& path, const std::string& journal,
                                      const std::string& writer, const std::string& keyPath,
                                      const std::string& owner = "") {
    return "\"" + path + "\" may be half saved: a save of it seems to have stopped, and its journal \"" +
           journal +
           "\" was written under another key than this account's, that is, on another computer or under "
           "another account (written, it says, by " +
           writer + ", which only the journal claims" +
           (owner.empty() ? "" : "; the file system shows it as " + owner + "'s") +
           ").\nThe journal may hold that save, so keep \"" + journal +
           "\" until then: " + whereAnotherKeyFinishes(keyPath, std::filesystem::exists(keyPath));
}

// What a save of path answers in the same case: a save in place reads or makes this account's key
// before it looks at a journal, so the key is there by then.
inline std::string anotherKeysSaveRefusal(const std::string& path, const std::string& journal,
                                          const std::string& writer, const std::string& keyPath,
                                          const std::string& owner = "") {
    return refusedSave(
        path, "\"" + path + "\" may be half saved by a save of it that stopped: its journal \"" + journal +
                  "\" was written under another key than this account's, that is, on another "
                  "computer or under another account (written, it says, by " +
                  writer + ", which only the journal claims" +
                  (owner.empty() ? "" : "; the file system shows it as " + owner + "'s") +
                  ").\nThe journal may hold that stopped save, so keep \"" + journal +
                  "\" until then: " + whereAnotherKeyFinishes(keyPath, true));
}

// Whether a refusal advises anything that would lose a save or a key: removing the journal, putting
// back a copy of the file over the save, or writing over this account's own key at keyPath.
inline bool advisesLosingTheSave(const std::string& refusal, const std::string& journal,
                                 const std::string& keyPath = "") {
    return refusal.find("remove \"" + journal) != std::string::npos ||
           refusal.find("from a backup") != std::string::npos ||
           (!keyPath.empty() && (refusal.find("copied to \"" + keyPath) != std::string::npos ||
                                 refusal.find("cp 'KEY' \"" + keyPath) != std::string::npos));
}

// Runs the refusal's command to finish another key's stopped save here, with keyCopy for KEY, as the
// user of this process, and answers the data folder it made (what XDG_DATA_HOME names after it), or why
// not.
inline std::string followTheCopiedKeyAdvice(const std::string& refusal, const std::string& keyCopy) {
    const std::size_t at = refusal.find(kCopiedKeyCommand);
    if (at == std::string::npos) {
        return "(the refusal gives no command)";
    }
    std::string command = kCopiedKeyCommand;
    command.replace(command.find("'KEY'"), 5, "'" + keyCopy + "'");
    int status = 0;
    std::string folder = CommandOutput("{ " + command + " && echo \"$D\"; } 2>&1", &status);
    folder.erase(folder.find_last_not_of('\n') + 1);
    return status == 0 ? folder : "(the command failed: " + folder + ")";
}

inline std::string save(const std::string& path, const std::string& bytes = kNew) {
    return SaveAnswer(path, bytes);
}

inline std::string load(const std::string& path) {
    return LoadAnswer(path);
}

inline std::string saveAs(uid_t user, const std::string& path, const std::string& bytes = kNew) {
    return AnswerAsUser(user, kStaffOnly, [&] { return save(path, bytes); });
}

inline std::string loadAt(const std::string& path, uid_t user) {
    return AnswerAsUser(user, kStaffOnly, [&] { return load(path); });
}

// The saver's save of path with the key of the data folder dataHome, made (its journal named) and then
// failing its copy into the file half way, as a failing disk would: its answer, "(saved)".
inline std::string saveWhoseCopyFails(const std::string& path, const std::string& dataHome) {
    savepause::gCommittedLimit = kNew.size() / 2;
    return AnswerAsUser(kSaver, kStaffOnly, [&] {
        SetSaveStepHook(savepause::failTheCopyAfterTheCommit);
        return withKeyIn(dataHome, [&] { return save(path); });
    });
}

// A group file of root in a folder of the group, which the saver writes in place. SetUp lays it out
// afresh, so a table of cases calls it before each one.
class StoppedSave : public ::testing::Test {
  protected:
    void SetUp() override {
        SKIP_WITHOUT_OTHER_USERS();
        for (const std::string& name : root_.names()) {
            std::filesystem::remove_all(root_.file(name));
        }
        ASSERT_EQ(::chmod(root_.path().c_str(), 0775), 0);
        ASSERT_EQ(::chown(root_.path().c_str(), 0, kStaff), 0);
        std::ofstream(path_, std::ios::binary) << kOld;
        ASSERT_EQ(::chown(path_.c_str(), 0, kStaff), 0);
        ASSERT_EQ(::chmod(path_.c_str(), 0664), 0);
    }

    std::string loadAs(uid_t user) const {
        return AnswerAsUser(user, {kStaff}, [&] { return load(path_); });
    }
    // The journals in the folder.
    std::vector<std::string> journals() const {
        std::vector<std::string> found;
        for (const std::string& name : root_.names()) {
            if (name.starts_with(".scj")) {
                found.push_back(root_.file(name));
            }
        }
        return found;
    }

    TempFolder root_;
    std::string path_ = root_.file("DATA001B.ROL");
};

}  // namespace stoppedsave
