/*
 * Exercises the competition model with gtest: the guard words that report overwrites, the name and
 * time-log buffers, clearing and deleting competitor records and skating orders, result-type and
 * kind predicates, figure and dance name lookups, and loading and saving a competition file. Most
 * tests build a _Competition on the stack and reach its header and competitor records through the
 * fixture helpers kdaOf and competitorsOf, so state is set directly instead of through a file.
 * File tests create a fresh competition file in a temporary folder for each test, then load, edit
 * and save it and compare the bytes on disk. RecordingNotifier collects the messages the code
 * shows, and the tests count and compare them.
 */
#include "model/competition/competition.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/competition/tests/competition_fixture.h"
#include "model/file/driver.h"
#include "model/text/rolstores.h"
#include "model/text/vocabulary.h"
#include "platform/save/filelock.h"
#include "platform/sys/fileio.h"
#include "platform/sys/notifier.h"
#include "platform/sys/testing/filesizelimit.h"
#include "platform/text/fixedfield.h"

// Reaches the guard words, which only an overwrite would change.
struct CompetitionTestAccess {
    // Writes straight into guard word number, as an overwrite from a neighbouring field would; a
    // nonzero value is what the checks report, and tests put 0 back when the destructor's check
    // should stay quiet.
    static void setGuard(_Competition& comp, int number, int value) { *comp.guardAt(number) = value; }
};

namespace {

// Returns the whole file as raw bytes, so a test can compare the file before and after a save that
// must not touch it; a file that cannot be opened gives an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// ---- Guards -----------------------------------------------------------------------------------------

TEST(CompetitionGuard, OverwrittenGuardIsShownOnEntryAndExit) {
    // Declared outside the inner scope so it still records the message the destructor shows when
    // the competition goes out of scope.
    RecordingNotifier notifier;
    {
        _Competition comp;
        tsKda* pKda = nullptr;
        // With every guard intact a checked call shows nothing, which is the baseline for the
        // counts below.
        comp.getKDA(&pKda);
        EXPECT_TRUE(notifier.messages().empty());

        CompetitionTestAccess::setGuard(comp, 3, 1);
        CompetitionTestAccess::setGuard(comp, 12, -7);
        char name[64];
        // getCompName checks the guards on entry and on exit, and each check reports every broken
        // guard in rising order: 2 checks times 2 broken guards gives 4 messages. Only the first
        // message of a check names the caller, with "(2)" marking the exit check.
        comp.getCompName(name, sizeof name);
        const auto messages = notifier.messages();
        ASSERT_EQ(messages.size(), 4u);
        EXPECT_EQ(messages[0].caption, "Information");
        EXPECT_EQ(messages[0].text, "_Competition::checkGuard in getCompName fails on guard 3");
        EXPECT_EQ(messages[1].text, "_Competition::checkGuard fails on guard 12");
        EXPECT_EQ(messages[2].text, "_Competition::checkGuard in getCompName (2) fails on guard 3");
        EXPECT_EQ(messages[3].text, "_Competition::checkGuard fails on guard 12");
        // Guard 12 is restored so that only guard 3 is still broken when the destructor runs,
        // which adds exactly one message.
        CompetitionTestAccess::setGuard(comp, 12, 0);
    }
    // The destructor checks once more.
    const auto messages = notifier.messages();
    // 4 messages from getCompName plus 1 from ~Competition for guard 3.
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[4].text, "_Competition::checkGuard in ~Competition fails on guard 3");
}

TEST(CompetitionGuard, EveryGuardIsChecked) {
    RecordingNotifier notifier;
    _Competition comp;
    // Guards are numbered 1 to kGuardCount inclusive.
    for (int number = 1; number <= _Competition::kGuardCount; ++number) {
        CompetitionTestAccess::setGuard(comp, number, 1);
    }
    // One check reports each broken guard once, so breaking all of them gives kGuardCount
    // messages, the last one naming guard 19.
    comp.checkGuard("test");
    EXPECT_EQ(notifier.messages().size(), static_cast<size_t>(_Competition::kGuardCount));
    EXPECT_EQ(notifier.messages().back().text, "_Competition::checkGuard fails on guard 19");
    // Restored so the destructor's check finds nothing to report.
    for (int number = 1; number <= _Competition::kGuardCount; ++number) {
        CompetitionTestAccess::setGuard(comp, number, 0);
    }
}

// ---- Names ------------------------------------------------------------------------------------------

TEST(CompetitionNames, FileNameSetsTheTimeLogInTheSameFolder) {
    _Competition comp;
    // The time log takes the folder of the competition file and the fixed name roller.tlg.
    comp.setCompFileName("/champ/DATA003B.ROL");
    char log[64] = {};
    comp.getTimeLogFilename(log, sizeof log);
    EXPECT_STREQ(log, "/champ/roller.tlg");

    // A name without a folder leaves the time log where it was.
    comp.setCompFileName("DATA004B.ROL");
    comp.getTimeLogFilename(log, sizeof log);
    EXPECT_STREQ(log, "/champ/roller.tlg");

    // A buffer too small for the name is left alone.
    char small[17] = "untouched";
    // "/champ/roller.tlg" has 17 characters and needs 18 bytes with its terminator, so a 17-byte
    // buffer is too small and keeps its old content.
    comp.getTimeLogFilename(small, sizeof small);
    EXPECT_STREQ(small, "untouched");

    // A name of kNameSize characters leaves no room for the terminator, so at most kNameSize - 1
    // characters are accepted.
    EXPECT_THROW(comp.setCompFileName(std::string(_Competition::kNameSize, 'x').c_str()),
                 std::invalid_argument);
}

