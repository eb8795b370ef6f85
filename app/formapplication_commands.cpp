// The main window's menu and tool-bar commands.
#include <QAction>
#include <QApplication>
#include <QDialog>

#include "app/formapplication.h"
#include "app/forms.h"
#include "link/windows/datainterfaceform.h"
#include "link/windows/remaddcomp.h"
#include "link/windows/remotecommand.h"
#include "link/windows/remotecontrollerform.h"
#include "link/windows/rollartsyncform.h"
#include "model/src/rolchampionship.h"
#include "platform/sys/debug.h"
#include "ui/lifecycle.h"
#include "ui/slotguard.h"
#include "ui/uiservices.h"
#include "views/pages/judgesforms_dialog.h"

namespace {
// The operator's choice of a competition file; the selection dialog takes this over once it exists.
bool chooseCompetitionFile() {
    if (auto* dialog = getForms().get<QDialog>("FormSelCompetition")) {
        return uiServices().showModal(*dialog) == mrOk;
    }
    FileDialogRequest request{"Open Competition", QString::fromLocal8Bit(getChampionship()->getChampHomePtr()), QString(),
                              "Competition files|*.ROL;*.rol", ".ROL"};
    if (!uiServices().openFileDialog(request)) {
        return false;
    }
    getChampionship()->setCompToSwitchOrLoad(request.fileName.toLocal8Bit().constData());
    return true;
}

// The operator's choice of a championship folder; the folder dialog takes this over once it exists.
bool chooseChampionshipFolder(QString& folder) {
    folder = QString::fromLocal8Bit(getChampionship()->getChampHomePtr());
    return uiServices().folderDialog("Open Championship Folder", folder);
}
}  // namespace

void TFormApplication::connectCommands() {
    auto bind = [this](QAction* action, void (TFormApplication::*method)()) {
        connect(action, &QAction::triggered, this, guarded(this, method));
    };
    bind(OpenCompetition1, &TFormApplication::OpenCompetition1Click);
    bind(ToolBtnOpenComp, &TFormApplication::OpenCompetition1Click);
    bind(OpenChampionship1, &TFormApplication::OpenChampionship1Click);
    bind(ToolBtnOpenChamp, &TFormApplication::OpenChampionship1Click);
    bind(NewCompetition1, &TFormApplication::NewCompetition1Click);
    bind(ToolBtnNewComp, &TFormApplication::NewCompetition1Click);
    bind(Forms1, &TFormApplication::Forms1Click);
    bind(About1, &TFormApplication::About1Click);
    bind(Exit1, &TFormApplication::Exit1Click);
    bind(RemoteController1, &TFormApplication::RemoteController1Click);
    bind(RemoteDataInterface1, &TFormApplication::RemoteDataInterface1Click);
    bind(EnableRemoteDataInterface1, &TFormApplication::EnableRemoteDataInterface1Click);
    bind(RollartSynchronisation1, &TFormApplication::RollartSynchronisation1Click);
}

void TFormApplication::OpenCompetition1Click() {
    bool allowed = true;
    queryAllowChange(allowed);
    if (!allowed) {
        return;
    }
    if (!chooseCompetitionFile()) {
        return;
    }
    DebugPrintf("TFormApplication::OpenCompetition1Click: Click OK button\n");
    openChosenCompetition();
}

void TFormApplication::OpenChampionship1Click() {
    QString folder;
    if (!chooseChampionshipFolder(folder)) {
        return;
    }
    const std::string path = folder.toLocal8Bit().toStdString();
    getChampionship()->setChampHome(path.c_str());
    setWindowCaption(folder);
    DebugPrintf("TFormApplication::OpenChampionship1Click: Click OK Button\n");
    if (getChampionship()->hasCompetitionFiles()) {
        OpenCompetition1Click();
    } else {
        NewCompetition1Click();
    }
}

void TFormApplication::NewCompetition1Click() {
    auto* dialog = getForms().get<QDialog>("FormNewCompetition");
    if (dialog != nullptr && uiServices().showModal(*dialog) == mrOk) {
        DebugPrintf("TFormApplication::NewCompetition1Click: Click OK buttion\n");
    }
}

void TFormApplication::Forms1Click() {
    auto* dialog = getForms().get<TFormGenJudgesForms>("FormGenJudgesForms");
    if (dialog == nullptr || TabControl1->currentIndex() < 0 || currentCompetition() == nullptr) {
        return;
    }
    dialog->initDynamic();
    dialog->fillListBoxForms();
    uiServices().showModal(*dialog);
}

void TFormApplication::About1Click() {
    if (auto* about = getForms().get<QDialog>("FormAbout")) {
        uiServices().showModal(*about);
    }
}

void TFormApplication::Exit1Click() {
    // Ends the program without the close request, so also while the remote controller is
    // connected; its threads are stopped first.
    RunShutdownHooks();
    QApplication::quit();
}

void TFormApplication::RemoteController1Click() {
    auto* window = getForms().get<TFrmRemoteController>("FrmRemoteController");
    auto* dialog = getForms().get<TFrmRemAddComp>("FrmRemAddComp");
    if (window != nullptr && dialog != nullptr) {
        RemoteControllerCommand(*window, *dialog);
    }
}

void TFormApplication::RemoteDataInterface1Click() {
    if (QWidget* window = getForms().find("FrmDataInterfaceServer")) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void TFormApplication::EnableRemoteDataInterface1Click() {
    // The tick follows what runs, not the click: a port in use leaves it off.
    auto* window = getForms().get<TFrmDataInterfaceServer>("FrmDataInterfaceServer");
    const bool running = window != nullptr && window->enableServers(getEnableRemoteDataInterface() == 0);
    EnableRemoteDataInterface1->setChecked(running);
}

void TFormApplication::RollartSynchronisation1Click() {
    DebugPrintf("TFormApplication::RollartSynchronisation1Click:\n");
    if (auto* dialog = getForms().get<QDialog>("FormRollartSync")) {
        uiServices().showModal(*dialog);
    }
}
