/*
 * Ties one controller's TCP client to its worker thread. connect() joins any worker left from the
 * last connection, connects, and only then activates the worker. The worker's body builds a fresh
 * command loop for each pass, and the disconnected callback deactivates the worker so that no
 * further pass starts.
 */
#include "link/remotelink.h"

#include <stdexcept>

#include "link/remotecommandloop.h"

namespace {

int checkedControllerNo(int controllerNo) {
    if (controllerNo < 1 || controllerNo > 2) {
        throw std::out_of_range("Controller number out of range (1..2): " + std::to_string(controllerNo));
    }
    return controllerNo;
}

}  // namespace

RemoteLink::RemoteLink(int controllerNo, ICompetitionData& data, RemoteControllerOwner& owner)
    : controllerNo_(checkedControllerNo(controllerNo)),
      data_(data),
      owner_(owner),
      worker_([this] { pass(); }) {
    client_.setOnConnected([this] { owner_.connected(controllerNo_); });
    // Runs wherever the connection ends: the worker must not start another pass on it.
    client_.setOnDisconnected([this] {
        worker_.deactivate();
        owner_.disconnected(controllerNo_);
    });
}

RemoteLink::~RemoteLink() {
    disconnect();
}

void RemoteLink::connect(const std::string& host, int port, int timeoutMs) {
    if (client_.connected()) {
        throw std::logic_error("Controller " + std::to_string(controllerNo_) + " is already connected");
    }
    worker_.join();  // a worker that ended with its last connection
    host_ = host;
    port_ = port;
    client_.connect(host, port, timeoutMs);
    worker_.activate();
}

void RemoteLink::disconnect() {
    // Deactivate first, so that no new pass starts after the close. Join last, after the socket is
    // closed, so that a pass blocked reading ends and the join can return.
    worker_.deactivate();
    client_.disconnect();
    worker_.join();
}

void RemoteLink::pass() {
    // A new loop for each pass, so errorCount_ and rulesFlag_ start again at 0 and true every
    // pass.
    RemoteCommandLoop loop(controllerNo_, client_, data_, owner_, host_, port_);
    loop.workerPass();
}
