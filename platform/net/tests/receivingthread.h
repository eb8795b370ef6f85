#pragma once
// Test support: waits until a thread is blocked receiving from a socket, as the system reports the
// call a thread waits in (/proc/self/task/<id>/syscall), so that a test acts while a read is certainly
// under way instead of sleeping and hoping it has begun.
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

// The system's id of the calling thread, to hand to WaitUntilReceiving.
inline pid_t CurrentThreadId() {
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

// True once the thread waits in recvfrom (the system call of recv); false when it did not come to
// wait there within the limit.
inline bool WaitUntilReceiving(pid_t thread, std::chrono::milliseconds limit = std::chrono::seconds(3)) {
    const std::string path = "/proc/self/task/" + std::to_string(thread) + "/syscall";
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        std::ifstream in(path);
        long call = -1;
        if (in >> call && call == SYS_recvfrom) {
            return true;
        }
        std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}
