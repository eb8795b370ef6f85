/*
 * Holds one global shell pointer; installing returns the previous one so it can be restored.
 */
#include "ui/appshell.h"

namespace {
TApplicationShell* installed = nullptr;
}

TApplicationShell* applicationShell() {
    return installed;
}

TApplicationShell* setApplicationShell(TApplicationShell* shell) {
    TApplicationShell* previous = installed;
    installed = shell;
    return previous;
}
