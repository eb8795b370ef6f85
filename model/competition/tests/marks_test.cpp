// The road of a set of marks on a real competition file: store, sum, save, recalculate, publish, log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "model/competition/competition.h"
#include "model/competition/recalculation.h"
#include "model/competition/tests/competition_fixture.h"
#include "model/file/driver.h"
#include "model/registers/registers.h"
#include "model/scoring/calcutil.h"
#include "model/text/rolstores.h"
#include "model/text/vocabulary.h"
#include "platform/sys/notifier.h"
#include "platform/sys/testing/asuser.h"
#include "platform/sys/testing/filesizelimit.h"
#include "platform/text/fixedfield.h"

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns the last line with its newline kept. For "a\nb\n", end is 3, the search for '\n' from 2
// finds 1, and the result is "b\n". A single line, or an empty text, finds no earlier newline and
// is returned whole.
std::string lastLine(const std::string& path) {
    const std::string text = fileBytes(path);
    const size_t end = text.empty() ? 0 : text.size() - 1;
    const size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    return start == std::string::npos ? text : text.substr(start + 1);
}

// Checking the size first keeps the offset passed to compare from wrapping below zero.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A register content no recalculation would produce.
void putSentinelInRegisters() {
    // Skater 77 with one entry is checked later by expectSentinelInRegisters; finding it unchanged
    // shows that nothing was published in between.
    getRegisterResult()->clear();
    getRegisterResult()->add(77, "Sentinel", "XX");
    getRegisterResultSkater()->clear();
    getRegisterResultSkater()->setSkater(77, "Sentinel", "XX");
}

void expectSentinelInRegisters() {
    int skater = 0;
    EXPECT_EQ(getRegisterResult()->getCount(), 1);
    getRegisterResult()->getEntry(0, &skater, nullptr, 0, nullptr, 0);
    EXPECT_EQ(skater, 77);
    skater = 0;
    getRegisterResultSkater()->getSkater(&skater, nullptr, 0, nullptr, 0);
    EXPECT_EQ(skater, 77);
}

// A and B marks of one programme, one value per judge; the vector sizes are passed as the judge
// count.
struct Programme {
    std::vector<int> a;
    std::vector<int> b;
};

class MarksRoad : public ::testing::Test {
  protected:
    // The registers are reached through global getters and outlive the fixture, so they and the
    // individual event id are cleared for every test.
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        path_ = folder_.file("DATA001B.ROL");
        ASSERT_TRUE(createCompetitionFile(path_.c_str(), "Spring Cup", "Venue", "Date", "Free Skating", 1,
                                          CK_Single, 6));
        comp_.setCompFileName(path_.c_str());
        ASSERT_EQ(comp_.load(), ROLDRV_OK);
        getRegisterResult()->clear();
        getRegisterResultSkater()->clear();
        getRegisterResultSkater()->setEventId("");
    }

    // Header and competitors of the test, written to the file.
    void setUpCompetition(int kind, int judges, bool compulsory, bool shortPart, bool longPart,
                          std::initializer_list<std::pair<const char*, const char*>> names) {
        tsKda* kda = kdaOf(comp_);
        kda->Wettbewerb = static_cast<byte>(kind);
        kda->JudgeCount = static_cast<int16>(judges);
        // The event ids checked in the tests ("E07…") carry this competition id.
        kda->CompetitionId = 7;
        kda->PartFlags[PART_COMPULSORY] = compulsory ? 1 : 0;
        kda->PartFlags[PART_SHORT] = shortPart ? 1 : 0;
        kda->PartFlags[PART_LONG] = longPart ? 1 : 0;
        kda->CompulsoryCount = compulsory ? 2 : 0;
        for (int p = 0; p < PART_COUNT; p++) {
            // A part's weight follows its flag, so a part that is not skated weighs 0.
            kda->PartWeights[p] = tsPartWeight{static_cast<int16>(kda->PartFlags[p]), 1};
        }
        int n = 0;
        for (const auto& name : names) {
            tsTeilnehmer& tn = competitorsOf(comp_)[n++];
            writeField(tn.Names[0], name.first);
            writeField(tn.Names[1], name.second);
            writeField(tn.Nations[0], "GER");
            // Every competitor takes part in exactly the parts the competition has.
            for (int p = 0; p < PART_COUNT; p++) {
                tn.PartFlags[p] = kda->PartFlags[p];
            }
        }
        kda->CompetitorCount = static_cast<int16>(n);
        // Saved so that a second _Competition loading the same path starts from these records.
        ASSERT_EQ(comp_.save(), ROLDRV_OK);
    }

    // The remote road of the B marks of a programme (A marks stored before).
    void remoteShort(int n, const Programme& p, int* pPlace2 = nullptr) {
        // The lock is held over the whole sequence of store A, store B, save and calculate, as the
        // remote controller does, so no other writer can come between the steps.
        _Competition::CriticalSection lock(&comp_);
        comp_.setShortMarksA(n, static_cast<int>(p.a.size()), p.a.data());
        comp_.setShortMarksB(n, static_cast<int>(p.b.size()), p.b.data());
        comp_.saveShortMarks(n);
        comp_.calcShortResults(n, pPlace2);
    }
    void remoteLong(int n, const Programme& p, int* pPlace3 = nullptr, int* pPlace6 = nullptr) {
        _Competition::CriticalSection lock(&comp_);
        comp_.setLongMarksA(n, static_cast<int>(p.a.size()), p.a.data());
        comp_.setLongMarksB(n, static_cast<int>(p.b.size()), p.b.data());
        comp_.saveLongMarks(n);
        comp_.calcLongResults(n, pPlace3, pPlace6);
    }

    // n is the 1-based competitor number. From the tests, index 4 is the short A line, 5 the short
    // B line and 6 the long A line.
    tsMarkLine line(int n, int index) {
        tsMarkLine markLine;
        getMarkLine(&competitorsOf(comp_)[n - 1], index, &markLine);
        return markLine;
    }

    TempFolder folder_;
    std::string path_;
    _Competition comp_;
};

