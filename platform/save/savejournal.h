#pragma once
// The journal of a save in place: the new image of a file and the old one, written whole beside it
// before the file is overwritten, so that a save stopped half way is finished by the next one who opens the
// file.
//
// A journal proves who wrote it by a code under the writer's own key (journalkey.h), never by its
// owner, mode or links, which a share shows least faithfully. Only a journal that this user's key
// verifies is applied, and only where the file's bytes show the copy that it stopped (journalbytes.h):
// whatever inode the file has now, so a copied folder, a renamed file or a share that numbers its
// inodes afresh is finished too. A file that holds the new image whole leaves the journal stale, whoever
// wrote it, once that image has been written again and flushed (after a failed flush the page cache shows
// bytes the disk lost); a file that holds the old image whole leaves it stale to a save, and to a load on
// the computer that wrote it once the saving process is gone (savingprocess.h): a save on another
// computer, whose lock this one cannot see, may have named it and not begun its copy yet. For a verified
// journal, so does a file that the file system faithfully shows to be another file (fileidentity.h). A
// stale journal is still kept while another file in the folder needs it (a renamed half-saved file whose
// old name holds a backup put back). A verified journal that fits nothing refuses the load. A journal of
// another key (another computer, another account, an earlier key of this one) over a file that it shows
// half copied refuses the load and is kept: its writer finishes it, or this user under a copy of that
// key (journalrefusals.h). Its hidden names (".scj" and 16 characters, then the same with a digit where
// that is taken) come from the file's name in its folder; a symbolic link named after the inode (".sci"
// and 16 characters) leads to it from every other name of the file while the inode holds
// (journalnames.h). Only a stale journal at the file's own names is ever removed.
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
// name, named only once it is whole and flushed, and the folder flushed: the point at which the save is
// made), then the data into the file, which is cut to the new length and flushed; then the journal goes.
// The file must be readable as well as writable. A failure before the journal is named, or of the
// folder's flush, leaves the file as it was and is answered. A copy into the file that fails is written
// once more and is answered as done only where a flush of it succeeds, or where its writes stopped
// before any flush failed and the journal this save wrote is still at its name (journalanswer.h);
// otherwise the failure is answered and the journal stays. Refused up front: another program holding the lock
// (EWOULDBLOCK), a stopped save of another user or key (EACCES, saying first that this save was not
// made), a user without a key of his own (EACCES, naming the key), and every journal name taken (EEXIST).
JournalRefusal WriteInPlaceUnderJournal(const std::string& file, std::span<const std::uint8_t> data);

// Settles the journals of file (the end of its links) before a new copy replaces it, as a load settles
// them: a stopped save of this user is finished, a stale journal removed from the file's own names, so
// that none is left that the new copy supersedes. The error is 0 when the file may now be written;
// otherwise the reason a load would give (a stopped save of another user names that user).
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
    // file ("another program holds "FILE""), a stopped save that only another user can finish, a
    // journal of another key beside a file that it shows half copied (naming the writer it claims and
    // its owner when that is another user, where the save may be finished without touching this
    // account's own key, and this user's key when that key cannot be used), or a journal of
    // this user whose state the file cannot show (naming the file, the journal and what to do). A file that
    // cannot be opened is no refusal: the caller's own open tells why.
    const std::string& refusal() const { return refusal_; }

  private:
    int fd_ = -1;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    std::string refusal_;
};
