/*
 * Builds the test fixtures: a temporary folder per object, made with mkdtemp and removed
 * recursively at destruction; databases written by running the external sqlite3 tool; and the SQL
 * texts the tests load.
 */
#include "link/rollart/tests/rollartfixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/sys/process.h"

ScratchFolder::ScratchFolder() {
    // mkdtemp replaces the six X's in place, so the template has to be a writable array.
    char folder[] = "/tmp/rollarttestXXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        std::abort();
    }
    path_ = folder;
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void runSqlite(const std::string& database, const std::string& sql) {
    int status = -1;
    // A failed launch and a nonzero exit both abort the whole test program.
    if (!RunAndWait({"sqlite3", database, sql}, status) || status != 0) {
        std::fprintf(stderr, "sqlite3 could not make the fixture %s (status %d)\n", database.c_str(), status);
        std::abort();
    }
}

// Rows are out of id order and repeat a competition once per segment; the expected lines show
// segments as the count of non-NULL ID_Segment values: three rows of id 3 give 03, the NULL row of
// id 2 gives 00, the single segment 7 of id 12345 gives 01.
const char* const kRollartCompetitionsSql =
    "CREATE TABLE GaraParams(ID_GaraParams INTEGER, Name TEXT, Place TEXT, ID_Segment INTEGER);"
    "INSERT INTO GaraParams VALUES"
    " (3, 'Senior Ladies', 'Calais', 1), (3, 'Senior Ladies', 'Calais', 2), (3, 'Senior Ladies', 'Calais', "
    "3),"
    " (1, 'Jeunesse Hommes', 'Lyon', 1), (1, 'Jeunesse Hommes', 'Lyon', 2),"
    " (2, 'Kür Damen', 'Göttingen', NULL),"
    " (12345, NULL, NULL, 7),"
    " (4, 'Championnat Régional Juniors', 'Villeneuve-sur-Lot Sud', 1);";

const char* const kRollartAthletesSql =
    "CREATE TABLE Athletes(ID_Atleta INTEGER, Name TEXT, Societa TEXT, Country TEXT);"
    "INSERT INTO Athletes VALUES"
    " (10, 'Jürgen Łukasz', 'RSC Köln', 'GER'),"
    " (11, NULL, NULL, NULL),"
    " (12, 'Zoë 😀 Smith', 'Club', 'GBR'),"
    " (13, 'Anne Roux', 'Patin Club Nîmes', 'FRA');";

const char* const kEndlessAthletesSql =
    "CREATE VIEW Athletes AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r)"
    " SELECT n AS ID_Atleta, 'Skater ' || n AS Name, 'Club' AS Societa, 'ITA' AS Country FROM r;";

const char* const kEndlessCompetitionsSql =
    "CREATE VIEW GaraParams AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r)"
    " SELECT n AS ID_GaraParams, 'Cup' AS Name, 'Town' AS Place, 1 AS ID_Segment FROM r;";