TEST(CompetitionNames, BufferMustHoldTheTerminator) {
    _Competition comp;
    const std::string name = "/champ/DATA003B.ROL";
    comp.setCompFileName(name.c_str());
    std::string buffer(name.size() + 1, '\0');
    try {
        // The name has 19 characters; a size of 19 leaves no byte for the terminator, and the
        // method throws a plain C string instead of writing a truncated name.
        comp.getCompFileName(buffer.data(), name.size());
        FAIL() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, "_Competition::getCompFileName: ");
    }
    comp.getCompFileName(buffer.data(), name.size() + 1);
    EXPECT_STREQ(buffer.c_str(), name.c_str());

    char empty[1];
    comp.getCompName(empty, sizeof empty);  // no name yet: the terminator fits
    EXPECT_EQ(empty[0], '\0');
    try {
        // Size 0 cannot even hold the terminator of the empty name, so it throws as well.
        comp.getCompName(empty, 0);
        FAIL() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, "_Competition::getCompName: ");
    }
}

TEST(CompetitionNames, WideNameIsConvertedAndTerminated) {
    _Competition comp;
    comp.setCompFileName("/champ/K\xE4r.ROL");  // Windows-1252 a-umlaut
    char16_t wide[32];
    std::fill(std::begin(wide), std::end(wide), u'?');
    // The size is given in bytes: 64 bytes hold 32 UTF-16 units, enough for the whole converted
    // name.
    comp.getCompFileName(wide, sizeof wide);
    // The single Windows-1252 byte becomes the one UTF-16 unit U+00E4.
    EXPECT_EQ(std::u16string(wide), u"/champ/K\u00E4r.ROL");

    char16_t small[4];
    // 8 bytes are 4 units: 3 characters and the terminator, so the name is cut to "/ch".
    comp.getCompFileName(small, sizeof small);
    EXPECT_EQ(std::u16string(small), u"/ch");
    // A null buffer with a nonzero size is accepted and nothing is written.
    comp.getCompFileName(static_cast<char16_t*>(nullptr), 8);  // nothing to fill
}

// ---- Clearing and deleting ----------------------------------------------------------------------

// Fills every mark line, sum line and total of a record with a recognisable value.
void fillMarks(tsTeilnehmer& tene, int value) {
    // Valid is set to 1 on every line, so a filled line never compares equal to a zeroed one even
    // when value is 0.
    for (tsCompMarkLine& line : tene.MarkLines) {
        line.Valid = 1;
        std::fill(std::begin(line.Marks), std::end(line.Marks), static_cast<signed char>(value));
        line.Sum = static_cast<int16>(value);
    }
    for (tsSumLine& line : tene.SumLines) {
        line.Valid = 1;
        std::fill(std::begin(line.JudgeSums), std::end(line.JudgeSums), value);
    }
    std::fill(std::begin(tene.Totals), std::end(tene.Totals), value);
}

// Compares the raw bytes of the line with a zero-initialised one, so any byte left behind counts
// as not cleared.
bool markLineEmpty(const tsTeilnehmer& tene, int line) {
    const tsCompMarkLine empty{};
    return std::memcmp(&tene.MarkLines[line], &empty, sizeof empty) == 0;
}

// A sum line counts as cleared only when its Totals entry at the same index is 0 too.
bool sumLineEmpty(const tsTeilnehmer& tene, int index) {
    const tsSumLine empty{};
    return std::memcmp(&tene.SumLines[index], &empty, sizeof empty) == 0 && tene.Totals[index] == 0;
}

