#include "platform/save/filelock.h"

#include <sys/file.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/save/savesteps.h"
#include "platform/sys/debug.h"

namespace {
constexpr std::chrono::milliseconds kLockWaitBound{5000};
std::atomic<std::chrono::milliseconds::rep> gLockWaitBound{kLockWaitBound.count()};
}  // namespace

std::chrono::milliseconds LockWaitBound() {
    return std::chrono::milliseconds(gLockWaitBound.load());
}

void SetLockWaitBound(std::chrono::milliseconds bound) {
    gLockWaitBound = (bound.count() > 0 ? bound : kLockWaitBound).count();
}

int LockFileWithin(int fd, int operation) {
    const int error = TryLockWithin(fd, operation, flock);
    if (error != 0 && error != EWOULDBLOCK) {
        DebugPrintf("Cannot lock a file (%s); going on without the lock\n", std::strerror(error));
        return 0;
    }
    return error;
}

int TryLockWithin(int fd, int operation, LockCall lock) {
    // The lock is asked for without blocking and asked again until the deadline: a blocking wait
    // could not be given up, and a reader that never lets go must not hold a writer for ever.
    const auto deadline = std::chrono::steady_clock::now() + LockWaitBound();
    std::chrono::milliseconds pause{1};
    for (bool first = true;; first = false) {
        if (lock(fd, operation | LOCK_NB) == 0) {
            return 0;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return errno;
        }
        if (first) {
            ReachSaveStep(SaveStep::LockBusy);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return EWOULDBLOCK;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}
