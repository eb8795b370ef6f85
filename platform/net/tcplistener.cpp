#include "platform/net/tcplistener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "platform/net/neterror.h"
#include "platform/net/socketio.h"
#include "platform/sys/debug.h"

struct TcpListener::Session {
    std::unique_ptr<TcpConnection> connection;
    std::thread thread;
    std::atomic<bool> finished{false};
};

namespace {

// The numeric address and port of a peer.
void describePeer(const sockaddr_storage& address, std::string& host, int& port) {
    char text[NI_MAXHOST] = "";
    char service[NI_MAXSERV] = "";
    ::getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof address, text, sizeof text, service,
                  sizeof service, NI_NUMERICHOST | NI_NUMERICSERV);
    host = text;
    port = std::atoi(service);
}

int bindListener(const std::string& address, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* addresses = nullptr;
    const std::string service = std::to_string(port);
    const int lookup = ::getaddrinfo(address.c_str(), service.c_str(), &hints, &addresses);
    if (lookup != 0) {
        throw NetError("Can't resolve address " + address + ": " + ::gai_strerror(lookup));
    }
    int fd = -1;
    int error = 0;
    for (const addrinfo* a = addresses; a != nullptr && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
            error = errno;
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(addresses);
    if (fd < 0) {
        throw NetError("Can't listen on " + address + ":" + service + ": " + socketErrorText(error));
    }
    return fd;
}

int boundPort(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    std::string host;
    int port = 0;
    describePeer(address, host, port);
    return port;
}

}  // namespace

TcpListener::TcpListener() = default;
TcpListener::~TcpListener() {
    stop();
}

void TcpListener::start(const std::string& address, int port, Handler handler, int maxConnections) {
    if (port < 0 || port > 65535) {
        throw std::out_of_range("Port number out of range (0..65535): " + std::to_string(port));
    }
    if (active()) {
        throw std::logic_error("The server is already listening");
    }
    listenFd_ = bindListener(address, port);
    if (::pipe2(wakeFds_, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        throw NetError("Can't create the server's wake-up pipe: " + socketErrorText(errno));
    }
    port_ = boundPort(listenFd_);
    handler_ = std::move(handler);
    maxConnections_ = maxConnections;
    DebugPrintf("TcpListener::start: listening on %s:%d\n", address.c_str(), port_);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

void TcpListener::stop() {
    if (!active()) {
        return;
    }
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFds_[1], &wake, 1);
    acceptThread_.join();
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
    listenFd_ = wakeFds_[0] = wakeFds_[1] = -1;
    // The accept loop has ended, so nobody else touches the sessions now.
    for (auto& session : sessions_) {
        session->connection->shutdown();
    }
    for (auto& session : sessions_) {
        session->thread.join();
    }
    sessions_.clear();
}

void TcpListener::reapFinished() {
    std::lock_guard<std::mutex> guard(mutex_);
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        if ((*it)->finished) {
            (*it)->thread.join();
            it = sessions_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t TcpListener::openSessions() {
    std::lock_guard<std::mutex> guard(mutex_);
    return sessions_.size();
}

void TcpListener::acceptLoop() {
    for (;;) {
        pollfd waits[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        const int ready = ::poll(waits, 2, -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0 || (waits[1].revents & POLLIN) != 0) {
            return;
        }
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        const int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of resources: the client stays queued; wait a little (or for stop) instead of
                // spinning on it.
                pollfd wake{wakeFds_[0], POLLIN, 0};
                ::poll(&wake, 1, 100);
            }
            continue;
        }
        try {
            serveAccepted(fd, peer);
        } catch (const std::exception& e) {
            // Nothing here may end the program: the one client goes, the server stays.
            DebugPrintf("TcpListener::acceptLoop: a connection is dropped: %s\n", e.what());
        }
    }
}

void TcpListener::serveAccepted(int fd, const sockaddr_storage& peer) {
    // Owns the descriptor until a session has taken it.
    auto connection = std::unique_ptr<TcpConnection>();
    try {
        reapFinished();
        std::string host;
        int port = 0;
        describePeer(peer, host, port);
        connection = std::make_unique<TcpConnection>(fd, host, port);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (maxConnections_ > 0 && openSessions() >= static_cast<size_t>(maxConnections_)) {
        DebugPrintf("TcpListener::acceptLoop: refused %s:%d, the server is busy\n",
                    connection->peerAddress().c_str(), connection->peerPort());
        return;
    }
    auto session = std::make_unique<Session>();
    session->connection = std::move(connection);
    Session* s = session.get();
    std::function<void()> serve = [this, s] {
        try {
            handler_(*s->connection);
        } catch (const std::exception& e) {
            DebugPrintf("TcpListener: connection of %s:%d ends on: %s\n",
                        s->connection->peerAddress().c_str(), s->connection->peerPort(), e.what());
        }
        // The peer sees the end now; the descriptor closes when the session is reaped.
        s->connection->shutdown();
        s->finished = true;
    };
    std::lock_guard<std::mutex> guard(mutex_);
    sessions_.push_back(std::move(session));
    try {
        s->thread = threadStarter_ ? threadStarter_(std::move(serve)) : std::thread(std::move(serve));
    } catch (const std::exception& e) {
        // The session never ran: its connection closes with it.
        DebugPrintf("TcpListener::acceptLoop: no thread for %s:%d, connection closed: %s\n",
                    s->connection->peerAddress().c_str(), s->connection->peerPort(), e.what());
        sessions_.pop_back();
    }
}
