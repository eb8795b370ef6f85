#pragma once
// Starting the form launcher on a script that was just written, on a thread of its own that waits for
// the launcher to end. Nobody joins it: it holds its own copy of the paths and touches no program
// state, so it may outlive the window that started it.
#include <string>
#include <vector>

// The launcher program's name in the program folder.
constexpr const char* kPendrelProgram = "pendrel";

// The launcher's argument vector: the program in the folder, then the script path as one argument,
// blanks and all (no shell reads it). A relative script path is made absolute so that it can never be
// read as an option.
std::vector<std::string> pendrelArguments(const std::string& programFolder, const std::string& scriptPath);

// RunAndWait with no descriptor above 2 left open in the child: false when it could not be started;
// otherwise true and its exit status (128 + signal number when a signal ended it).
bool spawnClosedAndWait(const std::vector<std::string>& argv, int& exitStatus);

// Starts a detached thread named "PendrelExecutor" that runs the launcher of the program folder on the
// script and waits for it. False when the thread could not be started.
bool startPendrelExecutor(const std::string& scriptPath, const std::string& programFolder);
