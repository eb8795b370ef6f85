#include "platform/net/httpserver.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <exception>
#include <list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/net/listensocket.h"
#include "platform/net/neterror.h"
#include "platform/net/socketio.h"
#include "platform/sys/debug.h"

namespace {

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

const char* reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// The server's own answer to a request it cannot hand to the handler.
HttpResponse errorResponse(int status) {
    HttpResponse response;
    response.status = status;
    response.body = reasonPhrase(status);
    return response;
}

using Clock = std::chrono::steady_clock;

// Two loops spread the work of the connections over two cores; more would only add threads that a
// few scoreboards never keep busy.
constexpr int kLoops = 2;
constexpr int kEventsPerWait = 64;
constexpr std::chrono::milliseconds kAcceptPause{100};
constexpr uint32_t kWaitInput = EPOLLIN | EPOLLRDHUP;

// Owns a descriptor.
struct Descriptor {
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    const int fd;
};

// True when a body follows the head.
bool announcesBody(const HttpRequest& request) {
    for (const auto& [name, value] : request.headers) {
        if ((::strcasecmp(name.c_str(), "Content-Length") == 0 && value != "0") ||
            ::strcasecmp(name.c_str(), "Transfer-Encoding") == 0) {
            return true;
        }
    }
    return false;
}

// "address:port" of a peer, for the trace.
std::string peerName(const sockaddr_storage& peer) {
    std::string host;
    int port = 0;
    describePeer(peer, host, port);
    return host + ":" + std::to_string(port);
}

void setNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

}  // namespace

bool parseHttpRequestHead(std::string_view head, HttpRequest& request) {
    const size_t lineEnd = head.find('\n');
    const std::string_view requestLine = trim(head.substr(0, lineEnd));
    const size_t firstBlank = requestLine.find(' ');
    const size_t lastBlank = requestLine.rfind(' ');
    if (firstBlank == std::string_view::npos || firstBlank == lastBlank) {
        return false;
    }
    const std::string_view target = requestLine.substr(firstBlank + 1, lastBlank - firstBlank - 1);
    const std::string_view version = requestLine.substr(lastBlank + 1);
    if (firstBlank == 0 || target.empty() || target.find(' ') != std::string_view::npos ||
        version.substr(0, 5) != "HTTP/") {
        return false;
    }
    request.method = std::string(requestLine.substr(0, firstBlank));
    const size_t question = target.find('?');
    request.path = std::string(target.substr(0, question));
    request.query =
        question == std::string_view::npos ? std::string() : std::string(target.substr(question + 1));
    request.version = std::string(version);
    request.headers.clear();
    std::string_view rest = lineEnd == std::string_view::npos ? std::string_view() : head.substr(lineEnd + 1);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty()) {
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) {
            return false;
        }
        request.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                     std::string(trim(line.substr(colon + 1))));
    }
    return true;
}

std::string formatHttpResponse(const HttpResponse& response, bool withBody) {
    std::string out =
        "HTTP/1.0 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    for (const auto& [name, value] : response.headers) {
        out += name + ": " + value + "\r\n";
    }
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    if (withBody) {
        out += response.body;
    }
    return out;
}

HttpAnswer::HttpAnswer(const HttpResponse& response)
    : bytes_(formatHttpResponse(response)), headSize_(bytes_.size() - response.body.size()) {}

// What the loops of a started server share.
struct HttpServer::Shared {
    Shared(const std::string& address, int port, Handler requestHandler, int requestTimeoutMs, int limit)
        : handler(std::move(requestHandler)),
          timeout(requestTimeoutMs),
          maxConnections(limit > 0 ? static_cast<size_t>(limit) : 0),
          listen(bindListener(address, port)) {
        setNonBlocking(listen.fd);
    }

    const Handler handler;
    const std::chrono::milliseconds timeout;
    const size_t maxConnections;  // 0: no limit
    const std::shared_ptr<const HttpAnswer> badRequest =
        std::make_shared<const HttpAnswer>(errorResponse(400));
    const std::shared_ptr<const HttpAnswer> failed = std::make_shared<const HttpAnswer>(errorResponse(500));
    // Shut down (not closed) by stop(): that wakes every loop, which then sees `stopping`.
    Descriptor listen;
    std::atomic<bool> stopping{false};
    // Clients are accepted and given their places one at a time, so that they get them in the
    // order they came, whichever loop takes them.
    std::mutex acceptMutex;
    // The connections of all loops that wait for their heads. It grows only under acceptMutex, so a
    // place is never given twice. A connection gives its place up when its answer is ready, before
    // the client can see any of it, so a client that asks again at once finds the place free.
    std::atomic<size_t> busy{0};
};

