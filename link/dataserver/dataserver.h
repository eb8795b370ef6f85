#pragma once
// The data-interface server: what scoreboard and timing clients read while a competition runs.
//
// Two servers, both reading only the result registers and the notification queue (never a
// competition):
// - TCP (9875): one client at a time, frames of 0x02, a text, 0x03. The client asks for the skating
//   order ("STL?|segment") or the result ("RES?|segment"); every idle read time-out (500 ms) pushes
//   the next queued notification: the current skater ("SKA|...") or the individual result
//   ("IRS|...").
// - HTTP (9876): one request per connection, small JSON answers to GET, formatted once when the
//   server is made.
//
// Both serve on threads of their own. Log lines (Windows-1252 bytes, as a peer sent them) go to the
// log sink one at a time, in the order they were made, from those threads: a window hands them on to
// its GUI thread and must not block in the sink. Stop the servers before the sink's owner goes.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/net/httpserver.h"
#include "platform/net/tcplistener.h"

class DataInterfaceServer {
  public:
    using LogSink = std::function<void(const std::string& line)>;

    struct Settings {
        std::string address = "0.0.0.0";
        int tcpPort = 9875;
        int httpPort = 9876;
        // The scoreboard connection's idle wait: one queued notification goes out per time-out.
        int readTimeoutMs = 500;
        // A scoreboard that stops reading ends its connection after this long instead of holding
        // the thread that writes to it.
        int sendTimeoutMs = 10000;
        // A vanished scoreboard is noticed by keep-alive probes and frees the one place.
        int keepAliveIdleSeconds = 30;
        int keepAliveIntervalSeconds = 10;
        int keepAliveProbes = 3;
        // The whole request head must have come this long after the connection was accepted.
        int httpHeadDeadlineMs = 5000;
        int httpMaxConnections = 16;
    };

    DataInterfaceServer();
    explicit DataInterfaceServer(Settings settings);
    // Stops both servers.
    ~DataInterfaceServer();
    DataInterfaceServer(const DataInterfaceServer&) = delete;
    DataInterfaceServer& operator=(const DataInterfaceServer&) = delete;

    // Replaces the sink (an empty one drops the lines); safe while the servers run.
    void setLogSink(LogSink sink);

    // Starts the HTTP server, then the TCP server, each unless it is active already. When a port
    // cannot be listened on, both are stopped and NetError tells why in the system's words.
    void startServers();
    // Stops the HTTP server, then the TCP server, each when active; waits for their threads.
    void stopServers();
    bool active() const { return http_.active() || tcp_.active(); }
    // The ports listened on (the chosen ones when the settings give 0).
    int tcpPort() const { return tcp_.port(); }
    int httpPort() const { return http_.port(); }

  private:
    void serveScoreboard(TcpConnection& connection);
    void answerRequest(TcpConnection& connection, const std::string& text);
    void sendNotification(TcpConnection& connection);
    std::shared_ptr<const HttpAnswer> answerHttp(const HttpRequest& request);
    void log(const std::string& line);

    const Settings settings_;
    // The HTTP answers hold nothing that changes, so each is formatted once, before any request.
    const std::shared_ptr<const HttpAnswer> judgesAnswer_;
    const std::shared_ptr<const HttpAnswer> orderAnswer_;
    const std::shared_ptr<const HttpAnswer> emptyAnswer_;
    const std::shared_ptr<const HttpAnswer> refusedAnswer_;
    std::mutex logMutex_;  // guards sink_ and keeps the lines of all threads in one order
    LogSink sink_;
    HttpServer http_;
    TcpListener tcp_;
};