// Each case names a clear method, the mark lines it must empty and the sum lines (index = result
// type - 1) it must empty: compulsory clears types 1, 4 and 6, short clears 2, 4, 5 and 6, long
// clears 3, 5 and 6, and every line not listed must survive.
TEST(CompetitionClear, EachPartClearsItsLinesAndTheCombinedSums) {
    struct Case {
        void (_Competition::*clear)(int);
        std::vector<int> markLines;
        std::vector<int> sumIndexes;  // result type - 1
    };
    const Case cases[] = {
        {&_Competition::clearCompulsoryMarks, {0, 1, 2, 3}, {0, 3, 5}},
        {&_Competition::clearShortMarks, {4, 5}, {1, 3, 4, 5}},
        {&_Competition::clearLongMarks, {6, 7}, {2, 4, 5}},
        {&_Competition::clearMarks, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        _Competition comp;
        tsTeilnehmer* tene = competitorsOf(comp);
        for (int i = 0; i < TMaxTene; ++i) {
            fillMarks(tene[i], 7);
        }
        (comp.*c.clear)(3);
        for (int line = 0; line < MAX_MARK_LINES; ++line) {
            const bool cleared = std::find(c.markLines.begin(), c.markLines.end(), line) != c.markLines.end();
            EXPECT_EQ(markLineEmpty(tene[2], line), cleared) << "mark line " << line;
            EXPECT_FALSE(markLineEmpty(tene[1], line));
        }
        for (int index = 0; index < MAX_SUM_LINES; ++index) {
            const bool cleared =
                std::find(c.sumIndexes.begin(), c.sumIndexes.end(), index) != c.sumIndexes.end();
            EXPECT_EQ(sumLineEmpty(tene[2], index), cleared) << "sum line " << index + 1;
            EXPECT_FALSE(sumLineEmpty(tene[3], index));
        }
    }
}

// Record numbers run from 1 to TMaxTene (96 here): 97 and -1 change nothing, 96 clears only the
// last record, and 0 clears every record.
TEST(CompetitionClear, ZeroMeansAllRecordsAndOutOfRangeNothing) {
    _Competition comp;
    tsTeilnehmer* tene = competitorsOf(comp);
    for (int i = 0; i < TMaxTene; ++i) {
        fillMarks(tene[i], 5);
    }
    comp.clearMarks(97);
    comp.clearMarks(-1);
    EXPECT_FALSE(markLineEmpty(tene[95], 0));
    comp.clearMarks(96);
    EXPECT_TRUE(markLineEmpty(tene[95], 7));
    EXPECT_FALSE(markLineEmpty(tene[94], 7));
    comp.clearMarks(0);
    for (int i = 0; i < TMaxTene; ++i) {
        for (int index = 0; index < MAX_SUM_LINES; ++index) {
            ASSERT_TRUE(sumLineEmpty(tene[i], index)) << i;
        }
        ASSERT_TRUE(markLineEmpty(tene[i], 0) && markLineEmpty(tene[i], 7)) << i;
    }
}

// clearJury empties the judge count and the name and nation fields of every official, including
// judge slot 8, but leaves the competition name. clearSkatingOrder zeroes every part's order up to
// its last slot.
TEST(CompetitionClear, JuryAndSkatingOrders) {
    _Competition comp;
    tsKda* kda = kdaOf(comp);
    kda->JudgeCount = 5;
    std::strcpy(kda->Referee.Name, "Ref");
    std::strcpy(kda->AssistantReferee.Nation, "GER");
    std::strcpy(kda->Judges[8].Name, "Calc");
    std::strcpy(kda->CompetitionName, "Kept");
    setOrder(kda, PART_LONG, {1, 2});
    kda->SkatingOrder[PART_COMPULSORY][TMaxTene - 1] = 4;
    comp.clearJury();
    EXPECT_EQ(kda->JudgeCount, 0);
    EXPECT_EQ(kda->Referee.Name[0], '\0');
    EXPECT_EQ(kda->AssistantReferee.Nation[0], '\0');
    EXPECT_EQ(kda->Judges[8].Name[0], '\0');
    EXPECT_STREQ(kda->CompetitionName, "Kept");
    comp.clearSkatingOrder();
    EXPECT_EQ(kda->SkatingOrder[PART_LONG][1], 0);
    EXPECT_EQ(kda->SkatingOrder[PART_COMPULSORY][TMaxTene - 1], 0);
}

// All 96 records are used; record i carries "Skater i+1" and marks of i % 100, so each moved
// record can be traced by its name and totals.
TEST(CompetitionDelete, FromTheMiddleOfAFullCompetitionWithPartialOrders) {
    _Competition comp;
    tsKda* kda = kdaOf(comp);
    tsTeilnehmer* tene = competitorsOf(comp);
    kda->CompetitorCount = TMaxTene;
    for (int i = 0; i < TMaxTene; ++i) {
        std::snprintf(tene[i].Names[0], NAME_LEN, "Skater %d", i + 1);
        fillMarks(tene[i], i % 100);
    }
    // Compulsory: everybody, in reverse. Short: a partial order without competitor 40 whose last
    // filled place is the last position. Long: 40 at the last position.
    for (int p = 0; p < TMaxTene; ++p) {
        // Position p holds 96 - p, so competitor 40 stands at index 56, the 57th place.
        kda->SkatingOrder[PART_COMPULSORY][p] = static_cast<int16>(TMaxTene - p);
    }
    // The short order holds 41, 3, 96 in its first slots and 95 in its last one, with zeros in
    // between and no 40 at all.
    setOrder(kda, PART_SHORT, {41, 3, 96});
    kda->SkatingOrder[PART_SHORT][TMaxTene - 1] = 95;
    setOrder(kda, PART_LONG, {1, 2});
    kda->SkatingOrder[PART_LONG][TMaxTene - 1] = 40;

    // Deleting 40 must close up every order and every record and lower each number above 40 by
    // one.
    ASSERT_TRUE(comp.deleteCompetitor(40));

    EXPECT_EQ(kda->CompetitorCount, TMaxTene - 1);
    // Orders close up and every number behind 40 moves down one, the last position included.
    for (int p = 0; p < TMaxTene - 1; ++p) {
        // Indexes before 56 keep their old value and later ones take the value one place further
        // on. For example, index 0 held 96 and now holds 95, while index 56 now holds the old 39,
        // which stays 39.
        const int before = TMaxTene - (p < 56 ? p : p + 1);  // 40 stood at position 57
        ASSERT_EQ(kda->SkatingOrder[PART_COMPULSORY][p], before > 40 ? before - 1 : before) << p;
    }
    EXPECT_EQ(kda->SkatingOrder[PART_COMPULSORY][TMaxTene - 1], 0);
    EXPECT_EQ(kda->SkatingOrder[PART_SHORT][0], 40);
    EXPECT_EQ(kda->SkatingOrder[PART_SHORT][1], 3);
    EXPECT_EQ(kda->SkatingOrder[PART_SHORT][2], 95);
    // The short order only renumbers and does not move: 41 becomes 40 and 96 becomes 95 at the
    // front, and the 95 in the last slot becomes 94 where it stood.
    EXPECT_EQ(kda->SkatingOrder[PART_SHORT][TMaxTene - 1], 94);
    EXPECT_EQ(kda->SkatingOrder[PART_LONG][0], 1);
    EXPECT_EQ(kda->SkatingOrder[PART_LONG][1], 2);
    // In the long order 40 stood in the last slot, so removing it leaves that slot 0 and the 1 and
    // 2 at the front unchanged.
    EXPECT_EQ(kda->SkatingOrder[PART_LONG][TMaxTene - 1], 0);

    // Records close up in order; the vacated last one is empty.
    EXPECT_STREQ(tene[38].Names[0], "Skater 39");
    EXPECT_STREQ(tene[39].Names[0], "Skater 41");
    // Skater 41 was filled with 40 % 100 = 40 and now sits at index 39.
    EXPECT_EQ(tene[39].Totals[0], 40);
    EXPECT_STREQ(tene[94].Names[0], "Skater 96");
    const tsTeilnehmer empty{};
    // The vacated last record is zeroed byte for byte.
    EXPECT_EQ(std::memcmp(&tene[95], &empty, sizeof empty), 0);
}

TEST(CompetitionDelete, SmallCaseAndRefusals) {
    _Competition comp;
    tsKda* kda = kdaOf(comp);
    kda->CompetitorCount = 4;
    setOrder(kda, PART_SHORT, {3, 2, 4, 1});
    // Numbers outside 1 to CompetitorCount are refused without changing the count.
    EXPECT_FALSE(comp.deleteCompetitor(0));
    EXPECT_FALSE(comp.deleteCompetitor(5));
    EXPECT_EQ(kda->CompetitorCount, 4);
    // Deleting 2 from the order 3, 2, 4, 1: the 2 is removed, 3 becomes 2, 4 becomes 3, 1 stays,
    // and the freed last slot becomes 0.
    ASSERT_TRUE(comp.deleteCompetitor(2));
    EXPECT_EQ(kda->SkatingOrder[PART_SHORT][0], 2);
    EXPECT_EQ(kda->SkatingOrder[PART_SHORT][1], 3);
    EXPECT_EQ(kda->SkatingOrder[PART_SHORT][2], 1);
    EXPECT_EQ(kda->SkatingOrder[PART_SHORT][3], 0);
    // The last competitor: nothing moves, the record is emptied.
    tsTeilnehmer* tene = competitorsOf(comp);
    std::strcpy(tene[2].Names[0], "Last");
    // With 3 competitors left, deleting number 3 moves nothing and only clears record tene[2].
    ASSERT_TRUE(comp.deleteCompetitor(3));
    EXPECT_EQ(tene[2].Names[0][0], '\0');
    EXPECT_EQ(kda->CompetitorCount, 2);
}

// ---- Queries ------------------------------------------------------------------------------------------

TEST(CompetitionQueries, ResultTypesFollowThePartFlags) {
    // Parts compulsory, short, long -> result types 1..8 that exist.
    struct Case {
        // Flags for the compulsory, short and long parts, and for each result type 0 to 8 whether
        // it exists.
        byte c, s, l;
        bool types[9];
    };
    const Case cases[] = {
        {0, 1, 1, {false, false, true, true, false, true, false, false, false}},
        {1, 1, 0, {false, true, true, false, true, false, false, false, false}},
        {1, 0, 1, {false, true, false, true, false, false, true, false, false}},
        {1, 1, 1, {false, true, true, true, true, true, true, false, false}},
        {0, 0, 0, {}},
    };
    // The table shows types 0, 7 and 8 never exist, types 1 to 3 follow their single part, types 4
    // to 6 need two parts each, and no parts gives no types.
    for (const Case& c : cases) {
        _Competition comp;
        tsKda* kda = kdaOf(comp);
        kda->PartFlags[0] = c.c;
        kda->PartFlags[1] = c.s;
        kda->PartFlags[2] = c.l;
        for (int type = 0; type <= 8; ++type) {
            EXPECT_EQ(comp.hasResultType(type), c.types[type])
                << int(c.c) << int(c.s) << int(c.l) << " " << type;
        }
        // A negative type is answered false rather than rejected.
        EXPECT_FALSE(comp.hasResultType(-1));
    }
}

TEST(CompetitionQueries, SkatingOrderPositionsAndPresence) {
    _Competition comp;
    tsKda* kda = kdaOf(comp);
    kda->CompetitorCount = 3;
    // With no order entered in any part, hasSkatingOrder is false.
    EXPECT_FALSE(comp.hasSkatingOrder());
    setOrder(kda, PART_LONG, {3, 1, 2});
    // hasSkatingOrder looks only at parts whose flag is set, while hasSegmentSkatingOrder looks at
    // the given segment's order whatever its flag.
    EXPECT_FALSE(comp.hasSkatingOrder());  // the long part does not exist
    EXPECT_TRUE(comp.hasSegmentSkatingOrder(2));
    EXPECT_FALSE(comp.hasSegmentSkatingOrder(0));
    kda->PartFlags[PART_LONG] = 1;
    EXPECT_TRUE(comp.hasSkatingOrder());
    try {
        // Only segments 0 to 2 exist; segment 3 throws invalid_argument.
        comp.hasSegmentSkatingOrder(3);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "No valid segment number given");
    }

    int position = -1;
    // Positions are 1-based: in the order 3, 1, 2, competitor 2 stands third.
    comp.getSkatingOrderPosition(PART_LONG, 2, &position);
    EXPECT_EQ(position, 3);
    // A competitor missing from the part's order gets position 0.
    comp.getSkatingOrderPosition(PART_SHORT, 2, &position);
    EXPECT_EQ(position, 0);
    // A null position pointer is accepted.
    comp.getSkatingOrderPosition(PART_LONG, 2, nullptr);
}