// One thread with its own epoll set over the listening socket and the connections it accepted.
class HttpServer::Loop {
  public:
    // Starts the thread.
    explicit Loop(Shared& server);
    // Waits for the thread, which ends once the server is stopping and its listening socket is shut
    // down; closes the loop's connections.
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

  private:
    struct Connection;
    // Connections move between the two lists without moving in memory, so epoll can name them by
    // address. Each list is in the order of its deadlines, the earliest first.
    using Connections = std::list<Connection>;

    void run();
    int millisecondsToNextDeadline() const;
    void closeExpired(Clock::time_point now);
    void acceptClient();
    void serve(Connection& c, uint32_t events);
    void receiveHead(Connection& c);
    void answer(Connection& c, size_t headSize);
    void startAnswer(Connection& c, std::shared_ptr<const HttpAnswer> answer, bool withBody, bool linger);
    bool sendAnswer(Connection& c);
    void drain(Connection& c);
    bool watch(Connection& c, uint32_t events);
    bool watchListener();
    void close(Connection& c);

    Shared& server_;
    Descriptor epoll_;
    Connections reading_;   // waiting for the whole head; deadline: accepted + timeout
    Connections answered_;  // sending the answer or waiting for the client's close; deadline: answer
                            // ready + timeout
    // While out of descriptors, the loop stops accepting until then instead of spinning.
    std::optional<Clock::time_point> acceptPausedUntil_;
    std::thread thread_;
};

struct HttpServer::Loop::Connection {
    Connection(int fd, const sockaddr_storage& address, Clock::time_point headDeadline)
        : socket(fd), peer(address), deadline(headDeadline) {}

    Descriptor socket;
    const sockaddr_storage peer;
    Clock::time_point deadline;
    Connections::iterator self;
    bool answered = false;  // in answered_, else in reading_
    // After its answer the client may still send: we close our sending side and read its input until
    // it closes. Without that a close would leave the client's input unread, which resets the
    // connection and may destroy the answer before the client has read it.
    bool linger = false;
    uint32_t watched = 0;  // the events epoll waits for; 0 while epoll does not know the socket
    std::string input;     // the head as far as it has come
    size_t lineStart = 0;  // where the line not yet ended begins
    std::shared_ptr<const HttpAnswer> answer;
    std::string_view unsent;  // of the answer
};

HttpServer::Loop::Loop(Shared& server) : server_(server), epoll_(::epoll_create1(EPOLL_CLOEXEC)) {
    if (epoll_.fd < 0) {
        throw NetError("Can't create the server's event loop: " + socketErrorText(errno));
    }
    if (!watchListener()) {
        throw NetError("Can't create the server's event loop: " + socketErrorText(errno));
    }
    thread_ = std::thread([this] { run(); });
}

HttpServer::Loop::~Loop() {
    thread_.join();
}

void HttpServer::Loop::run() {
    epoll_event events[kEventsPerWait];
    for (;;) {
        const int count = ::epoll_wait(epoll_.fd, events, kEventsPerWait, millisecondsToNextDeadline());
        if (count < 0 && errno != EINTR) {
            DebugPrintf("HttpServer: the event loop fails: %s\n", socketErrorText(errno).c_str());
            return;
        }
        if (server_.stopping) {
            return;
        }
        try {
            bool clientWaiting = false;
            for (int i = 0; i < count; i++) {
                if (events[i].data.ptr == &server_.listen) {
                    clientWaiting = true;
                } else {
                    serve(*static_cast<Connection*>(events[i].data.ptr), events[i].events);
                }
            }
            // A new client after the connections of this round, which may have freed their places.
            // One at a time: the other loop takes the next one when it is free first.
            if (clientWaiting) {
                acceptClient();
            }
            closeExpired(Clock::now());
        } catch (const std::exception& e) {
            // Nothing here may end the program; a connection left half done closes at its deadline.
            DebugPrintf("HttpServer: %s\n", e.what());
        }
    }
}

int HttpServer::Loop::millisecondsToNextDeadline() const {
    std::optional<Clock::time_point> next = acceptPausedUntil_;
    for (const Connections* list : {&reading_, &answered_}) {
        if (!list->empty() && (!next || list->front().deadline < *next)) {
            next = list->front().deadline;
        }
    }
    if (!next) {
        return -1;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left, 0, INT_MAX));
}

