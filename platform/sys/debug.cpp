#include "debug.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {
std::atomic<bool> g_enabled{false};
std::atomic<int> g_fd{STDERR_FILENO};

void writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;  // trace never fails towards its caller
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}
}  // namespace

void EnableDebugOutput() {
    g_enabled = true;
}
bool IsDebugOutputEnabled() {
    return g_enabled;
}

int DebugPrintf(const char* format, ...) {
    if (!g_enabled) {
        return 0;
    }
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) {
        return 0;
    }
    if (static_cast<size_t>(length) < sizeof buffer) {
        writeAll(g_fd, buffer, static_cast<size_t>(length));
        return length;
    }
    // Longer than the usual line: format again into a buffer that fits, rather than cutting the text.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    writeAll(g_fd, text.data(), static_cast<size_t>(length));
    return length;
}

void OpenDebugConsole() {
    if (!g_enabled) {
        return;
    }
    // The terminal is already there; keep the C streams unbuffered so that plain printf output and
    // trace lines appear in the order they were written.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
}

void SetDebugOutputFd(int fd) {
    g_fd = fd;
}
void ResetDebugOutputForTests() {
    g_enabled = false;
    g_fd = STDERR_FILENO;
}
