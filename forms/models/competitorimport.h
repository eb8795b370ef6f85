#pragma once
// Competitor lists copied as plain text from a spreadsheet or text editor: splitting the text into
// lines and fields, the preview table of the paste-filter dialog, and the import that appends one
// competitor per line to the competitors page's model. The text is Windows-1252 bytes; the page
// converts the clipboard's text before it gets here.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/records/types.h"

class cModSkater;

// The import settings chosen in the paste-filter dialog. Columns are 1-based; 0 = not used.
struct tsPasteFilter {
    char chSepClpBrdar = '\t';  // field separator: tab, ';', ',' or blank
    int Firstname = 0;
    int Name = 0;
    int Nation = 0;
    int Association = 0;
    int Segment = 0;
    int TopTeam = 0;
    byte UseTwoLines = 0;   // "Ladie and Men separated into two Lines"
    char chSepCouples = 0;  // separates lady and man within one name; 0 = none
    char enclosure = 0;     // quote character; carried, never applied
};

constexpr size_t kImportLineMax = 1024;  // longer lines are read in pieces of this size
constexpr size_t kImportTextMax = 127;   // names, nations, associations, preview cells
constexpr size_t kImportWordMax = 63;    // segment and top-team words

// The next line from pos (CR LF, CR alone and LF alone each end a line; a zero byte ends the text):
// at most maximum characters, after which pos stands behind the line end, if any. Returns the line.
std::string getNextLine(std::string_view text, size_t& pos, size_t maximum = kImportLineMax);
// 0 for an empty line, else 1 + the number of separators.
int countFields(std::string_view line, char separator);
// Field n (1-based) of the line: the characters between separator n-1 and separator n; empty for
// n <= 0 or beyond the line's fields.
std::string getField(std::string_view line, int n, char separator);
// Copies the field text into out when the mapped column is above 0 and equals the field number.
void copyFieldIfColumn(int field, int column, std::string_view text, std::string& out);

// The separator of the dialog's field selector item: 0 tab, 1 ';', 2 ',', 3 and 4 blank.
char separatorOfFieldSelector(int item);
// UseTwoLines and chSepCouples of the dialog's couples selector item: 0 two lines, 1 slash,
// 2 backslash, 3 separate columns.
void applyPairsSelector(int item, tsPasteFilter& settings);

// The preview of the text split at the separator: one row per line up to the first empty line, each
// field cut to 127 characters.
struct tsImportPreview {
    std::vector<std::vector<std::string>> rows;
    int columns = 0;  // the largest field count of a line
};
tsImportPreview buildImportPreview(std::string_view text, char separator);

// The parts (compulsory, free) a singles segment word gives: "figures", "compulsory", "comp" (1, 0),
// "free" (0, 1), "combined", "both", "figs+free" (1, 1), compared without regard to case after
// trimming. False (and nothing set) for any other word.
bool segmentWordParts(std::string_view word, byte* pCompulsory, byte* pFree);
// The top-team byte of a word: "true" or "1" give 1, "2" gives 2, anything else 0.
byte topTeamOfWord(std::string_view word);

struct tsImportResult {
    int imported = 0;  // competitors appended to the model
    int refused = 0;   // lines beyond the model's capacity, not stored
};
// Appends one competitor per line of the text, up to the first empty line, after the model's
// competitors, and sets the model's changed flag when it appended any.
tsImportResult importCompetitors(cModSkater& model, std::string_view text, const tsPasteFilter& settings);
