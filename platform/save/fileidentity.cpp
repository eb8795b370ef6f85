/*
 * Reads a file's identity through statx on its descriptor and records which parts of it can be
 * trusted later, then compares a recorded identity with a fresh one. IdentityOf gives the type,
 * the device, the inode and, where reported, the birth time. LearnWhatIsKept adds the inode-kept
 * flag, judged by the file system type, and the generation from an ioctl. WhoseIdentity compares
 * only what both readings flag in kept.
 */
#include "platform/save/fileidentity.h"

#include <fcntl.h>

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <algorithm>
#include <iterator>

namespace {

// File systems that number their inodes afresh when they are mounted again: FUSE, the SMB clients.
constexpr std::uint32_t kRenumbering[] = {0x65735546, 0xFF534D42, 0xFE534D42, 0x517B};

}  // namespace

bool IdentityOf(int fd, FileIdentity& identity) {
    struct statx st {};
    // An empty path with AT_EMPTY_PATH makes statx describe fd itself.
    if (statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0) {
        return false;
    }
    identity.regular = S_ISREG(st.stx_mode);
    // The major number goes in the high 32 bits, the minor in the low 32.
    identity.device = (std::uint64_t{st.stx_dev_major} << 32) | st.stx_dev_minor;
    identity.inode = st.stx_ino;
    // The birth time counts only where the file system reports it in the mask.
    if ((st.stx_mask & STATX_BTIME) != 0) {
        identity.kept |= kBirthKnown;
        identity.birthSeconds = st.stx_btime.tv_sec;
        identity.birthNanoseconds = st.stx_btime.tv_nsec;
    }
    return true;
}

void LearnWhatIsKept(int fd, FileIdentity& identity) {
    struct statfs fs {};
    if (fstatfs(fd, &fs) == 0 && std::find(std::begin(kRenumbering), std::end(kRenumbering),
                                           static_cast<std::uint32_t>(fs.f_type)) == std::end(kRenumbering)) {
        identity.kept |= kInodeKept;
    }
    long generation = 0;  // the file systems answer an int
    if (ioctl(fd, FS_IOC_GETVERSION, &generation) == 0) {
        identity.kept |= kGenerationKnown;
        identity.generation = static_cast<std::uint32_t>(generation);
    }
}

Whose WhoseIdentity(const FileIdentity& written, const FileIdentity& now) {
    const std::uint8_t both = written.kept & now.kept;
    // Without kept inode numbers, or with neither birth time nor generation known in both, a match
    // would prove nothing.
    if ((both & kInodeKept) == 0 || (both & (kBirthKnown | kGenerationKnown)) == 0) {
        return Whose::Unknown;
    }
    // For example, the same inode and birth second but nanoseconds 5 against 7 gives AnotherFile.
    const bool another = written.inode != now.inode ||
                         ((both & kBirthKnown) != 0 && (written.birthSeconds != now.birthSeconds ||
                                                        written.birthNanoseconds != now.birthNanoseconds)) ||
                         ((both & kGenerationKnown) != 0 && written.generation != now.generation);
    return another ? Whose::AnotherFile : Whose::ThisFile;
}
