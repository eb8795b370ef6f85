#pragma once
// Test support: switches the trace on and collects what it writes while the object lives.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/sys/debug.h"

class TraceCapture {
  public:
    TraceCapture() : file_(std::tmpfile()) {
        if (file_ == nullptr) {
            throw std::runtime_error("TraceCapture: no temporary file");
        }
        ResetDebugOutputForTests();
        SetDebugOutputFd(fileno(file_));
        EnableDebugOutput();
    }
    ~TraceCapture() {
        ResetDebugOutputForTests();
        std::fclose(file_);
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // Everything written so far.
    std::string text() const {
        std::string out;
        std::rewind(file_);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) {
            out.append(buffer, n);
        }
        return out;
    }

  private:
    FILE* file_;
};
