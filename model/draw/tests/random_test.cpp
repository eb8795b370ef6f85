/*
 * Tests the draw's random source and the two helpers built on it. The generator must give the
 * std::mt19937 sequence from any seed, and a seed from the clock warms it up by discarding a
 * number of outputs that depends on the microseconds. The lottery wheel turns each output into one
 * pick among the numbers still in it, so a fixed seed gives a fixed draw order, traced here by
 * hand. The group builder splits a count of skaters into nearly equal groups and maps each group
 * to a range of rows counted from the end.
 */
#include "model/draw/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// std::mt19937 is the reference generator here: ours must give exactly its sequence.
TEST(RandomGenerator, FollowsTheReferenceSequence) {
    // The first three outputs are also pinned as literal numbers, so the check does not rest on
    // the library's generator alone.
    seedRandom(5489);
    EXPECT_EQ(nextRandom(), 3499211612U);
    EXPECT_EQ(nextRandom(), 581869302U);
    EXPECT_EQ(nextRandom(), 3890346734U);

    // Zero and the all-ones value cover both ends of the seed range.
    for (uint32_t seed : {0U, 1U, 5489U, 0xffffffffU}) {
        std::mt19937 reference(seed);
        seedRandom(seed);
        for (int i = 0; i < 2000; ++i) {  // across three regenerations of the words
            ASSERT_EQ(nextRandom(), reference()) << "seed " << seed << " output " << i;
        }
    }
}

TEST(RandomGenerator, WarmUpDiscardsAFixedPartAndTheMicrosecondsModulo400000) {
    for (int32_t usec : {0, 1, 123, 400123, 999999}) {
        std::mt19937 reference(1700000000U);
        uint32_t sum = 0;
        // The reference skips 800000 outputs plus usec modulo 400000; 400123 thus skips as many as
        // 123. The uint32_t sum wraps and must equal what the seeding returns, which checks the
        // warm-up length exactly.
        for (int i = 0; i < 800000 + usec % 400000; ++i) {
            sum += reference();
        }
        EXPECT_EQ(seedRandomFromTimeValue({1700000000, usec}), sum) << usec;
        // After the warm-up both streams must stand at the same place.
        EXPECT_EQ(nextRandom(), reference()) << usec;
    }
}

TEST(RandomGenerator, ClockReadsSecondsAndMicrosecondsSince1970) {
    // A null target is accepted and still reports 0.
    EXPECT_EQ(getTimeSince1970(nullptr), 0);
    // Read the reference with the same fine clock: time() may lag behind it by a tick.
    const auto seconds = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const auto before = seconds();
    // Set to -1 so that a call that leaves the struct untouched fails the range checks below.
    tsTimeVal now{-1, -1};
    EXPECT_EQ(getTimeSince1970(&now), 0);
    const auto after = seconds();
    // Bracketed by readings before and after the call, so the check holds across a second
    // boundary.
    EXPECT_GE(now.tv_sec, static_cast<int32_t>(before));
    EXPECT_LE(now.tv_sec, static_cast<int32_t>(after));
    EXPECT_GE(now.tv_usec, 0);
    EXPECT_LE(now.tv_usec, 999999);
}

// Outputs after seed 5489: 3499211612, 581869302, 3890346734, 3586334585, 545404204.
TEST(LotteryWheel, DrawsTheOutputModuloTheNumbersLeft) {
    seedRandom(5489);
    tcLotteryWheel wheel;
    // Each pick is the output modulo the numbers left; the drawn number leaves the wheel and the
    // others keep their order.
    wheel.fill(1, 5);
    std::vector<int> drawn;
    while (!wheel.isEmpty()) {
        drawn.push_back(wheel.draw());
    }
    // [1 2 3 4 5] 3499211612 % 5 = 2 -> 3; [1 2 4 5] 581869302 % 4 = 2 -> 4;
    // [1 2 5] 3890346734 % 3 = 2 -> 5; [1 2] 3586334585 % 2 = 1 -> 2; [1] -> 1 without an output.
    EXPECT_EQ(drawn, (std::vector<int>{3, 4, 5, 2, 1}));
    // Five numbers used only four outputs, so the fifth output comes next.
    EXPECT_EQ(nextRandom(), 545404204U);
}