TEST(CompetitionQueriesDeathTest, SkatingOrderPositionPreconditions) {
#ifdef NDEBUG
    // The preconditions are assert calls, which NDEBUG removes, so the death expectations could
    // not hold.
    GTEST_SKIP() << "assertions are off";
#endif
    _Competition comp;
    int position = 0;
    // With CompetitorCount still 0 the skater precondition fails even for skater 1.
    EXPECT_DEATH(comp.getSkatingOrderPosition(PART_LONG, 1, &position), "iSkater > 0 && cntSkater");
    kdaOf(comp)->CompetitorCount = 2;
    // Part indexes run from 0 to 2.
    EXPECT_DEATH(comp.getSkatingOrderPosition(3, 1, &position), "iPart >= 0 && iPart < 3");
}

TEST(CompetitionQueries, TitlesAndEventIds) {
    _Competition comp;
    char title[64];
    // With no competition name the title is only the "Result - " prefix.
    comp.getResultTitle(title, sizeof title);
    EXPECT_STREQ(title, "Result - ");
    // A 12-byte buffer keeps 11 characters and the terminator.
    comp.getCeremonyTitle(title, 12, 3);
    EXPECT_STREQ(title, "Awards Cere");

    tsKda* kda = kdaOf(comp);
    kda->CompetitionId = 7;
    char id[8];
    // The id is "E", the competition id padded to two digits, "S" and the segment: 7 and 2 give
    // "E07S2".
    comp.getEventId(id, sizeof id, 2);
    EXPECT_STREQ(id, "E07S2");
    kda->CompetitionId = 255;  // the id byte read as 0..255
    // "E255S3" has 6 characters and fits a 7-byte buffer; a three-digit id is not cut to two.
    comp.getEventId(id, 7, 3);
    EXPECT_STREQ(id, "E255S3");
    int competitionId = 0;
    comp.getCompetitionId(&competitionId);
    EXPECT_EQ(competitionId, 255);

    // A 4-byte buffer keeps "E12" and drops the rest.
    formatEventId(id, 4, 12, 1);
    EXPECT_STREQ(id, "E12");
}

