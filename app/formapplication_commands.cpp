// The main window's commands: the table its menus and tool bar are built from, and their handlers.
#include <exception>
#include <functional>
#include <string>

#include <QAction>
#include <QApplication>
#include <QDialog>

#include "app/champfolderdialog.h"
#include "app/competitiontabs.h"
#include "app/competitionedits.h"
#include "app/formapplication.h"
#include "app/forms.h"
#include "app/maincommands.h"
#include "app/navigationtree.h"
#include "app/pagecommands.h"
#include "app/pictures.h"
#include "forms/callback_dialogs.h"
#include "forms/competitorpicker.h"
#include "forms/savecompetition.h"
#include "link/windows/datainterfaceform.h"
#include "link/windows/remaddcomp.h"
#include "link/windows/remotecommand.h"
#include "link/windows/remotecontrollerform.h"
#include "link/windows/rollartsyncform.h"
#include "model/scoring/calcutil.h"
#include "model/competition/recalculation.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "ui/lifecycle.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"
#include "ui/treeviewhandler.h"
#include "ui/treeviewmodel.h"
#include "ui/uiservices.h"
#include "views/pages/judgesforms_dialog.h"
#include "views/lists/xlsexport.h"

namespace {

// The operator's choice of a competition file, stored in the championship as the one to open.
bool chooseCompetitionFile() {
    // The dialog is looked up by its registered name. A missing dialog counts the same as a
    // cancel, so only an existing dialog closed with mrOk counts as a choice.
    auto* dialog = getForms().get<QDialog>("FormSelCompetition");
    return dialog != nullptr && uiServices().showModal(*dialog) == mrOk;
}

// The operator's choice of a championship folder.
bool chooseChampionshipFolder(QString& folder) {
    // A missing dialog or any result other than mrOk returns false before folder is touched, so
    // the caller's string stays as it came in.
    auto* dialog = getForms().get<TFormChampFldrNewNew>("FormChampFldrNewNew");
    if (dialog == nullptr || uiServices().showModal(*dialog) != mrOk) {
        return false;
    }
    folder = dialog->getDirectory();
    return !folder.isEmpty();  // a place that is no folder is no championship's home
}

// The stored home is read back with the local 8-bit encoding, which is the one
// OpenChampionship1Click uses to store it. Both export handlers start their save dialogs in this
// folder.
QString homeFolder() { return QString::fromLocal8Bit(getChampionship()->getChampHomePtr()); }

// Runs a spreadsheet export; a file that could not be written is named in an "Error" box.
void exportReportingErrors(const std::function<void()>& write) {
    // Only exceptions derived from std::exception are caught and shown, with their what() text
    // decoded as local 8-bit. Any other throw leaves this function, and a write that returns
    // normally shows nothing.
    try {
        write();
    } catch (const std::exception& error) {
        showErrorBox(QString::fromLocal8Bit(error.what()));
    }
}

// "%s" or "%s / %s" of the competitor's name and his partner's.
QString displayName(const tsKda* kda, const tsTeilnehmer& tn) {
    // The first name is always taken. A second is added only when the competition's kind is not a
    // single-skater one, so names A and B give "A / B" for a pair and "A" for a single skater.
    QString name = fromAnsiField(tn.Names[0]);
    if (!isSingleSkaterKind(kda->Wettbewerb)) {
        name += QStringLiteral(" / ") + fromAnsiField(tn.Names[1]);
    }
    return name;
}

// The competitor the operator picks, 0 when he picks none.
int pickCompetitor(_Competition* comp) {
    // picked starts at 0 and is returned only after selectCompetitor reports success. A missing
    // picker and a cancel both give 0, which every caller treats as no choice.
    int picked = 0;
    if (FormSelectCompetitor == nullptr || !FormSelectCompetitor->selectCompetitor(comp, &picked)) {
        return 0;
    }
    return picked;
}

// Changes the competition under its lock, then writes the file; a failed write names the file.
void changeAndSave(_Competition* comp, const std::function<void(tsKda*, tsTeilnehmer*)>& change) {
    {
        // The inner block scopes the lock. The KDA and competitor list pointers are fetched and
        // handed to change only while it is held, and the lock is released before
        // SaveCompetitionOrReport runs, so the file is written outside the critical section.
        _Competition::CriticalSection lock(comp);
        tsKda* kda = nullptr;
        tsTeilnehmer* tene = nullptr;
        comp->getKDA(&kda);
        comp->getCompetitorList(&tene);
        change(kda, tene);
    }
    SaveCompetitionOrReport(comp);
}

}  // namespace

