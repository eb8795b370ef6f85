#pragma once
// The small file operations that every whole-file writer shares: writing every byte, flushing a
// folder, a hidden temporary name, the file's lock, and whether this process may write a file.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// 0 when every byte of data was written at offset at, else the error; a write that takes nothing
// (which would otherwise be asked again for ever) is ENOSPC.
int WriteAll(int fd, std::span<const std::uint8_t> data, off_t at);

// 0 when every byte of into was read from offset at, else the error; a file that ends first is
// ENODATA.
int ReadAll(int fd, std::span<std::uint8_t> into, off_t at);

// Makes the names in folder durable: 0, or the error of a flush that failed (traced too). A folder
// that cannot be opened, or a file system that cannot flush a folder, answers 0: most callers have
// written their files whole already and only trace it. A save that must know its new name is
// durable before it goes on checks the answer.
int FlushFolder(const std::string& folder);

// A 64-bit checksum of bytes (FNV-1a): enough to tell a block, a journal or a name from another one
// that was not made to collide with it.
std::uint64_t ChecksumOf(std::span<const std::uint8_t> bytes);

// Appends the size lowest bytes of value to out, the lowest first: how the hidden files of a save
// write their numbers.
void AppendLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int size);

// Sixteen hexadecimal characters drawn from the name of file in its folder: what ties the hidden
// files of a save (its temporary, its journal) to the file they were made for, whatever the file
// system numbers its inodes.
std::string NameTagOf(const std::string& file);

// Creates a new file that no one else has beside file, under a short hidden name tied to it (".scv"
// and its NameTagOf), so that it fits wherever file's name fits and the next save of file knows it.
// mode: the permissions asked for (the umask and the folder's defaults apply). lockedFile: file open
// with its exclusive lock held, or -1. The new file's own exclusive lock (flock) is held on the
// descriptor: it tells a running save's temporary from one a stopped save left, so the caller keeps
// the descriptor open for as long as the name must stay its own. Under the file's lock, a file that
// a stopped save of it left at that name is removed first when it is trusted beside the file
// (TrustedBeside; a link is never followed) and its lock is free at once; without the file's lock,
// when the name stays taken, or on a file system that takes no such lock (where a running save could
// not be told from a stopped one), six random characters follow the tag: a name only this save
// knows. The descriptor is open for writing, or -1 with errno.
int OpenHiddenTemporary(const std::string& file, mode_t mode, std::string& tempPath, int lockedFile = -1);

// The first name of path followed by suffix, then by suffix and 1, 2 and so on (-1, -2 after a suffix
// that ends in a digit), that nothing holds now: where an advice tells to move a thing aside (mv -n, which
// moves nothing onto a name that is taken, and says nothing), so that following it moves the thing.
std::string FreeNameFor(const std::string& path, const std::string& suffix);

// The name of user id, or "user N" where the system knows none: how a message names a file's owner
// or a journal's writer.
std::string UserName(uid_t id);

// Whether name, not followed if it is a link, still leads to the file of status opened (its fstat): the
// same device and inode. What another program put at the name meanwhile does not.
bool NameLeadsTo(const std::string& name, const struct stat& opened);

// Whether a hidden file of a save (open as found, its status foundStat) may be taken as written for
// the file open as file (fileStat) by nobody who lacks the right to write that file: a regular file
// with one link that is this process's user's own and private (0600), or that has the file's owner
// and group and gives no one, by its permission bits or its access control list, a write the file
// does not give them. A share that shows one owner and mode for every file shows its journals so too,
// and they are the operator's own.
bool TrustedBeside(int found, const struct stat& foundStat, int file, const struct stat& fileStat);

// A descriptor closed when the object goes (-1: none); closing it lets go of its lock.
struct OpenFile {
    int fd = -1;
    explicit OpenFile(int opened) : fd(opened) {}
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
};

// A file opened for reading, or why not.
struct FileForReading {
    int fd = -1;          // open for reading (close it), or -1
    int error = 0;        // when fd is -1: the system's error, or 0 for what is not a regular file
    std::string refusal;  // when fd is -1: why, in words ("not a regular file", the system's reason)
};

// Opens the file at path for reading without waiting: anyone who may create names in the folder could
// put a FIFO there, whose open would wait for a writer for ever. Anything that is not a regular file is
// refused at once.
FileForReading OpenRegularFileForReading(const std::string& path);

// Whether this process, with its effective ids (as an open asks), may save a file at path in folder
// (the folder where a replacement writes): a file already at path may be written, and the folder
// takes new files (a new copy or a journal; a save in place needs only that, so a sticky folder of
// the user's group serves as well). The access control lists and a read-only file system count. On
// a refusal errno says why.
enum class Writability { Writable, FileRefuses, FolderRefuses };
Writability SaveWritability(const std::string& folder, const std::string& path);

inline bool MaySaveAt(const std::string& folder, const std::string& path) {
    return SaveWritability(folder, path) == Writability::Writable;
}
