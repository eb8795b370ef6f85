#pragma once
// Packs strings into a toBuffer, each behind a one-byte length and without a terminator, and hands
// out a handle per string: the offset of its first character counted from 1. Handle 0 stands for no
// string. A handle stays valid until the pool is cleared; single strings are never freed, which keeps
// the handles stable and the pool free of per-string allocations.
//
// Texts are 8-bit strings in the program's code page (Windows-1252); the pool does not interpret
// them. A string holds at most 255 characters.
#include <cstddef>
#include <string_view>

#include "model/text/buffer.h"

class toStrPool : public toBuffer {
  public:
    // The longest string a pool holds (its length is one byte).
    static constexpr unsigned kMaxLength = 255;

    // size: the first capacity in bytes, a non-zero multiple of 256.
    explicit toStrPool(unsigned size) : toBuffer(size) {}

    // Appends a copy of the text and returns its handle (never 0). A text longer than 255
    // characters is stored cut to 255. The text would reach the 60000-byte limit: the "Fatal Error"
    // box and the end of the program.
    unsigned PutString(std::string_view text);

    // Copies the string into out: at most size - 1 characters and a terminator. Handle 0 (or a
    // handle the pool does not hold) gives an empty text; size 0 writes nothing.
    void GetString(unsigned handle, char* out, size_t size) const;

    // The stored length; 0 for handle 0.
    unsigned GetLength(unsigned handle) const;

    // True when the handle is not 0 and the stored string equals the text.
    bool IsEqual(unsigned handle, std::string_view text) const;

    // Writes the whole string to the debug trace (used for the scanner's symbol names).
    void PrintString(unsigned handle) const;

  private:
    // The stored string of a handle; empty for 0 or a handle beyond the fill level.
    std::string_view View(unsigned handle) const;
};
