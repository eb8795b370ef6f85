/*
 * Builds the launcher's argument vector and hands it by value to a detached thread. That thread
 * names itself, runs the launcher through spawnClosedAndWait and only logs how it ended. Because
 * the thread owns its copy of the vector, the caller's strings may go away as soon as
 * startPendrelExecutor returns.
 */
#include "views/pages/pendrel_executor.h"

#include <pthread.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/sys/debug.h"
#include "platform/sys/process.h"

namespace {

// Kernel thread names hold 15 characters; this one fits.
constexpr const char* kThreadName = "PendrelExecutor";

// Takes the vector by value so the detached thread keeps its own copy; it reads argv[0] and
// argv[1], which pendrelArguments always fills.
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
    // When fs::absolute fails, the error is kept in error rather than thrown, and the relative
    // path is passed on unchanged.
    if (script.is_relative()) {
        const fs::path absolute = fs::absolute(script, error);
        if (!error) {
            script = absolute;
        }
    }
    return {(fs::path(programFolder) / kPendrelProgram).string(), script.string()};
}

bool spawnClosedAndWait(const std::vector<std::string>& argv, int& exitStatus) {
    // Sockets of the data-interface server or the remote controller must not live on in the launcher
    // and the viewer it starts, whatever flags they were opened with.
    return RunAndWait(argv, exitStatus, InheritedFiles::CloseAboveStandard);
}

bool startPendrelExecutor(const std::string& scriptPath, const std::string& programFolder) {
    try {
        // std::thread's constructor throws std::system_error when no thread can be created; after
        // detach nobody waits on the thread, so its end is only logged.
        std::thread(runPendrel, pendrelArguments(programFolder, scriptPath)).detach();
        return true;
    } catch (const std::system_error& error) {
        DebugPrintf("TPendrelExecutor: can't start the thread: %s\n", error.what());
        return false;
    }
}
