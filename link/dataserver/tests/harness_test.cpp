// The servers as the test tool runs them over a championship folder, read by clients written by
// others: curl for HTTP and python's json module for the bodies.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/frame.h"
#include "platform/net/tests/loopbackpeer.h"
#include "platform/sys/tests/commandoutput.h"

// Handed to posix_spawn so the child gets this process's environment.
extern char** environ;

namespace {

using namespace std::chrono_literals;

// Owns one run of the harness program. Its stdout is read through a pipe, its first line gives the
// two chosen ports, and the destructor kills it if it still runs.
class Harness {
  public:
    explicit Harness(const std::string& folder) {
        int out[2];
        if (::pipe(out) != 0) {
            return;
        }
        // The child's stdout becomes the pipe's write end, and the read end is closed in the child
        // so that only this process holds it.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // Ports 0 let the child choose its own. --write-sample makes it write the sample
        // competition into the fresh folder first, and skater 2 of part 2 is the one called.
        std::vector<std::string> args = {DATA_SERVER_HARNESS,
                                         "--folder",
                                         folder,
                                         "--competition",
                                         "DATA001B.ROL",
                                         "--tcp-port",
                                         "0",
                                         "--http-port",
                                         "0",
                                         "--part",
                                         "2",
                                         "--skater",
                                         "2",
                                         "--write-sample"};
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, DATA_SERVER_HARNESS, &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        out_ = out[0];
        // The port line is printed only after both servers started. If it never comes or cannot be
        // read, the ports stay 0, which the test rejects.
        const std::string line = readLine();
        std::sscanf(line.c_str(), "tcp %d http %d", &tcpPort_, &httpPort_);
    }

    // SIGKILL for a child still running, as after a failed test; waitpid reaps it so no zombie is
    // left.
    ~Harness() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) {
            ::close(out_);
        }
    }

    int tcpPort() const { return tcpPort_; }
    int httpPort() const { return httpPort_; }

    // Sends SIGTERM and gives the exit status; nullopt when it did not end within a few seconds.
    std::optional<int> terminate() {
        ::kill(pid_, SIGTERM);
        // 500 tries of 10 ms give the child about five seconds to stop its servers and exit.
        for (int wait = 0; wait < 500; wait++) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                // -1 when the child ended by a signal rather than by exit.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    }

  private:
    // Reads one byte at a time up to the newline, so nothing after the port line is taken. Each
    // wait for a byte is bounded by 10 s, and a time-out or end of file gives what was read so
    // far.
    std::string readLine() {
        std::string line;
        char c;
        pollfd p{out_, POLLIN, 0};
        while (::poll(&p, 1, 10000) > 0 && ::read(out_, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return line;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int tcpPort_ = 0;
    int httpPort_ = 0;
};

class DataServerHarnessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the Xs in place, so the string's own buffer is passed. Each test gets
        // its own folder, removed with everything the harness wrote into it.
        std::string pattern = (std::filesystem::temp_directory_path() / "scorvane-ds-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string folder_;
};

}  // namespace

TEST_F(DataServerHarnessTest, ServesTheCompetitionToCurlPythonAndAScoreboard) {
    Harness harness(folder_);
    ASSERT_GT(harness.httpPort(), 0);
    ASSERT_GT(harness.tcpPort(), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(harness.httpPort());

    // curl fetches the bodies (--compressed: it takes the answer's headers as they are) and python
    // reads each of them as JSON, one line per body.
    const std::string bodies = folder_ + "/body";
    // The three bodies must parse as JSON for a reader outside this code; the unknown path gives
    // {}.
    EXPECT_EQ(
        CommandOutput("curl -s -S --max-time 5 --compressed -o " + bodies + "1 " + url + "/wrg/judges -o " +
                      bodies + "2 " + url + "/wrg/order -o " + bodies + "3 " + url + "/wrg/other" +
                      " && python3 -c 'import json,sys; [print(json.loads(open(f).read())) for f in "
                      "sys.argv[1:]]' " +
                      bodies + "1 " + bodies + "2 " + bodies + "3"),
        "{'message': 'judges'}\n{'message': 'order'}\n{}\n");
    EXPECT_EQ(CommandOutput("curl -s -S --max-time 5 -o /dev/null -w '%{http_code} %{content_type}' " + url +
                            "/wrg/judges"),
              "200 text/json; charset=utf-8");
    // -d makes curl send a POST, which the server refuses with the body Bad Request and status
    // 400.
    EXPECT_EQ(CommandOutput("curl -s -S --max-time 5 -w ' %{http_code}' -d 'x=1' " + url + "/wrg/judges"),
              "Bad Request 400");

    // The scoreboard: the stored result of the free programme, the order of that part, then the
    // skater and the individual result that were announced.
    LoopbackClient scoreboard;
    ASSERT_TRUE(scoreboard.connect(harness.tcpPort()));
    // The two notifications the harness queued arrive first, one per idle time-out, before any
    // request is sent.
    EXPECT_EQ(scoreboard.readUntil("\x03"), "\x02SKA|E03S2|2|Chlo\xe9 Martin|FRA|5");
    EXPECT_EQ(scoreboard.readUntil("\x03"),
              "\x02IRS|E03S2|2|Chlo\xe9 Martin|FRA|1|57.900|28.900|29.000|5.0|1|1|1|1|1");
    scoreboard.send(makeFrame("STL?|2"));
    // Reading up to the bare STL frame gives the opening frame and all six rows, in order of
    // position.
    const auto order = scoreboard.readUntil("\x02STL\x03");
    EXPECT_EQ(order,
              "\x02STL|2\x03"
              "\x02STL|6|Sara Lind|SWE|1\x03"
              "\x02STL|5|Mia Keller|SUI|2\x03"
              "\x02STL|4|Lucia Moreno|ESP|3\x03"
              "\x02STL|3|Giulia Rossi|ITA|4\x03"
              "\x02STL|2|Chlo\xe9 Martin|FRA|5\x03"
              "\x02STL|1|Anna Brandt|GER|6\x03");
    scoreboard.send(makeFrame("RES?|2"));
    const auto result = scoreboard.readUntil("\x02RES\x03");
    ASSERT_TRUE(result);
    // The winner first: 28.9 + 29.0 points, first place by all five judges.
    const std::string first =
        "\x02RES|2\x03\x02RES|2|Chlo\xe9 Martin|FRA|1|57.900|28.900|29.000|5.0|1|1|1|1|1\x03";
    // Only the opening frame and the first row are compared.
    EXPECT_EQ(result->substr(0, first.size()), first);
    // SIGTERM is taken by the harness's sigwait, so it stops its servers and returns 0.
    EXPECT_EQ(harness.terminate(), 0);
}