// ---- The whole road ------------------------------------------------------------------------------------

TEST_F(MarksRoad, StoreSumSaveRecalculatePublishAndLog) {
    setUpCompetition(CK_Single, 3, false, true, true, {{"Alma", ""}, {"Bruno", ""}, {"Carla", ""}});
    const Programme shortMarks[] = {
        {{55, 60, 58}, {50, 50, 50}}, {{70, 70, 70}, {60, 60, 60}}, {{40, 40, 40}, {40, 40, 40}}};
    const Programme longMarks[] = {
        {{60, 60, 60}, {55, 55, 55}}, {{70, 70, 70}, {65, 65, 65}}, {{45, 45, 45}, {45, 45, 45}}};

    // A stored line is valid with its sum left for the save step.
    comp_.setShortMarksA(1, 3, shortMarks[0].a.data());
    // Storing marks the line valid but leaves Sum at 0. Slots past the judge count stay 0.
    tsMarkLine stored = line(1, 4);
    EXPECT_EQ(stored.Valid, 1);
    EXPECT_EQ(stored.Sum, 0);
    EXPECT_EQ(stored.Marks[2], 58);
    EXPECT_EQ(stored.Marks[3], 0);
    comp_.saveShortMarks(1);
    // The save adds the sum: 55 + 60 + 58 = 173.
    EXPECT_EQ(line(1, 4).Sum, 173);

    int places2[3] = {};
    for (int n = 1; n <= 3; n++) {
        // Each call lands in place2 the place at that moment. Alma is alone (1), then Bruno passes
        // her (1), then Carla arrives lowest (3).
        remoteShort(n, shortMarks[n - 1], &places2[n - 1]);
    }
    // Each place is the one of the moment the marks arrived: the first competitor was alone then.
    EXPECT_EQ(places2[0], 1);
    EXPECT_EQ(places2[1], 1);
    EXPECT_EQ(places2[2], 3);

    int places3[3] = {};
    int place6 = -1;
    for (int n = 1; n <= 3; n++) {
        // place6 is passed but stays -1 because the competition has no compulsory part.
        remoteLong(n, longMarks[n - 1], &places3[n - 1], &place6);
    }
    // The place of short and long together; no combination without a compulsory part.
    EXPECT_EQ(places3[0], 1);
    EXPECT_EQ(places3[1], 1);
    EXPECT_EQ(places3[2], 3);
    EXPECT_EQ(place6, -1);
    // Writes the time-log line that the last check of this test reads.
    comp_.timeLogLongMarks(3);

    // The file holds the marks, the sums and the results.
    _Competition again;
    again.setCompFileName(path_.c_str());
    ASSERT_EQ(again.load(), ROLDRV_OK);
    const tsTeilnehmer& second = competitorsOf(again)[1];
    // Bruno's long A sum: 3 × 70 = 210.
    EXPECT_EQ(second.MarkLines[6].Sum, 210);
    EXPECT_EQ(second.Totals[4], 3 * (13000 + 13500));
    EXPECT_EQ(second.SumLines[4].Valid, 1);
    // Each saved result record carries its own type as index, ranks all three competitors and puts
    // Bruno (2) first.
    for (int type : {2, 3, 5}) {
        Erg result{};
        again.loadResult(type, &result, nullptr);
        EXPECT_EQ(result.index, type);
        ASSERT_EQ(result.AnzGewLf, 3) << "result type " << type;
        EXPECT_EQ(result.entries[0].skater, 2);
    }

    // The registers hold the result of short and long, competitor 3's line in the individual one.
    RegisterResult* reg = getRegisterResult();
    ASSERT_EQ(reg->getCount(), 3);
    EXPECT_EQ(reg->getNumberOfJudges(), 3);
    // findSkater returns a row below the count only for a competitor that is in the register.
    const int row = reg->findSkater(2);
    ASSERT_LT(row, 3);
    char name[REGISTER_NAME_SIZE];
    char nation[REGISTER_NATION_SIZE];
    reg->getEntry(row, nullptr, name, sizeof name, nation, sizeof nation);
    EXPECT_STREQ(name, "Bruno");
    EXPECT_STREQ(nation, "GER");
    int place = 0, majority = 0, points = 0, sumA = 0, sumB = 0;
    bool judgesValid = false;
    reg->getScores(row, &place, &majority, &points, &sumA, &sumB, nullptr, 0, &judgesValid);
    EXPECT_EQ(place, 1);
    // majority, points and the sums are read from the same row that names Bruno as first.
    EXPECT_EQ(majority, 20);
    EXPECT_EQ(points, 3 * (13000 + 13500));
    EXPECT_EQ(sumA, 21000);
    EXPECT_EQ(sumB, 19500);
    EXPECT_TRUE(judgesValid);
    reg->getScores(reg->findSkater(1), &place, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(place, 2);
    int judgePlaces[REGISTER_JUDGES];
    // Alma is second with each of the three judges; the remaining judge slots stay 0.
    reg->getPlaces(reg->findSkater(1), judgePlaces);
    EXPECT_EQ(std::vector<int>(judgePlaces, judgePlaces + REGISTER_JUDGES),
              (std::vector<int>{2, 2, 2, 0, 0, 0, 0, 0, 0}));

    // The individual register holds the competitor published last, which is Carla (3) after her
    // long marks.
    RegisterResultSkater* individual = getRegisterResultSkater();
    int skater = 0;
    individual->getSkater(&skater, name, sizeof name, nullptr, 0);
    EXPECT_EQ(skater, 3);
    EXPECT_STREQ(name, "Carla");
    individual->getScores(&place, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(place, 3);
    char eventId[REGISTER_EVENT_ID_SIZE];
    individual->getEventId(eventId, sizeof eventId);
    EXPECT_STREQ(eventId, "E07S3");

    // Tail of the log line: part, element number 7, element, competitor 3 and the judge count 3.
    EXPECT_TRUE(endsWith(lastLine(folder_.file("roller.tlg")),
                         "\"Spring Cup\";\"Free Skating\";\"Long Programme\";\"7\";\"Long\";\"3\";\"3\"\n"));
}

TEST_F(MarksRoad, CompulsoryResultOfPairsAndTheEndOfAMarksInput) {
    // Pairs with five judges and two compulsory figures.
    setUpCompetition(CK_Pairs, 5, true, true, true, {{"Anna", "Ben"}, {"Cleo", "Dan"}, {"Eva", "Finn"}});
    for (int n = 1; n <= 3; n++) {
        // Marks grow with n (41, 42, 43), so Eva / Finn (3) score highest.
        const int marks[] = {40 + n, 40 + n, 40 + n, 40 + n, 40 + n};
        _Competition::CriticalSection lock(&comp_);
        comp_.setFigureMarks(n, 1, 5, marks);
        comp_.setFigureMarks(n, 2, 5, marks);
        comp_.saveCompulsoryMarks(n);
    }
    int place1 = 0, place4 = -1, place6 = -1;
    // calcCompulsoryResults fills the compulsory place and two combined places for competitor 3.
    comp_.calcCompulsoryResults(3, &place1, &place4, &place6);
    EXPECT_EQ(place1, 1);
    // Parts that nobody has skated yet keep nobody out of the combined results.
    EXPECT_EQ(place4, 1);
    EXPECT_EQ(place6, 1);

    RegisterResult* reg = getRegisterResult();
    ASSERT_EQ(reg->getCount(), 3);
    char name[REGISTER_NAME_SIZE];
    int sumA = 0, sumB = -1;
    long total = 0;
    // The register's A sum must equal the compulsory total taken from the records; the B sum is 0.
    getCompulsoryTotal(&competitorsOf(comp_)[2], &total);
    EXPECT_GT(total, 0);
    const int row = reg->findSkater(3);
    reg->getEntry(row, nullptr, name, sizeof name, nullptr, 0);
    // The names of a couple are joined with " / " in the register.
    EXPECT_STREQ(name, "Eva / Finn");
    reg->getScores(row, nullptr, nullptr, nullptr, &sumA, &sumB, nullptr, 0, nullptr);
    EXPECT_EQ(sumA, total);
    EXPECT_EQ(sumB, 0);
    int judgePlaces[REGISTER_JUDGES];
    reg->getPlaces(row, judgePlaces);
    // With equal marks from all five judges, competitor 3 is placed 1 by each of them.
    EXPECT_EQ(std::vector<int>(judgePlaces, judgePlaces + REGISTER_JUDGES),
              (std::vector<int>{1, 1, 1, 1, 1, 0, 0, 0, 0}));

    // Leaving the marks input recalculates for everyone: the individual register stays cleared but
    // for the event id of the last publication.
    comp_.setMII(PART_COMPULSORY);
    // clearMII recalculates the open part for all competitors. The result register keeps three
    // rows, the individual register is emptied, and the event id of the last publication stays.
    comp_.clearMII();
    EXPECT_EQ(reg->getCount(), 3);
    int skater = -1;
    getRegisterResultSkater()->getSkater(&skater, name, sizeof name, nullptr, 0);
    EXPECT_EQ(skater, 0);
    EXPECT_STREQ(name, "");
    char eventId[REGISTER_EVENT_ID_SIZE];
    getRegisterResultSkater()->getEventId(eventId, sizeof eventId);
    EXPECT_STREQ(eventId, "E07S1");

    // With no part open it only traces.
    putSentinelInRegisters();
    // No part is open now, so the sentinel must survive.
    comp_.clearMII();
    expectSentinelInRegisters();
}

TEST_F(MarksRoad, LeavingTheShortProgrammeSavesEveryDependentResult) {
    setUpCompetition(CK_Single, 3, true, true, true, {{"Alma", ""}, {"Bruno", ""}});
    const int marks[] = {50, 50, 50};
    comp_.setShortMarksA(1, 3, marks);
    comp_.setShortMarksB(1, 3, marks);
    comp_.saveShortMarks(1);
    comp_.setMII(PART_SHORT);
    // Leaving the short part saves every result that depends on it, types 2, 4, 5 and 6.
    comp_.clearMII();

    _Competition again;
    again.setCompFileName(path_.c_str());
    ASSERT_EQ(again.load(), ROLDRV_OK);
    for (int type : {2, 4, 5, 6}) {
        Erg result{};
        again.loadResult(type, &result, nullptr);
        EXPECT_EQ(result.index, type);
    }
    Erg compulsory{};
    again.loadResult(1, &compulsory, nullptr);
    EXPECT_EQ(compulsory.index, 0) << "the compulsory result is not recalculated";
    // Only Alma has marks, so the published result holds one competitor.
    EXPECT_EQ(getRegisterResult()->getCount(), 1);
    char eventId[REGISTER_EVENT_ID_SIZE];
    getRegisterResultSkater()->getEventId(eventId, sizeof eventId);
    EXPECT_STREQ(eventId, "") << "no individual result was published";
}

TEST_F(MarksRoad, EachPartPublishesItsOwnResultTypeEvenWithoutItsPartFlag) {
    // Compulsory and long only: after the compulsory results the record holds type 6.
    setUpCompetition(CK_Single, 3, true, false, true, {{"Alma", ""}, {"Bruno", ""}});
    for (int n = 1; n <= 2; n++) {
        const int marks[] = {40 + n, 40 + n, 40 + n};
        _Competition::CriticalSection lock(&comp_);
        comp_.setFigureMarks(n, 1, 3, marks);
        comp_.setFigureMarks(n, 2, 3, marks);
        comp_.saveCompulsoryMarks(n);
    }
    // No competitor number and no place pointers: the compulsory results are only calculated and
    // published.
    comp_.calcCompulsoryResults(0);
    ASSERT_EQ(getRegisterResult()->getCount(), 2);

    // Short marks arriving for the missing part: what is published is the short result (nobody in
    // it), not the combined result left in the record.
    int place2 = -1;
    // The competition has no short part, so competitor 1 gets place 0 and the short result that is
    // published is empty.
    comp_.calcShortResults(1, &place2);
    // (The record itself holds type 6 again afterwards: the combined result is recomputed last.)
    EXPECT_EQ(place2, 0);
    EXPECT_EQ(getRegisterResult()->getCount(), 0);
    char eventId[REGISTER_EVENT_ID_SIZE];
    getRegisterResultSkater()->getEventId(eventId, sizeof eventId);
    EXPECT_STREQ(eventId, "") << "competitor 1 has no entry in the short result";
}

// ---- Refused marks ---------------------------------------------------------------------------------------

TEST_F(MarksRoad, InvalidMarksChangeNeitherRecordsFileNorRegisters) {
    setUpCompetition(CK_Single, 3, true, true, true, {{"Alma", ""}, {"Bruno", ""}});
    const Programme good{{50, 50, 50}, {40, 40, 40}};
    // Valid marks are stored first so the file has content to compare. The sentinel is placed
    // afterwards so that any later publication would replace it.
    remoteShort(1, good);
    putSentinelInRegisters();

    const int ok[] = {50, 50, 50};
    const int nine[] = {50, 50, 50, 50, 50, 50, 50, 50, 50, 50};
    const int tooHigh[] = {50, 101, 50};
    const int negative[] = {50, -1, 50};
    // The first mark, 530, lies above the 0 to 100 range kept in MarksOfTheWholeRangeAreKept.
    const int byteWrap[] = {530, 50, 50};
    struct Case {
        const char* what;
        std::function<void(_Competition&)> road;
    };
    // Competitor numbers run from 1 to the count (2 here), judges from 1 to 9, marks from 0 to 100
    // and figures from 1 to the compulsory count. Each case breaks one of these limits.
    const Case cases[] = {
        {"competitor 0", [&](_Competition& c) { c.setShortMarksA(0, 3, ok); }},
        {"competitor count + 1", [&](_Competition& c) { c.setLongMarksB(3, 3, ok); }},
        {"competitor 97", [&](_Competition& c) { c.setFigureMarks(97, 1, 3, ok); }},
        {"10 judges", [&](_Competition& c) { c.setShortMarksB(1, 10, nine); }},
        {"no judge", [&](_Competition& c) { c.setLongMarksA(1, 0, ok); }},
        {"mark 101", [&](_Competition& c) { c.setShortMarksB(1, 3, tooHigh); }},
        {"negative mark", [&](_Competition& c) { c.setShortMarksA(1, 3, negative); }},
        {"mark 530", [&](_Competition& c) { c.setShortMarksA(1, 3, byteWrap); }},
        {"figure 5", [&](_Competition& c) { c.setFigureMarks(1, 5, 3, ok); }},
        {"figure 0", [&](_Competition& c) { c.setFigureMarks(1, 0, 3, ok); }},
        {"save competitor 0", [&](_Competition& c) { c.saveShortMarks(0); }},
        {"save competitor count + 1", [&](_Competition& c) { c.saveLongMarks(3); }},
        {"save competitor 97", [&](_Competition& c) { c.saveCompulsoryMarks(97); }},
    };
    const std::string fileBefore = fileBytes(path_);
    // A copy of all TMaxTene competitor records, compared byte for byte after each case.
    std::vector<tsTeilnehmer> before(competitorsOf(comp_), competitorsOf(comp_) + TMaxTene);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // As the remote road runs it: the rest of the sequence never comes.
        EXPECT_THROW(
            {
                _Competition::CriticalSection lock(&comp_);
                test.road(comp_);
                comp_.saveShortMarks(1);
                comp_.calcShortResults(1);
            },
            std::out_of_range);
        // The CriticalSection is released while the exception unwinds, so the lock is free again.
        EXPECT_TRUE(lockIsFree(comp_));
        EXPECT_EQ(std::memcmp(before.data(), competitorsOf(comp_), sizeof(tsTeilnehmer) * TMaxTene), 0);
        EXPECT_EQ(fileBytes(path_), fileBefore);
        expectSentinelInRegisters();
    }
    try {
        // The message names the method and the competitor index that was refused.
        comp_.saveShortMarks(97);
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "TFromMarkInput::saveMarks: Range check error! Teilnehmer index Atn!");
    }
}

