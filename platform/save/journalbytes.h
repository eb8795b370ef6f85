#pragma once
// The bytes of a save's journal: its layout, its code under the user's key, how it is read back
// (judged by its size before a byte is read), and what a file's bytes are to it: the old image, the
// new one, a copy stopped between them, or none of these.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/save/fileidentity.h"
#include "platform/save/journalkey.h"
#include "platform/save/savingprocess.h"

// The unit in which a stopped copy is judged: a disk writes a sector whole or not at all, so a cache
// written back in any order leaves each sector old or new, and a copy from the start that stops at
// any byte leaves one sector that begins new and ends old.
inline constexpr std::size_t kSector = 512;

// How many bytes of the host's and of the user's name a journal keeps.
inline constexpr std::size_t kHintField = 64;

// The journal of a save of the file of identity from old to data, under this user's key, as the pieces
// it is written in, one after the other: the images are not copied into one block first.
struct JournalPieces {
    std::vector<std::uint8_t> header;
    std::span<const std::uint8_t> old;
    std::span<const std::uint8_t> image;
    JournalCode code{};

    std::array<std::span<const std::uint8_t>, 4> inOrder() const { return {header, old, image, code}; }
};
JournalPieces JournalOf(const FileIdentity& identity, std::span<const std::uint8_t> old,
                        std::span<const std::uint8_t> data, const JournalKey& key);

// A journal read whole: what it knows of the file, the old image and the new one.
struct Journal {
    FileIdentity file;
    std::span<const std::uint8_t> old;
    std::span<const std::uint8_t> image;
    bool earlierLayout = false;  // written before journals carried a code: never verified
    // The host and the user that wrote it, as the journal says (empty in the layouts before the hint):
    // nothing verifies them, they only tell the operator where the save may be finished.
    std::string writtenOn;
    std::string writtenBy;
    // The process that wrote it (not known in the layouts before it): what tells a dead save on the
    // computer that wrote it. Verified with the journal, or not at all.
    SavingProcess writer;
};

// What a file at a journal's name holds: no whole journal; a whole one whose code this user's key
// does not verify (another user's, the earlier layout's, one changed since); or one of this user.
enum class Reading { NotWhole, Unverified, Verified };

// Whether a file of size bytes can be a journal at all: no journal is shorter than its header and
// code, nor longer than two images of the largest file saved in place.
bool JournalSizeFits(std::uint64_t size);

// Whether a journal of journalSize bytes could show a file of fileSize bytes half copied: a copy
// stopped between two images is no longer than the larger of them, so the journal holds at least the
// file's size besides its header and code.
bool JournalMayShowStopped(std::uint64_t journalSize, std::uint64_t fileSize);

// Reads the file open as fd into bytes and describes it in journal, unless its size rules it out
// (nothing is read then). key: this user's, or nullptr when there is none.
Reading ReadJournal(int fd, const JournalKey* key, std::vector<std::uint8_t>& bytes, Journal& journal);

// What the file's bytes are to a journal: the old image, the new one, a copy of the new one into the
// old stopped on the way, or anything else, which no save of this journal left.
enum class Shape { Old, New, Stopped, Other };

Shape ShapeOf(std::span<const std::uint8_t> bytes, const Journal& journal);

// The same for the file open as fd, read only when its size allows one of the shapes.
Shape ShapeOfFile(int fd, const Journal& journal);
