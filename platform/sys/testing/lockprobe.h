#pragma once
// Test support: whether a lock is free, asked from a thread of its own, so that a lock the test's own
// thread still holds (a recursive lock would let that thread in again) counts as taken. The probe only
// tries the lock and lets it go again at once: a lock left taken fails the check at once instead of
// hanging the test until its time-out.
#include <thread>

// True when another thread can take the lock now. Lockable has try_lock() and unlock().
template <class Lockable>
bool FreeForAnotherThread(Lockable& lock) {
    bool free = false;
    std::thread probe([&] {
        free = lock.try_lock();
        if (free) {
            lock.unlock();
        }
    });
    probe.join();
    return free;
}
