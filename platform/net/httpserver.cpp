#include "platform/net/httpserver.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "platform/net/neterror.h"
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

HttpResponse badRequest() {
    HttpResponse response;
    response.status = 400;
    response.body = "Bad Request";
    return response;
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

void HttpServer::start(const std::string& address, int port, Handler handler, int requestTimeoutMs,
                       int maxConnections) {
    handler_ = std::move(handler);
    requestTimeoutMs_ = requestTimeoutMs;
    listener_.start(
        address, port, [this](TcpConnection& connection) { serve(connection); }, maxConnections);
}

void HttpServer::serve(TcpConnection& connection) {
    // The head ends with an empty line; the whole of it is bounded in size and in time, so that a
    // client sending a byte now and then cannot hold its connection for ever.
    const auto deadline = connection.acceptedAt() + std::chrono::milliseconds(requestTimeoutMs_);
    std::string head;
    for (;;) {
        std::optional<std::string> line;
        try {
            line = connection.readUntil('\n', deadline, kMaxHeadBytes - std::min(head.size(), kMaxHeadBytes));
        } catch (const LineTooLongError&) {
            connection.write(formatHttpResponse(badRequest()));
            return;
        }
        // The read only measures a line that has not ended yet: lines that came whole in one piece
        // are measured here, so that the head as a whole is limited however it arrives.
        if (line && head.size() + line->size() + 1 > kMaxHeadBytes) {
            connection.write(formatHttpResponse(badRequest()));
            return;
        }
        if (!line) {
            DebugPrintf("HttpServer::serve: %s:%d sent no whole request in time\n",
                        connection.peerAddress().c_str(), connection.peerPort());
            return;
        }
        if (line->empty() || *line == "\r") {
            break;
        }
        head += *line;
        head += '\n';
    }
    HttpRequest request;
    request.peerAddress = connection.peerAddress();
    HttpResponse response;
    if (!parseHttpRequestHead(head, request)) {
        response = badRequest();
    } else {
        try {
            response = handler_(request);
        } catch (const std::exception& e) {
            DebugPrintf("HttpServer::serve: the handler failed: %s\n", e.what());
            response.status = 500;
            response.body = "Internal Server Error";
        }
    }
    connection.write(formatHttpResponse(response, request.method != "HEAD"));
}
