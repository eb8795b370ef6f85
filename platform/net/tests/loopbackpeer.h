#pragma once
// The far ends of loopback test connections, talking in raw bytes: LoopbackPeer listens on
// 127.0.0.1 on a free port and accepts one client at a time, LoopbackClient connects to a port.
// Every wait is bounded, so a test that goes wrong fails instead of hanging.
#include <optional>
#include <string>
#include <string_view>

class LoopbackSocket {
  public:
    static constexpr int kWaitMs = 3000;

    LoopbackSocket() = default;
    ~LoopbackSocket() { closeConnection(); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    // Sends bytes as they are; sendLine ends the line with CR only, the plainest form the client
    // must understand.
    void send(std::string_view bytes);
    void sendLine(std::string_view line) { send(std::string(line) + "\r"); }
    // The bytes before the next `terminator` (dropped); nullopt when nothing complete came in time
    // or the other side closed.
    std::optional<std::string> readUntil(std::string_view terminator, int timeoutMs = kWaitMs);
    // The next line ended by CR LF.
    std::optional<std::string> readLine(int timeoutMs = kWaitMs) { return readUntil("\r\n", timeoutMs); }
    // Everything until the other side closes; nullopt when it did not close in time.
    std::optional<std::string> readToEnd(int timeoutMs = kWaitMs);
    // True when the other side closed within the time-out (bytes still unread are dropped).
    bool waitClosed(int timeoutMs = kWaitMs) { return readToEnd(timeoutMs).has_value(); }
    // Sends the bytes one at a time, each after waiting up to pauseMs for the other side to close;
    // gives how many went out before it closed (all of them when it never did).
    size_t trickleUntilClosed(std::string_view bytes, int pauseMs);
    // Sends bytes, closes our sending side and waits for the connection to end; false when it was
    // reset instead (the other side had closed without reading), or did not end in time.
    bool sendAndEndWithoutReset(std::string_view bytes, int timeoutMs = kWaitMs);
    void closeConnection();
    // Closes with a reset instead of an orderly close.
    void resetConnection();

  protected:
    // Waits for more bytes; false on time-out or close.
    bool receiveMore(int timeoutMs, bool& closed);

    int fd_ = -1;
    std::string pending_;
};

class LoopbackPeer : public LoopbackSocket {
  public:
    LoopbackPeer();
    ~LoopbackPeer();

    int port() const { return port_; }
    // Accepts the next client; false when none came in time.
    bool accept(int timeoutMs = kWaitMs);

  private:
    int listenFd_ = -1;
    int port_ = 0;
};

class LoopbackClient : public LoopbackSocket {
  public:
    // Connects to 127.0.0.1:port; false when refused.
    bool connect(int port);
};
