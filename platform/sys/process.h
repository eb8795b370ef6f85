#pragma once
// Starting another program and waiting for it, without a shell: the arguments are passed as they are.
#include <string>
#include <vector>

// Starts argv[0] (looked up on PATH when it has no '/') with the arguments and waits for it to end.
// Returns false when it could not be started; otherwise true and its exit status in exitStatus
// (128 + signal number when a signal ended it).
bool RunAndWait(const std::vector<std::string>& argv, int& exitStatus);

// 1 when the program cannot be started, else 0; its exit status is not passed on.
int ExecuteAndWait(const std::vector<std::string>& argv);
