// A championship folder on a Samba server read through the FUSE SMB client smbnetfs: the client fails
// an attribute listing and an open for appending with an I/O error after seconds, and then fails every
// call on the share for seconds more. The server runs in a network namespace of its own (on its
// loopback, so no other server on this machine is in the way) and the client mounts it in a temporary
// folder; both are ended and the mount removed whatever the test's outcome.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/registers/tests/timelog_fixture.h"
#include "model/registers/timelog.h"
#include "platform/save/filereplace.h"
#include "platform/sys/notifier.h"
#include "platform/sys/tests/tempfolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Whether until() holds before the deadline, asked every 50 ms.
bool pollUntil(std::chrono::seconds deadline, const std::function<bool()>& until) {
    const Clock::time_point end = Clock::now() + deadline;
    while (!until()) {
        if (Clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool onPath(const std::string& program) {
    std::istringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(path, folder, ':');) {
        if (::access((folder + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

bool mountedAt(const std::string& folder) {
    std::ifstream mounts("/proc/self/mountinfo");
    for (std::string line; std::getline(mounts, line);) {
        if (line.find(" " + folder + " ") != std::string::npos &&
            line.find("fuse.smbnetfs") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Run inside the new network namespace: its loopback up, the server started and listening on 445, then
// the client in the foreground (so its process is the one this test started).
constexpr const char* kStartScript = R"(#!/bin/sh
ip link set lo up || exit 10
smbd -D -s "$1/smb.conf" || exit 11
i=0
until grep -qs ':01BD [0-9A-F:]* 0A' /proc/net/tcp /proc/net/tcp6; do
    i=$((i + 1)); [ $i -gt 400 ] && exit 12; sleep 0.05
done
HOME="$1/home" exec smbnetfs "$1/mnt" -f -o log_file="$1/smbnetfs.log"
)";

class SambaShare {
  public:
    ~SambaShare() { stop(); }

    // Empty once the share is reached through the client, else why it is not.
    std::string start() {
        if (::geteuid() != 0) {
            return "needs root to mount a FUSE file system and a network namespace";
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            return "no /dev/fuse";
        }
        for (const char* program : {"smbd", "smbpasswd", "smbnetfs", "unshare", "ip"}) {
            if (!onPath(program)) {
                return std::string(program) +
                       " is missing (apt-get install samba smbnetfs util-linux iproute2)";
            }
        }
        if (root_.path().empty()) {
            return "no temporary folder";
        }
        const std::string& dir = root_.path();
        for (const char* sub :
             {"share", "mnt", "home", "home/.smb", "private", "lock", "state", "cache", "pid"}) {
            ::mkdir((dir + "/" + sub).c_str(), 0700);
        }
        ::chmod(served().c_str(), 0777);
        std::ofstream(dir + "/smb.conf") << "[global]\n"
                                            "server role = standalone server\n"
                                            "disable netbios = yes\n"
                                            "load printers = no\n"
                                            "disable spoolss = yes\n"
                                            "rpc start on demand helpers = no\n"
                                         << "private dir = " << dir << "/private\n"
                                         << "lock directory = " << dir << "/lock\n"
                                         << "state directory = " << dir << "/state\n"
                                         << "cache directory = " << dir << "/cache\n"
                                         << "pid directory = " << dir << "/pid\n"
                                         << "ncalrpc dir = " << dir << "/lock/ncalrpc\n"
                                         << "log file = " << dir << "/smbd.log\n"
                                         << "passdb backend = tdbsam:" << dir << "/private/passdb.tdb\n"
                                         << "[share]\npath = " << served() << "\nread only = no\n";
        std::ofstream(dir + "/home/.smb/smb.conf") << "[global]\ndisable netbios = yes\n"
                                                      "name resolve order = host\n";
        std::ofstream(dir + "/home/.smb/smbnetfs.conf") << "auth \"127.0.0.1\" \"root\" \"secret\"\n"
                                                           "smb_query_browsers \"false\"\n"
                                                           "use_libsecret \"false\"\n";
        // The client reads no password from a file that others may read.
        ::chmod((dir + "/home/.smb/smbnetfs.conf").c_str(), 0600);
        std::ofstream(dir + "/start.sh") << kStartScript;
        FILE* passwd = ::popen(("smbpasswd -c " + dir + "/smb.conf -s -a root >/dev/null 2>&1").c_str(), "w");
        if (passwd == nullptr) {
            return "smbpasswd could not be started";
        }
        std::fputs("secret\nsecret\n", passwd);
        if (::pclose(passwd) != 0) {
            return "smbpasswd could not add the user";
        }

        const std::string script = dir + "/start.sh";  // nothing is allocated after the fork
        const std::string output = dir + "/client.out";
        client_ = ::fork();
        if (client_ < 0) {
            return "no fork";
        }
        if (client_ == 0) {
            ::setpgid(0, 0);  // the client and its helpers end together
            const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::execlp("unshare", "unshare", "--net", "sh", script.c_str(), dir.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        bool ended = false;
        const bool reached = pollUntil(std::chrono::seconds(30), [&] {
            if (::waitpid(client_, &status, WNOHANG) == client_) {
                ended = true;
                return true;
            }
            struct stat st {};
            return mountedAt(mountPoint()) && ::stat(share().c_str(), &st) == 0;
        });
        if (ended) {
            client_ = -1;
            return "the server or the client did not start (exit status " +
                   std::to_string(WEXITSTATUS(status)) + "): " + readAll(dir + "/client.out") +
                   readAll(dir + "/smbd.log");
        }
        if (!reached) {
            return "the share was not reached through smbnetfs within 30 s: " + readAll(dir + "/client.out") +
                   readAll(dir + "/smbnetfs.log");
        }
        return "";
    }

    // The share as the client shows it, and the folder the server serves.
    std::string share() const { return mountPoint() + "/127.0.0.1/share"; }
    std::string served() const { return root_.path() + "/share"; }

  private:
    std::string mountPoint() const { return root_.path() + "/mnt"; }

    void stop() {
        if (mountedAt(mountPoint())) {
            ::umount2(mountPoint().c_str(), MNT_DETACH);
        }
        if (client_ > 0) {
            endGroup(client_, [&] { return ::waitpid(client_, nullptr, WNOHANG) == client_; });
            if (::waitpid(client_, nullptr, WNOHANG) == 0) {
                ::kill(-client_, SIGKILL);
                ::waitpid(client_, nullptr, 0);
            }
        }
        // The server became a daemon of its own session: its group is its id.
        const std::string pidText = readAll(root_.path() + "/pid/smbd.pid");
        const pid_t server = pidText.empty() ? 0 : std::atoi(pidText.c_str());
        if (server > 0 && ::getpgid(server) == server) {
            endGroup(server, [&] { return ::kill(server, 0) != 0 || isZombie(server); });
        }
    }

    // Ends the process group of leader (SIGTERM, then SIGKILL past a deadline).
    static void endGroup(pid_t leader, const std::function<bool()>& gone) {
        ::kill(-leader, SIGTERM);
        if (!pollUntil(std::chrono::seconds(5), gone)) {
            ::kill(-leader, SIGKILL);
        }
    }

    static bool isZombie(pid_t pid) {
        const std::string stat = readAll("/proc/" + std::to_string(pid) + "/stat");
        const size_t end = stat.rfind(')');
        return end != std::string::npos && stat.size() > end + 2 && stat[end + 2] == 'Z';
    }

    TempFolder root_;
    pid_t client_ = -1;
};

class SambaShareFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string why = samba_.start();
        if (!why.empty()) {
            GTEST_SKIP() << "no Samba share through smbnetfs: " << why;
        }
    }

    SambaShare samba_;
};

// A competition saved over its old file there is saved whole, and no temporary stays in the folder.
// Then the time log: every line is written at the log's end, whole, the one that meets the client's
// refusal to append (after which it drops the share for seconds) as well.
TEST_F(SambaShareFolder, ASaveAndTheTimeLogAreServed) {
    const std::string file = samba_.share() + "/roller.dat";
    std::ofstream(samba_.served() + "/roller.dat") << "earlier bytes";
    const std::vector<std::uint8_t> data(300, 'n');
    std::string outcome = "(saved)";
    try {
        WriteFileReplacing(file, data);
    } catch (const std::exception& e) {
        outcome = e.what();
    }
    EXPECT_EQ(outcome, "(saved)");
    EXPECT_EQ(readAll(samba_.served() + "/roller.dat"), std::string(data.begin(), data.end()));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(samba_.served())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"roller.dat"});

    const std::string log = samba_.share() + "/roller.tlg";
    std::ofstream(samba_.served() + "/roller.tlg") << "earlier\n";
    RecordingNotifier notifier;
    const char* const competitors[] = {"first", "second", "third"};
    for (const char* competitor : competitors) {
        writeTimeLogLine(log.c_str(), "C", "M", "Long Programme", "7", "Long", competitor, 5);
    }
    EXPECT_TRUE(notifier.messages().empty());
    const std::vector<std::string> lines = readLines(samba_.served() + "/roller.tlg");
    ASSERT_EQ(lines.size(), 4u) << readAll(samba_.served() + "/roller.tlg");
    EXPECT_EQ(lines[0], "earlier");
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].starts_with("\"") &&
                    lines[i].ends_with("\"Long\";\"" + std::string(competitors[i - 1]) + "\";\"5\""))
            << lines[i];
    }
}

}  // namespace
