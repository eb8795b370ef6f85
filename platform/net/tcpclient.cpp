/*
 * Connects a line-oriented TCP client and reads and writes CR-ended lines over a blocking socket.
 * connect resolves the host and tries each address with connectOne under one shared deadline, then
 * publishes the descriptor and connected_ together under mutex_. readLine and writeLine take the
 * descriptor through currentFd. disconnect clears connected_ and shuts the socket down without
 * closing it, and failIo and readLine use that flag to tell a failure caused by our own disconnect
 * from one caused by the peer. The descriptor is closed only by the next connect or the
 * destructor.
 */
#include "platform/net/tcpclient.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

#include "platform/net/neterror.h"
#include "platform/net/socketio.h"
#include "platform/sys/debug.h"

namespace {

// One non-blocking connect attempt to one resolved address, bounded by the deadline. Returns the
// connected (blocking again) socket, or -1 with the reason in `error`.
int connectOne(const addrinfo& address, std::chrono::steady_clock::time_point deadline, int& error) {
    const int fd =
        ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, address.ai_protocol);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // The socket is non-blocking, so connect usually returns EINPROGRESS and completion is awaited
    // by polling for writability; SO_ERROR then tells whether it succeeded.
    int result = ::connect(fd, address.ai_addr, address.ai_addrlen);
    if (result < 0 && errno == EINPROGRESS) {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                error = ETIMEDOUT;
                break;
            }
            pollfd p{fd, POLLOUT, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready < 0) {
                error = errno;
                break;
            }
            if (ready == 0) {
                continue;  // the deadline check above ends the wait
            }
            int soError = 0;
            socklen_t length = sizeof soError;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length);
            if (soError == 0) {
                result = 0;
            } else {
                error = soError;
            }
            break;
        }
    } else if (result < 0) {
        error = errno;
    }
    if (result != 0) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

}  // namespace

TcpClient::~TcpClient() {
    // Disconnect first so the disconnected notification runs while the connection is still marked
    // live, then release the descriptor.
    disconnect();
    closeSocket();
}

void TcpClient::closeSocket() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void TcpClient::connect(const std::string& host, int port, int timeoutMs) {
    if (port < 1 || port > 65535) {
        throw std::out_of_range("Port number out of range (1..65535): " + std::to_string(port));
    }
    if (connected_) {
        throw std::logic_error("The client is already connected");
    }
    // The socket of the previous connection stayed open after its shutdown so that a reader on
    // another thread never saw its descriptor reused; nobody reads it any more.
    closeSocket();
    buffer_.clear();

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* addresses = nullptr;
    const std::string service = std::to_string(port);
    const int lookup = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &addresses);
    if (lookup != 0) {
        throw NetError("Can't resolve host " + host + ": " + ::gai_strerror(lookup));
    }
    // The deadline starts after name resolution and is shared by all addresses: with a 10000 ms
    // timeout and a first address that times out, the next gets no time at all. A timeoutMs of 0
    // or less fails with ETIMEDOUT every connect that did not complete at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int fd = -1;
    int error = 0;
    for (const addrinfo* a = addresses; a != nullptr && fd < 0; a = a->ai_next) {
        fd = connectOne(*a, deadline, error);
    }
    ::freeaddrinfo(addresses);
    if (fd < 0) {
        throw NetError("Can't connect to " + host + ":" + service + ": " + socketErrorText(error));
    }
    {
        std::lock_guard<std::mutex> guard(mutex_);
        fd_ = fd;
        // Set together under the lock, so currentFd never sees connected_ true with a stale fd_.
        connected_ = true;
    }
    DebugPrintf("TcpClient::connect: connected to %s:%d\n", host.c_str(), port);
    if (onConnected_) {
        onConnected_();
    }
}

int TcpClient::currentFd() const {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!connected_ || fd_ < 0) {
        throw NotConnectedError();
    }
    return fd_;
}

bool TcpClient::connected() const {
    return connected_;
}

void TcpClient::disconnect() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!connected_) {
            return;
        }
        // Cleared before the shutdown, so a reader woken by it finds connected_ false and throws
        // SocketClosedError rather than a peer error; the early return above makes the
        // notification run once per connection.
        connected_ = false;
        // Shutdown wakes a reader blocked on another thread; the descriptor itself stays valid
        // until the next connect or the destructor.
        ::shutdown(fd_, SHUT_RDWR);
    }
    if (onDisconnected_) {
        onDisconnected_();
    }
}

void TcpClient::failIo(int error) {
    if (!connected_) {
        throw SocketClosedError();
    }
    throw ConnectionLostError("Socket error: " + socketErrorText(error));
}

std::string TcpClient::readLine() {
    const int fd = currentFd();
    size_t searched = 0;
    for (;;) {
        // A single LF at the start of the buffer is the tail of the previous line's CR LF. For
        // example "\nabc\rdef" gives skip 1 and end 4, returns "abc" and leaves "def".
        const size_t skip = (!buffer_.empty() && buffer_[0] == '\n') ? 1 : 0;
        const size_t end = buffer_.find('\r', searched);
        if (end != std::string::npos) {
            if (end - skip > maxLineLength_) {
                throw LineTooLongError();
            }
            std::string line = buffer_.substr(skip, end - skip);
            buffer_.erase(0, end + 1);
            return line;
        }
        if (buffer_.size() - skip > maxLineLength_) {
            throw LineTooLongError();
        }
        // The next search starts where this one ended, so each byte is scanned for CR only once.
        searched = buffer_.size();
        int error = 0;
        switch (receiveInto(fd, buffer_, -1, error)) {
            case ReceiveResult::Data:
            case ReceiveResult::TimedOut:
                continue;
            case ReceiveResult::Failed:
                failIo(error);
            case ReceiveResult::Closed:
                break;
        }
        // A zero-byte receive can also come from our own shutdown, so connected_ decides which
        // error it was.
        if (!connected_) {
            throw SocketClosedError();
        }
        // The peer closed in order: the connection is over for us too, and the owner hears of it
        // before the reader fails.
        disconnect();
        throw ConnectionClosedError();
    }
}

void TcpClient::writeLine(std::string_view line) {
    const int fd = currentFd();
    std::string data(line);
    data += "\r\n";
    int error = 0;
    if (!sendAll(fd, data, error)) {
        failIo(error);
    }
}
