/*
 * Wraps one accepted, owned descriptor with buffered reads up to a terminator and whole writes.
 * Both readUntil forms feed readUntilWith a function giving each receive's wait, and leftover
 * bytes stay in buffer_ for the next read. shutdown sets shutDown_ before shutting the socket, so
 * fail, write and the read's closed case can tell our own shutdown from a peer failure.
 */
#include "platform/net/tcpconnection.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>

#include "platform/net/neterror.h"
#include "platform/net/socketio.h"

TcpConnection::TcpConnection(int fd, std::string peerAddress, int peerPort)
    : fd_(fd), peerAddress_(std::move(peerAddress)), peerPort_(peerPort), acceptedAt_(Clock::now()) {}

TcpConnection::~TcpConnection() {
    ::close(fd_);
}

void TcpConnection::shutdown() {
    shutDown_ = true;
    ::shutdown(fd_, SHUT_RDWR);
}

void TcpConnection::fail(int error) const {
    if (shutDown_) {
        throw SocketClosedError();
    }
    throw ConnectionLostError("Socket error: " + socketErrorText(error));
}

void TcpConnection::setKeepAlive(int idleSeconds, int intervalSeconds, int probes) {
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd_, IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof idleSeconds);
    ::setsockopt(fd_, IPPROTO_TCP, TCP_KEEPINTVL, &intervalSeconds, sizeof intervalSeconds);
    ::setsockopt(fd_, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}

void TcpConnection::setSendTimeout(int timeoutMs) {
    timeval timeout{};
    // Splits milliseconds for timeval: 2500 gives tv_sec 2 and tv_usec 500000.
    timeout.tv_sec = timeoutMs / 1000;
    timeout.tv_usec = (timeoutMs % 1000) * 1000;
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

std::optional<std::string> TcpConnection::readUntil(char terminator, int timeoutMs, size_t maxLength) {
    // The same timeout applies afresh to every receive, so input that keeps trickling in can
    // prolong the read well past timeoutMs.
    return readUntilWith(terminator, maxLength, [timeoutMs] { return timeoutMs; });
}

std::optional<std::string> TcpConnection::readUntil(char terminator, Clock::time_point deadline,
                                                    size_t maxLength) {
    return readUntilWith(terminator, maxLength, [deadline] {
        // duration_cast truncates, and a deadline already past clamps to 0: poll then only checks,
        // so input already waiting is still taken, and otherwise the read returns nullopt.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Rounded up, so that the wait does not end a little before the deadline and spin.
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count() + 1));
    });
}

std::optional<std::string> TcpConnection::readUntilWith(char terminator, size_t maxLength,
                                                        const std::function<int()>& nextTimeoutMs) {
    size_t searched = 0;
    for (;;) {
        const size_t end = buffer_.find(terminator, searched);
        if (end != std::string::npos) {
            std::string text = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return text;
        }
        // A terminator already buffered is returned before this check; a buffer of exactly
        // maxLength bytes without one fails.
        if (buffer_.size() >= maxLength) {
            throw LineTooLongError();
        }
        searched = buffer_.size();
        int error = 0;
        switch (receiveInto(fd_, buffer_, nextTimeoutMs(), error)) {
            case ReceiveResult::Data:
                continue;
            case ReceiveResult::TimedOut:
                return std::nullopt;
            case ReceiveResult::Failed:
                fail(error);
            case ReceiveResult::Closed:
                // A zero-byte receive after our own shutdown is reported as SocketClosedError,
                // like the other failures after it.
                if (shutDown_) {
                    throw SocketClosedError();
                }
                throw ConnectionClosedError();
        }
    }
}

void TcpConnection::write(std::string_view bytes) {
    if (shutDown_) {
        throw SocketClosedError();
    }
    int error = 0;
    if (!sendAll(fd_, bytes, error)) {
        fail(error);
    }
}
