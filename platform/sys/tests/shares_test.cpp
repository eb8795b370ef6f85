// Saves stopped at each step on the shares that operators keep their championship folders on, mounted
// here for real: one fixed owner and mode for every file (bindfs, as an SMB share mounted with uid= and
// file_mode=0777 and no gid=), a server account seen through sshfs, and ext4 made without birth times.
// The next load finds the old file or the new one whole, or says why not; the next save succeeds and
// leaves nothing behind, after a remount too.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <unistd.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/fileidentity.h"
#include "platform/sys/filereplace.h"
#include "platform/sys/journalnames.h"
#include "platform/sys/savejournal.h"
#include "platform/sys/testing/asuser.h"
#include "platform/sys/tests/commandoutput.h"
#include "platform/sys/tests/savedbytes.h"
#include "platform/sys/tests/savepause.h"
#include "platform/sys/tests/tempfolder.h"

namespace {

constexpr uid_t kOperator = 4242;
constexpr gid_t kStaff = 4300;

const std::string kOld = PatternedBytes(50000, 7);
const std::string kNew = PatternedBytes(20000, 13);  // shorter, so a file not cut to length shows
const std::string kLater = PatternedBytes(30000, 17);

// "" when the command succeeds within its time-out, else what it said.
std::string run(const std::string& command) {
    int status = 0;
    const std::string output = CommandOutput("timeout 20 " + command + " 2>&1", &status);
    return status == 0 ? "" : command + ": " + (output.empty() ? "failed" : output);
}

bool haveTool(const std::string& name) {
    return CommandOutput("command -v " + name).find('/') != std::string::npos;
}

// The shares, as the operator sees them.
enum class Kind {
    FixedOwnerAndMode,  // every file the operator's, of root's group, mode 0777
    ServerAccount,      // every file the server account's (root on the server), as the server has it
    NoBirthTimes,       // ext4 with 128-byte inodes: no birth time, inode numbers reused
};

// A free TCP port on the loopback interface.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

// Whether something listens on the loopback port within the deadline, while the server process lives.
bool listensWithin(int port, pid_t server, std::chrono::seconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end && ::waitpid(server, nullptr, WNOHANG) == 0) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (connected) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// A share mounted on a folder of the test while the object lives; everything it started is stopped
// and everything it mounted is taken down when it goes, whether the test passed or not.
class MountedShare {
  public:
    explicit MountedShare(Kind kind) : kind_(kind) {
        if (::geteuid() != 0) {
            whyNot_ = "only root mounts the shares; run the suite as root";
            return;
        }
        ::chmod(root_.path().c_str(), 0755);
        std::filesystem::create_directory(backing_);
        std::filesystem::create_directory(view_);
        whyNot_ = prepare();
        if (whyNot_.empty()) {
            whyNot_ = mount();
        }
    }
    ~MountedShare() {
        unmount();
        if (!loop_.empty()) {
            run("losetup -d " + loop_);
        }
        if (sshd_ > 0) {
            ::kill(sshd_, SIGTERM);
            ::waitpid(sshd_, nullptr, 0);
        }
    }
    MountedShare(const MountedShare&) = delete;
    MountedShare& operator=(const MountedShare&) = delete;

    const std::string& whyNot() const { return whyNot_; }
    std::string file() const { return view_ + "/DATA001B.ROL"; }
    std::string folder() const { return view_; }
    // The operator's groups besides their own.
    std::vector<gid_t> groups() const {
        return kind_ == Kind::NoBirthTimes ? std::vector<gid_t>{kStaff} : std::vector<gid_t>{};
    }

    // Empties the share and puts the file there with bytes, through the share as its client sees it
    // (sshfs keeps what it saw of a file for a while).
    void layOut(const std::string& bytes) const {
        for (const auto& entry : std::filesystem::directory_iterator(view_)) {
            if (entry.path().filename() != "lost+found") {
                std::filesystem::remove_all(entry.path());
            }
        }
        const std::string path = file();
        std::ofstream(path, std::ios::binary) << bytes;
        if (kind_ == Kind::NoBirthTimes) {
            ::chown(view_.c_str(), 0, kStaff);
            ::chmod(view_.c_str(), 0775);
            ::chown(path.c_str(), 0, kStaff);
            ::chmod(path.c_str(), 0664);
        } else {
            ::chmod(path.c_str(), 0644);
        }
    }