// ---- The table -----------------------------------------------------------------------------------

namespace {

using F = TFormApplication;

// The style argument is ignored. These two fit the picture signature of the table's buttons but
// return the program's own copy and print icons instead of a standard style icon.
QIcon copyPicture(const QStyle&) {
    return CopyIcon();
}
QIcon printPicture(const QStyle&) {
    return PrintIcon();
}

// Each entry gives a menu's key, then its object name (matching the window's File1 to Help1
// members), then its title. In the title, & marks the underlined access letter, as usual in Qt.
const TMainMenu kMenus[] = {
    {MainMenu::File, "File1", "&File"},   {MainMenu::Edit, "Edit1", "&Edit"},
    {MainMenu::View, "View1", "View"},    {MainMenu::Debug, "Debug1", "Debug"},
    {MainMenu::Extra, "Tools1", "Extra"}, {MainMenu::Help, "Help1", "&Help"},
};

// The items of each menu in their order ({.menu = m}: a separator line), then the tool buttons that
// have no menu item.
const TMainCommand kCommands[] = {
    {.menu = MainMenu::File,
     .name = "OpenChampionship1",
     .text = "Open Championship Folder...",
     .button = {1, 3, "ToolBtnOpenChamp", "Open Championship Folder", StylePicture<QStyle::SP_DirOpenIcon>},
     .group = CommandGroup::OpenChampionship,
     .handler = &F::OpenChampionship1Click},
    {.menu = MainMenu::File},
    {.menu = MainMenu::File,
     .name = "NewCompetition1",
     .text = "New Competition",
     .button = {1, 1, "ToolBtnNewComp", "New Competition", StylePicture<QStyle::SP_FileIcon>},
     .handler = &F::NewCompetition1Click},
    {.menu = MainMenu::File,
     .name = "OpenCompetition1",
     .text = "Open Competition...",
     .button = {1, 2, "ToolBtnOpenComp", "Open Competition", StylePicture<QStyle::SP_DialogOpenButton>},
     .handler = &F::OpenCompetition1Click},
    {.menu = MainMenu::File},
    {.menu = MainMenu::File, .name = "Backup", .text = "Backup...", .handler = &F::BackupClick},
    {.menu = MainMenu::File},
    {.menu = MainMenu::File,
     .name = "Export1",
     .text = "Export...",
     .group = CommandGroup::Exchange,
     .handler = &F::Export1Click},
    {.menu = MainMenu::File,
     .name = "ExportasXLSforDiplomes1",
     .text = "Export as XLS for Diplomes...",
     .handler = &F::ExportasXLSforDiplomes1Click},
    {.menu = MainMenu::File,
     .name = "Import1",
     .text = "Import...",
     .group = CommandGroup::Exchange,
     .handler = &F::Import1Click},
    {.menu = MainMenu::File},
    {.menu = MainMenu::File,
     .name = "Print1",
     .text = "Print...",
     .button = {3, 1, "ToolBtnPrint", "Print", printPicture},
     .group = CommandGroup::Print,
     .disabled = true,
     .handler = &F::Print1Click},
    {.menu = MainMenu::File},
    {.menu = MainMenu::File, .name = "Forms1", .text = "Forms...", .handler = &F::Forms1Click},
    {.menu = MainMenu::File},
    {.menu = MainMenu::File, .name = "Exit1", .text = "Exit", .handler = &F::Exit1Click},

    {.menu = MainMenu::Edit,
     .name = "Copy1",
     .text = "Copy",
     .button = {2, 1, "ToolBtnClpCopy", "Copy", copyPicture},
     .group = CommandGroup::Copy,
     .disabled = true,
     .handler = &F::Copy1Click},
    {.menu = MainMenu::Edit,
     .name = "Paste1",
     .text = "Paste",
     .group = CommandGroup::Paste,
     .disabled = true,
     .handler = &F::Paste1Click},

    {.menu = MainMenu::View,
     .name = "LongClubNames1",
     .text = "Long Club Names",
     .checkable = true,
     .handler = &F::LongClubNames1Click},
    {.menu = MainMenu::View,
     .name = "DisplaySkatingOrderonCompetitorReport1",
     .text = "Display Skating Order on Competitor Report",
     .checkable = true,
     .handler = &F::DisplaySkatingOrderonCompetitorReport1Click},
    {.menu = MainMenu::View,
     .name = "DisplayTechnicalDetailsonCompetitorReport1",
     .text = "Display Technical Details on Competitor Report",
     .checkable = true,
     .handler = &F::DisplayTechnicalDetailsonCompetitorReport1Click},

    {.menu = MainMenu::Debug,
     .name = "ClearMarks1",
     .text = "Clear Marks ...",
     .handler = &F::ClearMarks1Click},
    {.menu = MainMenu::Debug,
     .name = "ClearAllMarks1",
     .text = "Clear All Marks",
     .handler = &F::ClearAllMarks1Click},
    {.menu = MainMenu::Debug},
    {.menu = MainMenu::Debug, .name = "ClearJury1", .text = "Clear Jury", .handler = &F::ClearJury1Click},
    {.menu = MainMenu::Debug},
    {.menu = MainMenu::Debug,
     .name = "ClearSkatingOrder1",
     .text = "Clear Skating Order",
     .handler = &F::ClearSkatingOrder1Click},
    {.menu = MainMenu::Debug},
    {.menu = MainMenu::Debug,
     .name = "SortbyNation1",
     .text = "Sort by Competitors by Nation",
     .handler = &F::SortbyNation1Click},
    {.menu = MainMenu::Debug},
    {.menu = MainMenu::Debug,
     .name = "ransferSkatingOrder1",
     .text = "Transfer Skating Order ...",
     .handler = &F::TransferSkatingOrder1Click},

    {.menu = MainMenu::Extra,
     .name = "TakeCompetitorback1",
     .text = "Take Competitor back...",
     .handler = &F::TakeCompetitorback1Click},
    {.menu = MainMenu::Extra},
    {.menu = MainMenu::Extra,
     .name = "DeleteCompetitor1",
     .text = "Delete Competitor...",
     .handler = &F::DeleteCompetitor1Click},
    {.menu = MainMenu::Extra},
    {.menu = MainMenu::Extra,
     .name = "RemoveCompetitorfromResult1",
     .text = "Remove Competitor from Result...",
     .handler = &F::RemoveCompetitorfromResult1Click},
    {.menu = MainMenu::Extra},
    {.menu = MainMenu::Extra,
     .name = "SetCompetitionRelation1",
     .text = "Set Competition Relation...",
     .handler = &F::SetCompetitionRelation1Click},
    {.menu = MainMenu::Extra},
    {.menu = MainMenu::Extra,
     .name = "CalculateResults1",
     .text = "Calculate Results",
     .handler = &F::CalculateResults1Click},
    {.menu = MainMenu::Extra},
    {.menu = MainMenu::Extra,
     .name = "RemoteController1",
     .text = "Remote Controller...",
     .handler = &F::RemoteController1Click},
    {.menu = MainMenu::Extra,
     .name = "RemoteDataInterface1",
     .text = "Remote Data Interface...",
     .handler = &F::RemoteDataInterface1Click},
    {.menu = MainMenu::Extra},
    {.menu = MainMenu::Extra,
     .name = "EnableRemoteDataInterface1",
     .text = "Enable Remote Data Interface",
     .checkable = true,
     .handler = &F::EnableRemoteDataInterface1Click},
    {.menu = MainMenu::Extra},
    {.menu = MainMenu::Extra,
     .name = "RollartSynchronisation1",
     .text = "Rollart Synchronisation...",
     .handler = &F::RollartSynchronisation1Click},

    {.menu = MainMenu::Help, .name = "About1", .text = "&About...", .handler = &F::About1Click},
    {.menu = MainMenu::Help, .name = "ChangesFixesBugs1", .text = "Changes/Fixes/Bugs...", .disabled = true},

    {.button = {4, 1, "ToolBtnSeek", "Seek", StylePicture<QStyle::SP_FileDialogDetailedView>},
     .group = CommandGroup::Seek,
     .handler = &F::ToolBtnSeekClick},
    {.button = {4, 2, "ToolBtnInjured", "Injured", StylePicture<QStyle::SP_MessageBoxWarning>},
     .group = CommandGroup::Injured,
     .handler = &F::ToolBtnInjuredClick},
    {.button = {5, 1, "ToolBtnMvFirst", "First", StylePicture<QStyle::SP_MediaSkipBackward>},
     .group = CommandGroup::Move,
     .handler = &F::ToolBtnMvFirstClick},
    {.button = {5, 2, "ToolBtnMvPrev", "Previous", StylePicture<QStyle::SP_MediaSeekBackward>},
     .group = CommandGroup::Move,
     .handler = &F::ToolBtnMvPrevClick},
    {.button = {5, 3, "ToolBtnMvNext", "Next", StylePicture<QStyle::SP_MediaSeekForward>},
     .group = CommandGroup::Move,
     .handler = &F::ToolBtnMvNextClick},
    {.button = {5, 4, "ToolBtnMvLast", "Last", StylePicture<QStyle::SP_MediaSkipForward>},
     .group = CommandGroup::Move,
     .handler = &F::ToolBtnMvLastClick},
    {.button = {6, 1, "ToolBtnRefresh", "Refresh", StylePicture<QStyle::SP_BrowserReload>},
     .group = CommandGroup::Refresh,
     .handler = &F::ToolBtnRefreshClick},
};

}  // namespace