TEST_F(MarksRoad, SavingMarksAnswersTheDriversStatus) {
    setUpCompetition(CK_Single, 3, true, true, true, {{"Alma", ""}});
    const int marks[] = {50, 50, 50};
    comp_.setFigureMarks(1, 1, 3, marks);
    comp_.setShortMarksB(1, 3, marks);
    comp_.setLongMarksB(1, 3, marks);
    // Each save returns the driver's status to the caller.
    EXPECT_EQ(comp_.saveCompulsoryMarks(1), ROLDRV_OK);
    EXPECT_EQ(comp_.saveShortMarks(1), ROLDRV_OK);
    EXPECT_EQ(comp_.saveLongMarks(1), ROLDRV_OK);
    // The file gone from under the loaded competition: the caller learns that nothing was saved.
    ASSERT_EQ(std::remove(path_.c_str()), 0);
    EXPECT_EQ(comp_.saveCompulsoryMarks(1), ROLDRV_OPEN_FAILED);
    EXPECT_EQ(comp_.saveShortMarks(1), ROLDRV_OPEN_FAILED);
    EXPECT_EQ(comp_.saveLongMarks(1), ROLDRV_OPEN_FAILED);
    // A failed save still releases the lock.
    EXPECT_TRUE(lockIsFree(comp_));
}