    // The names in the share's folder, sorted, but the file system's own.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(view_)) {
            if (entry.path().filename() != "lost+found") {
                found.push_back(entry.path().filename().string());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // Takes the share down and mounts it again, as after a power cut: "" or why not.
    std::string remount() {
        unmount();
        return mount();
    }

  private:
    std::string prepare() {
        if (kind_ == Kind::NoBirthTimes) {
            for (const char* tool : {"mkfs.ext4", "losetup"}) {
                if (!haveTool(tool)) {
                    return std::string(tool) + " is not installed (e2fsprogs, mount)";
                }
            }
            const std::string image = root_.file("ext4.img");
            std::string why = run("truncate -s 16M " + image);
            why = why.empty() ? run("mkfs.ext4 -q -F -I 128 " + image) : why;
            if (!why.empty()) {
                return why;
            }
            int status = 0;
            loop_ = CommandOutput("timeout 20 losetup -f --show " + image + " 2>/dev/null", &status);
            loop_.erase(loop_.find_last_not_of('\n') + 1);
            if (status != 0 || loop_.empty()) {
                loop_.clear();
                return "no loop device can be set up here";
            }
            return {};
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            return "no /dev/fuse here";
        }
        const char* tool = kind_ == Kind::FixedOwnerAndMode ? "bindfs" : "sshfs";
        if (!haveTool(tool)) {
            return std::string(tool) + " is not installed";
        }
        if (kind_ == Kind::FixedOwnerAndMode) {
            return {};
        }
        return startSshServer();
    }

    // An SSH server on a free loopback port, with a host key and a key of the client made here, that
    // lets the client in as root: the server account of the share.
    std::string startSshServer() {
        if (!haveTool("ssh-keygen") || ::access("/usr/sbin/sshd", X_OK) != 0) {
            return "no SSH server is installed (openssh-server)";
        }
        const std::string keys = root_.file("ssh");
        std::filesystem::create_directory(keys);
        for (const char* key : {"host", "client"}) {
            if (std::string why = run("ssh-keygen -q -t ed25519 -N '' -f " + keys + "/" + key);
                !why.empty()) {
                return why;
            }
        }
        std::filesystem::copy_file(keys + "/client.pub", keys + "/authorized_keys");
        port_ = freePort();
        std::ofstream(keys + "/sshd_config") << "Port " << port_ << "\nListenAddress 127.0.0.1\nHostKey "
                                             << keys << "/host\nAuthorizedKeysFile " << keys
                                             << "/authorized_keys\nPermitRootLogin prohibit-password\n"
                                                "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                                                "UsePAM no\nStrictModes no\nSubsystem sftp internal-sftp\n"
                                                "PidFile none\n";
        // The server's privilege separation wants this folder at every connection. It stays: another
        // test's server may be using it, and a server that finds it gone resets every new connection.
        ::mkdir("/run/sshd", 0755);
        const std::string config = keys + "/sshd_config";
        sshd_ = ::fork();
        if (sshd_ == 0) {
            ::execl("/usr/sbin/sshd", "/usr/sbin/sshd", "-D", "-q", "-f", config.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (sshd_ < 0 || !listensWithin(port_, sshd_, std::chrono::seconds(10))) {
            return "the SSH server did not start on port " + std::to_string(port_);
        }
        return {};
    }

    std::string mount() {
        switch (kind_) {
            case Kind::FixedOwnerAndMode:
                mounted_ = run("bindfs --force-user=" + std::to_string(kOperator) +
                               " --force-group=0 --perms=0777 -o allow_other " + backing_ + " " + view_);
                break;
            case Kind::ServerAccount: {
                const std::string keys = root_.file("ssh");
                mounted_ =
                    run("sshfs -o ssh_command='ssh -F /dev/null -i " + keys +
                        "/client -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o "
                        "BatchMode=yes -o LogLevel=ERROR -p " +
                        std::to_string(port_) + "' -o allow_other root@127.0.0.1:" + backing_ + " " + view_);
                break;
            }
            case Kind::NoBirthTimes:
                mounted_ = run("mount " + loop_ + " " + view_);
                break;
        }
        isMounted_ = mounted_.empty();
        return mounted_;
    }

    void unmount() {
        if (isMounted_) {
            run(kind_ == Kind::NoBirthTimes ? "umount " + view_ : "fusermount -u " + view_);
            isMounted_ = false;
        }
    }

    Kind kind_;
    TempFolder root_;
    std::string backing_ = root_.file("backing");
    std::string view_ = root_.file("view");
    std::string loop_;
    std::string whyNot_;
    std::string mounted_;
    bool isMounted_ = false;
    int port_ = 0;
    pid_t sshd_ = -1;
};

// Each share's name in the test's name, and as the skip message tells it.
struct KindNames {
    Kind kind;
    const char* id;
    const char* words;
};
constexpr KindNames kKindNames[] = {
    {Kind::FixedOwnerAndMode, "FixedOwnerAndMode", "a share of one owner and mode 0777 (bindfs)"},
    {Kind::ServerAccount, "ServerAccount", "a server account through sshfs"},
    {Kind::NoBirthTimes, "NoBirthTimes", "ext4 without birth times"},
};

const KindNames& namesOf(Kind kind) {
    return *std::find_if(std::begin(kKindNames), std::end(kKindNames),
                         [kind](const KindNames& names) { return names.kind == kind; });
}

const char* nameOf(Kind kind) {
    return namesOf(kind).words;
}

// Makes the link named after the inode of file, as the file system shows it now, lead to journal: ""
// or why not.
std::string plantJournalLink(const std::string& file, const std::string& journal) {
    FileIdentity identity;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const bool known = fd >= 0 && IdentityOf(fd, identity);
    if (fd >= 0) {
        ::close(fd);
    }
    const std::string hint = HintPathOf(file, identity);
    ::unlink(hint.c_str());
    const std::string target = journal.substr(journal.rfind('/') + 1);
    return known && ::symlink(target.c_str(), hint.c_str()) == 0 ? "" : std::strerror(errno);
}

class Shares : public ::testing::TestWithParam<Kind> {};

}  // namespace

// A save in place stopped at each step, then, with or without a remount, a load and a save by the
// operator: the load finds the old file or the new one whole, the save succeeds, and nothing of the
// stopped save is left in the folder.
TEST_P(Shares, AStoppedSaveIsFinishedOrTheOldFileKeptAndTheNextSaveSucceeds) {
    MountedShare share(GetParam());
    if (!share.whyNot().empty()) {
        GTEST_SKIP() << nameOf(GetParam()) << ": " << share.whyNot();
    }
    const std::string path = share.file();
    const auto asOperator = [&](const std::function<std::string()>& ask) {
        return AnswerAsUser(kOperator, share.groups(), ask);
    };
    const struct {
        const char* what;
        SaveStep step;
        const std::string& found;
    } cases[] = {
        {"half of the journal written", SaveStep::JournalHalfWritten, kOld},
        {"the journal whole, the file untouched", SaveStep::JournalNamed, kOld},
        {"the file half copied", SaveStep::FileHalfCopied, kNew},
        {"the file copied, the journal not yet removed", SaveStep::FileCopied, kNew},
    };
    for (const bool remount : {false, true}) {
        for (const auto& test : cases) {
            SCOPED_TRACE(std::string(test.what) + (remount ? ", remounted" : ""));
            share.layOut(kOld);
            ASSERT_EQ(
                SaveEndingAt(test.step, kOperator, share.groups(), [&] { return SaveAnswer(path, kNew); }),
                "");
            if (remount) {
                ASSERT_EQ(share.remount(), "");
            }
            const std::string loaded = asOperator([&] { return LoadAnswer(path); });
            EXPECT_TRUE(loaded == test.found) << loaded.substr(0, 300);
            EXPECT_EQ(asOperator([&] { return SaveAnswer(path, kLater); }), "(saved)");
            EXPECT_TRUE(asOperator([&] { return LoadAnswer(path); }) == kLater);
            EXPECT_EQ(share.names(), std::vector<std::string>{"DATA001B.ROL"});
        }
    }
}

// A file removed and made anew under the name of one whose save stopped, with bytes that no save of the
// journal leaves: where the file system keeps the file's identity the journal is another file's and
// goes; on a share that keeps no inode numbers the load cannot tell, and says so, keeping the journal.
TEST_P(Shares, AFileMadeAnewUnderTheNameTakesNoOldJournal) {
    MountedShare share(GetParam());
    if (!share.whyNot().empty()) {
        GTEST_SKIP() << nameOf(GetParam()) << ": " << share.whyNot();
    }
    const std::string path = share.file();
    share.layOut(kOld);
    ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kOperator, share.groups(),
                           [&] { return SaveAnswer(path, kNew); }),
              "");
    ASSERT_EQ(share.remount(), "");
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary) << kLater;
    if (GetParam() == Kind::NoBirthTimes) {
        ::chown(path.c_str(), 0, kStaff);
        ::chmod(path.c_str(), 0664);
    }
    const std::string loaded = AnswerAsUser(kOperator, share.groups(), [&] { return LoadAnswer(path); });
    if (GetParam() == Kind::NoBirthTimes) {
        EXPECT_TRUE(loaded == kLater) << loaded.substr(0, 300);
        EXPECT_EQ(share.names(), std::vector<std::string>{"DATA001B.ROL"});
        return;
    }
    const std::string journal = JournalPathFor(path);
    EXPECT_EQ(loaded,
              "\"" + path +
                  "\" may be half saved: it is neither as before nor as after the save that its journal \"" +
                  journal +
                  "\" holds, nor a copy stopped between them, and the journal cannot be told to be another "
                  "file's; if the file is as it should be, remove \"" +
                  journal + "\", else put back a copy of the file from a backup and remove \"" + journal +
                  "\"");
    EXPECT_TRUE(fileContents(path) == kLater);
    std::filesystem::remove(journal);
    EXPECT_TRUE(AnswerAsUser(kOperator, share.groups(), [&] { return LoadAnswer(path); }) == kLater);
}

