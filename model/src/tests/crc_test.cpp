#include "model/src/crc.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Crc, ArcCheckValueAndSelfCheck) {
    const char* digits = "123456789";
    cCRC crc;
    EXPECT_EQ(crc.value(), 0);
    crc.update(digits, 9);
    EXPECT_EQ(crc.value(), 0xBB3D);

    // A block followed by its CRC, low byte first, checks to 0.
    unsigned char block[11];
    std::memcpy(block, digits, 9);
    block[9] = 0x3D;
    block[10] = 0xBB;
    cCRC check;
    check.update(block, sizeof block);
    EXPECT_EQ(check.value(), 0);
}

TEST(Crc, FeedingInPiecesEqualsOneBlock) {
    cCRC whole;
    whole.update("abcdef", 6);
    cCRC pieces;
    pieces.update("ab", 2);
    pieces.update("cdef", 4);
    EXPECT_EQ(whole.value(), pieces.value());
    EXPECT_EQ(cCRC::updateByte(0, 0x01), 0xC0C1);  // one byte through the reflected register
}
