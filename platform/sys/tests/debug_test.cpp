/*
 * Tests the debug trace: DebugPrintf writes nothing and returns 0 until EnableDebugOutput, then
 * writes the whole text and returns its length, and lines from several threads come out whole. The
 * fixture resets the trace, then sends it into a temporary file through its descriptor, and
 * captured reads that file back from the start.
 */
#include "platform/sys/debug.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Captures the trace into a temporary file for the life of the fixture.
class DebugOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        // SilentUntilEnabled needs the trace off at the start, so state left by another test is
        // cleared first.
        ResetDebugOutputForTests();
        file_ = std::tmpfile();
        ASSERT_NE(file_, nullptr);
        SetDebugOutputFd(fileno(file_));
    }
    void TearDown() override {
        // Reset before fclose so the trace stops using the descriptor about to close.
        ResetDebugOutputForTests();
        std::fclose(file_);
    }
    std::string captured() {
        std::string text;
        // Reading always starts at the beginning, so captured returns everything written so far.
        std::rewind(file_);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
            text.append(buffer, n);
        }
        return text;
    }
    FILE* file_ = nullptr;
};

}  // namespace

TEST_F(DebugOutput, SilentUntilEnabled) {
    EXPECT_EQ(DebugPrintf("hidden %d\n", 1), 0);
    EXPECT_EQ(captured(), "");
    EnableDebugOutput();
    // 8 is the length of "shown 2\n".
    EXPECT_EQ(DebugPrintf("shown %d\n", 2), 8);
    EXPECT_EQ(captured(), "shown 2\n");
}

TEST_F(DebugOutput, LongTextsAreNotCut) {
    EnableDebugOutput();
    const std::string longText(3000, 'x');
    EXPECT_EQ(DebugPrintf("%s|", longText.c_str()), 3001);
    EXPECT_EQ(captured(), longText + "|");
}

TEST_F(DebugOutput, LinesOfSeveralThreadsDoNotMix) {
    EnableDebugOutput();
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            const std::string body(60, static_cast<char>('a' + t));
            for (int i = 0; i < kLines; ++i) {
                DebugPrintf("T%d:%s\n", t, body.c_str());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::istringstream lines(captured());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        // 63 = "T", the digit, ":" and 60 letters; a line mixed from two threads would differ in
        // length or letters.
        ASSERT_EQ(line.size(), 63u) << line;
        const char letter = static_cast<char>('a' + (line[1] - '0'));
        EXPECT_EQ(line.substr(3), std::string(60, letter));
        ++count;
    }
    EXPECT_EQ(count, kThreads * kLines);
}
