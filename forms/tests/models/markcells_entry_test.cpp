// The mark-input page's work on a real competition file: when a part's page is offered, what it shows
// of a competitor, and storing marks with the file's status.
#include "forms/models/markcells_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>

#include "model/competition/tests/markcompetition_fixture.h"
#include "model/file/driver.h"
#include "platform/sys/testing/filesizelimit.h"

namespace {

// A named subclass, so that the tests below report under MarkEntry while using the shared
// competition-file fixture.
class MarkEntry : public MarkCompetitionFixture {};

// The arguments are the part, competitor number 2 (1-based), figure 0, 3 judges and the A and B
// marks. Competitor 2's short lines are MarkLines[4] and [5], with sums 55 + 60 + 58 = 173 and 50
// + 51 + 52 = 153, and SumLines[1] is set valid. Loading the file again proves that the marks were
// saved, and the time log gains exactly one line naming the part and the competitor number.
TEST_F(MarkEntry, ShortMarksReachTheFileTheSumsAndOneTimeLogLine) {
    setUp(CK_Single, 3, {{"Alma", ""}, {"Bruno", ""}});
    const int a[] = {55, 60, 58};
    const int b[] = {50, 51, 52};
    ASSERT_EQ(storeMarkEntry(&comp_, PART_SHORT, 2, 0, 3, a, b), ROLDRV_OK);

    _Competition again;
    again.setCompFileName(path_.c_str());
    ASSERT_EQ(again.load(), ROLDRV_OK);
    const tsTeilnehmer& tn = competitorsOf(again)[1];
    EXPECT_EQ(tn.MarkLines[4].Valid, 1);
    EXPECT_EQ(tn.MarkLines[4].Marks[1], 60);
    EXPECT_EQ(tn.MarkLines[4].Sum, 173);
    EXPECT_EQ(tn.MarkLines[5].Sum, 153);
    EXPECT_EQ(tn.SumLines[1].Valid, 1);
    EXPECT_EQ(competitorsOf(again)[0].MarkLines[4].Valid, 0) << "nobody else's marks";

    const std::string log = timeLogText();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("\"Short Programme\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"2\""), std::string::npos) << "the competitor's number" << log;
}

// Figure 2 lands in MarkLines[1] and MarkLines[0] stays invalid, so figures count from 1. The B
// marks may be null for the compulsory part; 40 + 41 + 42 = 123.
TEST_F(MarkEntry, CompulsoryMarksOfOneFigure) {
    setUp(CK_Single, 3, {{"Alma", ""}}, /*compulsory=*/true);
    const int marks[] = {40, 41, 42};
    ASSERT_EQ(storeMarkEntry(&comp_, PART_COMPULSORY, 1, 2, 3, marks, nullptr), ROLDRV_OK);
    const tsTeilnehmer& tn = competitorsOf(comp_)[0];
    EXPECT_EQ(tn.MarkLines[1].Valid, 1);
    EXPECT_EQ(tn.MarkLines[1].Sum, 123);
    EXPECT_EQ(tn.MarkLines[0].Valid, 0);
    const std::string log = timeLogText();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
}

// When saving fails, the driver's nonzero status comes back and no time-log line is written.
TEST_F(MarkEntry, AFailedSaveReturnsTheDriversStatusAndLogsNothing) {
    setUp(CK_Single, 3, {{"Alma", ""}});
    makeFileUnwritable();
    const int a[] = {55, 60, 58};
    const int b[] = {50, 51, 52};
    EXPECT_NE(storeMarkEntry(&comp_, PART_LONG, 1, 0, 3, a, b), ROLDRV_OK);
    EXPECT_EQ(timeLogText(), "");
}

// Marks reported as not saved are not kept: no later save carries them into the file.
TEST_F(MarkEntry, MarksTheFileDidNotTakeAreNotKept) {
    setUp(CK_Single, 3, {{"Alma", ""}, {"Bruno", ""}});
    const int a[] = {55, 60, 58};
    const int b[] = {50, 51, 52};
    {
        // The size limit holds only inside this block, so the save is cut short with
        // ROLDRV_SHORT_WRITE. The later save runs without the limit and must still find competitor
        // 2's lines invalid.
        FileSizeLimit fullDisk(1024);
        EXPECT_EQ(storeMarkEntry(&comp_, PART_SHORT, 2, 0, 3, a, b), ROLDRV_SHORT_WRITE);
    }
    const MarkEntryView shown = readMarkEntry(&comp_, PART_SHORT, 2, 0);
    EXPECT_FALSE(shown.lineValid[0]);
    EXPECT_FALSE(shown.lineValid[1]);
    ASSERT_EQ(comp_.save(), ROLDRV_OK);
    _Competition again;
    again.setCompFileName(path_.c_str());
    ASSERT_EQ(again.load(), ROLDRV_OK);
    EXPECT_EQ(competitorsOf(again)[1].MarkLines[4].Valid, 0);
    EXPECT_EQ(competitorsOf(again)[1].MarkLines[5].Valid, 0);
}

