// Scorvane: scoring software for artistic roller-skating championships.
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    const std::optional<std::string> home = RunEarlyStartup(args);
    RunModelStartup(home);
    return 0;
}
