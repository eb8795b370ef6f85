// Feeds arbitrary text to the ROLLER.INI reader.
//
// The reader ends the program on a few kinds of bad input (a string not closed on its line, an id
// outside its store, a full name table or pool). Here those ends are expected results, not findings:
// the fatal-exit hook, which the program itself uses to write its status file, throws instead, and the
// run goes on with the next input. Nothing in the reader is built differently for this.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/text/parseini.h"
#include "model/text/rolstatus.h"
#include "model/text/rolstores.h"
#include "platform/sys/debug.h"
#include "platform/sys/fatal.h"
#include "platform/sys/notifier.h"

namespace {

struct ProgramEnded {};

void ThrowInsteadOfExit() {
    throw ProgramEnded{};
}

// The pool limit shows a box before it ends the program; nobody reads it here.
class SilentNotifier : public Notifier {
  public:
    MsgAnswer show(const std::string&, const std::string&, MsgButtons buttons) override {
        return SafeAnswer(buttons);
    }
};

SilentNotifier g_notifier;
int g_input = -1;
std::string g_path;

void ResetStores() {
    for (toRolStrStore* store : {&SingleFigureNames, &CompulsoryDanceNames, &OriginalSetPatternNames,
                                 &OriginalDanceNames, &CouplesStyleDanceNames, &SoloStyleDanceNames}) {
        store->Clear();
    }
    for (toStrStore* store : {&DefaultReportTexts, &FirstLanguageReportTexts, &SecondLanguageReportTexts}) {
        store->Clear();
    }
    InitOutputOptions();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The input lives in memory; the reader opens it by path like any file.
    g_input = ::memfd_create("ROLLER.INI", 0);
    if (g_input < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    g_path = "/proc/self/fd/" + std::to_string(g_input);
    // Trace on, into nothing: its formatting runs over everything the reader read.
    if (FILE* sink = std::fopen("/dev/null", "w")) {
        SetDebugOutputFd(fileno(sink));
    }
    EnableDebugOutput();
    SetNotifier(&g_notifier);
    RolStatus.SetFileName("");  // no status file from this program
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (::ftruncate(g_input, 0) != 0 ||
        (size > 0 && ::pwrite(g_input, data, size, 0) != static_cast<ssize_t>(size))) {
        std::abort();
    }
    ResetStores();
    SetFatalExitHook(&ThrowInsteadOfExit);
    try {
        toParseIni parser;
        parser.Parse(g_path.c_str());
    } catch (const ProgramEnded&) {
        // An end the reader is meant to take on this input.
    }
    SetFatalExitHook(nullptr);
    return 0;
}
