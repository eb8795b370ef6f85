#include "platform/net/workerthread.h"

#include <exception>

#include "platform/sys/debug.h"

WorkerThread::~WorkerThread() {
    deactivate();
    join();
}

void WorkerThread::activate() {
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (running_ && (active_ || thread_.get_id() == std::this_thread::get_id())) {
                active_ = true;  // on its own thread the loop simply goes on
                return;
            }
            if (!running_) {
                // An ended thread has left its exit section, so joining it here cannot wait for
                // this lock.
                if (thread_.joinable()) {
                    thread_.join();
                }
                active_ = true;
                running_ = true;
                thread_ = std::thread([this] { loop(); });
                return;
            }
        }
        // Deactivated but still finishing its run: wait for it, then start afresh.
        join();
    }
}

void WorkerThread::join() {
    std::thread finished;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id()) {
            return;
        }
        finished = std::move(thread_);
    }
    finished.join();
}

void WorkerThread::loop() {
    while (active_) {
        try {
            run_();
        } catch (const std::exception& e) {
            DebugPrintf("WorkerThread::loop: the worker ends on: %s\n", e.what());
            break;
        } catch (...) {
            DebugPrintf("WorkerThread::loop: the worker ends on an unknown failure\n");
            break;
        }
    }
    std::lock_guard<std::mutex> guard(mutex_);
    active_ = false;
    running_ = false;
}
