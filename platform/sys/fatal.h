#pragma once
// The one way to end the program on an error that cannot be recovered from (a broken configuration,
// an exhausted fixed table). Safe from any thread: it writes the text, flushes the C streams and ends
// the process at once, without running static destructors under other threads' feet.
#include <string>

[[noreturn]] void FatalExit(const char* text, int status = 1);
[[noreturn]] void FatalExitf(int status, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Shows text in a "Fatal Error" box through the notifier, then ends as FatalExit does with the text on
// the terminal as well: a box asked for on a worker thread is only posted, and the process may end
// before it opens, so the terminal is where the operator still finds why it ended.
[[noreturn]] void FatalExitShown(const std::string& text);

// A function that FatalExit runs once, after printing its text and before the process ends, so that
// what the program writes at a normal end (its status file) is written on this end too. nullptr
// removes it. Returns the hook it replaces.
using FatalExitHook = void (*)();
FatalExitHook SetFatalExitHook(FatalExitHook hook);