void HttpServer::Loop::closeExpired(Clock::time_point now) {
    while (!reading_.empty() && reading_.front().deadline <= now) {
        Connection& c = reading_.front();
        DebugPrintf("HttpServer: %s sent no whole request in time\n", peerName(c.peer).c_str());
        close(c);
    }
    while (!answered_.empty() && answered_.front().deadline <= now) {
        close(answered_.front());
    }
    if (acceptPausedUntil_ && *acceptPausedUntil_ <= now) {
        acceptPausedUntil_.reset();
        if (!watchListener()) {
            acceptPausedUntil_ = now + kAcceptPause;
        }
    }
}

bool HttpServer::Loop::watchListener() {
    // Exclusive: a new client wakes one waiting loop, not all of them.
    epoll_event event{EPOLLIN | EPOLLEXCLUSIVE, {.ptr = &server_.listen}};
    return ::epoll_ctl(epoll_.fd, EPOLL_CTL_ADD, server_.listen.fd, &event) == 0;
}

void HttpServer::Loop::acceptClient() {
    sockaddr_storage peer{};
    int fd = -1;
    int error = 0;
    bool placed = false;
    {
        std::lock_guard<std::mutex> guard(server_.acceptMutex);
        do {
            socklen_t length = sizeof peer;
            fd = ::accept4(server_.listen.fd, reinterpret_cast<sockaddr*>(&peer), &length,
                           SOCK_NONBLOCK | SOCK_CLOEXEC);
            error = errno;
        } while (fd < 0 && (error == EINTR || error == ECONNABORTED));
        if (fd >= 0) {
            placed = server_.maxConnections == 0 || server_.busy < server_.maxConnections;
            if (placed) {
                ++server_.busy;
            }
        }
    }
    if (fd < 0) {
        if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
            // Out of resources: the clients stay queued; this loop looks again in a moment instead of
            // spinning on them.
            DebugPrintf("HttpServer: can't accept now: %s\n", socketErrorText(error).c_str());
            ::epoll_ctl(epoll_.fd, EPOLL_CTL_DEL, server_.listen.fd, nullptr);
            acceptPausedUntil_ = Clock::now() + kAcceptPause;
        }
        return;  // another loop was quicker, or the server is stopping
    }
    if (!placed) {
        DebugPrintf("HttpServer: refused %s, the server is busy\n", peerName(peer).c_str());
        ::close(fd);
        return;
    }
    Connection* c = nullptr;
    try {
        c = &reading_.emplace_back(fd, peer, Clock::now() + server_.timeout);
    } catch (const std::exception& e) {
        DebugPrintf("HttpServer: no room for a connection: %s\n", e.what());
        ::close(fd);
        --server_.busy;
        return;
    }
    c->self = std::prev(reading_.end());
    // The request has often come with the connection: then it is answered and closed before epoll
    // needs to know it.
    receiveHead(*c);
}

void HttpServer::Loop::serve(Connection& c, uint32_t events) {
    if (!c.answered) {
        receiveHead(c);
        return;
    }
    if (!c.unsent.empty() && (events & (EPOLLOUT | EPOLLERR | EPOLLHUP)) != 0 && !sendAnswer(c)) {
        return;
    }
    if ((events & (EPOLLIN | EPOLLRDHUP | EPOLLERR | EPOLLHUP)) != 0) {
        drain(c);
    }
}

void HttpServer::Loop::receiveHead(Connection& c) {
    char chunk[4096];
    for (;;) {
        // One byte beyond the limit already tells that the head is too long.
        const size_t room = std::min(sizeof chunk, kMaxHeadBytes + 1 - c.input.size());
        const ssize_t n = ::recv(c.socket.fd, chunk, room, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            watch(c, kWaitInput);
            return;
        }
        if (n <= 0) {
            // The client closed or broke off before its head was whole: nobody to answer.
            close(c);
            return;
        }
        c.input.append(chunk, static_cast<size_t>(n));
        // The head ends with its first empty line (or a lone CR).
        for (size_t lineEnd; (lineEnd = c.input.find('\n', c.lineStart)) != std::string::npos;) {
            const size_t length = lineEnd - c.lineStart;
            const bool empty = length == 0 || (length == 1 && c.input[c.lineStart] == '\r');
            c.lineStart = lineEnd + 1;
            if (empty) {
                answer(c, c.lineStart);
                return;
            }
        }
        // The head is measured as a whole, in whatever pieces it comes.
        if (c.input.size() > kMaxHeadBytes) {
            startAnswer(c, server_.badRequest, true, true);
            return;
        }
        if (static_cast<size_t>(n) < room) {
            watch(c, kWaitInput);  // nothing more is there now; epoll tells when it comes
            return;
        }
    }
}

