/*
 * Runs the data-interface server on loopback and checks it from the client side. It uses ports 0,
 * short time-outs and a sink that collects the log lines. It covers the framed TCP answers and
 * pushed notifications, the one-scoreboard limit, the HTTP answers and their limits, a port that
 * cannot be listened on, and that dropped connections leave no threads or descriptors behind. The
 * registers and the notification queue are process-wide, so every test starts and ends by emptying
 * them, and fills them before or while the server reads them. Settings must be changed before
 * start(), because the server takes them when it is made.
 */
#include "link/dataserver/dataserver.h"

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "model/registers/registers.h"
#include "platform/net/frame.h"
#include "platform/net/neterror.h"
#include "platform/net/tests/loopbackpeer.h"

namespace {

using namespace std::chrono_literals;

// Places handed to each result row; an answer shows the first of them only for juries of three,
// five and seven.
const int kPlaces[REGISTER_JUDGES] = {1, 2, 3, 4, 5, 6, 7, 8, 9};

// The registers as a test sets them; every test starts from empty registers and an empty queue.
void clearRegistersAndQueue() {
    // Held across all the clears, as the tests do whenever they change registers.
    RegistersLock lock;
    getRegisterSkatingOrder()->clear();
    getRegisterResult()->clear();
    getRegisterResultSkater()->clear();
    getRegisterResultSkater()->setEventId("");
    getRegisterSkater()->clear();
    // pop() gives 0 once nothing is left, so this drains every pending notification.
    while (getQueueDataInterface()->pop() != 0) {
    }
}

// The scores cover zero, small negatives and thousandths, and the expected text shows where each
// argument appears. For row 4, 7 becomes 0.007, 12345 becomes 12.345, -1500 becomes -1.500, and
// 125 becomes 12.5 in the last score field.
void fillResult(int judges) {
    RegistersLock lock;
    RegisterResult* result = getRegisterResult();
    result->clear();
    result->setNumberOfJudges(judges);
    result->add(4, "Anna Brandt", "GER");
    result->setScores(4, 1, 125, 7, 12345, -1500, "");
    result->setPlaces(4, kPlaces);
    result->add(2, "Mia Keller", "SUI");
    result->setScores(2, 2, -15, 0, 1000, 999, "");
    result->setPlaces(2, kPlaces);
}

// Counts every entry, . and .. included; the leak test only compares counts, so those two cancel
// out. A folder that cannot be opened counts as 0.
int countEntries(const char* folder) {
    int count = 0;
    if (DIR* dir = ::opendir(folder)) {
        while (::readdir(dir) != nullptr) {
            count++;
        }
        ::closedir(dir);
    }
    return count;
}

class DataServerTest : public ::testing::Test {
  protected:
    // Port 0 lets the system choose free ports. The short read time-out and head deadline keep the
    // notification and trickling tests quick.
    void SetUp() override {
        clearRegistersAndQueue();
        settings_.address = "127.0.0.1";
        settings_.tcpPort = 0;
        settings_.httpPort = 0;
        settings_.readTimeoutMs = 100;
        settings_.httpHeadDeadlineMs = 300;
    }

    // Stops the servers before the registers are cleared and before the fixture's log vector goes,
    // since the sink writes into it from the server threads.
    void TearDown() override {
        if (server_) {
            server_->stopServers();
        }
        clearRegistersAndQueue();
    }

