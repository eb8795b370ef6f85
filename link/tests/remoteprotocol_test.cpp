// The remote controller's protocol over loopback: a judging server written here, the sample
// competition data, and an owner that records what the connection reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/remotelink.h"
#include "link/tests/fakecompetitiondata.h"
#include "platform/net/neterror.h"
#include "platform/net/tests/loopbackpeer.h"
#include "platform/net/tests/receivingthread.h"
#include "platform/text/codepage.h"

namespace {

using namespace std::chrono_literals;

// Records each callback under one mutex and wakes every waiter, so the test thread can wait, with
// a bounded wait, for what the worker thread reports. The last test shares one instance between
// two links, so calls can come from two workers at once.
class RecordingOwner : public RemoteControllerOwner {
  public:
    // Atomic because the test thread changes the options between commands while the worker reads
    // them through utf8Encoded and escapeSpecialSymbols.
    std::atomic<bool> utf8{true};
    std::atomic<bool> escape{true};

    // Appends the line and notes the calling thread. If the line is the one set by holdAfter, the
    // worker is held until the disconnect count differs from its value when the line was recorded.
    // The count is read under the same lock as the append, so only a disconnect reported after
    // this line releases the worker.
    void log(int, const std::string& line) override {
        bool hold = false;
        int disconnects = 0;
        record([&] {
            logLines_.push_back(line);
            loggingThread_ = CurrentThreadId();
            // The emptiness test keeps a logged empty line from holding the worker while holding
            // is off.
            hold = !holdAfter_.empty() && line == holdAfter_;
            disconnects = disconnected_;
        });
        if (hold) {
            // This runs outside record's lock: waitFor takes mutex_ itself, and std::mutex is not
            // recursive. If no disconnect comes, waitFor returns after three seconds and the
            // worker goes on.
            waitFor([&] { return disconnected_ != disconnects; });
        }
    }
    // The worker that logs `line` goes on only once the connection's end has been reported (bounded
    // wait): a disconnect then comes before whatever the worker does next. Empty: never held.
    void holdAfter(const std::string& line) {
        // Goes through record because the worker reads holdAfter_ in log on its own thread.
        record([&] { holdAfter_ = line; });
    }
    // The system's id of the thread that logged last.
    pid_t loggingThread() {
        std::lock_guard<std::mutex> guard(mutex_);
        return loggingThread_;
    }
    // Both overrides load the atomics, so a change made by the test applies to the next reply
    // built after it.
    bool utf8Encoded() override { return utf8; }
    bool escapeSpecialSymbols() override { return escape; }
    // The tests compare each recorded pair with FakeCompetitionData::competitionToken() and the
    // skater number the fake hands back.
    void marksStored(_Competition* competition, int skater) override {
        record([&] { marksEvents_.emplace_back(competition, skater); });
    }
    void passEnded(int) override {
        record([&] { ++passesEnded_; });
    }
    void connected(int) override {
        record([&] { ++connected_; });
    }
    void disconnected(int) override {
        record([&] { ++disconnected_; });
    }

    // Waits (bounded) until the condition on the recorder holds.
    bool waitFor(const std::function<bool()>& condition) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate is checked again after every notify_all from record. On timeout the result
        // is the predicate's last value, so false means it never held within three seconds.
        return changed_.wait_for(lock, 3s, condition);
    }
    // A match anywhere in the log counts, including a line logged by an earlier pass or command.
    bool waitForLog(const std::string& line) {
        return waitFor(
            [&] { return std::find(logLines_.begin(), logLines_.end(), line) != logLines_.end(); });
    }
    // Returns a copy, so the caller can read it while the worker keeps logging.
    std::vector<std::string> logLines() {
        std::lock_guard<std::mutex> guard(mutex_);
        return logLines_;
    }
    // Used as the start index for logSince, taken before the command is sent.
    size_t logCount() {
        std::lock_guard<std::mutex> guard(mutex_);
        return logLines_.size();
    }
    // The lines logged from index `from` up to and including the first `last` among them, once it
    // has been logged (bounded wait).
    std::vector<std::string> logSince(size_t from, const std::string& last) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Searching from `from` keeps an earlier occurrence of the same line, such as the previous
        // command's wait line, from matching.
        const auto find = [&] { return std::find(logLines_.begin() + from, logLines_.end(), last); };
        changed_.wait_for(lock, 3s, [&] { return find() != logLines_.end(); });
        // The search runs again after the wait because the vector may have grown and moved.
        // Iterators taken before the wait can no longer be used.
        const auto end = find();
        return {logLines_.begin() + from, end == logLines_.end() ? end : end + 1};
    }
    std::vector<std::pair<_Competition*, int>> marksEvents() {
        std::lock_guard<std::mutex> guard(mutex_);
        return marksEvents_;
    }
    int connectedCount() {
        std::lock_guard<std::mutex> guard(mutex_);
        return connected_;
    }
    int disconnectedCount() {
        std::lock_guard<std::mutex> guard(mutex_);
        return disconnected_;
    }

    // Unguarded, for use inside waitFor conditions.
    int disconnected_ = 0;
    int passesEnded_ = 0;

  private:
    // Applies the change under the lock and notifies after releasing it. A woken waiter then finds
    // the mutex free, and every change is seen by any pending waitFor or logSince.
    template <typename Change>
    void record(Change change) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            change();
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> logLines_;
    std::vector<std::pair<_Competition*, int>> marksEvents_;
    int connected_ = 0;
    std::string holdAfter_;
    // Stays 0 until the first line is logged.
    pid_t loggingThread_ = 0;
};

