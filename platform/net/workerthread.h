#pragma once
// A worker that, while active, runs its handler again and again on a thread of its own. Deactivating
// lets the current run finish and starts no further one; it does not interrupt a run that waits
// (close its socket for that). A failure that escapes the handler ends the thread; activating again
// starts a new one.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class WorkerThread {
  public:
    explicit WorkerThread(std::function<void()> run) : run_(std::move(run)) {}
    // Deactivates and waits for the thread: whatever the handler waits on must have been released.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the thread unless one is running; a thread that has ended is joined first.
    void activate();
    void deactivate() { active_ = false; }
    bool active() const { return active_; }
    // True while the thread is inside its loop (a run may still be going after deactivate()).
    bool running() const { return running_; }
    // Waits for the thread to end; does nothing on the worker's own thread.
    void join();

  private:
    void loop();

    std::function<void()> run_;
    std::atomic<bool> active_{false};
    std::atomic<bool> running_{false};
    std::mutex mutex_;  // guards thread_
    std::thread thread_;
};