// Both spans view the static arrays above, so they stay valid for the whole run and show the
// entries in table order.
std::span<const TMainMenu> MainMenus() {
    return kMenus;
}
std::span<const TMainCommand> MainCommands() {
    return kCommands;
}

// Groups bound to a page ask the selected node's handler. Exchange, used by Export and Import, is
// on for any handler. None and OpenChampionship give nullopt, so the enable state of those groups
// is not decided here.
std::optional<bool> PageEnables(CommandGroup group, TTreeViewHandler& handler) {
    switch (group) {
        case CommandGroup::Copy:
            return handler.canCopy();
        case CommandGroup::Print:
            return handler.canPrint();
        case CommandGroup::Move:
            return handler.canMove();
        case CommandGroup::Seek:
            return handler.canSeek();
        case CommandGroup::Injured:
            return handler.canInjured();
        case CommandGroup::Refresh:
            return handler.canRefresh();
        case CommandGroup::Paste:
            return handler.canPaste();
        case CommandGroup::Exchange:
            return true;
        case CommandGroup::None:
        case CommandGroup::OpenChampionship:
            break;
    }
    return std::nullopt;
}

// True for the six groups bound to a page: Copy, Print, Move, Seek, Injured and Refresh. Paste and
// Exchange, which PageEnables does answer for, fall to default here and give false, as do None and
// OpenChampionship.
bool OffWithoutPage(CommandGroup group) {
    switch (group) {
        case CommandGroup::Copy:
        case CommandGroup::Print:
        case CommandGroup::Move:
        case CommandGroup::Seek:
        case CommandGroup::Injured:
        case CommandGroup::Refresh:
            return true;
        default:
            return false;
    }
}

