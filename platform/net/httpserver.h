#pragma once
// A minimal HTTP/1.0 server: one request per connection. The handler sees the method and the path
// and gives an answer made beforehand; the server closes the connection after it. A request body is
// never read.
//
// Two threads serve, each a loop over the sockets that are ready: a connection is accepted, read and
// answered by the loop that took it, without a hand-over to another thread. A request read to its
// end with nothing after it is answered and closed at once. Otherwise the server closes its sending
// side after the answer and reads (and drops) whatever the client still sends until the client
// closes: closing a socket with unread input resets the connection, and a reset can destroy the
// answer before the client has read it.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The bytes of one response, formatted once and sent as often as it is asked for.
class HttpAnswer {
  public:
    explicit HttpAnswer(const HttpResponse& response);
    // The whole answer, or its head alone (the answer to HEAD).
    std::string_view bytes(bool withBody) const {
        return withBody ? std::string_view(bytes_) : std::string_view(bytes_).substr(0, headSize_);
    }

  private:
    std::string bytes_;
    size_t headSize_;
};

class HttpServer {
  public:
    // Runs on the server's threads, on both at once for two requests. It must not block: the other
    // connections of its thread wait meanwhile.
    using Handler = std::function<std::shared_ptr<const HttpAnswer>(const HttpRequest&)>;
    static constexpr int kDefaultRequestTimeoutMs = 5000;
    // The longest head, its final empty line included.
    static constexpr size_t kMaxHeadBytes = 16384;

    HttpServer();
    // Stops the server.
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on address ("0.0.0.0" for all interfaces) and port (0: any free port), with at most
    // maxConnections waiting for their heads at once (0: no limit): a client beyond that is closed
    // at once. A connection gives its place up when its answer is ready; of the answered clients
    // that have not closed yet, each thread keeps no more than maxConnections, closing the one that
    // has waited longest. A head that does not parse or grows beyond kMaxHeadBytes is answered
    // "400 Bad Request"; a client whose whole head has not come requestTimeoutMs after it connected
    // is closed, and so is one that has not closed its end requestTimeoutMs after its answer was
    // ready. Throws std::out_of_range for a port outside 0..65535, std::logic_error while active
    // and NetError when the address cannot be bound.
    void start(const std::string& address, int port, Handler handler,
               int requestTimeoutMs = kDefaultRequestTimeoutMs, int maxConnections = 0);
    // Closes every connection and waits for the server's threads. Does nothing when stopped.
    void stop();
    bool active() const { return shared_ != nullptr; }
    // The port listened on (the chosen one when started with 0).
    int port() const { return port_; }

  private:
    struct Shared;
    class Loop;
    std::unique_ptr<Shared> shared_;
    std::vector<std::unique_ptr<Loop>> loops_;
    int port_ = 0;
};
