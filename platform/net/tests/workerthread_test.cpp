/*
 * Checks WorkerThread's life cycle. Runs repeat on a thread other than the caller's until
 * deactivate(). A handler that throws ends the thread, and activate() then starts a new one. A
 * handler may deactivate and join its own worker without waiting on itself. Every wait goes
 * through eventually(), so a stuck worker fails a test instead of hanging it.
 */
#include "platform/net/workerthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Waits (bounded) until the condition holds.
template <typename Condition>
bool eventually(Condition condition) {
    // Polls every millisecond for up to 3 s and gives false if the condition still fails by then.
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

}  // namespace

TEST(WorkerThread, RunsAgainAndAgainUntilDeactivated) {
    std::atomic<int> runs{0};
    std::thread::id runner;
    WorkerThread worker([&] {
        runner = std::this_thread::get_id();
        ++runs;
        std::this_thread::sleep_for(1ms);
    });
    EXPECT_FALSE(worker.running());
    worker.activate();
    ASSERT_TRUE(eventually([&] { return runs >= 3; }));
    worker.deactivate();
    worker.join();
    EXPECT_FALSE(worker.running());
    // No run starts after join(): the count taken here must be the same 5 ms later.
    const int after = runs;
    std::this_thread::sleep_for(5ms);
    EXPECT_EQ(runs, after);
    EXPECT_NE(runner, std::this_thread::get_id());
}

TEST(WorkerThread, AFailureEndsTheThreadAndActivateStartsANewOne) {
    std::atomic<int> runs{0};
    WorkerThread worker([&] {
        ++runs;
        throw std::runtime_error("connection gone");
    });
    worker.activate();
    ASSERT_TRUE(eventually([&] { return !worker.running(); }));
    EXPECT_EQ(runs, 1);
    // The escaped failure also clears active, so the next activate() starts afresh.
    EXPECT_FALSE(worker.active());
    worker.activate();
    ASSERT_TRUE(eventually([&] { return !worker.running(); }));
    EXPECT_EQ(runs, 2);
}

TEST(WorkerThread, DeactivatingFromInsideARunEndsAfterThatRun) {
    std::atomic<int> runs{0};
    WorkerThread* self = nullptr;
    WorkerThread worker([&] {
        if (++runs == 2) {
            self->deactivate();
            self->join();  // on its own thread: must not wait for itself
        }
    });
    self = &worker;
    worker.activate();
    ASSERT_TRUE(eventually([&] { return !worker.running(); }));
    // Run 2 deactivates, and the loop checks active before each run, so no third run happens.
    EXPECT_EQ(runs, 2);
}