void HttpServer::Loop::answer(Connection& c, size_t headSize) {
    HttpRequest request;
    if (headSize > kMaxHeadBytes ||
        !parseHttpRequestHead(std::string_view(c.input).substr(0, headSize), request)) {
        startAnswer(c, server_.badRequest, true, true);
        return;
    }
    int port = 0;
    describePeer(c.peer, request.peerAddress, port);
    std::shared_ptr<const HttpAnswer> reply;
    try {
        reply = server_.handler(request);
    } catch (const std::exception& e) {
        DebugPrintf("HttpServer: the handler failed: %s\n", e.what());
    }
    // A request read to its end leaves nothing unread when it has no body and nothing came after it.
    const bool more = c.input.size() > headSize || announcesBody(request);
    startAnswer(c, reply ? std::move(reply) : server_.failed, request.method != "HEAD", more);
}

void HttpServer::Loop::startAnswer(Connection& c, std::shared_ptr<const HttpAnswer> answer, bool withBody,
                                   bool linger) {
    c.answer = std::move(answer);
    c.linger = linger;
    c.unsent = c.answer->bytes(withBody);
    std::string().swap(c.input);
    c.answered = true;
    --server_.busy;
    c.deadline = Clock::now() + server_.timeout;
    answered_.splice(answered_.end(), reading_, c.self);
    // Answered clients that have not closed yet hold no place, but their sockets are still open: no
    // more of them than there are places, the one that has waited longest goes first.
    if (server_.maxConnections > 0 && answered_.size() > server_.maxConnections) {
        close(answered_.front());
    }
    sendAnswer(c);
}

bool HttpServer::Loop::sendAnswer(Connection& c) {
    while (!c.unsent.empty()) {
        const ssize_t n = ::send(c.socket.fd, c.unsent.data(), c.unsent.size(), MSG_NOSIGNAL);
        if (n > 0) {
            c.unsent.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return watch(c, kWaitInput | EPOLLOUT);
        }
        close(c);  // the client has gone
        return false;
    }
    if (!c.linger) {
        close(c);
        return false;
    }
    c.answer.reset();
    if (!watch(c, kWaitInput)) {
        return false;
    }
    ::shutdown(c.socket.fd, SHUT_WR);
    return true;
}

void HttpServer::Loop::drain(Connection& c) {
    char scrap[4096];
    for (;;) {
        const ssize_t n = ::recv(c.socket.fd, scrap, sizeof scrap, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        if (n <= 0) {
            close(c);  // the client has closed (or broken off): the connection is over
            return;
        }
        if (static_cast<size_t>(n) < sizeof scrap) {
            return;
        }
    }
}

bool HttpServer::Loop::watch(Connection& c, uint32_t events) {
    if (c.watched == events) {
        return true;
    }
    epoll_event event{events, {.ptr = &c}};
    if (::epoll_ctl(epoll_.fd, c.watched == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, c.socket.fd, &event) != 0) {
        DebugPrintf("HttpServer: can't watch a connection: %s\n", socketErrorText(errno).c_str());
        close(c);
        return false;
    }
    c.watched = events;
    return true;
}

void HttpServer::Loop::close(Connection& c) {
    if (!c.answered) {
        --server_.busy;
    }
    // Closing the descriptor takes it out of the epoll set.
    (c.answered ? answered_ : reading_).erase(c.self);
}

HttpServer::HttpServer() = default;

HttpServer::~HttpServer() {
    stop();
}

void HttpServer::start(const std::string& address, int port, Handler handler, int requestTimeoutMs,
                       int maxConnections) {
    if (active()) {
        throw std::logic_error("The server is already listening");
    }
    shared_ = std::make_unique<Shared>(address, port, std::move(handler), requestTimeoutMs, maxConnections);
    port_ = boundPort(shared_->listen.fd);
    try {
        for (int i = 0; i < kLoops; i++) {
            loops_.push_back(std::make_unique<Loop>(*shared_));
        }
    } catch (...) {
        stop();
        throw;
    }
    DebugPrintf("HttpServer::start: listening on %s:%d\n", address.c_str(), port_);
}

void HttpServer::stop() {
    if (!active()) {
        return;
    }
    shared_->stopping = true;
    // Wakes every loop, also one that is busy now: its next wait returns at once.
    ::shutdown(shared_->listen.fd, SHUT_RDWR);
    loops_.clear();
    shared_.reset();
}