TEST_F(MarksRoad, MarksOfTheWholeRangeAreKept) {
    setUpCompetition(CK_Single, 9, false, true, false, {{"Alma", ""}});
    // Nine judges, with both ends of the range 0 and 100 included; every mark must come back
    // unchanged.
    const int marks[] = {0, 100, 1, 99, 50, 0, 100, 7, 93};
    comp_.setShortMarksA(1, 9, marks);
    const tsMarkLine stored = line(1, 4);
    for (int j = 0; j < 9; j++) {
        EXPECT_EQ(stored.Marks[j], marks[j]);
    }
}

// ---- Two writers -------------------------------------------------------------------------------------

TEST_F(MarksRoad, TwoThreadsStoringForDifferentCompetitorsLoseNothing) {
    setUpCompetition(CK_Single, 3, false, true, false, {{"Alma", ""}, {"Bruno", ""}, {"Carla", ""}});
    constexpr int kRounds = 12;
    // Each thread keeps any exception and the main thread checks it afterwards, because an
    // exception escaping a std::thread function would call std::terminate.
    auto writer = [this](int n, std::exception_ptr* pError) {
        try {
            for (int round = 0; round < kRounds; round++) {
                const int a[] = {10 * n + round, 10 * n + round + 1, 10 * n + round + 2};
                const int b[] = {round, round, round};
                // Each operation takes the lock on its own; nothing is held around them here.
                comp_.setShortMarksA(n, 3, a);
                comp_.setShortMarksB(n, 3, b);
                comp_.saveShortMarks(n);
                comp_.calcShortResults(n);
            }
        } catch (...) {
            *pError = std::current_exception();
        }
    };
    std::exception_ptr errors[2];
    std::thread first(writer, 1, &errors[0]);
    std::thread second(writer, 2, &errors[1]);
    first.join();
    second.join();
    for (const std::exception_ptr& error : errors) {
        EXPECT_FALSE(error);
    }

    _Competition again;
    again.setCompFileName(path_.c_str());
    ASSERT_EQ(again.load(), ROLDRV_OK);
    for (_Competition* pComp : {&comp_, &again}) {
        for (int n = 1; n <= 2; n++) {
            const tsTeilnehmer& tn = competitorsOf(*pComp)[n - 1];
            const int last = kRounds - 1;
            // In the last round (11) competitor 1's A marks are 21, 22 and 23. Their sum is 66 = 3
            // × 21 + 3, and the B sum is 3 × 11 = 33. Both the memory and the reloaded file must
            // hold them.
            EXPECT_EQ(tn.MarkLines[4].Marks[0], 10 * n + last);
            EXPECT_EQ(tn.MarkLines[4].Sum, 3 * (10 * n + last) + 3);
            EXPECT_EQ(tn.MarkLines[5].Sum, 3 * last);
            EXPECT_EQ(tn.SumLines[1].Valid, 1);
        }
    }
    // Both competitors are in the published result, so neither thread's calculation was lost.
    EXPECT_EQ(getRegisterResult()->getCount(), 2);
}

