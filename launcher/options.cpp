/*
 * Scans the leading options in place: index aliases firstArgument, so wherever the loop stops is
 * the first argument left. A lone "-", a word without a leading dash, or "--" (which is skipped)
 * ends the options.
 */
#include "launcher/options.h"

LauncherOptions parseLauncherOptions(const std::vector<std::string>& args, std::ostream& err) {
    LauncherOptions options;
    options.firstArgument = args.empty() ? 0 : 1;
    const std::string program = args.empty() ? "pendrel" : args[0];
    size_t& index = options.firstArgument;
    while (index < args.size()) {
        const std::string& arg = args[index];
        if (arg == "--") {
            ++index;
            break;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            break;
        }
        for (size_t i = 1; i < arg.size(); ++i) {
            if (arg[i] == 'd') {
                options.debug = true;
            } else {
                err << program << ": invalid option -- '" << arg[i] << "'\n";
            }
        }
        ++index;
    }
    return options;
}
