// The whole program in a child process, offscreen: start-up with its traces, the championship
// folder, ROLLER.INI, and ROLLER.STS written when the program ends.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/scorvanemain.h"
#include "ui/scripteduiservices.h"

namespace fs = std::filesystem;

namespace {

// What the parent collects from one child run of the program.
struct RunResult {
    // Stays -1 until waitpid fills it; a child ended by a signal gets 128 plus the signal number.
    int exitCode = -1;
    std::string trace;  // what the program wrote to the terminal (stderr)
    std::string boxes;  // the message boxes it showed, "caption|text" per line
};

// Each test gets a temporary root with home, cwd and runtime folders. env_ lists the variables the
// child sets before it starts the program.
class RunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "scorvane-run-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "cwd");
        fs::create_directories(root_ / "runtime");
        // Qt expects the runtime folder to be owner-only (0700); other permissions make it print a
        // warning, which would land in the trace.
        fs::permissions(root_ / "runtime", fs::perms::owner_all);
        // docs and rollerhome are not created here, so a test can see whether the program creates
        // its folders. The offscreen platform lets the program run without a display.
        env_ = {
            {"HOME", (root_ / "home").string()},
            {"XDG_DOCUMENTS_DIR", (root_ / "docs").string()},
            {"XDG_CONFIG_HOME", (root_ / "home" / ".config").string()},
            {"XDG_RUNTIME_DIR", (root_ / "runtime").string()},
            {"ROLLER_HOME", (root_ / "rollerhome").string()},
            {"QT_QPA_PLATFORM", "offscreen"},
            {"QT_QPA_PLATFORMTHEME", ""},
            {"LC_ALL", "C.UTF-8"},
        };
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    RunResult run(std::vector<std::string> args, TRunSettings settings = {0, true, {}, {}}) {
        int errPipe[2];
        int boxPipe[2];
        // The pipes are made before fork so the child inherits both write ends.
        EXPECT_EQ(pipe(errPipe), 0);
        EXPECT_EQ(pipe(boxPipe), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(errPipe[0]);
            close(boxPipe[0]);
            // stdout and stderr both go to the same pipe, so the trace holds both streams.
            dup2(errPipe[1], 2);
            dup2(errPipe[1], 1);
            if (chdir((root_ / "cwd").c_str()) != 0) {
                // Exit codes 90 and 91 mark a failure in the child's own setup rather than in the
                // program.
                _exit(90);
            }
            for (const auto& [name, value] : env_) {
                // A value of "\x01" means the variable is removed instead of set.
                if (value == "\x01") {
                    unsetenv(name.c_str());
                } else {
                    setenv(name.c_str(), value.c_str(), 1);
                }
            }
            // The program name becomes argv[0] and counts in argc; argv points into args, which
            // stays alive until the child exits.
            args.insert(args.begin(), "scorvane");
            std::vector<char*> argv;
            for (std::string& a : args) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            int argc = static_cast<int>(args.size());
            int rc = 0;
            {
                // The shown boxes are read while ui still exists and sent as "caption|text" lines
                // before the process ends.
                TScriptedUiServices ui;  // any box gets the safe answer and is reported
                rc = ScorvaneMain(argc, argv.data(), settings);
                std::string lines;
                for (const auto& shown : ui.shown()) {
                    lines += shown.caption.toStdString() + "|" + shown.text.toStdString() + "\n";
                }
                if (write(boxPipe[1], lines.data(), lines.size()) < 0) {
                    rc = 91;
                }
            }
            std::exit(rc);  // the static objects go as at a normal end: ROLLER.STS is written
        }
        // The parent closes its write ends; otherwise read would never see end of file after the
        // child exits.
        close(errPipe[1]);
        close(boxPipe[1]);
        RunResult result;
        // The pipes are drained one after the other, and each drain ends when the child's write
        // end closes.
        result.trace = drain(errPipe[0], pid);
        result.boxes = drain(boxPipe[0], pid);
        int status = 0;
        waitpid(pid, &status, 0);
        // For example, a child killed by SIGKILL after the timeout reports 137.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return result;
    }

    // Reads until the child closes the pipe; a child that hangs is killed after a minute.
    static std::string drain(int fd, pid_t pid) {
        std::string out;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        char buffer[4096];
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            // A 200 ms poll timeout lets the deadline be checked even when no output arrives.
            const int ready = poll(&p, 1, 200);
            if (ready > 0) {
                const ssize_t n = read(fd, buffer, sizeof buffer);
                // 0 means every write end is closed; a read error ends the loop as well.
                if (n <= 0) {
                    break;
                }
                out.append(buffer, static_cast<size_t>(n));
            }
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                ADD_FAILURE() << "the program did not end";
                break;
            }
        }
        close(fd);
        return out;
    }

    fs::path root_;
    std::map<std::string, std::string> env_;
};