// ---- Whole recalculation ----------------------------------------------------------------------------

TEST_F(MarksRoad, WholeRecalculationSavesResultsButPublishesNothing) {
    setUpCompetition(CK_Single, 3, false, true, true, {{"Alma", ""}, {"Bruno", ""}});
    const int high[] = {60, 60, 60};
    const int low[] = {40, 40, 40};
    for (int n = 1; n <= 2; n++) {
        comp_.setShortMarksA(n, 3, n == 1 ? low : high);
        comp_.setShortMarksB(n, 3, n == 1 ? low : high);
        comp_.setLongMarksA(n, 3, n == 1 ? low : high);
        comp_.setLongMarksB(n, 3, n == 1 ? low : high);
    }
    putSentinelInRegisters();
    // The whole recalculation computes and saves the sums and results, but leaves the registers
    // alone, so the sentinel survives.
    RolCalcUtil::CalcCallResults(&comp_);
    // Bruno's long A sum: 3 × 60 = 180.
    EXPECT_EQ(competitorsOf(comp_)[1].MarkLines[6].Sum, 180);
    expectSentinelInRegisters();

    _Competition again;
    again.setCompFileName(path_.c_str());
    ASSERT_EQ(again.load(), ROLDRV_OK);
    Erg result{};
    again.loadResult(5, &result, nullptr);
    ASSERT_EQ(result.AnzGewLf, 2);
    EXPECT_EQ(result.entries[0].skater, 2);
}

