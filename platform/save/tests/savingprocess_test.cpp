// Whether a journal's saving process can still be running, as this computer tells it: a process that is
// gone is Ended, one that runs is Running, and one that /proc hides from this user (mounted with
// hidepid) is never taken for gone; another computer's process is Unknown, and so is one that a /proc
// of another pid namespace, or a start time read with another time offset, would misname.
#include "platform/save/savingprocess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <sys/mount.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/sys/testing/asuser.h"

namespace {

constexpr uid_t kSaver = 4242;
constexpr uid_t kLooker = 4243;

const char* nameOf(Liveness liveness) {
    return liveness == Liveness::Running ? "running" : liveness == Liveness::Ended ? "ended" : "unknown";
}

// A process of the saver's that waits until the object goes, and how it describes itself.
class SaversProcess {
  public:
    SaversProcess() {
        if (::pipe(told_) != 0 || ::pipe(done_) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            const SavingProcess self = BecomeUser(kSaver, {}) ? ThisSavingProcess() : SavingProcess{};
            (void)::write(told_[1], &self, sizeof self);
            char go = 0;
            (void)::read(done_[0], &go, 1);
            ::_exit(0);
        }
        known_ = pid_ > 0 && ::read(told_[0], &process_, sizeof process_) == ssize_t(sizeof process_);
    }
    ~SaversProcess() { end(); }
    SaversProcess(const SaversProcess&) = delete;
    SaversProcess& operator=(const SaversProcess&) = delete;

    bool known() const { return known_ && process_.known(); }
    const SavingProcess& process() const { return process_; }
    void end() {
        if (pid_ > 0) {
            (void)::write(done_[1], "x", 1);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        for (int* pipe : {told_, done_}) {
            for (int i = 0; i < 2; ++i) {
                if (pipe[i] >= 0) {
                    ::close(pipe[i]);
                    pipe[i] = -1;
                }
            }
        }
    }

  private:
    int told_[2] = {-1, -1};
    int done_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool known_ = false;
    SavingProcess process_;
};

// How another user, in a mount namespace whose /proc hides other users' processes, tells process.
std::string toldBehindHiddenProc(const SavingProcess& process) {
    return AnswerAsUser(0, {}, [&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("proc", "/proc", "proc", 0, "hidepid=2") != 0) {
            return std::string("(no /proc of its own: ") + std::strerror(errno) + ")";
        }
        return AnswerAsUser(kLooker, {}, [&] { return std::string(nameOf(LivenessOf(process))); });
    });
}

// How a process of the same namespaces tells a saver's process while it runs, then once it has ended:
// "RUNNING, then ENDED", or "(no ...)" where the namespaces cannot be made here.
std::string toldWhileRunningThenEnded() {
    SaversProcess saver;
    if (!saver.known()) {
        return "(no saver's process)";
    }
    const std::string running = nameOf(LivenessOf(saver.process()));
    saver.end();
    return running + ", then " + nameOf(LivenessOf(saver.process()));
}

// The same, told by the first process of a pid namespace of its own, which has a /proc of its own
// mounted or sees the parent's (a namespace made without --mount-proc).
std::string toldInAPidNamespace(bool ownProc) {
    return AnswerAsUser(0, {}, [&] {
        if (::unshare(CLONE_NEWPID | CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return std::string("(no pid namespace: ") + std::strerror(errno) + ")";
        }
        return AnswerAsUser(0, {}, [&] {
            if (ownProc && ::mount("proc", "/proc", "proc", 0, nullptr) != 0) {
                return std::string("(no /proc of its own: ") + std::strerror(errno) + ")";
            }
            return toldWhileRunningThenEnded();
        });
    });
}

// The same, told from outside the time namespace the saver runs in, whose boot time is a minute on.
std::string toldAcrossATimeNamespace() {
    return AnswerAsUser(0, {}, [&] {
        if (::unshare(CLONE_NEWTIME) != 0) {
            return std::string("(no time namespace: ") + std::strerror(errno) + ")";
        }
        const char offsets[] = "boottime 60 0\n";
        const int fd = ::open("/proc/self/timens_offsets", O_WRONLY | O_CLOEXEC);
        const bool set = fd >= 0 && ::write(fd, offsets, sizeof offsets - 1) == ssize_t(sizeof offsets - 1);
        if (fd >= 0) {
            ::close(fd);
        }
        return set ? toldWhileRunningThenEnded()
                   : std::string("(no boot time offset: ") + std::strerror(errno) + ")";
    });
}

}  // namespace

// A process numbered by a pid namespace whose /proc is its parent's is looked up there under another
// process's number, and a start time read in another time namespace is shifted: neither tells that a
// save has ended, so its journal is kept.
TEST(SavingProcess, AProcessIsNeverTakenForEndedThroughAnotherNamespacesView) {
    SKIP_WITHOUT_OTHER_USERS();
    const struct {
        const char* what;
        std::string told;
        const char* expected;
    } cases[] = {
        {"a pid namespace with a /proc of its own", toldInAPidNamespace(true), "running, then ended"},
        {"a pid namespace that sees its parent's /proc", toldInAPidNamespace(false), "unknown, then unknown"},
        {"a saver in a time namespace of its own", toldAcrossATimeNamespace(), "unknown, then ended"},
    };
    std::string skipped;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        if (test.told.starts_with("(no ")) {
            skipped += std::string(test.what) + ": " + test.told + "; ";
            continue;
        }
        EXPECT_EQ(test.told, test.expected);
    }
    if (!skipped.empty()) {
        GTEST_SKIP() << skipped;
    }
}

TEST(SavingProcess, AProcessIsEndedOnlyWhereThisComputerShowsItGone) {
    SKIP_WITHOUT_OTHER_USERS();
    SaversProcess saver;
    ASSERT_TRUE(saver.known());
    const SavingProcess process = saver.process();
    EXPECT_STREQ(nameOf(LivenessOf(process)), "running");
    const std::string hidden = toldBehindHiddenProc(process);
    if (hidden.starts_with("(no /proc")) {
        GTEST_SKIP() << hidden;
    }
    EXPECT_EQ(hidden, "unknown") << "a process that /proc hides is not gone";

    SavingProcess elsewhere = process;
    elsewhere.boot[0] ^= 0xff;
    EXPECT_STREQ(nameOf(LivenessOf(elsewhere)), "unknown") << "another computer's";
    SavingProcess reused = process;
    reused.startTime += 1;
    EXPECT_STREQ(nameOf(LivenessOf(reused)), "ended") << "its number taken by a later process";

    saver.end();
    EXPECT_STREQ(nameOf(LivenessOf(process)), "ended");
    EXPECT_EQ(toldBehindHiddenProc(process), "ended");
}
