// The links a write follows, and the one way a file is opened for appending: a link that another user
// left in a sticky folder is not followed, and nothing that is not a regular file is ever waited on.
#include "platform/sys/linkrule.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "platform/sys/testing/asuser.h"
#include "platform/sys/testing/plantedlink.h"
#include "platform/sys/tests/tempfolder.h"

namespace {

constexpr uid_t kRoot = 0;
constexpr uid_t kOperator = kOtherUserId;           // appends to the log
constexpr uid_t kOtherOperator = kOtherUserId + 1;  // shares the folder with him
constexpr gid_t kStaff = 4300;                      // the group of both

// What the operator's append through path answers: "appended" with the entry written, else the
// refusal.
std::string appendAsOperator(const std::string& path) {
    return AnswerAsUser(kOperator, {kStaff}, [&] {
        const AppendingFile file = OpenForAppending(path);
        if (file.fd < 0) {
            return file.refusal;
        }
        const bool written = ::write(file.fd, "entry\n", 6) == 6;
        ::close(file.fd);
        return std::string(written ? "appended" : "not written");
    });
}

TEST(LinkRule, ALinkOfAnotherUserInAStickyFolderIsNotFollowed) {
    SKIP_WITHOUT_OTHER_USERS();
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t linkOwner;
        bool followed;
    };
    const Case cases[] = {
        {"another operator's link in a sticky group folder", 03775, kOtherOperator, false},
        {"another operator's link in a sticky folder every user may write", 01777, kOtherOperator, false},
        {"the operator's own link in a sticky group folder", 03775, kOperator, true},
        {"the folder owner's link in a sticky group folder", 03775, kRoot, true},
        {"another operator's link in a group folder that is not sticky", 02775, kOtherOperator, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TempFolder root;
        const auto [notes, link] = PlantLink(root.path(), test.folderMode, kOperator, test.linkOwner, kStaff,
                                             "roller.tlg", "notes\n");

        EXPECT_EQ(AnswerAsUser(kOperator, {kStaff},
                               [&] {
                                   const LinkChainEnd end = FollowLinks(link);
                                   return end.refused ? "refused: " + end.file : end.file;
                               }),
                  test.followed ? notes : "refused: " + link);
        if (test.followed) {
            EXPECT_EQ(appendAsOperator(link), "appended");
            EXPECT_EQ(fileContents(notes), "notes\nentry\n");
        } else {
            EXPECT_EQ(appendAsOperator(link),
                      "a link of another user in a sticky folder, not followed "
                      "(Permission denied)");
            EXPECT_EQ(fileContents(notes), "notes\n");
        }
        EXPECT_TRUE(std::filesystem::is_symlink(link));
    }
}

// Runs open within a deadline. A FIFO's open that waits for a reader is let go by one, so that a fault
// fails the test instead of hanging it.
AppendingFile openWithin(const std::string& path) {
    auto opening = std::async(std::launch::async, [&] { return OpenForAppending(path); });
    if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the open of " << path << " waited";
        const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        AppendingFile late = opening.get();
        ::close(reader);
        return late;
    }
    return opening.get();
}

TEST(OpenForAppending, RefusesWhatIsNoRegularFileAtOnce) {
    TempFolder folder;
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const std::string waitingFifo = folder.file("read fifo");
    ASSERT_EQ(::mkfifo(waitingFifo.c_str(), 0666), 0);
    const int reader = ::open(waitingFifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string subfolder = folder.file("folder");
    ASSERT_EQ(::mkdir(subfolder.c_str(), 0755), 0);
    std::filesystem::create_symlink("loop2", folder.file("loop1"));
    std::filesystem::create_symlink("loop1", folder.file("loop2"));
    std::filesystem::create_symlink("fifo", folder.file("link to the fifo"));
    struct Case {
        const char* name;
        const char* refusal;
    };
    const Case cases[] = {
        {"fifo", "not a regular file"},
        {"read fifo", "not a regular file"},  // a FIFO that someone reads opens, and is refused all the same
        {"link to the fifo", "not a regular file"},
        {"folder", "not a regular file"},
        {"loop1", "Too many levels of symbolic links"},
        {"no folder/file", "No such file or directory"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const AppendingFile file = openWithin(folder.file(test.name));
        EXPECT_EQ(file.fd, -1);
        EXPECT_EQ(file.refusal, test.refusal);
        if (file.fd >= 0) {
            ::close(file.fd);
        }
    }
    char got = 0;
    EXPECT_LE(::read(reader, &got, 1), 0) << "the reader of the FIFO received something";
    ::close(reader);
}

TEST(OpenForAppending, AppendsToAFileAndMakesAMissingOneLikeAnyNewFile) {
    TempFolder folder;
    const std::string log = folder.file("roller.tlg");
    const mode_t mask = ::umask(022);
    for (const char* entry : {"one\n", "two\n"}) {
        const AppendingFile file = OpenForAppending(log);
        ASSERT_GE(file.fd, 0) << file.refusal;
        EXPECT_EQ(file.refusal, "");
        EXPECT_EQ(::write(file.fd, entry, 4), 4);
        ::close(file.fd);
    }
    ::umask(mask);
    EXPECT_EQ(fileContents(log), "one\ntwo\n");
    struct stat st {};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);

    // A link that leads nowhere gets its file, and stays a link.
    std::filesystem::create_symlink("made.tlg", folder.file("link.tlg"));
    const AppendingFile file = OpenForAppending(folder.file("link.tlg"));
    ASSERT_GE(file.fd, 0) << file.refusal;
    ::close(file.fd);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.file("made.tlg")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.tlg")));
}

}  // namespace