TEST_F(MarksRoad, WholeRecalculationErrorLeavesTheLock) {
    setUpCompetition(CK_Single, 3, true, true, false, {{"Alma", ""}});
    // A compulsory part with no figures makes the recalculation throw.
    kdaOf(comp_)->CompulsoryCount = 0;
    EXPECT_THROW(RolCalcUtil::CalcCallResults(&comp_), std::runtime_error);
    // The lock is released even though the recalculation threw.
    EXPECT_TRUE(lockIsFree(comp_));
}

// ---- Saves that cannot reach the disk ---------------------------------------------------------------

// The records a failed road must leave as they were.
struct RecordsCopy {
    // Copies the header, all TMaxTene competitors and the current result record. sameAs compares
    // all three byte for byte.
    explicit RecordsCopy(_Competition& comp) : kda(*kdaOf(comp)), tene(TMaxTene) {
        std::copy(competitorsOf(comp), competitorsOf(comp) + TMaxTene, tene.begin());
        Erg* pResult = nullptr;
        comp.getResultRecords(&pResult, nullptr);
        result = *pResult;
    }
    bool sameAs(_Competition& comp) const {
        Erg* pResult = nullptr;
        comp.getResultRecords(&pResult, nullptr);
        return std::memcmp(&kda, kdaOf(comp), sizeof kda) == 0 &&
               std::memcmp(tene.data(), competitorsOf(comp), sizeof(tsTeilnehmer) * TMaxTene) == 0 &&
               std::memcmp(&result, pResult, sizeof result) == 0;
    }
    tsKda kda;
    std::vector<tsTeilnehmer> tene;
    Erg result;
};

TEST_F(MarksRoad, ARoadThatCannotBeSavedLeavesFileRecordsAndRegistersAsTheyWere) {
    setUpCompetition(CK_Single, 3, false, true, true, {{"Alma", ""}, {"Bruno", ""}});
    remoteShort(1, {{50, 50, 50}, {50, 50, 50}});
    const int marks[] = {60, 61, 62};
    putSentinelInRegisters();
    const std::string before = fileBytes(path_);
    const RecordsCopy records(comp_);
    {
        // Writes beyond 1024 bytes fail while this object lives, which stands in for a full disk.
        FileSizeLimit fullDisk(1024);
        // Inside a SaveScope, saves are gathered in memory and only commit() writes the file.
        _Competition::SaveScope scope(&comp_);
        comp_.setShortMarksA(2, 3, marks);
        comp_.setShortMarksB(2, 3, marks);
        EXPECT_EQ(comp_.saveShortMarks(2), ROLDRV_OK) << "gathered in memory";
        comp_.calcShortResults(2);
        // The commit fails, so the file, the records and the registers must all be as they were
        // before the scope.
        EXPECT_EQ(scope.commit(), ROLDRV_SHORT_WRITE);
    }
    EXPECT_EQ(fileBytes(path_), before);
    EXPECT_TRUE(records.sameAs(comp_));
    expectSentinelInRegisters();
    EXPECT_TRUE(lockIsFree(comp_));

    // The same road again with room on the disk: everything arrives, as if the first never came.
    {
        _Competition::SaveScope scope(&comp_);
        comp_.setShortMarksA(2, 3, marks);
        comp_.setShortMarksB(2, 3, marks);
        comp_.saveShortMarks(2);
        comp_.calcShortResults(2);
        // With room on the disk the same sequence commits.
        EXPECT_EQ(scope.commit(), ROLDRV_OK);
    }
    EXPECT_EQ(getRegisterResult()->getCount(), 2);
    _Competition again;
    again.setCompFileName(path_.c_str());
    ASSERT_EQ(again.load(), ROLDRV_OK);
    // Bruno's short B sum: 60 + 61 + 62 = 183.
    EXPECT_EQ(competitorsOf(again)[1].MarkLines[5].Sum, 183);
    Erg result{};
    again.loadResult(2, &result, nullptr);
    EXPECT_EQ(result.entries[0].skater, 2);
}

