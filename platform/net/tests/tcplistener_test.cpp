#include "platform/net/tcplistener.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <string>

#include <algorithm>
#include <system_error>
#include <thread>

#include "platform/net/frame.h"
#include "platform/net/neterror.h"
#include "platform/net/tests/loopbackpeer.h"
#include "platform/sys/debug.h"

namespace {

using namespace std::chrono_literals;

// Answers every frame with the frame "echo:" + text + "@" + the serving thread, until the client
// leaves; a silence of 50 ms is answered "idle".
void echoFrames(TcpConnection& connection) {
    // The thread id is hashed to a number so it can be written into the reply text, and replies
    // from different threads can be compared by that suffix.
    std::hash<std::thread::id> hash;
    const std::string thread = std::to_string(hash(std::this_thread::get_id()));
    // The loop has no exit of its own: it ends only when readFrame or writeFrame throws.
    for (;;) {
        // Waits at most 50 ms; an empty result means no whole frame came in that time, and the
        // bytes of a partial frame stay for the next call (see ReadTimeOutKeepsWhatHasArrived).
        const auto text = readFrame(connection, 50);
        writeFrame(connection, text ? "echo:" + *text + "@" + thread : "idle");
    }
}

std::string threadOf(const std::string& reply) {
    // find gives npos where there is no '@', and npos + 1 wraps to 0, so a reply such as "idle"
    // comes back whole.
    return reply.substr(reply.find('@') + 1);
}

}  // namespace

TEST(TcpListener, ServesEachConnectionOnAThreadOfItsOwn) {
    TcpListener server;
    // Port 0 leaves the choice of port to the system; port() then reports the one bound.
    server.start("127.0.0.1", 0, echoFrames);
    ASSERT_GT(server.port(), 0);
    LoopbackClient first, second;
    ASSERT_TRUE(first.connect(server.port()));
    ASSERT_TRUE(second.connect(server.port()));
    first.send(makeFrame("a"));
    second.send(makeFrame("b"));
    // readUntil gives the text before the \x03, so a reply is \x02, "echo:", then the echoed
    // frame, which keeps its own leading \x02: 1 + 5 + 1 + 1 = 8 bytes.
    const auto a = first.readUntil("\x03");
    const auto b = second.readUntil("\x03");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->substr(0, 8),
              "\x02"
              "echo:\x02"
              "a");
    EXPECT_EQ(b->substr(0, 8),
              "\x02"
              "echo:\x02"
              "b");
    // Different thread hashes show that the two sessions were served at once, on separate threads.
    EXPECT_NE(threadOf(*a), threadOf(*b));
    server.stop();
    // stop() closes the sessions still open: each client reads the close, and the server reports
    // itself inactive.
    EXPECT_TRUE(first.waitClosed());
    EXPECT_TRUE(second.waitClosed());
    EXPECT_FALSE(server.active());
}

TEST(TcpListener, ReadTimeOutKeepsWhatHasArrived) {
    TcpListener server;
    server.start("127.0.0.1", 0, echoFrames);
    LoopbackClient client;
    ASSERT_TRUE(client.connect(server.port()));
    // A frame without its \x03, so the server's 50 ms read times out on it.
    client.send(
        "\x02"
        "STL?");
    // The timeout answer; the partial "\x02STL?" must survive it.
    EXPECT_EQ(client.readUntil("\x03"), "\x02idle");
    client.send("|2\x03");
    const auto reply = client.readUntil("\x03");
    ASSERT_TRUE(reply);
    // The two halves joined: 1 + 5 + 1 bytes of prefix, then "STL?|2", 13 in all.
    EXPECT_EQ(reply->substr(0, 13),
              "\x02"
              "echo:\x02STL?|2");
}

TEST(TcpListener, ALimitOfOneRefusesASecondClientUntilTheFirstLeaves) {
    TcpListener server;
    std::atomic<int> served{0};
    server.start(
        "127.0.0.1", 0,
        [&](TcpConnection& connection) {
            ++served;
            connection.write("hello\n");
            // Blocks until the client's close ends the read, so this session holds the one slot
            // that the limit of 1 below allows.
            connection.readUntil('\n', -1, 100);  // until the client leaves
        },
        1);
    LoopbackClient first, second, third;
    ASSERT_TRUE(first.connect(server.port()));
    EXPECT_EQ(first.readUntil("\n"), "hello");
    ASSERT_TRUE(second.connect(server.port()));
    // Over the limit, the connection is closed before any greeting.
    EXPECT_TRUE(second.waitClosed());
    first.closeConnection();
    // The first session ends on its own thread, a moment after the close; until then a client is
    // still refused (it reads the close instead of the greeting). The retries are bounded by time,
    // not by a count, so that a slow machine gets as long as a fast one.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(LoopbackSocket::kWaitMs);
    bool servedAgain = false;
    while (!servedAgain && std::chrono::steady_clock::now() < giveUp) {
        ASSERT_TRUE(third.connect(server.port()));
        servedAgain = third.readUntil("\n") == "hello";
        if (!servedAgain) {
            std::this_thread::sleep_for(5ms);
        }
    }
    EXPECT_TRUE(servedAgain);
    // The refused second client never reached the handler; only the first client and one third
    // connection count.
    EXPECT_EQ(served, 2);
}

