#pragma once
// The output status of the text output and the three output options that ROLLER.INI may set. The
// one instance, RolStatus, lives for the whole run; when the program ends it writes the status file
// ROLLER.STS (text, CR LF line ends) into the current folder, also when the program ends through
// FatalExit. The file is only written, never read back.
#include <atomic>
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

class toRolStatus {
  public:
    toRolStatus();
    // Writes the status file, unless that already happened.
    ~toRolStatus();
    toRolStatus(const toRolStatus&) = delete;
    toRolStatus& operator=(const toRolStatus&) = delete;

    // Where the status file goes: at most 255 characters are kept; an empty name writes no file.
    void SetFileName(std::string_view name);

    void SetPreskip(int preskip) { preskip_ = preskip; }
    void SetHeader(bool header) { header_ = header; }
    void SetCompress(bool compress) { compress_ = compress; }
    int GetPreskip() const { return preskip_; }
    bool GetHeader() const { return header_; }
    bool GetCompress() const { return compress_; }

    // Writes the status file now, replacing an older one whole or not at all (WriteFileReplacing:
    // links, owner and rights as every save treats them). A file that can't be written is skipped, and
    // why is traced.
    void WriteStatusFile() const;

    // Writes the status file the first time it is called on this object and never again: the normal
    // end and a fatal end of the program both call it.
    void WriteStatusFileOnce();

    // The file's text, with "\n" line ends, at the given local time.
    std::string StatusText(const struct tm& when) const;

  private:
    unsigned char outputMode_ = 0;
    int lastOutputNumber_ = 0;
    unsigned char outputFile_ = 1;
    char outputFileName_[256] = {};
    char statusFileName_[256] = {};
    int lastInformationNumber_ = 0;
    unsigned char outputCode_ = 1;
    bool fontSwitching_ = true;
    int preskip_ = 0;
    bool header_ = true;
    bool compress_ = false;
    std::atomic<bool> written_{false};
};

extern toRolStatus RolStatus;

// On RolStatus: preskip 0, header on, compress off (start-up, before ROLLER.INI is read).
void InitOutputOptions();

// The names the status file gives to the output mode, the output file and the output code. Each
// empties out and copies the name, at most size - 1 characters and a terminator. An undefined value
// gives an empty name, an undefined code "unknown".
void OutputModeName(int value, char* out, size_t size);
void OutputFileName(int value, char* out, size_t size);
void OutputCodeName(int value, char* out, size_t size);
