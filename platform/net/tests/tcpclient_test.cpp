#include "platform/net/tcpclient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/neterror.h"
#include "platform/net/tests/loopbackpeer.h"
#include "platform/net/tests/receivingthread.h"

namespace {

// A client connected to a loopback peer, counting its notifications.
class TcpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        client_.setOnConnected([this] { ++connectedCalls_; });
        client_.setOnDisconnected([this] {
            ++disconnectedCalls_;
            disconnectedOn_ = std::this_thread::get_id();
        });
        client_.connect("127.0.0.1", peer_.port(), 2000);
        ASSERT_TRUE(peer_.accept());
    }

    LoopbackPeer peer_;
    TcpClient client_;
    std::atomic<int> connectedCalls_{0};
    std::atomic<int> disconnectedCalls_{0};
    std::thread::id disconnectedOn_;
};

}  // namespace

TEST_F(TcpClientTest, ReadsLinesEndedByCrAndDropsOneLeadingLf) {
    EXPECT_EQ(connectedCalls_, 1);
    EXPECT_TRUE(client_.connected());
    // Peers ending lines with CR LF leave the LF at the start of the next line.
    peer_.send(
        "WHO?\r\nEVENT,1\r\n\r\n\nx\r"
        "a\nb\r"
        "\r");
    const std::vector<std::string> expected = {"WHO?", "EVENT,1", "", "\nx", "a\nb", ""};
    for (const auto& line : expected) {
        EXPECT_EQ(client_.readLine(), line);
    }
}

TEST_F(TcpClientTest, ReadsALineThatArrivesInPieces) {
    std::thread sender([this] {
        peer_.send("EVE");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        peer_.send("NTS_REQ\r");
    });
    EXPECT_EQ(client_.readLine(), "EVENTS_REQ");
    sender.join();
}

TEST_F(TcpClientTest, WritesLinesWithCrLf) {
    client_.writeLine("ID-SCVN");
    client_.writeLine("");
    EXPECT_EQ(peer_.readLine(), "ID-SCVN");
    EXPECT_EQ(peer_.readLine(), "");
}

TEST_F(TcpClientTest, AcceptsLinesUpToTheLimitAndFailsBeyond) {
    const std::string longest(TcpClient::kDefaultMaxLineLength, 'x');
    peer_.send("\n" + longest + "\r");
    EXPECT_EQ(client_.readLine(), longest);
    // One more character fails as soon as it arrives, without waiting for a terminator.
    peer_.send(longest + "y");
    EXPECT_THROW(client_.readLine(), LineTooLongError);
}

TEST_F(TcpClientTest, ALineTooLongFailsEvenWhenItsTerminatorCameWithIt) {
    client_.setMaxLineLength(4);
    peer_.send("abcd\rabcde\r");
    EXPECT_EQ(client_.readLine(), "abcd");
    EXPECT_THROW(client_.readLine(), LineTooLongError);
}

// Our own disconnect from another thread ends the read whether it comes while the read waits (closed
// under it) or before the read begins (not connected). Either way the owner hears of it once, on the
// disconnecting thread.
TEST_F(TcpClientTest, DisconnectFromAnotherThreadEndsABlockedRead) {
    const struct {
        const char* order;
        bool duringTheRead;
        std::string failure;
    } cases[] = {
        {"during the read", true, SocketClosedError().what()},
        {"before the read", false, NotConnectedError().what()},
    };
    int disconnects = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        if (!client_.connected()) {
            client_.connect("127.0.0.1", peer_.port(), 2000);
            ASSERT_TRUE(peer_.accept());
        }
        const pid_t reader = CurrentThreadId();
        std::atomic<bool> readWaited{false};
        std::thread closer([&] {
            if (c.duringTheRead) {
                readWaited = WaitUntilReceiving(reader);
            }
            client_.disconnect();
        });
        const std::thread::id closerId = closer.get_id();
        if (!c.duringTheRead) {
            closer.join();
        }
        std::string failure;
        try {
            client_.readLine();
        } catch (const NetError& error) {
            failure = error.what();
        }
        if (closer.joinable()) {
            closer.join();
        }
        EXPECT_EQ(readWaited, c.duringTheRead);
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(disconnectedCalls_, ++disconnects);
        EXPECT_EQ(disconnectedOn_, closerId);
        EXPECT_FALSE(client_.connected());
        EXPECT_TRUE(peer_.waitClosed());
    }
    // Writing finds no connection either; a second disconnect notifies nobody.
    EXPECT_THROW(client_.writeLine("x"), NotConnectedError);
    client_.disconnect();
    EXPECT_EQ(disconnectedCalls_, disconnects);
}

TEST_F(TcpClientTest, PeerCloseNotifiesBeforeTheReadFails) {
    peer_.send("WHO?\rEVE");
    peer_.closeConnection();
    EXPECT_EQ(client_.readLine(), "WHO?");
    try {
        client_.readLine();
        FAIL() << "the read must fail";
    } catch (const ConnectionClosedError&) {
        EXPECT_EQ(disconnectedCalls_, 1);
        EXPECT_EQ(disconnectedOn_, std::this_thread::get_id());
    }
    EXPECT_FALSE(client_.connected());
}

TEST_F(TcpClientTest, ResetFailsTheReadWithoutNotification) {
    peer_.resetConnection();
    EXPECT_THROW(client_.readLine(), ConnectionLostError);
    EXPECT_EQ(disconnectedCalls_, 0);
}

TEST_F(TcpClientTest, ConnectsAgainAfterADisconnect) {
    EXPECT_THROW(client_.connect("127.0.0.1", peer_.port()), std::logic_error);
    client_.disconnect();
    client_.connect("127.0.0.1", peer_.port(), 2000);
    ASSERT_TRUE(peer_.accept());
    EXPECT_EQ(connectedCalls_, 2);
    peer_.sendLine("again");
    EXPECT_EQ(client_.readLine(), "again");
}

TEST(TcpClient, ConnectFailuresAreReported) {
    TcpClient client;
    int port;
    {
        LoopbackPeer closed;  // a port that was free a moment ago and now has no listener
        port = closed.port();
    }
    EXPECT_THROW(client.connect("127.0.0.1", port, 2000), NetError);
    EXPECT_THROW(client.connect("no-such-host.invalid", 11111, 2000), NetError);
    EXPECT_THROW(client.connect("127.0.0.1", 0), std::out_of_range);
    EXPECT_THROW(client.connect("127.0.0.1", 65536), std::out_of_range);
    EXPECT_FALSE(client.connected());
    EXPECT_THROW(client.readLine(), NotConnectedError);
}

TEST(TcpClient, ConnectGivesUpWithinItsTimeOut) {
    TcpClient client;
    const auto start = std::chrono::steady_clock::now();
    // A documentation address that nobody answers: the attempt times out or is refused at once.
    EXPECT_THROW(client.connect("192.0.2.1", 11111, 200), NetError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}
