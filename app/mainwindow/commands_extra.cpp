// The handlers of the Extra menu: competitors, relations and results of the current competition, and
// the windows of the remote links.
#include <QDialog>

#include "app/formregistry.h"
#include "app/mainwindow/commandhelpers.h"
#include "app/mainwindow/competitiontabs.h"
#include "app/mainwindow/formapplication.h"
#include "forms/callback_dialogs.h"
#include "forms/savecompetition.h"
#include "link/windows/datainterfaceform.h"
#include "link/windows/remaddcomp.h"
#include "link/windows/remotecommand.h"
#include "link/windows/remotecontrollerform.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/competition/recalculation.h"
#include "model/scoring/calcutil.h"
#include "platform/sys/debug.h"
#include "ui/qtext.h"
#include "ui/uiservices.h"

namespace {

// "%s" or "%s / %s" of the competitor's name and his partner's.
QString displayName(const tsKda* kda, const tsTeilnehmer& tn) {
    QString name = fromAnsiField(tn.Names[0]);
    // Single-skater kinds have no partner, so only the first name is used.
    if (!isSingleSkaterKind(kda->Wettbewerb)) {
        name += QStringLiteral(" / ") + fromAnsiField(tn.Names[1]);
    }
    return name;
}

}  // namespace

void TFormApplication::TakeCompetitorback1Click() {
    DebugPrintf("TFormApplication::TakeCompetitorback1Click: \n");
    _Competition* comp = tabCompetition();
    // askDiscard comes before the pick, so unsaved edits on the open page are settled before the
    // competitor list can change.
    if (comp == nullptr || !askDiscard()) {
        return;
    }
    const int skater = pickCompetitor(comp);
    // A cancelled pick gives 0 and never reaches callBackCompetitor; the pane is refreshed only
    // when the call back reports success.
    if (skater > 0 && callBackCompetitor(comp, skater)) {
        refreshDataPane();
    }
}

void TFormApplication::DeleteCompetitor1Click() {
    DebugPrintf("TFormApplication::DeleteCompetitor: \n");
    _Competition* comp = currentCompetition();
    if (comp == nullptr || !askDiscard()) {
        return;
    }
    // The pick runs before the lock is taken, so the modal picker is open without the
    // competition's lock held.
    const int skater = pickCompetitor(comp);
    QString name;
    {
        // The count check and the name read happen under one hold of the lock, so the list cannot
        // change between them; leaving the block, the early return included, releases it.
        _Competition::CriticalSection lock(comp);
        tsKda* kda = nullptr;
        tsTeilnehmer* tene = nullptr;
        comp->getKDA(&kda);
        comp->getCompetitorList(&tene);
        // Skater numbers are 1-based: a cancelled pick (0) or a number past the count ends the
        // command, and skater 3 reads tene[2].
        if (skater < 1 || skater > calcCompetitorCount(kda)) {
            return;
        }
        // The name is copied out so both boxes can still show it after the lock is released and
        // after the competitor is gone.
        name = displayName(kda, tene[skater - 1]);
    }
    // Only Yes goes on; No, Cancel and closing the box all leave the competitor in place.
    if (uiServices().messageBox(QStringLiteral("Should the competitor %1 be deleted?").arg(name),
                                QStringLiteral("Delete Competitor"), MsgButtons::YesNoCancel,
                                MsgIcon::Question) != mrYes) {
        return;
    }
    // The deletion and its save in one hold of the lock; told only once the file holds it, while a
    // failed save takes the deletion back and has its own box naming the file.
    if (SaveEditOrReport(comp, [&] { comp->deleteCompetitor(skater); })) {
        uiServices().messageBox(QStringLiteral("Competitor %1 has been deleted!").arg(name),
                                QStringLiteral("Information"), MsgButtons::Ok, MsgIcon::Information);
    }
    // Refreshed whether or not the save went through, so the pane shows what the competition holds
    // now, with or without the deletion.
    refreshDataPane();
}

void TFormApplication::RemoveCompetitorfromResult1Click() {
    auto* dialog = getForms().get<QDialog>("FormRemoveFromResult");
    if (dialog != nullptr && uiServices().showModal(*dialog) == mrOk) {
        uiServices().messageBox(
            QStringLiteral(
                "Option remove competitior from result\ris not supported by this version of Scorvane"),
            QStringLiteral("Remove Competitior from Result"), MsgButtons::Ok, MsgIcon::Information);
    }
}

void TFormApplication::SetCompetitionRelation1Click() {
    auto* dialog = getForms().get<QDialog>("FormCompRelation");
    // The dialog needs a competition on the current tab, unsaved edits are settled before it
    // opens, and the pane is refreshed only when it closes with OK.
    if (dialog == nullptr || tabCompetition() == nullptr || !askDiscard()) {
        return;
    }
    if (uiServices().showModal(*dialog) == mrOk) {
        refreshDataPane();
    }
}

void TFormApplication::CalculateResults1Click() {
    DebugPrintf("TFormApplication::CalculateResults1Click: \n");
    // Index -1 means no tab at all; a tab without a loaded competition is only logged.
    if (TabControl1->currentIndex() < 0) {
        return;
    }
    _Competition* comp = tabCompetition();
    if (comp == nullptr) {
        DebugPrintf("TFormApplication::CalculateResults1Click: No competition loaded!\n");
        return;
    }
    if (!askDiscard()) {
        return;
    }
    // The pane is refreshed after the calculation so an open page does not keep showing the old
    // results.
    RolCalcUtil::CalcCallResults(comp);
    refreshDataPane();
}

void TFormApplication::RemoteController1Click() {
    auto* window = getForms().get<TFrmRemoteController>("FrmRemoteController");
    auto* dialog = getForms().get<TFrmRemAddComp>("FrmRemAddComp");
    // get uses dynamic_cast, so a window that is missing or of another type leaves the command
    // doing nothing.
    if (window != nullptr && dialog != nullptr) {
        RemoteControllerCommand(*window, *dialog);
    }
}

void TFormApplication::RemoteDataInterface1Click() {
    // find is enough because only QWidget calls follow; show, raise and activateWindow also bring
    // a window that is already open to the front.
    if (QWidget* window = getForms().find("FrmDataInterfaceServer")) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void TFormApplication::EnableRemoteDataInterface1Click() {
    // The tick follows what runs, not the click: a port in use leaves it off.
    auto* window = getForms().get<TFrmDataInterfaceServer>("FrmDataInterfaceServer");
    // The argument is true when getEnableRemoteDataInterface() returns 0; running is
    // enableServers' answer, and false when the window is not registered.
    const bool running = window != nullptr && window->enableServers(getEnableRemoteDataInterface() == 0);
    command("EnableRemoteDataInterface1")->setChecked(running);
}

void TFormApplication::RollartSynchronisation1Click() {
    DebugPrintf("TFormApplication::RollartSynchronisation1Click:\n");
    // The dialog's result is not used: nothing here depends on how it was closed.
    if (auto* dialog = getForms().get<QDialog>("FormRollartSync")) {
        uiServices().showModal(*dialog);
    }
}
