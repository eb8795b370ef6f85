/*
 * Lets tests wait while the GUI thread keeps handling events, and sets up a remote championship.
 * The remote state is reset, each competition is written to a temporary folder that becomes the
 * championship home, the folder's event map is built, and then the files are loaded. Destruction
 * resets the remote state again.
 */
#include "link/windows/tests/remotewindowfixture.h"

#include <QCoreApplication>
#include <QThread>

#include "link/model/eventmap.h"
#include "model/competition/championship.h"

// Each round checks the condition first, then handles events for up to 20 ms and sleeps 5 ms, so a
// condition that already holds returns true at once.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

RemoteChampionship::RemoteChampionship(const std::vector<CompetitionSetup>& specs) {
    resetRemoteState();
    getChampionship()->setChampHome(folder_.path().c_str());
    std::vector<std::string> paths;
    for (size_t i = 0; i < specs.size(); ++i) {
        paths.push_back(writeCompetitionFile(folder_.path(), static_cast<int>(i), specs[i]));
    }
    std::string error;
    EXPECT_TRUE(PrepareEventMap(*getModelRemoteMgmr(), folder_.path(), &error)) << error;
    for (const std::string& path : paths) {
        EXPECT_GE(loadIntoChampionship(path), 0) << path;
    }
}

RemoteChampionship::~RemoteChampionship() {
    resetRemoteState();
}

_Competition* RemoteChampionship::competition(int index) const {
    _Competition* comp = nullptr;
    getChampionship()->getCompetition(index, &comp);
    return comp;
}
