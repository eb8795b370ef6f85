#pragma once
// Reading what the fake launcher recorded beside the script.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct PendrelRecord {
    std::vector<std::string> args;
    std::string fds;
    bool executorThread = false;
};

// The record in the folder, once the fake has written it (waits at most ten seconds).
inline std::optional<PendrelRecord> waitForPendrelRecord(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / "pendrel.record";
    for (int i = 0; i < 1000 && !std::filesystem::exists(path); i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(path);
    if (!in) {
        return std::nullopt;
    }
    PendrelRecord record;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("arg ", 0) == 0) {
            record.args.push_back(line.substr(4));
        } else if (line.rfind("fds ", 0) == 0) {
            record.fds = line.substr(4);
        } else if (line == "executor yes") {
            record.executorThread = true;
        }
    }
    return record;
}
