/*
 * Allocates, clears and grows the zero-filled block of toBuffer, and ends the program on every
 * failure instead of returning an error. Init checks the starting size and allocates the block.
 * Growing allocates a larger zeroed block, copies the old bytes over and keeps the fill level.
 */
#include "model/text/buffer.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/sys/debug.h"
#include "platform/sys/fatal.h"

namespace {

std::unique_ptr<unsigned char[]> allocateZeroed(unsigned size) {
    // A nothrow new gives null instead of throwing, so Init can report the size it asked for; the
    // () zeroes every byte.
    return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[size]());
}

}  // namespace

toBuffer::toBuffer(unsigned size) {
    Init(size);
}

void toBuffer::Init(unsigned size) {
    if (size == 0) {
        FatalExit("Size for this buffer is zero in BUFFER.toMsgBuf.Init!\n");
    }
    // The low eight bits must be clear: 512 passes and 300 fails.
    if ((size & 0xFFu) != 0) {
        FatalExit("Size for this buffer is not a multiple of 256 in MSGBUF.toMsgBuf.Init!\n");
    }
    data_ = allocateZeroed(size);
    if (!data_) {
        FatalExitf(1, "Not enough memory in BUFFER.toMsgBuf.Init\nRequested number of bytes %i\n",
                   static_cast<int>(size));
    }
    capacity_ = size;
    fill_ = 0;
}

void toBuffer::Clear() {
    std::memset(data_.get(), 0, capacity_);
    fill_ = 0;
}

void toBuffer::TryToExtendTheBufferOrAbort() {
    if (capacity_ >= kLimit) {
        FatalExit("String Buffer overflow in MSGBUF.toMsgBuf.TryToExtendTheBufferOrAbort\n");
    }
    // Example: 256 grows to 512 and 20480 to 40960, but 40960 is not below 30000, so it jumps to
    // 60000; the next call at 60000 ends the program.
    const unsigned grown = capacity_ < kLimit / 2 ? capacity_ * 2 : kLimit;
    static const char kRule[] = "-----------------------------------------------------------\n";
    DebugPrintf("%s", kRule);
    DebugPrintf("---           UNIT BUFFER   OBJECT  toBuffer            ---\n");
    DebugPrintf("---   Extending memory from %5i to %5i              ---\n", static_cast<int>(capacity_),
                static_cast<int>(grown));
    DebugPrintf("%s", kRule);
    std::unique_ptr<unsigned char[]> block = allocateZeroed(grown);
    if (!block) {
        FatalExit("String Buffer overflow in BUFFER.toMsgBuf.TryToExtendTheBufferOrAbort\n");
    }
    // Bytes past the old capacity stay zero, and the fill level does not change.
    std::memcpy(block.get(), data_.get(), capacity_);
    data_ = std::move(block);
    capacity_ = grown;
}

void toBuffer::FatalError(const char* operation, const char* reason) {
    char text[1024];
    // Messages longer than the 1024-byte buffer are cut; a carriage return separates the operation
    // from the reason.
    std::snprintf(text, sizeof text, "Fatal error in buffer : %s\r%s", operation, reason);
    FatalExitShown(text);
}
