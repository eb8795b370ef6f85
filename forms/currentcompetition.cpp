#include "forms/currentcompetition.h"

#include "model/src/rolchampionship.h"
#include "model/src/rolcompetition.h"
#include "ui/qtext.h"
#include "ui/uiservices.h"

_Competition* editedCompetition() {
    _Competition* pComp = nullptr;
    getChampionship()->getCurrentCompetition(&pComp);
    return pComp;
}

void showCompetitionSaveError(const QString& what, const _Competition* pComp) {
    char name[_Competition::kNameSize] = {};
    if (pComp != nullptr) {
        pComp->getCompFileName(name, sizeof name);
    }
    showErrorBox(QStringLiteral("The %1 could not be saved to the file \"%2\".").arg(what, fromAnsi(name)));
}