TEST(CompetitionQueriesDeathTest, EventIdNeedsSevenCharacters) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are off";
#endif
    _Competition comp;
    char id[6];
    // A 6-byte buffer fails the size precondition even for a two-digit id.
    EXPECT_DEATH(comp.getEventId(id, sizeof id, 2), "size > 6");
}

// ---- Kinds --------------------------------------------------------------------------------------------

TEST(CompetitionKinds, PredicatesForEveryKind) {
    // kind: single skater, dance, dance till 2015, style dance, couple dance, max group size,
    // default parts (compulsory, free), top teams, free skating (singles with both free parts).
    struct Case {
        // One row per known kind with every predicate's expected answer; the default compulsory
        // part is 1 where the kind has one, and otherwise the 9 placed below must survive.
        int kind;
        bool single, dance, till2015, style, couple;
        int groupSize;
        bool defaultCompulsory;
        bool topTeams, freeSkating;
    };
    const Case cases[] = {
        {CK_Single, true, false, false, false, false, 6, true, true, true},
        {CK_Pairs, false, false, false, false, false, 3, false, true, true},
        {CK_Dance_till_2015, false, true, true, false, true, 3, true, false, false},
        {CK_Quartets, false, false, false, false, false, 3, false, true, true},
        {CK_Precision, false, false, false, false, false, 1, false, true, true},
        {CK_Show, false, false, false, false, false, 1, false, true, true},
        {CK_SoloDance_till_2015, true, true, true, false, false, 6, true, false, false},
        {CK_Dance_new, false, true, false, true, true, 3, true, true, false},
        {CK_SoloDance_new, true, true, false, true, false, 6, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const byte kind = static_cast<byte>(c.kind);
        EXPECT_EQ(isSingleSkaterKind(kind), c.single);
        EXPECT_EQ(isDanceKind(kind), c.dance);
        EXPECT_EQ(isDanceTill2015Kind(kind), c.till2015);
        EXPECT_EQ(isStyleDanceKind(kind), c.style);
        EXPECT_EQ(isCoupleDanceKind(kind), c.couple);
        EXPECT_EQ(getMaxGroupSize(c.kind), c.groupSize);
        // 9 is a marker: kinds without a default compulsory part leave the value alone, while free
        // is set to 1 for every kind.
        byte compulsory = 9;
        byte free = 0;
        getDefaultCompetitorParts(c.kind, &compulsory, &free);
        EXPECT_EQ(free, 1);
        EXPECT_EQ(compulsory, c.defaultCompulsory ? 1 : 9);

        _Competition comp;
        tsKda* kda = kdaOf(comp);
        // All three part flags are set, so hasCompulsoryFigures and hasFreeSkating depend only on
        // the kind here.
        kda->Wettbewerb = kind;
        kda->PartFlags[PART_COMPULSORY] = 1;
        kda->PartFlags[PART_SHORT] = 1;
        kda->PartFlags[PART_LONG] = 1;
        EXPECT_EQ(isSingleSkaterCompetition(kda), c.single);
        EXPECT_EQ(isDanceCompetition(kda), c.dance);
        EXPECT_EQ(isCoupleDanceCompetition(kda), c.couple);
        EXPECT_EQ(comp.hasTopTeams(), c.topTeams);
        EXPECT_EQ(entersPartsByCompetitor(kind), c.kind == CK_Single);
        EXPECT_EQ(comp.hasCompulsoryFigures(), c.kind == CK_Single);
        EXPECT_EQ(comp.hasFreeSkating(), c.freeSkating);
    }
}

// A fresh competition has no part flags, so neither query holds; the long part flag alone turns on
// free skating but not compulsory figures.
TEST(CompetitionKinds, SinglesDependOnTheirParts) {
    _Competition comp;
    tsKda* kda = kdaOf(comp);
    EXPECT_FALSE(comp.hasCompulsoryFigures());
    EXPECT_FALSE(comp.hasFreeSkating());
    kda->PartFlags[PART_LONG] = 1;
    EXPECT_TRUE(comp.hasFreeSkating());
    EXPECT_FALSE(comp.hasCompulsoryFigures());
}

TEST(CompetitionKinds, UnknownKindsThrow) {
    // 9, 10 and -1 are outside the known kinds.
    for (int kind : {9, 10, -1}) {
        try {
            // getMaxGroupSize and getDefaultCompetitorParts both throw invalid_argument, each with
            // its own message.
            getMaxGroupSize(kind);
            FAIL() << kind;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Unknown competition kind!");
        }
        byte compulsory = 0, free = 0;
        try {
            getDefaultCompetitorParts(kind, &compulsory, &free);
            FAIL() << kind;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "competition kind is unknown");
        }
    }
    _Competition comp;
    kdaOf(comp)->Wettbewerb = 9;
    // The member queries throw runtime_error for an unknown kind in the header.
    for (bool (_Competition::*query)() const :
         {&_Competition::hasTopTeams, &_Competition::hasCompulsoryFigures, &_Competition::hasFreeSkating}) {
        try {
            (comp.*query)();
            FAIL() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Competition type is not supported!");
        }
    }
    // The kind predicates return false for unknown values instead of throwing.
    EXPECT_FALSE(isSingleSkaterKind(9));
    EXPECT_FALSE(isDanceKind(255));
}

