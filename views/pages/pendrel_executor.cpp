#include "views/pages/pendrel_executor.h"

#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/sys/debug.h"

extern char** environ;

namespace {

// Kernel thread names hold 15 characters; this one fits.
constexpr const char* kThreadName = "PendrelExecutor";

// Undoes the file actions however the spawn ends.
class SpawnActions {
  public:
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

void runPendrel(std::vector<std::string> argv) {
    pthread_setname_np(pthread_self(), kThreadName);
    DebugPrintf("TPendrelExecutor::Execute: \n");
    DebugPrintf("TPendrelExecutor::Execute: %s \"%s\"\n", argv[0].c_str(), argv[1].c_str());
    int status = 0;
    if (!spawnClosedAndWait(argv, status)) {
        DebugPrintf("TPendrelExecutor::Execute: can't start %s: %s\n", argv[0].c_str(), std::strerror(errno));
        return;
    }
    DebugPrintf("TPendrelExecutor::Execute: %s ended with %d\n", argv[0].c_str(), status);
}

}  // namespace

std::vector<std::string> pendrelArguments(const std::string& programFolder, const std::string& scriptPath) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path script(scriptPath);
    if (script.is_relative()) {
        const fs::path absolute = fs::absolute(script, error);
        if (!error) {
            script = absolute;
        }
    }
    return {(fs::path(programFolder) / kPendrelProgram).string(), script.string()};
}

bool spawnClosedAndWait(const std::vector<std::string>& argv, int& exitStatus) {
    if (argv.empty() || argv[0].empty()) {
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    SpawnActions actions;
    // Sockets of the data-interface server or the remote controller must not live on in the launcher
    // and the viewer it starts, whatever flags they were opened with.
    if (!actions.ok() || posix_spawn_file_actions_addclosefrom_np(actions.get(), 3) != 0) {
        return false;
    }
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], actions.get(), nullptr, args.data(), environ);
    if (rc != 0) {
        errno = rc;
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            exitStatus = -1;
            return true;
        }
    }
    if (WIFEXITED(status)) {
        exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        exitStatus = 128 + WTERMSIG(status);
    } else {
        exitStatus = -1;
    }
    return true;
}

bool startPendrelExecutor(const std::string& scriptPath, const std::string& programFolder) {
    try {
        std::thread(runPendrel, pendrelArguments(programFolder, scriptPath)).detach();
        return true;
    } catch (const std::system_error& error) {
        DebugPrintf("TPendrelExecutor: can't start the thread: %s\n", error.what());
        return false;
    }
}