// ---- Opening -----------------------------------------------------------------------------------

void TFormApplication::OpenCompetition1Click() {
    // The discard question comes before the file choice, so unsaved page edits are settled before
    // any dialog opens. A refusal at either step returns without opening anything.
    if (!askDiscard()) {
        return;
    }
    if (!chooseCompetitionFile()) {
        return;
    }
    DebugPrintf("TFormApplication::OpenCompetition1Click: Click OK button\n");
    openChosenCompetition();
}

// On a cancel or an empty folder nothing changes: the championship home, the caption and the open
// competitions stay as they were.
void TFormApplication::OpenChampionship1Click() {
    QString folder;
    if (!chooseChampionshipFolder(folder)) {
        return;
    }
    // The folder is stored as local 8-bit bytes to match homeFolder's decoding. path is a named
    // variable so the bytes behind c_str() live for the whole setChampHome call.
    const std::string path = folder.toLocal8Bit().toStdString();
    getChampionship()->setChampHome(path.c_str());
    setWindowCaption(folder);
    DebugPrintf("TFormApplication::OpenChampionship1Click: Click OK Button\n");
    // A folder that already holds competition files leads straight into Open Competition, with its
    // own discard question and file choice. An empty folder leads into New Competition, so the
    // folder choice is followed at once by one of the two commands.
    if (getChampionship()->hasCompetitionFiles()) {
        OpenCompetition1Click();
    } else {
        NewCompetition1Click();
    }
}

