/*
 * Tests the registers and the notification queue: bounds and truncation of rows and texts, routing
 * of scores to a skater's row, the judges-valid flag, what each clear keeps, consistency under the
 * shared lock, and first-in-first-out order with the drop-oldest limit.
 */
#include "model/registers/registers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// One distinct place per judge slot, so a copy that shifts or skips an element fails the
// comparison.
const int kNinePlaces[REGISTER_JUDGES] = {1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST(RegisterResult, RowsAreBoundedAndNamesCut) {
    RegisterResult reg;
    // The name has 70 characters: more than the 64 a result row keeps, but fewer than
    // REGISTER_NAME_SIZE, so only the result row's cut applies.
    const std::string longName(70, 'n');
    for (int skater = 1; skater <= REGISTER_ROWS + 1; skater++) {
        reg.add(skater, longName.c_str(), "GERMANY-LONG-NATION");
    }
    EXPECT_EQ(reg.getCount(), REGISTER_ROWS);
    // The extra skater got no row, so findSkater reports not found with REGISTER_ROWS.
    EXPECT_EQ(reg.findSkater(REGISTER_ROWS + 1), REGISTER_ROWS);
    int skater = 0;
    char name[REGISTER_NAME_SIZE];
    char nation[REGISTER_NATION_SIZE];
    reg.getEntry(REGISTER_ROWS - 1, &skater, name, sizeof name, nation, sizeof nation);
    EXPECT_EQ(skater, REGISTER_ROWS);
    EXPECT_EQ(std::string(name), std::string(64, 'n'));
    // The nation field is 12 bytes, so 11 characters survive.
    EXPECT_EQ(std::string(nation), "GERMANY-LON");
    // A caller's small buffer gets a terminated prefix.
    char small[4];
    // A 4-byte buffer takes three characters and the terminator; the null outs for skater and
    // nation are skipped.
    reg.getEntry(0, nullptr, small, sizeof small, nullptr, 0);
    EXPECT_STREQ(small, "nnn");

    RegisterResultSkater individual;
    individual.setSkater(3, longName.c_str(), "GER");
    individual.getSkater(nullptr, name, sizeof name, nullptr, 0);
    // RegisterResultSkater applies no 64-character cut, so the whole 70-character name comes back.
    EXPECT_EQ(std::string(name), longName);
    const std::string tooLong(200, 'x');
    individual.setSkater(3, tooLong.c_str(), nullptr);
    individual.getSkater(nullptr, name, sizeof name, nation, sizeof nation);
    // 200 characters are cut by the 128-byte field to 127, and a null nation is stored as empty.
    EXPECT_EQ(std::string(name), std::string(REGISTER_NAME_SIZE - 1, 'x'));
    EXPECT_STREQ(nation, "");
}

TEST(RegisterResult, ScoresAndPlacesGoToTheSkatersRow) {
    RegisterResult reg;
    reg.add(5, "Five", "GER");
    reg.add(8, "Eight", "ITA");
    reg.setScores(8, 1, 20, 79500, 21000, 19500, "text");
    reg.setPlaces(8, kNinePlaces);
    // Skater 9 has no row, so these calls must leave rows 0 and 1 unchanged.
    reg.setScores(9, 2, 2, 2, 2, 2, "absent");  // no row: nothing
    reg.setPlaces(9, kNinePlaces);

    int place = -1, tenths = -1, points = -1, sumA = -1, sumB = -1;
    char text[REGISTER_TEXT_SIZE];
    // Skater 8 was added second, so its scores are read back from row 1.
    reg.getScores(1, &place, &tenths, &points, &sumA, &sumB, text, sizeof text, nullptr);
    EXPECT_EQ(std::vector<int>({place, tenths, points, sumA, sumB}),
              std::vector<int>({1, 20, 79500, 21000, 19500}));
    EXPECT_STREQ(text, "text");
    int places[REGISTER_JUDGES] = {};
    reg.getPlaces(1, places);
    EXPECT_EQ(std::vector<int>(places, places + REGISTER_JUDGES),
              std::vector<int>(kNinePlaces, kNinePlaces + REGISTER_JUDGES));
    reg.getScores(0, &place, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    // Row 0 was never given scores. It reads as 0 because the constructor's clear zeroed every
    // row.
    EXPECT_EQ(place, 0);

    // Rows at or beyond the count leave the outs alone.
    place = -7;
    int skater = -7;
    reg.getScores(2, &place, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    reg.getEntry(-1, &skater, nullptr, 0, nullptr, 0);
    EXPECT_EQ(place, -7);
    EXPECT_EQ(skater, -7);

    reg.clear();
    EXPECT_EQ(reg.getCount(), 0);
    // After clear, the old skater is gone from the search as well as from the count.
    EXPECT_EQ(reg.findSkater(8), REGISTER_ROWS);
}

TEST(RegisterResult, JudgesValidFlagForOddJuries) {
    RegisterResult reg;
    reg.add(1, "One", "GER");
    RegisterResultSkater individual;
    // Sizes 0 through REGISTER_JUDGES cover even juries and a single judge as well as the valid
    // juries.
    for (int judges = 0; judges <= REGISTER_JUDGES; judges++) {
        reg.setNumberOfJudges(judges);
        individual.setNumberOfJudges(judges);
        // valid starts as the opposite of the expected flag, so the check passes only if getScores
        // really writes the out.
        bool valid = !(judges % 2 == 1 && judges >= 3);
        bool validIndividual = valid;
        reg.getScores(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &valid);
        individual.getScores(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &validIndividual);
        const bool expected = judges == 3 || judges == 5 || judges == 7 || judges == 9;
        EXPECT_EQ(valid, expected) << judges << " judges";
        EXPECT_EQ(validIndividual, expected) << judges << " judges";
    }
}

TEST(RegisterResultSkater, ClearKeepsTheEventId) {
    RegisterResultSkater individual;
    individual.setEventId("E07S3");
    individual.setSkater(4, "Four", "GER");
    individual.setScores(2, 10, 5000, 3000, 2000, "x");
    individual.setPlaces(kNinePlaces);
    individual.setNumberOfJudges(5);
    individual.clear();

    int skater = -1, place = -1;
    // places starts non-zero at index 0, so the test can see getPlaces overwrite it with the
    // cleared value.
    int places[REGISTER_JUDGES] = {1};
    char eventId[REGISTER_EVENT_ID_SIZE];
    individual.getSkater(&skater, nullptr, 0, nullptr, 0);
    individual.getScores(&place, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    individual.getPlaces(places);
    individual.getEventId(eventId, sizeof eventId);
    EXPECT_EQ(skater, 0);
    EXPECT_EQ(place, 0);
    EXPECT_EQ(places[0], 0);
    EXPECT_EQ(individual.getNumberOfJudges(), 0);
    EXPECT_STREQ(eventId, "E07S3");
    individual.getEventId(nullptr, 10);  // a null buffer gets nothing
}

TEST(RegisterSkatingOrder, RowsAndBound) {
    RegisterSkatingOrder order;
    for (int position = 1; position <= REGISTER_ROWS + 1; position++) {
        // Skater numbers are offset by 100 so they cannot be mistaken for start positions when the
        // last row is read back.
        order.add(position + 100, "+++ Called +++", "GER", position);
    }
    EXPECT_EQ(order.getCount(), REGISTER_ROWS);
    int skater = 0, position = 0;
    char name[REGISTER_NAME_SIZE];
    order.getEntry(REGISTER_ROWS - 1, &skater, name, sizeof name, nullptr, 0, &position);
    EXPECT_EQ(skater, REGISTER_ROWS + 100);
    EXPECT_EQ(position, REGISTER_ROWS);
    EXPECT_STREQ(name, "+++ Called +++");
    order.clear();
    EXPECT_EQ(order.getCount(), 0);
}

TEST(RegisterSkater, SetGetAndClear) {
    RegisterSkater current;
    current.setSkater(12, "Name", "AUT", 4);
    current.setEventId("E01S2");
    int skater = 0, position = 0;
    char nation[REGISTER_NATION_SIZE];
    char eventId[REGISTER_EVENT_ID_SIZE];
    current.getSkater(&skater, nullptr, 0, nation, sizeof nation, &position);
    current.getEventId(eventId, sizeof eventId);
    EXPECT_EQ(skater, 12);
    EXPECT_EQ(position, 4);
    EXPECT_STREQ(nation, "AUT");
    EXPECT_STREQ(eventId, "E01S2");
    current.clear();
    current.getEventId(eventId, sizeof eventId);
    // RegisterSkater::clear empties the event id, unlike RegisterResultSkater::clear.
    EXPECT_STREQ(eventId, "");
}

// A reader that holds the registers' lock sees one whole refill, never a mix of two.
TEST(RegistersLock, ReaderNeverSeesAHalfRefilledRegister) {
    RegisterResult* reg = getRegisterResult();
    reg->clear();
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int generation = 1; generation <= 200; generation++) {
            // The writer holds the lock across the clear and all twenty adds and score sets, so
            // each generation's refill is published whole.
            RegistersLock lock;
            reg->clear();
            for (int skater = 1; skater <= 20; skater++) {
                reg->add(skater, "Skater", "GER");
                reg->setScores(skater, generation, 0, 0, 0, 0, "");
            }
        }
        done = true;
    });
    int mixed = 0;
    while (!done) {
        // The reader holds the lock across the count and every row read; without it, it could see
        // a count taken mid-refill or rows from two generations.
        RegistersLock lock;
        const int count = reg->getCount();
        int first = -1;
        for (int row = 0; row < count; row++) {
            int place = 0;
            reg->getScores(row, &place, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
            // Every row's place must equal row 0's, because one refill gives all twenty skaters
            // its generation number as their place.
            first = row == 0 ? place : first;
            mixed += place != first ? 1 : 0;
        }
        // A whole refill shows either the cleared table or all twenty rows.
        mixed += count != 0 && count != 20 ? 1 : 0;
    }
    writer.join();
    EXPECT_EQ(mixed, 0);
    reg->clear();
}

// ---- Notification queue -------------------------------------------------------------------------

TEST(QueueDataInterface, FirstInFirstOut) {
    _QueueDataInterface queue;
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(queue.pop(), 0) << "an empty queue gives a code the server drops";
    queue.pushCurrentSkater();
    queue.pushIndividualResult();
    queue.pushCurrentSkater();
    EXPECT_FALSE(queue.isEmpty());
    EXPECT_EQ(queue.pop(), NotifyCurrentSkater);
    EXPECT_EQ(queue.pop(), NotifyIndividualResult);
    EXPECT_EQ(queue.pop(), NotifyCurrentSkater);
    EXPECT_TRUE(queue.isEmpty());
}

TEST(QueueDataInterface, OldestIsDroppedBeyondTheLimit) {
    _QueueDataInterface queue;
    queue.pushCurrentSkater();
    // One current-skater code followed by kLimit others makes kLimit + 1 pushes, so exactly the
    // first code is dropped.
    for (size_t i = 0; i < _QueueDataInterface::kLimit; i++) {
        queue.pushIndividualResult();
    }
    EXPECT_EQ(queue.size(), _QueueDataInterface::kLimit);
    EXPECT_EQ(queue.pop(), NotifyIndividualResult) << "the oldest code went";
}

TEST(QueueDataInterface, PushersAndOnePopperLoseNothing) {
    _QueueDataInterface queue;
    constexpr int kPerThread = 500;
    std::vector<std::thread> pushers;
    for (int t = 0; t < 2; t++) {
        pushers.emplace_back([&queue, t] {
            for (int i = 0; i < kPerThread; i++) {
                if (t == 0) {
                    queue.pushCurrentSkater();
                } else {
                    queue.pushIndividualResult();
                }
            }
        });
    }
    // The array is indexed directly by code, 1 or 2; slot 0 stays unused because 0 means empty.
    int counts[3] = {};
    int taken = 0;
    // The popper runs while the pushers are still pushing. On an empty pop it yields and tries
    // again until all 1000 codes have arrived.
    while (taken < 2 * kPerThread) {
        const int code = queue.pop();
        if (code != 0) {
            counts[code]++;
            taken++;
        } else {
            std::this_thread::yield();
        }
    }
    for (std::thread& pusher : pushers) {
        pusher.join();
    }
    EXPECT_EQ(counts[NotifyCurrentSkater], kPerThread);
    EXPECT_EQ(counts[NotifyIndividualResult], kPerThread);
    EXPECT_TRUE(queue.isEmpty());
}

}  // namespace
