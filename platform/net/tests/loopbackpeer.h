#pragma once
// The far end of a loopback test connection: listens on 127.0.0.1 on a free port, accepts one
// client and talks to it in raw bytes. Every wait is bounded, so a test that goes wrong fails
// instead of hanging.
#include <optional>
#include <string>
#include <string_view>

class LoopbackPeer {
  public:
    static constexpr int kWaitMs = 3000;

    LoopbackPeer();
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int port() const { return port_; }
    // Accepts the next client; false when none came in time.
    bool accept(int timeoutMs = kWaitMs);
    // Sends bytes as they are; sendLine ends the line with CR only, the plainest form the client
    // must understand.
    void send(std::string_view bytes);
    void sendLine(std::string_view line) { send(std::string(line) + "\r"); }
    // The next line the client sent (ended by CR LF), without its terminator; nullopt when nothing
    // complete came in time or the client closed.
    std::optional<std::string> readLine(int timeoutMs = kWaitMs);
    // True when the client closed its side within the time-out (lines still unread are dropped).
    bool waitClosed(int timeoutMs = kWaitMs);
    // Closes the accepted connection (the listener stays open).
    void closeConnection();
    // Closes with a reset instead of an orderly close.
    void resetConnection();

  private:
    // Waits for more bytes; false on time-out or close.
    bool receiveMore(int timeoutMs);

    int listenFd_ = -1;
    int fd_ = -1;
    int port_ = 0;
    std::string pending_;
};
