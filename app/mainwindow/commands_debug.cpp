// The handlers of the Debug menu: they clear or rearrange what the competition of the current tab
// holds.
#include <functional>

#include "app/competitionedits.h"
#include "app/mainwindow/commandhelpers.h"
#include "app/mainwindow/formapplication.h"
#include "forms/savecompetition.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "ui/uiservices.h"

namespace {

// Changes the competition and writes the file in one hold of its lock, so a judging server's marks
// never meet half a change and a failed write takes back this change alone; the failure names the file.
void changeAndSave(_Competition* comp, const std::function<void(tsKda*, tsTeilnehmer*)>& change) {
    SaveEditOrReport(comp, [&] {
        tsKda* kda = nullptr;
        tsTeilnehmer* tene = nullptr;
        comp->getKDA(&kda);
        comp->getCompetitorList(&tene);
        change(kda, tene);
    });
}

}  // namespace

void TFormApplication::ClearMarks1Click() {
    DebugPrintf("TFormApplication::ClearMarks1Click: \n");
    _Competition* comp = tabCompetition();
    if (comp == nullptr || !askDiscard()) {
        return;
    }
    const int skater = pickCompetitor(comp);
    DebugPrintf("TFormApplication::ClearMarks1Click: Selected skater %d\n", skater);
    if (skater <= 0) {
        return;
    }
    changeAndSave(comp, [&](tsKda*, tsTeilnehmer*) { comp->clearMarks(skater); });
    refreshDataPane();
}

void TFormApplication::ClearAllMarks1Click() {
    DebugPrintf("TFormApplication::ClearAllMarks1Click: \n");
    _Competition* comp = tabCompetition();
    if (comp == nullptr || !askDiscard()) {
        return;
    }
    changeAndSave(comp, [&](tsKda*, tsTeilnehmer*) { comp->clearMarks(0); });
    refreshDataPane();
}

void TFormApplication::ClearJury1Click() {
    DebugPrintf("TFormApplication::ClearJury1Click: \n");
    _Competition* comp = tabCompetition();
    if (comp == nullptr || !askDiscard()) {
        return;
    }
    changeAndSave(comp, [&](tsKda*, tsTeilnehmer*) { comp->clearJury(); });
    refreshDataPane();
}

void TFormApplication::ClearSkatingOrder1Click() {
    DebugPrintf("TFormApplication::ClearSkatingOrder1Click: \n");
    _Competition* comp = tabCompetition();
    if (comp == nullptr || !askDiscard()) {
        return;
    }
    // Not written here: the cleared order reaches the file with the competition's next save.
    {
        _Competition::CriticalSection lock(comp);
        comp->clearSkatingOrder();
    }
    refreshDataPane();
}

void TFormApplication::SortbyNation1Click() {
    DebugPrintf("TFormApplication::SortByNation1Click: \n");
    _Competition* comp = tabCompetition();
    if (comp == nullptr) {
        return;
    }
    if (comp->hasSkatingOrder()) {
        uiServices().messageBox(
            QStringLiteral("Sorting is only allowed when there has no skating order been entered!"),
            QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    if (!askDiscard()) {
        return;
    }
    changeAndSave(comp, SortCompetitorsByNation);
    // An open page still holds the old order; a later Save would write it back over the sorted one.
    refreshDataPane();
}

void TFormApplication::TransferSkatingOrder1Click() {
    DebugPrintf("TFormApplication::TransferSkatingOrder1Click: started\n");
    _Competition* comp = tabCompetition();
    if (comp == nullptr) {
        return;
    }
    if (!comp->hasSkatingOrder()) {
        uiServices().messageBox(QStringLiteral("No skating order is present!"), QStringLiteral("Error"),
                                MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    if (!askDiscard()) {
        return;
    }
    changeAndSave(comp, TransferSkatingOrderToPartFlags);
    refreshDataPane();
    DebugPrintf("TFormApplication::TransferSkatingOrder1Click: ended\n");
}
