// The whole-file save: a new copy takes the old file's place whole with its owner, group, mode and
// attributes, a failure leaves the file as it was, and what a killed save left is cleared.
#include "platform/save/filereplace.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/save/savejournal.h"
#include "platform/save/savesteps.h"
#include "platform/save/testing/replacedfiles.h"
#include "platform/save/tests/savedbytes.h"
#include "platform/save/tests/savepause.h"
#include "platform/sys/fileio.h"
#include "platform/sys/testing/asuser.h"
#include "platform/sys/testing/filesizelimit.h"
#include "platform/sys/testing/tracecapture.h"
#include "platform/sys/tests/tempfolder.h"

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string saveError(const std::vector<std::uint8_t>& data, const std::string& path) {
    try {
        WriteFileReplacing(path, data);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(saved)";
}

// Bytes that differ from one position to the next, so that a file cut short cannot pass for whole.
std::vector<std::uint8_t> bytesOf(std::size_t size) {
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    return data;
}

}  // namespace

TEST(WriteFileReplacing, IntoAMissingFolderFailsAndLeavesNothing) {
    TempFolder folder;
    const std::string path = folder.file("missing/Diplomes.xls");
    EXPECT_EQ(saveError(bytesOf(100), path), "Cannot save \"" + path + "\": No such file or directory");
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

TEST(WriteFileReplacing, AFailedWriteKeepsTheEarlierFile) {
    TempFolder folder;
    const std::string path = folder.file("Result.xls");
    WriteFileReplacing(path, bytesOf(4608));
    const std::string earlier = contents(path);
    ASSERT_GE(earlier.size(), 4096u);

    const std::vector<std::uint8_t> bigger = bytesOf(65536);
    {
        FileSizeLimit limit(earlier.size() + 512);
        EXPECT_EQ(saveError(bigger, path), "Cannot save \"" + path + "\": File too large");
    }
    EXPECT_EQ(contents(path), earlier);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"Result.xls"}) << "a temporary file was left";

    WriteFileReplacing(path, bigger);
    EXPECT_GT(contents(path).size(), earlier.size());
    EXPECT_EQ(contents(path), std::string(bigger.begin(), bigger.end()));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"Result.xls"});
}

namespace {

int failTheNewCopysFolderFlush(SaveFault fault) {
    return fault == SaveFault::NewCopyFolderFlush ? EIO : 0;
}
int failTheFlushByTheNewName(SaveFault fault) {
    return fault == SaveFault::NameFlush ? EIO : 0;
}

}  // namespace

// A new copy renamed over the file is no save done until its name is durable: the folder that names it
// flushed, then the file by that name (a share may drop the folder's flush and pass on the file's). A
// power cut before that may bring the old file back, so a failed flush is answered, and the operator,
// who still has his changes, saves again.
TEST(WriteFileReplacing, ANewCopyWhoseNameIsNotFlushedIsNoSaveDone) {
    const struct {
        const char* what;
        SaveFaultHook fault;
    } cases[] = {
        {"the folder's flush fails", failTheNewCopysFolderFlush},
        {"the flush by the new name fails", failTheFlushByTheNewName},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        TempFolder folder;
        const std::string path = folder.file("Result.xls");
        WriteFileReplacing(path, bytesOf(100));
        const std::vector<std::uint8_t> later = bytesOf(200);
        SetSaveFaultHook(test.fault);
        const std::string answer = saveError(later, path);
        SetSaveFaultHook(nullptr);
        EXPECT_EQ(answer, "Cannot save \"" + path + "\": Input/output error");
        EXPECT_EQ(saveError(later, path), "(saved)");
        EXPECT_EQ(contents(path), std::string(later.begin(), later.end()));
    }
}

TEST(WriteFileReplacing, TheNewFileTakesTheOldOnesPlaceWhole) {
    const std::vector<std::uint8_t> data = bytesOf(3000);
    for (const ReplacedFileCase& test : replacedFileCases()) {
        SCOPED_TRACE(test.what);
        ReplacedFileLayout layout(test, "Result.xls", "earlier bytes");
        WriteFileReplacing(layout.pathToWrite(), data);
        EXPECT_EQ(layout.check(), "");
        EXPECT_EQ(layout.bytesWritten(), std::string(data.begin(), data.end()));
    }
}

TEST(WriteFileReplacing, AFileTheUserCouldNotWriteInPlaceStaysAsItWas) {
    SKIP_WITHOUT_OTHER_USERS();
    const std::vector<std::uint8_t> data = bytesOf(3000);
    for (const ReplacedFileCase& test : refusedFileCases()) {
        SCOPED_TRACE(test.what);
        ReplacedFileLayout layout(test, "Result.xls", "earlier bytes");
        const std::string path = layout.pathToWrite();
        EXPECT_EQ(AnswerAsUser(layout.saver(), [&] { return saveError(data, path); }),
                  "Cannot save \"" + path + "\": Permission denied");
        EXPECT_EQ(layout.checkUntouched(), "");
    }
}

