#pragma once
// Writing a whole file so that it is either completely there or not changed at all.
#include <cstdint>
#include <span>
#include <string>

// Writes data to a new file beside path, flushes it to the disk and renames it over path. On any
// failure the temporary file is removed, an earlier file at path stays as it was, and
// std::runtime_error "Cannot save \"PATH\": REASON" says why (REASON is the system's text).
void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> data);
