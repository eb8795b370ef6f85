#pragma once
// The memory of the driver's whole-file images. Every load reads its file whole and every save writes
// one whole image, so memory that went back to the allocator after one save would be handed out again,
// freshly zeroed page by page, to the next. Each thread therefore keeps the memory of its last images
// as spares, and the next image takes one over with its capacity. Spares are per thread: saves of
// different competitions on different threads never share one. A spare never holds more than the
// largest competition file (layout::MAX_FILE_SIZE).
#include <cstddef>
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

// Makes image hold size bytes, the new ones zero. False, with the image as it was, when the memory
// cannot be had: a file's image is as large as the file, and running out of memory for it is a
// failure of the operation, not of the program.
bool ResizeImage(std::vector<byte>& image, size_t size);

// For tests: images of more than bytes cannot be had on this thread from now on, as if memory had run
// out (SIZE_MAX: no limit). Returns the limit before.
size_t LimitImageMemoryForTesting(size_t bytes);
// For tests: the capacity of the largest spare that this thread keeps (0 without one).
size_t LargestSpareOfThisThread();
