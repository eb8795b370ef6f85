#pragma once
// The fixed texts of the codes a result line carries in place of its marks or sums.
#include <cstddef>

// The fixed text of a result line's code (codes 1..8, 20, 22, 24, 26, 28, 39, 99, 200..207, 255), an
// empty text for every other code. The texts have at most 26 characters.
constexpr size_t kResultCodeTextSize = 27;
void GetResultCodeText(int code, char* out, size_t size);
