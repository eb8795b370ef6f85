/*
 * Runs a program without a shell, with its standard output wired to a pipe and its standard error
 * opened on /dev/null, then collects everything it writes and reaps it. Descriptor and FileActions
 * tie the pipe ends and the spawn file actions to scope, so every early return releases them. The
 * output counts only when the child exits normally with status 0.
 */
#include "launcher/capture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

struct FileActions {
    posix_spawn_file_actions_t actions;
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

}  // namespace

std::optional<std::string> CaptureOutput(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) {
        return std::nullopt;
    }
    int fds[2];
    // Both ends are close-on-exec, so the child keeps only the copy that dup2 places on its
    // standard output, which stays open across exec.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    Descriptor readEnd{fds[0]};
    Descriptor writeEnd{fds[1]};

    FileActions file;
    posix_spawn_file_actions_adddup2(&file.actions, writeEnd.fd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&file.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    pid_t pid = 0;
    // A name without '/' goes through posix_spawnp, which searches PATH.
    const bool searchPath = argv[0].find('/') == std::string::npos;
    const int rc = searchPath ? posix_spawnp(&pid, args[0], &file.actions, nullptr, args.data(), environ)
                              : posix_spawn(&pid, args[0], &file.actions, nullptr, args.data(), environ);
    if (rc != 0) {
        return std::nullopt;
    }
    ::close(writeEnd.fd);  // only the child writes now, so the read below ends when it does
    // Resetting to -1 keeps the destructor from closing the descriptor a second time.
    writeEnd.fd = -1;

    std::string output;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(readEnd.fd, buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
    // A child killed by a signal or exiting with any nonzero status gives nothing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return output;
}
