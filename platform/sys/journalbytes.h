#pragma once
// The bytes of a save's journal: its layout, how one is made and read back, and what a file's bytes
// are to it (the old image, the new one, a copy stopped between them, or none of these).
#include <cstdint>
#include <span>
#include <vector>

#include "platform/sys/fileidentity.h"

// The unit in which a stopped copy is judged: a disk writes a sector whole or not at all, so a cache
// written back in any order leaves each sector old or new, and a copy from the start that stops at
// any byte leaves one sector that begins new and ends old.
inline constexpr std::size_t kSector = 512;

// The journal of a save of the file of identity from old to data.
std::vector<std::uint8_t> JournalOf(const FileIdentity& identity, std::span<const std::uint8_t> old,
                                    std::span<const std::uint8_t> data);

// A journal read whole: what it knows of the file, the old image and the new one.
struct Journal {
    FileIdentity file;
    std::span<const std::uint8_t> old;
    std::span<const std::uint8_t> image;
};

// Whether the bytes are a whole journal; journal then describes it.
bool ParseJournal(std::span<const std::uint8_t> bytes, Journal& journal);

// What the file's bytes are to a journal: the old image, the new one, a copy of the new one into the
// old stopped on the way, or anything else, which no save of this journal left.
enum class Shape { Old, New, Mixed, Other };

Shape ShapeOf(std::span<const std::uint8_t> bytes, const Journal& journal);
