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
    static uint16_t updateByte(uint16_t value, uint8_t byte, uint16_t polynomial = kPolynomial);
    uint16_t value() const { return value_; }

  private:
    uint16_t value_ = 0;
};