// Whether `expected` appears in `lines` in this order (other lines may come between).
bool inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    // Greedy search: each expected line must be found after the previous match. For lines {a, b,
    // a}, the expected {a, a} passes and {b, b} fails. An empty expected list always passes.
    auto at = lines.begin();
    for (const auto& line : expected) {
        at = std::find(at, lines.end(), line);
        if (at == lines.end()) {
            return false;
        }
        ++at;
    }
    return true;
}

// Polls every millisecond for up to three seconds. It is for state the recorder is not told about,
// such as RemoteLink::workerRunning(). When the deadline passes, the condition has just been
// false.
bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The reply to "EVENTS_REQ" for the sample data with both options on.
const std::vector<std::string> kEventList = {"EVENTS_START", "EVENTS_ITEM,1,Damen\x10 K\xC3\xBCr",
                                             "EVENTS_ITEM,2,Figures", "EVENTS_ITEM,3,Combined", "EVENTS_END"};

// Each test gets its own loopback server, fresh sample data, a new recorder and a link with
// controller number 1, connected and accepted in SetUp before the body runs.
class RemoteProtocol : public ::testing::Test {
  protected:
    void SetUp() override {
        // The first test expects connectedCount() to be 1 right after SetUp, so connect reports
        // the connection before returning.
        link_.connect("127.0.0.1", server_.port(), 2000);
        ASSERT_TRUE(server_.accept());
    }

    // Each pass expects WHO? as its first line, answered with ID-SCVN before any command is taken.
    void identify() {
        server_.sendLine("WHO?");
        ASSERT_EQ(server_.readLine(), "ID-SCVN");
    }

    // Sends a command and checks the reply lines, in order.
    void expectReplies(const std::string& command, const std::vector<std::string>& replies) {
        server_.sendLine(command);
        for (const auto& reply : replies) {
            EXPECT_EQ(server_.readLine(), reply) << command;
        }
    }

    // Sends commands that get no reply; the next command's reply shows that none came.
    void sendSilent(const std::vector<std::string>& commands) {
        for (const auto& command : commands) {
            server_.sendLine(command);
        }
    }

    // Declaration order matters. link_ refers to data_ and owner_, so it is declared last: it is
    // built after them and destroyed before them.
    LoopbackPeer server_;
    FakeCompetitionData data_;
    RecordingOwner owner_;
    RemoteLink link_{1, data_, owner_};
};

}  // namespace

TEST_F(RemoteProtocol, IdentifiesItselfAndAnswersTheFirstCommand) {
    // The connection was reported once by connect, before any line was exchanged.
    EXPECT_EQ(owner_.connectedCount(), 1);
    identify();
    expectReplies("EVENTS_REQ", kEventList);
    // The worker may still be logging after the server has read the reply, so the check on the
    // whole log waits for the pass's closing line first.
    ASSERT_TRUE(owner_.waitForLog("Waiting for next Command..."));
    // The received line is prefixed with the server's address and port, so the expected text is
    // built from the port.
    EXPECT_TRUE(inOrder(owner_.logLines(),
                        {"Starting...", "[127.0.0.1:" + std::to_string(server_.port()) + "] <WHO?>",
                         "[COMMAND] WHO?", "Doing WHO?", "Send ID-SCVN, waiting for Response",
                         "Received Response", "RECV: EVENTS_REQ", "RECV: CMD: <EVENTS_REQ>",
                         "SEND: EVENTS_START", "SEND: EVENTS_END", "Waiting for next Command..."}));
}

// "ERROR" as the answer to the identification makes the worker close the socket, end, and report
// one disconnect. connected() is false afterwards.
TEST_F(RemoteProtocol, ErrorAsResponseDisconnects) {
    identify();
    server_.sendLine("ERROR");
    EXPECT_TRUE(server_.waitClosed());
    ASSERT_TRUE(owner_.waitForLog("Worker Thread ended!"));
    EXPECT_EQ(owner_.disconnectedCount(), 1);
    // The worker's end is not reported to the recorder, so this is polled.
    EXPECT_TRUE(eventually([&] { return !link_.workerRunning(); }));
    EXPECT_FALSE(link_.connected());
}

TEST_F(RemoteProtocol, AFirstLineOtherThanWhoEndsThePassWithoutReply) {
    server_.sendLine("EVENT,1");
    identify();  // the next pass expects the identification again
    // An ERROR,3 reply here shows that the connection stayed up after the bad first line.
    expectReplies("ORDER,3", {"ERROR,3"});
    EXPECT_TRUE(inOrder(owner_.logLines(), {"Starting...", "[COMMAND] EVENT", "Worker Thread ended!",
                                            "Starting...", "[COMMAND] WHO?"}));
    EXPECT_TRUE(link_.connected());
}

// send writes raw bytes, so the first line ends in CR LF. The second command is still answered
// correctly, so the LF left after the CR does not spoil the next command.
TEST_F(RemoteProtocol, UnderstandsLinesEndedByCrLf) {
    server_.send("WHO?\r\n");
    ASSERT_EQ(server_.readLine(), "ID-SCVN");
    server_.send("ITEM,1,1\r\n");
    EXPECT_EQ(server_.readLine(), "ITEM,1,1,Long\x10 Program,1");
}

