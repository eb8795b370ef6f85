#include "model/file/imagebuffer.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "model/file/driver_layout.h"

namespace {

// A replacement's image and one operation's beside it (another file read inside the replacement) are
// the most a thread holds at once.
constexpr size_t kMaxSpares = 2;

thread_local std::vector<std::vector<byte>> tlsSpares;

thread_local size_t tlsImageMemoryLimit = SIZE_MAX;

}  // namespace

ImageBuffer::ImageBuffer() {
    if (!tlsSpares.empty()) {
        bytes_ = std::move(tlsSpares.back());
        tlsSpares.pop_back();
    }
}

ImageBuffer::~ImageBuffer() {
    // Memory beyond the largest competition file came from something that is none; it goes back.
    if (bytes_.capacity() == 0 || bytes_.capacity() > layout::MAX_FILE_SIZE ||
        tlsSpares.size() >= kMaxSpares) {
        return;
    }
    bytes_.clear();
    try {
        tlsSpares.push_back(std::move(bytes_));
    } catch (const std::bad_alloc&) {
        // No room to keep it: the memory simply goes back.
    }
}

bool ResizeImage(std::vector<byte>& image, size_t size) {
    try {
        if (size > tlsImageMemoryLimit) {
            throw std::bad_alloc();
        }
        image.resize(size, 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

size_t LimitImageMemoryForTesting(size_t bytes) {
    return std::exchange(tlsImageMemoryLimit, bytes);
}

size_t LargestSpareOfThisThread() {
    size_t largest = 0;
    for (const std::vector<byte>& spare : tlsSpares) {
        largest = std::max(largest, spare.capacity());
    }
    return largest;
}
