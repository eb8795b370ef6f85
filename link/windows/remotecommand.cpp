/*
 * Dispatches the main window's remote-control command: a window in use is only brought forward,
 * otherwise the championship folder's event map is prepared first and its mapping decides between
 * the controller window and the modal selection dialog.
 */
#include "link/windows/remotecommand.h"

#include <string>

#include "link/model/eventmap.h"
#include "link/windows/remaddcomp.h"
#include "link/windows/remotecontrollerform.h"
#include "model/competition/championship.h"
#include "ui/uiservices.h"

namespace {
// Showing alone can leave an open window behind others; raising and activating bring it forward
// with focus.
void bringUp(TFrmRemoteController& window) {
    window.show();
    window.raise();
    window.activateWindow();
}
}  // namespace

void RemoteControllerCommand(TFrmRemoteController& window, TFrmRemAddComp& dialog) {
    if (window.inUse()) {
        bringUp(window);
        return;
    }
    ModelRemoteMgmr* manager = getModelRemoteMgmr();
    std::string error;
    if (!PrepareEventMap(*manager, getChampionship()->getChampHomePtr(), &error)) {
        // No controller on a map that is not the folder's: the operator mends or removes the file first.
        uiServices().messageBox(
            error.empty() ? QStringLiteral("Unknown error occured!") : QString::fromStdString(error),
            QStringLiteral("Remote controller"), MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    if (manager->haveMapping()) {
        bringUp(window);
    } else {
        uiServices().showModal(dialog);
    }
}
