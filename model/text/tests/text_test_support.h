#pragma once
// Helpers of the scanner and ROLLER.INI tests: the trace of one test, and text files to read.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/text/strstore.h"
#include "platform/sys/debug.h"
#include "platform/sys/testing/tracecapture.h"

namespace texttest {

// A file with the given bytes in a folder of its own, removed again at the end of the test.
class TextFile {
  public:
    explicit TextFile(std::string_view bytes, const char* name = "input.txt") {
        char folder[] = "/tmp/scannertestXXXXXX";
        if (::mkdtemp(folder) == nullptr) {
            std::abort();
        }
        folder_ = folder;
        path_ = folder_ + "/" + name;
        FILE* file = std::fopen(path_.c_str(), "wb");
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            std::abort();
        }
        std::fclose(file);
    }
    ~TextFile() {
        std::remove(path_.c_str());
        ::rmdir(folder_.c_str());
    }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    const char* path() const { return path_.c_str(); }

  private:
    std::string folder_;
    std::string path_;
};

// The text of a store slot as a string (slots hold at most 255 characters).
inline std::string textOf(const toStrStore& store, unsigned index) {
    char text[256];
    store.GetString(index, text, sizeof text);
    return text;
}

// How often needle stands in text.
inline int countOf(const std::string& text, std::string_view needle) {
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

// A test name made of the letters and digits of a case's description.
inline std::string caseName(std::string_view description) {
    std::string name;
    for (const char ch : description) {
        const bool alnum = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        name += alnum ? ch : '_';
    }
    return name;
}

}  // namespace texttest
