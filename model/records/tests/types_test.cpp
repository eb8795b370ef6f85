/*
 * Checks the accessor layer of types.h on competitor records that start zero-filled, which the
 * header declares a valid empty record. Mark lines go in and out through tsMarkLine copies. The
 * sum functions fill sum lines, totals and line sums from the marks. The position functions map
 * 1-based positions onto the arrays, or throw std::range_error whose text is the operation's name
 * followed by ": ". The death test runs only where assertions are compiled in, because it matches
 * the text of the failing assert.
 */
#include "model/records/types.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// memset rather than value-initialisation, so that padding and the SkaterInfo array are zero as
// well, just as a record read from an empty file would be.
tsTeilnehmer zeroCompetitor() {
    tsTeilnehmer t;
    std::memset(&t, 0, sizeof t);
    return t;
}

// Every one of the nine marks gets the same value. clearMarkLine first zeroes Extra1 and Extra2,
// so a test sees whether the accessors copy them.
tsMarkLine lineOf(char valid, int mark, int16 sum) {
    tsMarkLine line;
    clearMarkLine(&line);
    line.Valid = valid;
    for (signed char& m : line.Marks) {
        m = static_cast<signed char>(mark);
    }
    line.Sum = sum;
    return line;
}

// The text of the range error that a position operation throws, or "" when it does not throw.
template <typename F>
std::string rangeErrorOf(F operation, int pos) {
    // Only std::range_error is caught; any other exception leaves the test as an error.
    try {
        operation(pos);
    } catch (const std::range_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

// With nothing called back each part shows "c", with no part flag each shows "*", and status code
// 0 shows "0". The 8-byte buffer meets both the size > 3 and the size > 6 preconditions.
TEST(Roltypes, ZeroCompetitorIsEmptyAndRendersAsDefaults) {
    const tsTeilnehmer t = zeroCompetitor();
    for (int pos = 1; pos <= 8; pos++) {
        EXPECT_FALSE(hasMarksAtPosition(&t, pos));
    }
    for (int pos = 1; pos <= 6; pos++) {
        EXPECT_FALSE(hasSumAtPosition(&t, pos));
    }
    char buffer[8];
    callBackFlagsToText(&t, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "ccc");
    partFlagsToText(&t, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "***");
    resultCodesToText(&t, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "000000");
}

TEST(Roltypes, FlagAndCodeTexts) {
    tsTeilnehmer t = zeroCompetitor();
    t.CalledBack[1] = 1;
    t.PartFlags[0] = 1;
    t.PartFlags[2] = 1;
    // Each boundary of the code text: 9 is the last digit, 10 is 'A', 35 is 'Z', and 36 is the
    // first '!'.
    const signed char codes[6] = {9, 10, 35, 36, static_cast<signed char>(200), 1};
    std::memcpy(t.StatusCodes, codes, sizeof codes);
    char buffer[8];
    callBackFlagsToText(&t, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "cwc");
    partFlagsToText(&t, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "c*l");
    resultCodesToText(&t, buffer, sizeof buffer);
    // A code kept as a negative byte (200) is a high code, not a digit.
    EXPECT_STREQ(buffer, "9AZ!!1");
}

// Indexes 8 and 9 have no mark position but are still stored and copied. Extra1 stays at the
// cleared 0 because takeLine leaves it untouched.
TEST(Roltypes, MarkLinesCopyInAndOutByIndexAndName) {
    tsTeilnehmer t = zeroCompetitor();
    tsMarkLine in = lineOf(1, 57, 513);
    in.Extra1 = 11;
    in.Extra2 = 22;
    for (int index : {0, 7, 8, 9}) {
        setMarkLine(&t, index, &in);
        tsMarkLine out;
        clearMarkLine(&out);
        getMarkLine(&t, index, &out);
        EXPECT_EQ(out.Valid, 1);
        EXPECT_EQ(out.Marks[8], 57);
        EXPECT_EQ(out.Sum, 513);
        EXPECT_EQ(out.Extra1, 0) << "the int fields are never copied";
    }
    struct Case {
        void (*set)(tsTeilnehmer*, const tsMarkLine*);
        int index;
    };
    // The named setters write the short A/B lines to indexes 4/5 and the long A/B lines to indexes
    // 6/7.
    const Case named[] = {
        {setShortMarkLineA, 4}, {setShortMarkLineB, 5}, {setLongMarkLineA, 6}, {setLongMarkLineB, 7}};
    for (const Case& c : named) {
        t = zeroCompetitor();
        c.set(&t, &in);
        EXPECT_EQ(t.MarkLines[c.index].Marks[0], 57) << c.index;
    }
    // Figure 3 is index 2 and mark position 3. getFigureMarkSum returns the Sum as it was set
    // (513), not one recomputed from the marks.
    setFigureMarkLine(&t, 3, &in);
    EXPECT_TRUE(hasFigureMarks(&t, 3));
    EXPECT_TRUE(hasMarksAtPosition(&t, figureToMarkPosition(3)));
    long sum = 0;
    getFigureMarkSum(&t, 3, &sum);
    EXPECT_EQ(sum, 513);
    clearFigureMarkLines(&t);
    EXPECT_FALSE(hasFigureMarks(&t, 3));
}

TEST(Roltypes, ClearingPartsTouchesOnlyTheirLines) {
    tsTeilnehmer t = zeroCompetitor();
    const tsMarkLine in = lineOf(1, 50, 450);
    for (int i = 0; i < 8; i++) {
        setMarkLine(&t, i, &in);
    }
    clearShortMarkLines(&t);
    EXPECT_TRUE(hasMarksAtPosition(&t, 4));
    EXPECT_FALSE(hasMarksAtPosition(&t, 5));
    EXPECT_FALSE(hasMarksAtPosition(&t, 6));
    EXPECT_TRUE(hasMarksAtPosition(&t, 7));
    clearLongMarkLines(&t);
    EXPECT_FALSE(hasMarksAtPosition(&t, 8));
    EXPECT_TRUE(hasMarksAtPosition(&t, 1));
}

TEST(Roltypes, FigureDoneWhenMarkedOrCalledBack) {
    tsTeilnehmer t = zeroCompetitor();
    EXPECT_FALSE(isFigureDoneOrCalledBack(&t, 2));
    t.MarkLines[1].Valid = 1;
    EXPECT_TRUE(isFigureDoneOrCalledBack(&t, 2));
    EXPECT_FALSE(isFigureDoneOrCalledBack(&t, 1));
    t.CalledBack[0] = 1;
    EXPECT_TRUE(isFigureDoneOrCalledBack(&t, 1));
}

// Two figures of 50 from each of 5 judges: each judge's sum is (50 + 50) * 100 = 10000, and the
// total is 5 * 10000 = 50000. Each summed figure line gets 5 * 50 = 250.
TEST(Roltypes, SumFigureMarksFiveJudgesTwoFigures) {
    tsTeilnehmer t = zeroCompetitor();
    const tsMarkLine fifty = lineOf(1, 50, 0);
    for (int i = 0; i < 4; i++) {
        setMarkLine(&t, i, &fifty);
    }
    t.SumLines[0].JudgeSums[5] = 777;  // judges above the count stay as they are
    sumFigureMarks(&t, 5, 2);
    for (int j = 0; j < 5; j++) {
        EXPECT_EQ(t.SumLines[0].JudgeSums[j], 10000) << j;
    }
    EXPECT_EQ(t.SumLines[0].JudgeSums[5], 777);
    EXPECT_EQ(t.Totals[0], 50000);
    EXPECT_EQ(t.MarkLines[0].Sum, 250);
    EXPECT_EQ(t.MarkLines[1].Sum, 250);
    EXPECT_EQ(t.MarkLines[2].Sum, 0) << "figures above the count are left alone";
    EXPECT_EQ(t.SumLines[0].Valid, 0) << "the valid flag is the rule set's business";
    long total = 0;
    getCompulsoryTotal(&t, &total);
    EXPECT_EQ(total, 50000);
}

// With three judges, judge 1 gives (52 + 48) * 100 = 10000 and judge 3 gives (52 - 3) * 100 =
// 4900, for a total of 24900. The line sums are 3 * 52 = 156 and 48 + 48 - 3 = 93.
TEST(Roltypes, SumShortAndLongMarks) {
    tsTeilnehmer t = zeroCompetitor();
    tsMarkLine a = lineOf(1, 52, 0);
    tsMarkLine b = lineOf(0, 48, 0);
    b.Marks[2] = -3;  // marks are signed tenths
    setShortMarkLineA(&t, &a);
    setShortMarkLineB(&t, &b);
    EXPECT_FALSE(sumShortMarks(&t, 3)) << "B line not valid yet";
    EXPECT_EQ(t.SumLines[1].JudgeSums[0], 10000);
    EXPECT_EQ(t.SumLines[1].JudgeSums[2], 4900);
    EXPECT_EQ(t.Totals[1], 24900);
    EXPECT_EQ(t.MarkLines[4].Sum, 156);
    EXPECT_EQ(t.MarkLines[5].Sum, 93);
    EXPECT_EQ(sumShortMarksB(&t, 3), 93);
    b.Valid = 1;
    setShortMarkLineB(&t, &b);
    EXPECT_TRUE(sumShortMarks(&t, 3));
    EXPECT_TRUE(hasSumAtPosition(&t, 2));

    // Judge count 0: sums and total 0, the flag still from the two lines.
    EXPECT_TRUE(sumShortMarks(&t, 0));
    // Judge count 0 skips the loop, but the line sums were reset before it, so they read 0 rather
    // than the 156 and 93 left from before.
    EXPECT_EQ(t.MarkLines[4].Sum, 0);
    EXPECT_EQ(t.MarkLines[5].Sum, 0);
    EXPECT_EQ(t.Totals[1], 0);

    setLongMarkLineA(&t, &a);
    setLongMarkLineB(&t, &b);
    EXPECT_TRUE(sumLongMarks(&t, 9));
    // Nine judges of 10000 each, less the 5100 that judge 3 loses to the -3 mark. The B sum is
    // eight marks of 48 plus the -3.
    EXPECT_EQ(t.Totals[2], 9 * 10000 - 5100);
    EXPECT_EQ(sumLongMarksB(&t, 9), 8 * 48 - 3);
}

TEST(Roltypes, PositionMappings) {
    EXPECT_EQ(mapMarkPositionToArray(1), 0);
    EXPECT_EQ(mapMarkPositionToArray(8), 7);
    EXPECT_EQ(markLineNumber(5), 5);
    EXPECT_EQ(mapSumPositionToArray(6), 5);
    EXPECT_EQ(sumLineNumber(1), 1);
    EXPECT_TRUE(isValidMarkPosition(8));
    EXPECT_FALSE(isValidMarkPosition(9));
    EXPECT_FALSE(isValidSumPosition(0));
    EXPECT_TRUE(isValidSumPosition(6));

    // markLineNumber and sumLineNumber go through the array mappings, so their errors carry the
    // mapping's name, not their own. 256 checks that no byte-sized wrap lets a large position
    // through.
    for (int bad : {0, -1, 9, 256}) {
        EXPECT_EQ(rangeErrorOf(mapMarkPositionToArray, bad), "mapMarkPositionToArray: ") << bad;
        EXPECT_EQ(rangeErrorOf(markLineNumber, bad), "mapMarkPositionToArray: ") << bad;
    }
    for (int bad : {0, -1, 7, 256}) {
        EXPECT_EQ(rangeErrorOf(mapSumPositionToArray, bad), "mapSumPositionToArray: ") << bad;
        EXPECT_EQ(rangeErrorOf(sumLineNumber, bad), "mapSumPositionToArray: ") << bad;
    }
}

// Position 0 is a legal "none" that every classification answers false for. Only 9 and negative
// positions throw.
TEST(Roltypes, PositionClassification) {
    // Expected for positions 0..8: F figure, S short, L long, - none.
    const char* kinds = "-FFFFSSLL";
    for (int pos = 0; pos <= 8; pos++) {
        EXPECT_EQ(isFigureMarkPosition(pos), kinds[pos] == 'F') << pos;
        EXPECT_EQ(isShortMarkPosition(pos), kinds[pos] == 'S') << pos;
        EXPECT_EQ(isLongMarkPosition(pos), kinds[pos] == 'L') << pos;
    }
    for (int bad : {9, -1}) {
        EXPECT_EQ(rangeErrorOf(isFigureMarkPosition, bad), "isFigureMarkPosition: ");
        EXPECT_EQ(rangeErrorOf(isShortMarkPosition, bad), "isShortMarkPosition: ");
        EXPECT_EQ(rangeErrorOf(isLongMarkPosition, bad), "isLongMarkPosition: ");
    }
}

TEST(Roltypes, JudgeMarkAndSumLookups) {
    tsTeilnehmer t = zeroCompetitor();
    t.MarkLines[4].Marks[8] = 61;
    t.SumLines[3].JudgeSums[0] = 12300;
    EXPECT_EQ(getJudgeMark(&t, 5, 9), 61);
    EXPECT_EQ(getJudgeMark(&t, 5, 10), 0);
    EXPECT_EQ(getJudgeMark(&t, 5, 0), 0);
    EXPECT_THROW(getJudgeMark(&t, 9, 1), std::range_error);
    EXPECT_THROW(getJudgeMark(&t, 9, 10), std::range_error) << "the position is mapped first";
    EXPECT_EQ(getJudgeSum(&t, 4, 1), 12300);
    EXPECT_EQ(getJudgeSum(&t, 4, 10), 0);
    EXPECT_EQ(getJudgeSum(&t, 7, 1), 0);
    EXPECT_EQ(getJudgeSum(&t, 0, 1), 0);
    EXPECT_FALSE(hasMarksAtPosition(&t, 0));
    EXPECT_THROW(hasMarksAtPosition(&t, 9), std::range_error);
}

#ifndef NDEBUG
TEST(RoltypesDeathTest, PreconditionsNameTheCondition) {
    tsTeilnehmer t = zeroCompetitor();
    tsMarkLine line;
    clearMarkLine(&line);
    EXPECT_DEATH(setMarkLine(&t, 10, &line), "iIndex >= 0 && iIndex < MAX_MARK_LINES");
    EXPECT_DEATH(getFigureMarkLine(&t, 5, &line), "iFigureNumber >= 1 && iFigureNumber <= CNT_MARKS_COMP");
    EXPECT_DEATH(sumFigureMarks(&t, 10, 1), "cntJudges >= 0 && cntJudges <= _COUNT_MAX_MARK_");
    char small[3];
    // A 3-byte buffer leaves no room for three letters and the terminating zero.
    EXPECT_DEATH(partFlagsToText(&t, small, sizeof small), "size > 3");
}
#endif