TEST_F(MarksRoad, ACalculationThatCannotBeSavedTellsTheOperator) {
    struct Case {
        const char* what;
        std::function<void(_Competition&)> calculate;
    };
    const Case cases[] = {
        {"the whole recalculation", [](_Competition& comp) { RolCalcUtil::CalcCallResults(&comp); }},
        {"leaving the marks input",
         [](_Competition& comp) {
             comp.setMII(PART_SHORT);
             comp.clearMII();
         }},
    };
    setUpCompetition(CK_Single, 3, false, true, true, {{"Alma", ""}, {"Bruno", ""}});
    remoteShort(1, {{50, 50, 50}, {50, 50, 50}});
    remoteShort(2, {{60, 60, 60}, {60, 60, 60}});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Taken per case, because the file bytes before each calculation are the ones that must be
        // kept.
        const std::string before = fileBytes(path_);
        RecordingNotifier notifier;
        {
            FileSizeLimit fullDisk(1024);
            test.calculate(comp_);
        }
        EXPECT_EQ(fileBytes(path_), before);
        const auto messages = notifier.messages();
        // Exactly one message per failed calculation, naming the path and the status with the
        // system's reason.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, "Error");
        EXPECT_NE(messages[0].text.find("The results could not be saved to " + path_ +
                                        " (status 3: File too large)"),
                  std::string::npos)
            << messages[0].text;
        EXPECT_TRUE(lockIsFree(comp_));
    }
}

// Every save writes a new file beside the old one, so a folder that the operator may not write stops
// every save, although the file itself may be written; the operator is told the system's reason.
TEST_F(MarksRoad, ASaveIntoAFolderThatCannotBeWrittenTellsTheReason) {
    setUpCompetition(CK_Single, 3, false, true, true, {{"Alma", ""}, {"Bruno", ""}});
    remoteShort(1, {{50, 50, 50}, {50, 50, 50}});
    remoteShort(2, {{60, 60, 60}, {60, 60, 60}});
    // As root the file is given to another user id, so that writing it is still allowed while the
    // folder is not.
    const uid_t owner = geteuid() == 0 ? kOtherUserId : geteuid();
    ASSERT_EQ(chown(path_.c_str(), owner, static_cast<gid_t>(-1)), 0);
    // The folder is made read-only, so no new file can be created beside the old one.
    ASSERT_EQ(chmod(folder_.path().c_str(), 0555), 0);
    const std::string before = fileBytes(path_);

    const std::string answer = RunAsOtherUser([this] {
        RecordingNotifier notifier;
        // A direct save reports its status text; the whole recalculation that follows reports
        // through the notifier.
        const int saved = comp_.save();
        std::string told = "save: " + comp_.saveStatusText(saved) + "\n";
        RolCalcUtil::CalcCallResults(&comp_);
        for (const auto& message : notifier.messages()) {
            told += message.caption + ": " + message.text + "\n";
        }
        return told;
    });
    // The folder is made writable again.
    chmod(folder_.path().c_str(), 0700);

    EXPECT_EQ(answer,
              "save: 3: Permission denied\n"
              "Error: The results could not be saved to " +
                  path_ + " (status 3: Permission denied).\rThe lists show the results the file holds.\n");
    EXPECT_EQ(fileBytes(path_), before);
    // Only the original file remains, so the failed saves left nothing behind in the folder.
    EXPECT_EQ(folder_.names(), std::vector<std::string>{"DATA001B.ROL"});
}

// The reason belongs to the failure it came with: a later failure without one shows the status alone.
TEST_F(MarksRoad, AFailureWithoutAReasonShowsTheStatusAlone) {
    setUpCompetition(CK_Single, 3, false, true, true, {{"Alma", ""}});
    {
        FileSizeLimit fullDisk(1024);
        // The first failure comes with a system reason.
        ASSERT_EQ(comp_.save(), ROLDRV_SHORT_WRITE);
    }
    EXPECT_EQ(comp_.saveStatusText(ROLDRV_SHORT_WRITE), "3: File too large");
    // CompetitorCount above TMaxTene is refused before any write, so this failure has no system
    // reason.
    kdaOf(comp_)->CompetitorCount = TMaxTene + 1;  // no file holds that many: refused before writing
    EXPECT_EQ(comp_.save(), ROLDRV_BAD_FORMAT);
    EXPECT_EQ(comp_.saveStatusText(ROLDRV_BAD_FORMAT), "5");
    // Once a newer failure has replaced it, the earlier reason is no longer shown for the status.
    EXPECT_EQ(comp_.saveStatusText(ROLDRV_SHORT_WRITE), "3");
}

