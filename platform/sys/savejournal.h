#pragma once
// The journal of a save in place: the new image of a file, written whole beside it before the file
// is overwritten, so that a save stopped half way is finished by the next one who opens the file.
#include <cstdint>
#include <span>
#include <string>

// Writes data into file in place, whole or not at all: first into a journal beside file (a hidden
// name of fixed length derived from the file's name, 0600, named only once it is whole and flushed),
// then, under the file's exclusive lock, into the file, which is cut to the new length and flushed;
// then the journal goes. 0, or the error; after an error in the copy the journal stays for the next
// load to finish.
int WriteInPlaceUnderJournal(const std::string& file, std::span<const std::uint8_t> data);

// Finishes a save of file (the end of its links) that stopped: a whole journal is copied into the file
// again under the file's lock and removed; a journal whose length or checksum is wrong is removed and
// the file left as it is. Empty when the file may now be read, else why not: a journal this user
// cannot read names the user who was saving.
std::string FinishInterruptedSave(const std::string& file);

// Held while a file that this system reads back is read: the save of it that stopped is finished
// first (through the links of path), and then saves in place wait until the reading is done, so the
// reader never sees a file half copied.
class SavedFileReading {
  public:
    explicit SavedFileReading(const std::string& path);
    ~SavedFileReading();
    SavedFileReading(const SavedFileReading&) = delete;
    SavedFileReading& operator=(const SavedFileReading&) = delete;

    // Empty when the file may be read; else the reason the load fails.
    const std::string& refusal() const { return refusal_; }

  private:
    int fd_ = -1;
    std::string refusal_;
};
