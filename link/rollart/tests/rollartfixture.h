#pragma once
// RollArt databases for the tests, made with the sqlite3 tool in a folder of the test's own.
#include <string>

#include "link/rollart/rollartdatabase.h"

// A fresh folder, removed with everything in it at the end of the test.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Runs the statements with the sqlite3 tool on the database file (created when missing); aborts the
// test program when the tool fails, since every test after it would be meaningless.
void runSqlite(const std::string& database, const std::string& sql);

// The competitions' table: several segments per competition, one competition without segments,
// NULL texts, names outside ASCII and a name and place wider than their columns.
extern const char* const kRollartCompetitionsSql;
// The athletes' table: names outside ASCII and outside Windows-1252, NULL texts.
extern const char* const kRollartAthletesSql;

// Tables that never end, as views that recurse for ever: the athletes give rows without end; the
// competitions give none, since their grouping waits for an end that never comes.
extern const char* const kEndlessAthletesSql;
extern const char* const kEndlessCompetitionsSql;

// The read limits for the life of the object; the earlier ones come back at its end.
class ScopedReadLimits {
  public:
    explicit ScopedReadLimits(const RollartReadLimits& limits) : saved_(RollartDatabaseAPI::readLimits()) {
        RollartDatabaseAPI::setReadLimits(limits);
    }
    ~ScopedReadLimits() { RollartDatabaseAPI::setReadLimits(saved_); }
    ScopedReadLimits(const ScopedReadLimits&) = delete;
    ScopedReadLimits& operator=(const ScopedReadLimits&) = delete;

  private:
    RollartReadLimits saved_;
};
