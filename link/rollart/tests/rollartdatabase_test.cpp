#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/rollart/rollartdatabase.h"
#include "link/rollart/rollartrecords.h"
#include "link/rollart/tests/rollartfixture.h"

namespace {

std::vector<std::string> competitionLines() {
    std::vector<std::string> lines;
    for (const RollartCompetition& competition : getRollartCompetitions()) {
        lines.push_back(formatRollartCompetition(competition));
    }
    return lines;
}

// Runs the call and gives the text of the runtime_error it throws ("" when it throws none).
template <class Call>
std::string errorOf(Call call) {
    try {
        call();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

class RollartDatabase : public ::testing::Test {
  protected:
    void SetUp() override {
        database_ = folder_.file("rolljudge.s3db");
        getRollartCompetitions().clear();
        getRollartAthletes().clear();
    }
    void TearDown() override { RollartDatabaseAPI::closeDatabase(); }

    ScratchFolder folder_;
    std::string database_;
};

const std::vector<std::string> kFixtureLines = {
    "0001 Jeunesse Hommes          Lyon                 02",
    "0002 Kür Damen               Göttingen           00",
    "0003 Senior Ladies            Calais               03",
    "0004 Championnat Régional Juniors Villeneuve-sur-Lot Sud 01",
    "12345                                               01",
};

TEST_F(RollartDatabase, ReadsCompetitionsInIdOrderWithTheirSegmentsAndAthletesInWindows1252) {
    runSqlite(database_, std::string(kRollartCompetitionsSql) + kRollartAthletesSql);

    RollartDatabaseAPI::readAll(database_);

    EXPECT_FALSE(RollartDatabaseAPI::isOpen());
    EXPECT_EQ(competitionLines(), kFixtureLines);
    const RollartAthletes& athletes = getRollartAthletes();
    ASSERT_EQ(athletes.size(), 4u);
    EXPECT_EQ(athletes[0].id, 10);
    EXPECT_EQ(athletes[0].name, "J\xFCrgen ?ukasz");
    EXPECT_EQ(athletes[0].club, "RSC Köln");  // clubs and countries keep the database's UTF-8
    EXPECT_EQ(athletes[0].country, "GER");
    EXPECT_EQ(athletes[1].id, 11);
    EXPECT_EQ(athletes[1].name, "");
    EXPECT_EQ(athletes[1].club, "");
    EXPECT_EQ(athletes[1].country, "");
    EXPECT_EQ(athletes[2].name, "Zo\xEB ? Smith");  // a character beyond the BMP is one '?'
    EXPECT_EQ(athletes[3].club, "Patin Club Nîmes");
}

TEST_F(RollartDatabase, ReadingAgainReplacesTheListsInsteadOfDoublingThem) {
    runSqlite(database_, std::string(kRollartCompetitionsSql) + kRollartAthletesSql);

    RollartDatabaseAPI::readAll(database_);
    RollartDatabaseAPI::readAll(database_);
    RollartDatabaseAPI::openDatabase(database_);
    RollartDatabaseAPI::readCompetitions();
    RollartDatabaseAPI::readCompetitions();

    EXPECT_EQ(competitionLines(), kFixtureLines);
    EXPECT_EQ(getRollartAthletes().size(), 4u);
}

TEST_F(RollartDatabase, MissingAthletesTableFailsAfterTheCompetitionsAreRead) {
    runSqlite(database_, kRollartCompetitionsSql);
    getRollartAthletes().append({99, "Old", "", ""});

    EXPECT_EQ(errorOf([&] { RollartDatabaseAPI::readAll(database_); }), kRollartDatabaseError);

    EXPECT_EQ(competitionLines(), kFixtureLines);
    EXPECT_TRUE(getRollartAthletes().empty());
    EXPECT_FALSE(RollartDatabaseAPI::isOpen());
}

// The other system keeps the file: a missing one must stay missing, not become an empty database.
TEST_F(RollartDatabase, MissingFileFailsAndIsNotCreated) {
    const std::string inMissingFolder = folder_.file("RollartSystem/rolljudge.s3db");

    EXPECT_EQ(errorOf([&] { RollartDatabaseAPI::openDatabase(database_); }), kRollartDatabaseError);
    EXPECT_EQ(errorOf([&] { RollartDatabaseAPI::readAll(inMissingFolder); }), kRollartDatabaseError);

    EXPECT_FALSE(std::filesystem::exists(database_));
    EXPECT_FALSE(std::filesystem::exists(folder_.file("RollartSystem")));
    EXPECT_FALSE(RollartDatabaseAPI::isOpen());
}

TEST_F(RollartDatabase, FileThatIsNoRollartDatabaseFails) {
    struct Case {
        const char* what;
        const char* sql;  // nullptr: a file of plain text
    };
    const Case cases[] = {
        {"plain text", nullptr},
        {"database without the tables", "CREATE TABLE Other(x);"},
        {"table without the columns",
         "CREATE TABLE GaraParams(ID INTEGER); CREATE TABLE Athletes(ID INTEGER);"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(database_);
        if (c.sql == nullptr) {
            FILE* file = std::fopen(database_.c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fputs("competitions: none\n", file);
            std::fclose(file);
        } else {
            runSqlite(database_, c.sql);
        }
        getRollartCompetitions().append({1, "Old", "", 1});
        EXPECT_EQ(errorOf([&] { RollartDatabaseAPI::readAll(database_); }), kRollartDatabaseError) << c.what;
        EXPECT_TRUE(getRollartCompetitions().empty()) << c.what;
    }
}

TEST_F(RollartDatabase, ReadingWithoutAnOpenDatabaseFails) {
    EXPECT_EQ(errorOf([] { RollartDatabaseAPI::readCompetitions(); }), kRollartDatabaseError);
    EXPECT_EQ(errorOf([] { RollartDatabaseAPI::readAthletes(); }), kRollartDatabaseError);
}

// Opening again lets go of the first file (the leak checker sees a handle left behind) and reads the second.
TEST_F(RollartDatabase, OpeningAgainReadsTheNewFile) {
    const std::string other = folder_.file("other.s3db");
    runSqlite(database_, kRollartCompetitionsSql);
    runSqlite(other,
              "CREATE TABLE GaraParams(ID_GaraParams, Name, Place, ID_Segment);"
              "INSERT INTO GaraParams VALUES (8, 'Other', 'There', 1);");

    RollartDatabaseAPI::openDatabase(database_);
    RollartDatabaseAPI::openDatabase(other);
    RollartDatabaseAPI::readCompetitions();

    EXPECT_EQ(competitionLines(),
              std::vector<std::string>{"0008 Other                    There                01"});
}

// A row that fails half-way through the athletes must not leave the rows before it as the whole list.
TEST_F(RollartDatabase, StepFailureMidwayLeavesNoShortList) {
    runSqlite(database_,
              std::string(kRollartCompetitionsSql) +
                  "CREATE TABLE AthleteRows(ID_Atleta, Name, Societa, Country);"
                  "INSERT INTO AthleteRows VALUES (1, 'A', '', ''), (2, 'B', '', ''), (3, 'C', '', '');"
                  // the second row overflows an integer while it is stepped
                  "CREATE VIEW Athletes AS SELECT ID_Atleta,"
                  " CASE WHEN ID_Atleta = 2 THEN abs(-9223372036854775807 - 1) ELSE Name END AS Name,"
                  " Societa, Country FROM AthleteRows ORDER BY ID_Atleta;");

    EXPECT_EQ(errorOf([&] { RollartDatabaseAPI::readAll(database_); }), kRollartDatabaseError);

    EXPECT_TRUE(getRollartAthletes().empty());
}

// While the judging system holds its database exclusively, reading fails (after the busy wait) rather
// than giving what little could be read.
TEST_F(RollartDatabase, DatabaseLockedByAnotherConnectionFails) {
    runSqlite(database_, std::string(kRollartCompetitionsSql) + kRollartAthletesSql);
    RollartDatabaseAPI::openDatabase(database_);
    RollartDatabaseAPI::readCompetitions();

    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database_.c_str(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_EQ(errorOf([] { RollartDatabaseAPI::readAthletes(); }), kRollartDatabaseError);
    EXPECT_TRUE(getRollartAthletes().empty());

    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    RollartDatabaseAPI::readAthletes();
    EXPECT_EQ(getRollartAthletes().size(), 4u);
}

// A database whose tables never end must not keep the program reading: the athletes stop at the row
// limit, the competitions, which give no row before their end, at the time limit (made short here).
TEST_F(RollartDatabase, AReadThatNeverEndsFails) {
    struct Case {
        const char* what;
        std::string sql;
        RollartReadLimits limits;
        size_t competitions;  // after the read
        size_t athletes;      // the earlier one stays when the read fails before the athletes
    };
    const Case cases[] = {
        {"endless athletes",
         std::string(kRollartCompetitionsSql) + kEndlessAthletesSql,
         {},
         kFixtureLines.size(),
         0},
        {"endless competitions",
         std::string(kEndlessCompetitionsSql) + kRollartAthletesSql,
         {std::chrono::milliseconds(200), RollartReadLimits{}.rows},
         0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedReadLimits limits(c.limits);
        std::filesystem::remove(database_);
        runSqlite(database_, c.sql);
        getRollartCompetitions().clear();
        getRollartCompetitions().append({98, "Old", "", 1});
        getRollartAthletes().clear();
        getRollartAthletes().append({99, "Old", "", ""});

        EXPECT_EQ(errorOf([&] { RollartDatabaseAPI::readAll(database_); }), kRollartDatabaseError);

        EXPECT_EQ(getRollartCompetitions().size(), c.competitions);
        EXPECT_EQ(getRollartAthletes().size(), c.athletes);
        EXPECT_FALSE(RollartDatabaseAPI::isOpen());
    }
}

// No championship has more than 100,000 athletes: that many are read, one more is taken for a table
// that never ends.
TEST_F(RollartDatabase, AthletesUpToTheRowLimitAreRead) {
    const auto athletes = [](int count) {
        return std::string(kRollartCompetitionsSql) +
               "CREATE VIEW Athletes AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE "
               "n < " +
               std::to_string(count) +
               ") SELECT n AS ID_Atleta, 'A' AS Name, '' AS Societa, '' AS Country FROM r;";
    };
    ASSERT_EQ(RollartReadLimits{}.rows, 100000u);
    runSqlite(database_, athletes(100000));
    RollartDatabaseAPI::readAll(database_);
    EXPECT_EQ(getRollartAthletes().size(), 100000u);

    std::filesystem::remove(database_);
    runSqlite(database_, athletes(100001));
    EXPECT_EQ(errorOf([&] { RollartDatabaseAPI::readAll(database_); }), kRollartDatabaseError);
    EXPECT_TRUE(getRollartAthletes().empty());
}

TEST(RollartDatabasePath, DefaultIsInTheHomeFolder) {
    const char* saved = std::getenv("HOME");
    const std::string home = saved != nullptr ? saved : "";
    setenv("HOME", "/home/judge", 1);
    const std::string path = defaultRollartDatabasePath();
    if (saved != nullptr) {
        setenv("HOME", home.c_str(), 1);
    } else {
        unsetenv("HOME");
    }

    EXPECT_EQ(path, "/home/judge/RollartSystem/rolljudge2022.s3db");
}

}  // namespace
