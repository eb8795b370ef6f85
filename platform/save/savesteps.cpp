/*
 * Holds the test hooks in atomics, so a save on any thread sees the one installed; without one,
 * steps pass and faults answer 0.
 */
#include "platform/save/savesteps.h"

#include <atomic>

namespace {
std::atomic<SaveStepHook> gHook{nullptr};
std::atomic<SaveFaultHook> gFaultHook{nullptr};
}  // namespace

void SetSaveStepHook(SaveStepHook hook) {
    gHook = hook;
}

void ReachSaveStep(SaveStep step) {
    if (const SaveStepHook hook = gHook.load()) {
        hook(step);
    }
}

void SetSaveFaultHook(SaveFaultHook hook) {
    gFaultHook = hook;
}

int InjectedSaveFault(SaveFault fault) {
    // Loaded once, so a hook cleared between the check and the call is never called as null.
    const SaveFaultHook hook = gFaultHook.load();
    return hook != nullptr ? hook(fault) : 0;
}
