#pragma once
// One accepted connection of a server: reads up to a terminator byte with a time-out of silence
// (what has come so far is kept for the next read), writes bytes as they are. The server's thread
// for the connection reads and writes; stopping the server shuts the connection down from another
// thread.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class TcpConnection {
  public:
    using Clock = std::chrono::steady_clock;

    // Takes the descriptor of a connection accepted just now: acceptedAt() is the moment of this call.
    TcpConnection(int fd, std::string peerAddress, int peerPort);
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    const std::string& peerAddress() const { return peerAddress_; }
    int peerPort() const { return peerPort_; }
    Clock::time_point acceptedAt() const { return acceptedAt_; }

    // Probes a silent peer after idleSeconds and every intervalSeconds after that; the connection
    // fails after `probes` unanswered probes, so a peer that vanished without a close is noticed.
    void setKeepAlive(int idleSeconds, int intervalSeconds, int probes);
    // A write that cannot hand its bytes on for timeoutMs fails with ConnectionLostError instead of
    // blocking for as long as the peer does not read.
    void setSendTimeout(int timeoutMs);

    // The bytes up to the next `terminator` (which is dropped). nullopt when no more input came for
    // timeoutMs (negative: wait without limit). Throws ConnectionClosedError when the peer closed,
    // LineTooLongError when maxLength bytes gathered without a terminator, SocketClosedError after
    // shutdown() and ConnectionLostError on any other failure.
    std::optional<std::string> readUntil(char terminator, int timeoutMs, size_t maxLength);
    // The same, bounded by one deadline for the whole read however the bytes trickle in: nullopt once
    // it has passed.
    std::optional<std::string> readUntil(char terminator, Clock::time_point deadline, size_t maxLength);
    // Throws SocketClosedError after shutdown() and ConnectionLostError when the write fails.
    void write(std::string_view bytes);
    // Ends a read waiting on another thread; the socket is closed by the destructor.
    void shutdown();

  private:
    [[noreturn]] void fail(int error) const;
    // readUntil with the wait of each receive given by nextTimeoutMs.
    std::optional<std::string> readUntilWith(char terminator, size_t maxLength,
                                             const std::function<int()>& nextTimeoutMs);

    const int fd_;
    const std::string peerAddress_;
    const int peerPort_;
    const Clock::time_point acceptedAt_;
    std::atomic<bool> shutDown_{false};
    std::string buffer_;
};