// Segment value 3 is not a part, so the call throws invalid_argument and the time log stays empty.
TEST_F(MarkEntry, AnUnknownPartIsRefusedBeforeAnythingIsStored) {
    setUp(CK_Single, 3, {{"Alma", ""}});
    const int a[] = {55, 60, 58};
    EXPECT_THROW(storeMarkEntry(&comp_, static_cast<Segment>(3), 1, 0, 3, a, a), std::invalid_argument);
    EXPECT_EQ(timeLogText(), "");
}

// With only the A marks set, the view shows both lines cleared and the marks as 0. After the B
// marks (the same array) are set, both lines are valid: marks[0][1] is 60 and marks[1][4] is 56.
TEST_F(MarkEntry, ShortAMarksWithoutBMarksShowBothLinesCleared) {
    setUp(CK_Pairs, 5, {{"Anna", "Ben"}});
    const int a[] = {55, 60, 58, 57, 56};
    comp_.setShortMarksA(1, 5, a);
    MarkEntryView v = readMarkEntry(&comp_, PART_SHORT, 1, 0);
    EXPECT_TRUE(v.known);
    EXPECT_FALSE(v.lineValid[0]);
    EXPECT_FALSE(v.lineValid[1]);
    EXPECT_EQ(v.marks[0][0], 0);

    comp_.setShortMarksB(1, 5, a);
    v = readMarkEntry(&comp_, PART_SHORT, 1, 0);
    EXPECT_TRUE(v.lineValid[0]);
    EXPECT_TRUE(v.lineValid[1]);
    EXPECT_EQ(v.marks[0][1], 60);
    EXPECT_EQ(v.marks[1][4], 56);
}

// The judge's nation "SUISSE" is cut to the four-character caption "SUIS", and the hint is the
// judge's name. With three judges the fourth caption stays empty. Changing the kind to single
// drops the partner, and competitor 2 lies beyond a count of one, so the view is unknown with
// empty names.
TEST_F(MarkEntry, NamesNationsAndJudgesOfAPairAndASingle) {
    setUp(CK_Pairs, 3, {{"Anna", "Ben"}});
    writeField(kdaOf(comp_)->Judges[0].Nation, "SUISSE");
    writeField(kdaOf(comp_)->Judges[0].Name, "Judge One");
    writeField(competitorsOf(comp_)[0].Nations[1], "AUT");
    writeField(competitorsOf(comp_)[0].Club, "RSC");
    MarkEntryView v = readMarkEntry(&comp_, PART_LONG, 1, 0);
    EXPECT_TRUE(v.hasPartner);
    EXPECT_EQ(v.names[0], "Anna");
    EXPECT_EQ(v.names[1], "Ben");
    EXPECT_EQ(v.nations[0], "GER");
    EXPECT_EQ(v.nations[1], "AUT");
    EXPECT_EQ(v.club, "RSC");
    EXPECT_EQ(v.judgeCaptions[0], "SUIS");
    EXPECT_EQ(v.judgeHints[0], "Judge One") << "the long part sets the hints as the others do";
    EXPECT_EQ(v.judgeCaptions[3], "") << "no fourth judge";

    kdaOf(comp_)->Wettbewerb = CK_Single;
    v = readMarkEntry(&comp_, PART_LONG, 1, 0);
    EXPECT_FALSE(v.hasPartner);
    EXPECT_EQ(v.names[1], "");

    v = readMarkEntry(&comp_, PART_LONG, 2, 0);
    EXPECT_FALSE(v.known) << "beyond the competitor count";
    EXPECT_EQ(v.names[0], "");
}

// After one figure is set, only figure numbers 1 and 2 enable the page, while 0 and 3 disable it.
// The list has two items, each starting with its number and the figure's id in brackets.
TEST_F(MarkEntry, CompulsoryFigureOutsideTheCompetitionsFiguresDisablesThePage) {
    setUp(CK_Single, 3, {{"Alma", ""}}, /*compulsory=*/true);
    kdaOf(comp_)->CompulsoryIds[0] = 3;
    kdaOf(comp_)->FootLetters[0] = 'r';
    for (int figure : {0, 3}) {
        EXPECT_FALSE(readMarkEntry(&comp_, PART_COMPULSORY, 1, figure).enabled) << figure;
    }
    const MarkEntryView v = readMarkEntry(&comp_, PART_COMPULSORY, 1, 2);
    EXPECT_TRUE(v.enabled);
    ASSERT_EQ(v.figureItems.size(), 2u);
    EXPECT_EQ(v.figureItems[0].rfind("1: [3] ", 0), 0u) << v.figureItems[0];
    EXPECT_EQ(v.figureItems[1], "2: [0] ");
}