// ---- Places -----------------------------------------------------------------------------------------

TEST(FindResultPlace, RankedEntriesOnly) {
    Erg result{};
    // Two ranked entries and one appended entry. Only ranked entries give a place; an appended one
    // (skater 2), an unknown skater and skater 0 all give 0.
    result.AnzGewLf = 2;
    result.cntAppended = 1;
    result.entries[0] = tsErgEntry{3, 1, 0, {}};
    result.entries[1] = tsErgEntry{1, 2, 0, {}};
    result.entries[2] = tsErgEntry{2, 0, 4, {}};
    struct Case {
        int skater;
        int place;
    };
    for (const Case& c : {Case{3, 1}, Case{1, 2}, Case{2, 0}, Case{5, 0}, Case{0, 0}}) {
        // 99 shows that findResultPlace wrote the place in every case.
        int place = 99;
        findResultPlace(&result, c.skater, &place);
        EXPECT_EQ(place, c.place) << "skater " << c.skater;
    }
    // A null place pointer is accepted.
    findResultPlace(&result, 3, nullptr);
}

// ---- Time-log lines ------------------------------------------------------------------------------------

class TimeLogLines : public ::testing::Test {
  protected:
    // The name stores are cleared and filled again once for the suite, so the figure and dance
    // names used in the log lines are in place.
    static void SetUpTestSuite() {
        SingleFigureNames.Clear();
        InitCompulsoryFigureNames();
        CompulsoryDanceNames.Clear();
        InitCompulsoryDanceNames();
    }
};

TEST_F(TimeLogLines, PartAndElementByKind) {
    TempFolder folder;
    _Competition comp;
    // Only the file name is set and nothing is loaded; the log is written to roller.tlg in the
    // same folder.
    comp.setCompFileName(folder.file("DATA001B.ROL").c_str());
    tsKda* kda = kdaOf(comp);
    // JudgeCount 5 supplies the trailing judge field of every line.
    kda->JudgeCount = 5;
    kda->CompulsoryIds[0] = 1;
    // Figure 1 has an id and a foot letter and is logged by its name. Figure 2 has neither and is
    // logged as "Figure No 2".
    kda->FootLetters[0] = 'r';
    char coupleDance[128];
    // The expected dance names come from the same lookups the time log uses, for couples and for
    // solo.
    getCoupleCompulsoryDanceName(1, coupleDance, sizeof coupleDance);
    char soloDance[128];
    getCompulsoryDanceName(1, soloDance, sizeof soloDance);
    struct Case {
        int kind;
        std::function<void(_Competition&)> log;
        std::string tail;  // part, element number, element, competitor, judges
    };
    const Case cases[] = {
        {CK_Single, [](_Competition& c) { c.timeLogShortMarks(12); },
         "\"Short Programme\";\"5\";\"Short\";\"12\""},
        {CK_Dance_till_2015, [](_Competition& c) { c.timeLogShortMarks(1); },
         "\"O.S.P./O.D.\";\"5\";\"OSP/OD\";\"1\""},
        {CK_SoloDance_new, [](_Competition& c) { c.timeLogShortMarks(1); },
         "\"Style Dance\";\"5\";\"SD\";\"1\""},
        {CK_Pairs, [](_Competition& c) { c.timeLogLongMarks(2); }, "\"Long Programme\";\"7\";\"Long\";\"2\""},
        {CK_Dance_new, [](_Competition& c) { c.timeLogLongMarks(2); },
         "\"Free Dance\";\"7\";\"Free Dance\";\"2\""},
        {CK_Single, [](_Competition& c) { c.timeLogCompulsoryMarks(4, 1); },
         "\"Compulsory Figures\";\"1\";\"Eights RFO\";\"4\""},
        {CK_Single, [](_Competition& c) { c.timeLogCompulsoryMarks(4, 2); },
         "\"Compulsory Figures\";\"2\";\"Figure No 2\";\"4\""},
        {CK_Dance_till_2015, [](_Competition& c) { c.timeLogCompulsoryMarks(4, 1); },
         "\"Compulsory Dance\";\"1\";\"" + std::string(coupleDance) + "\";\"4\""},
        {CK_SoloDance_till_2015, [](_Competition& c) { c.timeLogCompulsoryMarks(4, 1); },
         "\"Compulsory Dance\";\"1\";\"" + std::string(soloDance) + "\";\"4\""},
        {CK_SoloDance_new, [](_Competition& c) { c.timeLogCompulsoryMarks(4, 3); },
         "\"Compulsory Dance\";\"3\";\"Dance No 3\";\"4\""},
    };
    for (const Case& test : cases) {
        // Only the competition kind changes between cases, and each case checks the line it has
        // just appended.
        kda->Wettbewerb = static_cast<byte>(test.kind);
        test.log(comp);
        EXPECT_TRUE(endsWith(lastLine(folder.file("roller.tlg")), test.tail + ";\"5\"\n"))
            << test.tail << " got " << lastLine(folder.file("roller.tlg"));
    }
}

}  // namespace