TEST_F(RemoteProtocol, AnswersEveryCommandAndItsFailure) {
    struct Case {
        std::string command;
        std::vector<std::string> replies;  // empty: no reply at all
    };
    // All cases run in order on one connection. The repeated EVENT,1 at the end shows that the
    // unknown, lower-case and ERROR lines before it left the connection working. The cases with
    // empty replies get no answer; the next case's reply proves it.
    const std::vector<Case> cases = {
        {"EVENTS_REQ", kEventList},
        {"EVENT,1", {"EVENT,1,Damen\x11 K\xC3\xBCr,3,1,2,3,Y,Y,SINGLES_LONG"}},
        {"EVENT,2,ignored", {"EVENT,2,Figures,2,3,1,5,Y,N,FIGURES"}},
        {"EVENT,3", {"EVENT,3,Combined,0,0,0,0,N,Y,"}},
        {"EVENT,abc", {"ERROR,0;"}},
        {"EVENT,4", {"ERROR,4;"}},
        {"EVENT,-1", {"ERROR,-1;"}},
        {"EVENT", {"ERROR,0;"}},
        // Item names go unconverted into the extended event line, judges' nations as they are.
        {"EVENTX,2",
         {"EVENT,2,Figures,2,3,1,Circle,1,2,Eight,2,3,Loop\x11 \xC4,3,FIGURES",
          "JUDGES,2,5,AUT,BEL,CZE,DEN,ESP"}},
        {"EVENTX,1",
         {"EVENT,1,Damen\x11 K\xC3\xBCr,3,1,1,Long\x10 Program,1,SINGLES_LONG", "JUDGES,1,3,GER,CHN,F\xC4R"}},
        {"EVENTX,3", {"EVENT,3,Combined,0,0,", "JUDGES,3,0"}},
        {"EVENTX,9", {"ERROR,9;"}},
        {"JUDGES,1",
         {"JUDGES,1,3,GER,CHN,F\xC3\x84R,NAMES,Anna Berg,Zo\xC3\xAB Li,,REF,Ref R\xC3\xB6hl,ASST,Asst Mo"}},
        {"JUDGES,2", {"JUDGES,2,5,AUT,BEL,CZE,DEN,ESP,NAMES,A,B,C,D,E"}},
        {"JUDGES,0", {"ERROR,0;"}},
        {"ITEM,1,1", {"ITEM,1,1,Long\x10 Program,1"}},
        {"ITEM,1,2", {"ERROR,1"}},  // the event has one item
        {"ITEM,1,5", {"ERROR,1"}},  // beyond any compulsory item
        {"ITEM,1,0", {"ERROR,1"}},
        {"ITEM,4,1", {"ERROR,4"}},
        {"SKATER,1,1", {"SKATER,1,1,M\xC3\xBCller\x10 Eva,BAY,Y,C"}},
        {"SKATER,1,2", {"SKATER,1,2,Rossi,ITA,N,WD"}},
        {"SKATER,1,4", {"ERROR,1,4"}},
        {"SKATER,1,97", {"ERROR,1,97"}},
        {"SKATER,3,7", {"ERROR,3,7"}},
        {"SKATER,1,-2147483648", {"ERROR,1,-2147483648"}},
        {"SKATER,1", {"ERROR,1,0"}},
        {"SKATERINFO,1,1",
         {"SKATERINFO,1,1,Line 1\x12"
          "A\x10"
          "B\x11"
          "C \xF0\x9F\x98\x80"}},
        {"SKATERINFO,1,5", {}},
        {"SKATERINFO,0,1", {}},
        {"ORDER,1",
         {"ORDER_START,1", "ORDER_ITEM,1,1,M\xC3\xBCller\x10 Eva,BAY", "ORDER_ITEM,1,2,Rossi,ITA",
          "ORDER_ITEM,1,3,Ng,ONT", "ORDER_END,1"}},
        {"ORDER,3", {"ERROR,3"}},  // empty skating order
        {"ORDER,x", {"ERROR,0"}},
        // The result title goes out as it is.
        {"RESULTS,1",
         {"RESULT_START,1,K\xFCr, Damen", "RESULT_ITEM,1,1,Ng,ONT",
          "RESULT_ITEM,1,2,M\xC3\xBCller\x10 Eva,BAY", "RESULT_ITEM,1,2,Rossi,ITA", "RESULT_END,1"}},
        {"RESULTS,2", {"ERROR,2"}},
        {"RESULTS,7", {"ERROR,7"}},
        {"AMARKS,2,1,3,5.5,6,5.8,5.9,6.0", {"ACCEPT_A,2,1,2"}},
        {"AMARKS,1,4,x,5.5", {"REJECT_A,1,4,0"}},
        {"AMARKS,2,1,5,5.5,6,5.8,5.9,6.0", {"REJECT_A,2,1,0"}},  // item out of range
        {"AMARKS,2,1", {"REJECT_A,2,1,0"}},
        {"BMARKS,1,2,5.5,6,5.8", {"ACCEPT_B,1,2,2"}},
        {"BMARKS,1,4,5.5,6,5.8", {"REJECT_B,1,4,0"}},      // no skater at 4
        {"BMARKS,1,2,5.5,6", {"REJECT_B,1,2,0"}},          // too few marks
        {"BMARKS,1,2,5.5,6,5.8,5.0", {"REJECT_B,1,2,0"}},  // more marks than judges
        {"BMARKS,1,2,-5.5,6,5.8", {"REJECT_B,1,2,0"}},
        {"BMARKS,1,2,5.5,6,10.5", {"REJECT_B,1,2,0"}},
        {"BMARKS,1,2,5.5,6,1e1", {"REJECT_B,1,2,0"}},
        {"BMARKS,1,2,5.5,6,4294967296", {"REJECT_B,1,2,0"}},
        {"BMARKS,1,97,5.5,6,5.8", {"REJECT_B,1,97,0"}},
        {"BMARKS,5,2,5.5,6,5.8", {"REJECT_B,5,2,0"}},
        {"BMARKS,x,2,5.5", {"REJECT_B,0,0,0"}},
        {"BMARKS,1,y,5.5", {"REJECT_B,1,0,0"}},
        {"ERROR,anything", {}},
        {"HELLO,1", {}},
        {"event,1", {}},
        {"EVENT,1", {"EVENT,1,Damen\x11 K\xC3\xBCr,3,1,2,3,Y,Y,SINGLES_LONG"}},
    };
    identify();
    for (const Case& c : cases) {
        expectReplies(c.command, c.replies);
    }
    // The unknown-command line is logged by the worker; waiting for it keeps the checks below from
    // running before the last commands are handled.
    ASSERT_TRUE(owner_.waitForLog("Skipping unknown command HELLO ..."));
    // Only the two valid mark lists reached the data, and nothing out of range ever did.
    const auto stored = data_.stored();
    // Only AMARKS,2,1,3 and the first BMARKS,1,2 passed every check. The rejected lists never
    // reached putMarks.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_TRUE(stored[0].aMarks);
    EXPECT_EQ(stored[0].event, 2);
    EXPECT_EQ(stored[0].item, 3);
    // Five marks match the five judges of event 2.
    EXPECT_EQ(stored[0].marks.count, 5);
    EXPECT_FALSE(stored[1].aMarks);
    // BMARKS carries no item number, yet item 1 was stored for event 1.
    EXPECT_EQ(stored[1].item, 1);
    EXPECT_EQ(stored[1].position, 2);
    EXPECT_EQ(stored[1].controllerNo, 1);
    EXPECT_EQ(data_.outOfRangeCalls(), 0);
    const auto events = owner_.marksEvents();
    ASSERT_EQ(events.size(), 2u);
    // The second report names the competition token and skater 102, the value the fake hands back
    // for the BMARKS on event 1, position 2.
    EXPECT_EQ(events[1], std::make_pair(FakeCompetitionData::competitionToken(), 102));
}

