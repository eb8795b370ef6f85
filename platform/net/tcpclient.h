#pragma once
// A TCP client connection that speaks in lines: connect with a time-out, read lines ended by CR
// (one LF at the start of a line is dropped, so peers may end their lines with CR LF), write lines
// with CR LF appended. Reads wait without a time-out; another thread ends such a wait with
// disconnect(). One thread reads and writes; any thread may disconnect.
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/net/linechannel.h"

class TcpClient : public LineChannel {
  public:
    static constexpr size_t kDefaultMaxLineLength = 16384;
    static constexpr int kDefaultConnectTimeoutMs = 10000;

    TcpClient() = default;
    ~TcpClient() override;
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // Notifications. The connected one runs on the thread that connects; the disconnected one runs
    // once per connection, on the thread that disconnects or that found the peer gone. Set them
    // before connecting.
    void setOnConnected(std::function<void()> handler) { onConnected_ = std::move(handler); }
    void setOnDisconnected(std::function<void()> handler) { onDisconnected_ = std::move(handler); }
    // Longest line accepted, without its terminator.
    void setMaxLineLength(size_t length) { maxLineLength_ = length; }

    // Connects to host:port (a name or a numeric address), waiting at most timeoutMs. Throws
    // std::out_of_range for a port outside 1..65535, std::logic_error while connected and NetError
    // when no connection comes about. Call it only while no other thread uses the client.
    void connect(const std::string& host, int port, int timeoutMs = kDefaultConnectTimeoutMs);

    // Throws NotConnectedError, SocketClosedError (we disconnected during the wait),
    // ConnectionClosedError (the peer closed; the disconnected notification has run),
    // LineTooLongError or ConnectionLostError.
    std::string readLine() override;
    void writeLine(std::string_view line) override;
    void disconnect() override;
    bool connected() const override;

  private:
    int currentFd() const;
    [[noreturn]] void failIo(int error);
    void closeSocket();

    mutable std::mutex mutex_;
    int fd_ = -1;
    std::atomic<bool> connected_{false};
    std::string buffer_;  // received bytes not yet handed out as lines; reader thread only
    size_t maxLineLength_ = kDefaultMaxLineLength;
    std::function<void()> onConnected_;
    std::function<void()> onDisconnected_;
};
