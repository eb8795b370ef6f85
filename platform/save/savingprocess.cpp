#include "platform/save/savingprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sys/fileio.h"

namespace {

// The first bytes of the file at path (at most size), or empty; errno tells why.
std::string readShort(const char* path, std::size_t size) {
    const OpenFile opened(open(path, O_RDONLY | O_CLOEXEC));
    if (opened.fd < 0) {
        return {};
    }
    std::string text(size, '\0');
    const ssize_t got = read(opened.fd, text.data(), size);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

// The kernel's id of this boot, "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", as 16 bytes; zeros when
// unreadable.
std::array<std::uint8_t, 16> bootId() {
    std::array<std::uint8_t, 16> id{};
    const std::string text = readShort("/proc/sys/kernel/random/boot_id", 64);
    std::size_t filled = 0;
    int half = -1;
    for (const char c : text) {
        const char* digits = "0123456789abcdef";
        const char* at = c != '\0' ? std::strchr(digits, c) : nullptr;
        if (at == nullptr || filled == id.size()) {
            continue;
        }
        const int value = static_cast<int>(at - digits);
        if (half < 0) {
            half = value;
        } else {
            id[filled++] = static_cast<std::uint8_t>(half << 4 | value);
            half = -1;
        }
    }
    return filled == id.size() ? id : std::array<std::uint8_t, 16>{};
}

// The inode of this process's namespace of kind ("pid", "time"): 0 where the kernel has none of it.
std::uint64_t namespaceOf(const char* kind) {
    struct stat st {};
    const std::string link = std::string("/proc/self/ns/") + kind;
    return stat(link.c_str(), &st) == 0 ? std::uint64_t(st.st_ino) : 0;
}

// Whether the /proc this process sees numbers processes as its own namespace does: one mounted for a
// parent namespace shows this process, and every other, under the parent's numbers, so that a number
// read from a journal there names another process.
bool procNumbersAsThisNamespace() {
    char self[32] = {};
    const ssize_t length = readlink("/proc/self", self, sizeof self - 1);
    return length > 0 && std::string(self, std::size_t(length)) == std::to_string(getpid());
}

// When the process of statPath ("/proc/N/stat") started, in clock ticks after the boot: 0 with errno
// when it cannot be read. A process that has ended and waits to be reaped (a zombie) answers ESRCH.
std::uint64_t startTimeOf(const char* statPath) {
    const std::string text = readShort(statPath, 1024);
    // The name in parentheses may hold anything: the fields are counted from the last ')'.
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos) {
        return 0;
    }
    const char* at = text.c_str() + end + 1;
    for (int field = 3; field <= 22; ++field) {
        while (*at == ' ') {
            ++at;
        }
        if (field == 3 && *at == 'Z') {
            errno = ESRCH;
            return 0;
        }
        if (field == 22) {
            return std::strtoull(at, nullptr, 10);
        }
        at = std::strchr(at, ' ');
        if (at == nullptr) {
            errno = EINVAL;
            return 0;
        }
    }
    return 0;
}

}  // namespace

std::string HostName() {
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string();
}

SavingProcess ThisSavingProcess() {
    SavingProcess process;
    process.boot = bootId();
    process.pidNamespace = namespaceOf("pid");
    process.pid = std::uint64_t(getpid());
    process.startTime = startTimeOf("/proc/self/stat");
    process.timeNamespace = namespaceOf("time");
    process.timeNamespaceKnown = true;
    return process;
}

Liveness LivenessOf(const SavingProcess& process) {
    if (!process.known() || process.boot != bootId() || process.pidNamespace != namespaceOf("pid") ||
        !procNumbersAsThisNamespace()) {
        return Liveness::Unknown;
    }
    const std::string statPath = "/proc/" + std::to_string(process.pid) + "/stat";
    errno = 0;
    const std::uint64_t started = startTimeOf(statPath.c_str());
    if (started != 0) {
        if (started == process.startTime) {
            return Liveness::Running;
        }
        // Another start time tells a later process only where both were read with one offset.
        const bool comparable = process.timeNamespaceKnown && process.timeNamespace == namespaceOf("time");
        return comparable ? Liveness::Ended : Liveness::Unknown;
    }
    if (errno == ESRCH) {
        return Liveness::Ended;  // a zombie: its save ran to its end or was killed
    }
    // /proc mounted to hide other users' processes shows them as missing; a signal of 0 still finds them.
    return errno == ENOENT && kill(pid_t(process.pid), 0) != 0 && errno == ESRCH ? Liveness::Ended
                                                                                 : Liveness::Unknown;
}