TEST_F(RemoteProtocol, LogsEveryCommandInTheOperatorsVocabulary) {
    struct Case {
        std::string line;
        std::vector<std::string> log;  // between the two RECV lines and the next wait
    };
    // identify() reads only ID-SCVN, so the first case's line is taken as the first command of the
    // pass.
    const std::vector<Case> cases = {
        // The response to the identification is the first command.
        {"OK", {"Skipping unknown command OK ..."}},
        {"EVENT,1",
         {"Doing EVENT", "---- : 1 -> ", "---- : Event: 1 Damen; K\xFCr", "---- : Event: Skaters 3",
          "---- : Event: Items 1", "---- : Event: Marks 2", "---- : Event: Judges 3",
          "---- : Event: order command and mark input supported? Yes",
          "---- : Event: result command supported? Yes",
          "SEND: EVENT,1,Damen\x11 K\xC3\xBCr,3,1,2,3,Y,Y,SINGLES_LONG"}},
        {"EVENT,2",
         {"Doing EVENT", "---- : 2 -> ", "---- : Event: 2 Figures", "---- : Event: Skaters 2",
          "---- : Event: Items 3", "---- : Event: Marks 1", "---- : Event: Judges 5",
          "---- : Event: order command and mark input supported? Yes",
          "---- : Event: result command supported? No", "SEND: EVENT,2,Figures,2,3,1,5,Y,N,FIGURES"}},
        {"EVENTX,9,x", {"Doing EVENT", "---- : 9 -> x", "SEND: ERROR,9;"}},
        {"JUDGES,2",
         {"Doing JUDGES", "---- : 2 -> ", "---- : Judges: Event 2", "---- : Judges: Judges 5",
          "---- : Judges: Judge 1 AUT", "---- : Judges: Judge 2 BEL", "---- : Judges: Judge 3 CZE",
          "---- : Judges: Judge 4 DEN", "---- : Judges: Judge 5 ESP", "---- : Judges: Judge 1 A",
          "---- : Judges: Judge 2 B", "---- : Judges: Judge 3 C", "---- : Judges: Judge 4 D",
          "---- : Judges: Judge 5 E", "SEND: JUDGES,2,5,AUT,BEL,CZE,DEN,ESP,NAMES,A,B,C,D,E"}},
        {"ITEM,2,3,z",
         {"Doing ITEM", "---- : 2 3 -> z", "---- : Item: Event 2", "---- : Item: Item 3 \"Loop; \xC4\"",
          "---- : Item: Start 3", "SEND: ITEM,2,3,Loop\x11 \xC3\x84,3"}},
        {"SKATER,1,2,q",
         {"Doing SKATER", "---- : Event: 1  Skater: 2  -> q", "---- : Skater: Event 1",
          "---- : Skater: Name 2 \"Rossi\" \"ITA\"", "SEND: SKATER,1,2,Rossi,ITA,N,WD"}},
        {"SKATERINFO,1,5", {"Doing SKATERINFO", "---- : Event: 1  Skater: 5  -> "}},
        {"ORDER,3", {"---- : 3 -> ", "SEND: ERROR,3"}},
        {"RESULTS,2,", {"---- : 2 -> ", "SEND: ERROR,2"}},
        {"EVENTS_REQ",
         {"SEND: EVENTS_START", "SEND: EVENTS_ITEM,1,Damen\x10 K\xC3\xBCr", "SEND: EVENTS_ITEM,2,Figures",
          "SEND: EVENTS_ITEM,3,Combined", "SEND: EVENTS_END"}},
        {"ERROR,7", {"Doing ERROR"}},
    };
    identify();
    for (const Case& c : cases) {
        // The log length before sending marks where this command's lines begin.
        const size_t from = owner_.logCount();
        server_.sendLine(c.line);
        // Collects the lines up to the next wait line. Lines left from the end of the previous
        // command are dropped by the erase below, and the rest must match exactly.
        auto lines = owner_.logSince(from, "Waiting for next Command...");
        const auto received = std::find(lines.begin(), lines.end(), "RECV: " + c.line);
        ASSERT_NE(received, lines.end()) << c.line;
        lines.erase(lines.begin(), received);
        std::vector<std::string> expected = {"RECV: " + c.line,
                                             "RECV: CMD: <" + c.line.substr(0, c.line.find(',')) + ">"};
        expected.insert(expected.end(), c.log.begin(), c.log.end());
        expected.push_back("Waiting for next Command...");
        EXPECT_EQ(lines, expected) << c.line;
    }
}

