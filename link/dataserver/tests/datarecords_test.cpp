/*
 * Checks the helpers the data-interface server builds its records with. It covers fixed-point
 * values turned into decimal text, and text fields made unable to end a frame or shift a field. It
 * also covers a framed request split into its command and its segment.
 */
#include "link/dataserver/datarecords.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

// Each value is printed both as thousandths and as tenths, with the sign written once even when
// the integer part is zero: -15 gives -0.015 and -1.5. INT_MIN, whose magnitude has no positive
// int, still comes out whole.
TEST(DataRecords, DecimalsCarryTheirSignOnce) {
    struct Case {
        int value;
        std::string thousandths, tenths;
    };
    const std::vector<Case> cases = {
        {0, "0.000", "0.0"},         {7, "0.007", "0.7"},
        {125, "0.125", "12.5"},      {12345, "12.345", "1234.5"},
        {-1500, "-1.500", "-150.0"}, {-15, "-0.015", "-1.5"},
        {-5, "-0.005", "-0.5"},      {INT_MIN, "-2147483.648", "-214748364.8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thousandthsText(c.value), c.thousandths) << c.value;
        EXPECT_EQ(tenthsText(c.value), c.tenths) << c.value;
    }
}

// The frame end 0x03, the separator |, the frame start 0x02 and control bytes such as tab and 0x1f
// each become one space, so the field keeps its length.
TEST(DataRecords, ATextFieldCanNeitherEndAFrameNorShiftAField) {
    EXPECT_EQ(fieldText("Ann\x03"
                        "e|Marie\x02\t\x1f!",
                        100),
              "Ann e Marie   !");
    // Letters of the code page stay as they are; the width cuts.
    EXPECT_EQ(fieldText("Chlo\xe9 Martin\x7f", 100), "Chlo\xe9 Martin\x7f");
    // The second argument is a width: twelve letters are cut to eleven.
    EXPECT_EQ(fieldText("ABCDEFGHIJKL", 11), "ABCDEFGHIJK");
}

// A request is taken from the first 0x02 on. The command runs up to the first ?, and the segment
// is everything after the first | that follows it. Without those three marks in that order there
// is no request.
TEST(DataRecords, ParsesARequest) {
    struct Case {
        std::string text;
        std::optional<std::string> command, segment;
    };
    const std::vector<Case> cases = {
        {"\x02STL?|2", "STL", "2"},
        {"\x02RES?x|1", "RES", "1"},
        {"noise\x02stl?|2|3", "stl", "2|3"},  // the command is taken as it is; the segment is the rest
        {"\x02?|", "", ""},
        {"\x02STL|2", std::nullopt, std::nullopt},   // no "?"
        {"STL?|2", std::nullopt, std::nullopt},      // no frame start
        {"\x02STL?2", std::nullopt, std::nullopt},   // no "|"
        {"\x02STL|2?", std::nullopt, std::nullopt},  // the "?" must come before the "|"
    };
    for (const Case& c : cases) {
        const auto request = parseDataRequest(c.text);
        // ASSERT rather than EXPECT, so that a request that failed to parse is never dereferenced
        // below.
        ASSERT_EQ(request.has_value(), c.command.has_value()) << c.text;
        if (request) {
            EXPECT_EQ(request->command, *c.command);
            EXPECT_EQ(request->segment, *c.segment);
        }
    }
}
