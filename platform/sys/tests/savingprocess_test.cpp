// Whether a journal's saving process can still be running, as this computer tells it: a process that is
// gone is Ended, one that runs is Running, and one that /proc hides from this user (mounted with
// hidepid) is never taken for gone; another computer's process is Unknown.
#include "platform/sys/savingprocess.h"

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

}  // namespace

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