TEST(CompetitionKinds, InternationalCalculationMethods) {
    _Competition comp;
    // Of all 256 byte values, only methods 2 and 6 count as international rules.
    for (int method = 0; method <= 255; ++method) {
        kdaOf(comp)->CalcMethod = static_cast<byte>(method);
        const bool international = method == 2 || method == 6;
        EXPECT_EQ(comp.isInternationalRules(), international) << method;
    }
}

// ---- Figure and dance names ---------------------------------------------------------------------------

class FigureNames : public ::testing::Test {
  protected:
    // The name lookups read built-in string stores, which are set up once before the suite's first
    // test.
    static void SetUpTestSuite() { InitBuiltInTables(); }
};

TEST_F(FigureNames, FootLetterReplacesTheMark) {
    char name[64];
    // The foot letter replaces a mark in the figure name, giving "Eights RFO" for figure 1 with
    // 'r'.
    getSingleFigureName(1, 'r', name, sizeof name);
    EXPECT_STREQ(name, "Eights RFO");
    // An 8-byte buffer keeps the 7 characters "Eights " and the terminator.
    getSingleFigureName(1, 'l', name, 8);
    EXPECT_STREQ(name, "Eights ");
    // Id 0, negative ids and ids past the highest one give an empty string and overwrite what the
    // buffer held.
    for (int id : {0, -1, getMaxSingleFigureId() + 1}) {
        std::strcpy(name, "old");
        getSingleFigureName(id, 'r', name, sizeof name);
        EXPECT_STREQ(name, "") << id;
    }
    EXPECT_EQ(getMaxSingleFigureId(), 53);
}

// Each lookup must agree with its store: the same highest id, the same string at that id, an empty
// string past it, and a 4-byte buffer keeps at most 3 characters. The couple compulsory dance
// lookup reads the same store as the compulsory dance lookup.
TEST_F(FigureNames, EachLookupReadsItsStore) {
    struct Case {
        void (*lookup)(int, char*, size_t);
        toRolStrStore* store;
        int (*maxId)();
    };
    const Case cases[] = {
        {&getCompulsoryDanceName, &CompulsoryDanceNames, &getMaxCompulsoryDanceId},
        {&getCoupleCompulsoryDanceName, &CompulsoryDanceNames, &getMaxCompulsoryDanceId},
        {&getOriginalSetPatternName, &OriginalSetPatternNames, &getMaxOriginalSetPatternId},
        {&getCouplesStyleDanceName, &CouplesStyleDanceNames, &getMaxCouplesStyleDanceId},
        {&getSoloStyleDanceName, &SoloStyleDanceNames, &getMaxSoloStyleDanceId},
    };
    for (const Case& c : cases) {
        const int maxId = c.maxId();
        ASSERT_GT(maxId, 0);
        EXPECT_EQ(static_cast<unsigned>(maxId), c.store->GetHighestId());
        char expected[256];
        c.store->GetString(static_cast<unsigned>(maxId), expected, sizeof expected);
        char name[256];
        c.lookup(maxId, name, sizeof name);
        EXPECT_STREQ(name, expected);
        c.lookup(maxId + 1, name, sizeof name);
        EXPECT_STREQ(name, "");
        c.lookup(maxId, name, 4);
        EXPECT_EQ(std::strlen(name), std::min<size_t>(3, std::strlen(expected)));
    }
}

// ---- File ---------------------------------------------------------------------------------------------

