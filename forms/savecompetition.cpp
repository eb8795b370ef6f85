#include "forms/savecompetition.h"

#include <QString>

#include "model/competition/competition.h"
#include "model/file/driver.h"
#include "platform/sys/debug.h"
#include "ui/uiservices.h"

bool SaveCompetitionOrReport(_Competition* pComp) {
    if (pComp == nullptr) {
        return false;
    }
    const int status = pComp->save();
    if (status == ROLDRV_OK) {
        return true;
    }
    char name[_Competition::kNameSize] = {};
    pComp->getCompFileName(name, sizeof name);
    DebugPrintf("SaveCompetitionOrReport: %s not saved, status %d\n", name, status);
    showErrorBox(
        QString("The competition could not be saved to %1 (status %2).\rThe changes are kept on the page.")
            .arg(QString::fromLocal8Bit(name), QString::fromStdString(pComp->saveStatusText(status))));
    return false;
}
