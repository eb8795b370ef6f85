/*
 * Runs the rollart_dump tool as a separate process on fixture databases and checks its exit code,
 * standard output and standard error byte for byte. runDump spawns the tool with both outputs sent
 * to files in the test's scratch folder, waits for it and reads the files back. One test compares
 * a good database with the full expected listing; the other checks that a missing file and
 * athletes without end both give exit code 1, the error line and no output.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>

#include "link/rollart/tests/rollartfixture.h"

// Passed to posix_spawn so the tool inherits the test's own environment.
extern char** environ;

namespace {

struct DumpRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tool's path comes from ROLLART_DUMP_PATH. When the spawn fails, or the tool ends by a
// signal, exitCode stays -1, and out and err are read from whatever the files hold.
DumpRun runDump(const ScratchFolder& folder, const std::string& database) {
    const std::string out = folder.file("dump.out");
    const std::string err = folder.file("dump.err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's descriptors 1 and 2 are opened on the files and truncated, so a run never sees
    // an earlier run's output in the same folder.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string tool = ROLLART_DUMP_PATH;
    std::string argument = database;
    char* argv[] = {tool.data(), argument.data(), nullptr};
    pid_t pid = 0;
    DumpRun run;
    if (posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = fileText(out);
    run.err = fileText(err);
    return run;
}

TEST(RollartDump, PrintsCompetitionLinesThenAthletesAsUtf8) {
    ScratchFolder folder;
    const std::string database = folder.file("rolljudge.s3db");
    runSqlite(database, std::string(kRollartCompetitionsSql) + kRollartAthletesSql);

    const DumpRun run = runDump(folder, database);

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "0001 Jeunesse Hommes          Lyon                 02\n"
              "0002 Kür Damen               Göttingen           00\n"
              "0003 Senior Ladies            Calais               03\n"
              "0004 Championnat Régional Juniors Villeneuve-sur-Lot Sud 01\n"
              "12345                                               01\n"
              "10\tJürgen ?ukasz\tRSC Köln\tGER\n"
              "11\t\t\t\n"
              "12\tZoë ? Smith\tClub\tGBR\n"
              "13\tAnne Roux\tPatin Club Nîmes\tFRA\n");
}

// A missing file, and athletes without end, which the dump stops at the row limit instead of reading
// until memory runs out.
TEST(RollartDump, FailurePrintsTheErrorAndExitsWithOne) {
    struct Case {
        const char* what;
        const char* sql;  // nullptr: no database at all
    };
    const std::string endless = std::string(kRollartCompetitionsSql) + kEndlessAthletesSql;
    // The endless SQL lives in a named string so that the c_str pointer stored in cases stays
    // valid through the loop.
    const Case cases[] = {{"missing file", nullptr}, {"endless athletes", endless.c_str()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder per case, so the missing-file case finds no database left by the case
        // before it.
        ScratchFolder folder;
        const std::string database = folder.file("rolljudge.s3db");
        if (c.sql != nullptr) {
            runSqlite(database, c.sql);
        }

        const DumpRun run = runDump(folder, database);

        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "Can not open rollart database!\n");
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
