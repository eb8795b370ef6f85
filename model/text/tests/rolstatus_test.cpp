#include "model/text/rolstatus.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/text/strstore.h"
#include "platform/save/testing/plantedlink.h"
#include "platform/sys/fatal.h"
#include "platform/sys/testing/asuser.h"
#include "platform/sys/testing/filesizelimit.h"
#include "platform/sys/testing/timezone.h"
#include "platform/sys/testing/tracecapture.h"

namespace fs = std::filesystem;

namespace {

using ::testing::ExitedWithCode;

// The status object of this test program writes no file at its end: the tests would leave one in
// the build folder each time they run. Tests that need it name a file of their own.
class QuietStatusFile : public ::testing::Environment {
  public:
    void SetUp() override { RolStatus.SetFileName(""); }
};
const auto* const kQuietStatusFile = ::testing::AddGlobalTestEnvironment(new QuietStatusFile);

const char kInitialStatus[] =
    "# ROLLER - Status - File\r\n"
    "# Created by ROLLER.EXE at 2024/03/05 07:08:09\r\n"
    "\r\n"
    "output mode = overwrite;\r\n"
    "\r\n"
    "last output number = 0;\r\n"
    "\r\n"
    "output file        = stdprn;\r\n"
    "\r\n"
    "last information number = 0;\r\n"
    "\r\n"
    "output code = ibm;\r\n"
    "\r\n"
    "enable font switching;\r\n"
    "\r\n";

// The operators who share a championship folder, and their group.
constexpr gid_t kStaff = 4300;
constexpr uid_t kOperator = kOtherUserId;
constexpr uid_t kOtherOperator = kOtherUserId + 1;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file with its time stamp replaced by the one of kInitialStatus.
std::string withFixedTime(std::string text) {
    static const std::regex stamp(R"(at \d{4}/\d\d/\d\d \d\d:\d\d:\d\d\r\n)");
    return std::regex_replace(text, stamp, "at 2024/03/05 07:08:09\r\n",
                              std::regex_constants::format_first_only);
}

class StatusFile : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/rolstatus-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        file_ = folder_ / "ROLLER.STS";
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    fs::path file_;
};

}  // namespace

TEST_F(StatusFile, WritesTheInitialValuesWithCrLfLineEnds) {
    {
        toRolStatus status;
        status.SetFileName(file_.string());
        std::ofstream(file_) << "an older file that is longer than the status file will ever be\n"
                             << std::string(1000, 'x');
    }  // the end of the status object writes it
    const std::string text = readFile(file_);
    EXPECT_EQ(withFixedTime(text), kInitialStatus);
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
}

TEST_F(StatusFile, StampsTheLocalTimeOfWriting) {
    toRolStatus status;
    struct tm when {};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 7;
    when.tm_min = 8;
    when.tm_sec = 9;
    EXPECT_EQ(status.StatusText(when).substr(0, 73),
              "# ROLLER - Status - File\n# Created by ROLLER.EXE at 2024/03/05 07:08:09\n\n");

    status.SetFileName(file_.string());
    // Read back as local time in a zone away from UTC, a stamp in UTC would be hours off.
    for (const char* zoneName : {kZoneFiveHoursEast, kZoneWithSummerTime}) {
        SCOPED_TRACE(zoneName);
        const ScopedTimeZone zone(zoneName);
        const std::time_t before = std::time(nullptr);
        status.WriteStatusFile();
        std::smatch stamp;
        const std::string text = readFile(file_);
        ASSERT_TRUE(
            std::regex_search(text, stamp, std::regex(R"((\d{4})/(\d\d)/(\d\d) (\d\d):(\d\d):(\d\d))")));
        struct tm written {};
        written.tm_year = std::stoi(stamp[1]) - 1900;
        written.tm_mon = std::stoi(stamp[2]) - 1;
        written.tm_mday = std::stoi(stamp[3]);
        written.tm_hour = std::stoi(stamp[4]);
        written.tm_min = std::stoi(stamp[5]);
        written.tm_sec = std::stoi(stamp[6]);
        written.tm_isdst = -1;
        EXPECT_LE(std::abs(std::difftime(std::mktime(&written), before)), 2.0);
    }
    status.SetFileName("");
}

TEST_F(StatusFile, OutputOptionsDoNotChangeTheFile) {
    toRolStatus status;
    status.SetFileName(file_.string());
    status.SetPreskip(5);
    status.SetHeader(false);
    status.SetCompress(true);
    EXPECT_EQ(status.GetPreskip(), 5);
    EXPECT_FALSE(status.GetHeader());
    EXPECT_TRUE(status.GetCompress());
    status.WriteStatusFile();
    EXPECT_EQ(withFixedTime(readFile(file_)), kInitialStatus);
    status.SetFileName("");
}

