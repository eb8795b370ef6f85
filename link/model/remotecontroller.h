#pragma once
// The state behind the remote controller's window: its two connections to judging servers, what each
// holds while it is up (a competition kept open and the events bound to it), the two text options
// and the program-wide connected flag.
//
// Every operation but the options runs on the GUI thread. The worker threads report through the
// view; when a connection ends on its own (the server closed it, the protocol gave up) the view's
// connectionEnded() runs on the worker, and the window then calls stop() from its GUI thread, which
// waits for the worker and releases what the controller held.
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "link/competitiondata.h"
#include "link/remotelink.h"
#include "link/remoteowner.h"

class _Competition;

// The program-wide flag "a remote controller is connected": the main window refuses to close while
// it is set.
class ModelRemoteCtrl {
  public:
    void setConnected(bool connected) { connected_ = connected; }
    bool isConnected() const { return connected_; }

  private:
    std::atomic<bool> connected_{false};
};

ModelRemoteCtrl* getModelRemoteCtrl();

// What the controller reports to its window. Calls come from worker threads unless said otherwise;
// a window hands them to its GUI thread in the order they come and never waits there for a worker.
class RemoteControllerView {
  public:
    // One line of the protocol log.
    virtual void log(int controllerNo, const std::string& line) = 0;
    // Refresh the controls: a pass ended, or a connection came up (on the GUI thread, inside
    // connect()) or went down.
    virtual void stateChanged(int controllerNo) = 0;
    // The connection ended without stop(): call stop(controllerNo) from the GUI thread.
    virtual void connectionEnded(int controllerNo) = 0;

  protected:
    ~RemoteControllerView() = default;
};

class RemoteController : private RemoteControllerOwner {
  public:
    explicit RemoteController(RemoteControllerView& view, ICompetitionData* data = nullptr);
    // Stops both controllers.
    ~RemoteController();
    RemoteController(const RemoteController&) = delete;
    RemoteController& operator=(const RemoteController&) = delete;

    // Connects controller 1 or 2 to the judging server at host:port for the loaded competition at
    // list index competitionIndex: the competition is kept open, its events are bound to the
    // controller, then the connection is made and the worker started. Throws std::out_of_range for a
    // controller or port out of range, std::invalid_argument when no competition is at that index,
    // std::logic_error while the controller is connected and NetError when no connection comes about;
    // a failed connect releases everything it took.
    void connect(int controllerNo, int competitionIndex, const std::string& host, int port,
                 int timeoutMs = TcpClient::kDefaultConnectTimeoutMs);
    // Disconnects (when still connected), waits for the worker, then unbinds the controller's events
    // and lets go of its competition. Does nothing for a controller that holds nothing.
    void stop(int controllerNo);

    bool isConnected(int controllerNo) const;
    // False once the worker has ended, also when a broken connection ended it without a notice.
    bool workerRunning(int controllerNo) const;
    // The competition the controller holds, null when none.
    _Competition* heldCompetition(int controllerNo) const;
    // How many events connect() bound to the controller.
    int boundEvents(int controllerNo) const;

    // "Transfer utf8 encoded" and "Escape Special Symbols ; and ,": set on the GUI thread, read by
    // the workers for every reply.
    void setUtf8Encoded(bool on) { utf8_ = on; }
    void setEscapeSpecialSymbols(bool on) { escape_ = on; }

  private:
    struct Controller {
        std::unique_ptr<RemoteLink> link;
        _Competition* competition = nullptr;  // held while not null
        int boundEvents = 0;
    };

    Controller& at(int controllerNo);
    const Controller& at(int controllerNo) const;
    void release(int controllerNo);
    void updateConnectedFlag();

    // RemoteControllerOwner
    void log(int controllerNo, const std::string& line) override;
    bool utf8Encoded() override { return utf8_; }
    bool escapeSpecialSymbols() override { return escape_; }
    void marksStored(_Competition* competition, int skater) override;
    void passEnded(int controllerNo) override;
    void connected(int controllerNo) override;
    void disconnected(int controllerNo) override;

    RemoteControllerView& view_;
    std::atomic<bool> utf8_{true};
    std::atomic<bool> escape_{true};
    std::array<Controller, 2> controllers_;
    // Set while stop() closes a connection itself, so that its own close is not reported as ended.
    std::array<std::atomic<bool>, 2> stopping_{};
};
