#include "views/sodorder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SodOrder, RotationStartsEachElementOneBlockFurther) {
    struct Case {
        bool early;
        int p, e, n, m;
        int position;
    };
    const Case cases[] = {
        // Ten skaters, three elements: blocks of 3, 3, 4 (the longer last) start at 1, 4, 7.
        {false, 1, 1, 10, 3, 1},
        {false, 1, 2, 10, 3, 4},
        {false, 1, 3, 10, 3, 7},
        {false, 4, 3, 10, 3, 10},
        {false, 5, 3, 10, 3, 1},
        // Eleven skaters with the longer blocks first: 1, 5, 9.
        {true, 1, 2, 11, 3, 5},
        {true, 1, 3, 11, 3, 9},
        {true, 4, 3, 11, 3, 1},
        // Fewer skaters than elements: each element starts one skater on, wrapping.
        {false, 1, 1, 1, 3, 1},
        {false, 1, 3, 1, 3, 1},
        {false, 1, 2, 2, 3, 2},
        {false, 2, 2, 2, 3, 1},
        {false, 1, 3, 2, 3, 1},
        {true, 1, 3, 2, 3, 1},
        // Element 0 matches no place once two or more skaters are in the order.
        {false, 1, 0, 5, 2, -1},
        {true, 1, 0, 5, 2, -2},
        {false, 1, 0, 2, 3, 0},
        {false, 1, 0, 1, 3, 1},
        // Nothing to rotate.
        {false, 1, 1, 0, 3, 0},
        {true, 1, 1, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.early << " p" << c.p << " e" << c.e << " n" << c.n << " m" << c.m);
        EXPECT_EQ(c.early ? sod::rotatedOrderPositionEarly(c.p, c.e, c.n, c.m)
                          : sod::rotatedOrderPosition(c.p, c.e, c.n, c.m),
                  c.position);
    }
}

TEST(SodOrder, RotationOfTheCalculationMethod) {
    // Eleven skaters, three elements, element 2: 4 with the longer blocks last, 5 with them first.
    for (byte method : {0, 1, 3, 4, 5, 7, 9, 10}) {
        EXPECT_EQ(sod::rotatedOrderPositionFor(method, 1, 2, 11, 3), 4) << int(method);
    }
    for (byte method : {2, 6, 8}) {
        EXPECT_EQ(sod::rotatedOrderPositionFor(method, 1, 2, 11, 3), 5) << int(method);
    }
}

TEST(SodOrder, CountsFilledPlacesOfTheCompetitorsOnly) {
    tsKda kda;
    std::memset(&kda, 0, sizeof kda);
    kda.CompetitorCount = 4;
    const int16 order[] = {3, 0, 1, 4, 2};  // the fifth place lies beyond the four competitors
    std::memcpy(kda.SkatingOrder[PART_SHORT], order, sizeof order);
    EXPECT_EQ(sod::countSkatersInOrder(kda, PART_SHORT), 3);
    EXPECT_EQ(sod::countSkatersInOrder(kda, PART_COMPULSORY), 0);
    EXPECT_EQ(sod::countSkatersInOrder(kda, -1), 0);
    EXPECT_EQ(sod::countSkatersInOrder(kda, 3), 0);
    kda.CompetitorCount = 500;  // a damaged count reads no further than the order
    EXPECT_EQ(sod::countSkatersInOrder(kda, PART_SHORT), 4);
}

}  // namespace
