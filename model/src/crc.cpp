/*
 * Computes the reflected CRC-16 declared in crc.h. update runs each byte of a block through
 * updateByte into the stored register. updateByte shifts right eight times and folds in the
 * polynomial whenever the low bits of the register and the byte differ.
 */
#include "crc.h"

void cCRC::update(const void* data, uint16_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (uint16_t i = 0; i < length; i++) {
        value_ = updateByte(value_, p[i]);
    }
}

uint16_t cCRC::updateByte(uint16_t value, uint8_t byte, uint16_t polynomial) {
    for (int bit = 0; bit < 8; bit++) {
        if ((value ^ byte) & 1) {
            value = static_cast<uint16_t>((value >> 1) ^ polynomial);
        } else {
            value = static_cast<uint16_t>(value >> 1);
        }
        byte = static_cast<uint8_t>(byte >> 1);
    }
    return value;
}
