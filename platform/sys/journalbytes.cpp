#include "platform/sys/journalbytes.h"

#include <algorithm>
#include <cstring>

#include "platform/sys/fileio.h"

namespace {

// The journal: "SCVK"; what the file system showed of the file it was written for (a byte telling
// which of the following it keeps faithfully, the inode number 8 bytes, the birth time's seconds 8 and
// nanoseconds 4, the inode's generation 4); the old image's length 8 and the new image's 8; the old
// image, so that a copy stopped at any byte is told from a file that no save of it left; the new
// image; and a checksum of everything before it, 8 bytes. Numbers are little-endian.
constexpr char kMagic[4] = {'S', 'C', 'V', 'K'};
constexpr std::size_t kHeaderSize = sizeof kMagic + 1 + 8 + 8 + 4 + 4 + 8 + 8;

void put(std::vector<std::uint8_t>& out, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

std::uint64_t get(const std::uint8_t* in, int size) {
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
        value |= std::uint64_t{in[i]} << (8 * i);
    }
    return value;
}

// The length of the longest common start of a and b.
std::size_t commonStart(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    const std::size_t n = std::min(a.size(), b.size());
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + n, b.begin()).first - a.begin());
}

}  // namespace

std::vector<std::uint8_t> JournalOf(const FileIdentity& identity, std::span<const std::uint8_t> old,
                                    std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    out.reserve(kHeaderSize + old.size() + data.size() + 8);
    out.push_back(identity.kept);
    put(out, identity.inode, 8);
    put(out, static_cast<std::uint64_t>(identity.birthSeconds), 8);
    put(out, identity.birthNanoseconds, 4);
    put(out, identity.generation, 4);
    put(out, old.size(), 8);
    put(out, data.size(), 8);
    out.insert(out.end(), old.begin(), old.end());
    out.insert(out.end(), data.begin(), data.end());
    put(out, ChecksumOf(out), 8);
    return out;
}

bool ParseJournal(std::span<const std::uint8_t> bytes, Journal& journal) {
    if (bytes.size() < kHeaderSize + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
        get(bytes.data() + bytes.size() - 8, 8) != ChecksumOf(bytes.first(bytes.size() - 8))) {
        return false;
    }
    const std::uint8_t* at = bytes.data() + sizeof kMagic;
    journal.file.kept = *at++;
    journal.file.inode = get(at, 8);
    journal.file.birthSeconds = static_cast<std::int64_t>(get(at + 8, 8));
    journal.file.birthNanoseconds = static_cast<std::uint32_t>(get(at + 16, 4));
    journal.file.generation = static_cast<std::uint32_t>(get(at + 20, 4));
    const std::uint64_t oldLength = get(at + 24, 8);
    const std::uint64_t newLength = get(at + 32, 8);
    if (oldLength > bytes.size() || newLength > bytes.size() ||
        kHeaderSize + oldLength + newLength + 8 != bytes.size()) {
        return false;
    }
    journal.old = bytes.subspan(kHeaderSize, oldLength);
    journal.image = bytes.subspan(kHeaderSize + oldLength, newLength);
    return true;
}

Shape ShapeOf(std::span<const std::uint8_t> bytes, const Journal& journal) {
    if (std::ranges::equal(bytes, journal.image)) {
        return Shape::New;
    }
    if (std::ranges::equal(bytes, journal.old)) {
        return Shape::Old;
    }
    if (bytes.size() < std::min(journal.old.size(), journal.image.size()) ||
        bytes.size() > std::max(journal.old.size(), journal.image.size())) {
        return Shape::Other;
    }
    const auto part = [](std::span<const std::uint8_t> image, std::size_t at, std::size_t length) {
        return at < image.size() ? image.subspan(at, std::min(length, image.size() - at))
                                 : std::span<const std::uint8_t>();
    };
    for (std::size_t at = 0; at < bytes.size(); at += kSector) {
        const std::span<const std::uint8_t> block = bytes.subspan(at, std::min(kSector, bytes.size() - at));
        // New as far as it goes, and the old image from there to the block's end.
        const std::size_t asNew = commonStart(block, part(journal.image, at, block.size()));
        const std::span<const std::uint8_t> rest = block.subspan(asNew);
        if (!rest.empty() && !std::ranges::equal(rest, part(journal.old, at + asNew, rest.size()))) {
            return Shape::Other;
        }
    }
    return Shape::Mixed;
}
