/*
 * Tests toStrPool, a byte buffer of length-prefixed strings reached through 1-based handles, which
 * grows by doubling up to toBuffer::kLimit. It also tests toStrStore and toRolStrStore, whose
 * numbered slots append their texts to such a buffer, so replacing a slot's text uses more bytes
 * until Clear. Death tests check buffer sizes that are not whole 256-byte blocks, slot numbers out
 * of range and refilling until the limit; each ends with exit code 1 and a message.
 */
#include "model/text/strstore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/sys/debug.h"
#include "platform/sys/testing/tracecapture.h"

namespace {

using ::testing::ExitedWithCode;

// The text of a store slot as a string (slots hold at most 255 characters).
std::string textOf(const toStrStore& store, unsigned index) {
    // 256 bytes hold the longest slot text, 255 characters, plus the terminator.
    char text[256];
    store.GetString(index, text, sizeof text);
    return text;
}

}  // namespace

TEST(StrPoolDeathTest, RejectsSizesThatAreNotWholeBlocks) {
    // Zero and a size that is not a multiple of 256 each end the process, with different messages.
    EXPECT_EXIT(toStrPool pool(0), ExitedWithCode(1),
                "Size for this buffer is zero in BUFFER\\.toMsgBuf\\.Init!");
    EXPECT_EXIT(toStrPool pool(1000), ExitedWithCode(1),
                "Size for this buffer is not a multiple of 256 in MSGBUF\\.toMsgBuf\\.Init!");
}

TEST(StrPool, AcceptsWholeBlocks) {
    for (const unsigned size : {256u, 2048u, 8192u}) {
        const toStrPool pool(size);
        EXPECT_EQ(pool.GetCapacity(), size);
        EXPECT_EQ(pool.GetFillLevel(), 0u);
    }
}

TEST(StrPool, StoresLengthPrefixedStringsBehindOneBasedHandles) {
    // Each string takes one length byte plus its characters. "Blues" uses bytes 1 to 6, "" takes
    // byte 7, and "Tango" starts at 8, for 13 bytes in all.
    toStrPool pool(256);
    const unsigned blues = pool.PutString("Blues");
    const unsigned empty = pool.PutString("");
    const unsigned tango = pool.PutString("Tango");
    EXPECT_EQ(blues, 1u);
    EXPECT_EQ(empty, 7u);
    EXPECT_EQ(tango, 8u);
    EXPECT_EQ(pool.GetFillLevel(), 13u);
    EXPECT_EQ(pool.GetLength(blues), 5u);
    EXPECT_EQ(pool.GetLength(empty), 0u);
    // Handle 0 reads as length 0, equals no text, not even "", and gets an empty string.
    EXPECT_EQ(pool.GetLength(0), 0u);
    EXPECT_TRUE(pool.IsEqual(tango, "Tango"));
    EXPECT_FALSE(pool.IsEqual(tango, "Tang"));
    EXPECT_FALSE(pool.IsEqual(tango, "Tangos"));
    EXPECT_FALSE(pool.IsEqual(0, ""));

    // "junk" shows that GetString for handle 0 writes the empty string rather than leaving the
    // buffer alone.
    char text[8] = "junk";
    pool.GetString(0, text, sizeof text);
    EXPECT_STREQ(text, "");
    pool.GetString(tango, text, sizeof text);
    EXPECT_STREQ(text, "Tango");
}

TEST(StrPool, CutsTextsToTheirOneByteLength) {
    toStrPool pool(256);
    // 300 characters are cut to 255, the most one length byte holds, taking 256 bytes. Because the
    // last byte of a block stays free, the pool doubles to 512.
    const unsigned handle = pool.PutString(std::string(300, 'x'));
    EXPECT_EQ(pool.GetLength(handle), 255u);
    EXPECT_EQ(pool.GetFillLevel(), 256u);
    EXPECT_EQ(pool.GetCapacity(), 512u);  // a string never reaches the end of its block
}

TEST(StrPool, GrowsByDoublingAndTracesIt) {
    TraceCapture trace;
    toStrPool pool(256);
    // 11 + 21×11 = 242 bytes. "Loops" brings it to 248 and "Waltz!" to 255, so the empty string's
    // single byte is the one that forces growth.
    const unsigned first = pool.PutString("Eights #FO");  // 11 bytes
    for (int i = 0; i < 21; ++i) {
        pool.PutString("Threes #FO");
    }
    EXPECT_EQ(pool.GetFillLevel(), 242u);
    pool.PutString("Loops");
    pool.PutString("Waltz!");  // reaches 255: the last byte stays free
    EXPECT_EQ(pool.GetCapacity(), 256u);
    EXPECT_EQ(trace.text(), "");

    pool.PutString("");  // would reach 256
    EXPECT_EQ(pool.GetCapacity(), 512u);
    EXPECT_EQ(pool.GetFillLevel(), 256u);
    EXPECT_TRUE(pool.IsEqual(first, "Eights #FO"));  // the old bytes moved with the block
    const std::string rule(59, '-');
    EXPECT_EQ(trace.text(), rule + "\n" + "---           UNIT BUFFER   OBJECT  toBuffer            ---\n" +
                                "---   Extending memory from   256 to   512              ---\n" + rule +
                                "\n");
}

TEST(StrPool, GrowsFromAboveHalfTheLimitToTheLimit) {
    toStrPool pool(32768);
    const std::string text(255, 'a');
    // Filling stops at the first growth, and the expected new capacity is kLimit itself, not a
    // doubling.
    while (pool.GetCapacity() == 32768) {
        pool.PutString(text);
    }
    EXPECT_EQ(pool.GetCapacity(), toBuffer::kLimit);
}