class CompetitionFile : public ::testing::Test {
  protected:
    // Each test starts from a freshly created singles file named "Free Skating Men"; the load test
    // finds CalcMethod 6, the last argument given here.
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        path_ = folder_.file("DATA001B.ROL");
        ASSERT_TRUE(createCompetitionFile(path_.c_str(), "Championship", "Venue", "Date", "Free Skating Men",
                                          1, CK_Single, 6));
    }

    TempFolder folder_;
    std::string path_;
};

// Edits go straight into the loaded header and records, then save writes them and saveResult
// stores result 3 with one entry and one cell; a second object loading the file reads all of it
// back.
TEST_F(CompetitionFile, LoadChangeSaveAndLoadAgain) {
    {
        _Competition comp;
        comp.setCompFileName(path_.c_str());
        ASSERT_EQ(comp.load(), ROLDRV_OK);
        char name[64];
        comp.getCompName(name, sizeof name);
        EXPECT_STREQ(name, "Free Skating Men");
        EXPECT_EQ(kdaOf(comp)->CalcMethod, 6);
        EXPECT_TRUE(comp.hasSkaterInfo());

        tsKda* kda = kdaOf(comp);
        writeField(kda->CompetitionName, "Renamed");
        kda->CompetitorCount = 2;
        std::strcpy(competitorsOf(comp)[1].Names[0], "Second");
        EXPECT_EQ(comp.save(), ROLDRV_OK);
        comp.getCompName(name, sizeof name);
        EXPECT_STREQ(name, "Renamed");

        Erg result{};
        result.index = 3;
        result.AnzGewLf = 1;
        result.entries[0].skater = 2;
        result.entries[0].place = 1;
        Tov tov{};
        tovCell(&tov, 1, 2) = 10;
        comp.saveResult(3, &result, &tov);
    }
    _Competition again;
    again.setCompFileName(path_.c_str());
    ASSERT_EQ(again.load(), ROLDRV_OK);
    EXPECT_EQ(kdaOf(again)->CompetitorCount, 2);
    EXPECT_STREQ(competitorsOf(again)[1].Names[0], "Second");
    Erg result{};
    Tov tov{};
    again.loadResult(3, &result, &tov);
    EXPECT_EQ(result.entries[0].skater, 2);
    EXPECT_EQ(tovCell(&tov, 1, 2), 10);
}

TEST_F(CompetitionFile, FailedLoadIsNeverSavedOverTheFile) {
    // Break the table of contents' checksum: the load fails and the header is cleared.
    std::string bytes = readAll(path_);
    ASSERT_GT(bytes.size(), 200u);
    {
        std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(0, std::ios::end);
        std::string broken = bytes;
        // Every 97th byte from offset 100 on is flipped, which breaks the checksum of the table of
        // contents.
        for (size_t i = 100; i < broken.size(); i += 97) {
            broken[i] = static_cast<char>(broken[i] ^ 0x5A);
        }
        file.seekp(0);
        file.write(broken.data(), static_cast<std::streamsize>(broken.size()));
        bytes = broken;
    }
    RecordingNotifier notifier;
    _Competition comp;
    comp.setCompFileName(path_.c_str());
    // After the failed load the header is cleared; the save and saveResult below must both leave
    // the broken file exactly as it is.
    EXPECT_NE(comp.load(), ROLDRV_OK);
    kdaOf(comp)->CompetitorCount = 1;
    EXPECT_NE(comp.save(), ROLDRV_OK);
    Erg result{};
    Tov tov{};
    comp.saveResult(1, &result, &tov);
    EXPECT_EQ(readAll(path_), bytes);
    // The whole sequence shows one message, captioned "Error".
    ASSERT_EQ(notifier.messages().size(), 1u);
    EXPECT_EQ(notifier.messages()[0].caption, "Error");
}

TEST_F(CompetitionFile, MissingFileLoadsEmptyAndIsNotCreatedBySave) {
    RecordingNotifier notifier;
    _Competition comp;
    const std::string missing = folder_.file("DATA002B.ROL");
    comp.setCompFileName(missing.c_str());
    // A missing file reports ROLDRV_OPEN_FAILED and leaves a cleared header.
    EXPECT_EQ(comp.load(), ROLDRV_OPEN_FAILED);
    EXPECT_EQ(kdaOf(comp)->CalcMethod, 0);
    EXPECT_EQ(kdaOf(comp)->CompetitorCount, 0);
    comp.save();
    EXPECT_FALSE(std::filesystem::exists(missing));
    // A result asked of the missing file comes back cleared, not as the caller's older one.
    Erg result{};
    result.index = 3;
    result.AnzGewLf = 1;
    result.entries[0].skater = 2;
    Tov tov{};
    tovCell(&tov, 1, 2) = 10;
    // loadResult clears the caller's result and tov when the file is missing, instead of leaving
    // the values filled in above.
    comp.loadResult(3, &result, &tov);
    EXPECT_EQ(result.index, 0);
    EXPECT_EQ(result.AnzGewLf, 0);
    EXPECT_EQ(result.entries[0].skater, 0);
    EXPECT_EQ(tovCell(&tov, 1, 2), 0);

    const std::string unwritable = folder_.file("no-such-folder/DATA003B.ROL");
    // Creating a file in a folder that does not exist returns false.
    EXPECT_FALSE(createCompetitionFile(unwritable.c_str(), "C", "V", "D", "N", 3, CK_Single, 6));
}

