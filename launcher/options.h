#pragma once
// The launcher's command line: [-d] <Filename>.
#include <ostream>
#include <string>
#include <vector>

struct LauncherOptions {
    bool debug = false;        // -d given
    size_t firstArgument = 0;  // index of the first argument that is no option
};

// Reads the options the way a POSIX option scanner with the option string "d" does: options come first,
// "-dd" is a cluster, "--" ends them and "-" alone is an argument. Any other option letter is reported
// on err as "<program>: invalid option -- '<letter>'" and otherwise ignored.
LauncherOptions parseLauncherOptions(const std::vector<std::string>& args, std::ostream& err);
