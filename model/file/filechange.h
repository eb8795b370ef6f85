#pragma once
// The full path of a competition file, with the time and size of the file as the directory reports
// them. The file driver opens the file by this full name.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

class toFileInformation {
  public:
    // Clears the object, stores the name, completes it to a full path and reads the directory data.
    void SetFile(const std::string& fileName);

    const std::string& GetFullName() const { return fullName_; }
    // Copies the full name into a caller's buffer, terminated; throws std::out_of_range
    // "toFileInformation::GetFullName: " when it does not fit.
    void GetFullName(char* buffer, size_t max) const;

    // Whether the directory holds the file, and its modification time and size when it does.
    bool Exists() const { return exists_; }
    std::time_t Time() const { return time_; }
    uint64_t Size() const { return size_; }

    // A relative name is completed with the current directory.
    void MakeFullName();
    // Looks the full name up in its directory; when found (names on disk may differ in case), the file
    // part becomes the name as stored there and the time and size are recorded.
    void ReadFileData();

  private:
    std::string fullName_;
    bool exists_ = false;
    std::time_t time_ = 0;
    uint64_t size_ = 0;
};
