#include "platform/save/journalbytes.h"

#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/save/savejournal.h"
#include "platform/sys/fileio.h"

namespace {

// The journal: "SCVP"; what the file system showed of the file it was written for (a byte telling
// which of the following it keeps faithfully, the inode number 8 bytes, the birth time's seconds 8 and
// nanoseconds 4, the inode's generation 4); the old image's length 8 and the new image's 8; the host
// name and the user name that wrote it, 64 bytes each, padded with zeros (a hint for the operator that
// nothing verifies); the process that wrote it (the boot id 16 bytes, the inode of its numbering of
// processes 8, its number 8, its start time 8 and the inode of the time namespace that start time was
// read in 8), by which a load on that computer tells a dead save;
// the old image, so that a copy stopped at any byte is told from a file that no save of it left; the
// new image; and the code of everything before it under the writer's key, 32 bytes. Numbers are
// little-endian. The layouts before ("SCVO" without the time namespace, "SCVN" without the process either,
// "SCVM" without the hint either) are
// verified alike. The earliest layout ("SCVK", no hint either) ended in a checksum of 8 bytes that
// anyone could make: it is read to tell what it shows, never verified.
constexpr char kMagic[4] = {'S', 'C', 'V', 'P'};
constexpr char kProcessMagic[4] = {'S', 'C', 'V', 'O'};
constexpr char kHintedMagic[4] = {'S', 'C', 'V', 'N'};
constexpr char kUnhintedMagic[4] = {'S', 'C', 'V', 'M'};
constexpr char kEarlierMagic[4] = {'S', 'C', 'V', 'K'};
constexpr std::size_t kFactsSize = sizeof kMagic + 1 + 8 + 8 + 4 + 4 + 8 + 8;
constexpr std::size_t kHintedHeaderSize = kFactsSize + 2 * kHintField;
constexpr std::size_t kProcessSize = 16 + 8 + 8 + 8;
constexpr std::size_t kProcessHeaderSize = kHintedHeaderSize + kProcessSize;
constexpr std::size_t kHeaderSize = kProcessHeaderSize + 8;
constexpr std::size_t kCodeSize = std::tuple_size_v<JournalCode>;
constexpr std::size_t kEarlierCheckSize = 8;
static_assert(kEarlierCheckSize < kCodeSize);

// Appends text in a field of kHintField bytes, cut to fit and padded with zeros.
void appendField(std::vector<std::uint8_t>& out, const std::string& text) {
    const std::size_t length = std::min(text.size(), kHintField);
    out.insert(out.end(), text.begin(), text.begin() + std::ptrdiff_t(length));
    out.insert(out.end(), kHintField - length, 0);
}

// The text of a field, up to its first zero.
std::string fieldAt(const std::uint8_t* in) {
    const std::uint8_t* end = std::find(in, in + kHintField, 0);
    return {in, end};
}

std::uint64_t get(const std::uint8_t* in, int size) {
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
        value |= std::uint64_t{in[i]} << (8 * i);
    }
    return value;
}

// The part of image from at, length bytes at most.
std::span<const std::uint8_t> part(std::span<const std::uint8_t> image, std::size_t at, std::size_t length) {
    return at < image.size() ? image.subspan(at, std::min(length, image.size() - at))
                             : std::span<const std::uint8_t>();
}

// Whether the bytes of a sector from at are the old image's, or zeros past its end: what the sector
// held before the copy reached it (a file grown ahead of its bytes reads zeros there).
bool asBefore(std::span<const std::uint8_t> bytes, std::size_t at, std::span<const std::uint8_t> old) {
    const std::span<const std::uint8_t> kept = part(old, at, bytes.size());
    return std::ranges::equal(bytes.first(kept.size()), kept) &&
           std::all_of(bytes.begin() + std::ptrdiff_t(kept.size()), bytes.end(),
                       [](std::uint8_t b) { return b == 0; });
}

}  // namespace

JournalPieces JournalOf(const FileIdentity& identity, std::span<const std::uint8_t> old,
                        std::span<const std::uint8_t> data, const JournalKey& key) {
    JournalPieces journal;
    std::vector<std::uint8_t>& out = journal.header;
    out.assign(kMagic, kMagic + sizeof kMagic);
    out.push_back(identity.kept);
    AppendLittleEndian(out, identity.inode, 8);
    AppendLittleEndian(out, static_cast<std::uint64_t>(identity.birthSeconds), 8);
    AppendLittleEndian(out, identity.birthNanoseconds, 4);
    AppendLittleEndian(out, identity.generation, 4);
    AppendLittleEndian(out, old.size(), 8);
    AppendLittleEndian(out, data.size(), 8);
    appendField(out, HostName());
    appendField(out, UserName(geteuid()));
    const SavingProcess process = ThisSavingProcess();
    out.insert(out.end(), process.boot.begin(), process.boot.end());
    AppendLittleEndian(out, process.pidNamespace, 8);
    AppendLittleEndian(out, process.pid, 8);
    AppendLittleEndian(out, process.startTime, 8);
    AppendLittleEndian(out, process.timeNamespace, 8);
    journal.old = old;
    journal.image = data;
    journal.code = CodeOf(key, {out, old, data});
    return journal;
}