TEST_F(RemoteProtocol, TextOptionsApplyWhereTheyBelong) {
    struct Case {
        bool utf8, escape;
        std::string command;
        std::string reply;
    };
    // The pairs show both options at work. Without UTF-8 the umlaut goes out as the single byte
    // \xFC; with it, as \xC3\xBC. With escaping, ';' goes out as \x11 and ',' as \x10.
    const std::vector<Case> cases = {
        {false, false, "EVENT,1", "EVENT,1,Damen; K\xFCr,3,1,2,3,Y,Y,SINGLES_LONG"},
        {true, false, "EVENT,1", "EVENT,1,Damen; K\xC3\xBCr,3,1,2,3,Y,Y,SINGLES_LONG"},
        {false, true, "EVENT,1", "EVENT,1,Damen\x11 K\xFCr,3,1,2,3,Y,Y,SINGLES_LONG"},
        {false, false, "SKATER,1,1", "SKATER,1,1,M\xFCller, Eva,BAY,Y,C"},
        {false, true, "ITEM,1,1", "ITEM,1,1,Long\x10 Program,1"},
        // Judges' texts are converted but never escaped.
        {true, true, "JUDGES,1",
         "JUDGES,1,3,GER,CHN,F\xC3\x84R,NAMES,Anna Berg,Zo\xC3\xAB Li,,REF,Ref R\xC3\xB6hl,ASST,Asst Mo"},
        {false, true, "JUDGES,1",
         "JUDGES,1,3,GER,CHN,F\xC4R,NAMES,Anna Berg,Zo\xEB Li,,REF,Ref R\xF6hl,ASST,Asst Mo"},
        // The skater information is UTF-8 and escaped whatever the options say.
        {false, false, "SKATERINFO,1,1",
         "SKATERINFO,1,1,Line 1\x12"
         "A\x10"
         "B\x11"
         "C \xF0\x9F\x98\x80"},
    };
    identify();
    for (const Case& c : cases) {
        // Set before the command is sent; the worker reads the options while it builds the reply.
        owner_.utf8 = c.utf8;
        owner_.escape = c.escape;
        expectReplies(c.command, {c.reply});
    }
}

// A name from another machine: CR, LF, STX, a raw escape code, both separators and a Windows-1252
// letter. Every text of event 1 holds it.
const std::string kHostileText =
    "An\rORDER_END\n1\x02"
    "B\x10"
    "C,D;\xFC";

// Writes kHostileText into the event's listed texts and into every item, judge, skater and result
// row. The type code and the skaters' info are left as they are.
void makeEveryTextHostile(FakeEvent& event) {
    for (std::string* text :
         {&event.championshipItem, &event.name, &event.referee, &event.assistant, &event.resultTitle}) {
        *text = kHostileText;
    }
    for (FakeItem& item : event.items) {
        item.name = kHostileText;
    }
    for (FakeJudge& judge : event.judges) {
        judge.name = judge.nation = kHostileText;
    }
    for (FakeSkater& skater : event.order) {
        skater.name = skater.nation = skater.association = kHostileText;
    }
    for (FakeResultRow& row : event.results) {
        row.name = row.nation = row.association = kHostileText;
    }
}

// The reply lines as the server frames them: each ends at a CR, and the LF after it belongs to the
// terminator. nullopt when the bytes do not end with a whole line or a line lacks its LF.
std::optional<std::vector<std::string>> framedLines(const std::string& bytes) {
    // Example: "A\r\nB\r\n" gives {"A", "B"}. "A\rB\r\n" gives nullopt, because the first CR is
    // followed by B, so a bare CR inside a text shows up as a framing failure. Empty input gives
    // an empty list.
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t cr = bytes.find('\r', at);
        if (cr == std::string::npos || cr + 1 >= bytes.size() || bytes[cr + 1] != '\n') {
            return std::nullopt;
        }
        lines.push_back(bytes.substr(at, cr - at));
        at = cr + 2;
    }
    return lines;
}