TEST(TcpListener, AThreadThatCannotBeStartedCostsOnlyItsConnection) {
    TcpListener server;
    std::atomic<int> starts{0};
    // The first start fails the way a thread library does when it runs out of resources; later
    // ones start real threads.
    server.setThreadStarter([&](std::function<void()> run) {
        if (++starts == 1) {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        return std::thread(std::move(run));
    });
    const int traceFd = ::memfd_create("trace", 0);
    ASSERT_GE(traceFd, 0);
    SetDebugOutputFd(traceFd);
    EnableDebugOutput();
    server.start("127.0.0.1", 0, echoFrames);
    LoopbackClient unlucky, next;
    ASSERT_TRUE(unlucky.connect(server.port()));
    // The connection whose thread could not start is closed, and the listener goes on accepting.
    EXPECT_TRUE(unlucky.waitClosed());
    ASSERT_TRUE(next.connect(server.port()));
    next.send(makeFrame("x"));
    const auto reply = next.readUntil("\x03");
    server.stop();
    // Restored before the asserts, since a failing ASSERT leaves the test early.
    ResetDebugOutputForTests();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->substr(0, 8),
              "\x02"
              "echo:\x02"
              "x");
    std::string trace(4096, '\0');
    // pread from offset 0 reads at most 4096 bytes; a failed read (-1) is clamped to 0 so that the
    // resize stays valid.
    trace.resize(static_cast<size_t>(std::max<ssize_t>(0, ::pread(traceFd, trace.data(), trace.size(), 0))));
    ::close(traceFd);
    EXPECT_NE(trace.find("no thread for 127.0.0.1"), std::string::npos) << trace;
}

TEST(TcpListener, StopEndsAHandlerWaitingWithoutLimit) {
    TcpListener server;
    std::atomic<bool> sawClosed{false};
    server.start("127.0.0.1", 0, [&](TcpConnection& connection) {
        try {
            connection.write("ready\n");
            // "partial" carries no newline, so only stop() can end this read.
            connection.readUntil('\n', -1, 100);
        } catch (const SocketClosedError&) {
            sawClosed = true;
        }
    });
    LoopbackClient client;
    ASSERT_TRUE(client.connect(server.port()));
    client.send("partial");
    EXPECT_EQ(client.readUntil("\n"), "ready");  // the handler has its connection
    server.stop();
    // Checked right after stop() returns, which relies on stop() having waited for the handler to
    // leave.
    EXPECT_TRUE(sawClosed);
    EXPECT_TRUE(client.waitClosed());
}

TEST(TcpConnection, ReportsHowTheReadEnded) {
    struct Outcome {
        std::atomic<int> closed{0}, tooLong{0};
        std::string peer;
    } outcome;
    TcpListener server;
    server.start("127.0.0.1", 0, [&](TcpConnection& connection) {
        outcome.peer = connection.peerAddress();
        try {
            // At most 8 bytes before the \x03: the 9 bytes of "123456789" overflow that, while
            // "1234" is ended by the close.
            connection.readUntil('\x03', 1000, 8);
        } catch (const LineTooLongError&) {
            ++outcome.tooLong;
        } catch (const ConnectionClosedError&) {
            ++outcome.closed;
        }
    });
    LoopbackClient longFrame, leaving;
    ASSERT_TRUE(longFrame.connect(server.port()));
    longFrame.send("123456789");
    EXPECT_TRUE(longFrame.waitClosed());
    ASSERT_TRUE(leaving.connect(server.port()));
    leaving.send("1234");
    leaving.closeConnection();
    // Polls for up to about 3000 ms for the closing client's handler to count, before stop().
    for (int wait = 0; wait < 3000 && outcome.closed == 0; ++wait) {
        std::this_thread::sleep_for(1ms);
    }
    server.stop();
    EXPECT_EQ(outcome.tooLong, 1);
    EXPECT_EQ(outcome.closed, 1);
    EXPECT_EQ(outcome.peer, "127.0.0.1");
}

TEST(TcpListener, RefusesABadStart) {
    TcpListener server;
    // 65536 is one past the largest port number.
    EXPECT_THROW(server.start("127.0.0.1", 65536, echoFrames), std::out_of_range);
    server.start("127.0.0.1", 0, echoFrames);
    EXPECT_THROW(server.start("127.0.0.1", 0, echoFrames), std::logic_error);
    TcpListener second;
    // server already holds this port, so the bind fails and second stays inactive.
    EXPECT_THROW(second.start("127.0.0.1", server.port(), echoFrames), NetError);
    EXPECT_FALSE(second.active());
}