    // The sink runs on the server threads, so it appends under the fixture's own mutex; log()
    // hands back a copy taken under the same mutex.
    void start() {
        server_ = std::make_unique<DataInterfaceServer>(settings_);
        server_->setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> guard(logMutex_);
            log_.push_back(line);
        });
        server_->startServers();
    }

    std::vector<std::string> log() {
        std::lock_guard<std::mutex> guard(logMutex_);
        return log_;
    }

    // Sends a request frame and gives every byte up to the frame that closes the answer.
    std::optional<std::string> ask(LoopbackClient& client, const std::string& text,
                                   const std::string& command) {
        // An answer closes with a frame holding only the command, so reading up to it gets every
        // record; that closing frame itself is left out of the result.
        client.send(makeFrame(text));
        return client.readUntil(makeFrame(command));
    }

    // True when a new scoreboard is served before the limit: tried again and again, bounded by
    // time rather than by a count, so that a slow machine gets as long as a fast one.
    bool servedWithin(std::chrono::milliseconds limit) {
        // Each try uses a new client, and the X request must be answered. A connection that is
        // accepted and then closed at once does not count as served.
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < giveUp) {
            LoopbackClient client;
            if (client.connect(server_->tcpPort()) && ask(client, "X?|1", "X")) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // The server closes after one answer, so reading to the end gives the whole response; nullopt
    // when no connection could be made.
    std::optional<std::string> http(const std::string& request) {
        LoopbackClient client;
        if (!client.connect(server_->httpPort())) {
            return std::nullopt;
        }
        client.send(request);
        return client.readToEnd();
    }

    DataInterfaceServer::Settings settings_;
    std::unique_ptr<DataInterfaceServer> server_;
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

}  // namespace

// The second row's 0x03 and | in name and nation become spaces, and the third row's empty name and
// nation leave empty fields between separators.
TEST_F(DataServerTest, SendsTheSkatingOrderFramedAndLogsIt) {
    {
        RegistersLock lock;
        RegisterSkatingOrder* order = getRegisterSkatingOrder();
        order->add(6, "Sara Lind", "SWE", 1);
        order->add(3, "+++ Bad\x03Name|X +++", "I|T", 2);
        order->add(0, "", "", 3);
    }
    start();
    LoopbackClient client;
    ASSERT_TRUE(client.connect(server_->tcpPort()));
    EXPECT_EQ(ask(client, "STL?|2", "STL"),
              "\x02STL|2\x03"
              "\x02STL|6|Sara Lind|SWE|1\x03"
              "\x02STL|3|+++ Bad Name X +++|I T|2\x03"
              "\x02STL|0|||3\x03");
    const std::vector<std::string> lines = log();
    ASSERT_EQ(lines.size(), 5u);
    // The client's port is not known here, so the expected line takes it from the line itself;
    // only the text before it is really checked.
    EXPECT_EQ(lines[0], "Connection accepted from: 127.0.0.1:" + lines[0].substr(lines[0].rfind(':') + 1));
    // The received line keeps the frame-start byte, while the sending lines show the frame text
    // without its marks.
    EXPECT_EQ(lines[1], "Received: \x02STL?|2");
    EXPECT_EQ(lines[2], "sending: STL|2");
    // One count line for the three rows, between the opening and the closing frame.
    EXPECT_EQ(lines[3], "sending 3 order items");
    EXPECT_EQ(lines[4], "sending: STL");
}

TEST_F(DataServerTest, SendsTheResultWithThePlacesOfJuriesOfThreeFiveAndSeven) {
    struct Case {
        int judges;
        std::string places;
    };
    // A jury of nine or four gives no places, yet the field before the places still ends with a
    // separator, as the expected text shows.
    const std::vector<Case> cases = {{3, "1|2|3"}, {5, "1|2|3|4|5"}, {7, "1|2|3|4|5|6|7"}, {9, ""}, {4, ""}};
    start();
    LoopbackClient client;
    ASSERT_TRUE(client.connect(server_->tcpPort()));
    for (const Case& c : cases) {
        // The result is refilled while the same connection stays open, so each request reads the
        // registers as they are at that moment.
        fillResult(c.judges);
        EXPECT_EQ(ask(client, "RES?|1", "RES"),
                  "\x02RES|1\x03"
                  "\x02RES|4|Anna Brandt|GER|1|0.007|12.345|-1.500|12.5|" +
                      c.places +
                      "\x03"
                      "\x02RES|2|Mia Keller|SUI|2|0.000|1.000|0.999|-1.5|" +
                      c.places + "\x03")
            << c.judges;
    }
    // Index 3 is the first answer's count line, after the accepted, received and opening-frame
    // lines.
    EXPECT_EQ(log().at(3), "sending 2 result items");
}