// With the long order 3, 1, 2, the proposal starts at competitor 3. Once 3's marks are stored it
// moves on to 1, the next in that order.
TEST_F(MarkEntry, TheProposalMovesOnAfterStoring) {
    setUp(CK_Single, 3, {{"Alma", ""}, {"Bruno", ""}, {"Carla", ""}});
    setOrder(kdaOf(comp_), PART_LONG, {3, 1, 2});
    int c = 0;
    int figure = 0;
    proposeMarkEntry(&comp_, PART_LONG, &c, &figure);
    EXPECT_EQ(c, 3);
    const int m[] = {50, 50, 50};
    ASSERT_EQ(storeMarkEntry(&comp_, PART_LONG, 3, 0, 3, m, m), ROLDRV_OK);
    proposeMarkEntry(&comp_, PART_LONG, &c, &figure);
    EXPECT_EQ(c, 1);
}

struct OfferCase {
    const char* name;
    int kind;
    Segment part;
    bool partFlag;
    int competitors;
    int judges;
    int orderPart;  // the part whose order holds competitor 1, -1 none
    bool offered;
};

void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class MarkEntryOffer : public MarkCompetitionFixture, public ::testing::WithParamInterface<OfferCase> {};

// All skating orders are cleared first, so only the order named by orderPart holds competitor 1.
// The compulsory part also gets the fixture's compulsory set-up.
TEST_P(MarkEntryOffer, CanEnterMarks) {
    const OfferCase& c = GetParam();
    setUp(c.kind, c.judges, {{"Alma", "Ben"}}, c.part == PART_COMPULSORY);
    tsKda* kda = kdaOf(comp_);
    kda->PartFlags[c.part] = c.partFlag ? 1 : 0;
    kda->CompetitorCount = static_cast<int16>(c.competitors);
    for (auto& order : kda->SkatingOrder) {
        std::fill(std::begin(order), std::end(order), int16{0});
    }
    if (c.orderPart >= 0) {
        setOrder(kda, c.orderPart, {1});
    }
    EXPECT_EQ(canEnterMarks(&comp_, c.part), c.offered);
}

// A part is offered only with its flag set, at least one competitor, judges, and competitor 1 in
// that part's own order. Only the new dance and solo dance till 2015 also accept the compulsory
// order for their short part; pairs do not.
INSTANTIATE_TEST_SUITE_P(
    MarkEntry, MarkEntryOffer,
    ::testing::Values(OfferCase{"Compulsory", CK_Single, PART_COMPULSORY, true, 1, 3, PART_COMPULSORY, true},
                      OfferCase{"WithoutThePart", CK_Single, PART_LONG, false, 1, 3, PART_LONG, false},
                      OfferCase{"WithoutCompetitors", CK_Single, PART_LONG, true, 0, 3, PART_LONG, false},
                      OfferCase{"WithoutJudges", CK_Single, PART_LONG, true, 1, 0, PART_LONG, false},
                      OfferCase{"EmptyOrder", CK_Single, PART_SHORT, true, 1, 3, -1, false},
                      OfferCase{"OtherPartsOrder", CK_Single, PART_SHORT, true, 1, 3, PART_LONG, false},
                      OfferCase{"DanceShortInCompulsoryOrder", CK_Dance_new, PART_SHORT, true, 1, 3,
                                PART_COMPULSORY, true},
                      OfferCase{"SoloDanceOldShortInCompulsoryOrder", CK_SoloDance_till_2015, PART_SHORT,
                                true, 1, 3, PART_COMPULSORY, true},
                      OfferCase{"PairsShortNotInCompulsoryOrder", CK_Pairs, PART_SHORT, true, 1, 3,
                                PART_COMPULSORY, false}),
    [](const ::testing::TestParamInfo<OfferCase>& testInfo) { return std::string(testInfo.param.name); });

// Without a competition nothing is offered, and the call must not fail on the null pointer.
TEST(MarkEntryOfferNull, NoCompetitionOffersNothing) {
    EXPECT_FALSE(canEnterMarks(nullptr, PART_LONG));
}

}  // namespace
