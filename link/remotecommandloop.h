#pragma once
// One pass of the remote controller's line protocol on one connection: the server identifies us
// ("WHO?" answered "ID-SCVN"), then sends commands that are answered from the competition data until
// it sends too many "ERROR" lines or the connection ends. The worker of the connection runs passes
// one after the other.
#include <string>
#include <string_view>

#include "link/competitiondata.h"
#include "link/remoteowner.h"
#include "platform/net/linechannel.h"

class RemoteCommandLoop {
  public:
    // "ERROR" lines in a row after which the loop gives the connection up.
    static constexpr int kErrorLimit = 32;
    // Highest position of a skating order and highest item (compulsory figures or dances) that a
    // command may name.
    static constexpr int kMaxPosition = 96;
    static constexpr int kMaxItem = 4;
    // UTF-16 units of the skater-information buffer.
    static constexpr int kSkaterInfoUnits = 512;

    // host and port only label the log.
    RemoteCommandLoop(int controllerNo, LineChannel& channel, ICompetitionData& data,
                      RemoteControllerOwner& owner, std::string host, int port);

    // Runs one pass. A read or write that fails because our side closed the socket ends the pass
    // quietly; every other failure (server gone, line too long, an error of the competition data)
    // leaves the pass as an exception and ends the worker.
    void workerPass();

  private:
    void commandLoop(std::string command, std::string arguments);
    std::string readLine();
    void readCommand(std::string& command, std::string& arguments);
    void handle(const std::string& command, const std::string& arguments);

    void doEventsRequest(std::string_view arguments);
    void doEvent(std::string_view arguments);
    void doEventExtended(std::string_view arguments);
    void doJudges(std::string_view arguments);
    void doItem(std::string_view arguments);
    void doSkater(std::string_view arguments);
    void doSkaterInfo(std::string_view arguments);
    void doOrder(std::string_view arguments);
    void doResults(std::string_view arguments);
    void doMarksA(std::string_view arguments);
    void doMarksB(std::string_view arguments);
    void doMarks(std::string_view arguments, bool aMarks);
    bool marksFitJury(int event, int count);

    // The event field and its log line; the remainder stays in `arguments`.
    int takeEvent(std::string_view& arguments);
    bool eventInRange(int event);
    // A text of the competition as it goes into a reply: every byte below 0x20 a blank, then the
    // options where they apply. Every text field of every reply goes through here.
    std::string replyText(std::string_view text, bool utf8Applies, bool escapeApplies);
    // The association code in place of the nation while the rules flag says so.
    std::string nationOrAssociation(const std::string& nation, const std::string& association) const;
    void send(const std::string& line);
    void log(const std::string& line);

    const int controllerNo_;
    LineChannel& channel_;
    ICompetitionData& data_;
    RemoteControllerOwner& owner_;
    const std::string host_;
    const int port_;
    int errorCount_ = 0;
    bool rulesFlag_ = true;
};
