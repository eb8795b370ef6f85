/*
 * Keeps the two controllers' connections and what each holds. connect() checks its arguments,
 * locks the competition and binds its events through the event manager before it opens the link,
 * and releases all of it if the link throws. stop() marks the controller as stopping, waits in
 * disconnect() for the worker, then releases. release() unbinds the events and unlocks the
 * competition unless the other controller holds the same one. The worker-side callbacks forward to
 * the view and keep the program-wide connected flag set while either link is connected.
 */
#include "link/model/remotecontroller.h"

#include <stdexcept>

#include "link/model/adaptor.h"
#include "link/model/eventmap.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"

// A function-local static, so the whole program shares one flag, made on the first call.
ModelRemoteCtrl* getModelRemoteCtrl() {
    static ModelRemoteCtrl flag;
    return &flag;
}

RemoteController::RemoteController(RemoteControllerView& view, ICompetitionData* data) : view_(view) {
    ICompetitionData& source = data != nullptr ? *data : *getCompetitionData();
    RemoteControllerOwner& owner = *this;
    // Controllers are numbered 1 and 2; slot n-1 gets the link for number n.
    for (int n = 1; n <= 2; ++n) {
        controllers_[n - 1].link = std::make_unique<RemoteLink>(n, source, owner);
    }
}

RemoteController::~RemoteController() {
    stop(1);
    stop(2);
}

RemoteController::Controller& RemoteController::at(int controllerNo) {
    if (controllerNo < 1 || controllerNo > 2) {
        throw std::out_of_range("Controller number out of range (1..2): " + std::to_string(controllerNo));
    }
    return controllers_[static_cast<size_t>(controllerNo - 1)];
}

const RemoteController::Controller& RemoteController::at(int controllerNo) const {
    // Shares the range check and its exception with the non-const at().
    return const_cast<RemoteController*>(this)->at(controllerNo);
}

void RemoteController::connect(int controllerNo, int competitionIndex, const std::string& host, int port,
                               int timeoutMs) {
    Controller& controller = at(controllerNo);
    if (port < 1 || port > 65535) {
        throw std::out_of_range("Port number out of range (1..65535): " + std::to_string(port));
    }
    if (controller.link->connected()) {
        throw std::logic_error("Controller " + std::to_string(controllerNo) + " is already connected");
    }
    // What an earlier connection that ended on its own still holds.
    stop(controllerNo);

    _Championship* championship = getChampionship();
    _Competition* competition = nullptr;
    // A negative index leaves competition null, so the check below refuses it like an empty slot.
    if (competitionIndex >= 0) {
        championship->getCompetition(competitionIndex, &competition);
    }
    if (competition == nullptr) {
        throw std::invalid_argument("No competition at list index " + std::to_string(competitionIndex));
    }
    int listId = 0;
    championship->getCompetitionListId(competitionIndex, &listId);
    // Locked before the events are bound and the link opened; the catch calls release(), which
    // undoes both, so a failed connect leaves nothing held.
    competition->lock();
    controller.competition = competition;
    controller.boundEvents = getModelRemoteMgmr()->activateEvents(listId, controllerNo);
    try {
        controller.link->connect(host, port, timeoutMs);
    } catch (...) {
        release(controllerNo);
        throw;
    }
}

void RemoteController::stop(int controllerNo) {
    Controller& controller = at(controllerNo);
    // Read before release() clears it, so the view is told only when something was actually let
    // go.
    const bool held = controller.competition != nullptr;
    // Set around disconnect() so that a disconnected() callback during it skips connectionEnded(),
    // which would have the window call stop() once more.
    stopping_[static_cast<size_t>(controllerNo - 1)] = true;
    controller.link->disconnect();  // returns once the worker has left its pass
    stopping_[static_cast<size_t>(controllerNo - 1)] = false;
    release(controllerNo);
    updateConnectedFlag();
    if (held) {
        view_.stateChanged(controllerNo);
    }
}

void RemoteController::release(int controllerNo) {
    Controller& controller = at(controllerNo);
    if (controller.competition == nullptr) {
        return;
    }
    getModelRemoteMgmr()->clrCompetitionByControllerNo(controllerNo);
    // The other controller may hold the same competition: it stays held for that one.
    const Controller& other = at(3 - controllerNo);
    if (other.competition != controller.competition) {
        controller.competition->unlock();
    }
    controller.competition = nullptr;
    controller.boundEvents = 0;
}

void RemoteController::updateConnectedFlag() {
    // Worked out from both links, so one controller going down does not clear the flag while the
    // other is still connected.
    getModelRemoteCtrl()->setConnected(controllers_[0].link->connected() ||
                                       controllers_[1].link->connected());
}

bool RemoteController::isConnected(int controllerNo) const {
    return at(controllerNo).link->connected();
}

bool RemoteController::workerRunning(int controllerNo) const {
    return at(controllerNo).link->workerRunning();
}

_Competition* RemoteController::heldCompetition(int controllerNo) const {
    return at(controllerNo).competition;
}

int RemoteController::boundEvents(int controllerNo) const {
    return at(controllerNo).boundEvents;
}

void RemoteController::log(int controllerNo, const std::string& line) {
    view_.log(controllerNo, line);
}

void RemoteController::marksStored(_Competition* competition, int skater) {
    getChampionship()->setRemoteMarksEvent(competition, skater);
    competition->setRemoteSkater(skater);
}

void RemoteController::passEnded(int controllerNo) {
    view_.stateChanged(controllerNo);
}

void RemoteController::connected(int controllerNo) {
    getModelRemoteCtrl()->setConnected(true);
    view_.stateChanged(controllerNo);
}

void RemoteController::disconnected(int controllerNo) {
    updateConnectedFlag();
    view_.stateChanged(controllerNo);
    if (!stopping_[static_cast<size_t>(controllerNo - 1)]) {
        view_.connectionEnded(controllerNo);
    }
}
