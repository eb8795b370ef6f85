/*
 * Helpers shared by menu handlers that turn the model's local 8-bit text into QString and keep
 * failures from reaching the caller: a thrown std::exception becomes an error box, and a missing
 * or cancelled picker becomes 0.
 */
#include "app/mainwindow/commandhelpers.h"

#include <exception>

#include "forms/competitorpicker.h"
#include "model/competition/championship.h"
#include "ui/uiservices.h"

QString championshipFolder() {
    return QString::fromLocal8Bit(getChampionship()->getChampHomePtr());
}

void exportReportingErrors(const std::function<void()>& write) {
    try {
        write();
    } catch (const std::exception& error) {
        showErrorBox(QString::fromLocal8Bit(error.what()));
    }
}

int pickCompetitor(_Competition* comp) {
    int picked = 0;
    if (FormSelectCompetitor == nullptr || !FormSelectCompetitor->selectCompetitor(comp, &picked)) {
        return 0;
    }
    return picked;
}
