#pragma once
// Test support for stopped saves: bytes that cannot pass for one another, and a save and a guarded
// load that answer in text (a child process's answer comes back as text).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/save/filereplace.h"
#include "platform/save/savejournal.h"
#include "platform/sys/tests/tempfolder.h"

// Bytes that differ from one position to the next, so that a file half written cannot pass for whole.
inline std::string PatternedBytes(std::size_t size, unsigned seed) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>(i * seed + i / 251);
    }
    return data;
}

// "(saved)", or why the save of bytes to path failed.
inline std::string SaveAnswer(const std::string& path, const std::string& bytes) {
    try {
        WriteFileReplacing(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(saved)";
}

// What a load as the user of this process finds: the refusal, else the file's bytes.
inline std::string LoadAnswer(const std::string& path) {
    const SavedFileReading reading(path);
    return reading.refusal().empty() ? fileContents(path) : reading.refusal();
}
