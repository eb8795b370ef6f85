/*
 * Implements the raw-socket loopback test ends on POSIX sockets. LoopbackSocket keeps one
 * connected descriptor and a buffer of bytes received but not yet handed out. Every read fills
 * that buffer through receiveMore, which polls before a single recv, so no call blocks past its
 * time-out. readUntil and readToEnd turn a time-out into a steady-clock deadline and pass what
 * remains to each wait. LoopbackPeer binds port 0 and reads back the port the system chose; accept
 * and connect first drop any earlier connection and its buffered bytes.
 */
#include "platform/net/tests/loopbackpeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// Retries when a signal interrupts poll. Any reported event counts as ready, including the peer's
// close, after which recv returns 0.
bool waitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&p, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

sockaddr_in loopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// Clamped at 0 because a negative time-out makes poll wait forever; callers treat 0 as the
// deadline having passed.
int millisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

void LoopbackSocket::send(std::string_view bytes) {
    size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;  // the other side has gone; the test notices through what it reads
        }
        sent += static_cast<size_t>(n);
    }
}

// closed is set only when recv returns 0 or fails, so callers can tell the peer's end from a
// time-out. Each call takes in at most 4096 bytes.
bool LoopbackSocket::receiveMore(int timeoutMs, bool& closed) {
    closed = false;
    if (fd_ < 0 || !waitReadable(fd_, timeoutMs)) {
        return false;
    }
    char chunk[4096];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) {
        closed = true;
        return false;
    }
    pending_.append(chunk, static_cast<size_t>(n));
    return true;
}

std::optional<std::string> LoopbackSocket::readUntil(std::string_view terminator, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Searches the whole buffer each round, so a terminator split across chunks is still
        // found, e.g. "\r" ending one chunk and "\n" starting the next.
        const size_t end = pending_.find(terminator);
        if (end != std::string::npos) {
            std::string text = pending_.substr(0, end);
            pending_.erase(0, end + terminator.size());
            return text;
        }
        bool closed = false;
        const int left = millisecondsLeft(deadline);
        if (left == 0 || !receiveMore(left, closed)) {
            return std::nullopt;
        }
    }
}

std::optional<std::string> LoopbackSocket::readToEnd(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        bool closed = false;
        const int left = millisecondsLeft(deadline);
        if (left == 0 || !receiveMore(left, closed)) {
            // On a time-out the buffered bytes stay for a later read; only a close hands them over
            // and empties the buffer.
            if (!closed) {
                return std::nullopt;
            }
            std::string text = std::move(pending_);
            // Leaves pending_ empty, since a moved-from string's contents are unspecified.
            pending_.clear();
            return text;
        }
    }
}

size_t LoopbackSocket::trickleUntilClosed(std::string_view bytes, int pauseMs) {
    for (size_t sent = 0; sent < bytes.size(); ++sent) {
        send(bytes.substr(sent, 1));
        // Counts the byte just sent: a close seen after the third byte gives 3.
        if (waitClosed(pauseMs)) {
            return sent + 1;
        }
    }
    return bytes.size();
}

bool LoopbackSocket::sendAndEndWithoutReset(std::string_view bytes, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // A single send; a partial send counts as failure here rather than being continued as send()
    // does.
    if (fd_ < 0 ||
        ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) {
        return false;
    }
    ::shutdown(fd_, SHUT_WR);
    // Ended in order or by a reset, the socket comes to the closed state; only a reset leaves an error.
    for (;;) {
        tcp_info info{};
        socklen_t length = sizeof info;
        if (::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) {
            return false;
        }
        if (info.tcpi_state == TCP_CLOSE) {
            break;
        }
        if (millisecondsLeft(deadline) == 0) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // SO_ERROR is nonzero only when the connection was reset, e.g. ECONNRESET.
    int error = 0;
    socklen_t length = sizeof error;
    return ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

void LoopbackSocket::closeConnection() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    pending_.clear();
}

void LoopbackSocket::resetConnection() {
    if (fd_ >= 0) {
        // Lingering on with a zero time makes close discard unsent data and send a reset instead
        // of a FIN.
        const linger reset{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
    closeConnection();
}

LoopbackPeer::LoopbackPeer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopbackAddress(0);
    socklen_t length = sizeof address;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 4) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("LoopbackPeer: can't listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
}

LoopbackPeer::~LoopbackPeer() {
    ::close(listenFd_);
}

bool LoopbackPeer::accept(int timeoutMs) {
    // Drops the previous client and its unread bytes, so reads see only the new connection.
    closeConnection();
    if (!waitReadable(listenFd_, timeoutMs)) {
        return false;
    }
    fd_ = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    return fd_ >= 0;
}

bool LoopbackClient::connect(int port) {
    closeConnection();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopbackAddress(port);
    // On failure the socket is closed, leaving fd_ at -1 so that later sends and reads do nothing.
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        closeConnection();
        return false;
    }
    return true;
}
