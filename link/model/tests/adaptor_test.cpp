// The championship adaptor called directly: bound and unbound events, the checks before marks are
// stored, and what each kind of marks leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>

#include "link/model/adaptor.h"
#include "link/model/eventmap.h"
#include "link/model/tests/championshipfixture.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/file/driver.h"
#include "model/registers/registers.h"
#include "platform/sys/notifier.h"

namespace {

// Stores at most kMaxMarks values but counts every value given, so an overlong line still reports
// its true count to the adaptor; ten values give count 10 whatever the capacity, which the "ten
// marks" case below relies on.
sRemoteMarkLine marksOf(std::initializer_list<int> values) {
    sRemoteMarkLine line;
    for (int value : values) {
        if (line.count < sRemoteMarkLine::kMaxMarks) {
            line.marks[line.count] = value;
        }
        ++line.count;
    }
    return line;
}

// Counts '\n' characters, so a last line without one is not counted; a file that cannot be opened
// reads as empty and gives 0.
int lineCount(const std::string& path) {
    const std::string text = fileBytes(path);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The championship, the event map, the registers and the notification queue are program-wide, so
// each test starts and ends with resetRemoteState to keep one test's competitions and bindings out
// of the next.
class Adaptor : public ::testing::Test {
  protected:
    void SetUp() override { resetRemoteState(); }
    void TearDown() override { resetRemoteState(); }

    // Writes the competition, builds the map and loads it; bound to controller 1 unless told not to.
    void open(const CompetitionSetup& setup, bool bind = true) {
        // The file must exist before PrepareEventMap scans the folder so the map has its events,
        // and the map must be ready before activateEvents can bind the loaded competition's events
        // to controller 1.
        path_ = writeCompetitionFile(folder_.path(), 0, setup);
        ASSERT_TRUE(PrepareEventMap(*getModelRemoteMgmr(), folder_.path(), &error_));
        const int index = loadIntoChampionship(path_);
        ASSERT_GE(index, 0);
        // comp_ is the championship's copy of the competition; the tests change it in memory and
        // compare the adaptor's answers and results against it.
        getChampionship()->getCompetition(index, &comp_);
        int listId = 0;
        getChampionship()->getCompetitionListId(index, &listId);
        if (bind) {
            ASSERT_GT(getModelRemoteMgmr()->activateEvents(listId, 1), 0);
        }
    }

    // The event number of a part of the competition in the map.
    int eventOf(int part) const {
        // Event numbers run from 1 to getEventCount; getIndexEvent gives the competition part the
        // event stands for (1 figures, 2 short, 3 long and 6 combined in these tests).
        for (int n = 1; n <= getModelRemoteMgmr()->getEventCount(); ++n) {
            int value = 0;
            getModelRemoteMgmr()->getEvent(n)->getIndexEvent(&value);
            if (value == part) {
                return n;
            }
        }
        // Answering 0 after recording the failure keeps the test running with an event number
        // every adaptor call refuses.
        ADD_FAILURE() << "no event for part " << part;
        return 0;
    }

    // Always uses controller 1, the one open binds. Checks that the adaptor hands back the
    // fixture's competition exactly when it stored the marks and null when it refused them; the
    // place is optional for callers that do not look at it.
    bool putA(int event, int item, int position, const sRemoteMarkLine& marks, int* place = nullptr) {
        int unused = 0, skater = 0, p = 0;
        _Competition* comp = nullptr;
        const bool stored = adaptor_.putMarksA(1, event, item, position, marks, &unused, &p, &comp, &skater);
        EXPECT_EQ(comp, stored ? comp_ : nullptr);
        if (place != nullptr) {
            *place = p;
        }
        return stored;
    }
    bool putB(int event, int position, const sRemoteMarkLine& marks, int* place = nullptr) {
        int unused = 0, skater = 0, p = 0;
        _Competition* comp = nullptr;
        // B marks always go to item 1; the event's only item in the short and long parts.
        const bool stored = adaptor_.putMarksB(1, event, 1, position, marks, &unused, &p, &comp, &skater);
        EXPECT_EQ(comp, stored ? comp_ : nullptr);
        if (place != nullptr) {
            *place = p;
        }
        return stored;
    }

    // The file as it is on the disk now.
    tsTeilnehmer reread(int skater) {
        // Loads a fresh competition from path_ so the check sees what was written to disk, not the
        // in-memory copy the adaptor changed; skater is 1-based.
        _Competition fresh;
        fresh.setCompFileName(path_.c_str());
        EXPECT_EQ(fresh.load(), ROLDRV_OK);
        return competitorsOf(fresh)[skater - 1];
    }

    // Holds the competition files and the map file for one test; the adaptor's log file is also
    // looked for here.
    TempFolder folder_;
    std::string path_;
    std::string error_;
    _Competition* comp_ = nullptr;
    // The object under test, called directly without any connection.
    AdaptorScorvaneExt adaptor_;
};

TEST_F(Adaptor, AnUnboundEventAnswersFromItsRecord) {
    open(CompetitionSetup{}, false);
    const int shortEvent = eventOf(2);
    std::string name = "untouched", nation, association;
    bool info = true, calledBack = true;
    // With no binding the answers come from the event record alone: the placeholder skater, empty
    // association and both flags cleared, even though the call succeeds.
    EXPECT_TRUE(adaptor_.getSkater(1, shortEvent, 2, &name, &nation, &association, &info, &calledBack));
    EXPECT_EQ(name, AdaptorScorvaneExt::kPlaceholderSkater);
    EXPECT_EQ(nation, "FIRS");
    EXPECT_EQ(association, "");
    EXPECT_FALSE(info);
    EXPECT_FALSE(calledBack);
    // Nothing for the scoreboard: no register, no notification.
    int skater = -1;
    // The skater register keeps its cleared value 0 and no notification is queued, unlike the
    // bound case below.
    getRegisterSkater()->getSkater(&skater, nullptr, 0, nullptr, 0, nullptr);
    EXPECT_EQ(skater, 0);
    EXPECT_TRUE(getQueueDataInterface()->isEmpty());

    EXPECT_TRUE(adaptor_.getItem(1, shortEvent, 1, &name, nullptr, nullptr));
    EXPECT_EQ(name, "Short Programme");
    // Only item 1 exists in the short part; item 2 still succeeds but with the fallback name.
    EXPECT_TRUE(adaptor_.getItem(1, shortEvent, 2, &name, nullptr, nullptr));
    EXPECT_EQ(name, "Unknown Item");
    int skaters = -1, items = -1, marks = -1, judges = -1;
    std::string type = "x";
    EXPECT_TRUE(
        adaptor_.getEvent(1, shortEvent, &name, &skaters, &items, &marks, &judges, nullptr, nullptr, &type));
    EXPECT_EQ(name, "Spring Cup Freeskating");
    EXPECT_EQ(skaters, 3);
    EXPECT_EQ(items, 1);
    // The mark count is 0 while unbound; the bound test below gets 2 for the same kind of event.
    EXPECT_EQ(marks, 0);
    EXPECT_EQ(judges, 3);
    EXPECT_EQ(type, "");
    std::string judgeNation;
    EXPECT_TRUE(adaptor_.getJudge(1, shortEvent, 2, &name, &judgeNation));
    EXPECT_EQ(name, "J2");
    EXPECT_EQ(judgeNation, "J2");
    int count = -1;
    // Calls that need a competition's order, results or marks fail outright instead of answering
    // placeholders.
    EXPECT_FALSE(adaptor_.getOrderCount(1, shortEvent, &count));
    EXPECT_FALSE(adaptor_.getResultName(1, shortEvent, &count, &name));
    EXPECT_FALSE(putB(shortEvent, 1, marksOf({50, 50, 50})));
}

TEST_F(Adaptor, AnEventBoundToTheOtherControllerIsNotBoundForThisOne) {
    open(CompetitionSetup{});
    std::string name;
    // The event is bound to controller 1, so controller 2 gets the unbound answer while controller
    // 1 gets the first skater of the order.
    EXPECT_TRUE(adaptor_.getSkater(2, eventOf(2), 1, &name, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(name, AdaptorScorvaneExt::kPlaceholderSkater);
    EXPECT_TRUE(adaptor_.getSkater(1, eventOf(2), 1, &name, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(name, "Alma");
}

TEST_F(Adaptor, AnEventNumberOutsideTheMapIsRefusedBySlot) {
    open(CompetitionSetup{});
    const int past = getModelRemoteMgmr()->getEventCount() + 1;
    std::string text;
    int number = 0;
    char16_t info[8];
    const sRemoteMarkLine marks = marksOf({50, 50, 50});
    // Each slot is one adaptor entry point taking only the event number, so the same two
    // out-of-range numbers can be tried on all of them.
    const std::function<bool(int)> slots[] = {
        [&](int e) { return adaptor_.getChampionshipItem(1, e, &text); },
        [&](int e) {
            return adaptor_.getEvent(1, e, &text, &number, &number, &number, &number, nullptr, nullptr,
                                     &text);
        },
        [&](int e) { return adaptor_.getItem(1, e, 1, &text, &number, nullptr); },
        [&](int e) { return adaptor_.getJury(1, e, &number, &text, &text, &text, &text); },
        [&](int e) { return adaptor_.getJudge(1, e, 1, &text, &text); },
        [&](int e) { return adaptor_.getSkater(1, e, 1, &text, &text, &text, nullptr, nullptr); },
        [&](int e) { return adaptor_.getOrderCount(1, e, &number); },
        [&](int e) { return adaptor_.getOrderItem(1, e, 1, &text, &text, &text); },
        [&](int e) { return adaptor_.getResultCount(1, e, &number); },
        [&](int e) { return adaptor_.getResultName(1, e, &number, &text); },
        [&](int e) { return adaptor_.getResultItem(1, e, 1, &number, &text, &text, &text, &text); },
        [&](int e) { return putA(e, 1, 1, marks); },
        [&](int e) { return putB(e, 1, marks); },
        [&](int e) { return adaptor_.getSkaterInfo(1, e, 1, info, 8); },
        [&](int e) { return adaptor_.checkEvent(1, e); },
    };
    for (size_t slot = 0; slot < std::size(slots); ++slot) {
        // The trace gives the array index of the slot whose check failed.
        SCOPED_TRACE(slot);
        // Event numbers start at 1, so 0 is as far outside the map as count + 1.
        EXPECT_FALSE(slots[slot](0));
        EXPECT_FALSE(slots[slot](past));
    }
    // The event count itself is still answered, and it is exactly the last valid event number.
    EXPECT_TRUE(adaptor_.getNumberOfEvents(1, &number));
    EXPECT_EQ(number, past - 1);
}

TEST_F(Adaptor, ABoundEventAnswersFromItsCompetitionAndFillsTheRegisters) {
    CompetitionSetup setup;
    setup.kind = CK_Pairs;
    setup.compulsory = false;
    setup.skaters = {{"Alma", "Ari"}, {"Bruno", ""}, {"Carla", "Cem"}};
    open(setup);
    // Marking the first competitor as called back for the short part is what makes the order entry
    // below carry the "+++" decoration.
    competitorsOf(*comp_)[0].CalledBack[PART_SHORT] = 1;
    const int shortEvent = eventOf(2);
    std::string name, type;
    int skaters = 0, items = 0, marks = 0, judges = 0;
    bool order = false, result = false;
    ASSERT_TRUE(
        adaptor_.getEvent(1, shortEvent, &name, &skaters, &items, &marks, &judges, &order, &result, &type));
    EXPECT_EQ(skaters, 3);
    EXPECT_EQ(items, 1);
    // Bound, the short part reports 2 marks per judge, where the unbound record reported 0.
    EXPECT_EQ(marks, 2);
    EXPECT_EQ(judges, 3);
    EXPECT_TRUE(order);
    EXPECT_TRUE(result);
    EXPECT_EQ(type, "PAIRS_SHORT");
    ASSERT_EQ(getRegisterSkatingOrder()->getCount(), 3);
    char text[128];
    getRegisterSkatingOrder()->getEntry(0, nullptr, text, sizeof text, nullptr, 0, nullptr);
    EXPECT_STREQ(text, "+++ Alma / Ari +++");
    getRegisterSkatingOrder()->getEntry(1, nullptr, text, sizeof text, nullptr, 0, nullptr);
    // Bruno's partner is empty, but the order entry still shows the separator.
    EXPECT_STREQ(text, "Bruno / ");

    std::string orderName;
    ASSERT_TRUE(adaptor_.getOrderItem(1, shortEvent, 1, &orderName, nullptr, nullptr));
    EXPECT_EQ(orderName, "+++ Alma / Ari +++");
    // Only three skaters are in the order, so position 5 is an empty place; it is still answered,
    // with an empty name and partner.
    ASSERT_TRUE(adaptor_.getOrderItem(1, shortEvent, 5, &orderName, nullptr, nullptr));
    EXPECT_EQ(orderName, " / ");  // an empty place of the order

    // The skater called up: his register and a notification; a missing partner is left out.
    bool calledBack = false;
    ASSERT_TRUE(adaptor_.getSkater(1, shortEvent, 2, &name, nullptr, nullptr, nullptr, &calledBack));
    EXPECT_EQ(name, "Bruno");
    EXPECT_FALSE(calledBack);
    int skater = 0, position = 0;
    // Asking for skater 2 publishes him to the skater register, with his position and event id,
    // and queues exactly one NotifyCurrentSkater.
    getRegisterSkater()->getSkater(&skater, text, sizeof text, nullptr, 0, &position);
    EXPECT_EQ(skater, 2);
    EXPECT_EQ(position, 2);
    getRegisterSkater()->getEventId(text, sizeof text);
    EXPECT_STREQ(text, "E07S2");
    EXPECT_EQ(getQueueDataInterface()->pop(), NotifyCurrentSkater);
    // Unlike getOrderItem, getSkater refuses a position past the three skaters.
    EXPECT_FALSE(adaptor_.getSkater(1, shortEvent, 4, &name, nullptr, nullptr, nullptr, nullptr));

    std::string referee = "untouched";
    // The set-up writes no referee, so the name is overwritten with an empty string rather than
    // left as given.
    EXPECT_TRUE(adaptor_.getJury(1, shortEvent, &judges, &referee, nullptr, nullptr, nullptr));
    EXPECT_EQ(referee, "");
    std::string judgeName;
    // applySetup names judge j "Judge " plus 'A' + j, so judge 3 is "Judge C"; judge 4 is past the
    // three judges and is refused.
    EXPECT_TRUE(adaptor_.getJudge(1, shortEvent, 3, &judgeName, nullptr));
    EXPECT_EQ(judgeName, "Judge C");
    EXPECT_FALSE(adaptor_.getJudge(1, shortEvent, 4, &judgeName, nullptr));
}

TEST_F(Adaptor, TheCombinedEventLeavesTheSkatingOrderRegisterAlone) {
    CompetitionSetup setup;
    setup.compulsory = true;
    setup.figures = 2;
    setup.shortPart = false;
    open(setup);
    // The sentinel entry shows whether asking about the combined event clears or rewrites the
    // skating order register.
    getRegisterSkatingOrder()->add(77, "Sentinel", "XX", 1);
    int items = 0;
    std::string type = "x";
    // eventOf(6) is the combined event: it has one item and no type string.
    ASSERT_TRUE(adaptor_.getEvent(1, eventOf(6), nullptr, nullptr, &items, nullptr, nullptr, nullptr, nullptr,
                                  &type));
    EXPECT_EQ(items, 1);
    EXPECT_EQ(type, "");
    ASSERT_EQ(getRegisterSkatingOrder()->getCount(), 1);
    int skater = 0;
    getRegisterSkatingOrder()->getEntry(0, &skater, nullptr, 0, nullptr, 0, nullptr);
    EXPECT_EQ(skater, 77);
    // The compulsory event has as many items as figures.
    ASSERT_TRUE(adaptor_.getEvent(1, eventOf(1), nullptr, nullptr, &items, nullptr, nullptr, nullptr, nullptr,
                                  &type));
    EXPECT_EQ(items, 2);
    EXPECT_EQ(type, "FIGURES");
}

TEST_F(Adaptor, CompulsoryItemsNameTheirFigureAndTheSkaterWhoStartsThem) {
    struct Case {
        int calcMethod;
        int starts[3];
        bool rulesFlag;
    };
    // Five skaters over three figures: the blocks are 1 and 2 long; methods 2, 6 and 8 put the longer
    // blocks first.
    const Case cases[] = {{6, {1, 3, 5}, false}, {7, {1, 2, 4}, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.calcMethod);
        // open writes file number 0 again and loads it, so the competition and map from the
        // previous case must be cleared first.
        resetRemoteState();
        CompetitionSetup setup;
        setup.calcMethod = test.calcMethod;
        setup.compulsory = true;
        setup.figures = 3;
        setup.skaters = {{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}, {"E", ""}};
        open(setup);
        tsKda* kda = kdaOf(*comp_);
        // The third figure has id 0, so its item must come back with an empty name rather than the
        // untouched text.
        const int16 ids[3] = {1, 5, 0};
        for (int i = 0; i < 3; ++i) {
            kda->CompulsoryIds[i] = ids[i];
            kda->FootLetters[i] = 'r';
        }
        for (int item = 1; item <= 3; ++item) {
            std::string name = "untouched";
            int start = 0;
            // Starting from the opposite of the expected value proves getItem wrote the flag.
            bool rules = !test.rulesFlag;
            ASSERT_TRUE(adaptor_.getItem(1, eventOf(1), item, &name, &start, &rules));
            EXPECT_EQ(start, test.starts[item - 1]) << "item " << item;
            EXPECT_EQ(rules, test.rulesFlag);
            char expected[128] = {};
            if (ids[item - 1] > 0) {
                getSingleFigureName(ids[item - 1], 'r', expected, sizeof expected);
            }
            EXPECT_EQ(name, expected) << "item " << item;
        }
        std::string name = "untouched";
        // A fourth item of a three-figure event still returns true, but leaves the name as it was.
        ASSERT_TRUE(adaptor_.getItem(1, eventOf(1), 4, &name, nullptr, nullptr));
        EXPECT_EQ(name, "untouched");  // no such figure
    }
}

TEST_F(Adaptor, ResultsAreReadFromTheFileIntoTheEventsBuffer) {
    open(CompetitionSetup{});
    const int shortEvent = eventOf(2);
    int place = -1;
    std::string name = "untouched";
    // Nothing loaded yet: the zeroed buffer names nobody.
    ASSERT_TRUE(adaptor_.getResultItem(1, shortEvent, 1, &place, &name, nullptr, nullptr, nullptr));
    EXPECT_EQ(place, 0);
    EXPECT_EQ(name, "untouched");

    const int marks[3][3] = {{50, 50, 50}, {60, 60, 60}, {40, 40, 40}};
    // Each skater gets equal A and B marks from every judge: 50, 60 and 40, so the expected order
    // is Bruno, Alma, Carla.
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(putA(shortEvent, 1, n, marksOf({marks[n - 1][0], marks[n - 1][1], marks[n - 1][2]})));
        ASSERT_TRUE(putB(shortEvent, n, marksOf({marks[n - 1][0], marks[n - 1][1], marks[n - 1][2]})));
    }
    int count = 0;
    std::string title;
    // Once marks are stored the result list has all three skaters and the part's title.
    ASSERT_TRUE(adaptor_.getResultName(1, shortEvent, &count, &title));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(title, "Short Program");
    const char* const expected[] = {"Bruno", "Alma", "Carla"};
    for (int row = 1; row <= 3; ++row) {
        ASSERT_TRUE(adaptor_.getResultItem(1, shortEvent, row, &place, &name, nullptr, nullptr, nullptr));
        EXPECT_EQ(place, row);
        EXPECT_EQ(name, expected[row - 1]);
    }
}

TEST_F(Adaptor, MarksThatDoNotFitTheEventAreRefusedAndNothingIsStored) {
    CompetitionSetup setup;
    setup.compulsory = true;
    setup.figures = 2;
    open(setup);
    const int figures = eventOf(1);
    const int shortEvent = eventOf(2);
    // The file's bytes before any attempt; every refusal must leave them unchanged.
    const std::string before = fileBytes(path_);
    RecordingNotifier notifier;
    struct Case {
        const char* what;
        std::function<bool()> put;
    };
    // One case for each check the adaptor makes before storing: wrong part for B marks, an item
    // past the figures or the items, a mark count that does not match the judges, a position
    // outside or empty in the order, and a value the competition itself rejects.
    const Case cases[] = {
        {"B marks for the compulsory part",
         [&] {
             return putB(figures, 1, marksOf({50, 50, 50}));
         }},
        {"figure 3 of 2",
         [&] {
             return putA(figures, 3, 1, marksOf({50, 50, 50}));
         }},
        {"two marks for three judges",
         [&] {
             return putB(shortEvent, 1, marksOf({50, 50}));
         }},
        {"ten marks",
         [&] {
             return putB(shortEvent, 1, marksOf({5, 5, 5, 5, 5, 5, 5, 5, 5, 5}));
         }},
        {"item 2 of the short part",
         [&] {
             return putA(shortEvent, 2, 1, marksOf({50, 50, 50}));
         }},
        {"an empty place of the order",
         [&] {
             return putB(shortEvent, 4, marksOf({50, 50, 50}));
         }},
        {"position 97",
         [&] {
             return putB(shortEvent, 97, marksOf({50, 50, 50}));
         }},
        {"a mark the competition refuses",
         [&] {
             return putB(shortEvent, 1, marksOf({50, 101, 50}));
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_FALSE(test.put());
        // Each refusal must also release the competition's lock, or the next case and the checks
        // after the loop would find it held.
        EXPECT_TRUE(lockIsFree(*comp_));
    }
    EXPECT_EQ(fileBytes(path_), before);
    tsMarkLine line;
    // Competitor 1 is the target of most cases; his short B line must still be invalid.
    getShortMarkLineB(&competitorsOf(*comp_)[0], &line);
    EXPECT_EQ(line.Valid, 0);
    EXPECT_TRUE(getQueueDataInterface()->isEmpty());
    // No log file is created by a refused put, unlike the accepted put in the next test.
    EXPECT_FALSE(std::ifstream(folder_.file("roller.tlg")).good());
}

TEST_F(Adaptor, AcceptedAMarksAreSavedAtOnceWithoutRecalculation) {
    open(CompetitionSetup{});
    getRegisterResult()->add(77, "Sentinel", "XX");
    int place = -1;
    // A marks for skater 2 in the long part; place 0 shows no recalculation was done.
    ASSERT_TRUE(putA(eventOf(3), 1, 2, marksOf({55, 60, 58}), &place));
    EXPECT_EQ(place, 0);
    tsMarkLine line;
    // Read back from disk: the A marks were saved at once, not only kept in memory.
    const tsTeilnehmer saved = reread(2);
    getLongMarkLineA(&saved, &line);
    EXPECT_EQ(line.Valid, 1);
    EXPECT_EQ(line.Marks[0], 55);
    EXPECT_EQ(line.Marks[2], 58);
    EXPECT_TRUE(getQueueDataInterface()->isEmpty());
    // The sentinel is still the only result entry, so the put published no results.
    EXPECT_EQ(getRegisterResult()->getCount(), 1);  // nothing published
    // The accepted put appends exactly one log line, and it names the part.
    EXPECT_EQ(lineCount(folder_.file("roller.tlg")), 1);
    EXPECT_NE(fileBytes(folder_.file("roller.tlg")).find("Long Programme"), std::string::npos);
}

TEST_F(Adaptor, CompulsoryMarksGiveAPlaceOnlyForTheLastFigure) {
    struct Case {
        const char* what;
        int kind;
        bool shortPart;
        bool placeAfterLast;
    };
    // Which kinds of competition give a place after the last figure depends on kind and on whether
    // a short part follows; the table gives the expected outcome for each.
    const Case cases[] = {
        {"singles", CK_Single, true, true},
        {"couple dance without a short part", CK_Dance_new, false, true},
        {"style dance with a short part", CK_SoloDance_new, true, false},
        {"couple dance till 2015 with a short part", CK_Dance_till_2015, true, false},
        {"solo dance till 2015 with a short part", CK_SoloDance_till_2015, true, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        resetRemoteState();
        CompetitionSetup setup;
        setup.kind = test.kind;
        setup.compulsory = true;
        setup.figures = 3;
        setup.shortPart = test.shortPart;
        open(setup);
        const int event = eventOf(1);
        int place = -1;
        // Figure 2 is not the last of three, so no place is given yet.
        ASSERT_TRUE(putA(event, 2, 1, marksOf({50, 50, 50}), &place));
        EXPECT_EQ(place, 0);
        ASSERT_TRUE(putA(event, 3, 1, marksOf({50, 50, 50}), &place));
        EXPECT_EQ(place, test.placeAfterLast ? 1 : 0);
        // Both puts queue a NotifyIndividualResult, whether or not a place came back.
        EXPECT_EQ(getQueueDataInterface()->pop(), NotifyIndividualResult);
        EXPECT_EQ(getQueueDataInterface()->pop(), NotifyIndividualResult);
        tsMarkLine line;
        const tsTeilnehmer saved = reread(1);
        getFigureMarkLine(&saved, 3, &line);
        EXPECT_EQ(line.Valid, 1);
    }
}

TEST_F(Adaptor, BMarksOfADanceWithCompulsoryDancesGiveTheCombinedPlace) {
    CompetitionSetup setup;
    setup.kind = CK_Dance_new;
    setup.compulsory = true;
    setup.figures = 1;
    setup.skaters = {{"Alma", "Ari"}, {"Bruno", "Ben"}};
    open(setup);
    // Alma gets strong compulsory marks and Bruno weak ones, then Bruno beats Alma in the style
    // dance, 70 to 50.
    const sRemoteMarkLine strong = marksOf({90, 90, 90});
    const sRemoteMarkLine weak = marksOf({10, 10, 10});
    ASSERT_TRUE(putA(eventOf(1), 1, 1, strong));
    ASSERT_TRUE(putA(eventOf(1), 1, 2, weak));
    ASSERT_TRUE(putA(eventOf(2), 1, 1, marksOf({50, 50, 50})));
    ASSERT_TRUE(putB(eventOf(2), 1, marksOf({50, 50, 50})));
    ASSERT_TRUE(putA(eventOf(2), 1, 2, marksOf({70, 70, 70})));
    int place = 0;
    ASSERT_TRUE(putB(eventOf(2), 2, marksOf({70, 70, 70}), &place));
    // Bruno wins the style dance but not compulsory and style dance together: the place sent back is
    // the latter.
    int place2 = 0, place4 = 0;
    // The short-part place alone (1) and the compulsory plus style dance place (2) differ here;
    // the place putB sent back must match the latter.
    comp_->calcShortResults(2, &place2, &place4);
    EXPECT_EQ(place2, 1);
    EXPECT_EQ(place4, 2);
    EXPECT_EQ(place, 2);
}

}  // namespace
