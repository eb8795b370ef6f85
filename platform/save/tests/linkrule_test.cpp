// The links a write follows, and the one way a file is opened for appending: a link that another user
// left in a sticky folder is not followed, and nothing that is not a regular file is ever waited on.
#include "platform/save/linkrule.h"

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

#include "platform/save/filelock.h"
#include "platform/save/testing/plantedlink.h"
#include "platform/sys/fileio.h"
#include "platform/sys/testing/asuser.h"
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

// A file system that will not open a file for appending (a FUSE SMB client fails the open with an I/O
// error): the open asked for O_APPEND answers appendError, every other open is the system's.
// After the refusal it may fail the next plainFailures other opens with an I/O error too, as the
// client does while it has dropped the share.
int appendError = 0;
int appendAsks = 0;
int plainFailures = 0;
int plainAsks = 0;
int refusingAppend(const char* path, int flags, mode_t mode) {
    if ((flags & O_APPEND) != 0) {
        ++appendAsks;
        errno = appendError;
        return -1;
    }
    ++plainAsks;
    if (plainFailures > 0) {
        --plainFailures;
        errno = EIO;
        return -1;
    }
    return ::open(path, flags, mode);
}

class RefusedAppending : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        before_ = SetAppendOpenForTesting(refusingAppend);
        appendAsks = 0;
        plainFailures = 0;
        plainAsks = 0;
    }
    void TearDown() override {
        SetAppendOpenForTesting(before_);
        SetLockWaitBound(std::chrono::milliseconds(0));
    }

    // Opens path as the log is opened and writes entry: "appended", else the refusal.
    static std::string append(const std::string& path, const std::string& entry) {
        const AppendingFile file = OpenForAppending(path);
        if (file.fd < 0) {
            return file.refusal;
        }
        const bool written =
            ::write(file.fd, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size());
        ::close(file.fd);
        return written ? "appended" : "not written";
    }

    TempFolder folder_;
    AppendOpenCall before_ = nullptr;
};

// The file is opened for writing instead and still written at its end; the file system is asked once
// (the client drops the share for seconds after each refusal), and a missing file is made as any new
// one. A refusal of the file or of the user stays a refusal, asked again the next time.
TEST_F(RefusedAppending, TheFileIsWrittenAtItsEndAndTheFileSystemAskedOnce) {
    struct Case {
        int error;
        bool existing;
        const char* answer;
        int asks;  // after three entries
    };
    const Case cases[] = {
        {EIO, true, "appended", 1},
        {EOPNOTSUPP, true, "appended", 1},
        {EINVAL, false, "appended", 1},
        {EACCES, true, "Permission denied", 3},
        {EROFS, true, "Read-only file system", 3},
    };
    const mode_t mask = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        appendError = c.error;
        appendAsks = 0;
        const std::string log = folder_.file("roller-" + std::to_string(c.error) + ".tlg");
        if (c.existing) {
            std::ofstream(log) << "earlier\n";
        }
        for (const char* entry : {"one\n", "two\n", "three\n"}) {
            EXPECT_EQ(append(log, entry), c.answer);
        }
        EXPECT_EQ(appendAsks, c.asks);
        const std::string earlier = c.existing ? "earlier\n" : "";
        EXPECT_EQ(fileContents(log), c.asks == 1 ? earlier + "one\ntwo\nthree\n" : earlier);
        struct stat st {};
        if (!c.existing) {
            ASSERT_EQ(::stat(log.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0644u);
        }
    }
    ::umask(mask);
}

// What is no regular file is refused at once there too, also at a name once opened for writing.
TEST_F(RefusedAppending, WhatIsNoRegularFileIsStillRefusedAtOnce) {
    appendError = EIO;
    const std::string fifo = folder_.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const std::string subfolder = folder_.file("folder");
    ASSERT_EQ(::mkdir(subfolder.c_str(), 0755), 0);
    const std::string replaced = folder_.file("replaced");
    ASSERT_EQ(append(replaced, "one\n"), "appended");
    ASSERT_EQ(::unlink(replaced.c_str()), 0);
    ASSERT_EQ(::mkfifo(replaced.c_str(), 0666), 0);
    for (const std::string& path : {fifo, subfolder, replaced}) {
        SCOPED_TRACE(path);
        const AppendingFile file = openWithin(path);
        EXPECT_EQ(file.fd, -1);
        EXPECT_EQ(file.refusal, "not a regular file");
        if (file.fd >= 0) {
            ::close(file.fd);
        }
    }
}

// The client drops the share for seconds after its refusal: the line that met it waits for the share
// within the bound of a lock wait, and only that once; past the bound it is refused with the reason.
TEST_F(RefusedAppending, AShareDroppedAfterTheRefusalIsWaitedForWithinTheBound) {
    appendError = EIO;
    SetLockWaitBound(std::chrono::milliseconds(300));
    struct Case {
        const char* what;
        int failures;
        const char* answer;
    };
    for (const Case& c : {Case{"back within the bound", 5, "appended"},
                          Case{"away past the bound", 1000000, "Input/output error"}}) {
        SCOPED_TRACE(c.what);
        const std::string log = folder_.file(std::string(c.what) + ".tlg");
        std::ofstream(log) << "earlier\n";
        plainFailures = c.failures;
        EXPECT_EQ(append(log, "one\n"), c.answer);
        plainAsks = 0;
        EXPECT_EQ(append(log, "two\n"), c.answer);
        EXPECT_EQ(plainAsks, 1) << "the next line waited for the share again";
        EXPECT_EQ(fileContents(log), c.failures < 10 ? "earlier\none\ntwo\n" : "earlier\n");
    }
}

}  // namespace