bool JournalSizeFits(std::uint64_t size) {
    return size >= kFactsSize + kEarlierCheckSize &&
           size <= kHeaderSize + 2 * kLargestSavedInPlace + kCodeSize;
}

bool JournalMayShowStopped(std::uint64_t journalSize, std::uint64_t fileSize) {
    return JournalSizeFits(journalSize) && journalSize - kFactsSize - kEarlierCheckSize >= fileSize;
}

Reading ReadJournal(int fd, const JournalKey* key, std::vector<std::uint8_t>& bytes, Journal& journal) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !JournalSizeFits(static_cast<std::uint64_t>(st.st_size))) {
        return Reading::NotWhole;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    if (ReadAll(fd, bytes, 0) != 0) {
        return Reading::NotWhole;
    }
    const bool earlier = std::memcmp(bytes.data(), kEarlierMagic, sizeof kEarlierMagic) == 0;
    const bool withTime = std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0;
    const bool withProcess = withTime || std::memcmp(bytes.data(), kProcessMagic, sizeof kProcessMagic) == 0;
    const bool hinted = withProcess || std::memcmp(bytes.data(), kHintedMagic, sizeof kHintedMagic) == 0;
    if (!earlier && !hinted && std::memcmp(bytes.data(), kUnhintedMagic, sizeof kUnhintedMagic) != 0) {
        return Reading::NotWhole;
    }
    const std::size_t header = withTime      ? kHeaderSize
                               : withProcess ? kProcessHeaderSize
                               : hinted      ? kHintedHeaderSize
                                             : kFactsSize;
    const std::size_t trailer = earlier ? kEarlierCheckSize : kCodeSize;
    if (bytes.size() < header + trailer) {
        return Reading::NotWhole;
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
        header + oldLength + newLength + trailer != bytes.size()) {
        return Reading::NotWhole;
    }
    if (hinted) {
        journal.writtenOn = fieldAt(bytes.data() + kFactsSize);
        journal.writtenBy = fieldAt(bytes.data() + kFactsSize + kHintField);
    }
    if (withProcess) {
        const std::uint8_t* process = bytes.data() + kHintedHeaderSize;
        std::copy(process, process + 16, journal.writer.boot.begin());
        journal.writer.pidNamespace = get(process + 16, 8);
        journal.writer.pid = get(process + 24, 8);
        journal.writer.startTime = get(process + 32, 8);
    }
    if (withTime) {
        journal.writer.timeNamespace = get(bytes.data() + kProcessHeaderSize, 8);
        journal.writer.timeNamespaceKnown = true;
    }
    const std::span<const std::uint8_t> body = std::span(bytes).first(bytes.size() - trailer);
    const std::span<const std::uint8_t> end = std::span(bytes).last(trailer);
    journal.old = body.subspan(header, oldLength);
    journal.image = body.subspan(header + oldLength, newLength);
    journal.earlierLayout = earlier;
    if (earlier) {
        return get(end.data(), 8) == ChecksumOf(body) ? Reading::Unverified : Reading::NotWhole;
    }
    if (key == nullptr) {
        return Reading::Unverified;
    }
    const JournalCode code = CodeOf(*key, {body});
    return std::ranges::equal(code, end) ? Reading::Verified : Reading::Unverified;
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
    // Each sector new, or as it was before; a copy from the start that stopped leaves one sector new as
    // far as it goes and as before from there.
    int stoppedIn = 0;
    for (std::size_t at = 0; at < bytes.size(); at += kSector) {
        const std::span<const std::uint8_t> sector =
            std::span(bytes).subspan(at, std::min(kSector, bytes.size() - at));
        const std::span<const std::uint8_t> asNew = part(journal.image, at, sector.size());
        if (std::ranges::equal(sector, asNew) || asBefore(sector, at, journal.old)) {
            continue;
        }
        const std::size_t newPart = static_cast<std::size_t>(
            std::mismatch(sector.begin(),
                          sector.begin() + std::ptrdiff_t(std::min(sector.size(), asNew.size())),
                          asNew.begin())
                .first -
            sector.begin());
        if (++stoppedIn > 1 || !asBefore(sector.subspan(newPart), at + newPart, journal.old)) {
            return Shape::Other;
        }
    }
    return Shape::Stopped;
}

Shape ShapeOfFile(int fd, const Journal& journal) {
    struct stat st {};
    if (fstat(fd, &st) != 0 ||
        static_cast<std::uint64_t>(st.st_size) > std::max(journal.old.size(), journal.image.size())) {
        return Shape::Other;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    return ReadAll(fd, bytes, 0) == 0 ? ShapeOf(bytes, journal) : Shape::Other;
}
