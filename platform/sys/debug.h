#pragma once
// Program-wide trace output. Silent until EnableDebugOutput() (the -d / -D option); then every call
// formats its text and writes it to the debug console (the terminal's stderr) in one write, so lines
// of different threads never mix within one call.

// Switches trace output on; nothing switches it off again.
void EnableDebugOutput();
bool IsDebugOutputEnabled();

// printf-style trace. Returns the formatted length, or 0 when trace output is off. Adds no line end.
int DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Opens the debug console. On Linux the console is the terminal that started the program: this only
// names the sink and is a no-op without the debug option.
void OpenDebugConsole();

// For tests: where the trace goes (a file descriptor) and switching it off again.
void SetDebugOutputFd(int fd);
void ResetDebugOutputForTests();
