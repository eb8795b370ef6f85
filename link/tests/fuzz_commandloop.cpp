// libFuzzer target: arbitrary lines from a judging server, fed to the command loop over a scripted
// channel and answered from the sample competition data. The first byte picks the two text options;
// the rest is split into lines at CR. Nothing out of range may reach the data, and no reply may
// carry a line break.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "link/remotecommandloop.h"
#include "link/tests/fakecompetitiondata.h"
#include "platform/net/neterror.h"

namespace {

constexpr size_t kMaxLineLength = 16384;

class ScriptedChannel : public LineChannel {
  public:
    explicit ScriptedChannel(std::string_view input) : input_(input) {}

    std::string readLine() override {
        if (!connected_) {
            throw NotConnectedError();
        }
        const size_t end = input_.find('\r');
        if (end == std::string_view::npos) {
            throw ConnectionClosedError();  // the server left in the middle of a line
        }
        std::string_view line = input_.substr(0, end);
        input_.remove_prefix(end + 1);
        if (!line.empty() && line.front() == '\n') {
            line.remove_prefix(1);
        }
        if (line.size() > kMaxLineLength) {
            throw LineTooLongError();
        }
        return std::string(line);
    }
    void writeLine(std::string_view line) override {
        if (!connected_) {
            throw NotConnectedError();
        }
        if (line.find_first_of("\r\n") != std::string_view::npos) {
            std::abort();
        }
    }
    void disconnect() override { connected_ = false; }
    bool connected() const override { return connected_; }

  private:
    std::string_view input_;
    bool connected_ = true;
};

class QuietOwner : public RemoteControllerOwner {
  public:
    QuietOwner(bool utf8, bool escape) : utf8_(utf8), escape_(escape) {}
    void log(int, const std::string&) override {}
    bool utf8Encoded() override { return utf8_; }
    bool escapeSpecialSymbols() override { return escape_; }
    void marksStored(_Competition* competition, int) override {
        if (competition != FakeCompetitionData::competitionToken()) {
            std::abort();
        }
    }
    void passEnded(int) override {}
    void connected(int) override {}
    void disconnected(int) override {}

  private:
    bool utf8_, escape_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    FakeCompetitionData competitionData;
    QuietOwner owner((data[0] & 1) != 0, (data[0] & 2) != 0);
    ScriptedChannel channel(input);
    RemoteCommandLoop loop(1 + (data[0] >> 7), channel, competitionData, owner, "127.0.0.1", 11111);
    // As the worker does: passes one after the other until the connection fails or is given up.
    try {
        while (channel.connected()) {
            loop.workerPass();
        }
    } catch (const NetError&) {
    }
    if (competitionData.outOfRangeCalls() != 0) {
        std::abort();
    }
    return 0;
}
