#pragma once
// Splitting a command-line text into an argument vector, the way the main program's option scanner
// expects it.
#include <string>
#include <string_view>
#include <vector>

// The placeholder name in element 0 (the option scanner shows it in front of its complaints).
inline constexpr const char* kCommandLineProgramName = "scorvane";

// Words end at a blank outside double quotes; a quote switches quoting and stays part of the word,
// except that a quote that opens a word and one that closes it are dropped. Element 0 is the
// placeholder program name, so the argument count is the vector's size.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
