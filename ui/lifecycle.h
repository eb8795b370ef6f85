#pragma once
// How the program ends with worker threads around. A window that starts worker threads (remote
// controller connections, servers) registers how to stop and join them:
//     AddShutdownHook([this] { stopServers(); });
// The program runs every hook once, the last registered first, on the GUI thread before the
// championship and the windows are destroyed, however it ends (File > Exit or the closed window).
#include <functional>

void AddShutdownHook(std::function<void()> hook);
// Runs the hooks not run yet; an exception of one hook is traced and the others still run.
void RunShutdownHooks();
// True from the first RunShutdownHooks on: a worker's message is no longer posted to the GUI thread.
bool IsShuttingDown();