TEST(LotteryWheel, FillAppendsWithoutClearingAndTheOthersKeepTheirOrder) {
    seedRandom(5489);
    tcLotteryWheel wheel;
    wheel.fill(10, 10);
    // Appended behind 10 rather than replacing it, giving [10 1 2 3].
    wheel.fill(1, 3);
    ASSERT_EQ(wheel.size(), 4);
    // [10 1 2 3] 3499211612 % 4 = 0 -> 10; [1 2 3] 581869302 % 3 = 0 -> 1; [2 3] 3890346734 % 2 = 0 -> 2.
    std::vector<int> drawn;
    int number = 0;
    while (wheel.tryDraw(&number)) {
        drawn.push_back(number);
    }
    EXPECT_EQ(drawn, (std::vector<int>{10, 1, 2, 3}));
}

TEST(LotteryWheel, LastNumberConsumesNoOutputAndAnEmptyWheelFails) {
    seedRandom(5489);
    tcLotteryWheel wheel;
    wheel.fill(3, 3);
    // A single number is handed out without an output; the nextRandom check below shows the first
    // output still unused after the failed draw as well.
    EXPECT_EQ(wheel.draw(), 3);
    EXPECT_TRUE(wheel.isEmpty());
    // tryDraw reports an empty wheel by returning false instead of throwing; a null target is
    // accepted.
    EXPECT_FALSE(wheel.tryDraw(nullptr));
    try {
        wheel.draw();
        FAIL() << "an empty wheel handed out a number";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Lottery wheel is empty");
    }
    EXPECT_EQ(nextRandom(), 3499211612U);

    wheel.fill(7, 8);
    EXPECT_TRUE(wheel.tryDraw(nullptr));
    EXPECT_EQ(wheel.size(), 1);
    wheel.clear();
    EXPECT_TRUE(wheel.isEmpty());
}

TEST(LotteryWheel, ReversedFillIsRefusedAndLeavesTheWheel) {
    tcLotteryWheel wheel;
    wheel.fill(1, 2);
    try {
        // The message shows both bounds, and the two numbers already in the wheel stay.
        wheel.fill(5, 4);
        FAIL() << "reversed fill accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "lowest 5 <= highest 4");
    }
    EXPECT_EQ(wheel.size(), 2);
}

TEST(LotteryWheel, SameSeedSameDraw) {
    const auto drawAll = [] {
        seedRandom(20240601);
        tcLotteryWheel wheel;
        wheel.fill(1, 30);
        std::vector<int> drawn;
        while (!wheel.isEmpty()) {
            drawn.push_back(wheel.draw());
        }
        return drawn;
    };
    const std::vector<int> first = drawAll();
    // Seeding again repeats the draw, and the sorted result shows each number from 1 to 30 drawn
    // exactly once.
    EXPECT_EQ(drawAll(), first);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(sorted[static_cast<size_t>(i)], i + 1);
    }
}

// Sizes in group order, so a whole vector can be compared at once.
std::vector<int> sizesOf(const tcGroupBuilder& builder) {
    std::vector<int> sizes;
    for (int g = 0; g < builder.getCntGroups(); ++g) {
        sizes.push_back(builder.getGroupSize(g));
    }
    return sizes;
}

TEST(GroupBuilder, BuildsNearlyEqualGroupsLargerFirst) {
    struct Case {
        int n;
        int max;
        std::vector<int> sizes;
    };
    // The group count is n over max rounded up; the remainder decides how many groups get one
    // more. For 14 over 6: three groups, 14 = 3 * 4 + 2, so 5, 5, 4.
    const Case cases[] = {
        {14, 6, {5, 5, 4}},
        {12, 6, {6, 6}},
        {1, 6, {1}},
        {7, 1, {1, 1, 1, 1, 1, 1, 1}},
        {37, 3, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2}},  // 13 groups: 37 = 2 * 13 + 11
        {13, 6, {5, 4, 4}},
        {5, 96, {5}},
    };
    for (const Case& c : cases) {
        tcGroupBuilder builder;
        builder.setCntSkater(c.n);
        builder.setMaxSkatersPerGroup(c.max);
        builder.build();
        EXPECT_EQ(sizesOf(builder), c.sizes) << c.n << " / " << c.max;
        EXPECT_TRUE(builder.isValid());
    }
}

