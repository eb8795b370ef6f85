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

#include "platform/sys/testing/asuser.h"
#include "platform/sys/tests/savedbytes.h"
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

// What a load or a save answers about a save that only saver can finish.
inline std::string othersRefusal(const std::string& path, uid_t saver) {
    return "\"" + path + "\" was being saved by another user (" + userName(saver) +
           ") when the save stopped; open it once as that user";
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

// What a load of path says of a stopped save whose journal writer wrote with a key other than the one
// at keyPath, the loader's, which is sound.
inline std::string anotherKeysRefusal(const std::string& path, const std::string& journal, uid_t writer,
                                      const std::string& keyPath) {
    return "\"" + path + "\" is half saved: a save of it stopped, and its journal \"" + journal +
           "\" was written under another key than this account's, that is, on another computer or under "
           "another account (written, it says, by " +
           userName(writer) + " on " + hostName() +
           ").\nThe save is kept in the journal: it is finished by opening the file on that computer as that "
           "user, or here once that computer's key file (its \"~/.local/share/scorvane/journal.key\", or "
           "\"scorvane/journal.key\" in its XDG_DATA_HOME) has been copied to \"" +
           keyPath + "\"; keep \"" + journal + "\" until then";
}

// Whether a refusal advises anything that would throw away the save that journal keeps: removing it,
// or putting back a copy of the file over the save.
inline bool advisesLosingTheSave(const std::string& refusal, const std::string& journal) {
    return refusal.find("remove \"" + journal) != std::string::npos ||
           refusal.find("from a backup") != std::string::npos;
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
