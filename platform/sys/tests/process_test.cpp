#include "platform/sys/process.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(Process, ExecuteAndWaitReportsOnlyWhetherTheProgramStarted) {
    EXPECT_EQ(ExecuteAndWait({"/bin/true"}), 0);
    EXPECT_EQ(ExecuteAndWait({"/bin/false"}), 0);  // ran: its exit status is not reported
    EXPECT_EQ(ExecuteAndWait({"/nonexistent/Run_Version_Update"}), 1);
    EXPECT_EQ(ExecuteAndWait({}), 1);
}

TEST(Process, RunAndWaitPassesArgumentsWithoutAShell) {
    const auto marker = std::filesystem::temp_directory_path() / "scorvane proc; touch injected";
    std::filesystem::remove(marker);
    int status = -1;
    // The semicolon is part of the file name, not a second command.
    ASSERT_TRUE(RunAndWait({"touch", marker.string()}, status));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::exists(marker));
    std::filesystem::remove(marker);

    ASSERT_TRUE(RunAndWait({"sh", "-c", "exit 7"}, status));
    EXPECT_EQ(status, 7);
}
