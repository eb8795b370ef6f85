#pragma once
// Writing a whole file so that it is either completely there or not changed at all.
#include <cstdint>
#include <span>
#include <string>
#include <system_error>

// Why a save failed: code() is the system's error; what() reads "Cannot save "PATH": REASON", or
// "Cannot save "PATH": WHERE (REASON)" when the failure lies elsewhere than in the file (a folder),
// where REASON (reason()) is the system's text unless a plainer one tells it.
class SaveError : public std::system_error {
  public:
    SaveError(const std::string& path, int error, const std::string& reason, const std::string& where = "");
    const char* what() const noexcept override { return text_.c_str(); }
    const std::string& reason() const { return reason_; }

  private:
    std::string reason_;
    std::string text_;
};

// The reason a save or a read gives for anything at a file's name that is not a regular file.
inline constexpr const char* kNotARegularFile = "not a regular file";

// Writes data to the file at path whole or not at all. On any failure an earlier file at path stays
// as it was, and SaveError (a std::runtime_error) "Cannot save \"PATH\": REASON" says why.
//
// Refused before anything is written: a file at path that this process could not open for writing
// ("Permission denied" or the system's other reason); a folder that takes no new file ("the folder
// \"FOLDER\" takes no new file (Permission denied)"); a path that is no regular file ("not a regular
// file"); a loop of links or a chain longer than the system follows ("Too many levels of symbolic
// links"). Links are followed as FollowLinks (linkrule.h) follows them: a link in any sticky folder
// (a sticky group folder as well as /tmp), owned neither by this process's user nor by the folder's
// owner, fails the save with "Permission denied". The links stay links.
//
// Where a new copy can take the old file's owner and group (this process is root, or owns the file and is in
// its group), the data goes into a private copy under a short hidden name beside the file (tied to the file's
// name; under the file's lock, when it is free at once, a copy that a killed save of the file left there is
// removed first), which is flushed, then given the old file's owner, group, mode and exactly its extended
// attributes (the access control list and file capabilities among them), renamed over the file, and its name
// made durable (the folder flushed, then the file by its new name, which a FUSE view passes on where it drops
// the folder's flush). A new file takes the umask and the folder's defaults.
// Hard links to the old file keep the old bytes: a rename cannot carry them over. Where the rename
// over the file is refused as busy (an SMB share refuses it while the file is open, our own locked
// descriptor included), the copy moves to a name only this save knows, the lock goes, and the rename
// is asked again; a copy whose name no longer leads to it then fails the save ("its new copy was
// replaced by another program meanwhile") with the file as it was.
//
// Otherwise the file is written in place under a journal (savejournal.h), which leaves its owner,
// group, mode, attributes and links untouched. A save that stopped before is finished first; one that
// only another user can finish refuses the save with the reason, and so does another program that
// holds the file longer than LockWaitBound() ("another program holds the file; it stays as it was").
void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> data);

// The same save with renameCall in place of rename(2) for the new copy's renames: a test may put in
// one that answers as an SMB share does.
using RenameCall = int (*)(const char* from, const char* to);
void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> data, RenameCall renameCall);

// The file a replacement of path writes: path itself, or the end of the chain of symbolic links that
// path starts (which need not exist yet). A chain that loops, runs longer than the system's 40 links
// or holds a link that FollowLinks does not follow answers path; WriteFileReplacing refuses the last.
std::string ReplacedFilePath(const std::string& path);
