#pragma once
// Running a helper program and keeping what it writes on its standard output.
#include <optional>
#include <string>
#include <vector>

// Starts argv[0] (looked up on PATH when it has no '/') with the arguments, without a shell, reads its
// standard output to the end and waits for it. Its standard error is discarded. Nothing when it could
// not be started or did not end with exit status 0.
std::optional<std::string> CaptureOutput(const std::vector<std::string>& argv);
