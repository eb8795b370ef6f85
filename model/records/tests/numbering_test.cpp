// The numbers the files, lists and event ids store for segments and result types, turned into the
// types and back.
#include <gtest/gtest.h>

#include <optional>

#include "model/records/resulttype.h"
#include "model/records/segment.h"

namespace {

// One row per result type number 1..8. The totals index is checked only where partTotals is true,
// so the 0 in the last two rows is never read.
struct ResultTypeCase {
    int number;
    ResultType type;
    bool partTotals;
    int totals;  // the totals' index where the type has part totals
};

// The six types with part totals take totals indexes 0..5, one less than their numbers 1..6.
// Elimination (7) and SingleFigure (8) have none, so totalledResultTypeOfNumber must give nothing
// for them even though resultTypeOfNumber knows them.
constexpr ResultTypeCase kResultTypes[] = {
    {1, ResultType::Compulsory, true, 0},   {2, ResultType::Short, true, 1},
    {3, ResultType::Long, true, 2},         {4, ResultType::CompulsoryShort, true, 3},
    {5, ResultType::ShortLong, true, 4},    {6, ResultType::Combination, true, 5},
    {7, ResultType::Elimination, false, 0}, {8, ResultType::SingleFigure, false, 0},
};

TEST(ResultTypeNumbers, EveryNumberTurnsIntoItsTypeAndBack) {
    for (const ResultTypeCase& c : kResultTypes) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(resultTypeOfNumber(c.number), c.type);
        EXPECT_EQ(resultTypeNumber(c.type), c.number);
        EXPECT_EQ(hasPartTotals(c.type), c.partTotals);
        if (c.partTotals) {
            EXPECT_EQ(totalledResultTypeOfNumber(c.number), c.type);
            EXPECT_EQ(totalsIndex(c.type), c.totals);
        } else {
            EXPECT_EQ(totalledResultTypeOfNumber(c.number), std::nullopt);
        }
    }
}

// 0 and 9 lie just outside 1..8, and -1 stands for any negative number; neither lookup may answer
// for them.
TEST(ResultTypeNumbers, NumbersOutsideAreNoResultType) {
    for (int number : {0, 9, -1}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(resultTypeOfNumber(number), std::nullopt);
        EXPECT_EQ(totalledResultTypeOfNumber(number), std::nullopt);
    }
}

struct SegmentCase {
    int number;
    int index;  // in the records' arrays
    Segment segment;
    ResultType alone;  // the result of the segment alone
};

// The number is always the index plus one, and each segment alone is the result type with the same
// number 1..3.
constexpr SegmentCase kSegments[] = {
    {1, 0, PART_COMPULSORY, ResultType::Compulsory},
    {2, 1, PART_SHORT, ResultType::Short},
    {3, 2, PART_LONG, ResultType::Long},
};

TEST(SegmentNumbers, EveryNumberTurnsIntoItsSegmentAndBack) {
    for (const SegmentCase& c : kSegments) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(segmentOfNumber(c.number), c.segment);
        EXPECT_EQ(segmentNumber(c.segment), c.number);
        EXPECT_EQ(segmentOfIndex(c.index), c.segment);
        EXPECT_EQ(resultTypeOfSegment(c.segment), c.alone);
    }
}

TEST(SegmentNumbers, NumbersOutsideAreNoSegment) {
    // 4 is one past PART_COUNT, so it is no segment number. The indexes -1, 3 and 9 fall outside
    // 0..2 of the records' arrays.
    for (int number : {0, 4, 9, -1}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(segmentOfNumber(number), std::nullopt);
    }
    for (int index : {-1, 3, 9}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(segmentOfIndex(index), std::nullopt);
    }
}

}  // namespace
