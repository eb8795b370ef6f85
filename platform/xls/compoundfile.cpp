#include "platform/xls/compoundfile.h"

#include <algorithm>
#include <stdexcept>

namespace xls {

namespace {

constexpr std::size_t kSectorSize = 512;
constexpr std::size_t kIdsPerSector = kSectorSize / 4;
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kMiniStreamCutoff = 4096;
constexpr std::size_t kDirectoryEntrySize = 128;
constexpr std::size_t kMaxStreamSize = 0x7FFFFFFF;

constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

constexpr std::uint8_t kStreamObject = 2;
constexpr std::uint8_t kRootObject = 5;
constexpr std::uint8_t kBlack = 1;

// Where each part of the file goes, in sectors after the header: the stream, one directory sector,
// the FAT, and the DIFAT sectors that list the FAT sectors beyond the 109 the header has room for.
struct Layout {
    std::size_t streamSectors = 0;
    std::size_t directorySector = 0;
    std::size_t fatStart = 0, fatSectors = 0;
    std::size_t difatStart = 0, difatSectors = 0;
    std::size_t total = 0;
};

Layout planLayout(std::size_t streamSize) {
    Layout layout;
    layout.streamSectors = (streamSize + kSectorSize - 1) / kSectorSize;
    layout.directorySector = layout.streamSectors;
    layout.fatStart = layout.directorySector + 1;
    // The FAT covers every sector, its own and the DIFAT's included.
    for (layout.fatSectors = 1;; ++layout.fatSectors) {
        const std::size_t extra =
            layout.fatSectors > kHeaderDifatEntries ? layout.fatSectors - kHeaderDifatEntries : 0;
        layout.difatSectors = (extra + kIdsPerSector - 2) / (kIdsPerSector - 1);
        layout.total = layout.fatStart + layout.fatSectors + layout.difatSectors;
        if (layout.total <= layout.fatSectors * kIdsPerSector) {
            break;
        }
    }
    layout.difatStart = layout.fatStart + layout.fatSectors;
    return layout;
}

void putDirectoryEntry(Bytes& out, std::u16string_view name, std::uint8_t type, std::uint32_t child,
                       std::uint32_t startSector, std::uint32_t size) {
    const std::size_t start = out.size();
    putCharacters(out, name, false);
    out.resize(start + 64, 0);
    put16(out, name.empty() ? 0 : (name.size() + 1) * 2);  // in bytes, with the terminating zero
    put8(out, type);
    put8(out, type == 0 ? 0 : kBlack);
    put32(out, kNoStream);  // left sibling
    put32(out, kNoStream);  // right sibling
    put32(out, child);
    out.resize(out.size() + 16 + 4 + 8 + 8, 0);  // class id, state bits, creation and change times
    put32(out, startSector);
    put32(out, size);
    put32(out, 0);  // high half of the size, zero in version 3
}

void putHeader(Bytes& out, const Layout& layout) {
    static constexpr std::uint8_t kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (std::uint8_t byte : kSignature) {
        put8(out, byte);
    }
    out.resize(out.size() + 16, 0);  // class id
    put16(out, 0x003E);              // minor version
    put16(out, 0x0003);              // major version 3: 512-byte sectors
    put16(out, 0xFFFE);              // little-endian byte order
    put16(out, 9);                   // sector size 2^9
    put16(out, 6);                   // mini sector size 2^6
    out.resize(out.size() + 6, 0);
    put32(out, 0);  // directory sectors: always 0 in version 3
    put32(out, static_cast<std::uint32_t>(layout.fatSectors));
    put32(out, static_cast<std::uint32_t>(layout.directorySector));
    put32(out, 0);  // transaction signature
    put32(out, kMiniStreamCutoff);
    put32(out, kEndOfChain);  // no mini FAT
    put32(out, 0);
    put32(out, layout.difatSectors ? static_cast<std::uint32_t>(layout.difatStart) : kEndOfChain);
    put32(out, static_cast<std::uint32_t>(layout.difatSectors));
    for (std::size_t i = 0; i < kHeaderDifatEntries; ++i) {
        put32(out, i < layout.fatSectors ? static_cast<std::uint32_t>(layout.fatStart + i) : kFreeSector);
    }
}

void putFat(Bytes& out, const Layout& layout) {
    std::vector<std::uint32_t> fat(layout.fatSectors * kIdsPerSector, kFreeSector);
    for (std::size_t i = 0; i < layout.streamSectors; ++i) {
        fat[i] = i + 1 < layout.streamSectors ? static_cast<std::uint32_t>(i + 1) : kEndOfChain;
    }
    fat[layout.directorySector] = kEndOfChain;
    std::fill_n(fat.begin() + layout.fatStart, layout.fatSectors, kFatSector);
    std::fill_n(fat.begin() + layout.difatStart, layout.difatSectors, kDifatSector);
    for (std::uint32_t id : fat) {
        put32(out, id);
    }
}

// Each DIFAT sector lists 127 FAT sectors and ends with the number of the next DIFAT sector.
void putDifat(Bytes& out, const Layout& layout) {
    std::size_t fatIndex = kHeaderDifatEntries;
    for (std::size_t d = 0; d < layout.difatSectors; ++d) {
        for (std::size_t i = 0; i + 1 < kIdsPerSector; ++i, ++fatIndex) {
            put32(out, fatIndex < layout.fatSectors ? static_cast<std::uint32_t>(layout.fatStart + fatIndex)
                                                    : kFreeSector);
        }
        put32(out, d + 1 < layout.difatSectors ? static_cast<std::uint32_t>(layout.difatStart + d + 1)
                                               : kEndOfChain);
    }
}

}  // namespace

Bytes buildCompoundFile(std::u16string_view streamName, const Bytes& stream) {
    const std::size_t streamSize = std::max(stream.size(), kMiniStreamCutoff);
    if (streamSize > kMaxStreamSize) {
        throw std::length_error("Workbook too large");
    }
    const Layout layout = planLayout(streamSize);

    Bytes out;
    out.reserve(kSectorSize * (layout.total + 1));
    putHeader(out, layout);
    out.insert(out.end(), stream.begin(), stream.end());
    out.resize(kSectorSize * (1 + layout.streamSectors), 0);

    putDirectoryEntry(out, u"Root Entry", kRootObject, 1, kEndOfChain, 0);
    putDirectoryEntry(out, streamName, kStreamObject, kNoStream, 0, static_cast<std::uint32_t>(streamSize));
    putDirectoryEntry(out, u"", 0, kNoStream, 0, 0);
    putDirectoryEntry(out, u"", 0, kNoStream, 0, 0);

    putFat(out, layout);
    putDifat(out, layout);
    return out;
}

}  // namespace xls
