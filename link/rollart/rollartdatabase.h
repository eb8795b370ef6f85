#pragma once
// Read access to the RollArt judging system's database, an SQLite file that the other system keeps and
// owns: the program opens it read only, never creates it, reads two tables and writes nothing.
#include <chrono>
#include <cstddef>
#include <string>

// The setting that names the database file, and its default.
inline constexpr const char* kRollartDatabaseSetting = "Rollart/DatabaseFile";
// $HOME/RollartSystem/rolljudge2022.s3db
std::string defaultRollartDatabasePath();

// The one text of every failure of the database access: open, prepare, a step that neither gives a
// row nor ends the statement (a locked or damaged file must never pass for a short list), or a read
// beyond its limits.
inline constexpr const char* kRollartDatabaseError = "Can not open rollart database!";

// What one read may take before it is taken for a database that never ends (a view that recurses for
// ever) and fails: more time than any RollArt database needs, more rows than any championship has.
struct RollartReadLimits {
    std::chrono::milliseconds time{5000};
    std::size_t rows = 100000;
};

// One connection in the program at a time, used by one thread at a time. Every failure throws
// std::runtime_error with kRollartDatabaseError.
class RollartDatabaseAPI {
  public:
    // Opens the file read only (closing a connection still held first); waits up to 2 s for a lock.
    static void openDatabase(const std::string& path);
    // Each read empties its program-wide list, then fills it. A failed read leaves the list empty,
    // never partly filled.
    static void readCompetitions();
    static void readAthletes();
    // Closes the connection when one is held.
    static void closeDatabase();
    static bool isOpen();
    // The limits of every read from now on; RollartReadLimits{} until set.
    static void setReadLimits(const RollartReadLimits& limits);
    static RollartReadLimits readLimits();

    // The whole exchange the synchronisation dialog makes: open, read the competitions, read the
    // athletes, close. The connection is closed again whichever way it ends.
    static void readAll(const std::string& path);
};