// Counts separators, so "A,B" gives 2 and an empty line gives 1. Escaped commas do not count.
size_t fieldCount(const std::string& line) {
    return static_cast<size_t>(std::count(line.begin(), line.end(), ',')) + 1;
}

// A line of plain ASCII passes.
bool isValidUtf8(const std::string& text) {
    // Invalid input comes back changed: each bad sequence as U+FFFD.
    return utf16ToUtf8(utf8ToUtf16(text)) == text;
}

TEST_F(RemoteProtocol, TextsNeverBreakTheStructureOfAReply) {
    // Only event 1 is changed. Event 3, used for the closing reply, keeps its plain texts.
    makeEveryTextHostile(data_.events[0]);
    struct Line {
        size_t fields;  // 0: the escape option does not cover every text of the line
        bool utf8;      // the UTF-8 option covers every text of the line
    };
    struct Case {
        std::string command;
        std::vector<Line> lines;
    };
    // For example, ORDER_ITEM,1,1,name,nation has five fields when the name and nation are
    // escaped.
    const Line item{5, true};
    const std::vector<Case> cases = {
        {"ORDER,1", {{2, true}, item, item, item, {2, true}}},
        {"SKATER,1,1", {{7, true}}},
        // The result title is neither converted nor escaped.
        {"RESULTS,1", {{0, false}, item, item, item, {2, true}}},
        {"JUDGES,1", {{0, true}}},
        // Item names are escaped but not converted; the judges' nations neither.
        {"EVENTX,1", {{9, false}, {0, false}}},
        {"EVENTS_REQ", {{1, true}, {3, true}, {3, true}, {3, true}, {1, true}}},
        {"ITEM,1,1", {{5, true}}},
    };
    // A reply of event 3, which holds no such text, closes each exchange.
    const std::string closing = "EVENT,3,Combined,0,0,0,0,N,Y,\r\n";
    identify();
    // Both options on, then both off. Without options only the control-byte check applies, because
    // the field and UTF-8 checks below need the options.
    for (const bool options : {true, false}) {
        owner_.utf8 = options;
        owner_.escape = options;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command + (options ? " with both options" : " without options"));
            // Each command is followed by EVENT,3, and the bytes are read up to its known reply.
            // This collects the whole first reply even when a hostile text would split it into
            // more lines than expected.
            server_.sendLine(c.command);
            server_.sendLine("EVENT,3");
            const std::optional<std::string> bytes = server_.readUntil(closing);
            ASSERT_TRUE(bytes.has_value());
            const auto lines = framedLines(*bytes);
            ASSERT_TRUE(lines.has_value()) << *bytes;
            // The expected counts cover only the command's own reply, so the bytes compared stop
            // before the closing line.
            ASSERT_EQ(lines->size(), c.lines.size()) << *bytes;
            for (size_t i = 0; i < lines->size(); ++i) {
                const std::string& line = (*lines)[i];
                for (const char byte : line) {
                    // The two escape codes are allowed only when escaping is on. Every other byte
                    // must be at least 0x20, so CR, LF and STX from the hostile text must not pass
                    // through.
                    const bool escapeCode = options && (byte == '\x10' || byte == '\x11');
                    // The cast makes bytes 0x80 and above count as high values, not as negative
                    // chars, so UTF-8 and Windows-1252 letters pass.
                    EXPECT_TRUE(static_cast<unsigned char>(byte) >= 0x20 || escapeCode)
                        << "byte " << int(byte) << " in " << line;
                }
                if (options && c.lines[i].fields != 0) {
                    EXPECT_EQ(fieldCount(line), c.lines[i].fields) << line;
                }
                if (options && c.lines[i].utf8) {
                    EXPECT_TRUE(isValidUtf8(line)) << line;
                }
            }
        }
    }
}

TEST_F(RemoteProtocol, RulesFlagDecidesBetweenAssociationAndNation) {
    identify();
    // Before any item request, event 1's skater goes out with the association BAY.
    expectReplies("SKATER,1,1", {"SKATER,1,1,M\xC3\xBCller\x10 Eva,BAY,Y,C"});
    // An item of an event under international rules clears the flag for later replies.
    expectReplies("ITEM,2,1", {"ITEM,2,1,Circle,1"});
    // After the item of event 2, the same skater goes out with the nation GER.
    expectReplies("SKATER,1,1", {"SKATER,1,1,M\xC3\xBCller\x10 Eva,GER,Y,C"});
    // Results follow the same flag: Ng now shows CAN instead of ONT.
    expectReplies("RESULTS,1",
                  {"RESULT_START,1,K\xFCr, Damen", "RESULT_ITEM,1,1,Ng,CAN",
                   "RESULT_ITEM,1,2,M\xC3\xBCller\x10 Eva,GER", "RESULT_ITEM,1,2,Rossi,ITA", "RESULT_END,1"});
    // The item of event 1 hands back that event's flag again. The order of event 2 below follows
    // the flag of this last item request, not event 2's own rules.
    expectReplies("ITEM,1,1", {"ITEM,1,1,Long\x10 Program,1"});
    expectReplies("ORDER,2",
                  {"ORDER_START,2", "ORDER_ITEM,2,1,Kim,KOR", "ORDER_ITEM,2,2,Lee,SEO", "ORDER_END,2"});
}

