#include "platform/net/httpserver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/tests/loopbackpeer.h"

TEST(HttpRequestHead, Parses) {
    struct Case {
        std::string head;
        bool ok;
        std::string method, path, query;
    };
    const std::vector<Case> cases = {
        {"GET /wrg/judges HTTP/1.1\r\nHost: x\r\n", true, "GET", "/wrg/judges", ""},
        {"GET /wrg/order?x=1&y HTTP/1.0\n", true, "GET", "/wrg/order", "x=1&y"},
        {"POST / HTTP/1.1\r\nContent-Length: 3\r\n", true, "POST", "/", ""},
        {"GET /wrg/judges\r\n", false, "", "", ""},
        {"GET  HTTP/1.0\r\n", false, "", "", ""},
        {"GET /a b HTTP/1.0\r\n", false, "", "", ""},
        {"GET / FTP/1.0\r\n", false, "", "", ""},
        {"GET / HTTP/1.0\r\nno colon here\r\n", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const Case& c : cases) {
        HttpRequest request;
        EXPECT_EQ(parseHttpRequestHead(c.head, request), c.ok) << c.head;
        if (c.ok) {
            EXPECT_EQ(request.method, c.method);
            EXPECT_EQ(request.path, c.path);
            EXPECT_EQ(request.query, c.query);
        }
    }
    HttpRequest request;
    ASSERT_TRUE(parseHttpRequestHead("GET / HTTP/1.1\r\nHost:  example \r\n", request));
    ASSERT_EQ(request.headers.size(), 1u);
    EXPECT_EQ(request.headers[0], (std::pair<std::string, std::string>("Host", "example")));
}

namespace {

// How long the fixture's server waits for a request's head.
constexpr std::chrono::milliseconds kHeadTimeOut{300};

std::shared_ptr<const HttpAnswer> answerOk(const HttpRequest&) {
    return std::make_shared<const HttpAnswer>(HttpResponse());
}

class HttpServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_.start(
            "127.0.0.1", 0,
            [](const HttpRequest& request) {
                HttpResponse response;
                response.contentType = "text/json";
                response.headers.emplace_back("Content-Encoding", "utf8");
                response.body = request.method + " " + request.path;
                if (request.path == "/fail") {
                    throw std::runtime_error("handler failed");
                }
                return std::make_shared<const HttpAnswer>(response);
            },
            static_cast<int>(kHeadTimeOut.count()));
    }

    std::optional<std::string> exchange(const std::string& request) {
        LoopbackClient client;
        if (!client.connect(server_.port())) {
            return std::nullopt;
        }
        client.send(request);
        return client.readToEnd();
    }

    HttpServer server_;
};

}  // namespace

TEST_F(HttpServerTest, AnswersWithTheHandlersResponseAndCloses) {
    EXPECT_EQ(exchange("GET /wrg/judges HTTP/1.1\r\nHost: localhost\r\n\r\n"),
              "HTTP/1.0 200 OK\r\nContent-Type: text/json\r\nContent-Encoding: utf8\r\nContent-Length: 15\r\n"
              "Connection: close\r\n\r\nGET /wrg/judges");
    const auto post = exchange("POST /x HTTP/1.0\n\n");
    ASSERT_TRUE(post);
    EXPECT_NE(post->find("\r\n\r\nPOST /x"), std::string::npos);
}

TEST_F(HttpServerTest, RefusesWhatIsNoRequest) {
    const std::string badRequest = "HTTP/1.0 400 Bad Request\r\n";
    const std::vector<std::string> requests = {"HELLO\r\n\r\n",
                                               "GET / HTTP/1.0\r\n" + std::string(20000, 'x') + "\r\n\r\n"};
    for (const std::string& request : requests) {
        const auto answer = exchange(request);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->substr(0, badRequest.size()), badRequest);
    }
    const auto failed = exchange("GET /fail HTTP/1.0\r\n\r\n");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->substr(0, 34), "HTTP/1.0 500 Internal Server Error");
}

TEST_F(HttpServerTest, AClientStillSendingAfterItsAnswerIsNotReset) {
    // Where more input is coming or has come, the server reads it until the client closes: input
    // that arrives at a closed socket resets the connection, and a reset may destroy the answer
    // before the client has read it.
    struct Case {
        std::string name, request, status;
    };
    const std::vector<Case> cases = {
        {"a body yet to come", "POST /x HTTP/1.0\r\nContent-Length: 4096\r\n\r\n", "HTTP/1.0 200 OK"},
        {"input after the head", "GET /x HTTP/1.0\r\n\r\nmore", "HTTP/1.0 200 OK"},
        {"a head above the limit", "GET /x HTTP/1.0\r\nX-Long: " + std::string(17000, 'x'),
         "HTTP/1.0 400 Bad Request"},
    };
    for (const Case& c : cases) {
        LoopbackClient client;
        ASSERT_TRUE(client.connect(server_.port()));
        client.send(c.request);
        const auto answer = client.readToEnd();
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->substr(0, c.status.size()), c.status) << c.name;
        EXPECT_TRUE(client.sendAndEndWithoutReset(std::string(4096, 'b'))) << c.name;
    }
}

