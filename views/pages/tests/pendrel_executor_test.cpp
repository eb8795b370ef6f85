/*
 * Checks the launcher's argument vector, and that the started thread runs the fake launcher with
 * only descriptors 0 to 2 open. It also checks what spawnClosedAndWait reports for a missing
 * program, an empty vector and an exit code.
 */
#include "views/pages/pendrel_executor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "model/competition/tests/competition_fixture.h"
#include "views/pages/tests/pendrel_record.h"

namespace fs = std::filesystem;

namespace {

TEST(PendrelExecutor, ArgumentVectorIsTheProgramAndTheScriptAsOneArgument) {
    EXPECT_EQ(pendrelArguments("/opt/scorvane", "/home/op/My Cup 2024/roller.sod"),
              (std::vector<std::string>{"/opt/scorvane/pendrel", "/home/op/My Cup 2024/roller.sod"}));
    // A relative folder could start with '-' and be read as an option: it is made absolute.
    const std::vector<std::string> relative = pendrelArguments("/opt/scorvane", "-d cup/roller.sod");
    ASSERT_EQ(relative.size(), 2u);
    EXPECT_EQ(relative[1], (fs::current_path() / "-d cup/roller.sod").string());
}

TEST(PendrelExecutor, RunsTheLauncherOnItsThreadWithNothingButTheStandardDescriptors) {
    TempFolder temp;
    const fs::path folder = fs::path(temp.path()) / "Spring Cup \"A\" 2024";
    fs::create_directories(folder);
    const std::string script = (folder / "roller.sod").string();
    std::ofstream(script) << "end .\n";
    // A descriptor the program holds without close-on-exec must not reach the launcher.
    const int inherited = open(script.c_str(), O_RDONLY);
    ASSERT_GE(inherited, 3);

    ASSERT_TRUE(startPendrelExecutor(script, FAKE_PENDREL_DIR));
    const std::optional<PendrelRecord> record = waitForPendrelRecord(folder);
    // Closed only after the record is read, so the descriptor is open for the whole time the
    // launcher runs.
    close(inherited);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->args, std::vector<std::string>{script});
    EXPECT_EQ(record->fds, "0 1 2");
    EXPECT_TRUE(record->executorThread);
}

TEST(PendrelExecutor, AMissingLauncherIsNotStarted) {
    int status = 0;
    EXPECT_FALSE(spawnClosedAndWait({"/nonexistent/folder/pendrel", "x.sod"}, status));
    EXPECT_FALSE(spawnClosedAndWait({}, status));
    // /bin/sh ending with exit 7 must count as started, and its status must come back as 7.
    ASSERT_TRUE(spawnClosedAndWait({"/bin/sh", "-c", "exit 7"}, status));
    EXPECT_EQ(status, 7);
}

}  // namespace