TEST_F(StatusFile, NoNameOrNoFolderWritesNothingAndSaysNothing) {
    {
        toRolStatus status;
        status.SetFileName("");
    }
    {
        toRolStatus status;
        status.SetFileName((folder_ / "missing" / "ROLLER.STS").string());
    }
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(StatusFile, WritesOnceThroughWriteStatusFileOnce) {
    toRolStatus status;
    status.SetFileName(file_.string());
    status.WriteStatusFileOnce();
    ASSERT_TRUE(fs::exists(file_));
    fs::remove(file_);
    status.WriteStatusFileOnce();
    EXPECT_FALSE(fs::exists(file_));
}  // nor at its end

TEST_F(StatusFile, KeepsAtMost255CharactersOfItsName) {
    toRolStatus status;
    const std::string folder = (folder_ / "").string();
    status.SetFileName(folder + std::string(300 - folder.size(), 'n'));
    status.WriteStatusFile();
    EXPECT_TRUE(fs::exists(folder + std::string(255 - folder.size(), 'n')));
    status.SetFileName("");
}

// The status file as every save writes it: in a sticky folder of a group, a link that another operator
// left at its name leads nowhere; the operator's own link leads to his file as before.
TEST_F(StatusFile, APlantedLinkIsNotFollowedAndAnOrdinaryOneIs) {
    SKIP_WITHOUT_OTHER_USERS();
    struct Case {
        const char* what;
        uid_t linkOwner;
        bool followed;
    };
    for (const Case& c : {Case{"another operator's link", kOtherOperator, false},
                          Case{"the operator's own link", kOperator, true}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const PlantedLink planted = PlantLink(folder_.string(), 03775, kOperator, c.linkOwner, kStaff,
                                              "ROLLER.STS", "the operator's notes\n");
        const fs::path notes = planted.notes;
        const fs::path link = planted.link;

        const std::string trace = AnswerAsUser(kOperator, {kStaff}, [&] {
            TraceCapture capture;
            toRolStatus status;
            status.SetFileName(link.string());
            status.WriteStatusFileOnce();
            return capture.text();
        });
        if (c.followed) {
            EXPECT_EQ(trace, "");
            EXPECT_EQ(withFixedTime(readFile(notes)), kInitialStatus);
        } else {
            EXPECT_EQ(trace,
                      "ROLLER.STS not written: Cannot save \"" + link.string() + "\": Permission denied\n");
            EXPECT_EQ(readFile(notes), "the operator's notes\n");
        }
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

// A small file system mounted for the test, as full as it gets; where nothing may be mounted, a limit
// of the file size stands in for it.
class FullFileSystem {
  public:
    explicit FullFileSystem(const fs::path& folder) : folder_(folder) {
        fs::create_directories(folder_);
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullFileSystem() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    // Takes up what room is left. Returns the reason a write now fails.
    std::string fill() {
        if (!mounted_) {
            limit_ = std::make_unique<FileSizeLimit>(8);
            return std::strerror(EFBIG);
        }
        const int fd = ::open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        const int error = errno;
        ::close(fd);
        return std::strerror(error);
    }

  private:
    fs::path folder_;
    bool mounted_ = false;
    std::unique_ptr<FileSizeLimit> limit_;
};

TEST_F(StatusFile, AFullDiskLeavesTheOldFileWholeAndIsTraced) {
    const fs::path small = folder_ / "small";
    FullFileSystem disk(small);
    const fs::path file = small / "ROLLER.STS";
    const std::string old = "an older status file, which stays whole\r\n";
    std::ofstream(file, std::ios::binary) << old;
    const std::string reason = disk.fill();
    TraceCapture trace;
    toRolStatus status;
    status.SetFileName(file.string());
    status.WriteStatusFileOnce();
    EXPECT_EQ(readFile(file), old);
    EXPECT_EQ(trace.text(),
              "ROLLER.STS not written: Cannot save \"" + file.string() + "\": " + reason + "\n");
}

TEST_F(StatusFile, InitOutputOptionsSetsTheDefaults) {
    RolStatus.SetPreskip(5);
    RolStatus.SetHeader(false);
    RolStatus.SetCompress(true);
    InitOutputOptions();
    EXPECT_EQ(RolStatus.GetPreskip(), 0);
    EXPECT_TRUE(RolStatus.GetHeader());
    EXPECT_FALSE(RolStatus.GetCompress());
}

TEST_F(StatusFile, ANormalEndOfTheProgramWritesIt) {
    EXPECT_EXIT(
        {
            RolStatus.SetFileName(file_.string());
            std::exit(0);
        },
        ExitedWithCode(0), "");
    EXPECT_EQ(withFixedTime(readFile(file_)), kInitialStatus);
}

TEST_F(StatusFile, AFatalEndWritesItToo) {
    EXPECT_EXIT(
        {
            RolStatus.SetFileName(file_.string());
            toStrStore store(256, 4);
            store.PutString(5, "Blues");
        },
        ExitedWithCode(1), "Range check error in STRSTORE\\.PutString\\.");
    EXPECT_EQ(withFixedTime(readFile(file_)), kInitialStatus);
}

namespace {

// Runs argv in folder as user id in groups besides, its error output going into said: its exit status,
// 128 + the signal that ended it, or -1 when it was not started or did not end within the bound.
int runAsUser(uid_t id, const std::vector<gid_t>& groups, const fs::path& folder,
              const std::vector<std::string>& argv, const fs::path& said) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0 || ::dup2(out, STDERR_FILENO) < 0 || !BecomeUser(id, groups) ||
            ::chdir(folder.c_str()) != 0) {
            ::_exit(126);
        }
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    if (child < 0) {
        return -1;
    }
    // A program that hangs at its end fails the test within the bound rather than holding up the run.
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    struct pollfd ended = {process, POLLIN, 0};
    const bool done = process >= 0 && ::poll(&ended, 1, 20000) == 1;
    if (!done) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (process >= 0) {
        ::close(process);
    }
    return !done ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

}  // namespace

// The status file in the current folder where a group of operators keeps the championship: it is
// another operator's, so it is saved in place under a journal, at the very end of a run that has
// saved another of their files in place already. Every way the program ends writes it whole.
TEST_F(StatusFile, IsWrittenWholeAtEveryEndOfARunThatSavedInPlace) {
    SKIP_WITHOUT_OTHER_USERS();
    struct Case {
        const char* end;      // the way the program ends (endofrun_harness.cpp)
        const char* archive;  // a zip archive written before the save, or none
        int status;
        const char* said;
    };
    const Case cases[] = {
        {"return", nullptr, 0, ""},
        {"exit-on-worker", nullptr, 0, ""},
        {"fatal-while-ending", nullptr, 3, "[fatal while ending]"},
        // The zip library asks the cryptographic library for random bytes before anything of ours.
        {"return", "BACKUP.ZIP", 0, ""},
    };
    const fs::path shared = folder_ / "shared";
    const fs::path said = folder_ / "said.txt";
    ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.end) + (c.archive != nullptr ? " after writing an archive" : ""));
        fs::remove_all(shared);
        fs::create_directory(shared);
        for (const char* name : {"ROLLER.STS", "WORLDS.ROL"}) {
            std::ofstream(shared / name, std::ios::binary) << "the other operator's " << name << "\r\n";
            ASSERT_EQ(::chown((shared / name).c_str(), kOtherOperator, kStaff), 0);
            ASSERT_EQ(::chmod((shared / name).c_str(), 0664), 0);
        }
        ASSERT_EQ(::chown(shared.c_str(), 0, kStaff), 0);
        ASSERT_EQ(::chmod(shared.c_str(), 03775), 0);
        std::vector<std::string> argv = {ENDOFRUN_HARNESS, c.end, "WORLDS.ROL"};
        std::set<std::string> names = {"ROLLER.STS", "WORLDS.ROL"};
        if (c.archive != nullptr) {
            argv.push_back(c.archive);
            names.insert(c.archive);
        }

        EXPECT_EQ(runAsUser(kOperator, {kStaff}, shared, argv, said), c.status);
        EXPECT_EQ(readFile(said), c.said);
        EXPECT_EQ(readFile(shared / "WORLDS.ROL"), "the competition as saved during the run\n");
        EXPECT_EQ(withFixedTime(readFile(shared / "ROLLER.STS")), kInitialStatus);
        struct stat st {};
        ASSERT_EQ(::stat((shared / "ROLLER.STS").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kOtherOperator) << "saved in place, the file stays the other operator's";
        EXPECT_EQ(namesIn(shared), names);
    }
}

TEST(OutputNames, NameEveryDefinedValue) {
    struct Case {
        void (*lookup)(int, char*, size_t);
        int value;
        const char* name;
    };
    const Case cases[] = {
        {OutputModeName, 0, "overwrite"}, {OutputModeName, 2, "generic"},   {OutputModeName, 3, ""},
        {OutputModeName, -1, ""},         {OutputFileName, 0, "stdout"},    {OutputFileName, 6, "com4"},
        {OutputFileName, 7, "lpt1"},      {OutputFileName, 11, "file"},     {OutputFileName, 13, "clipboard"},
        {OutputFileName, 14, ""},         {OutputCodeName, 1, "ibm"},       {OutputCodeName, 7, "html"},
        {OutputCodeName, 8, "unknown"},   {OutputCodeName, 255, "unknown"},
    };
    for (const Case& c : cases) {
        char name[16] = "junk";
        c.lookup(c.value, name, sizeof name);
        EXPECT_STREQ(name, c.name) << c.value;
    }
    char shortName[4];
    OutputFileName(13, shortName, sizeof shortName);
    EXPECT_STREQ(shortName, "cli");
}

TEST(FatalExitHookDeathTest, RunsOnceAfterTheTextAndBeforeTheEnd) {
    EXPECT_EXIT(
        {
            SetFatalExitHook([] {
                std::fputs("[hook]", stderr);
                FatalExit("[again]", 2);  // a fatal end inside the hook no longer runs the hook
            });
            FatalExit("[fatal]", 3);
        },
        ExitedWithCode(2), "^\\[fatal\\]\\[hook\\]\\[again\\]$");
}

TEST(FatalExitHook, ReplacingReturnsTheFormerHook) {
    const FatalExitHook statusHook = SetFatalExitHook(nullptr);
    EXPECT_NE(statusHook, nullptr);  // the status object's, from the start of the program
    EXPECT_EQ(SetFatalExitHook(statusHook), nullptr);
}
