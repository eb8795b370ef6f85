/*
 * Tests report-text lookup. The fixture fills three stores: the default and first-language stores
 * in Spanish, the second-language store in English. GetReportText returns one language and falls
 * back from second to first to default. GetReportTexts joins the languages selected by its bits
 * with " / ", and the competition variants choose by the rule-set flags. Texts no store holds, and
 * ids outside a store, end the process with status 1.
 */
#include "model/text/reporttexts.h"

#include <gtest/gtest.h>

#include <string>

#include "model/text/rolstores.h"
#include "model/text/vocabulary.h"
#include "platform/sys/notifier.h"

namespace {

using ::testing::ExitedWithCode;

// The report-text stores as start-up fills them without a ROLLER.INI.
class ReportTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        for (toStrStore* store :
             {&DefaultReportTexts, &FirstLanguageReportTexts, &SecondLanguageReportTexts}) {
            // Cleared first so that texts a previous test put or removed do not carry over.
            store->Clear();
        }
        InitReportTextsSpanish(DefaultReportTexts);
        InitReportTextsSpanish(FirstLanguageReportTexts);
        InitReportTextsEnglish(SecondLanguageReportTexts);
    }

    static std::string text(int id, bool second, size_t size = 256) {
        // Starts with junk so a lookup that wrote nothing would show. The size is passed
        // separately, which lets a test ask for less than the buffer holds.
        char out[256] = "junk";
        GetReportText(id, out, size, second);
        return out;
    }
    static std::string texts(int base, int offset, int bits, size_t size = 256) {
        char out[256] = "junk";
        GetReportTexts(base, offset, bits, out, size);
        return out;
    }
};

const char kSpanish1[] = "Lista de participantes";
const char kEnglish1[] = "List of Competitors";

}  // namespace

TEST_F(ReportTexts, SecondLanguageWhenAskedAndPresent) {
    EXPECT_EQ(text(1, true), kEnglish1);
    EXPECT_EQ(text(1, false), kSpanish1);
    EXPECT_EQ(text(4, false), "Informaci\xF3n resultados");
    // Size 5 leaves room for four characters and the terminator, so "List of Competitors" becomes
    // "List".
    EXPECT_EQ(text(1, true, 5), "List");

    char untouched[4] = "abc";
    // With size 0 nothing is written, not even a terminator.
    GetReportText(1, untouched, 0, true);
    EXPECT_STREQ(untouched, "abc");
}

TEST_F(ReportTexts, FallsBackToTheFirstLanguageThenTheDefault) {
    SecondLanguageReportTexts.Clear();
    // With the second language cleared, the first language answers. Once the first is also
    // cleared, id 1 comes from the default store, while id 2 still comes from the first.
    EXPECT_EQ(text(1, true), kSpanish1);
    FirstLanguageReportTexts.Clear();
    FirstLanguageReportTexts.PutString(2, "Marks");
    EXPECT_EQ(text(1, true), kSpanish1);  // only the default store holds it
    EXPECT_EQ(text(2, true), "Marks");
}

TEST_F(ReportTexts, JoinsTheAskedLanguages) {
    // When both languages are asked for, the second language comes first in the join.
    EXPECT_EQ(texts(1, 0, kFirstLanguage | kSecondLanguage), std::string(kEnglish1) + " / " + kSpanish1);
    EXPECT_EQ(texts(1, 0, kFirstLanguage), kSpanish1);
    EXPECT_EQ(texts(1, 0, kSecondLanguage), kEnglish1);
    EXPECT_EQ(texts(20, 5, kSecondLanguage), "Combined Result");
    EXPECT_EQ(texts(1, 0, 0), kSpanish1);  // no language asked: the default
    // Size 8 cuts the joined text to its first seven characters.
    EXPECT_EQ(texts(1, 0, 3, 8), "List of");

    // An empty string counts as absent, so that language drops out of the join.
    SecondLanguageReportTexts.PutString(1, "");
    EXPECT_EQ(texts(1, 0, 3), kSpanish1);  // a language without the text is left out
    FirstLanguageReportTexts.Clear();
    EXPECT_EQ(texts(1, 0, 3), kSpanish1);  // neither: the default
}

