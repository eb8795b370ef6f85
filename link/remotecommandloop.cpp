/*
 * Runs the judging-server conversation for one controller. workerPass reads the first line; only
 * "WHO?" is answered with "ID-SCVN", and the response that follows becomes the first command of
 * commandLoop. commandLoop hands every command to handle, whose table picks a do* handler; the
 * handlers read and store through ICompetitionData for controllerNo_, and they send comma-joined
 * replies through the channel. Every line sent and received is logged through the owner.
 * rulesFlag_ is set at the start of each pass, may be rewritten by getItem, and decides whether
 * association or nation is sent. errorCount_ counts ERROR lines, and the connection is dropped at
 * kErrorLimit.
 */
#include "link/remotecommandloop.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>

#include "link/remotetext.h"
#include "platform/net/neterror.h"
#include "platform/text/codepage.h"

namespace {

std::string num(int value) {
    return std::to_string(value);
}

// A reply line: fields joined by commas. Replies are built by joining rather than by formatting so
// that no text of a competition or of the server is ever read as a format.
std::string fields(std::initializer_list<std::string_view> parts) {
    // The comma goes before every part but the first one. An empty leading part leaves line empty,
    // so the part after it gets no comma; every caller starts with a non-empty keyword.
    std::string line;
    for (std::string_view part : parts) {
        if (!line.empty()) {
            line += ',';
        }
        line += part;
    }
    return line;
}

// A log line with numbers padded as the operator's log shows them.
std::string formatLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatLog(const char* format, ...) {
    // vsnprintf cuts longer text to fit and always ends the buffer with a terminator, so a log
    // line here is at most 127 characters.
    char buffer[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

// host and port are used only in the log line that opens a pass.
RemoteCommandLoop::RemoteCommandLoop(int controllerNo, LineChannel& channel, ICompetitionData& data,
                                     RemoteControllerOwner& owner, std::string host, int port)
    : controllerNo_(controllerNo),
      channel_(channel),
      data_(data),
      owner_(owner),
      host_(std::move(host)),
      port_(port) {}

void RemoteCommandLoop::log(const std::string& line) {
    owner_.log(controllerNo_, line);
}

void RemoteCommandLoop::send(const std::string& line) {
    // The log line follows the write, so a write that throws is never logged as sent.
    channel_.writeLine(line);
    log("SEND: " + line);
}

std::string RemoteCommandLoop::readLine() {
    return channel_.readLine();
}

void RemoteCommandLoop::readCommand(std::string& command, std::string& arguments) {
    std::string line = readLine();
    // The line is split before anything is logged, and both the raw line and the command are
    // logged.
    splitCommand(line, command, arguments);
    log("RECV: " + line);
    log("RECV: CMD: <" + command + ">");
}

void RemoteCommandLoop::workerPass() {
    // Reset at the start of every pass, before any line is read, so a value rewritten by getItem
    // in an earlier pass does not carry over.
    rulesFlag_ = true;
    log("Starting...");
    try {
        const std::string first = readLine();
        std::string command;
        std::string arguments;
        splitCommand(first, command, arguments);
        log("[" + host_ + ":" + num(port_) + "] <" + first + ">");
        log("[COMMAND] " + command);
        // Only an identification starts the conversation; any other first line ends this pass, and
        // the next pass waits for "WHO?" again.
        if (command == "WHO?") {
            log("Doing WHO?");
            // Written straight to the channel rather than through send, so this line is logged by
            // the text that follows instead of as "SEND:".
            channel_.writeLine("ID-SCVN");
            log("Send ID-SCVN, waiting for Response");
            const std::string response = readLine();
            log("Received Response");
            splitCommand(response, command, arguments);
            log("RECV: " + response);
            log("RECV: CMD: <" + command + ">");
            // The whole line is compared, so only a bare "ERROR" disconnects here. "ERROR,..."
            // goes on to commandLoop, where it is counted.
            if (response == "ERROR") {
                channel_.disconnect();
            } else {
                // The response line itself is the first command handled.
                commandLoop(command, arguments);
            }
        }
    } catch (const SocketClosedError&) {
        log("EXCEPTION: Socket closed!");
    } catch (const NotConnectedError&) {
        // Our side disconnected before the read began rather than during it: the same quiet end.
        log("EXCEPTION: Socket closed!");
    }
    // Reached after a normal end and after the two closed-socket cases; any other exception leaves
    // without it.
    owner_.passEnded(controllerNo_);
    log("Worker Thread ended!");
}

void RemoteCommandLoop::commandLoop(std::string command, std::string arguments) {
    // Each conversation starts with no errors counted.
    errorCount_ = 0;
    // The first command was already read by workerPass, so it is handled before any read. The
    // limit is checked after the next read, so when an ERROR brings the count to kErrorLimit, one
    // more line is read and then left unhandled before the disconnect.
    do {
        handle(command, arguments);
        log("Waiting for next Command...");
        readCommand(command, arguments);
    } while (errorCount_ < kErrorLimit);
    // The server keeps answering with errors: give the connection up.
    channel_.disconnect();
}

void RemoteCommandLoop::handle(const std::string& command, const std::string& arguments) {
    // Reset zeroes the count, and Unchanged leaves it alone. So ERROR, SKATERINFO, ERROR counts 2,
    // while ERROR, ITEM, ERROR counts 1.
    enum class Counter { Unchanged, Reset, Increment };
    struct Command {
        std::string_view name;
        const char* logText;  // nullptr: nothing is logged on entering the command
        Counter counter;
        void (RemoteCommandLoop::*handler)(std::string_view);  // nullptr: no reply
    };
    // Names are compared whole, so "EVENTX" never matches the "EVENT" entry. ERROR has no handler
    // and gets no reply.
    static constexpr std::array<Command, 12> kCommands = {{
        {"EVENTS_REQ", nullptr, Counter::Unchanged, &RemoteCommandLoop::doEventsRequest},
        {"EVENT", "Doing EVENT", Counter::Reset, &RemoteCommandLoop::doEvent},
        {"EVENTX", "Doing EVENT", Counter::Reset, &RemoteCommandLoop::doEventExtended},
        {"JUDGES", "Doing JUDGES", Counter::Reset, &RemoteCommandLoop::doJudges},
        {"ITEM", "Doing ITEM", Counter::Reset, &RemoteCommandLoop::doItem},
        {"SKATER", "Doing SKATER", Counter::Reset, &RemoteCommandLoop::doSkater},
        {"SKATERINFO", "Doing SKATERINFO", Counter::Unchanged, &RemoteCommandLoop::doSkaterInfo},
        {"ORDER", nullptr, Counter::Reset, &RemoteCommandLoop::doOrder},
        {"RESULTS", nullptr, Counter::Reset, &RemoteCommandLoop::doResults},
        {"AMARKS", "Doing AMARKS", Counter::Reset, &RemoteCommandLoop::doMarksA},
        {"BMARKS", "Doing BMARKS", Counter::Reset, &RemoteCommandLoop::doMarksB},
        {"ERROR", "Doing ERROR", Counter::Increment, nullptr},
    }};
    for (const Command& entry : kCommands) {
        if (entry.name != command) {
            continue;
        }
        if (entry.logText != nullptr) {
            log(entry.logText);
        }
        if (entry.counter == Counter::Reset) {
            errorCount_ = 0;
        } else if (entry.counter == Counter::Increment) {
            ++errorCount_;
        }
        if (entry.handler != nullptr) {
            (this->*entry.handler)(arguments);
        }
        return;
    }
    // An unknown command gets no reply and leaves the error count as it was.
    log("Skipping unknown command " + command + " ...");
}

int RemoteCommandLoop::takeEvent(std::string_view& arguments) {
    // event starts at 0, and eventInRange rejects 0 whenever the field is not read into it.
    int event = 0;
    takeNumberField(arguments, event);
    return event;
}

bool RemoteCommandLoop::eventInRange(int event) {
    if (event < 1) {
        return false;
    }
    int count = 0;
    // count stays 0 if nothing is reported, and then every event is refused.
    data_.getNumberOfEvents(controllerNo_, &count);
    return event <= count;
}

namespace {

bool positionInRange(int position) {
    return position >= 1 && position <= RemoteCommandLoop::kMaxPosition;
}
bool itemInRange(int item) {
    return item >= 1 && item <= RemoteCommandLoop::kMaxItem;
}
const char* yesNo(bool flag) {
    return flag ? "Y" : "N";
}

}  // namespace

// Control bytes are blanked first, so the conversion and the escaping work on text that cannot
// break the line. Each step runs only when both the caller's flag and the owner's option are on:
// names pass true for both, types false for both, item names in EVENTX escape only, and jury texts
// convert only.
std::string RemoteCommandLoop::replyText(std::string_view text, bool utf8Applies, bool escapeApplies) {
    // Whatever the options say, a text never ends the line or passes for an escape code.
    std::string out(text);
    blankControlBytes(out);
    if (utf8Applies && owner_.utf8Encoded()) {
        out = cp1252ToUtf8(out);
    }
    if (escapeApplies && owner_.escapeSpecialSymbols()) {
        escapeSpecialSymbols(out);
    }
    return out;
}

std::string RemoteCommandLoop::nationOrAssociation(const std::string& nation,
                                                   const std::string& association) const {
    // Association is sent only when rulesFlag_ is set and the association is not empty; otherwise
    // the nation is sent.
    return rulesFlag_ && !association.empty() ? association : nation;
}

void RemoteCommandLoop::doEventsRequest(std::string_view) {
    int count = 0;
    data_.getNumberOfEvents(controllerNo_, &count);
    send("EVENTS_START");
    // With no events the reply is just EVENTS_START and EVENTS_END.
    for (int event = 1; event <= count; ++event) {
        std::string text;
        data_.getChampionshipItem(controllerNo_, event, &text);
        send(fields({"EVENTS_ITEM", num(event), replyText(text, true, true)}));
    }
    send("EVENTS_END");
}

void RemoteCommandLoop::doEvent(std::string_view arguments) {
    const int event = takeEvent(arguments);
    log("---- : " + num(event) + " -> " + std::string(arguments));
    std::string name;
    std::string type;
    int skaters = 0, items = 0, marks = 0, judges = 0;
    bool orderAndMarks = false, result = false;
    // Short-circuit: getEvent is never asked about an event outside 1..count.
    if (!eventInRange(event) || !data_.getEvent(controllerNo_, event, &name, &skaters, &items, &marks,
                                                &judges, &orderAndMarks, &result, &type)) {
        // The ERROR reply for EVENT, EVENTX and JUDGES ends in ';'; the one for ITEM, ORDER and
        // RESULTS does not.
        send("ERROR," + num(event) + ";");
        return;
    }
    log("---- : Event: " + num(event) + " " + name);
    log("---- : Event: Skaters " + num(skaters));
    log("---- : Event: Items " + num(items));
    log("---- : Event: Marks " + num(marks));
    log("---- : Event: Judges " + num(judges));
    log(std::string("---- : Event: order command and mark input supported? ") +
        (orderAndMarks ? "Yes" : "No"));
    log(std::string("---- : Event: result command supported? ") + (result ? "Yes" : "No"));
    send(fields({"EVENT", num(event), replyText(name, true, true), num(skaters), num(items), num(marks),
                 num(judges), yesNo(orderAndMarks), yesNo(result), replyText(type, false, false)}));
}

void RemoteCommandLoop::doEventExtended(std::string_view arguments) {
    const int event = takeEvent(arguments);
    log("---- : " + num(event) + " -> " + std::string(arguments));
    std::string name;
    std::string type;
    int skaters = 0, items = 0;
    if (!eventInRange(event) || !data_.getEvent(controllerNo_, event, &name, &skaters, &items, nullptr,
                                                nullptr, nullptr, nullptr, &type)) {
        send("ERROR," + num(event) + ";");
        return;
    }
    std::string line = fields({"EVENT", num(event), replyText(name, true, true), num(skaters), num(items)});
    // Each item adds its number, name and start, so two items give
    // EVENT,e,name,skaters,2,1,n1,s1,2,n2,s2,type.
    for (int item = 1; item <= items; ++item) {
        std::string itemName;
        int start = 0;
        // rulesFlag_ is passed by address, so the value the last getItem leaves there decides the
        // later SKATER, ORDER and RESULTS replies.
        data_.getItem(controllerNo_, event, item, &itemName, &start, &rulesFlag_);
        line += "," + fields({num(item), replyText(itemName, false, true), num(start)});
    }
    line += "," + replyText(type, false, false);
    send(line);

    int judges = 0;
    // The result is not checked; judges then stays 0 and the line reads JUDGES,event,0.
    data_.getJury(controllerNo_, event, &judges, nullptr, nullptr, nullptr, nullptr);
    std::string judgesLine = fields({"JUDGES", num(event), num(judges)});
    for (int judge = 1; judge <= judges; ++judge) {
        std::string nation;
        data_.getJudge(controllerNo_, event, judge, nullptr, &nation);
        judgesLine += "," + replyText(nation, false, false);
    }
    send(judgesLine);
}

void RemoteCommandLoop::doJudges(std::string_view arguments) {
    const int event = takeEvent(arguments);
    log("---- : " + num(event) + " -> " + std::string(arguments));
    int judges = 0;
    std::string referee;
    std::string assistant;
    if (!eventInRange(event) ||
        !data_.getJury(controllerNo_, event, &judges, &referee, nullptr, &assistant, nullptr)) {
        send("ERROR," + num(event) + ";");
        return;
    }
    log("---- : Judges: Event " + num(event));
    log("---- : Judges: Judges " + num(judges));
    std::string line = fields({"JUDGES", num(event), num(judges)});
    // The first pass asks for nations and the second, after ",NAMES", for names. With two judges
    // this gives JUDGES,e,2,nat1,nat2,NAMES,name1,name2.
    for (const bool names : {false, true}) {
        if (names) {
            line += ",NAMES";
        }
        for (int judge = 1; judge <= judges; ++judge) {
            std::string text;
            data_.getJudge(controllerNo_, event, judge, names ? &text : nullptr, names ? nullptr : &text);
            log("---- : Judges: Judge " + num(judge) + " " + text);
            line += "," + replyText(text, true, false);
        }
    }
    if (!referee.empty()) {
        line += ",REF," + replyText(referee, true, false);
        // ASST is sent only after a REF.
        if (!assistant.empty()) {
            line += ",ASST," + replyText(assistant, true, false);
        }
    }
    send(line);
}

void RemoteCommandLoop::doItem(std::string_view arguments) {
    const int event = takeEvent(arguments);
    int item = 0;
    takeNumberField(arguments, item);
    log("---- : " + num(event) + " " + num(item) + " -> " + std::string(arguments));
    std::string name;
    int start = 0;
    // itemInRange rejects an item before getItem is asked about it.
    if (!eventInRange(event) || !itemInRange(item) ||
        !data_.getItem(controllerNo_, event, item, &name, &start, &rulesFlag_)) {
        send("ERROR," + num(event));
        return;
    }
    log("---- : Item: Event " + num(event));
    log("---- : Item: Item " + num(item) + " " + quoted(name));
    log("---- : Item: Start " + num(start));
    send(fields({"ITEM", num(event), num(item), replyText(name, true, true), num(start)}));
}

void RemoteCommandLoop::doSkater(std::string_view arguments) {
    const int event = takeEvent(arguments);
    int position = 0;
    takeNumberField(arguments, position);
    log(formatLog("---- : Event: %d  Skater: %d  -> ", event, position) + std::string(arguments));
    std::string name, nation, association;
    bool hasInfo = false, calledBack = false;
    // positionInRange bounds the position by kMaxPosition before getSkater runs.
    if (!eventInRange(event) || !positionInRange(position) ||
        !data_.getSkater(controllerNo_, event, position, &name, &nation, &association, &hasInfo,
                         &calledBack)) {
        send(fields({"ERROR", num(event), num(position)}));
        return;
    }
    log("---- : Skater: Event " + num(event));
    log("---- : Skater: Name " + num(position) + " " + quoted(name) + " " + quoted(nation));
    send(fields({"SKATER", num(event), num(position), replyText(name, true, true),
                 replyText(nationOrAssociation(nation, association), true, true), yesNo(hasInfo),
                 calledBack ? "WD" : "C"}));
}

void RemoteCommandLoop::doSkaterInfo(std::string_view arguments) {
    const int event = takeEvent(arguments);
    int position = 0;
    takeNumberField(arguments, position);
    log(formatLog("---- : Event: %d  Skater: %d  -> ", event, position) + std::string(arguments));
    // Zero-filled and sized kSkaterInfoUnits, and the same size is passed to getSkaterInfo.
    std::array<char16_t, kSkaterInfoUnits> text{};
    if (!eventInRange(event) || !positionInRange(position) ||
        !data_.getSkaterInfo(controllerNo_, event, position, text.data(), kSkaterInfoUnits)) {
        // Unlike the other commands, a refused SKATERINFO gets no reply at all.
        return;
    }
    send(fields({"SKATERINFO", num(event), num(position), skaterInfoToUtf8(text.data(), text.size())}));
}

void RemoteCommandLoop::doOrder(std::string_view arguments) {
    const int event = takeEvent(arguments);
    log("---- : " + num(event) + " -> " + std::string(arguments));
    int count = 0;
    // count stays 0 for an event out of range, which leads to the ERROR reply below.
    if (eventInRange(event)) {
        data_.getOrderCount(controllerNo_, event, &count);
    }
    if (count < 1) {
        send("ERROR," + num(event));
        return;
    }
    send("ORDER_START," + num(event));
    for (int position = 1; position <= count; ++position) {
        std::string name, nation, association;
        data_.getOrderItem(controllerNo_, event, position, &name, &nation, &association);
        send(fields({"ORDER_ITEM", num(event), num(position), replyText(name, true, true),
                     replyText(nationOrAssociation(nation, association), true, true)}));
    }
    send("ORDER_END," + num(event));
}

void RemoteCommandLoop::doResults(std::string_view arguments) {
    const int event = takeEvent(arguments);
    log("---- : " + num(event) + " -> " + std::string(arguments));
    int count = 0;
    std::string title;
    if (eventInRange(event)) {
        data_.getResultName(controllerNo_, event, &count, &title);
    }
    if (count < 1) {
        send("ERROR," + num(event));
        return;
    }
    send(fields({"RESULT_START", num(event), replyText(title, false, false)}));
    for (int row = 1; row <= count; ++row) {
        int place = 0;
        std::string name, nation, association;
        // Rows run 1..count, and each row gets its place from getResultItem.
        data_.getResultItem(controllerNo_, event, row, &place, &name, &nation, &association, nullptr);
        send(fields({"RESULT_ITEM", num(event), num(place), replyText(name, true, true),
                     replyText(nationOrAssociation(nation, association), true, true)}));
    }
    send("RESULT_END," + num(event));
}

void RemoteCommandLoop::doMarksA(std::string_view arguments) {
    doMarks(arguments, true);
}
void RemoteCommandLoop::doMarksB(std::string_view arguments) {
    doMarks(arguments, false);
}

bool RemoteCommandLoop::marksFitJury(int event, int count) {
    int judges = 0;
    // When the jury cannot be read the check lets the marks pass. Otherwise 3 marks fit 5 judges,
    // but 6 do not.
    return !data_.getJury(controllerNo_, event, &judges, nullptr, nullptr, nullptr, nullptr) ||
           count <= judges;
}

void RemoteCommandLoop::doMarks(std::string_view arguments, bool aMarks) {
    // item is 1 unless an A line gives one, and place is 0 unless a store sets it, so every
    // refusal replies with place 0.
    int event = 0, position = 0, item = 1, place = 0;
    // Captures by reference, so the reply carries event, position and place as they stand when it
    // is called.
    const auto answer = [&](bool accepted) {
        const char* word =
            aMarks ? (accepted ? "ACCEPT_A" : "REJECT_A") : (accepted ? "ACCEPT_B" : "REJECT_B");
        send(fields({word, num(event), num(position), num(place)}));
    };
    std::string_view rest = arguments;
    const bool eventRead = takeNumberField(rest, event);
    // The log uses event even when it failed to read, in which case it shows 0.
    log("---- : " + num(event) + " -> " + std::string(rest));
    if (!eventRead || !takeNumberField(rest, position)) {
        answer(false);
        return;
    }
    std::string_view marksField = rest;
    // "1,2,1,5.5,6,5.8" gives event 1, position 2, item text "1" and marks "5.5,6,5.8". With no
    // comma after the item, the marks are empty. A B line such as "1,2,5,5.1,4.9" keeps
    // "5,5.1,4.9" whole.
    if (aMarks) {
        const size_t comma = rest.find(',');
        const std::string_view itemText = rest.substr(0, comma);
        marksField = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        log("---- : asItem " + std::string(itemText));
        if (!parseInteger(itemText, item)) {
            log("---- : exception while parsing item");
            answer(false);
            return;
        }
    }
    log("---- : sMarks " + std::string(marksField));
    sRemoteMarkLine marks;
    // The conversion logs through the callback, and marks.count is used below whether or not the
    // text was well formed.
    const bool wellFormed =
        convAnsiStringToMarkLine(marksField, marks, [this](const std::string& line) { log(line); });
    // Nothing from the network reaches the competition unless it names an existing event, a place
    // of the skating order, a compulsory item and no more marks than the event has judges.
    bool stored = false;
    int unused = 0, skater = 0;
    _Competition* competition = nullptr;
    if (wellFormed && eventInRange(event) && positionInRange(position) && itemInRange(item) &&
        marksFitJury(event, marks.count)) {
        // B marks are always stored with item 1.
        stored = aMarks ? data_.putMarksA(controllerNo_, event, item, position, marks, &unused, &place,
                                          &competition, &skater)
                        : data_.putMarksB(controllerNo_, event, 1, position, marks, &unused, &place,
                                          &competition, &skater);
    }
    if (stored) {
        log("---- : marks are valid and are successfully saved");
        // The owner is told only when the store named a competition.
        if (competition != nullptr) {
            if (!aMarks) {
                log("---- : notify competition about skater " + num(skater));
            }
            owner_.marksStored(competition, skater);
        }
    } else {
        log("---- : marks are NOT valid and are NOT saved");
    }
    log("---- : number of marks " + num(marks.count));
    // Also bounded by kMaxMarks, so a count above the array size never reads past it. Marks are
    // logged from index 0.
    for (int i = 0; i < marks.count && i < sRemoteMarkLine::kMaxMarks; ++i) {
        log(formatLog("---- : mark %2d has value of %3d", i, marks.marks[i]));
    }
    // The reply goes out after all the log lines for this set.
    answer(stored);
}