TEST(WriteFileReplacing, AnAttributeTheUserCannotCopyIsTracedAndNoFailure) {
    SKIP_WITHOUT_OTHER_USERS();
    // The saver owns the file and may write it, but not read what it carries.
    constexpr uid_t kSaver = 4242;
    TempFolder folder;
    const std::string path = folder.file("remctrl.xml");
    std::ofstream(path) << "earlier bytes";
    ASSERT_EQ(::setxattr(path.c_str(), "user.origin", "club", 4, 0), 0) << std::strerror(errno);
    ASSERT_EQ(::chown(path.c_str(), kSaver, kSaver), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
    ASSERT_EQ(::chown(folder.path().c_str(), kSaver, kSaver), 0);

    const std::vector<std::uint8_t> data = bytesOf(100);
    const std::string answer = AnswerAsUser(kSaver, [&] {
        TraceCapture trace;
        const std::string outcome = saveError(data, path);
        return outcome + "\n" + trace.text();
    });
    EXPECT_TRUE(answer.starts_with("(saved)\n")) << answer;
    EXPECT_NE(answer.find("Cannot keep the attribute user.origin of \"" + path + "\": Permission denied"),
              std::string::npos)
        << answer;
    EXPECT_EQ(contents(path), std::string(data.begin(), data.end()));
}

TEST(WriteFileReplacing, ALinkLeadingNowhereGetsItsFileCreated) {
    TempFolder folder;
    const std::string path = folder.file("roller.sod");
    std::filesystem::create_symlink("forms/roller.sod", path);
    std::filesystem::create_directory(folder.file("forms"));
    WriteFileReplacing(path, bytesOf(10));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(contents(folder.file("forms/roller.sod")).size(), 10u);
}

TEST(ReplacedFilePath, FollowsAChainOfLinksAndGivesUpOnALoop) {
    TempFolder folder;
    // As many links as the system follows, and one more.
    for (int i = 1; i <= 41; ++i) {
        std::filesystem::create_symlink("link" + std::to_string(i - 1),
                                        folder.file("link" + std::to_string(i)));
    }
    std::filesystem::create_directory(folder.file("a"));
    std::filesystem::create_symlink("a/second", folder.file("first"));
    std::filesystem::create_symlink(folder.file("a/DATA001B.ROL"), folder.file("a/second"));
    std::filesystem::create_symlink("loop2", folder.file("loop1"));
    std::filesystem::create_symlink("loop1", folder.file("loop2"));
    const struct {
        std::string path;
        std::string replaced;
    } cases[] = {
        {folder.file("first"), folder.file("a/DATA001B.ROL")},
        {folder.file("plain"), folder.file("plain")},
        {"plain", "plain"},
        {folder.file("loop1"), folder.file("loop1")},
        {folder.file("link40"), folder.file("link0")},
        {folder.file("link41"), folder.file("link41")},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(ReplacedFilePath(test.path), test.replaced) << test.path;
    }
}

TEST(WriteFileReplacing, RefusesWhatIsNoRegularFileAndLeavesLinksAsLinks) {
    TempFolder folder;
    for (int i = 1; i <= 41; ++i) {
        std::filesystem::create_symlink("link" + std::to_string(i - 1),
                                        folder.file("link" + std::to_string(i)));
    }
    std::ofstream(folder.file("link0")) << "earlier bytes";
    std::filesystem::create_symlink("loop2", folder.file("loop1"));
    std::filesystem::create_symlink("loop1", folder.file("loop2"));
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0666), 0);
    const bool device = ::mknod(folder.file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    const struct {
        std::string name;
        std::string reason;
        std::filesystem::file_type type;
    } cases[] = {
        {"loop1", "Too many levels of symbolic links", std::filesystem::file_type::symlink},
        {"link41", "Too many levels of symbolic links", std::filesystem::file_type::symlink},
        {"fifo", "not a regular file", std::filesystem::file_type::fifo},
        {"null", "not a regular file", std::filesystem::file_type::character},
    };
    for (const auto& test : cases) {
        if (test.name == "null" && !device) {
            continue;  // no device nodes here (not root, or a container without them)
        }
        SCOPED_TRACE(test.name);
        const std::string path = folder.file(test.name);
        const std::string linkText = test.type == std::filesystem::file_type::symlink
                                         ? std::filesystem::read_symlink(path).string()
                                         : std::string();
        EXPECT_EQ(saveError(bytesOf(10), path), "Cannot save \"" + path + "\": " + test.reason);
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), test.type);
        if (!linkText.empty()) {
            EXPECT_EQ(std::filesystem::read_symlink(path).string(), linkText);
        }
    }
    EXPECT_EQ(contents(folder.file("link0")), "earlier bytes");
    EXPECT_EQ(folder.names().size(), 41u + 1 + 2 + 1 + (device ? 1 : 0)) << "a temporary file was left";
}

