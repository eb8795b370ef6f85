#include "model/draw/nextskater.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/draw/orderutil.h"
#include "model/records/tests/records_fixture.h"

namespace {

class NextSkater : public ::testing::Test {
  protected:
    void SetUp() override {
        kda_ = header_.get();
        tene_ = competitors_.get();
    }

    void done(int skater, int sumIndex) { tene_[skater - 1].SumLines[sumIndex].Valid = 1; }
    void calledBack(int skater) { tene_[skater - 1].CalledBack[PART_COMPULSORY] = 1; }
    void figureDone(int skater, int figure) { tene_[skater - 1].MarkLines[figure - 1].Valid = 1; }

    int proposal(int part) {
        int skater = -1;
        RolInputUtil::NeuerLaeuferVorschlag(kda_, tene_, &skater, part);
        return skater;
    }
    std::pair<int, int> compulsoryProposal() {
        int skater = -1, figure = -1;
        RolInputUtil::NeLfVor(kda_, tene_, &skater, &figure);
        return {skater, figure};
    }

    std::unique_ptr<tsKda> header_ = std::make_unique<tsKda>();
    std::unique_ptr<tsTeilnehmer[]> competitors_ = std::make_unique<tsTeilnehmer[]>(TMaxTene);
    tsKda* kda_ = nullptr;
    tsTeilnehmer* tene_ = nullptr;
};

TEST_F(NextSkater, FirstInOrderWithoutMarksOrCallBack) {
    kda_->CompetitorCount = 7;
    setOrder(kda_, PART_SHORT, {7, 3, 5});
    done(7, PART_SHORT);
    calledBack(3);
    EXPECT_EQ(proposal(2), 5);
    // The long part reads its own order and sum line; the compulsory call-back counts there too.
    setOrder(kda_, PART_LONG, {3, 7, 5});
    EXPECT_EQ(proposal(3), 7);
    done(7, PART_LONG);
    done(5, PART_LONG);
    // All done: the competitor at the last counted position.
    EXPECT_EQ(proposal(3), 5);
}

TEST_F(NextSkater, EmptyOrderProposesNobody) {
    kda_->CompetitorCount = 3;
    EXPECT_EQ(proposal(2), 0);
    EXPECT_EQ(proposal(3), 0);
    // A gap in the order is stepped over, never read as a competitor.
    setOrder(kda_, PART_LONG, {0, 2, 1});
    EXPECT_EQ(proposal(3), 2);
}

TEST_F(NextSkater, StyleDanceWithoutOrderWalksTheRotatedCompulsoryOrder) {
    // Kind 7 with two compulsory dances and the style dance as third element; seven couples, so the
    // two rotations start the third element at different places (late 5, early 6).
    kda_->Wettbewerb = CK_Dance_new;
    kda_->CompetitorCount = 7;
    kda_->CompulsoryCount = 2;
    kda_->AdditionalCompulsoryItems = 1;
    setOrder(kda_, PART_COMPULSORY, {1, 2, 3, 4, 5, 6, 7});
    struct Case {
        byte method;
        int first, second;  // proposals before and after the first one is done
    };
    for (const Case& c : {Case{0, 5, 6}, Case{7, 5, 6}, Case{2, 6, 7}, Case{6, 6, 7}, Case{8, 6, 7}}) {
        SCOPED_TRACE(int(c.method));
        for (int i = 0; i < TMaxTene; ++i) {
            tene_[i].SumLines[PART_SHORT].Valid = 0;
        }
        kda_->CalcMethod = c.method;
        EXPECT_EQ(proposal(2), c.first);
        done(c.first, PART_SHORT);
        EXPECT_EQ(proposal(2), c.second);
        // Everybody done: the last position of the compulsory order, without rotation.
        for (int s = 1; s <= 7; ++s) {
            done(s, PART_SHORT);
        }
        EXPECT_EQ(proposal(2), 7);
    }
    // With an order of its own the short part walks that.
    tene_[1].SumLines[PART_SHORT].Valid = 0;
    setOrder(kda_, PART_SHORT, {2, 1});
    EXPECT_EQ(proposal(2), 2);
}

TEST_F(NextSkater, CompulsoryWalkGoesFigureByFigure) {
    kda_->CompetitorCount = 3;
    kda_->CompulsoryCount = 2;
    setOrder(kda_, PART_COMPULSORY, {3, 1, 2});
    EXPECT_EQ(compulsoryProposal(), std::make_pair(3, 1));
    for (int s = 1; s <= 3; ++s) {
        figureDone(s, 1);
    }
    // Figure 2 starts one block further in the order, by either rotation (3 skaters, 2 figures:
    // blocks 1, 2 late and 2, 1 early).
    kda_->CalcMethod = 0;
    EXPECT_EQ(compulsoryProposal(), std::make_pair(1, 2));  // late: position 2
    kda_->CalcMethod = 6;
    EXPECT_EQ(compulsoryProposal(), std::make_pair(2, 2));  // early: position 3
    // A called-back competitor is skipped in every figure.
    calledBack(2);
    EXPECT_EQ(compulsoryProposal(), std::make_pair(3, 2));
    // Everything done: the competitor last looked at, with the last figure.
    for (int s = 1; s <= 3; ++s) {
        figureDone(s, 2);
    }
    EXPECT_EQ(compulsoryProposal(), std::make_pair(1, 2));
}

TEST_F(NextSkater, CompulsoryWalkWithoutSkatersOrFiguresEnds) {
    kda_->CompetitorCount = 3;
    kda_->CompulsoryCount = 2;
    EXPECT_EQ(compulsoryProposal(), std::make_pair(0, 1));
    setOrder(kda_, PART_COMPULSORY, {3, 1, 2});
    kda_->CompulsoryCount = 0;
    EXPECT_EQ(compulsoryProposal(), std::make_pair(0, 1));
}

}  // namespace
