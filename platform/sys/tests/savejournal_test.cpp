// A save in place that stops at any step: the next load finds the old file or the new one, byte for
// byte, and a stop that only another user can finish is told as such.
#include "platform/sys/savejournal.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/filereplace.h"
#include "platform/sys/testing/asuser.h"
#include "platform/sys/tests/savepause.h"
#include "platform/sys/tests/tempfolder.h"

namespace {

constexpr uid_t kSaver = 4242;
constexpr uid_t kSecond = 4243;  // another operator of the same group
constexpr gid_t kStaff = 4300;

// Bytes that differ from one position to the next, so that a file half written cannot pass for whole.
std::string bytesOf(std::size_t size, unsigned seed) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>(i * seed + i / 251);
    }
    return data;
}

const std::string kOld = bytesOf(5000, 7);
const std::string kNew = bytesOf(2000, 13);  // shorter, so a file not cut to length shows

std::string save(const std::string& path) {
    try {
        WriteFileReplacing(path, std::vector<std::uint8_t>(kNew.begin(), kNew.end()));
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(saved)";
}

// What a load as the user of this process finds: the refusal, else the file's bytes.
std::string load(const std::string& path) {
    const SavedFileReading reading(path);
    return reading.refusal().empty() ? fileContents(path) : reading.refusal();
}

// A group file of root in a folder of the group, which the saver writes in place.
class StoppedSave : public ::testing::Test {
  protected:
    void SetUp() override {
        SKIP_WITHOUT_OTHER_USERS();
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

}  // namespace

// Whether some process waits for a lock of the file at path within a deadline, as /proc/locks shows.
bool waitForALockWaiter(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return false;
    }
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);) {
            if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos) {
                return true;
            }
        }
        std::this_thread::yield();
    }
    return false;
}

TEST_F(StoppedSave, TheNextLoadFindsTheOldOrTheNewFileWhole) {
    const struct {
        const char* what;
        SaveStep step;
        uid_t saver;
        const std::string& found;
    } cases[] = {
        {"a new copy written, not yet renamed", SaveStep::NewCopyWritten, 0, kOld},
        {"half of the journal written", SaveStep::JournalHalfWritten, kSaver, kOld},
        {"the journal whole, the file untouched", SaveStep::JournalNamed, kSaver, kNew},
        {"the file half copied", SaveStep::FileHalfCopied, kSaver, kNew},
        {"the file copied, the journal not yet removed", SaveStep::FileCopied, kSaver, kNew},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        EXPECT_EQ(SaveEndingAt(test.step, test.saver, {kStaff}, [&] { return save(path_); }), "");
        EXPECT_TRUE(loadAs(kSaver) == test.found) << "the load found " << loadAs(kSaver).size() << " bytes";
        EXPECT_EQ(journals(), std::vector<std::string>{});
        EXPECT_EQ(fileContents(path_), test.found);
    }
}

TEST_F(StoppedSave, AJournalOfAnotherUserNamesThatUserAndLeavesTheFile) {
    ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kSaver, {kStaff}, [&] { return save(path_); }), "");
    const std::string halfCopied = fileContents(path_);
    const struct passwd* user = ::getpwuid(kSaver);
    const std::string name = user != nullptr ? user->pw_name : "user " + std::to_string(kSaver);
    const std::string refusal = "\"" + path_ + "\" was being saved by another user (" + name +
                                ") when the save stopped; open it once as that user";
    EXPECT_EQ(loadAs(kSecond), refusal);
    EXPECT_EQ(fileContents(path_), halfCopied);
    // A save by the second operator is refused the same way: it cannot finish the first one.
    EXPECT_EQ(AnswerAsUser(kSecond, {kStaff}, [&] { return save(path_); }),
              "Cannot save \"" + path_ + "\": " + refusal);
    EXPECT_EQ(journals().size(), 1u);

    EXPECT_TRUE(loadAs(kSaver) == kNew);
    EXPECT_EQ(loadAs(kSecond), kNew);
}

// A journal is finished only by the user who wrote it: one that another user put beside a file they
// may not write, readable to all, must not let them change it through a load by its owner or by root.
TEST_F(StoppedSave, AJournalPlantedByAnotherUserIsNeverCopiedIntoTheFile) {
    ASSERT_EQ(SaveEndingAt(SaveStep::JournalNamed, kSaver, {kStaff}, [&] { return save(path_); }), "");
    ASSERT_EQ(journals().size(), 1u);
    ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);  // the planter may not write the file itself
    ASSERT_EQ(::chown(journals()[0].c_str(), kSecond, kSecond), 0);
    ASSERT_EQ(::chmod(journals()[0].c_str(), 0644), 0);
    const struct passwd* user = ::getpwuid(kSecond);
    const std::string refusal = "\"" + path_ + "\" was being saved by another user (" +
                                (user != nullptr ? user->pw_name : "user " + std::to_string(kSecond)) +
                                ") when the save stopped; open it once as that user";

    EXPECT_EQ(load(path_), refusal);
    EXPECT_EQ(loadAs(kSaver), refusal);
    EXPECT_TRUE(fileContents(path_) == kOld);
    EXPECT_EQ(journals().size(), 1u);
}

TEST_F(StoppedSave, ABrokenJournalIsRemovedAndTheFileReadAsItIs) {
    const struct {
        const char* what;
        void (*breakIt)(const std::string& journal);
    } cases[] = {
        {"cut short", [](const std::string& journal) { std::filesystem::resize_file(journal, 1500); }},
        {"a byte of the image changed",
         [](const std::string& journal) {
             std::fstream file(journal, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(-10, std::ios::end);
             file.put('\x5a');
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        ASSERT_EQ(SaveEndingAt(SaveStep::JournalNamed, kSaver, {kStaff}, [&] { return save(path_); }), "");
        ASSERT_EQ(journals().size(), 1u);
        test.breakIt(journals()[0]);
        EXPECT_TRUE(loadAs(kSaver) == kOld);
        EXPECT_EQ(journals(), std::vector<std::string>{});
    }
}

TEST_F(StoppedSave, AReaderWaitsForASaveInPlaceAndReadsTheNewFile) {
    std::string saved;
    const std::string read = LookWhileHeldAt(
        SaveStep::FileHalfCopied, kSaver, {kStaff}, [&] { return save(path_); },
        [&] {
            // The reader finds the journal and waits for the file's lock; the save goes on meanwhile.
            std::string answer;
            std::thread reader([&] { answer = loadAs(kSecond); });
            if (!waitForALockWaiter(path_)) {
                answer = "(the reader did not wait for the lock) ";
            }
            char go = 1;
            (void)::write(savepause::gGoOn[1], &go, 1);
            reader.join();
            return answer;
        },
        saved);
    EXPECT_EQ(saved, "(saved)");
    EXPECT_TRUE(read == kNew) << read.size() << " bytes read";
}
