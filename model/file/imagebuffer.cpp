#include "model/file/imagebuffer.h"

#include <utility>

namespace {

// A replacement's image and one operation's beside it (another file read inside the replacement) are
// the most a thread holds at once.
constexpr size_t kMaxSpares = 2;

thread_local std::vector<std::vector<byte>> tlsSpares;

}  // namespace

ImageBuffer::ImageBuffer() {
    if (!tlsSpares.empty()) {
        bytes_ = std::move(tlsSpares.back());
        tlsSpares.pop_back();
    }
}

ImageBuffer::~ImageBuffer() {
    if (bytes_.capacity() == 0 || tlsSpares.size() >= kMaxSpares) {
        return;
    }
    bytes_.clear();
    tlsSpares.push_back(std::move(bytes_));
}
