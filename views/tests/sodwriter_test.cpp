/*
 * Checks buildSodText, which turns a competition and a form type into script text or refuses with
 * no value, and doubleQuotes, which doubles quotes into a bounded buffer. Each test builds a
 * SodFixture and compares the whole text with what it expects: the comment block, the header with
 * its pendrel line, figure lines, mark lines, skater lines and page breaks. Refusals are checked
 * through a RecordingNotifier, which collects the error messages the writer shows; an empty
 * skating order gives no message at all.
 */
#include "views/sodwriter.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "model/text/parseini.h"
#include "model/text/tests/text_test_support.h"
#include "model/text/vocabulary.h"
#include "platform/sys/notifier.h"
#include "views/sodnames.h"
#include "views/tests/sodfixture.h"

namespace {

// Fails the test when the writer refuses, and returns an empty string in that case so the
// comparison that follows also fails and shows the text.
std::string build(const SodFixture& f, byte formType) {
    const std::optional<std::string> text = buildSodText(f.competition(), formType, kSodTestTime);
    EXPECT_TRUE(text.has_value());
    return text.value_or("");
}

TEST(SodText, PairsShortProgrammeDoublesQuotesInNames) {
    RecordingNotifier notifier;
    // Quotes in the championship and competition names must come out doubled inside the quoted
    // event and competition values.
    SodFixture f(CK_Pairs, "Cup \"Gold\" 2024", "Senior \"A\"");
    f.kda.PartFlags[PART_SHORT] = 1;
    // Blanks around a name are dropped, so "  Anna Weber " is written as "Anna Weber".
    f.competitor(1, {"  Anna Weber ", "Ben Kohl"});
    f.competitor(2, {"Cara \"CJ\" Jones", "Dan \"D\" Ode"});
    // The order decides the skater lines. Competitor 2 comes first as skater 0 and is numbered 1,
    // by its place in the order rather than by its own number.
    f.order(PART_SHORT, {2, 1});

    EXPECT_EQ(build(f, 22), kSodCommentBlock +
                                "\npendrel          = cers_2016_senior_pairs_short;"
                                "\n\nevent             = \"Cup \"\"Gold\"\" 2024\";"
                                "\n\ncompetition       = \"Senior \"\"A\"\"\";\n"
                                "\n\n"
                                "skater   0  = { 1, \"Cara \"\"CJ\"\" Jones\", \"Dan \"\"D\"\" Ode\"};\n"
                                "skater   1  = { 2, \"Anna Weber\", \"Ben Kohl\"};\n"
                                "\n\ntypeset page;\n\n"
                                "\n\nend .\n\n");
    EXPECT_TRUE(notifier.messages().empty());
}

// Five skaters over two figures: the second figure starts with the third skater of the order, or with
// the fourth when the longer block comes first.
TEST(SodText, SinglesCompulsoryMarksWhereEachFigureStarts) {
    // calcMethod picks how the five places split over two figures. With 0 the longer block comes
    // last (2 then 3); with 2 it comes first (3 then 2).
    struct Case {
        byte calcMethod;
        const char* markedBlock;
    };
    const Case cases[] = {
        {0,
         "\nmark  2;\n"
         "skater   2  = { 3, \"Bea Bb\", \"\"};\n"
         "skater   3  = { 4, \"Eve Ee\", \"\"};\n"},
        {2,
         "skater   2  = { 3, \"Bea Bb\", \"\"};\n"
         "\nmark  3;\n"
         "skater   3  = { 4, \"Eve Ee\", \"\"};\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calcMethod);
        SodFixture f(CK_Single, "Spring Cup", "Ladies");
        f.kda.CalcMethod = c.calcMethod;
        f.kda.PartFlags[PART_COMPULSORY] = 1;
        // With feet "rl", figure 0 takes r and figure 1 takes l; the fake name shows the letter
        // after the id.
        f.figures({3, 7}, "rl");
        f.competitor(1, {"Ann Aa"});
        f.competitor(2, {"Bea Bb"});
        f.competitor(3, {"Cid Cc"});
        f.competitor(4, {"Dan Dd"});
        f.competitor(5, {"Eve Ee"});
        // Figure 0 starts at place 1 and figure 1 at place 3 or 4. A mark line goes before the
        // skater line where each figure starts, and it carries that line's index.
        f.order(PART_COMPULSORY, {3, 1, 2, 5, 4});

        EXPECT_EQ(build(f, 1), kSodCommentBlock +
                                   "\npendrel          = cers_2003_single_compulsory;"
                                   "\n\nevent             = \"Spring Cup\";"
                                   "\n\ncompetition       = \"Ladies\";\n"
                                   "\nfigure  0        = { 3, \"Fig \"\"3\"\" r\"};"
                                   "\nfigure  1        = { 7, \"Fig \"\"7\"\" l\"};"
                                   "\n\n"
                                   "\nmark  0;\n"
                                   "skater   0  = { 1, \"Cid Cc\", \"\"};\n"
                                   "skater   1  = { 2, \"Ann Aa\", \"\"};\n" +
                                   c.markedBlock +
                                   "skater   4  = { 5, \"Dan Dd\", \"\"};\n"
                                   "\n\ntypeset page;\n\n"
                                   "\n\nend .\n\n");
    }
}

// A name longer than 20 characters, blanks around it dropped, is split at its last blank, and the
// blank opens the second string. At 20 characters or with no blank, the name stays one string.
TEST(SodText, LongProgrammeSplitsLongSingleNamesAtTheLastBlank) {
    SodFixture f(CK_Single, "Cup", "Men");
    f.kda.PartFlags[PART_LONG] = 1;
    f.competitor(1, {" Maria del Carmen Lopez "});
    f.competitor(2, {"Abcdefghi Jklmnopqrs"});       // 20 characters: one string
    f.competitor(3, {"Abcdefghijklmnopqrstuvwxy"});  // no blank: one string
    f.competitor(4, {"Jo \"Speedy\" van der Berg"});
    // A name filling its whole field has no terminator; the partner field after it is not its text.
    f.competitor(5, {"Abcdefghij Abcdefghij Abcdefghij Abcdefg", "XXXX"});
    f.order(PART_LONG, {1, 2, 3, 4, 5});

    EXPECT_EQ(build(f, 26), kSodCommentBlock +
                                "\npendrel          = cers_2016_singles_long;"
                                "\n\nevent             = \"Cup\";"
                                "\n\ncompetition       = \"Men\";\n"
                                "\n\n"
                                "skater   0  = { 1, \"Maria del Carmen\", \" Lopez\"};\n"
                                "skater   1  = { 2, \"Abcdefghi Jklmnopqrs\", \"\"};\n"
                                "skater   2  = { 3, \"Abcdefghijklmnopqrstuvwxy\", \"\"};\n"
                                "skater   3  = { 4, \"Jo \"\"Speedy\"\" van der\", \" Berg\"};\n"
                                "skater   4  = { 5, \"Abcdefghij Abcdefghij Abcdefghij\", \" Abcdefg\"};\n"
                                "\n\ntypeset page;\n\n"
                                "\n\nend .\n\n");
}

// The skater lines of one sheet of singles over competitors "C1".."C4" in the given order.
std::string singlesLines(std::initializer_list<int> competitors) {
    // Formats each line the way the writer does: line index and place number right-aligned in two
    // columns, the name "C" plus the competitor number, and an empty second string.
    std::string lines;
    int line = 0;
    for (int c : competitors) {
        char text[64];
        std::snprintf(text, sizeof text, "skater  %2d  = {%2d, \"C%d\", \"\"};\n", line, line + 1, c);
        lines += text;
        ++line;
    }
    return lines;
}

// One sheet is the header, the sheet's single figure line, the "Figure n" title, its skater lines
// and the page break.
std::string figureSheet(int figure, const char* figureLine, const std::string& lines) {
    return "\npendrel          = firs_2003_singles_compulsory_48;"
           "\n\nevent             = \"Cup\";"
           "\n\ncompetition       = \"Boys\";\n" +
           std::string(figureLine) + "\n\nfigure title     = \"Figure " + std::to_string(figure) + "\";\n\n" +
           lines + "\n\ntypeset page;\n\n";
}

// Four skaters over three figures: each sheet lists the order rotated for its figure and carries that
// figure alone, without mark lines.
TEST(SodText, SheetPerFigureRotatesTheOrderForEachSheet) {
    // sheet2 and sheet3 are the orders expected on the second and third figure's sheets under that
    // calcMethod.
    struct Case {
        byte calcMethod;
        std::string sheet2;
        std::string sheet3;
    };
    // Four places over three figures. Method 0 makes blocks 1, 1, 2, so figures 2 and 3 start at
    // places 2 and 3. Method 6 puts the longer block first (2, 1, 1), so they start at places 3
    // and 4.
    const Case cases[] = {
        {0, singlesLines({2, 3, 4, 1}), singlesLines({3, 4, 1, 2})},
        {6, singlesLines({3, 4, 1, 2}), singlesLines({4, 1, 2, 3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calcMethod);
        SodFixture f(CK_Single, "Cup", "Boys");
        f.kda.CalcMethod = c.calcMethod;
        f.kda.PartFlags[PART_COMPULSORY] = 1;
        f.figures({11, 12, 13}, "rlr");
        for (int n = 1; n <= 4; ++n) {
            f.competitor(n, {("C" + std::to_string(n)).c_str()});
        }
        f.order(PART_COMPULSORY, {1, 2, 3, 4});

        EXPECT_EQ(build(f, 46),
                  kSodCommentBlock +
                      figureSheet(1, "\nfigure  0        = {11, \"Fig \"\"11\"\" r\"};",
                                  singlesLines({1, 2, 3, 4})) +
                      figureSheet(2, "\nfigure  0        = {12, \"Fig \"\"12\"\" l\"};", c.sheet2) +
                      figureSheet(3, "\nfigure  0        = {13, \"Fig \"\"13\"\" r\"};", c.sheet3) +
                      "\n\nend .\n\n");
    }
}

// One couple in the order of three elements: every element starts with it, so its line follows four
// mark lines; the third figure line is the short dance from the fourth slot.
TEST(SodText, DanceCompulsoryShowsTheShortDanceLast) {
    SodFixture f(CK_Dance_new, "Cup", "Dance");
    f.kda.PartFlags[PART_COMPULSORY] = 1;
    f.kda.PartFlags[PART_SHORT] = 1;
    // No feet are set, and the dance names come from coupleCompulsoryDanceName, which takes none,
    // as "ccd5" shows.
    f.figures({5, 9});
    f.kda.CompulsoryIds[3] = 2;
    f.kda.AdditionalCompulsoryItems = 1;
    f.competitor(1, {"Lea \"L\" Roth", "Tom Roth"});
    f.order(PART_COMPULSORY, {1});

    EXPECT_EQ(build(f, 40), kSodCommentBlock +
                                "\npendrel          = firs_2016_dance_compulsory;"
                                "\n\nevent             = \"Cup\";"
                                "\n\ncompetition       = \"Dance\";\n"
                                "\nfigure  0        = { 5, \"ccd5\"};"
                                "\nfigure  1        = { 9, \"ccd9\"};"
                                "\nfigure  2        = { 2, \"sd7:2\"};"
                                "\n\n"
                                "\nmark  0;\n"
                                "\nmark  0;\n"
                                "\nmark  0;\n"
                                "\nmark  0;\n"
                                "skater   0  = { 1, \"Lea \"\"L\"\" Roth\", \"Tom Roth\"};\n"
                                "\n\ntypeset page;\n\n"
                                "\n\nend .\n\n");
}

// The sheet of the short dance shows the dance of the fourth slot, not the unused third slot.
TEST(SodText, DanceSheetPerDanceEndsWithTheShortDance) {
    SodFixture f(CK_SoloDance_new, "Cup", "Solo");
    f.kda.PartFlags[PART_COMPULSORY] = 1;
    f.kda.PartFlags[PART_SHORT] = 1;
    f.figures({5, 9});
    f.kda.CompulsoryIds[2] = 44;  // left from an earlier set-up with three dances
    f.kda.CompulsoryIds[3] = 2;
    f.kda.AdditionalCompulsoryItems = 1;
    f.competitor(1, {"Ida"});
    f.order(PART_COMPULSORY, {1});

    // Form 47 gives one sheet per dance. The short dance becomes Dance 3 with slot 3's id, named
    // for the solo kind as "sd8:2", and slot 2's 44 appears nowhere.
    const std::string text = build(f, 47);
    const std::string head =
        "\npendrel          = firs_2016_dance_compulsory_32;"
        "\n\nevent             = \"Cup\";"
        "\n\ncompetition       = \"Solo\";\n";
    const std::string skater = "skater   0  = { 1, \"Ida\", \"\"};\n\n\ntypeset page;\n\n";
    EXPECT_EQ(text, kSodCommentBlock + head +
                        "\nfigure  0        = { 5, \"cd5\"};\n\nfigure title     = \"Dance 1\";\n\n" +
                        skater + head +
                        "\nfigure  0        = { 9, \"cd9\"};\n\nfigure title     = \"Dance 2\";\n\n" +
                        skater + head +
                        "\nfigure  0        = { 2, \"sd8:2\"};\n\nfigure title     = \"Dance 3\";\n\n" +
                        skater + "\n\nend .\n\n");
}

// A page holds 16 skater lines. Skaters 17 to 20 go on a second page that repeats the header and
// restarts the line index at 0, as (n - 1) % 16 gives.
TEST(SodText, TwentySkatersFillTwoPages) {
    SodFixture f(CK_Pairs, "Cup", "Pairs");
    f.kda.PartFlags[PART_LONG] = 1;
    std::string page1;
    std::string page2;
    for (int n = 1; n <= 20; ++n) {
        const std::string name = "P" + std::to_string(n);
        f.competitor(n, {name.c_str(), ("Q" + std::to_string(n)).c_str()});
        f.kda.SkatingOrder[PART_LONG][n - 1] = static_cast<int16>(n);
        char line[80];
        std::snprintf(line, sizeof line, "skater  %2d  = {%2d, \"P%d\", \"Q%d\"};\n", (n - 1) % 16, n, n, n);
        (n <= 16 ? page1 : page2) += line;
    }
    const std::string head =
        "\npendrel          = driv_2007_senior_pairs_long;"
        "\n\nevent             = \"Cup\";"
        "\n\ncompetition       = \"Pairs\";\n"
        "\n\n";
    // The first page's break follows its last skater line directly. The last page adds a blank
    // line before its break, and the end line closes the whole text.
    EXPECT_EQ(build(f, 83), kSodCommentBlock + head + page1 + "\ntypeset page;\n\n" + head + page2 +
                                "\n\ntypeset page;\n\n\n\nend .\n\n");
    EXPECT_NE(page1.find("skater  15  = {16, \"P16\", \"Q16\"};\n"), std::string::npos);
    EXPECT_NE(page2.find("skater   3  = {20, \"P20\", \"Q20\"};\n"), std::string::npos);
}

// A quartet takes two lines of a page; its members follow on one line, three blanks apart. A
// skating-order entry that names no competitor uses up its lines without a skater line.
TEST(SodText, QuartetsTakeTwoLinesEach) {
    // Each quartet uses two of a page's 16 lines, so the line index steps by 2 and eight places
    // fill a page.
    SodFixture f(CK_Quartets, "Cup", "Quartets");
    f.kda.PartFlags[PART_LONG] = 1;
    for (int n = 1; n <= 10; ++n) {
        f.competitor(n, {("T" + std::to_string(n)).c_str(), "A \"a\"", " B", "C", "D"});
    }
    f.order(PART_LONG, {1, 2, 3, 4, 5, 6, 7, 12, 8, 9});

    std::string page1;
    for (int p = 1; p <= 7; ++p) {
        // The team name is the first string and the four members are joined with three blanks. A
        // member's own leading blank is kept, so " B" ends up four blanks after the member before
        // it.
        page1 += "skater  " + std::string(p <= 5 ? " " : "") + std::to_string(2 * (p - 1)) + "  = { " +
                 std::to_string(p) + ", \"T" + std::to_string(p) + "\", \"A \"\"a\"\"    B   C   D\"};\n";
    }
    const std::string head =
        "\npendrel          = cers_2003_long_plain;"
        "\n\nevent             = \"Cup\";"
        "\n\ncompetition       = \"Quartets\";\n"
        "\n\n";
    EXPECT_EQ(build(f, 3), kSodCommentBlock + head + page1 + "\ntypeset page;\n\n" + head +
                               "skater   0  = { 9, \"T8\", \"A \"\"a\"\"    B   C   D\"};\n"
                               "skater   2  = {10, \"T9\", \"A \"\"a\"\"    B   C   D\"};\n"
                               "\n\ntypeset page;\n\n\n\nend .\n\n");
}

// A figure name that ROLLER.INI brought and a quartet's member, each holding quotes: every quote is
// written twice, so that each string ends at its own closing quote only.
TEST(SodText, QuotesInFigureNamesFromTheIniAndInQuartetMembersAreDoubled) {
    // The name stores are reset before and after, so the figure name read from the INI does not
    // reach other tests.
    InitBuiltInTables();
    // Parsing fills the stores that VocabularySodNames reads, so the figure line carries the INI's
    // name with its quotes doubled rather than a built-in name.
    const texttest::TextFile ini("[compulsory]\r\nsingle figures = { 1 = 'Loop \"Big\" #'; };\r\n",
                                 "ROLLER.INI");
    toParseIni reader;
    ASSERT_EQ(reader.Parse(ini.path()), 0);
    const VocabularySodNames stores;
    SodFixture singles(CK_Single, "Cup", "Boys");
    singles.kda.PartFlags[PART_COMPULSORY] = 1;
    singles.figures({1}, "r");
    singles.competitor(1, {"C1"});
    singles.order(PART_COMPULSORY, {1});
    EXPECT_EQ(buildSodText(SodCompetition{singles.kda, singles.competitors.data(), stores}, 46, kSodTestTime),
              kSodCommentBlock +
                  figureSheet(1, "\nfigure  0        = { 1, \"Loop \"\"Big\"\" R\"};", singlesLines({1})) +
                  "\n\nend .\n\n");
    InitBuiltInTables();

    SodFixture quartets(CK_Quartets, "Cup", "Quartets");
    quartets.kda.PartFlags[PART_LONG] = 1;
    quartets.competitor(1, {"Team \"Q\"", "Ann \"A\"", "Bo", "Cy", "Di"});
    quartets.order(PART_LONG, {1});
    // Quotes in the team name and in a member are both doubled, and the members are still joined
    // with three blanks.
    EXPECT_EQ(build(quartets, 3),
              kSodCommentBlock +
                  "\npendrel          = cers_2003_long_plain;"
                  "\n\nevent             = \"Cup\";"
                  "\n\ncompetition       = \"Quartets\";\n"
                  "\n\n"
                  "skater   0  = { 1, \"Team \"\"Q\"\"\", \"Ann \"\"A\"\"   Bo   Cy   Di\"};\n"
                  "\n\ntypeset page;\n\n\n\nend .\n\n");
}

TEST(SodText, RefusesFormsItCannotMake) {
    // what labels the trace; figures and additional set CompulsoryCount and
    // AdditionalCompulsoryItems before the build.
    struct Case {
        const char* what;
        byte kind;
        byte formType;
        int figures;
        int additional;
        const char* message;  // nullptr: refused without a message
    };
    // Types 7, 0 and 97 are refused as unsupported. The other forms need compulsory entries and
    // get none; one additional item with zero figures is refused the same way.
    const Case cases[] = {
        {"type 7 is not supported", CK_Single, 7, 2, 0, "Pendrel type is not supported"},
        {"type 0", CK_Single, 0, 2, 0, "Pendrel type is not supported"},
        {"type 97", CK_Single, 97, 2, 0, "Pendrel type is not supported"},
        {"compulsory form without figures", CK_Single, 1, 0, 0,
         "The competition has no compulsory figures or dances"},
        {"sheet per figure without figures", CK_Single, 45, 0, 0,
         "The competition has no compulsory figures or dances"},
        {"sheet per dance without dances", CK_Dance_new, 48, 0, 0,
         "The competition has no compulsory figures or dances"},
        {"sheets of a kind without extra entries", CK_Single, 45, 0, 1,
         "The competition has no compulsory figures or dances"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingNotifier notifier;
        SodFixture f(c.kind, "Cup", "X");
        f.kda.PartFlags[PART_COMPULSORY] = 1;
        f.kda.CompulsoryCount = static_cast<int16>(c.figures);
        f.kda.AdditionalCompulsoryItems = static_cast<int16>(c.additional);
        f.competitor(1, {"A"});
        // The order holds competitor 1, so each refusal comes from the form type or the figures,
        // not from an empty order.
        f.order(PART_COMPULSORY, {1});

        EXPECT_FALSE(buildSodText(f.competition(), c.formType, kSodTestTime).has_value());
        ASSERT_EQ(notifier.messages().size(), 1u);
        EXPECT_EQ(notifier.messages()[0].caption, "Error");
        EXPECT_EQ(notifier.messages()[0].text, c.message);
    }
}

// An order that holds no competitor among the competition's places: the caller asks about the order.
TEST(SodText, EmptySkatingOrderRefusesSilently) {
    RecordingNotifier notifier;
    SodFixture f(CK_Pairs, "Cup", "X");
    f.competitor(1, {"A", "B"});
    f.order(PART_SHORT, {0, 2});  // competitor 2 lies beyond the competition's one competitor
    f.order(PART_LONG, {1});

    // Type 22 reads the short part's order, so the filled long order does not keep the build from
    // being refused.
    EXPECT_FALSE(buildSodText(f.competition(), 22, kSodTestTime).has_value());
    EXPECT_TRUE(notifier.messages().empty());

    // A compulsory form without figures says nothing either while its order is empty.
    SodFixture singles(CK_Single, "Cup", "X");
    singles.kda.PartFlags[PART_COMPULSORY] = 1;
    singles.competitor(1, {"A"});
    // Forms 1 and 45 would otherwise be refused with a message for lacking figures, so the empty
    // order must be found first.
    for (const byte formType : {byte{1}, byte{45}}) {
        SCOPED_TRACE(static_cast<int>(formType));
        EXPECT_FALSE(buildSodText(singles.competition(), formType, kSodTestTime).has_value());
    }
    EXPECT_TRUE(notifier.messages().empty());
}

TEST(DoubleQuotes, DoublesEveryQuoteWithinTheBuffer) {
    // size is the whole buffer handed to doubleQuotes, terminator included.
    struct Case {
        const char* in;
        int size;
        const char* out;
    };
    // With "ab\"c" and size 4, "ab" uses two bytes, and the doubled quote needs two more plus the
    // terminator, so it is left out whole. With size 5 it fits, and 'c' does not.
    const Case cases[] = {
        {"", 8, ""},
        {"plain", 8, "plain"},
        {"a\"b\"", 8, "a\"\"b\"\""},
        {"\"", 3, "\"\""},
        {"abcdef", 4, "abc"},
        {"ab\"c", 4, "ab"},  // half a doubled quote would end the string early
        {"ab\"c", 5, "ab\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        char out[16];
        std::memset(out, 'x', sizeof out);
        doubleQuotes(c.in, out, c.size);
        EXPECT_STREQ(out, c.out);
        // Every byte from the end of the result up to size must be zero, so doubleQuotes zeroes
        // the rest of the buffer.
        for (int i = static_cast<int>(std::strlen(c.out)); i < c.size; ++i) {
            EXPECT_EQ(out[i], '\0') << i;
        }
        // The byte at size keeps its 'x', so nothing is written past the given size.
        EXPECT_EQ(out[c.size], 'x');
    }
}

}  // namespace
