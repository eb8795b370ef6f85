#pragma once
// One accepted connection of a server: reads up to a terminator byte with a time-out of silence
// (what has come so far is kept for the next read), writes bytes as they are. The server's thread
// for the connection reads and writes; stopping the server shuts the connection down from another
// thread.
#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class TcpConnection {
  public:
    TcpConnection(int fd, std::string peerAddress, int peerPort);
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    const std::string& peerAddress() const { return peerAddress_; }
    int peerPort() const { return peerPort_; }

    // The bytes up to the next `terminator` (which is dropped). nullopt when no more input came for
    // timeoutMs (negative: wait without limit). Throws ConnectionClosedError when the peer closed,
    // LineTooLongError when maxLength bytes gathered without a terminator, SocketClosedError after
    // shutdown() and ConnectionLostError on any other failure.
    std::optional<std::string> readUntil(char terminator, int timeoutMs, size_t maxLength);
    // Throws SocketClosedError after shutdown() and ConnectionLostError when the write fails.
    void write(std::string_view bytes);
    // Ends a read waiting on another thread; the socket is closed by the destructor.
    void shutdown();

  private:
    [[noreturn]] void fail(int error) const;

    const int fd_;
    const std::string peerAddress_;
    const int peerPort_;
    std::atomic<bool> shutDown_{false};
    std::string buffer_;
};
