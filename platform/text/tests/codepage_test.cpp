#include "platform/text/codepage.h"

#include <gtest/gtest.h>

TEST(CodePage, Cp1252ToUtf8AndBack) {
    struct Case {
        std::string cp1252;
        std::string utf8;
    };
    const Case cases[] = {
        {"Abc 123", "Abc 123"},
        {"\xE4\xF6\xFC\xDF", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"},  // äöüß
        {"\x80", "\xE2\x82\xAC"},                                  // euro sign
        {"\x8A\x9F", "\xC5\xA0\xC5\xB8"},                          // Š Ÿ
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252);
    }
}

TEST(CodePage, UnassignedCp1252BytesSurviveARoundTrip) {
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        const std::string text(1, static_cast<char>(b));
        EXPECT_EQ(utf16ToCp1252(cp1252ToUtf16(text)), text);
    }
}

TEST(CodePage, CharactersOutsideCp1252BecomeQuestionMarks) {
    EXPECT_EQ(utf8ToCp1252("\xCE\xA9"), "?");              // Greek omega
    EXPECT_EQ(utf8ToCp1252("a\xF0\x9F\x98\x80z"), "a?z");  // one emoji, one '?'
}

TEST(CodePage, Utf8Utf16SurrogatePairsAndInvalidInput) {
    const std::u16string pair = u"\U0001F600";
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(utf16ToUtf8(pair), "\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8ToUtf16("\xF0\x9F\x98\x80"), pair);
    // Lone surrogate, truncated sequence, overlong encoding, stray continuation byte.
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(utf8ToUtf16("a\xE2\x82"), u"a\uFFFD\uFFFD");
    EXPECT_EQ(utf8ToUtf16("\xC0\xAF"), u"\uFFFD");
    EXPECT_EQ(utf8ToUtf16("\x80x"), u"\uFFFDx");
}

// A box shows each byte that is part of no UTF-8 character as \xNN and leaves every well-formed
// character as it is, the longest and the highest included: what it shows names every byte.
TEST(CodePage, AStrayByteShowsAsItsValueAndEveryCharacterAsItIs) {
    const struct {
        const char* what;
        std::string text;
        std::string shown;
    } cases[] = {
        {"a name in Latin-1", "M\xFCnchen", "M\\xfcnchen"},
        {"characters of two, three and four bytes", "\xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80",
         "\xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"the highest of each length", "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
         "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF"},
        {"a sequence cut short at the end", "a\xE2\x82", "a\\xe2\\x82"},
        {"a sequence cut short by a plain byte", "\xE2\x82z", "\\xe2\\x82z"},
        {"overlong forms", "\xC0\xAF\xE0\x80\xAF", "\\xc0\\xaf\\xe0\\x80\\xaf"},
        {"a surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"a stray continuation byte, then a character", "\x80\xC3\xA4", "\\x80\xC3\xA4"},
        {"control characters stay", "a\tb\nc", "a\tb\nc"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8WithStrayBytesShown(c.text), c.shown) << c.what;
    }
}

TEST(CodePage, Cp850AndCp1252) {
    struct Case {
        unsigned char cp850;
        unsigned char cp1252;
    };
    const Case cases[] = {
        {0x81, 0xFC},  // ü
        {0x84, 0xE4},  // ä
        {0x8E, 0xC4},  // Ä
        {0x99, 0xD6},  // Ö
        {0xE1, 0xDF},  // ß
        {0xA4, 0xF1},  // ñ
        {0x41, 0x41},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp850ToCp1252(c.cp850), c.cp1252) << int(c.cp850);
        EXPECT_EQ(cp1252ToCp850(c.cp1252), c.cp850) << int(c.cp1252);
    }
    EXPECT_EQ(cp850ToCp1252(0xC4), '?');  // box drawing has no counterpart
    EXPECT_EQ(cp1252ToCp850(0x80), '?');  // nor has the euro sign in 850
    EXPECT_EQ(cp850ToCp1252(std::string("M\x81nchen")), "M\xFCnchen");
}
