#pragma once
// CRC-16/ARC (reflected polynomial 0xA001, initial value 0, no final exclusive-or) that guards every
// block of a competition file. A fresh object is used for each block.
#include <cstddef>
#include <cstdint>

class cCRC {
  public:
    static constexpr uint16_t kPolynomial = 0xA001;

    cCRC() = default;

    // Feeds a block of bytes.
    void update(const void* data, uint16_t length);
    // Eight rounds of the register over one byte, least significant bit first.
    static uint16_t updateByte(uint16_t value, uint8_t octet, uint16_t polynomial = kPolynomial);
    uint16_t value() const { return value_; }

  private:
    uint16_t value_ = 0;
};

// The ways of running the register over a run of bytes, each giving the same value; cCRC::update takes
// the fastest the processor offers. Named here so that each can be checked against the bit-by-bit form.
namespace crc16 {

// One byte at a time through cCRC::updateByte.
uint16_t bitwise(uint16_t value, const uint8_t* data, size_t length);
// Eight bytes at a time through eight tables of 256 entries, the last bytes through the first table.
uint16_t tables(uint16_t value, const uint8_t* data, size_t length);
// Blocks of 16 bytes folded with carry-less multiplication where haveFolding() is true, else tables().
uint16_t folded(uint16_t value, const uint8_t* data, size_t length);
bool haveFolding();
// Blocks of 64 bytes folded in wide registers where haveWideFolding() is true and there are at least 256
// bytes, else folded().
uint16_t foldedWide(uint16_t value, const uint8_t* data, size_t length);
bool haveWideFolding();

}  // namespace crc16
