// Pendrel: starts the judges'-form filler on a form script.
#include <iostream>
#include <string>
#include <vector>

#include "launcher/pendrel.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    return runPendrel(args, realLauncherSystem(), std::cout, std::cerr);
}
