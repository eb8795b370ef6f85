#pragma once
// The journal of a save in place: the new image of a file and the old one, written whole beside it
// before the file is overwritten, so that a save stopped half way is finished by the next one who opens the
// file.
//
// A journal is applied only when it was written by nobody who may not write the file (TrustedBeside
// in fileio.h: this user's private file, or one with the file's owner and group that gives no one a
// write the file does not give) and written for this very file: it holds the old image beside the new
// one, and the file's bytes must be the old image, the new one, or the new one's start over the old
// one's rest; the inode, the birth time and the inode's generation tell another file too, where the
// file system keeps them faithfully (no FUSE or SMB share keeps inode numbers across a remount). Its
// hidden name (".scj" and 16 characters) comes from the file's name in its folder, so a remount that
// numbers the inodes afresh still finds it; a symbolic link named after the inode (".sci" and 16
// characters) leads to it from every other name of the file while the inode holds.
#include <cstdint>
#include <span>
#include <string>

// The largest file saved in place: a competition file at its largest fits (the model asserts it), and
// so do the settings, the club abbreviations and the status file. A journal holds two images of at
// most this size; anything larger at a journal's name is no journal and is not read.
inline constexpr std::uint64_t kLargestSavedInPlace = std::uint64_t{64} << 20;

// What stands in the way of a save or a read: the system's error (0: nothing) and, where the
// system's own text would not tell it, the reason in words.
struct JournalRefusal {
    int error = 0;
    std::string reason;
};

// Writes data into file in place, whole or not at all. Under the file's exclusive lock (waited for
// at most LockWaitBound()), a save of it that stopped is finished first; then the new length is
// reserved, the old image and the data go into the journal (0600, written under the file's temporary
// name, named only once it is whole and flushed: the point at which the save is made), then the data
// into the file, which is cut to the new length and flushed; then the journal goes. The file must be
// readable as well as writable. A failure before the journal is named leaves the file as it was and is
// answered; one after it is traced and answered as done, because the journal holds the data and the next load
// or save finishes the copy. Refused up front: another program holding the lock (EWOULDBLOCK), a stopped save
// of another user (EACCES), and anything not to be trusted at the journal's name (EEXIST).
JournalRefusal WriteInPlaceUnderJournal(const std::string& file, std::span<const std::uint8_t> data);

// Finishes a save of file (the end of its links) that stopped, before a new copy replaces it: a
// trusted whole journal of the file is copied into it under the file's lock and removed; one that is
// not whole, or was written for another file, is removed and the file left as it is; anything else is
// passed over, the new copy replacing the file whole. The error is 0 when the file may now be
// written; a stopped save of another user names that user.
JournalRefusal FinishInterruptedSave(const std::string& file);

// The journal's name that a save in place of file (the end of its links) uses.
std::string JournalPathFor(const std::string& file);

// Held while a file that this system reads back is read: the file's shared lock is taken (waited for
// at most LockWaitBound()), a save of it that stopped is finished first (through the links of path),
// and saves in place then wait until the reading is done, so the reader never sees a file half
// copied. A save in place of the same file from the thread that holds the reading fails at once.
class SavedFileReading {
  public:
    explicit SavedFileReading(const std::string& path);
    ~SavedFileReading();
    SavedFileReading(const SavedFileReading&) = delete;
    SavedFileReading& operator=(const SavedFileReading&) = delete;

    // Empty when the file may be read; else the reason the load fails, told at once for what is not
    // a regular file ("not a regular file", never waited on), else another program that holds the
    // file ("another program holds "FILE""), a stopped save that only another user can finish, or a
    // journal not to be trusted beside a file that it shows half copied, or whose state it cannot
    // show (naming the file, the journal and what to do). A file that cannot be opened is no refusal:
    // the caller's own open tells why.
    const std::string& refusal() const { return refusal_; }

  private:
    int fd_ = -1;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    std::string refusal_;
};