TEST(MaySaveAt, AsksWithTheEffectiveIds) {
    SKIP_WITHOUT_OTHER_USERS();
    // A folder and a file that only the effective user may write; the real user may not.
    constexpr uid_t kEffective = 4242;
    constexpr uid_t kReal = 4243;
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0700), 0);
    ASSERT_EQ(::chown(folder.path().c_str(), kEffective, kEffective), 0);
    const std::string path = folder.file("ROLABBRV.XML");
    std::ofstream(path) << "earlier bytes";
    ASSERT_EQ(::chown(path.c_str(), kEffective, kEffective), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const bool switched = ::setgroups(0, nullptr) == 0 &&
                              ::setresgid(kReal, kEffective, kEffective) == 0 &&
                              ::setresuid(kReal, kEffective, kEffective) == 0;
        ::_exit(!switched ? 2 : MaySaveAt(folder.path(), path) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// What is no regular file is refused with that reason alone: the system's error behind it (EINVAL)
// would only mislead a reader of the message.
TEST(WriteFileReplacing, RefusesWhatIsNoRegularFileWithThePlainReason) {
    TempFolder folder;
    const std::string path = folder.file("DATA001B.ROL");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::string reason = "(saved)";
    try {
        WriteFileReplacing(path, bytesOf(10));
    } catch (const SaveError& e) {
        reason = e.reason();
    }
    EXPECT_EQ(reason, "not a regular file");
}

namespace {

// Whether a descriptor of this process is open on the file that path names.
bool openHere(const char* path) {
    struct stat named {};
    if (::lstat(path, &named) != 0) {
        return false;
    }
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        struct stat opened {};
        if (::stat(entry.path().c_str(), &opened) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino) {
            return true;
        }
    }
    return false;
}

// Whether the exclusive lock of the file at path is free now.
bool lockFree(const std::string& path) {
    const OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return file.fd >= 0 && ::flock(file.fd, LOCK_EX | LOCK_NB) == 0;
}

// A rename as a Samba share answers it through its FUSE client (smbnetfs), for what this process holds
// open: a destination that is open is busy; a source that is open costs the destination, which the
// client removes before the server refuses the rename as busy. gInWindow renames in place of the first
// rename asked while the saved file's lock is free (a save that let go of it); gAfterMove runs after the
// first rename whose destination is not the saved file.
namespace busyshare {
std::string gFile;
std::function<int(const char* from, const char* to)> gInWindow;
std::function<void(const std::string& to)> gAfterMove;

int rename(const char* from, const char* to) {
    if (openHere(to)) {
        errno = EBUSY;
        return -1;
    }
    if (openHere(from)) {
        ::unlink(to);
        errno = EBUSY;
        return -1;
    }
    if (gInWindow && lockFree(gFile)) {
        return std::exchange(gInWindow, nullptr)(from, to);
    }
    const int renamed = ::rename(from, to);
    if (renamed == 0 && gFile != to && gAfterMove) {
        std::exchange(gAfterMove, nullptr)(to);
    }
    return renamed;
}
}  // namespace busyshare

std::string saveOnBusyShare(const std::string& data, const std::string& path) {
    busyshare::gFile = path;
    try {
        WriteFileReplacing(path, std::vector<std::uint8_t>(data.begin(), data.end()), busyshare::rename);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(saved)";
}

}  // namespace

// On a share that refuses to rename over an open file, a new copy lets go of the file's lock and asks
// again. Another operator's save in place may run in that window: it takes the lock, makes its journal
// beside the file and is held half way through it while the first save renames. The first save puts
// its own copy in place and nothing else; the second save succeeds too, and neither leaves a file.
TEST(WriteFileReplacing, OnABusyShareRenamesOnlyItsOwnCopy) {
    constexpr gid_t kStaff = 4300;
    const bool root = ::geteuid() == 0;
    const uid_t second = root ? kOtherUserId : ::geteuid();
    const std::vector<gid_t> secondGroups = root ? std::vector<gid_t>{kStaff} : std::vector<gid_t>{};
    const std::string kOld = PatternedBytes(50000, 7);
    const std::string kOurs = PatternedBytes(40000, 13);
    const std::string kTheirs = PatternedBytes(30000, 17);
    for (const bool secondSaver : {false, true}) {
        SCOPED_TRACE(secondSaver ? "another operator saves in the window" : "nobody in the window");
        TempFolder folder;
        const std::string path = folder.file("DATA001B.ROL");
        std::ofstream(path, std::ios::binary) << kOld;
        if (root) {
            // A championship folder and file of the staff group, which both operators write.
            ASSERT_EQ(::chown(folder.path().c_str(), 0, kStaff), 0);
            ASSERT_EQ(::chmod(folder.path().c_str(), 0775), 0);
            ASSERT_EQ(::chown(path.c_str(), 0, kStaff), 0);
            ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
        }
        std::string secondAnswer = "(not run)";
        if (secondSaver) {
            busyshare::gInWindow = [&](const char* from, const char* to) {
                int renamed = -1;
                const std::string held = LookWhileHeldAt(
                    SaveStep::JournalHalfWritten, second, secondGroups,
                    [&] {
                        const JournalRefusal refusal = WriteInPlaceUnderJournal(
                            path, std::vector<std::uint8_t>(kTheirs.begin(), kTheirs.end()));
                        return refusal.error == 0 ? std::string("(saved)") : std::strerror(refusal.error);
                    },
                    [&] {
                        renamed = ::rename(from, to);
                        return std::string();
                    },
                    secondAnswer);
                EXPECT_EQ(held, "");
                return renamed;
            };
        }
        const std::string standing = StandingOf(path);
        EXPECT_EQ(saveOnBusyShare(kOurs, path), "(saved)");
        EXPECT_FALSE(busyshare::gInWindow) << "the save never renamed without the file's lock";
        busyshare::gInWindow = nullptr;
        EXPECT_EQ(secondAnswer, secondSaver ? "(saved)" : "(not run)");
        const std::string saved = contents(path);
        EXPECT_TRUE(saved == kOurs) << saved.size() << " bytes, not the new copy's " << kOurs.size()
                                    << (saved.find(kTheirs) != std::string::npos
                                            ? " (the second save's journal)"
                                            : "");
        EXPECT_EQ(StandingOf(path), standing);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"DATA001B.ROL"});
    }
}

