/*
 * Wraps recv and send so that an interrupting signal repeats the call instead of failing it.
 */
#include "platform/net/socketio.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <system_error>

ReceiveResult receiveInto(int fd, std::string& buffer, int timeoutMs, int& error) {
    for (;;) {
        // A negative timeout skips poll and blocks in recv; after EINTR the poll starts over with
        // the full timeoutMs again.
        if (timeoutMs >= 0) {
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, timeoutMs);
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready < 0) {
                error = errno;
                return ReceiveResult::Failed;
            }
            if (ready == 0) {
                return ReceiveResult::TimedOut;
            }
        }
        char chunk[4096];
        // At most 4096 bytes per call, so one Data result may hold part of a line or several
        // lines.
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            buffer.append(chunk, static_cast<size_t>(n));
            return ReceiveResult::Data;
        }
        if (n == 0) {
            return ReceiveResult::Closed;
        }
        if (errno == EINTR) {
            continue;
        }
        error = errno;
        return ReceiveResult::Failed;
    }
}

bool sendAll(int fd, std::string_view data, int& error) {
    size_t sent = 0;
    while (sent < data.size()) {
        // send may take fewer bytes than offered, so the loop resumes at the first unsent byte;
        // MSG_NOSIGNAL turns a closed peer into EPIPE in error instead of a signal. Empty data
        // returns true without any call.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = errno;
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

std::string socketErrorText(int error) {
    return std::system_category().message(error);
}