TEST_F(DataServerTest, AnswersOddRequestsAndStaysConnected) {
    getRegisterSkatingOrder()->add(1, "Anna", "GER", 1);
    start();
    LoopbackClient client;
    ASSERT_TRUE(client.connect(server_->tcpPort()));
    // Commands are compared exactly: anything but STL and RES is echoed without records.
    EXPECT_EQ(ask(client, "stl?|2", "stl"), "\x02stl|2\x03");
    EXPECT_EQ(ask(client, "ABC?|7", "ABC"),
              "\x02"
              "ABC|7\x03");
    // A frame without ? and text without a frame start each get an error text after a frame start.
    // The connection still answers the valid request that follows.
    client.send(makeFrame("STL|2"));
    EXPECT_EQ(client.readUntil("\x03"), "\x02Invalid Command or Segment");
    client.send("STL?|2\x03");
    EXPECT_EQ(client.readUntil("\x03"), "\x02Invalid Command or Segment");
    EXPECT_EQ(ask(client, "STL?|1", "STL"),
              "\x02STL|1\x03"
              "\x02STL|1|Anna|GER|1\x03");
}

// Both notifications are queued before the server starts. The first idle time-out after connecting
// sends the skater, the next one the result, in the order they were pushed.
TEST_F(DataServerTest, PushesQueuedNotificationsOnePerIdleTimeOutInOrder) {
    const int places[REGISTER_JUDGES] = {2, 1, 3};
    {
        RegistersLock lock;
        getRegisterSkater()->setSkater(5, "Mia | Keller", "SUI", 3);
        getRegisterSkater()->setEventId("E03S2");
        RegisterResultSkater* result = getRegisterResultSkater();
        result->setNumberOfJudges(3);
        result->setEventId("E03S2");
        result->setSkater(5, "Mia | Keller", "SUI");
        result->setScores(2, 57, 2500, 27100, 28300, "");
        result->setPlaces(places);
    }
    getQueueDataInterface()->pushCurrentSkater();
    getQueueDataInterface()->pushIndividualResult();
    start();
    LoopbackClient client;
    ASSERT_TRUE(client.connect(server_->tcpPort()));
    // The | inside the name becomes a space, leaving three spaces in a row.
    EXPECT_EQ(client.readUntil("\x03"), "\x02SKA|E03S2|5|Mia   Keller|SUI|3");
    // The place 2 comes first, then 2500, 27100 and 28300 as thousandths, then 57 as tenths (5.7),
    // then the places in the order set.
    EXPECT_EQ(client.readUntil("\x03"), "\x02IRS|E03S2|5|Mia   Keller|SUI|2|2.500|27.100|28.300|5.7|2|1|3");
    // Nothing more is queued: the connection stays quiet.
    EXPECT_EQ(client.readUntil("\x03", 300), std::nullopt);
    // The two frames used up both pushes.
    EXPECT_TRUE(getQueueDataInterface()->isEmpty());
}

TEST_F(DataServerTest, ServesOneScoreboardAtATime) {
    start();
    LoopbackClient first, second;
    ASSERT_TRUE(first.connect(server_->tcpPort()));
    ASSERT_TRUE(ask(first, "X?|1", "X"));  // the first one is being served
    // The second connection is accepted by the system, then closed by the server while the first
    // is served.
    ASSERT_TRUE(second.connect(server_->tcpPort()));
    EXPECT_TRUE(second.waitClosed());
    first.closeConnection();
    // The place frees once the server has seen the first one go.
    EXPECT_TRUE(servedWithin(10s));
}

