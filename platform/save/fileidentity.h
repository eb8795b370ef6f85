#pragma once
// What a file system shows of a file whatever it is called, and which of it it keeps faithfully: the
// journal of a save in place records it, so that a later look can tell the very file it was written
// for from another one made under the same name. No FUSE or SMB share keeps inode numbers across a
// remount, and not every file system keeps a birth time or an inode's generation.
#include <cstdint>

enum : std::uint8_t { kInodeKept = 1, kBirthKnown = 2, kGenerationKnown = 4 };

// The device number only tells this process's own readings apart: it may change when the file
// system is mounted again.
struct FileIdentity {
    bool regular = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint8_t kept = 0;  // which of the inode, the birth time and the generation are faithful
    std::int64_t birthSeconds = 0;
    std::uint32_t birthNanoseconds = 0;
    std::uint32_t generation = 0;

    bool sameFile(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && birthSeconds == other.birthSeconds &&
               birthNanoseconds == other.birthNanoseconds;
    }
};

// The identity of the open file fd, or false with errno: what a look at the file costs.
bool IdentityOf(int fd, FileIdentity& identity);

// Adds what only a journal needs: whether the file system keeps its inode numbers across mounts, and
// the inode's generation, which tells a file made anew on a reused inode where there is no birth time.
void LearnWhatIsKept(int fd, FileIdentity& identity);

// What the file system keeps faithfully tells of written (recorded by a journal) and now: the very
// same file, another one (another inode, another birth time, or on the same inode another
// generation), or nothing, where it keeps no inode numbers, or neither birth times nor generations.
enum class Whose { ThisFile, AnotherFile, Unknown };
Whose WhoseIdentity(const FileIdentity& written, const FileIdentity& now);
