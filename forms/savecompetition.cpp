/*
 * Turns a competition save status into true or false, showing an error box with the file name and
 * status text for any status other than ROLDRV_OK. SaveEditOrReport runs an edit through
 * storePageEdit and reports its status the same way.
 */
#include "forms/savecompetition.h"

#include <QString>

#include "forms/models/competitionrecords.h"
#include "model/competition/competition.h"
#include "model/file/driver.h"
#include "platform/sys/debug.h"
#include "ui/qtext.h"
#include "ui/uiservices.h"

bool SaveStatusOrReport(_Competition* pComp, int status) {
    if (status == ROLDRV_OK) {
        return true;
    }
    // Without a competition there is no file name to show, so the failure is returned without a
    // box.
    if (pComp == nullptr) {
        return false;
    }
    char name[_Competition::kNameSize] = {};
    pComp->getCompFileName(name, sizeof name);
    DebugPrintf("SaveStatusOrReport: %s not saved, status %d\n", name, status);
    showErrorBox(
        QString("The competition could not be saved to %1 (status %2).\rThe changes are kept on the page.")
            .arg(shownUtf8(name), shownUtf8(pComp->saveStatusText(status))));
    return false;
}

bool SaveEditOrReport(_Competition* pComp, const std::function<void()>& edit) {
    if (pComp == nullptr) {
        return false;
    }
    return SaveStatusOrReport(pComp, storePageEdit(pComp, edit));
}