void TFormApplication::NewCompetition1Click() {
    // Beyond the debug line nothing follows an OK here; this handler refreshes neither the tree
    // nor the data pane.
    auto* dialog = getForms().get<QDialog>("FormNewCompetition");
    if (dialog != nullptr && uiServices().showModal(*dialog) == mrOk) {
        DebugPrintf("TFormApplication::NewCompetition1Click: Click OK buttion\n");
    }
}

void TFormApplication::Forms1Click() {
    // Three things must hold: the dialog exists, a tab is selected and a current competition is
    // known; otherwise the command returns silently. The lists are rebuilt on every call,
    // initDynamic before fillListBoxForms, and the modal result is not used.
    auto* dialog = getForms().get<TFormGenJudgesForms>("FormGenJudgesForms");
    if (dialog == nullptr || TabControl1->currentIndex() < 0 || currentCompetition() == nullptr) {
        return;
    }
    dialog->initDynamic();
    dialog->fillListBoxForms();
    uiServices().showModal(*dialog);
}

// ---- Page commands -----------------------------------------------------------------------------

void TFormApplication::runPageCommand(PageCommand command) {
    // A handler is looked up only when the tree has a current item; the null second argument asks
    // the model for the handler alone. Without a node, handler stays null, and RunPageCommand
    // learns there is no node through its second argument.
    QTreeWidgetItem* node = TreeView1->currentItem();
    TTreeViewHandler* handler = nullptr;
    if (node != nullptr) {
        getTreeViewModel().get(selectedNodeId(), nullptr, &handler);
    }
    std::function<void(TTreeViewHandler&)> action;
    if (command == PageCommand::Export) {
        // Only Export gets an action; for every other command action stays empty. The lambda reads
        // the current competition when it runs, not when it is built, and does nothing without
        // one. A name N turns the title into "Export of N as XLS File" and the proposed file into
        // "N - Filename.xls" after SafeFileNamePart. An empty name keeps the plain defaults.
        action = [this](TTreeViewHandler& exporter) {
            _Competition* comp = currentCompetition();
            if (comp == nullptr) {
                return;
            }
            const QString name = CompetitionName(comp, 256);
            FileDialogRequest request{QStringLiteral("Export as XLS File"), homeFolder(), QStringLiteral("Filename.xls"),
                                      QStringLiteral("Excel-Files|*.xls"), QStringLiteral(".xls")};
            if (!name.isEmpty()) {
                request.title = QStringLiteral("Export of %1 as XLS File").arg(name);
                // The name becomes part of a file name: it may hold a '/'.
                request.fileName = QStringLiteral("%1 - Filename.xls")
                                       .arg(fromAnsi(SafeFileNamePart(toAnsi(name))));
            }
            // On acceptance, request.fileName is read as the chosen path and passed as local 8-bit
            // bytes to the handler's doExport; a cancel exports nothing.
            if (uiServices().saveFileDialog(request)) {
                exportReportingErrors([&] { exporter.doExport(request.fileName.toLocal8Bit().toStdString()); });
            }
        };
    }
    // result.text is decoded as Latin-1 for both the message boxes and the status bar.
    const PageCommandResult result = RunPageCommand(command, node != nullptr, handler, action);
    const QString text = QString::fromLatin1(result.text);
    // The outcomes differ in where the text goes. NoNode leaves the status bar as it was, while
    // the other two write the text there.
    switch (result.outcome) {
    case PageCommandResult::Outcome::NoNode:
        uiServices().messageBox(text, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return;
    case PageCommandResult::Outcome::NotSupported:
        setStatusText(text);
        uiServices().messageBox(text, QStringLiteral("Warning"), MsgButtons::Ok, MsgIcon::Warning);
        return;
    case PageCommandResult::Outcome::Done:
        setStatusText(text);
        return;
    }
}

// Each of these commands only names its PageCommand. The handler lookup, the checks and the
// reporting are all in runPageCommand, and Export is the one command that brings its own action.
void TFormApplication::Print1Click() { runPageCommand(PageCommand::Print); }
void TFormApplication::Copy1Click() { runPageCommand(PageCommand::Copy); }
void TFormApplication::Paste1Click() { runPageCommand(PageCommand::Paste); }
void TFormApplication::ToolBtnMvFirstClick() { runPageCommand(PageCommand::MoveFirst); }
void TFormApplication::ToolBtnMvPrevClick() { runPageCommand(PageCommand::MovePrevious); }
void TFormApplication::ToolBtnMvNextClick() { runPageCommand(PageCommand::MoveNext); }
void TFormApplication::ToolBtnMvLastClick() { runPageCommand(PageCommand::MoveLast); }
void TFormApplication::ToolBtnSeekClick() { runPageCommand(PageCommand::Seek); }
void TFormApplication::ToolBtnInjuredClick() { runPageCommand(PageCommand::Injured); }
void TFormApplication::ToolBtnRefreshClick() { runPageCommand(PageCommand::Refresh); }
void TFormApplication::Export1Click() { runPageCommand(PageCommand::Export); }
void TFormApplication::Import1Click() { runPageCommand(PageCommand::Import); }

// Unlike Export1, this command needs no tree node or handler. It works on the competition of the
// selected tab, and when the tab has none it says so in an error box.
void TFormApplication::ExportasXLSforDiplomes1Click() {
    DebugPrintf("TFormApplication::ExportasXLSforDiplomes: \n");
    _Competition* comp = tabCompetition();
    if (comp == nullptr) {
        uiServices().messageBox(QStringLiteral("Export as XLS for Diplomes: No Competition has been loaded!"),
                                QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    // A name N gives the title "Export Result of N as XLS File". The proposed file is always
    // Diplomes.xls in the championship home.
    const QString name = CompetitionName(comp, 256);
    FileDialogRequest request{name.isEmpty() ? QStringLiteral("Export Result as XLS File")
                                             : QStringLiteral("Export Result of %1 as XLS File").arg(name),
                              homeFolder(), QStringLiteral("Diplomes.xls"), QStringLiteral("Excel-Files|*.xls"),
                              QStringLiteral(".xls")};
    if (uiServices().saveFileDialog(request)) {
        // The std::string made from the chosen path is a temporary that lives until the end of the
        // full call, so the c_str() pointer stays valid while ExportAsExcelForDiplomes runs.
        exportReportingErrors(
            [&] { ExportAsExcelForDiplomes(comp, request.fileName.toLocal8Bit().toStdString().c_str()); });
    }
}

// ---- Competition commands ------------------------------------------------------------------------

_Competition* TFormApplication::tabCompetition() const {
    // The tab index is used directly as the championship's competition index, so the tab bar and
    // the championship's list must keep the same order. No selected tab gives null, and comp also
    // stays null if getCompetition fills nothing in.
    const int index = TabControl1->currentIndex();
    if (index < 0) {
        return nullptr;
    }
    _Competition* comp = nullptr;
    getChampionship()->getCompetition(index, &comp);
    return comp;
}

// The competition is checked before the discard question, so the operator is asked only when there
// is something to calculate. The data pane is refreshed only after CalcCallResults has returned.
void TFormApplication::CalculateResults1Click() {
    DebugPrintf("TFormApplication::CalculateResults1Click: \n");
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
    RolCalcUtil::CalcCallResults(comp);
    refreshDataPane();
}

// The skater is picked after the discard question, and a pick of 0 or less stops here. 0 is the
// argument ClearAllMarks1Click gives clearMarks, and this check keeps it from being passed for a
// single skater.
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

// This follows the same path as ClearMarks1Click, without the picker: clearMarks(0) runs under the
// lock and changeAndSave writes the file.
void TFormApplication::ClearAllMarks1Click() {
    DebugPrintf("TFormApplication::ClearAllMarks1Click: \n");
    _Competition* comp = tabCompetition();
    if (comp == nullptr || !askDiscard()) {
        return;
    }
    changeAndSave(comp, [&](tsKda*, tsTeilnehmer*) { comp->clearMarks(0); });
    refreshDataPane();
}

// The jury is cleared under the competition lock and the file written in one step. The discard
// question comes first, as it does for every command here that changes the competition.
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
        // The lock covers only the clear itself and is released before the pane is refreshed.
        _Competition::CriticalSection lock(comp);
        comp->clearSkatingOrder();
    }
    refreshDataPane();
}

// The skating-order check comes before the discard question, so the operator is not asked about
// page edits for a sort that would be refused anyway. SortCompetitorsByNation is handed to
// changeAndSave as the change and receives the KDA and competitor list under the lock.
void TFormApplication::SortbyNation1Click() {
    DebugPrintf("TFormApplication::SortByNation1Click: \n");
    _Competition* comp = tabCompetition();
    if (comp == nullptr) {
        return;
    }
    if (comp->hasSkatingOrder()) {
        uiServices().messageBox(QStringLiteral("Sorting is only allowed when there has no skating order been entered!"),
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

// This is the reverse precondition of SortbyNation1Click: here a skating order must exist.
// TransferSkatingOrderToPartFlags then receives the KDA and competitor list under the lock, and
// changeAndSave writes the file.
void TFormApplication::TransferSkatingOrder1Click() {
    DebugPrintf("TFormApplication::TransferSkatingOrder1Click: started\n");
    _Competition* comp = tabCompetition();
    if (comp == nullptr) {
        return;
    }
    if (!comp->hasSkatingOrder()) {
        uiServices().messageBox(QStringLiteral("No skating order is present!"), QStringLiteral("Error"), MsgButtons::Ok,
                                MsgIcon::Error);
        return;
    }
    if (!askDiscard()) {
        return;
    }
    changeAndSave(comp, TransferSkatingOrderToPartFlags);
    refreshDataPane();
    DebugPrintf("TFormApplication::TransferSkatingOrder1Click: ended\n");
}

void TFormApplication::TakeCompetitorback1Click() {
    DebugPrintf("TFormApplication::TakeCompetitorback1Click: \n");
    _Competition* comp = tabCompetition();
    if (comp == nullptr || !askDiscard()) {
        return;
    }
    // This handler takes no lock and makes no save. The pane is refreshed only when
    // callBackCompetitor reports true for a picked number above 0.
    const int skater = pickCompetitor(comp);
    if (skater > 0 && callBackCompetitor(comp, skater)) {
        refreshDataPane();
    }
}

void TFormApplication::DeleteCompetitor1Click() {
    DebugPrintf("TFormApplication::DeleteCompetitor: \n");
    // This command takes currentCompetition() where its neighbours take tabCompetition(). With no
    // competition, or a refused discard, it returns before the picker opens.
    _Competition* comp = currentCompetition();
    if (comp == nullptr || !askDiscard()) {
        return;
    }
    const int skater = pickCompetitor(comp);
    QString name;
    {
        // The picked number is 1-based and is checked against the competitor count under the lock.
        // Skater 3 reads tene[2], while a pick of 0 or a number above the count returns, and the
        // lock's destructor releases it on the way out.
        _Competition::CriticalSection lock(comp);
        tsKda* kda = nullptr;
        tsTeilnehmer* tene = nullptr;
        comp->getKDA(&kda);
        comp->getCompetitorList(&tene);
        if (skater < 1 || skater > calcCompetitorCount(kda)) {
            return;
        }
        name = displayName(kda, tene[skater - 1]);
    }
    // Only Yes deletes; No and Cancel both leave the competitor in place. The lock is not held
    // while this box is open and is taken again for the delete.
    if (uiServices().messageBox(QStringLiteral("Should the competitor %1 be deleted?").arg(name),
                                QStringLiteral("Delete Competitor"), MsgButtons::YesNoCancel,
                                MsgIcon::Question) != mrYes) {
        return;
    }
    {
        _Competition::CriticalSection lock(comp);
        comp->deleteCompetitor(skater);
    }
    // Told only once the file holds it; a failed save has its own box naming the file.
    if (SaveCompetitionOrReport(comp)) {
        uiServices().messageBox(QStringLiteral("Competitor %1 has been deleted!").arg(name), QStringLiteral("Information"),
                                MsgButtons::Ok, MsgIcon::Information);
    }
    // The pane is refreshed even when the save failed, because the competitor is already gone from
    // the competition in memory.
    refreshDataPane();
}

void TFormApplication::RemoveCompetitorfromResult1Click() {
    // Only an information box follows an OK. This handler changes nothing in the competition and
    // refreshes nothing.
    auto* dialog = getForms().get<QDialog>("FormRemoveFromResult");
    if (dialog != nullptr && uiServices().showModal(*dialog) == mrOk) {
        uiServices().messageBox(
            QStringLiteral("Option remove competitior from result\ris not supported by this version of Scorvane"),
            QStringLiteral("Remove Competitior from Result"), MsgButtons::Ok, MsgIcon::Information);
    }
}

// The dialog must exist and the tab must have a competition. The discard question comes before the
// dialog opens, and the pane is refreshed only when the dialog ends with mrOk.
void TFormApplication::SetCompetitionRelation1Click() {
    auto* dialog = getForms().get<QDialog>("FormCompRelation");
    if (dialog == nullptr || tabCompetition() == nullptr || !askDiscard()) {
        return;
    }
    if (uiServices().showModal(*dialog) == mrOk) {
        refreshDataPane();
    }
}

// ---- Other commands ------------------------------------------------------------------------------

void TFormApplication::BackupClick() {
    // The modal result is not used, and nothing is refreshed afterwards.
    if (auto* backup = getForms().get<QDialog>("FrmDlgBackup")) {
        uiServices().showModal(*backup);
    }
}

void TFormApplication::About1Click() {
    if (auto* about = getForms().get<QDialog>("FormAbout")) {
        uiServices().showModal(*about);
    }
}

void TFormApplication::Exit1Click() {
    // Ends the program without the close request, so also while the remote controller is
    // connected; its threads are stopped first. Unsaved edits of the page on screen are asked for.
    if (!askDiscard()) {
        return;
    }
    // RunShutdownHooks has to come before quit(), which only tells the event loop to return.
    RunShutdownHooks();
    QApplication::quit();
}

void TFormApplication::RemoteController1Click() {
    // Both the controller window and the TFrmRemAddComp dialog must be registered. With either
    // missing the command does nothing; otherwise both are handed to RemoteControllerCommand.
    auto* window = getForms().get<TFrmRemoteController>("FrmRemoteController");
    auto* dialog = getForms().get<TFrmRemAddComp>("FrmRemAddComp");
    if (window != nullptr && dialog != nullptr) {
        RemoteControllerCommand(*window, *dialog);
    }
}

void TFormApplication::RemoteDataInterface1Click() {
    // find is used for this non-modal window. show makes it visible, raise puts it above other
    // windows and activateWindow gives it the focus, so a second click brings the same window to
    // the front.
    if (QWidget* window = getForms().find("FrmDataInterfaceServer")) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void TFormApplication::EnableRemoteDataInterface1Click() {
    // The tick follows what runs, not the click: a port in use leaves it off.
    auto* window = getForms().get<TFrmDataInterfaceServer>("FrmDataInterfaceServer");
    // The argument is true when getEnableRemoteDataInterface() reads 0, so each click asks for the
    // opposite of the current setting. Without the window, running is false and the tick is
    // cleared.
    const bool running = window != nullptr && window->enableServers(getEnableRemoteDataInterface() == 0);
    command("EnableRemoteDataInterface1")->setChecked(running);
}

void TFormApplication::RollartSynchronisation1Click() {
    DebugPrintf("TFormApplication::RollartSynchronisation1Click:\n");
    // The dialog is shown modally and its result is not used; nothing is refreshed here.
    if (auto* dialog = getForms().get<QDialog>("FormRollartSync")) {
        uiServices().showModal(*dialog);
    }
}

// ---- View options --------------------------------------------------------------------------------

void TFormApplication::LongClubNames1Click() { setLongClubNames(command("LongClubNames1")->isChecked() ? 1 : 0); }

void TFormApplication::DisplaySkatingOrderonCompetitorReport1Click() {
    // On entry, item->isChecked() already holds the state the click asked for. A refused discard
    // flips it back, so the tick and the stored option stay in step.
    QAction* item = command("DisplaySkatingOrderonCompetitorReport1");
    if (!askDiscard()) {
        item->setChecked(!item->isChecked());  // the option stays as it was
        return;
    }
    // The option is stored as 1 or 0 before the pane is refreshed.
    setDisplaySkatingOrderOnCompetitorReport(item->isChecked() ? 1 : 0);
    refreshDataPane();
}

void TFormApplication::DisplayTechnicalDetailsonCompetitorReport1Click() {
    // This follows the same pattern as DisplaySkatingOrderonCompetitorReport1Click. A refused
    // discard undoes the tick; otherwise the option is stored as 1 or 0 and the pane is refreshed.
    QAction* item = command("DisplayTechnicalDetailsonCompetitorReport1");
    if (!askDiscard()) {
        item->setChecked(!item->isChecked());
        return;
    }
    setDisplayTechnicalDetailsOnCompetitorReport(item->isChecked() ? 1 : 0);
    refreshDataPane();
}