// B is a copy of A, not yet edited, and A's save in place stops half way; the link named after B's
// inode leads to A's journal (planted by a member of the group, or, after an sshfs remount, because
// the inode numbers were handed out again). B's load takes nothing of A's save, A's journal stays,
// and A loads whole.
TEST_P(Shares, ALinkToAnotherFilesJournalTakesNothingFromIt) {
    MountedShare share(GetParam());
    if (!share.whyNot().empty()) {
        GTEST_SKIP() << nameOf(GetParam()) << ": " << share.whyNot();
    }
    const std::string a = share.file();
    const std::string b = share.folder() + "/DATA002B.ROL";
    const auto asOperator = [&](const std::function<std::string()>& ask) {
        return AnswerAsUser(kOperator, share.groups(), ask);
    };
    for (const bool remount : {false, true}) {
        SCOPED_TRACE(remount ? "remounted" : "planted");
        share.layOut(kOld);
        ASSERT_EQ(asOperator([&] { return SaveAnswer(b, kOld); }), "(saved)");
        ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kOperator, share.groups(),
                               [&] { return SaveAnswer(a, kNew); }),
                  "");
        if (remount) {
            ASSERT_EQ(share.remount(), "");
        }
        // Every link named after an inode in the folder leads to A's journal, B's among them.
        const std::string journal = JournalPathFor(a);
        for (const std::string& name : share.names()) {
            if (name.starts_with(".sci")) {
                std::filesystem::remove(share.folder() + "/" + name);
            }
        }
        for (const std::string& name : {a, b}) {
            EXPECT_EQ(asOperator([&] { return plantJournalLink(name, journal); }), "");
        }
        EXPECT_TRUE(asOperator([&] { return LoadAnswer(b); }) == kOld) << "B takes nothing of A's save";
        EXPECT_TRUE(asOperator([&] { return LoadAnswer(a); }) == kNew) << "A loads whole";
        EXPECT_TRUE(asOperator([&] { return LoadAnswer(b); }) == kOld);
    }
}

