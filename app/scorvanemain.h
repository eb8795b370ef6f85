#pragma once
// The whole program run: start-up behind the splash, the message loop, shut-down.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct TRunSettings {
    // Percentage of the splash's fixed waits (100: as shown to the operator; 0: none).
    int splashPacing = 100;
    // Ends the message loop as soon as it starts (for tests of the whole start-up and shut-down).
    bool quitWhenLoopStarts = false;
    // Where the default championship folder comes from (GetDataDirectory when empty).
    std::function<std::optional<std::string>()> dataDirectory;
    // The draws' generator seed; without one it is seeded from the clock. A fixed seed repeats
    // every draw of a run, for rehearsals and tests.
    std::optional<uint32_t> drawSeed;
};

// The splash pacing from the environment variable SCORVANE_SPLASH_PACING (a percentage), else 100;
// the draw seed from SCORVANE_DRAW_SEED when it is a whole number from 0 to 4294967295.
TRunSettings RunSettingsFromEnvironment();

// Returns the process exit code: 0 after a normal end of the message loop, 1 when an exception
// reaches it.
int ScorvaneMain(int argc, char** argv, const TRunSettings& settings);