TEST_F(RemoteProtocol, ErrorCounterGivesUpAfterThirtyTwoErrorsInARow) {
    identify();
    // A command with a reply, showing the counter starts from a working state.
    expectReplies("EVENT,3", {"EVENT,3,Combined,0,0,0,0,N,Y,"});
    // 31 errors and a resetting command: the connection stays.
    sendSilent(std::vector<std::string>(31, "ERROR"));
    // The 31 ERROR lines got no answer; ERROR,3 here is the reply to ORDER,3, which resets the
    // count.
    expectReplies("ORDER,3", {"ERROR,3"});
    // Commands that leave the counter alone do not save it.
    sendSilent(std::vector<std::string>(31, "ERROR"));
    // The unanswered SKATERINFO and the unknown line do not reset the count, nor does EVENTS_REQ
    // below. With the next ERROR the run reaches 31 + 1 = 32.
    sendSilent({"SKATERINFO,1,5", "NOISE"});
    expectReplies("EVENTS_REQ", kEventList);
    server_.sendLine("ERROR");
    // 32 in a row: the next line is read, not answered, and the connection goes.
    server_.sendLine("EVENT,1");
    EXPECT_FALSE(server_.readLine().has_value());
    ASSERT_TRUE(owner_.waitForLog("Worker Thread ended!"));
    const auto lines = owner_.logLines();
    // The last two lines before "Worker Thread ended!" show that EVENT,1 was received and
    // recognised but not handled.
    EXPECT_EQ(lines[lines.size() - 3], "RECV: EVENT,1");
    EXPECT_EQ(lines[lines.size() - 2], "RECV: CMD: <EVENT>");
    EXPECT_EQ(owner_.disconnectedCount(), 1);
}

TEST_F(RemoteProtocol, MarksAreLoggedStoredAndReported) {
    identify();
    expectReplies("BMARKS,1,2,5.5,6,5.8", {"ACCEPT_B,1,2,2"});
    ASSERT_TRUE(owner_.waitForLog("SEND: ACCEPT_B,1,2,2"));
    // The log shows the marks kept as tenths: 5.5 becomes 55, 6 becomes 60 and 5.8 becomes 58, the
    // third mark at index 2.
    EXPECT_TRUE(inOrder(
        owner_.logLines(),
        {"Doing BMARKS", "---- : 1 -> 2,5.5,6,5.8", "---- : sMarks 5.5,6,5.8",
         "---- : convAnsiStringToMarkLine 5.5,6,5.8", "---- : saved this mark with index 2 value 58",
         "---- : marks are valid and are successfully saved", "---- : notify competition about skater 102",
         "---- : number of marks 3", "---- : mark  0 has value of  55", "---- : mark  1 has value of  60",
         "---- : mark  2 has value of  58", "SEND: ACCEPT_B,1,2,2"}));
    const auto stored = data_.stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].marks.count, 3);
    EXPECT_EQ(std::vector<int>(stored[0].marks.marks, stored[0].marks.marks + 3),
              (std::vector<int>{55, 60, 58}));
    EXPECT_EQ(owner_.marksEvents().size(), 1u);

    // An item that does not parse is rejected with the position as sent and 0 as the place.
    expectReplies("AMARKS,1,4,x,5.5", {"REJECT_A,1,4,0"});
    ASSERT_TRUE(owner_.waitForLog("SEND: REJECT_A,1,4,0"));
    EXPECT_TRUE(inOrder(owner_.logLines(), {"Doing AMARKS", "---- : asItem x",
                                            "---- : exception while parsing item", "SEND: REJECT_A,1,4,0"}));
    // An explicit plus sign makes the list invalid. Neither the stored count nor the reports grow.
    expectReplies("BMARKS,1,2,5.5,6,+5.8", {"REJECT_B,1,2,0"});
    ASSERT_TRUE(owner_.waitForLog("---- : marks are NOT valid and are NOT saved"));
    EXPECT_EQ(data_.stored().size(), 1u);
    EXPECT_EQ(owner_.marksEvents().size(), 1u);
}

TEST_F(RemoteProtocol, ALineOverTheLimitEndsTheWorker) {
    identify();
    expectReplies("EVENT,3", {"EVENT,3,Combined,0,0,0,0,N,Y,"});
    // One byte over the channel's limit, with no further command needed.
    server_.sendLine(std::string(TcpClient::kDefaultMaxLineLength + 1, 'x'));
    // The worker ends without closing the link. connected() stays true, and the disconnect is
    // reported only by the operator's disconnect(), exactly once.
    EXPECT_TRUE(eventually([&] { return !link_.workerRunning(); }));
    // The window keeps its connected look until the operator disconnects.
    EXPECT_TRUE(link_.connected());
    EXPECT_EQ(owner_.disconnectedCount(), 0);
    link_.disconnect();
    EXPECT_EQ(owner_.disconnectedCount(), 1);
    EXPECT_TRUE(server_.waitClosed());
}

TEST_F(RemoteProtocol, ServerClosingInTheMiddleOfACommandEndsTheWorker) {
    identify();
    // A command without its line end, so the worker's read fails partway through a line.
    server_.send("ORDER,");
    server_.closeConnection();
    // disconnected_ is read inside waitFor, which holds the recorder's lock.
    ASSERT_TRUE(owner_.waitFor([&] { return owner_.disconnected_ == 1; }));
    EXPECT_TRUE(eventually([&] { return !link_.workerRunning(); }));
    EXPECT_FALSE(link_.connected());
    EXPECT_EQ(data_.stored().size(), 0u);

    // The operator connects again: a new worker, a new identification.
    link_.connect("127.0.0.1", server_.port(), 2000);
    ASSERT_TRUE(server_.accept());
    identify();
    // This time the server leaves right after a command; the replies go nowhere.
    server_.sendLine("ORDER,1");
    server_.closeConnection();
    EXPECT_TRUE(eventually([&] { return !link_.workerRunning(); }));
}

