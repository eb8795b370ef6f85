#include "fatal.h"

#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sys/notifier.h"

namespace {
// Taken out before it runs, so a second fatal end (from the hook itself or another thread) skips it.
std::atomic<FatalExitHook> g_hook{nullptr};
}  // namespace

FatalExitHook SetFatalExitHook(FatalExitHook hook) {
    return g_hook.exchange(hook);
}

void FatalExit(const char* text, int status) {
    std::fflush(stdout);
    if (text != nullptr) {
        const size_t length = std::strlen(text);
        if (::write(STDERR_FILENO, text, length) < 0) {
            // nothing more can be done about it
        }
    }
    if (const FatalExitHook hook = g_hook.exchange(nullptr)) {
        hook();
    }
    std::fflush(nullptr);
    std::_Exit(status);
}

void FatalExitf(int status, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    if (length > 0) {
        std::vsnprintf(text.data(), text.size(), format, args);
    }
    va_end(args);
    FatalExit(text.c_str(), status);
}

void FatalExitShown(const std::string& text) {
    Notify("Fatal Error", text, MsgButtons::Ok);
    FatalExit((text + "\n").c_str());
}