TEST(StrPool, PrintsAStringToTheTrace) {
    TraceCapture trace;
    toStrPool pool(256);
    pool.PrintString(pool.PutString("sym"));
    EXPECT_EQ(trace.text(), "sym");
}

TEST(StrPool, PrintsTheLongestStringWhole) {
    TraceCapture trace;
    toStrPool pool(1024);
    pool.PrintString(pool.PutString(std::string(255, 'n')));
    EXPECT_EQ(trace.text(), std::string(255, 'n'));
}

TEST(StrStore, GetStringCutsToTheBuffer) {
    // GetString copies at most size−1 characters and a terminator, so 4 bytes give "Blu", and a
    // size of 0 writes nothing.
    toStrStore store(256, 10);
    store.PutString(4, "Blues");
    char text[4];
    store.GetString(4, text, sizeof text);
    EXPECT_STREQ(text, "Blu");

    char untouched[2] = {'z', '\0'};
    store.GetString(4, untouched, 0);
    EXPECT_EQ(untouched[0], 'z');
}

TEST(StrStore, EmptyTextEmptiesTheSlot) {
    // Storing "" empties the slot yet still raises GetHighestId. GetHighestIndex counts only slots
    // holding text, so it reports 0 here.
    toRolStrStore store(256, 10);
    store.PutString(3, "Kilian");
    ASSERT_TRUE(store.HasString(3));
    store.PutString(3, "");
    EXPECT_FALSE(store.HasString(3));
    EXPECT_EQ(textOf(store, 3), "");
    EXPECT_EQ(store.GetHighestId(), 3u);

    store.PutString(5, "");  // counts as stored for the highest id, though the slot stays empty
    EXPECT_EQ(store.GetHighestId(), 5u);
    unsigned highest = 99;
    store.GetHighestIndex(&highest);
    EXPECT_EQ(highest, 0u);
}

TEST(StrStore, HighestIndexIsTheHighestSlotWithText) {
    toStrStore store(256, 10);
    // 99 shows that GetHighestIndex writes 0 when no slot has text; nullptr is accepted as the
    // target.
    unsigned highest = 99;
    store.GetHighestIndex(&highest);
    EXPECT_EQ(highest, 0u);
    store.PutString(7, "Polka");
    store.PutString(2, "Jive");
    store.GetHighestIndex(&highest);
    EXPECT_EQ(highest, 7u);
    store.GetHighestIndex(nullptr);
    store.Clear();
    store.GetHighestIndex(&highest);
    EXPECT_EQ(highest, 0u);
}

TEST(StrStore, ReplacingKeepsTheOldBytesUntilClear) {
    toRolStrStore store(256, 84);
    // Two 10-character texts take 11 bytes each, and the first is not reclaimed, so the fill level
    // is 22.
    store.PutString(84, "Eights #FO");  // the last slot is in range
    store.PutString(84, "Eights #FI");
    EXPECT_EQ(textOf(store, 84), "Eights #FI");
    EXPECT_EQ(store.GetFillLevel(), 22u);

    // 30 × 32 bytes = 960, which makes the buffer grow 256 → 512 → 1024. Clear then empties the
    // slots and the fill level and resets the highest id, but keeps the capacity.
    for (int i = 0; i < 30; ++i) {
        store.PutString(1, "Para Double Three #FO - Counter");
    }
    ASSERT_EQ(store.GetCapacity(), 1024u);
    store.Clear();
    EXPECT_EQ(store.GetFillLevel(), 0u);
    EXPECT_EQ(store.GetCapacity(), 1024u);
    EXPECT_EQ(store.GetHighestId(), 0u);
    EXPECT_FALSE(store.HasString(1));
    EXPECT_FALSE(store.HasString(84));
    EXPECT_EQ(textOf(store, 84), "");
}

TEST(StrStoreDeathTest, IndexOutsideTheSlotsEndsTheProgram) {
    toStrStore store(256, 84);
    char text[16];
    // Slots run from 1 to the slot count given to the constructor.
    EXPECT_EXIT(store.PutString(0, "x"), ExitedWithCode(1),
                "Range check error in STRSTORE\\.PutString\\.\n0 is expected in the range from 1 to 84\\.");
    EXPECT_EXIT(store.PutString(85, "x"), ExitedWithCode(1),
                "Range check error in STRSTORE\\.PutString\\.\n85 is expected in the range from 1 to 84\\.");
    EXPECT_EXIT(store.GetString(85, text, sizeof text), ExitedWithCode(1),
                "Range check error in STRSTORE\\.GetString\\.\n85 is expected in the range from 1 to 84\\.");
    // HasString names the operation only.
    EXPECT_EXIT(store.HasString(0), ExitedWithCode(1), "Range check error in STRSTORE\\.GetString\\.\n$");
}

TEST(StrStoreDeathTest, RefillingOneSlotEndsAtTheLimitWithTheFatalBox) {
    // Each refill of the single slot appends another 256 bytes, because the old text stays, until
    // the buffer limit ends the process with the fatal box text.
    toStrStore store(256, 1);
    const std::string text(255, 'b');
    EXPECT_EXIT(
        {
            for (;;) {
                store.PutString(1, text);
            }
        },
        ExitedWithCode(1),
        "Fatal Error: Fatal error in buffer : PutString\rBuffer overflow \\(implementation limit "
        "reached\\)\\.");
}
