/*
 * Reads competitions and athletes from another system's SQLite file into the shared RollArt lists.
 * One process-wide connection is opened read-only. readList runs a query under a time deadline and
 * a row cap taken from the current read limits, and hands the records to the list only once all
 * have been read. readAll opens the file, reads both lists and closes the connection even when a
 * step throws. Each failure is printed to the debug output and thrown as a runtime_error carrying
 * kRollartDatabaseError.
 */
#include "link/rollart/rollartdatabase.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "link/rollart/rollartrecords.h"
#include "platform/sys/debug.h"
#include "platform/text/codepage.h"

namespace {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// While the file is locked by another process, SQLite retries for this long before a step fails as
// busy.
constexpr int kBusyTimeoutMs = 2000;

// Segments counts the non-NULL ID_Segment values of each group.
constexpr const char* kCompetitionQuery =
    "select ID_GaraParams, Name, Place, count(ID_Segment) as Segments from GaraParams "
    "group by ID_GaraParams, Name, Place order by ID_GaraParams";
constexpr const char* kAthleteQuery = "select ID_Atleta, Name, Societa, Country from Athletes";

Database& connection() {
    static Database db;
    return db;
}

RollartReadLimits& currentReadLimits() {
    static RollartReadLimits limits;
    return limits;
}

// How many virtual-machine steps of the database pass between two looks at the clock.
constexpr int kProgressSteps = 1000;

// Stops a statement of the connection once its time is up; the step then fails as interrupted.
class ReadDeadline {
  public:
    ReadDeadline(sqlite3* db, std::chrono::milliseconds time)
        : db_(db), end_(std::chrono::steady_clock::now() + time) {
        // SQLite calls passed every kProgressSteps steps; a nonzero return interrupts the running
        // statement.
        sqlite3_progress_handler(db_, kProgressSteps, &ReadDeadline::passed, this);
    }
    // Removes the handler, so it is never called with this object after it is gone.
    ~ReadDeadline() { sqlite3_progress_handler(db_, 0, nullptr, nullptr); }
    ReadDeadline(const ReadDeadline&) = delete;
    ReadDeadline& operator=(const ReadDeadline&) = delete;

  private:
    static int passed(void* self) {
        return std::chrono::steady_clock::now() >= static_cast<ReadDeadline*>(self)->end_ ? 1 : 0;
    }

    sqlite3* db_;
    std::chrono::steady_clock::time_point end_;
};

[[noreturn]] void fail(const char* step, sqlite3* db) {
    DebugPrintf("RollArt database: %s failed: %s\n", step,
                db != nullptr ? sqlite3_errmsg(db) : "no connection");
    // The detailed message goes only to the debug output; callers always see the same fixed text.
    throw std::runtime_error(kRollartDatabaseError);
}

// A NULL column reads as an empty text.
std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// Steps the whole query before the list sees any of it, so that a failure leaves the list empty. A
// table that never ends (a view that recurses for ever) is stopped by the read limits.
template <class Record, class MakeRecord>
void readList(RollartList<Record>& list, const char* query, MakeRecord makeRecord) {
    list.clear();
    sqlite3* db = connection().get();
    if (db == nullptr) {
        fail("read", nullptr);
    }
    // Copied once, so a change to the limits during the read does not apply to this query.
    const RollartReadLimits limits = currentReadLimits();
    const ReadDeadline deadline(db, limits.time);
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(db, query, -1, &raw, nullptr);
    // Owned at once, so the statement is finalized on every path, including the throws below.
    Statement statement(raw);
    if (prepared != SQLITE_OK) {
        fail("prepare", db);
    }
    std::vector<Record> records;
    for (;;) {
        const int step = sqlite3_step(statement.get());
        if (step == SQLITE_DONE) {
            break;
        }
        if (step != SQLITE_ROW) {
            fail(step == SQLITE_INTERRUPT ? "step (time is up)" : "step", db);
        }
        // Checked before adding, so a limit of 100 reads exactly 100 rows and fails on a 101st.
        if (records.size() == limits.rows) {
            fail("step (too many rows)", db);
        }
        records.push_back(makeRecord(statement.get()));
    }
    list.assign(std::move(records));
}

}  // namespace

std::string defaultRollartDatabasePath() {
    std::string home;
    if (const char* value = std::getenv("HOME"); value != nullptr) {
        home = value;
    }
    // Falls back to the password database when HOME is unset or empty; if both fail, the path
    // starts at "/RollartSystem".
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
            home = pw->pw_dir;
        }
    }
    return home + "/RollartSystem/rolljudge2022.s3db";
}

void RollartDatabaseAPI::openDatabase(const std::string& path) {
    // Closing first means a failed open leaves no connection rather than the previous one.
    closeDatabase();
    sqlite3* raw = nullptr;
    // Read only and without SQLITE_OPEN_CREATE: a missing file is an error, not a new empty database
    // in the other system's folder.
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Owns the handle even on failure, since SQLite may return one with an error: fail reads its
    // message, then the unwinding closes it.
    Database db(raw);
    if (opened != SQLITE_OK) {
        fail("open", raw);
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    connection() = std::move(db);
}

void RollartDatabaseAPI::readCompetitions() {
    readList(getRollartCompetitions(), kCompetitionQuery, [](sqlite3_stmt* row) {
        RollartCompetition competition;
        competition.id = sqlite3_column_int(row, 0);
        competition.name = columnText(row, 1);
        competition.place = columnText(row, 2);
        competition.segments = sqlite3_column_int(row, 3);
        return competition;
    });
}

void RollartDatabaseAPI::readAthletes() {
    readList(getRollartAthletes(), kAthleteQuery, [](sqlite3_stmt* row) {
        RollartAthlete athlete;
        athlete.id = sqlite3_column_int(row, 0);
        // Only the name is converted to CP1252; club and country are kept as read.
        athlete.name = utf8ToCp1252(columnText(row, 1));
        athlete.club = columnText(row, 2);
        athlete.country = columnText(row, 3);
        return athlete;
    });
}

void RollartDatabaseAPI::closeDatabase() {
    connection().reset();
}

bool RollartDatabaseAPI::isOpen() {
    return connection() != nullptr;
}

void RollartDatabaseAPI::setReadLimits(const RollartReadLimits& limits) {
    currentReadLimits() = limits;
}

RollartReadLimits RollartDatabaseAPI::readLimits() {
    return currentReadLimits();
}

void RollartDatabaseAPI::readAll(const std::string& path) {
    struct CloseAtEnd {
        // Closes on the way out even when a read throws, so readAll never leaves a connection
        // open.
        ~CloseAtEnd() { closeDatabase(); }
    } closeAtEnd;
    openDatabase(path);
    readCompetitions();
    readAthletes();
}
