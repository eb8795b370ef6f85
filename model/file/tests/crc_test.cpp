#include "model/file/crc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Bytes from a fixed linear congruential sequence.
std::vector<uint8_t> noise(size_t size, uint32_t seed) {
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

uint16_t throughObject(const uint8_t* data, size_t length) {
    cCRC crc;
    crc.update(data, static_cast<uint16_t>(length));
    return crc.value();
}

}  // namespace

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

// The check value through each way of computing it, from a register of 0.
TEST(Crc, EveryWayGivesTheCheckValue) {
    const uint8_t* digits = reinterpret_cast<const uint8_t*>("123456789");
    EXPECT_EQ(crc16::bitwise(0, digits, 9), 0xBB3D);
    EXPECT_EQ(crc16::tables(0, digits, 9), 0xBB3D);
    EXPECT_EQ(crc16::folded(0, digits, 9), 0xBB3D);
    EXPECT_EQ(crc16::foldedWide(0, digits, 9), 0xBB3D);
}

// Short lengths around the eight-byte step of the tables, from a register of 0 and from one left by
// earlier bytes; 0 bytes leave the register as it is.
TEST(Crc, ShortLengthsAgreeWithTheBitByBitForm) {
    const std::vector<uint8_t> bytes = noise(16, 7);
    for (size_t length : {0, 1, 7, 8, 9}) {
        for (uint16_t start : {uint16_t{0}, uint16_t{0x1D0F}, uint16_t{0xFFFF}}) {
            SCOPED_TRACE(testing::Message() << "length " << length << " register " << start);
            const uint16_t want = crc16::bitwise(start, bytes.data(), length);
            EXPECT_EQ(crc16::tables(start, bytes.data(), length), want);
            EXPECT_EQ(crc16::folded(start, bytes.data(), length), want);
            EXPECT_EQ(crc16::foldedWide(start, bytes.data(), length), want);
        }
        EXPECT_EQ(throughObject(bytes.data(), length), crc16::bitwise(0, bytes.data(), length));
    }
    EXPECT_EQ(crc16::tables(0x1234, bytes.data(), 0), 0x1234);
}

// A block as large as the file's biggest ones, at every start within a 64-byte line and with every
// tail the folding leaves (lengths past whole 256-, 64- and 16-byte steps), from a register left by
// earlier bytes too. The folding runs only where the processor has it; elsewhere the tables answer.
TEST(Crc, LargeBlockAgreesWithTheBitByBitFormAtEveryAlignment) {
    const std::vector<uint8_t> bytes = noise(20000 + 128, 99);
    for (size_t offset = 0; offset < 64; offset++) {
        for (size_t length : {size_t{16}, size_t{63}, size_t{64}, size_t{80}, size_t{127}, size_t{256},
                              size_t{335}, size_t{512}, size_t{19999}}) {
            const uint8_t* p = bytes.data() + offset;
            const size_t n = length + offset % 17;
            SCOPED_TRACE(testing::Message() << "offset " << offset << " length " << n);
            const uint16_t want = crc16::bitwise(0, p, n);
            ASSERT_EQ(crc16::tables(0, p, n), want);
            ASSERT_EQ(crc16::folded(0, p, n), want);
            ASSERT_EQ(crc16::foldedWide(0, p, n), want);
            ASSERT_EQ(throughObject(p, n), want);
            const uint16_t carried = crc16::bitwise(0xA5C3, p, n);
            ASSERT_EQ(crc16::tables(0xA5C3, p, n), carried);
            ASSERT_EQ(crc16::folded(0xA5C3, p, n), carried);
            ASSERT_EQ(crc16::foldedWide(0xA5C3, p, n), carried);
        }
    }
}

// The object's result does not depend on how a block is cut: large pieces go through the folding,
// small ones through the tables.
TEST(Crc, LargePiecesCarryTheRegisterOn) {
    const std::vector<uint8_t> bytes = noise(5000, 3);
    cCRC pieces;
    pieces.update(bytes.data(), 3);
    pieces.update(bytes.data() + 3, 2000);
    pieces.update(bytes.data() + 2003, 2997);
    EXPECT_EQ(pieces.value(), crc16::bitwise(0, bytes.data(), bytes.size()));
}
