/*
 * Passes each save step reached to the one hook last set, held atomically so threads may set and
 * reach steps at once; with no hook set, reaching a step does nothing.
 */
#include "platform/sys/savesteps.h"

#include <atomic>

namespace {
std::atomic<SaveStepHook> gHook{nullptr};
}  // namespace

void SetSaveStepHook(SaveStepHook hook) {
    gHook = hook;
}

void ReachSaveStep(SaveStep step) {
    // Loaded once into a local, so a hook cleared by another thread between the test and the call
    // is never called as null.
    if (const SaveStepHook hook = gHook.load()) {
        hook(step);
    }
}