// True when part occurs anywhere in text.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST_F(RunTest, WithoutDebugNothingReachesTheTerminal) {
    const RunResult r = run({});
    EXPECT_EQ(r.exitCode, 0);
    // Without -d, the program writes nothing to stdout or stderr and shows no boxes.
    EXPECT_EQ(r.trace, "");
    EXPECT_EQ(r.boxes, "");
    EXPECT_TRUE(fs::is_directory(root_ / "docs" / "roller"));  // created level by level
    // ROLLER.STS appears in the working folder, which was set by chdir in the child.
    EXPECT_TRUE(fs::exists(root_ / "cwd" / "ROLLER.STS"));
}

TEST_F(RunTest, DebugTraceInStartUpOrder) {
    // -d turns the trace on; "word" is a non-option argument that the trace reports first.
    const RunResult r = run({"-d", "word"});
    EXPECT_EQ(r.exitCode, 0);
    const std::vector<std::string> inOrder = {
        "non-option ARGV-elements: word \n",
        "Hallo, this is the Console window of Scorvane!\n",
        "Version:  ",
        "Roller home: " + (root_ / "docs" / "roller").string() + "\n",
        "Execute [rc=1]\n",
        "CScorvane::WinMain: Home " + (root_ / "docs" / "roller").string() + "\n",
    };
    // Each line is searched from the end of the previous match, so a line that is present but out
    // of order fails; for the version line only its prefix is checked.
    size_t at = 0;
    for (const std::string& line : inOrder) {
        const size_t found = r.trace.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << r.trace;
        at = found + line.size();
    }
}

TEST_F(RunTest, AMissingDocumentsFolderIsReportedAndTheProgramEnds) {
    // The lookup supplied here returns no folder.
    TRunSettings settings{0, false, [] { return std::optional<std::string>(); }, {}};
    const RunResult r = run({}, settings);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.boxes, "Error|Can't get Scorvane Data Directory\n");
    EXPECT_TRUE(fs::exists(root_ / "cwd" / "ROLLER.STS"));
    // The program ends normally with exit code 0 before it creates docs/roller.
    EXPECT_FALSE(fs::exists(root_ / "docs" / "roller"));
}

TEST_F(RunTest, RollerIniIsFoundThroughRollerHome) {
    fs::create_directories(root_ / "rollerhome");
    // The INI file is written with CRLF line ends.
    std::ofstream(root_ / "rollerhome" / "ROLLER.INI") << "[output]\r\npreskip = 7; header = off;\r\n";
    const RunResult r = run({"-d"});
    EXPECT_EQ(r.exitCode, 0);
    // The trace names the INI path found under ROLLER_HOME.
    EXPECT_TRUE(contains(r.trace, "LocateFile: " + (root_ / "rollerhome" / "ROLLER.INI").string()))
        << r.trace;
    EXPECT_EQ(r.boxes, "");
}

TEST_F(RunTest, AnErrorThatEndsStartUpIsShownAndGivesExitCodeOne) {
    TRunSettings settings{
        0, true, []() -> std::optional<std::string> { throw std::runtime_error("folder lookup broke"); }, {}};
    const RunResult r = run({}, settings);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.boxes, "Error|folder lookup broke\n");
    EXPECT_TRUE(fs::exists(root_ / "cwd" / "ROLLER.STS"));
}

// A rehearsal or test fixes the draws with SCORVANE_DRAW_SEED; anything but a whole number that
// fits the generator's seed leaves the clock in charge.
TEST(RunSettings, TheDrawSeedComesFromTheEnvironmentOnlyWhenItIsAWholeNumber) {
    // Each environment value paired with the seed expected from it, or none.
    const struct {
        const char* value;
        std::optional<uint32_t> seed;
    } cases[] = {
        {nullptr, std::nullopt},
        {"4711", 4711u},
        {"0", 0u},
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"12ab", std::nullopt},
        {" 7", std::nullopt},
    };
    for (const auto& c : cases) {
        // A null value stands for an unset variable.
        if (c.value != nullptr) {
            setenv("SCORVANE_DRAW_SEED", c.value, 1);
        } else {
            unsetenv("SCORVANE_DRAW_SEED");
        }
        EXPECT_EQ(RunSettingsFromEnvironment().drawSeed, c.seed) << (c.value ? c.value : "(unset)");
    }
    // Removed afterwards so that later tests in the same process start without it.
    unsetenv("SCORVANE_DRAW_SEED");
}
