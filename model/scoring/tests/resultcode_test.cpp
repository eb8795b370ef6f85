/*
 * Checks GetResultCodeText against fixed texts: known codes give their padded texts (28 and 39
 * share one), unknown codes such as 0, 9, 208, 257 and -1 give an empty string, and a short buffer
 * truncates.
 */
#include "model/scoring/resultcode.h"

#include <gtest/gtest.h>

#include <string>

TEST(GetResultCodeText, GivesTheTextOfEachCode) {
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {1, " S.M.V.  "},
        {8, "  6b B-Note"},
        {28, "   7a    "},
        {39, "   7a    "},
        {99, " Punkte  "},
        {200,
         "zur\xFC"
         "ckgenommen"},  // shown in the program's code page
        {204,
         "Teilnahme au\xDF"
         "er Konkurrenz"},
        {207, "Verletzt ausgeschieden"},
        {255, "keine Ahnung"},
        {0, ""},
        {9, ""},
        {208, ""},
        {256 + 1, ""},
        {-1, ""},
    };
    for (const Case& c : cases) {
        // The "junk" prefill shows that even an empty result is written into the buffer.
        char out[kResultCodeTextSize] = "junk";
        GetResultCodeText(c.code, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.code;
    }
    char shortText[5];
    // Five bytes hold four characters and the terminator, so the text of code 201 is cut to
    // "ausg".
    GetResultCodeText(201, shortText, sizeof shortText);
    EXPECT_STREQ(shortText, "ausg");
}
