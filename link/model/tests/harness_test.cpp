// remote_harness as a program: a championship folder, a fake judging server here, and the log it prints.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "link/model/tests/championshipfixture.h"
#include "model/competition/competition.h"
#include "model/file/driver.h"
#include "platform/net/tests/loopbackpeer.h"

// The test's own environment is handed to the spawned harness.
extern char** environ;

namespace {

using namespace std::chrono_literals;

// The harness started with its output going to files, waited for at most ten seconds.
class HarnessRun {
  public:
    // Builds argv from the harness path and the arguments; the char pointers point into argv's
    // strings, which outlive the spawn call. Standard output and error go to files truncated on
    // each run, and a failed spawn leaves pid_ at -1.
    HarnessRun(const TempFolder& folder, const std::vector<std::string>& arguments)
        : out_(folder.file("harness.out")), err_(folder.file("harness.err")) {
        std::vector<std::string> argv = {REMOTE_HARNESS_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> pointers;
        for (std::string& argument : argv) {
            pointers.push_back(argument.data());
        }
        pointers.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, pointers.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    // A harness still running, as after a failed assertion, is killed and reaped, so no process
    // outlives the test.
    ~HarnessRun() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }

    // The exit status, or -1 when the program had to be killed.
    int wait() {
        // Polls without blocking every 20 ms; a normal exit clears pid_ so the destructor leaves
        // it alone, while an exit by signal gives -1. On timeout pid_ stays set and the destructor
        // kills it.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
    std::string out() const { return fileBytes(out_); }
    std::string err() const { return fileBytes(err_); }

  private:
    std::string out_, err_;
    pid_t pid_ = -1;
};

TEST(RemoteHarness, DrivesACompetitionThroughTheRealAdaptorUntilTheServerCloses) {
    TempFolder folder;
    CompetitionSetup setup;
    setup.name = "Cup, Z\xFCrich";
    // Index 2 is the file DATA002B.ROL named on the command line below.
    const std::string path = writeCompetitionFile(folder.path(), 2, setup);
    LoopbackPeer server;
    HarnessRun run(
        folder, {"--folder", folder.path(), "--competition", "DATA002B.ROL", "--host", "127.0.0.1", "--port",
                 std::to_string(server.port()), "--controller", "2", "--utf8", "0", "--escape", "0"});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(server.accept(10000)) << run.err();
    server.sendLine("WHO?");
    EXPECT_EQ(server.readLine(), "ID-SCVN");
    server.sendLine("EVENTS_REQ");
    EXPECT_EQ(server.readLine(), "EVENTS_START");
    // Neither option: the Windows-1252 byte and the comma as they are.
    EXPECT_EQ(server.readLine(), "EVENTS_ITEM,1,Cup, Z\xFCrich Freeskating Short Programme");
    EXPECT_EQ(server.readLine(), "EVENTS_ITEM,2,Cup, Z\xFCrich Freeskating Long Programme");
    EXPECT_EQ(server.readLine(), "EVENTS_END");
    server.sendLine("AMARKS,1,3,1,5,5,5");
    EXPECT_EQ(server.readLine(), "ACCEPT_A,1,3,0");
    server.sendLine("BMARKS,1,3,4,4.5,4");
    EXPECT_EQ(server.readLine(), "ACCEPT_B,1,3,1");
    // Closing the connection is what lets the harness exit with status 0.
    server.closeConnection();
    EXPECT_EQ(run.wait(), 0) << run.err();

    const std::string out = run.out();
    EXPECT_NE(out.find("[2] Connected to 127.0.0.1:" + std::to_string(server.port()) + "\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("[2] SEND: ACCEPT_B,1,3,1\n"), std::string::npos) << out;
    // The map holds the name in UTF-8 even though the lines were sent in Windows-1252.
    EXPECT_NE(
        fileBytes(folder.file("remctrl.xml")).find("<competition-name>Cup, Z\xC3\xBCrich</competition-name>"),
        std::string::npos);
    // The competition is loaded again from disk, so the check below sees what the harness saved
    // and not what it held in memory.
    _Competition saved;
    saved.setCompFileName(path.c_str());
    ASSERT_EQ(saved.load(), ROLDRV_OK);
    tsMarkLine marks;
    getShortMarkLineB(&competitorsOf(saved)[2], &marks);
    EXPECT_EQ(marks.Marks[1], 45);
}

TEST(RemoteHarness, RefusesWhatItCannotSetUp) {
    TempFolder folder;
    writeCompetitionFile(folder.path(), 0, CompetitionSetup{});
    LoopbackPeer server;
    const std::string port = std::to_string(server.port());
    {
        // Without --competition the harness prints its usage and exits with 2.
        HarnessRun run(folder, {"--folder", folder.path(), "--host", "127.0.0.1", "--port", port});
        EXPECT_EQ(run.wait(), 2);
        EXPECT_NE(run.err().find("usage: remote_harness"), std::string::npos);
    }
    {
        // Only DATA000B.ROL exists in the folder, so this load fails with exit status 1.
        HarnessRun run(folder, {"--folder", folder.path(), "--competition", "DATA009B.ROL", "--host",
                                "127.0.0.1", "--port", port});
        EXPECT_EQ(run.wait(), 1);
        EXPECT_NE(run.err().find("can't load"), std::string::npos) << run.err();
    }
    // A cut-off map makes the harness stop with a parse error at its first line.
    writeBytes(folder.file("remctrl.xml"), "<events><entity>");
    {
        HarnessRun run(folder, {"--folder", folder.path(), "--competition", "DATA000B.ROL", "--host",
                                "127.0.0.1", "--port", port});
        EXPECT_EQ(run.wait(), 1);
        EXPECT_NE(run.err().find("Parse error at line 1:"), std::string::npos) << run.err();
    }
    // The refused map is left exactly as it was written.
    EXPECT_EQ(fileBytes(folder.file("remctrl.xml")), "<events><entity>");
}

}  // namespace