// A client that sends many requests and never reads fills both socket buffers. The 200 ms send
// time-out must then end its connection so that a new scoreboard is served.
TEST_F(DataServerTest, AScoreboardThatStopsReadingLosesItsPlace) {
    settings_.sendTimeoutMs = 200;
    {
        RegistersLock lock;
        for (int p = 1; p <= REGISTER_ROWS; p++) {
            // Every row holds a long name, so each answer is large.
            getRegisterSkatingOrder()->add(p, std::string(127, 'N').c_str(), "GER", p);
        }
    }
    start();
    // A client with a small receive buffer asks for far more than the buffers of both sides hold and
    // reads nothing.
    const int stalled = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(stalled, 0);
    // A small receive buffer makes the buffers fill with fewer answers.
    const int small = 4096;
    ::setsockopt(stalled, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(server_->tcpPort()));
    ASSERT_EQ(::connect(stalled, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::string requests;
    // 1500 requests are sent up front, and their answers together far exceed what the buffers
    // hold.
    for (int i = 0; i < 1500; i++) {
        requests += makeFrame("STL?|1");
    }
    ASSERT_EQ(::send(stalled, requests.data(), requests.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(requests.size()));
    // The stalled socket stays open during the wait, so only the send time-out can free the place.
    const bool served = servedWithin(30s);
    ::close(stalled);
    EXPECT_TRUE(served);
}

TEST_F(DataServerTest, AnswersHttpWithJson) {
    start();
    // Every answer is HTTP/1.0 with this type, a length and Connection: close, whatever version
    // the request named.
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Type: text/json; charset=utf-8\r\n";
    struct Case {
        std::string path, body;
    };
    // The path is matched without its query. An unknown path, even one that only begins like a
    // known one, gets {}.
    const std::vector<Case> cases = {
        {"/wrg/judges", "{   \"message\": \"judges\"}"},
        {"/wrg/order", "{   \"message\": \"order\"}"},
        {"/wrg/judges?since=3", "{   \"message\": \"judges\"}"},
        {"/wrg/orders", "{}"},
        {"/", "{}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(http("GET " + c.path + " HTTP/1.1\r\nHost: scoreboard\r\n\r\n"),
                  head + "Content-Length: " + std::to_string(c.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + c.body)
            << c.path;
    }
    const std::string refused =
        "HTTP/1.0 400 Bad Request\r\nContent-Type: text/json; charset=utf-8\r\nContent-Length: 11\r\n"
        "Connection: close\r\n\r\n";
    // Only GET is served. POST gets the body Bad Request, whose length is 11, and HEAD the same
    // head with no body.
    EXPECT_EQ(http("POST /wrg/judges HTTP/1.0\r\nContent-Length: 4\r\n\r\nbody"), refused + "Bad Request");
    EXPECT_EQ(http("HEAD /wrg/judges HTTP/1.0\r\n\r\n"), refused);
    const std::vector<std::string> lines = log();
    // Only the first request's lines are checked; the later requests log after them.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "New Request");
    EXPECT_EQ(lines[1], "Command: GET");
    EXPECT_EQ(lines[2], "Document: /wrg/judges");
}

TEST_F(DataServerTest, RefusesAnHttpHeadAbove16KiB) {
    start();
    const std::string refused = "HTTP/1.0 400 Bad Request\r\n";
    std::string manyLines = "GET /wrg/judges HTTP/1.0\r\n";
    // Many short header lines just over 16 KiB in all, and one single long line, are both refused;
    // a head of about 16000 bytes still fits.
    while (manyLines.size() <= 16 * 1024) {
        manyLines += "X-Filler: 0123456789abcdef\r\n";
    }
    const std::vector<std::string> requests = {
        manyLines + "\r\n",
        "GET /wrg/judges HTTP/1.0\r\nX-Long: " + std::string(16 * 1024, 'x') + "\r\n\r\n",
    };
    for (const std::string& request : requests) {
        const auto answer = http(request);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->substr(0, refused.size()), refused);
    }
    // A head just below the limit is answered.
    const std::string fits = "GET /wrg/judges HTTP/1.0\r\nX-Long: " + std::string(16000, 'x') + "\r\n\r\n";
    const auto answer = http(fits);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->substr(0, 15), "HTTP/1.0 200 OK");
}

TEST_F(DataServerTest, ClosesTheSeventeenthHttpConnection) {
    start();
    std::vector<std::unique_ptr<LoopbackClient>> open;
    for (int i = 0; i < 16; i++) {
        open.push_back(std::make_unique<LoopbackClient>());
        ASSERT_TRUE(open.back()->connect(server_->httpPort()));
    }
    // Connections are taken in the order they came, so the sixteen are open when the next comes.
    LoopbackClient seventeenth;
    ASSERT_TRUE(seventeenth.connect(server_->httpPort()));
    // The seventeenth connection is closed without a byte, while the first of the sixteen is still
    // answered afterwards.
    EXPECT_EQ(seventeenth.readToEnd(), "");
    open.front()->send("GET /wrg/order HTTP/1.0\r\n\r\n");
    const auto answer = open.front()->readToEnd();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->substr(0, 15), "HTTP/1.0 200 OK");
}

TEST_F(DataServerTest, CutsATricklingHttpClientAtTheDeadline) {
    start();
    const std::string request =
        "GET /wrg/judges HTTP/1.0\r\nUser-Agent: a scoreboard that sends slowly\r\n\r\n";
    LoopbackClient client;
    ASSERT_TRUE(client.connect(server_->httpPort()));
    // One byte every 50 ms would take seconds; the head's deadline is 300 ms.
    EXPECT_LT(client.trickleUntilClosed(request, 50), request.size());
}

TEST_F(DataServerTest, APortInUseLeavesBothServersStopped) {
    LoopbackPeer occupant;
    // A listening peer holds the TCP port, so the start fails after the HTTP server is already up,
    // and both must end up stopped.
    settings_.tcpPort = occupant.port();
    server_ = std::make_unique<DataInterfaceServer>(settings_);
    try {
        server_->startServers();
        FAIL() << "the port in use was not reported";
    } catch (const NetError& e) {
        // The message carries the system's own text for EADDRINUSE.
        EXPECT_NE(std::string(e.what()).find(std::system_category().message(EADDRINUSE)), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(server_->active());
    // The same for the HTTP port, which is started first.
    settings_.tcpPort = 0;
    // The HTTP server is started first, so this time its own port is the one that fails.
    settings_.httpPort = occupant.port();
    server_ = std::make_unique<DataInterfaceServer>(settings_);
    EXPECT_THROW(server_->startServers(), NetError);
    EXPECT_FALSE(server_->active());
}

TEST_F(DataServerTest, AThousandDroppedConnectionsLeaveNothingBehind) {
    const int threadsBefore = countEntries("/proc/self/task");
    const int descriptorsBefore = countEntries("/proc/self/fd");
    start();
    // Half of the connections go to each server, and every tenth sends a request head without its
    // closing blank line before being dropped.
    for (int i = 0; i < 1000; i++) {
        LoopbackClient client;
        const bool http = i % 2 == 0;
        ASSERT_TRUE(client.connect(http ? server_->httpPort() : server_->tcpPort()));
        if (i % 10 == 0) {
            client.send(http ? std::string("GET /wrg/order HTTP/1.0\r\n") : makeFrame("STL?|1"));
        }
    }
    // Both listeners with their threads and wake-up pipes, no more connection threads than each
    // server's limit of connections, those connections, and a client each listener may just be
    // closing.
    EXPECT_LE(countEntries("/proc/self/task"), threadsBefore + 2 + 16 + 1);
    EXPECT_LE(countEntries("/proc/self/fd"), descriptorsBefore + 2 * 3 + 16 + 1 + 2);
    server_->stopServers();
    // After the stop, every thread and descriptor the servers made is gone, so the counts equal
    // those taken before start.
    EXPECT_EQ(countEntries("/proc/self/task"), threadsBefore);
    EXPECT_EQ(countEntries("/proc/self/fd"), descriptorsBefore);
}
