#pragma once
// Test support for saves in place stopped at a step: a group file of root in a folder of the group,
// which the saver writes in place, the users of the folder, and a save and a load as one of them.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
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