TEST_F(HttpServerTest, ServesClientsWhoseHeadsComeInterleaved) {
    constexpr int kClients = 8;
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    for (int i = 0; i < kClients; i++) {
        clients.push_back(std::make_unique<LoopbackClient>());
        ASSERT_TRUE(clients.back()->connect(server_.port()));
        clients.back()->send("GET /client/" + std::to_string(i));
    }
    for (int i = kClients - 1; i >= 0; i--) {
        clients[i]->send(" HTTP/1.0\r\n\r\n");
    }
    for (int i = 0; i < kClients; i++) {
        const auto answer = clients[i]->readToEnd();
        ASSERT_TRUE(answer) << i;
        EXPECT_NE(answer->find("\r\n\r\nGET /client/" + std::to_string(i)), std::string::npos) << *answer;
    }
}

TEST_F(HttpServerTest, ClosesASilentClientAfterTheTimeOut) {
    // The time-out runs from the server's accept, which comes after this start.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(exchange("GET / HTTP/1.0\r\n"), "");
    EXPECT_GE(std::chrono::steady_clock::now() - start, kHeadTimeOut) << "closed before the time-out";
}

TEST_F(HttpServerTest, ATricklingClientIsCutAtTheDeadlineOfItsHead) {
    // One byte every 50 ms would take seconds for this head; the server gives the whole head 300 ms.
    const std::string head = "GET /wrg/judges HTTP/1.0\r\nHost: a-rather-slow-scoreboard.example\r\n\r\n";
    LoopbackClient client;
    ASSERT_TRUE(client.connect(server_.port()));
    EXPECT_LT(client.trickleUntilClosed(head, 50), head.size());
}

TEST_F(HttpServerTest, AnswersHeadWithoutTheBody) {
    EXPECT_EQ(exchange("HEAD /wrg/judges HTTP/1.0\r\n\r\n"),
              "HTTP/1.0 200 OK\r\nContent-Type: text/json\r\nContent-Encoding: utf8\r\nContent-Length: 16\r\n"
              "Connection: close\r\n\r\n");
}

TEST(HttpServer, ClosesAConnectionBeyondItsLimit) {
    HttpServer server;
    server.start("127.0.0.1", 0, answerOk, 3000, 2);
    LoopbackClient first, second, third;
    ASSERT_TRUE(first.connect(server.port()));
    ASSERT_TRUE(second.connect(server.port()));
    // The server takes connections in the order they came: the first two are open and waiting for
    // their heads when the third comes, which is closed unanswered.
    ASSERT_TRUE(third.connect(server.port()));
    EXPECT_EQ(third.readToEnd(), "");
    first.send("GET / HTTP/1.0\r\n\r\n");
    const auto answer = first.readToEnd();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->substr(0, 15), "HTTP/1.0 200 OK");
    server.stop();
}

TEST(HttpServer, AnAnsweredClientsPlaceIsFreeForItsNextRequest) {
    // One place. A scoreboard that has its whole answer closes and asks again at once; it must find
    // the place free, not be refused because the server still counts the connection that is over.
    HttpServer server;
    server.start("127.0.0.1", 0, answerOk, 3000, 1);
    for (int i = 0; i < 1000; i++) {
        LoopbackClient client;
        ASSERT_TRUE(client.connect(server.port()));
        client.send("GET / HTTP/1.0\r\n\r\n");
        // The answer has no body: its head is all of it.
        const auto head = client.readUntil("\r\n\r\n");
        ASSERT_TRUE(head) << "request " << i;
        ASSERT_EQ(head->substr(0, 15), "HTTP/1.0 200 OK") << "request " << i;
    }
}

TEST(HttpServer, MeasuresTheHeadAsAWholeHoweverItArrives) {
    HttpServer server;
    server.start("127.0.0.1", 0, answerOk);
    // Short header lines, so that nearly every piece the server reads holds a line end.
    const auto headerLines = [](size_t bytes) {
        std::string lines;
        while (lines.size() < bytes) {
            const size_t left = bytes - lines.size();
            lines += left >= 40 ? "X-Filler: 0123456789abcdef\r\n"
                                : "X-Pad: " + std::string(left - 9, 'p') + "\r\n";
        }
        return lines;
    };
    const std::string requestLine = "GET /wrg/judges HTTP/1.0\r\n";
    // 19,928 bytes: 15,926 first, under the limit, and the rest, with the empty line, after a pause.
    const std::string first = requestLine + headerLines(15926 - requestLine.size());
    const std::string rest = headerLines(19928 - first.size() - 2) + "\r\n";
    ASSERT_EQ(first.size(), 15926u);
    ASSERT_EQ(first.size() + rest.size(), 19928u);
    LoopbackClient client;
    ASSERT_TRUE(client.connect(server.port()));
    client.send(first);
    // Long enough for the server to have taken in the first piece before the rest comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    client.send(rest);
    const auto answer = client.readToEnd();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->substr(0, 26), "HTTP/1.0 400 Bad Request\r\n");
}
