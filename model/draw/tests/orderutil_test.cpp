#include "model/draw/orderutil.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "model/records/tests/records_fixture.h"

namespace {

TEST(CountSkatersInOrder, CountsFilledPlacesUpToTheCompetitorCount) {
    tsKda kda{};
    kda.CompetitorCount = 5;
    setOrder(&kda, PART_SHORT, {4, 0, 2, 5, 0, 9});  // a gap, and an entry beyond the count
    EXPECT_EQ(CountSkatersInOrder(&kda, PART_SHORT), 3);
    EXPECT_EQ(CountSkatersInOrder(&kda, PART_LONG), 0);
    EXPECT_EQ(CountSkatersInOrder(&kda, -1), 0);
    EXPECT_EQ(CountSkatersInOrder(&kda, 3), 0);
    kda.CompetitorCount = 500;  // a broken header does not read beyond the order
    EXPECT_EQ(CountSkatersInOrder(&kda, PART_SHORT), 4);
}

struct RotationCase {
    int p, e, n, m;
    int late, early;
};

TEST(RotatedOrderPosition, ElementsStartOneBlockFurther) {
    const RotationCase cases[] = {
        // n = 10, m = 3: blocks 3, 3, 4 (late) or 4, 3, 3 (early).
        {1, 1, 10, 3, 1, 1},
        {1, 2, 10, 3, 4, 5},
        {1, 3, 10, 3, 7, 8},
        {4, 3, 10, 3, 10, 1},
        {5, 3, 10, 3, 1, 2},
        // n = 11, m = 3: blocks 3, 4, 4 (late) or 4, 4, 3 (early).
        {1, 2, 11, 3, 4, 5},
        {1, 3, 11, 3, 8, 9},
        {11, 3, 11, 3, 7, 8},
        {4, 3, 11, 3, 11, 1},
        // n divisible by m: both the same.
        {2, 2, 6, 3, 4, 4},
        {3, 3, 6, 3, 1, 1},
        // Fewer skaters than elements.
        {1, 1, 1, 3, 1, 1},
        {1, 3, 1, 3, 1, 1},
        {2, 2, 2, 3, 1, 1},
        {1, 3, 2, 3, 1, 1},
        {2, 3, 2, 3, 2, 2},
        {1, 2, 2, 3, 2, 2},
        // Element 0 (the form script looks there too) matches no place once two or more skaters
        // are in the order.
        {1, 0, 5, 2, -1, -2},
        {1, 0, 2, 3, 0, 0},
        {1, 0, 1, 3, 1, 1},
        // Nobody to skate, or nothing to skate: no position, and no division by zero.
        {1, 1, 0, 3, 0, 0},
        {1, 1, 5, 0, 0, 0},
        {1, 1, 4, 0, 0, 0},
        {1, 1, -1, 2, 0, 0},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "p=" << c.p << " e=" << c.e << " n=" << c.n << " m=" << c.m);
        EXPECT_EQ(RotatedOrderPosition(c.p, c.e, c.n, c.m), c.late);
        EXPECT_EQ(RotatedOrderPositionEarly(c.p, c.e, c.n, c.m), c.early);
    }
}

TEST(RotatedOrderPosition, TheCalculationMethodChoosesTheForm) {
    // Eleven skaters, three elements, element 2: 4 with the longer blocks last, 5 with them first.
    for (byte method : {0, 1, 3, 4, 5, 7, 9, 10}) {
        EXPECT_EQ(RotatedOrderPositionFor(method, 1, 2, 11, 3), 4) << int(method);
    }
    for (byte method : {2, 6, 8}) {
        EXPECT_EQ(RotatedOrderPositionFor(method, 1, 2, 11, 3), 5) << int(method);
    }
}

TEST(RotatedOrderPosition, EveryElementVisitsEverySkaterOnce) {
    for (int n = 1; n <= 12; ++n) {
        for (int m = 1; m <= 5; ++m) {
            for (int e = 1; e <= m; ++e) {
                std::vector<int> seenLate(n + 1), seenEarly(n + 1);
                for (int p = 1; p <= n; ++p) {
                    const int late = RotatedOrderPosition(p, e, n, m);
                    const int early = RotatedOrderPositionEarly(p, e, n, m);
                    ASSERT_TRUE(late >= 1 && late <= n) << n << " " << m << " " << e << " " << p;
                    ASSERT_TRUE(early >= 1 && early <= n) << n << " " << m << " " << e << " " << p;
                    ++seenLate[late];
                    ++seenEarly[early];
                }
                for (int k = 1; k <= n; ++k) {
                    EXPECT_EQ(seenLate[k], 1) << n << " " << m << " " << e;
                    EXPECT_EQ(seenEarly[k], 1) << n << " " << m << " " << e;
                }
            }
        }
    }
}

class SkaterByStartPosition : public ::testing::Test {
  protected:
    void SetUp() override {
        kda_ = record_.get();
        kda_->CompetitorCount = 6;
        kda_->Wettbewerb = CK_Dance_new;
        kda_->PartFlags[PART_COMPULSORY] = 1;
        kda_->PartFlags[PART_SHORT] = 1;
        kda_->CompulsoryCount = 2;
        kda_->AdditionalCompulsoryItems = 1;
        setOrder(kda_, PART_COMPULSORY, {6, 5, 4, 3, 2, 1});
    }