// The operator's disconnect ends the pass quietly whether the worker waits in its read for the next
// command or has not begun that read yet.
TEST_F(RemoteProtocol, OperatorDisconnectEndsTheWaitingPassQuietly) {
    const std::string waiting = "Waiting for next Command...";
    // The hold decides which comes first. Without it the test waits until the worker is in its
    // receive call. With it the worker is held in log right after the wait line, so the disconnect
    // comes before the read starts.
    const struct {
        const char* order;
        bool beforeTheRead;
    } cases[] = {{"during the read", false}, {"before the read", true}};
    int disconnects = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        // The first case uses SetUp's connection; the second has to connect again after the first
        // case's disconnect.
        if (!link_.connected()) {
            link_.connect("127.0.0.1", server_.port(), 2000);
            ASSERT_TRUE(server_.accept());
        }
        // Set before identify, so the hold applies to this pass's wait line. An empty string turns
        // holding off.
        owner_.holdAfter(c.beforeTheRead ? waiting : "");
        const size_t from = owner_.logCount();
        identify();
        expectReplies("EVENT,3", {"EVENT,3,Combined,0,0,0,0,N,Y,"});
        // from was taken before identify, so this collects the whole pass up to its wait line.
        const auto since = owner_.logSince(from, waiting);
        ASSERT_FALSE(since.empty());
        ASSERT_EQ(since.back(), waiting);
        if (!c.beforeTheRead) {
            // loggingThread() is the worker that logged the wait line; the test waits until that
            // thread is blocked receiving.
            ASSERT_TRUE(WaitUntilReceiving(owner_.loggingThread()));
        }
        link_.disconnect();
        // Checked right after disconnect() returns, with no polling.
        EXPECT_FALSE(link_.workerRunning());
        EXPECT_EQ(owner_.disconnectedCount(), ++disconnects);
        const auto lines = owner_.logLines();
        ASSERT_GE(lines.size(), 2u);
        // In both orders the pass ends with the same two lines and nothing else is logged.
        EXPECT_EQ(lines[lines.size() - 2], "EXCEPTION: Socket closed!");
        EXPECT_EQ(lines.back(), "Worker Thread ended!");
        EXPECT_TRUE(server_.waitClosed());
    }
}

TEST_F(RemoteProtocol, AFailureOfTheCompetitionDataEndsTheWorker) {
    identify();
    // The next call into the data fails; the EVENT,1 handler makes that call.
    data_.throwOnNextCall();
    server_.sendLine("EVENT,1");
    EXPECT_TRUE(eventually([&] { return !link_.workerRunning(); }));
    link_.disconnect();
    // No reply to EVENT,1 reached the server.
    EXPECT_FALSE(server_.readLine(0).has_value());
}

TEST(RemoteLink, RefusesBadNumbersAndFailedConnects) {
    FakeCompetitionData data;
    RecordingOwner owner;
    // Controller numbers 0 and 3 are refused; 1 and 2 are accepted.
    EXPECT_THROW(RemoteLink(0, data, owner), std::out_of_range);
    EXPECT_THROW(RemoteLink(3, data, owner), std::out_of_range);
    RemoteLink link(2, data, owner);
    // Ports 0 and 65536 are refused before any connection attempt.
    EXPECT_THROW(link.connect("127.0.0.1", 0), std::out_of_range);
    EXPECT_THROW(link.connect("127.0.0.1", 65536), std::out_of_range);
    int port;
    {
        // The peer is destroyed at the end of this block, so its port is free when the connect is
        // tried.
        LoopbackPeer gone;
        port = gone.port();
    }
    EXPECT_THROW(link.connect("127.0.0.1", port, 2000), NetError);
    // A failed connect leaves no connection, no worker and no connected report.
    EXPECT_FALSE(link.connected());
    EXPECT_FALSE(link.workerRunning());
    EXPECT_EQ(owner.connectedCount(), 0);
}

TEST(RemoteLink, TwoControllersWorkSideBySide) {
    FakeCompetitionData data;
    RecordingOwner owner;
    LoopbackPeer server1, server2;
    // Two links share one data object and one recorder, each with its own controller number and
    // server.
    RemoteLink link1(1, data, owner), link2(2, data, owner);
    link1.connect("127.0.0.1", server1.port(), 2000);
    link2.connect("127.0.0.1", server2.port(), 2000);
    ASSERT_TRUE(server1.accept());
    ASSERT_TRUE(server2.accept());
    for (LoopbackPeer* server : {&server1, &server2}) {
        server->sendLine("WHO?");
        ASSERT_EQ(server->readLine(), "ID-SCVN");
    }
    server1.sendLine("BMARKS,1,1,5.5,6,5.8");
    server2.sendLine("AMARKS,2,2,1,5.0,5.1,5.2,5.3,5.4");
    EXPECT_EQ(server1.readLine(), "ACCEPT_B,1,1,2");
    EXPECT_EQ(server2.readLine(), "ACCEPT_A,2,2,2");
    const auto stored = data.stored();
    ASSERT_EQ(stored.size(), 2u);
    // The two stores may come in either order because the workers run in parallel. A sum of 1 + 2
    // = 3 shows each link passed its own number.
    EXPECT_EQ(stored[0].controllerNo + stored[1].controllerNo, 3);
}
