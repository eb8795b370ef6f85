/*
 * Serves scoreboards through two listeners. An HTTP server returns fixed JSON answers, and a TCP
 * server carries the framed record protocol. Each TCP connection loops: a frame read within the
 * read timeout is parsed and answered with register records. An empty read instead sends one
 * queued notification about the current skater or individual result. Logging from both servers'
 * worker threads goes through one mutex to an optional sink.
 */
#include "link/dataserver/dataserver.h"

#include "link/dataserver/datarecords.h"
#include "model/registers/registers.h"
#include "platform/net/frame.h"
#include "platform/net/neterror.h"
#include "platform/sys/debug.h"

namespace {

// Room for one record in the answer, so that a whole list is built without copying it again and again.
constexpr size_t kRecordSizeGuess = 192;

// An answer of the HTTP server, as the scoreboards read it.
std::shared_ptr<const HttpAnswer> jsonAnswer(int status, std::string body) {
    // Each answer is built once and then shared. The fixed answers are made in the constructor and
    // handed to every matching request by pointer.
    HttpResponse response;
    response.status = status;
    response.contentType = "text/json; charset=utf-8";
    response.body = std::move(body);
    return std::make_shared<const HttpAnswer>(response);
}

// The member "message" with a value.
std::shared_ptr<const HttpAnswer> messageAnswer(const char* value) {
    // For example, "judges" gives {   "message": "judges"}. The value goes into the JSON
    // unescaped, and the callers pass only fixed words.
    return jsonAnswer(200, std::string("{   \"message\": \"") + value + "\"}");
}

}  // namespace

DataInterfaceServer::DataInterfaceServer() : DataInterfaceServer(Settings()) {}

DataInterfaceServer::DataInterfaceServer(Settings settings)
    : settings_(std::move(settings)),
      judgesAnswer_(messageAnswer("judges")),
      orderAnswer_(messageAnswer("order")),
      emptyAnswer_(jsonAnswer(200, "{}")),
      refusedAnswer_(jsonAnswer(400, "Bad Request")) {}

// The handlers capture this, so both servers are stopped before the members they use are
// destroyed.
DataInterfaceServer::~DataInterfaceServer() {
    stopServers();
}

void DataInterfaceServer::setLogSink(LogSink sink) {
    // Guarded because log runs on the servers' worker threads.
    std::lock_guard<std::mutex> guard(logMutex_);
    sink_ = std::move(sink);
}

void DataInterfaceServer::log(const std::string& line) {
    std::lock_guard<std::mutex> guard(logMutex_);
    // With no sink set, the line is dropped.
    if (sink_) {
        sink_(line);
    }
}

void DataInterfaceServer::startServers() {
    try {
        // Each server is started only if it is not already active, so a repeated call starts just
        // what is missing.
        if (!http_.active()) {
            http_.start(
                settings_.address, settings_.httpPort,
                [this](const HttpRequest& request) { return answerHttp(request); },
                settings_.httpHeadDeadlineMs, settings_.httpMaxConnections);
        }
        if (!tcp_.active()) {
            tcp_.start(
                settings_.address, settings_.tcpPort,
                [this](TcpConnection& connection) { serveScoreboard(connection); }, 1);
        }
    } catch (const NetError& e) {
        // Half a server is no use to the scoreboards and would hide the fault from the operator.
        DebugPrintf("DataInterfaceServer::startServers: %s\n", e.what());
        // Both servers are stopped, including one that did start, before the error is passed on to
        // the caller.
        stopServers();
        throw;
    }
}

void DataInterfaceServer::stopServers() {
    http_.stop();
    tcp_.stop();
}

void DataInterfaceServer::serveScoreboard(TcpConnection& connection) {
    connection.setKeepAlive(settings_.keepAliveIdleSeconds, settings_.keepAliveIntervalSeconds,
                            settings_.keepAliveProbes);
    connection.setSendTimeout(settings_.sendTimeoutMs);
    log("Connection accepted from: " + connection.peerAddress() + ":" +
        std::to_string(connection.peerPort()));
    // A failed read or write ends the connection by its exception.
    for (;;) {
        // A read that returns no frame is the idle case. Notifications therefore go out only
        // between requests, at most one per empty read.
        const std::optional<std::string> text = readFrame(connection, settings_.readTimeoutMs);
        if (!text) {
            sendNotification(connection);
            continue;
        }
        log("Received: " + *text);
        answerRequest(connection, *text);
    }
}

void DataInterfaceServer::answerRequest(TcpConnection& connection, const std::string& text) {
    const std::optional<DataRequest> request = parseDataRequest(text);
    if (!request) {
        // An unparseable request gets this fixed frame, and the connection stays open.
        writeFrame(connection, "Invalid Command or Segment");
        return;
    }
    // The whole answer goes out in one write: the echo, the records, the command.
    const std::string echo = request->command + "|" + request->segment;
    log("sending: " + echo);
    // Example: "\x02RES?x|seg" is answered with frames "RES|seg", then one RES record per result
    // row, then "RES". Any other command gets only its echo and the command frame.
    std::string answer = makeFrame(echo);
    if (request->command == "STL") {
        const std::vector<OrderLine> order = copySkatingOrder();
        answer.reserve(answer.size() + order.size() * kRecordSizeGuess);
        for (const OrderLine& line : order) {
            answer += makeFrame(skatingOrderRecord(line));
        }
        log("sending " + std::to_string(order.size()) + " order items");
    } else if (request->command == "RES") {
        const ResultCopy result = copyResult();
        answer.reserve(answer.size() + result.rows.size() * kRecordSizeGuess);
        for (const ScoreLine& line : result.rows) {
            answer += makeFrame(resultRecord(line, result.judges));
        }
        log("sending " + std::to_string(result.rows.size()) + " result items");
    }
    log("sending: " + request->command);
    answer += makeFrame(request->command);
    connection.write(answer);
}

void DataInterfaceServer::sendNotification(TcpConnection& connection) {
    std::string record;
    // pop gives one code per call. A code not listed here, including the empty-queue case, sends
    // nothing.
    switch (getQueueDataInterface()->pop()) {
        case NotifyCurrentSkater:
            record = skaterRecord(copySkater());
            break;
        case NotifyIndividualResult:
            record = individualResultRecord(copyResultSkater());
            break;
        default:
            return;  // an empty queue, or a code nobody knows
    }
    log("sending: " + record);
    writeFrame(connection, record);
}

std::shared_ptr<const HttpAnswer> DataInterfaceServer::answerHttp(const HttpRequest& request) {
    log("New Request");
    log("Command: " + request.method);
    log("Document: " + request.path);
    // Every method other than GET gets the shared 400 answer.
    if (request.method != "GET") {
        return refusedAnswer_;
    }
    if (request.path == "/wrg/judges") {
        return judgesAnswer_;
    }
    if (request.path == "/wrg/order") {
        return orderAnswer_;
    }
    // Any other path gets the shared empty JSON object with status 200.
    return emptyAnswer_;
}
