#include "platform/sys/cmdline.h"

#include <gtest/gtest.h>

TEST(SplitCommandLine, Cases) {
    struct Case {
        std::string line;
        std::vector<std::string> words;  // without the placeholder program name
    };
    const Case cases[] = {
        {"a \"b c\"  d", {"a", "b c", "d"}},
        {"", {}},
        {"    ", {}},
        {"x\"y z\"", {"x\"y z"}},  // inner quote stays, closing one goes
        {"-d", {"-d"}},
        {"  -d   -D  ", {"-d", "-D"}},
        {"\"open", {"open"}},  // unterminated quote runs to the end
        {"\"", {""}},          // a lone quote is an empty word, not a read past it
        {"\"\" b", {"", "b"}},
        {"a\tb", {"a\tb"}},  // only the blank separates
    };
    for (const Case& c : cases) {
        const std::vector<std::string> args = SplitCommandLine(c.line);
        ASSERT_FALSE(args.empty());
        EXPECT_EQ(args[0], kCommandLineProgramName);
        EXPECT_EQ(std::vector<std::string>(args.begin() + 1, args.end()), c.words) << c.line;
    }
}
