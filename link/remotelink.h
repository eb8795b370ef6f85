#pragma once
// One remote controller: the TCP connection to its judging server and the worker thread that runs
// the protocol's passes on it, one after the other, while the connection is up. The window owns two
// of these; what a pass reports goes to the owner.
#include <string>

#include "link/competitiondata.h"
#include "link/remoteowner.h"
#include "platform/net/tcpclient.h"
#include "platform/net/workerthread.h"

class RemoteLink {
  public:
    // Throws std::out_of_range for a controller number other than 1 or 2.
    RemoteLink(int controllerNo, ICompetitionData& data, RemoteControllerOwner& owner);
    // Disconnects and waits for the worker.
    ~RemoteLink();
    RemoteLink(const RemoteLink&) = delete;
    RemoteLink& operator=(const RemoteLink&) = delete;

    // Connects to the judging server at host:port (only there) and starts the worker. The owner's
    // connected() runs on this thread. Throws std::out_of_range for a port outside 1..65535,
    // std::logic_error while connected and NetError when no connection comes about; the worker then
    // stays stopped.
    void connect(const std::string& host, int port, int timeoutMs = TcpClient::kDefaultConnectTimeoutMs);
    // Stops the worker, closes the connection (the owner's disconnected() runs on this thread when
    // it was up) and waits for the worker to leave its pass.
    void disconnect();

    int controllerNo() const { return controllerNo_; }
    bool connected() const { return client_.connected(); }
    bool workerRunning() const { return worker_.running(); }

  private:
    void pass();

    const int controllerNo_;
    ICompetitionData& data_;
    RemoteControllerOwner& owner_;
    std::string host_;
    int port_ = 0;
    TcpClient client_;
    WorkerThread worker_;
};
