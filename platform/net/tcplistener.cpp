#include "platform/net/tcplistener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "platform/net/listensocket.h"
#include "platform/net/neterror.h"
#include "platform/net/socketio.h"
#include "platform/sys/debug.h"

struct TcpListener::Session {
    std::unique_ptr<TcpConnection> connection;
};

struct TcpListener::Worker {
    std::thread thread;
    bool finished = false;  // the thread has left its loop and only needs joining
};

TcpListener::TcpListener() = default;
TcpListener::~TcpListener() {
    stop();
}

void TcpListener::start(const std::string& address, int port, Handler handler, int maxConnections) {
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
    // The accept loop has ended: no session and no thread comes any more.
    std::vector<std::unique_ptr<Worker>> workers;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
        for (auto& session : sessions_) {
            session->connection->shutdown();
        }
        workers.swap(workers_);
    }
    work_.notify_all();
    for (auto& worker : workers) {
        worker->thread.join();
    }
    std::lock_guard<std::mutex> guard(mutex_);
    waiting_.clear();
    sessions_.clear();
    idleWorkers_ = 0;
    stopping_ = false;
}

void TcpListener::joinFinishedWorkers() {
    std::vector<std::unique_ptr<Worker>> finished;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            if ((*it)->finished) {
                finished.push_back(std::move(*it));
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& worker : finished) {
        worker->thread.join();
    }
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
    std::unique_ptr<TcpConnection> connection;
    try {
        joinFinishedWorkers();
        std::string host;
        int port = 0;
        describePeer(peer, host, port);
        connection = std::make_unique<TcpConnection>(fd, host, port);
    } catch (...) {
        ::close(fd);
        throw;
    }
    auto session = std::make_unique<Session>();
    session->connection = std::move(connection);
    Session* s = session.get();
    std::lock_guard<std::mutex> guard(mutex_);
    if (maxConnections_ > 0 && sessions_.size() >= static_cast<size_t>(maxConnections_)) {
        DebugPrintf("TcpListener::acceptLoop: refused %s:%d, the server is busy\n",
                    s->connection->peerAddress().c_str(), s->connection->peerPort());
        return;
    }
    sessions_.push_back(std::move(session));
    waiting_.push_back(s);
    if (waiting_.size() <= idleWorkers_) {
        work_.notify_one();
        return;
    }
    workers_.push_back(std::make_unique<Worker>());
    Worker* w = workers_.back().get();
    try {
        std::function<void()> run = [this, w] { workerLoop(w); };
        w->thread = threadStarter_ ? threadStarter_(std::move(run)) : std::thread(std::move(run));
        // Counted as waiting from now on, so that the next client does not start a thread of its
        // own before this one has begun to run.
        ++idleWorkers_;
    } catch (const std::exception& e) {
        // Nobody will serve this client: its connection closes with its session.
        DebugPrintf("TcpListener::acceptLoop: no thread for %s:%d, connection closed: %s\n",
                    s->connection->peerAddress().c_str(), s->connection->peerPort(), e.what());
        workers_.pop_back();
        waiting_.pop_back();
        sessions_.pop_back();
    }
}

void TcpListener::workerLoop(Worker* worker) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The thread comes counted as waiting (by serveAccepted), and counts itself again after every
    // connection.
    for (;;) {
        const bool haveWork =
            work_.wait_for(lock, kIdleThreadWait, [this] { return stopping_ || !waiting_.empty(); });
        --idleWorkers_;
        if (stopping_ || !haveWork) {
            break;
        }
        Session* session = waiting_.front();
        waiting_.pop_front();
        lock.unlock();
        serve(*session);
        lock.lock();
        // The descriptor closes here, and the place is free for the next client.
        const auto it =
            std::find_if(sessions_.begin(), sessions_.end(),
                         [session](const std::unique_ptr<Session>& s) { return s.get() == session; });
        if (it != sessions_.end()) {
            sessions_.erase(it);
        }
        ++idleWorkers_;
    }
    worker->finished = true;
}

void TcpListener::serve(Session& session) {
    TcpConnection& connection = *session.connection;
    try {
        handler_(connection);
    } catch (const std::exception& e) {
        DebugPrintf("TcpListener: connection of %s:%d ends on: %s\n", connection.peerAddress().c_str(),
                    connection.peerPort(), e.what());
    }
    connection.shutdown();
}