// On ext4 without birth times a file removed and made anew under the same name gets the same inode:
// the stopped save's journal is never applied to it, whether its bytes differ from the old file's
// or are the old file's own; the journal is removed.
TEST(NoBirthTimes, AFileMadeAnewOnAReusedInodeTakesNoOldJournal) {
    MountedShare share(Kind::NoBirthTimes);
    if (!share.whyNot().empty()) {
        GTEST_SKIP() << share.whyNot();
    }
    const std::string path = share.file();
    const struct {
        const char* what;
        const std::string& bytes;
    } cases[] = {{"other bytes", kLater}, {"the old bytes", kOld}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        share.layOut(kOld);
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kOperator, share.groups(),
                               [&] { return SaveAnswer(path, kNew); }),
                  "");
        std::filesystem::remove(path);
        std::ofstream(path, std::ios::binary) << test.bytes;
        ::chown(path.c_str(), 0, kStaff);
        ::chmod(path.c_str(), 0664);
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        if (after.st_ino != before.st_ino) {
            GTEST_SKIP() << "the file system gave the new file another inode";
        }
        const std::string loaded = AnswerAsUser(kOperator, share.groups(), [&] { return LoadAnswer(path); });
        EXPECT_TRUE(loaded == test.bytes) << loaded.substr(0, 300);
        EXPECT_EQ(share.names(), std::vector<std::string>{"DATA001B.ROL"});
    }
}

INSTANTIATE_TEST_SUITE_P(MountedHere, Shares,
                         ::testing::Values(Kind::FixedOwnerAndMode, Kind::ServerAccount, Kind::NoBirthTimes),
                         [](const ::testing::TestParamInfo<Kind>& param) {
                             return std::string(namesOf(param.param).id);
                         });
