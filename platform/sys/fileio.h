#pragma once
// The small file operations that every whole-file writer shares: writing every byte, flushing a
// folder, a hidden temporary name, the file's lock, and whether this process may write a file.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

// 0 when every byte of data was written at offset at, else the error; a write that takes nothing
// (which would otherwise be asked again for ever) is ENOSPC.
int WriteAll(int fd, std::span<const std::uint8_t> data, off_t at);

// 0 when every byte of into was read from offset at, else the error; a file that ends first is
// ENODATA.
int ReadAll(int fd, std::span<std::uint8_t> into, off_t at);

// Makes the names in folder durable. Some file systems cannot flush a folder; that, and any other
// failure, is only traced, because the files themselves were already written whole.
void FlushFolder(const std::string& folder);

// Creates a new file that no one else has in folder, under a short hidden name of fixed length (a dot,
// a short stem and six random characters), so that it fits wherever the name it stands in for fits.
// mode: the permissions asked for (the umask and the folder's defaults apply). The descriptor is open
// for writing, or -1 with errno.
int OpenHiddenTemporary(const std::string& folder, mode_t mode, std::string& tempPath);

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

// Takes (LOCK_EX or LOCK_SH) the whole-file lock of fd, waiting for another program's at most
// LockWaitBound(): 0, or EWOULDBLOCK when it is still held then. A file system without such locks is
// traced and taken as locked: the caller goes on as it would alone.
int LockFileWithin(int fd, int operation);

// The same wait, with lock as the call that takes it (flock(2) above; a test may put in one that fails
// as a file system without locks does) and every other failure answered: 0, EWOULDBLOCK past the
// bound, or the call's error (ENOLCK and the like where the file system takes no lock).
using LockCall = int (*)(int fd, int operation);
int TryLockWithin(int fd, int operation, LockCall lock);

// How long a save or a load waits for another program's lock on a file: 5 seconds, unless a test
// set another bound (a zero bound sets the 5 seconds again).
std::chrono::milliseconds LockWaitBound();
void SetLockWaitBound(std::chrono::milliseconds bound);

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