    std::unique_ptr<tsKda> record_ = std::make_unique<tsKda>();
    tsKda* kda_ = nullptr;
};

TEST_F(SkaterByStartPosition, StyleDanceWithoutOrderTakesTheRotatedCompulsoryOrder) {
    // Third element of three over six skaters: the rotation starts at position 5.
    for (auto [method, expected] : {std::pair{byte{8}, 2}, std::pair{byte{9}, 2}, std::pair{byte{0}, 2}}) {
        kda_->CalcMethod = method;
        int skater = -1;
        bool hasOrder = false;
        EXPECT_EQ(GetSkaterByStartPosition(kda_, PART_SHORT, 1, &skater, &hasOrder), 6);
        EXPECT_EQ(skater, expected);
        EXPECT_TRUE(hasOrder);
    }
    // Seven skaters: late blocks 2, 2, 3 and early blocks 3, 2, 2 differ. The rotation follows the
    // calculation method as the mark input's proposal does, whatever language the reports use.
    kda_->CompetitorCount = 7;
    setOrder(kda_, PART_COMPULSORY, {7, 6, 5, 4, 3, 2, 1});
    for (byte method = 0; method <= 10; method++) {
        kda_->CalcMethod = method;
        int skater = 0;
        bool hasOrder = false;
        GetSkaterByStartPosition(kda_, PART_SHORT, 1, &skater, &hasOrder);
        const int position = RotatedOrderPositionFor(method, 1, 3, 7, 3);
        EXPECT_EQ(position, method == 2 || method == 6 || method == 8 ? 6 : 5) << int(method);
        EXPECT_EQ(skater, 8 - position) << int(method);
    }
}

TEST_F(SkaterByStartPosition, StartListRunsToTheHighestFilledPosition) {
    // A gap at position 2 of the short order: the list still reaches the skater at position 4.
    kda_->Wettbewerb = CK_Single;
    setOrder(kda_, PART_SHORT, {3, 0, 1, 2});
    EXPECT_EQ(CountSkatersInOrder(kda_, PART_SHORT), 3);
    EXPECT_EQ(GetStartListLength(kda_, PART_SHORT), 4);
    EXPECT_EQ(GetStartListLength(kda_, PART_LONG), 0);
    // A position beyond the competitor count is not part of the order.
    kda_->SkatingOrder[PART_LONG][6] = 2;
    EXPECT_EQ(GetStartListLength(kda_, PART_LONG), 0);

    // The style dance without an order of its own lists the compulsory order's length.
    kda_->Wettbewerb = CK_Dance_new;
    setOrder(kda_, PART_SHORT, {0, 0, 0, 0});
    EXPECT_EQ(GetStartListLength(kda_, PART_SHORT), 6);
    kda_->Wettbewerb = 9;
    EXPECT_THROW(GetStartListLength(kda_, PART_SHORT), std::invalid_argument);
}

TEST_F(SkaterByStartPosition, OwnOrderIsReadDirectly) {
    setOrder(kda_, PART_SHORT, {3, 1, 2});
    int skater = 0;
    bool hasOrder = false;
    EXPECT_EQ(GetSkaterByStartPosition(kda_, PART_SHORT, 2, &skater, &hasOrder), 3);
    EXPECT_EQ(skater, 1);
    EXPECT_TRUE(hasOrder);

    // Singles never share the compulsory order.
    kda_->Wettbewerb = CK_Single;
    setOrder(kda_, PART_SHORT, {0, 0, 0});
    hasOrder = false;
    EXPECT_EQ(GetSkaterByStartPosition(kda_, PART_SHORT, 1, &skater, &hasOrder), 0);
    EXPECT_EQ(skater, 0);
    EXPECT_FALSE(hasOrder);
}

TEST_F(SkaterByStartPosition, PositionOrPartOutOfRangeGivesNoSkater) {
    kda_->Wettbewerb = CK_Single;
    for (auto [part, position] :
         {std::pair{0, 0}, std::pair{0, 97}, std::pair{0, -3}, std::pair{3, 1}, std::pair{-1, 1}}) {
        int skater = 42;
        bool hasOrder = true;
        GetSkaterByStartPosition(kda_, part, position, &skater, &hasOrder);
        EXPECT_EQ(skater, 0) << part << " " << position;
        EXPECT_FALSE(hasOrder) << part << " " << position;
    }
    // The shared order of a dance without compulsory elements: no rotation to take a place from.
    kda_->Wettbewerb = CK_Dance_new;
    kda_->CompulsoryCount = 0;
    kda_->AdditionalCompulsoryItems = 0;
    int skater = 42;
    bool hasOrder = true;
    GetSkaterByStartPosition(kda_, PART_SHORT, 1, &skater, &hasOrder);
    EXPECT_EQ(skater, 0);
    EXPECT_FALSE(hasOrder);
}

TEST_F(SkaterByStartPosition, UnknownKindThrows) {
    kda_->Wettbewerb = 9;
    int skater = 0;
    bool hasOrder = false;
    try {
        GetSkaterByStartPosition(kda_, PART_SHORT, 1, &skater, &hasOrder);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Wrong Competition Kind given");
    }
}

}  // namespace