// A page renames the competition and enlarges its jury; the save fails. Whatever made it fail, nothing of
// the edit stays: the records and the name the lists, the window and the event map show are the ones
// the file holds. The next save that reaches the file brings the new name.
TEST_F(CompetitionFile, ARenameWhoseSaveFailsLeavesTheSavedName) {
    // Each case runs the edit through saveEdit with a different cause of failure and gives the
    // status text saveStatusText must make of the result.
    struct Case {
        const char* what;
        std::function<int(_Competition&, const std::function<int()>&)> saveEdit;
        std::string status;  // as the page's box shows it
    };
    const std::vector<Case> cases = {
        {"a full disk",
         [](_Competition& comp, const std::function<int()>& edit) {
             // Caps the file size at 1024 bytes for the duration of the save, so the write fails
             // with "File too large".
             FileSizeLimit fullDisk(1024);
             return comp.saveEdit(edit);
         },
         "3: File too large"},
        {"another program holds the file past the bound",
         [this](_Competition& comp, const std::function<int()>& edit) {
             // A second descriptor takes an exclusive flock on the file, and the 200 ms wait bound
             // makes the save give up instead of waiting; the bound goes back to 0 afterwards.
             const int other = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
             EXPECT_EQ(::flock(other, LOCK_EX), 0);
             SetLockWaitBound(std::chrono::milliseconds(200));
             const int status = comp.saveEdit(edit);
             SetLockWaitBound(std::chrono::milliseconds(0));
             ::close(other);
             return status;
         },
         "1: another program holds \"" + path_ + "\""},
        {"the page's own save refused after the competition's",
         [](_Competition& comp, const std::function<int()>& edit) {
             // The competition's own save succeeds, but the page then reports ROLDRV_SHORT_WRITE,
             // and saveEdit must still undo everything.
             return comp.saveEdit([&] {
                 EXPECT_EQ(edit(), ROLDRV_OK);
                 return static_cast<int>(ROLDRV_SHORT_WRITE);
             });
         },
         "3"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const std::string before = readAll(path_);
        _Competition comp;
        comp.setCompFileName(path_.c_str());
        ASSERT_EQ(comp.load(), ROLDRV_OK);
        // Builds an edit that sets the name and judge count in the header and then saves them.
        auto rename = [&comp](const char* name, int judges) {
            return [&comp, name, judges] {
                writeField(kdaOf(comp)->CompetitionName, name);
                kdaOf(comp)->JudgeCount = static_cast<int16>(judges);
                return comp.save();
            };
        };
        const int status = test.saveEdit(comp, rename("Autumn Cup", 5));
        EXPECT_EQ(comp.saveStatusText(status), test.status);

        // Whatever the cause, the file keeps its bytes and the header in memory is back to the
        // saved name and a judge count of 0.
        EXPECT_EQ(readAll(path_), before);
        EXPECT_EQ(readField(kdaOf(comp)->CompetitionName), "Free Skating Men");
        EXPECT_EQ(kdaOf(comp)->JudgeCount, 0);
        char name[64];
        comp.getCompName(name, sizeof name);
        EXPECT_STREQ(name, "Free Skating Men");
        char16_t wide[64];
        comp.getCompName(wide, sizeof wide);
        EXPECT_EQ(std::u16string(wide), u"Free Skating Men");
        char title[128];
        comp.getResultTitle(title, sizeof title);
        EXPECT_STREQ(title, "Result - Free Skating Men");
        comp.getCeremonyTitle(title, sizeof title);
        EXPECT_STREQ(title, "Awards Ceremony - Free Skating Men");

        // A saveEdit that reaches the file keeps the new name.
        ASSERT_EQ(comp.saveEdit(rename("Autumn Cup", 5)), ROLDRV_OK);
        comp.getCompName(name, sizeof name);
        EXPECT_STREQ(name, "Autumn Cup");
        // Writes the original name and judge count back, so the next case starts from the same
        // file.
        ASSERT_EQ(comp.saveEdit(rename("Free Skating Men", 0)), ROLDRV_OK);
    }
}

// ---- Editing state ------------------------------------------------------------------------------------

TEST(CompetitionState, FlagsStartAndChange) {
    _Competition comp;
    // A new competition allows changes, has form -1, is unlocked and has no remote skater.
    EXPECT_EQ(comp.queryAllowChange(), 1);
    comp.setAllowChange(0);
    EXPECT_EQ(comp.queryAllowChange(), 0);
    int form = 0;
    comp.getCurrentForm(&form);
    EXPECT_EQ(form, -1);
    comp.setCurrentForm(17);
    comp.getCurrentForm(&form);
    EXPECT_EQ(form, 17);
    comp.getCurrentForm(nullptr);
    EXPECT_EQ(comp.isLocked(), 0);
    comp.lock();
    EXPECT_EQ(comp.isLocked(), 1);
    comp.unlock();
    EXPECT_EQ(comp.isLocked(), 0);
    int skater = -1;
    EXPECT_FALSE(comp.haveRemoteSkater(&skater));
    // haveRemoteSkater writes 0 when there is none.
    EXPECT_EQ(skater, 0);
    comp.setRemoteSkater(12);
    EXPECT_TRUE(comp.haveRemoteSkater(&skater));
    EXPECT_EQ(skater, 12);
    // A negative number clears the remote skater; a null pointer is accepted.
    comp.setRemoteSkater(-1);
    EXPECT_FALSE(comp.haveRemoteSkater(nullptr));
}

TEST(CompetitionState, CriticalSectionIsLeftWhenTheScopeThrows) {
    _Competition comp;
    try {
        // The critical section is scoped: leaving the block through the exception must release the
        // lock.
        _Competition::CriticalSection cs(&comp);
        throw std::runtime_error("store failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(lockIsFree(comp));
}

}  // namespace
