/*
 * Backs every LauncherSystem function with a plain member, so a test sets up a machine by filling
 * maps and sets, then reads back what was queried or started.
 */
#pragma once
// A made-up machine for the launcher's look-ups: environment, files and the desktop's answer are
// plain tables, and the programs it would start are recorded instead.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "launcher/system.h"

struct FakeMachine {
    std::map<std::string, std::string> env;
    std::set<std::string> executables;
    std::map<std::string, std::string> files;  // path -> text
    std::optional<std::string> pdfApplication;
    // Counts the calls to defaultPdfApplication.
    int pdfQueries = 0;
    std::string programPath = "/opt/scorvane/pendrel";
    // Resetting this models a current folder that cannot be read.
    std::optional<std::string> currentFolder = "/home/judge";
    bool canStart = true;
    std::vector<std::vector<std::string>> started;

    // The lambdas capture this, so the FakeMachine must outlive the returned system, and any edits
    // made after this call are seen by it.
    LauncherSystem system() {
        LauncherSystem s;
        s.getEnv = [this](const std::string& name) -> std::optional<std::string> {
            const auto it = env.find(name);
            return it != env.end() ? std::optional<std::string>(it->second) : std::nullopt;
        };
        s.isExecutable = [this](const std::string& path) { return executables.count(path) > 0; };
        s.fileExists = [this](const std::string& path) {
            // Executables also count as existing files.
            return executables.count(path) > 0 || files.count(path) > 0;
        };
        s.readTextFile = [this](const std::string& path) -> std::optional<std::string> {
            const auto it = files.find(path);
            return it != files.end() ? std::optional<std::string>(it->second) : std::nullopt;
        };
        s.defaultPdfApplication = [this] {
            ++pdfQueries;
            return pdfApplication;
        };
        s.programPath = [this] { return programPath; };
        s.currentFolder = [this] { return currentFolder; };
        // Records each command and answers canStart instead of running anything.
        s.runAndWait = [this](const std::vector<std::string>& argv) {
            started.push_back(argv);
            return canStart;
        };
        return s;
    }
};
