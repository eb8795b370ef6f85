#pragma once
// A growable, zero-filled byte block: the base of the string pool and the string stores.
//
// The block starts at the size given (a non-zero multiple of 256) and doubles when it runs full,
// up to the fixed limit of 60000 bytes. The library has no error returns: a bad size, exhausted
// memory or the limit ends the program with status 1 through FatalExit.
#include <cstddef>
#include <memory>

class toBuffer {
  public:
    // The most bytes a block ever holds; the fill level stays below it.
    static constexpr unsigned kLimit = 60000;

    explicit toBuffer(unsigned size);
    toBuffer(const toBuffer&) = delete;
    toBuffer& operator=(const toBuffer&) = delete;

    // Zero-fills the whole block and empties it; the capacity stays.
    void Clear();

    unsigned GetFillLevel() const { return fill_; }
    unsigned GetCapacity() const { return capacity_; }

  protected:
    // Shows the "Fatal Error" box with the operation and the reason, then ends the program.
    [[noreturn]] static void FatalError(const char* operation, const char* reason);

    // Grows the block once: double below 30000 bytes, else to the limit; at the limit it ends the
    // program.
    void TryToExtendTheBufferOrAbort();

    unsigned char* Data() { return data_.get(); }
    const unsigned char* Data() const { return data_.get(); }
    void SetFillLevel(unsigned fill) { fill_ = fill; }

  private:
    void Init(unsigned size);

    unsigned fill_ = 0;
    std::unique_ptr<unsigned char[]> data_;
    unsigned capacity_ = 0;
};
