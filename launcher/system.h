#pragma once
// What the launcher asks of the machine, behind functions so that its look-ups can be exercised
// with a made-up environment, made-up files and a made-up file association.
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct LauncherSystem {
    // An environment variable; nothing when it is not set.
    std::function<std::optional<std::string>(const std::string& name)> getEnv;
    // A regular file that may be executed.
    std::function<bool(const std::string& path)> isExecutable;
    // Anything at all by that name (file or folder).
    std::function<bool(const std::string& path)> fileExists;
    // A whole text file; nothing when it cannot be read.
    std::function<std::optional<std::string>(const std::string& path)> readTextFile;
    // The desktop entry that the desktop opens PDF files with, as `xdg-mime query default
    // application/pdf` answers it; nothing when there is no answer.
    std::function<std::optional<std::string>()> defaultPdfApplication;
    // The running program's own path; empty when unknown.
    std::function<std::string()> programPath;
    // The current folder; nothing when it cannot be read.
    std::function<std::optional<std::string>()> currentFolder;
    // Starts the program with exactly these arguments and waits for it to end; false when it could
    // not be started.
    std::function<bool(const std::vector<std::string>& argv)> runAndWait;
};

// The machine this process runs on.
LauncherSystem realLauncherSystem();