TEST_F(ReportTexts, CompetitionTextsTakeTheRuleSetsLanguages) {
    char out[256];
    const std::string both = std::string(kEnglish1) + " / " + kSpanish1;
    struct Case {
        bool international;
        bool secondLanguage;
        const char* joined;  // GetCompetitionReportTexts: both languages only under international rules
        const char* single;  // GetCompetitionReportText
    };
    const Case cases[] = {
        {false, false, kSpanish1, kSpanish1},
        {true, true, both.c_str(), kEnglish1},
        {false, true, kSpanish1, kEnglish1},
    };
    for (const Case& c : cases) {
        GetCompetitionReportTexts(c.international, 0, 1, out, sizeof out);
        EXPECT_STREQ(out, c.joined) << c.international;
        GetCompetitionReportText(c.secondLanguage, 1, out, sizeof out);
        EXPECT_STREQ(out, c.single) << c.secondLanguage;
    }
}

TEST_F(ReportTexts, ReadsTheLongestStoreTextWhole) {
    // A text from ROLLER.INI may hold 255 characters; no lookup drops the last one.
    const std::string longest(255, 'x');
    const std::string read = longest;
    SecondLanguageReportTexts.PutString(1, longest);
    FirstLanguageReportTexts.PutString(1, longest);
    char out[600];
    GetReportText(1, out, sizeof out, true);
    EXPECT_EQ(std::string(out), read);
    GetReportTexts(1, 0, kFirstLanguage | kSecondLanguage, out, sizeof out);
    EXPECT_EQ(std::string(out), read + " / " + read);
    GetCompetitionReportText(false, 1, out, sizeof out);
    EXPECT_EQ(std::string(out), read);
}

// The message lines are separated by '\r'. GetReportText adds the missing id in brackets; ids 701
// and 0 fail the store's range check before any text is looked for, and '$' requires that nothing
// follows the message.
TEST_F(ReportTexts, TextsThatNoStoreHoldsEndTheProgram) {
    char out[64];
    EXPECT_EXIT(GetReportText(7, out, sizeof out, true), ExitedWithCode(1),
                "Fatal Error: Requested String is not available in the default language table\\.\r"
                "This is a internal and a fatal error!\r\\[Missing id = 7! [^]]+\\]");
    EXPECT_EXIT(GetReportTexts(10, 3, 3, out, sizeof out), ExitedWithCode(1),
                "Fatal Error: Requested String is not available in the default language table\\.\r"
                "This is a internal and a fatal error!\n");
    EXPECT_EXIT(GetCompetitionReportText(true, 226, out, sizeof out), ExitedWithCode(1),
                "Fatal Error: Requested String is not available in the default language table\\.\r"
                "This is a internal and a fatal error!\n");
    EXPECT_EXIT(GetReportText(701, out, sizeof out, false), ExitedWithCode(1),
                "Range check error in STRSTORE\\.GetString\\.\n$");
    EXPECT_EXIT(GetReportTexts(0, 0, 3, out, sizeof out), ExitedWithCode(1),
                "Range check error in STRSTORE\\.GetString\\.\n$");
}

TEST_F(ReportTexts, AFatalEndTellsWhyOnTheTerminalEvenWhenItsBoxNeverOpens) {
    // The window's notifier only posts a box asked for on a worker thread; the process ends before it
    // opens. A notifier that shows nothing on the terminal stands in for it here.
    char out[64];
    // The whole error output must be the message alone, as '^' and '$' require, so the text
    // reaches the terminal even with a notifier that shows nothing.
    EXPECT_EXIT(
        {
            RecordingNotifier box;
            GetReportText(7, out, sizeof out, true);
        },
        ExitedWithCode(1),
        "^Requested String is not available in the default language table\\.\r"
        "This is a internal and a fatal error!\r\\[Missing id = 7! [^]]+\\]\n$");
}
