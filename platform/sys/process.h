#pragma once
// Starting another program and waiting for it, without a shell: the arguments are passed as they are.
#include <string>
#include <vector>

// What the started program gets of this process's open files besides stdin, stdout and stderr.
enum class InheritedFiles {
    Keep,                // as their flags say
    CloseAboveStandard,  // none: sockets and files of this process do not live on in the child
};

// Starts argv[0] (looked up on PATH when it has no '/') with the arguments and waits for it to end.
// Returns false when it could not be started (errno says why); otherwise true and its exit status in
// exitStatus (128 + signal number when a signal ended it).
bool RunAndWait(const std::vector<std::string>& argv, int& exitStatus,
                InheritedFiles files = InheritedFiles::Keep);

// 1 when the program cannot be started, else 0; its exit status is not passed on.
int ExecuteAndWait(const std::vector<std::string>& argv);
