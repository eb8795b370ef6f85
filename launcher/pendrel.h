#pragma once
// The launcher: finds a Java runtime, a PDF viewer and the form filler's archive, starts the filler
// on a form script and waits for it.
#include <ostream>
#include <string>
#include <vector>

#include "launcher/system.h"

// Runs the launcher on its command line (args[0] is the program) and returns its exit code: 0 once
// the filler has ended, 1 for a wrong command line, no Java runtime, no archive or a filler that
// could not be started. Messages go to out and err; with -d the trace goes through DebugPrintf.
int runPendrel(const std::vector<std::string>& args, const LauncherSystem& system, std::ostream& out,
               std::ostream& err);
