// The handlers of the File menu, but for its page commands (print, export, import: commands_page.cpp).
#include <string>

#include <QApplication>
#include <QDialog>

#include "app/champfolderdialog.h"
#include "app/formregistry.h"
#include "app/mainwindow/commandhelpers.h"
#include "app/mainwindow/competitiontabs.h"
#include "app/mainwindow/formapplication.h"
#include "model/competition/championship.h"
#include "platform/sys/debug.h"
#include "ui/lifecycle.h"
#include "ui/uiservices.h"
#include "views/lists/xlsexport.h"
#include "views/pages/judgesforms_dialog.h"

namespace {

// The operator's choice of a competition file, stored in the championship as the one to open.
bool chooseCompetitionFile() {
    auto* dialog = getForms().get<QDialog>("FormSelCompetition");
    return dialog != nullptr && uiServices().showModal(*dialog) == mrOk;
}

// The operator's choice of a championship folder.
bool chooseChampionshipFolder(QString& folder) {
    auto* dialog = getForms().get<TFormChampFldrNewNew>("FormChampFldrNewNew");
    if (dialog == nullptr || uiServices().showModal(*dialog) != mrOk) {
        return false;
    }
    folder = dialog->getDirectory();
    return !folder.isEmpty();  // a place that is no folder is no championship's home
}

}  // namespace

void TFormApplication::OpenCompetition1Click() {
    if (!askDiscard()) {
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

void TFormApplication::BackupClick() {
    if (auto* backup = getForms().get<QDialog>("FrmDlgBackup")) {
        uiServices().showModal(*backup);
    }
}

void TFormApplication::ExportasXLSforDiplomes1Click() {
    DebugPrintf("TFormApplication::ExportasXLSforDiplomes: \n");
    _Competition* comp = tabCompetition();
    if (comp == nullptr) {
        uiServices().messageBox(QStringLiteral("Export as XLS for Diplomes: No Competition has been loaded!"),
                                QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    const QString name = CompetitionName(comp, 256);
    FileDialogRequest request{name.isEmpty() ? QStringLiteral("Export Result as XLS File")
                                             : QStringLiteral("Export Result of %1 as XLS File").arg(name),
                              championshipFolder(), QStringLiteral("Diplomes.xls"),
                              QStringLiteral("Excel-Files|*.xls"), QStringLiteral(".xls")};
    if (uiServices().saveFileDialog(request)) {
        exportReportingErrors(
            [&] { ExportAsExcelForDiplomes(comp, request.fileName.toLocal8Bit().toStdString().c_str()); });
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

void TFormApplication::Exit1Click() {
    // Ends the program without the close request, so also while the remote controller is
    // connected; its threads are stopped first. Unsaved edits of the page on screen are asked for.
    if (!askDiscard()) {
        return;
    }
    RunShutdownHooks();
    QApplication::quit();
}
