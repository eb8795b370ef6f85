#pragma once
// Test support: the shares that operators keep their championship folders on, mounted here for real
// while a test runs (root only), each with the reason why not where this machine cannot mount it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <unistd.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/tests/commandoutput.h"
#include "platform/sys/tests/tempfolder.h"

namespace mountedshare {

inline constexpr uid_t kOperator = 4242;
inline constexpr gid_t kStaff = 4300;

// "" when the command succeeds within its time-out, else what it said.
inline std::string run(const std::string& command) {
    int status = 0;
    const std::string output = CommandOutput("timeout 20 " + command + " 2>&1", &status);
    return status == 0 ? "" : command + ": " + (output.empty() ? "failed" : output);
}

inline bool haveTool(const std::string& name) {
    return CommandOutput("command -v " + name).find('/') != std::string::npos;
}

// The shares, as the operator sees them.
enum class Kind {
    FixedOwnerAndMode,  // every file the operator's, of root's group, mode 0777
    ServerAccount,      // every file the server account's (root on the server), as the server has it
    NoBirthTimes,       // ext4 with 128-byte inodes: no birth time, inode numbers reused
    InMemory,           // tmpfs: a birth time but no inode generation, and nothing kept when taken down
};

// A free TCP port on the loopback interface.
inline int freePort() {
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
inline bool listensWithin(int port, pid_t server, std::chrono::seconds deadline) {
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
        if (secondMounted_) {
            run("fusermount -u " + secondView_);
        }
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
    // The file in the folder the share is made of, as the machine that shares it has it.
    std::string backingFile() const { return backing_ + "/DATA001B.ROL"; }
    std::string backingFolder() const { return backing_; }
    // Whether the file system keeps every file's owner and mode as they are set, so that the operator
    // writes the file through the group, as on a local disk.
    bool keepsOwners() const { return kind_ == Kind::NoBirthTimes || kind_ == Kind::InMemory; }
    // Whether the files are still there after a remount: a tmpfs loses them, as memory does at a
    // power cut.
    bool keepsFilesAcrossRemount() const { return kind_ != Kind::InMemory; }
    // Whether the file system keeps inode numbers, and a birth time or an inode's generation, so that a
    // file made anew under a name can be told from the one that was there.
    bool keepsFileIdentity() const { return kind_ == Kind::NoBirthTimes || kind_ == Kind::InMemory; }
    // The operator's groups besides their own.
    std::vector<gid_t> groups() const {
        return keepsOwners() ? std::vector<gid_t>{kStaff} : std::vector<gid_t>{};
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
        if (keepsOwners()) {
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

    // Mounts the same folder a second time, as another computer reaches the share: the file's lock
    // taken through one mount is not seen through the other. A share of one owner only (bindfs): ""
    // or why not.
    std::string mountSecondView() {
        if (kind_ != Kind::FixedOwnerAndMode) {
            return "only a share of one owner is mounted twice here";
        }
        std::filesystem::create_directory(secondView_);
        std::string why = run("bindfs --force-user=" + std::to_string(kOperator) +
                              " --force-group=0 --perms=0777 -o allow_other " + backing_ + " " + secondView_);
        secondMounted_ = why.empty();
        return why;
    }
    std::string secondFile() const { return secondView_ + "/DATA001B.ROL"; }

    // Ends the program that serves the share (a FUSE share only), as a share that drops: every
    // operation through it fails from then on, until remount(). "" or why not.
    std::string endServer() {
        if (kind_ != Kind::FixedOwnerAndMode && kind_ != Kind::ServerAccount) {
            return "only a FUSE share has a server to end";
        }
        return run("pkill -KILL -f -- ' " + view_ + "$'");
    }

  private:
    std::string prepare() {
        if (kind_ == Kind::InMemory) {
            return {};
        }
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
            case Kind::InMemory:
                mounted_ = run("mount -t tmpfs -o size=16m tmpfs " + view_);
                break;
        }
        isMounted_ = mounted_.empty();
        return mounted_;
    }

    void unmount() {
        if (isMounted_) {
            const bool fuse = kind_ == Kind::FixedOwnerAndMode || kind_ == Kind::ServerAccount;
            // A FUSE share whose server ended is taken down lazily: nothing answers for it any more.
            if (!run((fuse ? "fusermount -u " : "umount ") + view_).empty() && fuse) {
                run("fusermount -u -z " + view_);
            }
            isMounted_ = false;
        }
    }

    Kind kind_;
    TempFolder root_;
    std::string backing_ = root_.file("backing");
    std::string view_ = root_.file("view");
    std::string secondView_ = root_.file("second");
    bool secondMounted_ = false;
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
inline constexpr KindNames kKindNames[] = {
    {Kind::FixedOwnerAndMode, "FixedOwnerAndMode", "a share of one owner and mode 0777 (bindfs)"},
    {Kind::ServerAccount, "ServerAccount", "a server account through sshfs"},
    {Kind::NoBirthTimes, "NoBirthTimes", "ext4 without birth times"},
    {Kind::InMemory, "InMemory", "tmpfs"},
};

inline const KindNames& namesOf(Kind kind) {
    return *std::find_if(std::begin(kKindNames), std::end(kKindNames),
                         [kind](const KindNames& names) { return names.kind == kind; });
}

inline const char* nameOf(Kind kind) {
    return namesOf(kind).words;
}

}  // namespace mountedshare
