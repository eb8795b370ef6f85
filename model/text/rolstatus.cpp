#include "model/text/rolstatus.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <span>

#include "platform/save/filereplace.h"
#include "platform/sys/debug.h"
#include "platform/sys/fatal.h"
#include "platform/text/fixedfield.h"

namespace {

const char* const kModeNames[] = {"overwrite", "append", "generic"};
const char* const kFileNames[] = {"stdout", "stdprn", "stdaux", "com1", "com2", "com3",     "com4",
                                  "lpt1",   "lpt2",   "lpt3",   "lpt4", "file", "winprint", "clipboard"};
const char* const kCodeNames[] = {"ascii", "ibm", "iso", "din", "windows", "tex", "rtf", "html"};
constexpr int kOutputToFile = 11;

template <size_t N>
void copyName(const char* const (&names)[N], int value, const char* unknown, char* out, size_t size) {
    const bool known = value >= 0 && static_cast<size_t>(value) < N;
    copyTerminated(out, size, known ? names[value] : unknown);
}

std::string nameOf(void (*lookup)(int, char*, size_t), int value) {
    char name[32];
    lookup(value, name, sizeof name);
    return name;
}

// Appends printf-formatted text to a string.
void appendf(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string& text, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    text += line;
}

void WriteRolStatusOnFatalExit() {
    RolStatus.WriteStatusFileOnce();
}

}  // namespace

toRolStatus RolStatus;
// A fatal end skips the static destructors; it writes the status file through this hook instead.
static const bool kStatusOnFatalExit = (SetFatalExitHook(&WriteRolStatusOnFatalExit), true);

void OutputModeName(int value, char* out, size_t size) {
    copyName(kModeNames, value, "", out, size);
}
void OutputFileName(int value, char* out, size_t size) {
    copyName(kFileNames, value, "", out, size);
}
void OutputCodeName(int value, char* out, size_t size) {
    copyName(kCodeNames, value, "unknown", out, size);
}

void InitOutputOptions() {
    RolStatus.SetPreskip(0);
    RolStatus.SetHeader(true);
    RolStatus.SetCompress(false);
}

toRolStatus::toRolStatus() {
    SetFileName("ROLLER.STS");
}

toRolStatus::~toRolStatus() {
    if (this == &RolStatus) {
        SetFatalExitHook(nullptr);
    }
    WriteStatusFileOnce();
}

void toRolStatus::SetFileName(std::string_view name) {
    copyTerminated(statusFileName_, name);
}

std::string toRolStatus::StatusText(const struct tm& when) const {
    std::string text;
    appendf(text, "# %s\n", "ROLLER - Status - File");
    appendf(text, "# Created by ROLLER.EXE at %02i/%02i/%02i %02i:%02i:%02i\n\n", when.tm_year + 1900,
            when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    appendf(text, "output mode = %s;\n\n", nameOf(OutputModeName, outputMode_).c_str());
    appendf(text, "last output number = %i;\n\n", lastOutputNumber_);
    if (outputFile_ == kOutputToFile) {
        appendf(text, "output file        = \"%s\";\n\n", readField(outputFileName_).c_str());
    } else {
        appendf(text, "output file        = %s;\n\n", nameOf(OutputFileName, outputFile_).c_str());
    }
    appendf(text, "last information number = %i;\n\n", lastInformationNumber_);
    appendf(text, "output code = %s;\n\n", nameOf(OutputCodeName, outputCode_).c_str());
    text += fontSwitching_ ? "enable font switching;\n\n" : "disable font switching;\n\n";
    return text;
}

void toRolStatus::WriteStatusFile() const {
    if (statusFileName_[0] == '\0') {
        return;
    }
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    // The file has always been a DOS text file: every line ends in CR LF.
    std::string crlf;
    for (const char c : StatusText(local)) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    // Saved like every file we write: whole or not at all, through no link that another user planted
    // in a shared folder. It is written at the very end of the program (from a destructor, or on a
    // fatal end), so a failure is only traced.
    try {
        WriteFileReplacing(statusFileName_,
                           std::span(reinterpret_cast<const std::uint8_t*>(crlf.data()), crlf.size()));
    } catch (const std::exception& error) {
        DebugPrintf("ROLLER.STS not written: %s\n", error.what());
    }
}

void toRolStatus::WriteStatusFileOnce() {
    if (!written_.exchange(true)) {
        WriteStatusFile();
    }
}
