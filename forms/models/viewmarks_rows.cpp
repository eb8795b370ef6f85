/*
 * Builds the text cells of the marks grid for one competitor. viewMarksRowLabel gives the figure
 * rows a numbered label and the later rows a label from a table chosen by the short-part family of
 * the competition's kind. viewMarksLine fetches the mark line of rows 1..8. The row builders put
 * number, label and valid sign first, then the judges' values and the sum as fixed-point text
 * through FormatFixed.
 */
#include "forms/models/viewmarks_rows.h"

#include <cassert>

#include "model/competition/competition.h"
#include "platform/text/texthelpers.h"

namespace {

// The short programme's name differs among the dance kinds; the rest of a dance's labels do not.
enum Family { kFreeSkating = 0, kOriginalDance = 1, kSetPattern = 2, kStyleDance = 3 };

// The switch names each ShortPart value listed; any other value falls through to the free-skating
// labels after it.
Family familyOf(byte kind) {
    switch (competitionKindOr(kind, CK_Single).shortPart) {
        case ShortPart::Programme:
            return kFreeSkating;
        case ShortPart::OriginalDance:
            return kOriginalDance;
        case ShortPart::OriginalSetPattern:
            return kSetPattern;
        case ShortPart::CouplesStyleDance:
        case ShortPart::SoloStyleDance:
            return kStyleDance;
    }
    return kFreeSkating;
}

// Labels of rows 5..14 per family.
const char* const kLabels[4][10] = {
    {"Marks Shrt A", "Marks Shrt B", "Marks Lng A", "Marks Lng B", "Sum Comp", "Sum Shrt", "Sum Lng",
     "Sum Co+Sh", "Sum Sh+Lo", "Sum Comb."},
    {"O.D. A", "O.D. B", "Free Dance A", "Free Dance B", "Sum Comp Dance", "Sum O.D.", "Sum Free Dance",
     "Sum CD+OD", "Sum OD+FD", "Sum Dance Final"},
    {"O.S.P. A", "O.S.P. B", "Free Dance A", "Free Dance B", "Sum Comp Dance", "Sum O.S.P.", "Sum Free Dance",
     "Sum CD+OSP", "Sum OSP+FD", "Sum Dance Final"},
    {"Style Dance A", "Style Dance B", "Free Dance A", "Free Dance B", "Sum Comp Dance", "Sum Style Dance",
     "Sum Free Dance", "Sum CD+SD", "Sum SD+FD", "Sum Dance Final"},
};

std::string fixed(int value, int width, int decimals) {
    char text[32] = {};
    FormatFixed(value, width, decimals, text, sizeof text);
    return text;
}

// Fills cells 0..2 with the number, label and valid sign; every other cell stays empty until the
// caller sets it.
ViewMarksRow startRow(int row, const std::string& label, bool valid) {
    ViewMarksRow cells;
    cells[0] = std::to_string(row);
    cells[1] = label;
    cells[2] = valid ? "+" : "-";
    return cells;
}

// Clamps the count to 0.._COUNT_MAX_MARK_, so a negative count shows no judge cells and a larger
// one fills no more cells than the header numbers.
int judgeColumns(int judges) {
    return judges < 0 ? 0 : (judges > _COUNT_MAX_MARK_ ? _COUNT_MAX_MARK_ : judges);
}

}  // namespace

ViewMarksRow viewMarksHeaderRow() {
    ViewMarksRow cells;
    cells[0] = "No.";
    // Cells 1 and 2, over the label and valid-sign columns, stay empty.
    for (int j = 1; j <= _COUNT_MAX_MARK_; j++) {
        cells[kViewMarksFirstJudgeColumn + j - 1] = std::to_string(j);
    }
    cells[kViewMarksSumColumn] = "Sum";
    return cells;
}

std::string viewMarksRowLabel(byte kind, int row) {
    assert(row >= 1 && row <= kViewMarksFilledRows);
    if (row <= CNT_MARKS_COMP) {
        return (isDanceKind(kind) ? "Comp. Dance " : "Marks Fig ") + std::to_string(row);
    }
    // Row 5 takes index 0 of the family's ten labels and row 14 takes index 9, so a style-dance
    // kind at row 14 gives "Sum Dance Final".
    return kLabels[familyOf(kind)][row - CNT_MARKS_COMP - 1];
}

ViewMarksRow viewMarksMarkRow(int row, const std::string& label, int judges, const tsMarkLine& line) {
    ViewMarksRow cells = startRow(row, label, line.Valid != 0);
    for (int j = 1; j <= judgeColumns(judges); j++) {
        // Only the first judges cells are filled, each with one decimal in width 4; the remaining
        // judge cells stay empty.
        cells[kViewMarksFirstJudgeColumn + j - 1] = fixed(line.Marks[j - 1], 4, 1);
    }
    cells[kViewMarksSumColumn] = fixed(line.Sum, 4, 1);
    return cells;
}

ViewMarksRow viewMarksSumRow(int row, const std::string& label, int judges, const tsSumLine& sums,
                             int32 total) {
    ViewMarksRow cells = startRow(row, label, sums.Valid != 0);
    for (int j = 1; j <= judgeColumns(judges); j++) {
        // Per-judge sums use three decimals in width 7, and the total uses three decimals in width
        // 8.
        cells[kViewMarksFirstJudgeColumn + j - 1] = fixed(sums.JudgeSums[j - 1], 7, 3);
    }
    cells[kViewMarksSumColumn] = fixed(total, 8, 3);
    return cells;
}

tsMarkLine viewMarksLine(const tsTeilnehmer& competitor, int row) {
    assert(row >= 1 && row <= kViewMarksMarkRows);
    tsMarkLine line;
    // Cleared before the getter runs, so whatever the getter leaves untouched comes back cleared.
    clearMarkLine(&line);
    switch (row) {
        case 5:
            getShortMarkLineA(&competitor, &line);
            break;
        case 6:
            getShortMarkLineB(&competitor, &line);
            break;
        case 7:
            getLongMarkLineA(&competitor, &line);
            break;
        case 8:
            getLongMarkLineB(&competitor, &line);
            break;
        // Only rows 1..4 reach the default, and the row itself is passed as the figure number.
        default:
            getFigureMarkLine(&competitor, row, &line);
            break;
    }
    return line;
}
