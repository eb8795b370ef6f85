#pragma once
// The abbreviation files as Glossant last saw them: the one Load read and each one it saved since. A
// file at a save's target that is none of them was made or changed by someone else (another program,
// another Glossant) since, and the save asks before it writes over what that one wrote.
#include <sys/types.h>

#include <ctime>
#include <string>
#include <vector>

// What tells one state of a file from another: the file itself (device and inode), its size and the
// time of its last change to the nanosecond.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
};

class KnownFiles {
  public:
    // Nothing seen yet, as before a Load.
    void forget() { stamps_.clear(); }
    // Takes note of the file that stands at path now (through links, as a save writes it); nothing
    // when there is none.
    void remember(const std::string& path);
    // True when something stands at path that is none of the files noted. Nothing there is no change:
    // a write loses nothing then.
    bool changedAt(const std::string& path) const;

  private:
    std::vector<FileStamp> stamps_;
};
