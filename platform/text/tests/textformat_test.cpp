#include "platform/text/textformat.h"

#include <gtest/gtest.h>

#include <string>

// Text is appended whole, however long, and an empty format adds nothing.
TEST(AppendFormatted, AppendsTheWholeTextToWhatIsThere) {
    std::string out = "start:";
    AppendFormatted(out, "%d-%s", 42, "x");
    EXPECT_EQ(out, "start:42-x");
    const std::string longer(5000, 'a');
    AppendFormatted(out, "%s|", longer.c_str());
    EXPECT_EQ(out.size(), 10u + 5000u + 1u);
    EXPECT_EQ(out.back(), '|');
    AppendFormatted(out, "%s", "");
    EXPECT_EQ(out.size(), 5011u);
}
