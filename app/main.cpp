// Scorvane: scoring software for artistic roller-skating championships.
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/sys/debug.h"
#include "platform/sys/folders.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    const std::optional<std::string> home = RunEarlyStartup(args);
    RunUpdater(GetProgramPath());
    if (!home) {
        return 0;
    }
    DebugPrintf("CScorvane::WinMain: Home %s\n", home->c_str());
    makeDirectoryPath(*home);
    return 0;
}
