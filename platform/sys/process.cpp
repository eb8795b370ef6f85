/*
 * Spawns a program with posix_spawn or posix_spawnp and blocks until it ends. RunAndWait builds a
 * null-terminated char* array over the caller's strings and can add a close-from-3 file action
 * held by SpawnActions, which destroys it on every return path. It then maps the wait status to a
 * number. ExecuteAndWait keeps only whether the start succeeded.
 */
#include "process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace {

// Undoes the file actions however the spawn ends.
class SpawnActions {
  public:
    // ok_ records whether init succeeded, so the destructor destroys only initialised actions.
    SpawnActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~SpawnActions() {
        if (ok_) {
            posix_spawn_file_actions_destroy(&actions_);
        }
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    bool ok() const { return ok_; }
    posix_spawn_file_actions_t* get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
    bool ok_ = false;
};

}  // namespace

bool RunAndWait(const std::vector<std::string>& argv, int& exitStatus, InheritedFiles files) {
    if (argv.empty() || argv[0].empty()) {
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        // The spawn calls take char* const[] but do not write the strings, which stay owned by
        // argv for the whole call.
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    SpawnActions actions;
    posix_spawn_file_actions_t* fileActions = nullptr;
    if (files == InheritedFiles::CloseAboveStandard) {
        if (!actions.ok() || posix_spawn_file_actions_addclosefrom_np(actions.get(), 3) != 0) {
            return false;
        }
        fileActions = actions.get();
    }
    pid_t pid = 0;
    const bool searchPath = argv[0].find('/') == std::string::npos;
    const int rc = searchPath ? posix_spawnp(&pid, args[0], fileActions, nullptr, args.data(), environ)
                              : posix_spawn(&pid, args[0], fileActions, nullptr, args.data(), environ);
    if (rc != 0) {
        // posix_spawn reports failure in its return value, not in errno, so the value is copied to
        // errno as the header promises.
        errno = rc;
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            exitStatus = -1;
            // The child was started, so the result is still true, with -1 as the unknown status.
            return true;
        }
    }
    if (WIFEXITED(status)) {
        exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // This matches how shells report it: a child killed by signal 9 gives 137.
        exitStatus = 128 + WTERMSIG(status);
    } else {
        exitStatus = -1;
    }
    return true;
}

int ExecuteAndWait(const std::vector<std::string>& argv) {
    int status = 0;
    return RunAndWait(argv, status) ? 0 : 1;
}
