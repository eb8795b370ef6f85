/*
 * Looks a result code up in a fixed table and writes the matching text, converted for display,
 * into the caller's buffer; any code not in the table leaves an empty text.
 */
#include "model/scoring/resultcode.h"

#include "platform/text/codepage.h"
#include "platform/text/fixedfield.h"

void GetResultCodeText(int code, char* out, size_t size) {
    struct CodeText {
        int code;
        const char* text;
    };
    // The German texts are kept in code page 850, as they have always been stored; they are shown in
    // the program's code page.
    static const CodeText kTexts[] = {
        {1, " S.M.V.  "},
        {2, " 6b SMV  "},
        {3, "   7c    "},
        {4, "  6b 7c  "},
        {5, " PUNKTE  "},
        {6, "  6b Pkt "},
        {7, " B-NOTE  "},
        {8, "  6b B-Note"},
        {20, "  6a/6b  "},
        {22, "  7b 10a "},
        {24, "  7b 10b "},
        {26, "   7c    "},
        {28, "   7a    "},
        {39, "   7a    "},
        {99, " Punkte  "},
        {200,
         "zur\x81"
         "ckgenommen"},
        {201, "ausgefallen"},
        {202, "ausgeschieden"},
        {203, "disqualifiziert"},
        {204,
         "Teilnahme au\xE1"
         "er Konkurrenz"},
        {205, "keine Lust"},
        {206, "ohne Angabe eines Grundes"},
        {207, "Verletzt ausgeschieden"},
        {255, "keine Ahnung"},
    };
    // The buffer is emptied first so that an unmatched code ends with an empty text. The loop
    // returns at the first match, and codes 3 and 26 share one text.
    copyTerminated(out, size, "");
    for (const CodeText& entry : kTexts) {
        if (entry.code == code) {
            copyTerminated(out, size, cp850ToCp1252(entry.text));
            return;
        }
    }
}
