/*
 * Checks parseLauncherOptions against a table of command lines: whether leading options turn on
 * debug, the index where the arguments begin, and the complaints it writes to the error stream.
 */
#include "launcher/options.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(LauncherOptions, OptionsComeBeforeTheArguments) {
    struct Case {
        std::vector<std::string> args;
        bool debug;
        size_t firstArgument;
        const char* complaints;
    };
    // Options are read only up to the first argument, so an unknown letter is reported without
    // stopping the scan. For example, "-dq" still sets debug from its "d", reports "q", and puts
    // the first argument at 2. An empty vector, with not even a program name, puts it at 0.
    const Case cases[] = {
        {{"pendrel", "a.sod"}, false, 1, ""},
        {{"pendrel", "-d", "a.sod"}, true, 2, ""},
        {{"pendrel", "-dd", "a.sod"}, true, 2, ""},
        {{"pendrel", "a.sod", "-d"}, false, 1, ""},  // no option after the first argument
        {{"pendrel", "--", "-d"}, false, 2, ""},     // "--" ends the options
        {{"pendrel", "-", "a.sod"}, false, 1, ""},   // "-" alone is an argument
        {{"pendrel", "-x", "a.sod"}, false, 2, "pendrel: invalid option -- 'x'\n"},
        {{"pendrel", "-dq", "a.sod"}, true, 2, "pendrel: invalid option -- 'q'\n"},
        {{"pendrel"}, false, 1, ""},
        {{}, false, 0, ""},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        const LauncherOptions options = parseLauncherOptions(c.args, err);
        // The last argument labels a failing expectation, and "(none)" labels the empty command
        // line.
        const std::string name = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(options.debug, c.debug) << name;
        EXPECT_EQ(options.firstArgument, c.firstArgument) << name;
        EXPECT_EQ(err.str(), c.complaints) << name;
    }
}