// Once the copy left the name that every save of the file shares for one only this save knows, and
// the save let go of the file's lock, something else may still come to stand at that name. The save
// then renames nothing: it fails with the reason, the file stays as it was, and what stands at the
// copy's name is not removed.
TEST(WriteFileReplacing, FailsWhenItsCopyWasReplacedMeanwhile) {
    TempFolder folder;
    const std::string path = folder.file("DATA001B.ROL");
    std::ofstream(path, std::ios::binary) << "earlier bytes";
    std::string taken;
    busyshare::gAfterMove = [&](const std::string& to) {
        taken = to;
        const std::string planted = folder.file("planted");
        std::ofstream(planted, std::ios::binary) << "another program's bytes";
        EXPECT_EQ(::rename(planted.c_str(), to.c_str()), 0) << std::strerror(errno);
    };
    EXPECT_EQ(saveOnBusyShare("new bytes", path),
              "Cannot save \"" + path + "\": its new copy was replaced by another program meanwhile");
    busyshare::gAfterMove = nullptr;
    EXPECT_EQ(contents(path), "earlier bytes");
    ASSERT_FALSE(taken.empty()) << "the copy never moved off the shared name";
    EXPECT_EQ(contents(taken), "another program's bytes");
}

// Under the file's lock a new temporary clears what a stopped save left at the name every save of the
// file shares, but never a running save's copy, which holds its own lock while it is open: that one
// stays whole and the new temporary takes a name of its own.
TEST(OpenHiddenTemporary, ClearsWhatAStoppedSaveLeftButNoRunningSavesCopy) {
    const struct {
        const char* what;
        bool running;
    } cases[] = {
        {"a running save's copy", true},
        {"a copy a stopped save left", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        TempFolder folder;
        const std::string path = folder.file("DATA001B.ROL");
        std::ofstream(path) << "earlier bytes";
        const OpenFile locked(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(::flock(locked.fd, LOCK_EX | LOCK_NB), 0);
        std::string firstPath;
        OpenFile first(OpenHiddenTemporary(path, 0600, firstPath, locked.fd));
        const std::string copy = "the first save's copy";
        ASSERT_EQ(
            WriteAll(first.fd, std::span(reinterpret_cast<const std::uint8_t*>(copy.data()), copy.size()), 0),
            0);
        if (!test.running) {
            ::close(std::exchange(first.fd, -1));
        }
        std::string secondPath;
        const OpenFile second(OpenHiddenTemporary(path, 0600, secondPath, locked.fd));
        ASSERT_GE(second.fd, 0) << std::strerror(errno);
        if (test.running) {
            EXPECT_EQ(contents(firstPath), copy);
            EXPECT_NE(secondPath, firstPath);
            EXPECT_TRUE(secondPath.starts_with(firstPath)) << secondPath;
        } else {
            EXPECT_EQ(secondPath, firstPath);
            EXPECT_EQ(contents(secondPath), "");
        }
    }
}