TEST(GroupBuilder, RefusesEmptyInputAndLeavesNoGroups) {
    tcGroupBuilder builder;
    builder.setCntSkater(4);
    builder.setMaxSkatersPerGroup(2);
    builder.build();
    ASSERT_EQ(builder.getCntGroups(), 2);

    // A failed build throws and also drops the groups of the earlier build.
    builder.setCntSkater(0);
    try {
        builder.build();
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Number of skaters must be greater then zero");
    }
    EXPECT_EQ(builder.getCntGroups(), 0);

    builder.setCntSkater(4);
    builder.setMaxSkatersPerGroup(0);
    try {
        builder.build();
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Max skaters per group must be greater than zero");
    }
    EXPECT_EQ(builder.getCntGroups(), 0);
    EXPECT_FALSE(builder.isValid());
    EXPECT_THROW(builder.getGroupSize(0), std::out_of_range);

    // reset clears the inputs too, not only the groups.
    builder.reset();
    EXPECT_EQ(builder.getCntSkater(), 0);
    EXPECT_EQ(builder.getMaxSkatersPerGroup(), 0);
}

TEST(GroupBuilder, GroupsTakeTheRowsFromTheEnd) {
    tcGroupBuilder builder;
    builder.setCntSkater(14);
    builder.setMaxSkatersPerGroup(6);
    builder.build();
    // Group 0 takes the last five rows, 9 to 13, and each further group the rows before it, down
    // to row 0.
    const int expected[3][2] = {{9, 13}, {4, 8}, {0, 3}};
    for (int g = 0; g < 3; ++g) {
        int first = -1;
        int last = -1;
        builder.getGroupRowRange(g, &first, &last);
        EXPECT_EQ(first, expected[g][0]) << g;
        EXPECT_EQ(last, expected[g][1]) << g;
    }
    // Null targets are accepted for a valid group.
    builder.getGroupRowRange(1, nullptr, nullptr);

    try {
        builder.getGroupRowRange(3, nullptr, nullptr);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid group number");
    }
    // A negative group number throws out_of_range, while one past the end throws invalid_argument.
    EXPECT_THROW(builder.getGroupRowRange(-1, nullptr, nullptr), std::out_of_range);
    EXPECT_THROW(builder.getGroupSize(3), std::out_of_range);
    EXPECT_THROW(builder.getGroupSize(-1), std::out_of_range);
}

TEST(GroupBuilder, SizesThatMissNAreInconsistent) {
    tcGroupBuilder builder;
    builder.setCntSkater(14);
    builder.setMaxSkatersPerGroup(6);
    // Sizes set directly are only checked when asked: 6 + 6 misses 14, so isValid is false while
    // the inputs stay as set.
    builder.setGroupSizes({6, 6});
    EXPECT_FALSE(builder.isValid());
    EXPECT_EQ(builder.getCntSkater(), 14);
    EXPECT_EQ(builder.getMaxSkatersPerGroup(), 6);
    try {
        builder.getGroupRowRange(0, nullptr, nullptr);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Consistency error");
    }
    // Before the group number is even looked at.
    EXPECT_THROW(builder.getGroupRowRange(7, nullptr, nullptr), std::invalid_argument);

    builder.setGroupSizes({7, 7});
    EXPECT_TRUE(builder.isValid());
    // The sum must not wrap around into a value that looks valid.
    builder.setGroupSizes({2147483647, 2147483647});  // sizes as typed, summing past any int
    EXPECT_FALSE(builder.isValid());
}

}  // namespace
