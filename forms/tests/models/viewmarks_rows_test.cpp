/*
 * Tests the text rows of the marks view. Row labels depend on the competition kind and the row
 * number. Mark rows and sum rows turn stored integers into fixed-point text, one column per judge
 * on the jury and blanks after that. A header row names the columns, and each mark row reads its
 * own mark line of the competitor.
 */
#include "forms/models/viewmarks_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The same row number names different things per kind; row 5, for example, is "Marks Shrt A" for
// singles, "O.S.P. A" for old solo dance and "Style Dance A" for new dance.
TEST(ViewMarksRows, LabelsPerKind) {
    struct Case {
        byte kind;
        int row;
        const char* label;
    };
    const std::vector<Case> cases = {
        {CK_Single, 1, "Marks Fig 1"},
        {CK_Single, 5, "Marks Shrt A"},
        {CK_Single, 13, "Sum Sh+Lo"},
        {CK_Pairs, 14, "Sum Comb."},
        {CK_Quartets, 4, "Marks Fig 4"},
        {CK_Dance_till_2015, 2, "Comp. Dance 2"},
        {CK_Dance_till_2015, 6, "O.D. B"},
        {CK_Dance_till_2015, 10, "Sum O.D."},
        {CK_SoloDance_till_2015, 5, "O.S.P. A"},
        {CK_SoloDance_till_2015, 13, "Sum OSP+FD"},
        {CK_SoloDance_till_2015, 7, "Free Dance A"},
        {CK_Dance_new, 5, "Style Dance A"},
        {CK_SoloDance_new, 12, "Sum CD+SD"},
        {CK_SoloDance_new, 14, "Sum Dance Final"},
        {CK_Show, 9, "Sum Comp"},
        {CK_Precision, 12, "Sum Co+Sh"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(viewMarksRowLabel(c.kind, c.row), c.label) << "kind " << int(c.kind) << " row " << c.row;
    }
}

// Marks are in tenths, so 55 gives " 5.5" and the sum 285 gives "28.5". The jury has five judges,
// so marks 60 and 61 are not shown and columns six to nine stay empty.
TEST(ViewMarksRows, JudgeColumnsFollowTheJuryAndTheFixedPointFormats) {
    tsMarkLine line;
    clearMarkLine(&line);
    line.Valid = 1;
    const signed char marks[] = {55, 56, 57, 58, 59, 60, 61};
    std::memcpy(line.Marks, marks, sizeof marks);
    line.Sum = 285;
    const ViewMarksRow mark = viewMarksMarkRow(5, "Marks Shrt A", 5, line);
    const ViewMarksRow expectedMark = {
        "5", "Marks Shrt A", "+", " 5.5", " 5.6", " 5.7", " 5.8", " 5.9", "", "", "", "", "28.5"};
    EXPECT_EQ(mark, expectedMark);

    tsSumLine sums;
    std::memset(&sums, 0, sizeof sums);
    sums.JudgeSums[0] = 22000;
    sums.JudgeSums[6] = 1500;
    // Sums are in thousandths: 22000 gives " 22.000", 1500 in the seventh judge column gives "
    // 1.500", and the total 123456 gives " 123.456"; with seven judges, the last two columns are
    // empty.
    const ViewMarksRow sum = viewMarksSumRow(9, "Sum Comp", 7, sums, 123456);
    const ViewMarksRow expectedSum = {"9",       "Sum Comp", "-",       " 22.000", "  0.000",
                                      "  0.000", "  0.000",  "  0.000", "  0.000", "  1.500",
                                      "",        "",         " 123.456"};
    EXPECT_EQ(sum, expectedSum);

    // The header has 13 columns: "No." first, judges 1 to 9 in columns 3 to 11, and "Sum" last.
    const ViewMarksRow header = viewMarksHeaderRow();
    EXPECT_EQ(header[0], "No.");
    EXPECT_EQ(header[3], "1");
    EXPECT_EQ(header[11], "9");
    EXPECT_EQ(header[12], "Sum");
}

// Line i holds the sum 10 * (i + 1), so a row r that returns 10 * r shows that row r reads line r
// - 1.
TEST(ViewMarksRows, MarkRowsReadTheirOwnLines) {
    tsTeilnehmer tn;
    std::memset(&tn, 0, sizeof tn);
    for (int i = 0; i < 8; i++) {
        tn.MarkLines[i].Valid = 1;
        tn.MarkLines[i].Sum = static_cast<int16>(10 * (i + 1));
    }
    for (int row = 1; row <= kViewMarksMarkRows; row++) {
        EXPECT_EQ(viewMarksLine(tn, row).Sum, 10 * row) << row;
    }
}

}  // namespace
