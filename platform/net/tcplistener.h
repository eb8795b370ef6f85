#pragma once
// A TCP server: accepts on a thread of its own and serves every connection on a thread of its own
// with the handler it was started with. The connection closes when its handler returns or fails.
// A connection thread whose connection has ended waits a little for the next one before it ends, so
// that a busy server does not start a thread for every client.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/tcpconnection.h"

struct sockaddr_storage;

class TcpListener {
  public:
    using Handler = std::function<void(TcpConnection&)>;
    // Starts a connection thread. Tests put in one that fails.
    using ThreadStarter = std::function<std::thread(std::function<void()>)>;
    // How long a connection thread without a connection waits for one before it ends.
    static constexpr std::chrono::milliseconds kIdleThreadWait{2000};

    TcpListener();
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Listens on address ("0.0.0.0" for all interfaces) and port (0: any free port). With
    // maxConnections above 0, a client beyond that many open connections is closed at once.
    // Throws std::out_of_range for a port outside 0..65535, std::logic_error while active and
    // NetError when the address cannot be bound. A client for whom no thread can be started is
    // closed and traced; the server goes on.
    void start(const std::string& address, int port, Handler handler, int maxConnections = 0);
    // Stops accepting, shuts every open connection down and waits for all threads. Does nothing
    // when stopped.
    void stop();

    bool active() const { return acceptThread_.joinable(); }
    // The port listened on (the chosen one when started with 0).
    int port() const { return port_; }
    // Only while stopped.
    void setThreadStarter(ThreadStarter starter) { threadStarter_ = std::move(starter); }

  private:
    struct Session;
    struct Worker;

    void acceptLoop();
    void serveAccepted(int fd, const sockaddr_storage& peer);
    void workerLoop(Worker* worker);
    void serve(Session& session);
    void joinFinishedWorkers();

    Handler handler_;
    ThreadStarter threadStarter_;
    int maxConnections_ = 0;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};  // written by stop() to end the accept loop's wait
    int port_ = 0;
    std::thread acceptThread_;
    std::mutex mutex_;  // guards everything below
    std::condition_variable work_;
    std::vector<std::unique_ptr<Session>> sessions_;  // open connections, waiting or served
    std::deque<Session*> waiting_;                    // accepted, not yet taken by a thread
    std::vector<std::unique_ptr<Worker>> workers_;
    size_t idleWorkers_ = 0;
    bool stopping_ = false;
};
