/*
 * Keeps a process-wide list of shutdown hooks and a flag that workers read; RunShutdownHooks sets
 * the flag first, then runs the hooks newest first.
 */
#include "ui/lifecycle.h"

#include <atomic>
#include <exception>
#include <vector>

#include "platform/sys/debug.h"
#include "ui/slotguard.h"

namespace {
std::atomic<bool> shuttingDown{false};

std::vector<std::function<void()>>& hooks() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void AddShutdownHook(std::function<void()> hook) {
    hooks().push_back(std::move(hook));
}

bool IsShuttingDown() {
    return shuttingDown;
}

void RunShutdownHooks() {
    shuttingDown = true;
    auto& list = hooks();
    while (!list.empty()) {
        // Popping before the call removes each hook even if it throws, and lets a hook register
        // another, which then runs next.
        std::function<void()> hook = std::move(list.back());
        list.pop_back();
        try {
            hook();
        } catch (...) {
            DebugPrintf("RunShutdownHooks: %s\n", escapedExceptionText(std::current_exception()).c_str());
        }
    }
}
