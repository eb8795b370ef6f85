#pragma once
// The raw socket calls shared by the client and server connections: waiting for input with a
// time-out and sending a whole buffer, both retried across signals.
#include <string>
#include <string_view>

enum class ReceiveResult { Data, Closed, TimedOut, Failed };

// Waits up to timeoutMs (negative: without limit) for input and appends what came to `buffer`.
// On Failed, `error` holds the errno value.
ReceiveResult receiveInto(int fd, std::string& buffer, int timeoutMs, int& error);

// Sends all of `data`; false with the errno value in `error` when the connection failed. Never
// raises SIGPIPE.
bool sendAll(int fd, std::string_view data, int& error);

// The text of an errno value.
std::string socketErrorText(int error);
