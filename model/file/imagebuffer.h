#pragma once
// The memory of the driver's whole-file images. Every load reads its file whole and every save writes
// one whole image, so memory that went back to the allocator after one save would be handed out again,
// freshly zeroed page by page, to the next. Each thread therefore keeps the memory of its last images
// as spares, and the next image takes one over with its capacity. Spares are per thread: saves of
// different competitions on different threads never share one.
#include <vector>

#include "model/records/types.h"

class ImageBuffer {
  public:
    // Empty, in the memory of a spare of this thread when there is one.
    ImageBuffer();
    // The memory becomes a spare of the thread that ends the buffer.
    ~ImageBuffer();
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;

    std::vector<byte>& bytes() { return bytes_; }
    const std::vector<byte>& bytes() const { return bytes_; }

  private:
    std::vector<byte> bytes_;
};
