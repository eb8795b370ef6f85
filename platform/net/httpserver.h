#pragma once
// A minimal HTTP/1.0 server: one thread per connection, one request per connection. The handler
// sees the method and the path and gives the status, content type, extra headers and body; the
// server adds the length and closes the connection after the answer. A request body is never read.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/tcplistener.h"

struct HttpRequest {
    std::string method;  // as sent, e.g. "GET"
    std::string path;    // the request target up to '?', not decoded
    std::string query;   // after '?', empty without one
    std::string version;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string peerAddress;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// Parses a request head (request line and header lines, each ended by LF with an optional CR
// before it, without the blank line). False for anything that is not a request line of three parts
// with an HTTP version, or a header line without a colon.
bool parseHttpRequestHead(std::string_view head, HttpRequest& request);
// The bytes of an HTTP/1.0 response with Content-Length and "Connection: close"; without the body
// (the length still counts it) when withBody is false, as the answer to a HEAD request.
std::string formatHttpResponse(const HttpResponse& response, bool withBody = true);

class HttpServer {
  public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    static constexpr int kDefaultRequestTimeoutMs = 5000;
    static constexpr size_t kMaxHeadBytes = 16384;

    // Listens as TcpListener::start does, with at most maxConnections open at once (0: no limit).
    // A head that does not parse or grows beyond kMaxHeadBytes is answered "400 Bad Request"; a
    // client whose whole head has not come requestTimeoutMs after it connected is closed.
    void start(const std::string& address, int port, Handler handler,
               int requestTimeoutMs = kDefaultRequestTimeoutMs, int maxConnections = 0);
    void stop() { listener_.stop(); }
    bool active() const { return listener_.active(); }
    int port() const { return listener_.port(); }

  private:
    void serve(TcpConnection& connection);

    Handler handler_;
    int requestTimeoutMs_ = kDefaultRequestTimeoutMs;
    TcpListener listener_;
};
