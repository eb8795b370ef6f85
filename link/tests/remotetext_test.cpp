/*
 * Unit tests for the remote-link text helpers: splitting a command at its first comma, strict
 * integer parsing, taking number fields one at a time, escaping comma and semicolon, turning a
 * skater's UTF-16 info into capped UTF-8, and parsing a judge's comma-separated marks into tenths
 * with a step-by-step log. Each test feeds literal inputs and checks the results and side effects,
 * and none depends on another.
 */
#include "link/remotetext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(RemoteText, SplitsCommandAtTheFirstComma) {
    std::string command, arguments;
    // Later commas stay in the arguments, and a text with no comma is all command, as the next
    // calls check.
    splitCommand("AMARKS,1,4,2,5.5,6", command, arguments);
    EXPECT_EQ(command, "AMARKS");
    EXPECT_EQ(arguments, "1,4,2,5.5,6");
    splitCommand("EVENTS_REQ", command, arguments);
    EXPECT_EQ(command, "EVENTS_REQ");
    EXPECT_EQ(arguments, "");
    splitCommand(",x", command, arguments);
    EXPECT_EQ(command, "");
    EXPECT_EQ(arguments, "x");
}

TEST(RemoteText, NumberFields) {
    struct Case {
        std::string text;
        bool ok;
        int value;
    };
    // Leading spaces and one sign are accepted; trailing spaces, exponents, hex and values outside
    // the int range fail. A failure sets the value to 0, not leaving the old -1. The lowest value
    // is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
    const std::vector<Case> cases = {
        {"12", true, 12},
        {"  7", true, 7},
        {"-3", true, -3},
        {"+4", true, 4},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"5 ", false, 0},
        {"1e3", false, 0},
        {"-", false, 0},
        {"0x1A", false, 0},
    };
    for (const Case& c : cases) {
        int value = -1;
        EXPECT_EQ(parseInteger(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(RemoteText, TakesNumberFieldsOneAfterTheOther) {
    // Each call consumes one comma-ended field. Here "2" succeeds, "x" fails and sets the value to
    // 0, and the empty field fails. Then "5.5" fails as a non-integer but is still consumed, which
    // leaves rest empty.
    std::string_view rest = "2,x,,5.5";
    int value = -1;
    EXPECT_TRUE(takeNumberField(rest, value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(takeNumberField(rest, value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(takeNumberField(rest, value));  // empty field
    EXPECT_EQ(rest, "5.5");
    EXPECT_FALSE(takeNumberField(rest, value));
    EXPECT_EQ(rest, "");
}

TEST(RemoteText, EscapesSeparatorsInPlace) {
    // A comma becomes 0x10 and a semicolon 0x11, one byte each, so the length is unchanged. The
    // expected literal is split so that the b and c after each escape are not read as more hex
    // digits.
    std::string text = "a,b;c,,";
    escapeSpecialSymbols(text);
    EXPECT_EQ(text,
              "a\x10"
              "b\x11"
              "c\x10\x10");
}

TEST(RemoteText, SkaterInfoIsUtf8WithReplacedSeparators) {
    // CR LF together become the single byte 0x12, and U+00E4 becomes its two-byte UTF-8 form.
    const std::u16string info = u"Line\r\n\x00E4,x;\U0001F600|\xD800|";
    const std::string utf8 = skaterInfoToUtf8(info.c_str(), info.size());
    // The pair is one four-byte sequence; the lone high surrogate becomes U+FFFD.
    EXPECT_EQ(utf8, "Line\x12\xC3\xA4\x10x\x11\xF0\x9F\x98\x80|\xEF\xBF\xBD|");
    // A raw code of the escaping, or any other control, would be read as a separator or line break.
    const std::u16string controls =
        u"a\tb\x10"
        u"c\x11"
        u"d\x12"
        u"e\x01";
    // Tab and the raw codes 0x10, 0x11, 0x12 and 0x01 each become one space. The literal is split
    // so that c, d and e are not taken as hex digits.
    EXPECT_EQ(skaterInfoToUtf8(controls.c_str(), controls.size()), "a b c d e ");
    // The text ends at its terminator even when the buffer goes on.
    const char16_t buffer[8] = {u'a', u'b', 0, u'c', u'd', 0, 0, 0};
    EXPECT_EQ(skaterInfoToUtf8(buffer, 8), "ab");
}

TEST(RemoteText, SkaterInfoCutNeverSplitsACharacter) {
    struct Case {
        std::u16string unit;
        size_t bytesEach;
    };
    for (const Case& c : {Case{u"a", 1}, Case{u"\x00E4", 2}, Case{u"\x20AC", 3}, Case{u"\U0001F600", 4}}) {
        std::u16string text;
        // 600 copies must pass kSkaterInfoMaxBytes even for one-byte units. The expected size is
        // the limit rounded down to whole characters: were the limit 100, 3-byte units would leave
        // 99.
        for (int i = 0; i < 600; ++i) {
            text += c.unit;
        }
        const std::string utf8 = skaterInfoToUtf8(text.c_str(), text.size());
        EXPECT_EQ(utf8.size(), kSkaterInfoMaxBytes / c.bytesEach * c.bytesEach) << c.bytesEach;
        // Whole characters only: the cut text is a prefix made of complete sequences.
        std::string one = skaterInfoToUtf8(c.unit.c_str(), c.unit.size());
        EXPECT_EQ(utf8.size() % one.size(), 0u);
        EXPECT_EQ(utf8.substr(utf8.size() - one.size()), one);
    }
}

TEST(RemoteText, MarksField) {
    struct Case {
        std::string field;
        bool valid;
        int count;
        std::vector<int> marks;
    };
    // Marks are kept in tenths: "5.5" is 55, "10.0" is 100 and ".5" is 5. A line is valid only if
    // every mark has at most one decimal digit, lies from 0 to 10.0, has no sign, exponent or
    // trailing text, and at most nine marks are present. Digits are still stored when the line is
    // invalid, as "5.25" giving 525 shows.
    const std::vector<Case> cases = {
        {"5.5,6,5.8", true, 3, {55, 60, 58}},
        {"5.5,,6", true, 2, {55, 60}},  // an empty mark is skipped
        {"5.5,", true, 1, {55}},
        {"5,10,0,.5,10.0", true, 5, {50, 100, 0, 5, 100}},
        {" 5.5 ", true, 1, {55}},
        {"", true, 0, {}},
        {"1,2,3,4,5,6,7,8,9", true, 9, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
        // Ten marks: the tenth is counted but does not fit.
        {"1,2,3,4,5,6,7,8,9,1", false, 10, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
        // Marks beyond the tenth mark string are never read.
        {"1,2,3,4,5,6,7,8,9,,1", false, 9, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {"10.1", false, 1, {101}},
        {"5.25", false, 1, {525}},
        {"0.55", false, 1, {55}},
        {"5.", false, 1, {5}},
        {"11", false, 1, {110}},
        {"-5", false, 1, {50}},
        {"+5", false, 1, {50}},
        {"5e1", false, 1, {510}},
        {"1E0", false, 1, {100}},
        {"x", false, 1, {0}},
        {"5.5x", false, 1, {55}},
        {"5.5.5", false, 1, {555}},
        // Digits that would wrap a 32-bit value back into range.
        {"429496730", false, 1, {}},
        {"99999999999999999999", false, 1, {}},
    };
    for (const Case& c : cases) {
        sRemoteMarkLine line;
        // Starting at -1 shows that the parser sets count itself, to 0 for an empty field.
        line.count = -1;
        std::vector<std::string> logLines;
        const bool valid =
            convAnsiStringToMarkLine(c.field, line, [&](const std::string& l) { logLines.push_back(l); });
        EXPECT_EQ(valid, c.valid) << c.field;
        EXPECT_EQ(line.count, c.count) << c.field;
        for (size_t i = 0; i < c.marks.size(); ++i) {
            EXPECT_EQ(line.marks[i], c.marks[i]) << c.field << " mark " << i;
        }
        ASSERT_FALSE(logLines.empty());
        // Whatever the outcome, the first log line echoes the whole field.
        EXPECT_EQ(logLines.front(), "---- : convAnsiStringToMarkLine " + c.field);
    }
}

TEST(RemoteText, MarksParserLogsEachStep) {
    sRemoteMarkLine line;
    std::vector<std::string> logLines;
    convAnsiStringToMarkLine("5.5,,6", line, [&](const std::string& l) { logLines.push_back(l); });
    // Each mark string logs its index, the text after its comma and the string itself. Only
    // non-empty strings are saved, so the third string is saved with index 1.
    const std::vector<std::string> expected = {
        "---- : convAnsiStringToMarkLine 5.5,,6",
        "---- : parsing mark 0 (starts with 0)",
        "---- : next string ,6",
        "---- : this mark string 5.5",
        "---- : saved this mark with index 0 value 55",
        "---- : parsing mark 1 (starts with 0)",
        "---- : next string 6",
        "---- : this mark string ",
        "---- : parsing mark 2 (starts with 0)",
        "---- : next string ",
        "---- : this mark string 6",
        "---- : saved this mark with index 1 value 60",
    };
    EXPECT_EQ(logLines, expected);
}
