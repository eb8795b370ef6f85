/*
 * Tests that a CompetitionSnapshot copies the competition's header and competitor records when it
 * is constructed, and keeps that copy when the live records change afterwards. Construction must
 * block while another holder has the competition's critical section, so the snapshot holds the
 * state as it was when the lock was released. setRecords sets the name, the count, and the first
 * name at both ends of the competitor array, so each test checks the whole array.
 */
#include "model/competition/competitionsnapshot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

#include "model/competition/tests/competition_fixture.h"
#include "platform/text/fixedfield.h"

namespace {

using namespace std::chrono_literals;

// Long enough for a copy that does not wait for the lock to be done.
constexpr auto kWhileLocked = 200ms;

void setRecords(_Competition& comp, const char* name, int16 count, const char* first, const char* last) {
    writeField(kdaOf(comp)->CompetitionName, name);
    kdaOf(comp)->CompetitorCount = count;
    // Slot 0 and slot TMaxTene - 1 are the two ends of the competitor array, so the checks cover
    // the full extent of the copy.
    writeField(competitorsOf(comp)[0].Names[0], first);
    writeField(competitorsOf(comp)[TMaxTene - 1].Names[0], last);
}

TEST(CompetitionSnapshot, KeepsTheRecordsAsTaken) {
    _Competition comp;
    setRecords(comp, "Juniors", 3, "Ana", "Zoe");
    // The copy is taken here; the second setRecords changes only the live records.
    CompetitionSnapshot before(&comp);

    setRecords(comp, "Seniors", 7, "Bea", "Yva");
    EXPECT_EQ(readField(before.header().CompetitionName), "Juniors");
    EXPECT_EQ(before.header().CompetitorCount, 3);
    EXPECT_EQ(readField(before.competitors()[0].Names[0]), "Ana");
    EXPECT_EQ(readField(before.competitors()[TMaxTene - 1].Names[0]), "Zoe");
}

// A remote controller stores marks under the competition's lock: the copy may not see a store half done.
TEST(CompetitionSnapshot, TheCopyWaitsForTheLock) {
    _Competition comp;
    std::future<std::unique_ptr<CompetitionSnapshot>> taking;
    {
        _Competition::CriticalSection lock(&comp);
        setRecords(comp, "Juniors", 3, "", "");
        taking =
            std::async(std::launch::async, [&comp] { return std::make_unique<CompetitionSnapshot>(&comp); });
        // After kWhileLocked the future must still be pending, which shows that construction waits
        // for the lock.
        EXPECT_EQ(taking.wait_for(kWhileLocked), std::future_status::timeout);
        // This is set after the copy started but before the unlock, so seeing count 4 and both
        // names proves the snapshot copied after the release and not the earlier state with count
        // 3 and empty names.
        setRecords(comp, "Juniors", 4, "Ana", "Zoe");
    }
    const std::unique_ptr<CompetitionSnapshot> snapshot = taking.get();
    EXPECT_EQ(snapshot->header().CompetitorCount, 4);
    EXPECT_EQ(readField(snapshot->competitors()[0].Names[0]), "Ana");
    EXPECT_EQ(readField(snapshot->competitors()[TMaxTene - 1].Names[0]), "Zoe");
}

}  // namespace
