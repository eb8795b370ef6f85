#include "platform/net/tcpconnection.h"

#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/neterror.h"
#include "platform/net/socketio.h"

TcpConnection::TcpConnection(int fd, std::string peerAddress, int peerPort)
    : fd_(fd), peerAddress_(std::move(peerAddress)), peerPort_(peerPort) {}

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

std::optional<std::string> TcpConnection::readUntil(char terminator, int timeoutMs, size_t maxLength) {
    size_t searched = 0;
    for (;;) {
        const size_t end = buffer_.find(terminator, searched);
        if (end != std::string::npos) {
            std::string text = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return text;
        }
        if (buffer_.size() >= maxLength) {
            throw LineTooLongError();
        }
        searched = buffer_.size();
        int error = 0;
        switch (receiveInto(fd_, buffer_, timeoutMs, error)) {
            case ReceiveResult::Data:
                continue;
            case ReceiveResult::TimedOut:
                return std::nullopt;
            case ReceiveResult::Failed:
                fail(error);
            case ReceiveResult::Closed:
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
