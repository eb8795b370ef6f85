// The main window's commands: the table its menus and tool bar are built from, and their handlers.
#include <exception>
#include <functional>
#include <string>

#include <QAction>
#include <QApplication>
#include <QDialog>

#include "app/champfolderdialog.h"
#include "app/competitionedits.h"
#include "app/formregistry.h"
#include "app/mainwindow/competitiontabs.h"
#include "app/mainwindow/formapplication.h"
#include "app/mainwindow/maincommands.h"
#include "app/mainwindow/navigationtree.h"
#include "app/mainwindow/pagecommands.h"
#include "app/pictures.h"
#include "forms/callback_dialogs.h"
#include "forms/competitorpicker.h"
#include "forms/savecompetition.h"
#include "link/windows/datainterfaceform.h"
#include "link/windows/remaddcomp.h"
#include "link/windows/remotecommand.h"
#include "link/windows/remotecontrollerform.h"
#include "link/windows/rollartsyncform.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/competition/recalculation.h"
#include "model/scoring/calcutil.h"
#include "platform/sys/debug.h"
#include "ui/lifecycle.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"
#include "ui/treeviewhandler.h"
#include "ui/treeviewmodel.h"
#include "ui/uiservices.h"
#include "views/lists/xlsexport.h"
#include "views/pages/judgesforms_dialog.h"

namespace {

// The operator's choice of a competition file, stored in the championship as the one to open.
bool chooseCompetitionFile() {
    // Only an OK result counts as a choice; a missing dialog counts as none.
    auto* dialog = getForms().get<QDialog>("FormSelCompetition");
    return dialog != nullptr && uiServices().showModal(*dialog) == mrOk;
}

// The operator's choice of a championship folder.
bool chooseChampionshipFolder(QString& folder) {
    // Fails on a missing dialog, on cancel or on an empty directory; folder is written only after
    // OK.
    auto* dialog = getForms().get<TFormChampFldrNewNew>("FormChampFldrNewNew");
    if (dialog == nullptr || uiServices().showModal(*dialog) != mrOk) {
        return false;
    }
    folder = dialog->getDirectory();
    return !folder.isEmpty();  // a place that is no folder is no championship's home
}

QString homeFolder() {
    // The championship's home folder, converted from the local 8-bit encoding; the save dialogs
    // start there.
    return QString::fromLocal8Bit(getChampionship()->getChampHomePtr());
}

// Runs a spreadsheet export; a file that could not be written is named in an "Error" box.
void exportReportingErrors(const std::function<void()>& write) {
    // Only std::exception is caught; the box shows its what() text, read in the local encoding.
    try {
        write();
    } catch (const std::exception& error) {
        showErrorBox(QString::fromLocal8Bit(error.what()));
    }
}

// "%s" or "%s / %s" of the competitor's name and his partner's.
QString displayName(const tsKda* kda, const tsTeilnehmer& tn) {
    // Names[0] is the competitor. For kinds that are not single skaters, Names[1] is appended
    // after " / ", so a pair of A and B gives "A / B".
    QString name = fromAnsiField(tn.Names[0]);
    if (!isSingleSkaterKind(kda->Wettbewerb)) {
        name += QStringLiteral(" / ") + fromAnsiField(tn.Names[1]);
    }
    return name;
}

// The competitor the operator picks, 0 when he picks none.
int pickCompetitor(_Competition* comp) {
    // Also 0 when the picker form does not exist or the operator cancels; callers treat any value
    // <= 0 as no choice.
    int picked = 0;
    if (FormSelectCompetitor == nullptr || !FormSelectCompetitor->selectCompetitor(comp, &picked)) {
        return 0;
    }
    return picked;
}

// Changes the competition under its lock, then writes the file; a failed write names the file.
void changeAndSave(_Competition* comp, const std::function<void(tsKda*, tsTeilnehmer*)>& change) {
    {
        // The lock is held only while change runs on the competition's header and competitor list;
        // the inner scope releases it before SaveCompetitionOrReport runs. The save's result is
        // not used here.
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

// The style is taken only to fit the button's picture column; the icon does not depend on it.
QIcon copyPicture(const QStyle&) {
    return CopyIcon();
}
QIcon printPicture(const QStyle&) {
    return PrintIcon();
}
}  // namespace

// The menu bar follows this order. The second column is the object name and the third the shown
// title, in which & marks the mnemonic letter.
std::span<const TMainMenu> MainMenus() {
    static const TMainMenu menus[] = {
        {MainMenu::File, "File1", "&File"},   {MainMenu::Edit, "Edit1", "&Edit"},
        {MainMenu::View, "View1", "View"},    {MainMenu::Debug, "Debug1", "Debug"},
        {MainMenu::Extra, "Tools1", "Extra"}, {MainMenu::Help, "Help1", "&Help"},
    };
    return menus;
}

// The array is static, so the row pointers kept in commands_ stay valid for the program's life.
// The handlers are private; MainCommands is a friend of TFormApplication, which lets it take their
// addresses.
std::span<const TMainCommand> MainCommands() {
    using enum MainMenu;
    using enum CommandGroup;
    using enum CommandState;
    using enum QStyle::StandardPixmap;
    // The items of each menu in their order ({menu}: a separator line), then the tool buttons without
    // a menu item. Columns: menu, item name, item text, handler, group, state, tool button {section,
    // place, name, text, picture}.
    // clang-format off
    static const TMainCommand commands[] = {
        {File, "OpenChampionship1", "Open Championship Folder...", &F::OpenChampionship1Click,
         OpenChampionship, Normal,
         {1, 3, "ToolBtnOpenChamp", "Open Championship Folder", StylePicture<SP_DirOpenIcon>}},
        {File},
        {File, "NewCompetition1", "New Competition", &F::NewCompetition1Click, NoGroup, Normal,
         {1, 1, "ToolBtnNewComp", "New Competition", StylePicture<SP_FileIcon>}},
        {File, "OpenCompetition1", "Open Competition...", &F::OpenCompetition1Click, NoGroup, Normal,
         {1, 2, "ToolBtnOpenComp", "Open Competition", StylePicture<SP_DialogOpenButton>}},
        {File},
        {File, "Backup", "Backup...", &F::BackupClick},
        {File},
        {File, "Export1", "Export...", &F::Export1Click, Exchange},
        {File, "ExportasXLSforDiplomes1", "Export as XLS for Diplomes...", &F::ExportasXLSforDiplomes1Click},
        {File, "Import1", "Import...", &F::Import1Click, Exchange},
        {File},
        {File, "Print1", "Print...", &F::Print1Click, Print, Disabled,
         {3, 1, "ToolBtnPrint", "Print", printPicture}},
        {File},
        {File, "Forms1", "Forms...", &F::Forms1Click},
        {File},
        {File, "Exit1", "Exit", &F::Exit1Click},

        {Edit, "Copy1", "Copy", &F::Copy1Click, Copy, Disabled,
         {2, 1, "ToolBtnClpCopy", "Copy", copyPicture}},
        {Edit, "Paste1", "Paste", &F::Paste1Click, Paste, Disabled},

        {View, "LongClubNames1", "Long Club Names", &F::LongClubNames1Click, NoGroup, Checkable},
        {View, "DisplaySkatingOrderonCompetitorReport1", "Display Skating Order on Competitor Report",
         &F::DisplaySkatingOrderonCompetitorReport1Click, NoGroup, Checkable},
        {View, "DisplayTechnicalDetailsonCompetitorReport1", "Display Technical Details on Competitor Report",
         &F::DisplayTechnicalDetailsonCompetitorReport1Click, NoGroup, Checkable},

        {Debug, "ClearMarks1", "Clear Marks ...", &F::ClearMarks1Click},
        {Debug, "ClearAllMarks1", "Clear All Marks", &F::ClearAllMarks1Click},
        {Debug},
        {Debug, "ClearJury1", "Clear Jury", &F::ClearJury1Click},
        {Debug},
        {Debug, "ClearSkatingOrder1", "Clear Skating Order", &F::ClearSkatingOrder1Click},
        {Debug},
        {Debug, "SortbyNation1", "Sort by Competitors by Nation", &F::SortbyNation1Click},
        {Debug},
        {Debug, "ransferSkatingOrder1", "Transfer Skating Order ...", &F::TransferSkatingOrder1Click},

        {Extra, "TakeCompetitorback1", "Take Competitor back...", &F::TakeCompetitorback1Click},
        {Extra},
        {Extra, "DeleteCompetitor1", "Delete Competitor...", &F::DeleteCompetitor1Click},
        {Extra},
        {Extra, "RemoveCompetitorfromResult1", "Remove Competitor from Result...",
         &F::RemoveCompetitorfromResult1Click},
        {Extra},
        {Extra, "SetCompetitionRelation1", "Set Competition Relation...", &F::SetCompetitionRelation1Click},
        {Extra},
        {Extra, "CalculateResults1", "Calculate Results", &F::CalculateResults1Click},
        {Extra},
        {Extra, "RemoteController1", "Remote Controller...", &F::RemoteController1Click},
        {Extra, "RemoteDataInterface1", "Remote Data Interface...", &F::RemoteDataInterface1Click},
        {Extra},
        {Extra, "EnableRemoteDataInterface1", "Enable Remote Data Interface",
         &F::EnableRemoteDataInterface1Click, NoGroup, Checkable},
        {Extra},
        {Extra, "RollartSynchronisation1", "Rollart Synchronisation...", &F::RollartSynchronisation1Click},

        {Help, "About1", "&About...", &F::About1Click},
        {Help, "ChangesFixesBugs1", "Changes/Fixes/Bugs...", nullptr, NoGroup, Disabled},

        {NoMenu, nullptr, nullptr, &F::ToolBtnSeekClick, Seek, Normal,
         {4, 1, "ToolBtnSeek", "Seek", StylePicture<SP_FileDialogDetailedView>}},
        {NoMenu, nullptr, nullptr, &F::ToolBtnInjuredClick, Injured, Normal,
         {4, 2, "ToolBtnInjured", "Injured", StylePicture<SP_MessageBoxWarning>}},
        {NoMenu, nullptr, nullptr, &F::ToolBtnMvFirstClick, Move, Normal,
         {5, 1, "ToolBtnMvFirst", "First", StylePicture<SP_MediaSkipBackward>}},
        {NoMenu, nullptr, nullptr, &F::ToolBtnMvPrevClick, Move, Normal,
         {5, 2, "ToolBtnMvPrev", "Previous", StylePicture<SP_MediaSeekBackward>}},
        {NoMenu, nullptr, nullptr, &F::ToolBtnMvNextClick, Move, Normal,
         {5, 3, "ToolBtnMvNext", "Next", StylePicture<SP_MediaSeekForward>}},
        {NoMenu, nullptr, nullptr, &F::ToolBtnMvLastClick, Move, Normal,
         {5, 4, "ToolBtnMvLast", "Last", StylePicture<SP_MediaSkipForward>}},
        {NoMenu, nullptr, nullptr, &F::ToolBtnRefreshClick, Refresh, Normal,
         {6, 1, "ToolBtnRefresh", "Refresh", StylePicture<SP_BrowserReload>}},
    };
    // clang-format on
    return commands;
}

// Copy, Print, Move, Seek, Injured, Refresh and Paste follow the handler's answers. Exchange
// (Export and Import) is always switched on once a node has a handler. NoGroup and
// OpenChampionship give nullopt, so enableDataCommands leaves them alone.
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
        case CommandGroup::NoGroup:
        case CommandGroup::OpenChampionship:
            break;
    }
    return std::nullopt;
}

// Paste and Exchange are not listed, so without a page they keep whatever state they last had.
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
    // Unsaved page edits are settled before the file choice, so declining the discard question
    // opens nothing.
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
    // The championship takes the folder as a local 8-bit C string; path lives until the end of
    // this function.
    const std::string path = folder.toLocal8Bit().toStdString();
    getChampionship()->setChampHome(path.c_str());
    setWindowCaption(folder);
    DebugPrintf("TFormApplication::OpenChampionship1Click: Click OK Button\n");
    // A folder that already holds competition files goes on to the open dialog; an empty one goes
    // to the new-competition dialog.
    if (getChampionship()->hasCompetitionFiles()) {
        OpenCompetition1Click();
    } else {
        NewCompetition1Click();
    }
}

void TFormApplication::NewCompetition1Click() {
    auto* dialog = getForms().get<QDialog>("FormNewCompetition");
    // Only logs on OK; the dialog does its own work.
    if (dialog != nullptr && uiServices().showModal(*dialog) == mrOk) {
        DebugPrintf("TFormApplication::NewCompetition1Click: Click OK buttion\n");
    }
}

void TFormApplication::Forms1Click() {
    auto* dialog = getForms().get<TFormGenJudgesForms>("FormGenJudgesForms");
    // Needs a tab on screen and a current competition; otherwise the dialog does not show.
    if (dialog == nullptr || TabControl1->currentIndex() < 0 || currentCompetition() == nullptr) {
        return;
    }
    // The dialog is prepared for the current competition before it shows.
    dialog->initDynamic();
    dialog->fillListBoxForms();
    uiServices().showModal(*dialog);
}

// ---- Page commands -----------------------------------------------------------------------------

void TFormApplication::runPageCommand(PageCommand command) {
    // A handler is looked up only while a node is current; otherwise it stays null. RunPageCommand
    // also learns whether a node exists, which it needs to report NoNode.
    QTreeWidgetItem* node = TreeView1->currentItem();
    TTreeViewHandler* handler = nullptr;
    if (node != nullptr) {
        getTreeViewModel().get(selectedNodeId(), nullptr, &handler);
    }
    std::function<void(TTreeViewHandler&)> action;
    // Only Export gets an action; for every other command, RunPageCommand receives an empty
    // std::function.
    if (command == PageCommand::Export) {
        action = [this](TTreeViewHandler& exporter) {
            _Competition* comp = currentCompetition();
            if (comp == nullptr) {
                return;
            }
            // The competition name, limited by 256, is used for the dialog title and file name.
            const QString name = CompetitionName(comp, 256);
            // Columns: title, start folder, file name, filter and extension. A named competition
            // changes the title and the file name, so "Juniors" suggests "Juniors - Filename.xls".
            FileDialogRequest request{QStringLiteral("Export as XLS File"), homeFolder(),
                                      QStringLiteral("Filename.xls"), QStringLiteral("Excel-Files|*.xls"),
                                      QStringLiteral(".xls")};
            if (!name.isEmpty()) {
                request.title = QStringLiteral("Export of %1 as XLS File").arg(name);
                // The name becomes part of a file name: it may hold a '/'.
                request.fileName =
                    QStringLiteral("%1 - Filename.xls").arg(fromAnsi(SafeFileNamePart(toAnsi(name))));
            }
            if (uiServices().saveFileDialog(request)) {
                // The lambda captures by reference, which is fine because exportReportingErrors
                // calls it before this scope ends; the file name, as left in request by the
                // dialog, is converted to local 8-bit.
                exportReportingErrors(
                    [&] { exporter.doExport(request.fileName.toLocal8Bit().toStdString()); });
            }
        };
    }
    // The outcome chooses the feedback: NoNode shows only an error box, NotSupported sets the
    // status text and shows a warning box, and Done only sets the status text.
    const PageCommandResult result = RunPageCommand(command, node != nullptr, handler, action);
    const QString text = QString::fromLatin1(result.text);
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

void TFormApplication::Print1Click() {
    runPageCommand(PageCommand::Print);
}
void TFormApplication::Copy1Click() {
    runPageCommand(PageCommand::Copy);
}
void TFormApplication::Paste1Click() {
    runPageCommand(PageCommand::Paste);
}
void TFormApplication::ToolBtnMvFirstClick() {
    runPageCommand(PageCommand::MoveFirst);
}
void TFormApplication::ToolBtnMvPrevClick() {
    runPageCommand(PageCommand::MovePrevious);
}
void TFormApplication::ToolBtnMvNextClick() {
    runPageCommand(PageCommand::MoveNext);
}
void TFormApplication::ToolBtnMvLastClick() {
    runPageCommand(PageCommand::MoveLast);
}
void TFormApplication::ToolBtnSeekClick() {
    runPageCommand(PageCommand::Seek);
}
void TFormApplication::ToolBtnInjuredClick() {
    runPageCommand(PageCommand::Injured);
}
void TFormApplication::ToolBtnRefreshClick() {
    runPageCommand(PageCommand::Refresh);
}
void TFormApplication::Export1Click() {
    runPageCommand(PageCommand::Export);
}
void TFormApplication::Import1Click() {
    runPageCommand(PageCommand::Import);
}

void TFormApplication::ExportasXLSforDiplomes1Click() {
    DebugPrintf("TFormApplication::ExportasXLSforDiplomes: \n");
    // Takes the competition of the tab on screen, not the championship's current competition as
    // Export does.
    _Competition* comp = tabCompetition();
    if (comp == nullptr) {
        uiServices().messageBox(QStringLiteral("Export as XLS for Diplomes: No Competition has been loaded!"),
                                QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    const QString name = CompetitionName(comp, 256);
    // For example, a competition "Juniors" gives the title "Export Result of Juniors as XLS File".
    FileDialogRequest request{name.isEmpty() ? QStringLiteral("Export Result as XLS File")
                                             : QStringLiteral("Export Result of %1 as XLS File").arg(name),
                              homeFolder(), QStringLiteral("Diplomes.xls"),
                              QStringLiteral("Excel-Files|*.xls"), QStringLiteral(".xls")};
    if (uiServices().saveFileDialog(request)) {
        exportReportingErrors(
            [&] { ExportAsExcelForDiplomes(comp, request.fileName.toLocal8Bit().toStdString().c_str()); });
    }
}

// ---- Competition commands ------------------------------------------------------------------------

_Competition* TFormApplication::tabCompetition() const {
    // The tab index is used directly as the championship's competition index, so this relies on
    // tab i showing competition i.
    const int index = TabControl1->currentIndex();
    if (index < 0) {
        return nullptr;
    }
    _Competition* comp = nullptr;
    getChampionship()->getCompetition(index, &comp);
    return comp;
}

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
    // Unsaved page edits are settled before the results are recalculated; refreshDataPane then
    // shows the new results.
    if (!askDiscard()) {
        return;
    }
    RolCalcUtil::CalcCallResults(comp);
    refreshDataPane();
}

void TFormApplication::ClearMarks1Click() {
    DebugPrintf("TFormApplication::ClearMarks1Click: \n");
    _Competition* comp = tabCompetition();
    if (comp == nullptr || !askDiscard()) {
        return;
    }
    // Competitor numbers start at 1; 0 means the operator picked no one.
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
    // Passes 0 where Clear Marks passes the picked competitor's number.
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
        // Only the change takes the lock; unlike changeAndSave, no save follows.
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
    // Sorting is refused once a skating order exists; the discard question comes only after that
    // check.
    if (comp->hasSkatingOrder()) {
        uiServices().messageBox(
            QStringLiteral("Sorting is only allowed when there has no skating order been entered!"),
            QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    if (!askDiscard()) {
        return;
    }
    // SortCompetitorsByNation matches the change signature and receives the header and competitor
    // list under the lock.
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
    // Transfer needs an existing skating order; without one, only the error box shows.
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

void TFormApplication::TakeCompetitorback1Click() {
    DebugPrintf("TFormApplication::TakeCompetitorback1Click: \n");
    _Competition* comp = tabCompetition();
    if (comp == nullptr || !askDiscard()) {
        return;
    }
    const int skater = pickCompetitor(comp);
    // A cancelled pick skips callBackCompetitor; the pane refreshes only when the call reports
    // success.
    if (skater > 0 && callBackCompetitor(comp, skater)) {
        refreshDataPane();
    }
}

void TFormApplication::DeleteCompetitor1Click() {
    DebugPrintf("TFormApplication::DeleteCompetitor: \n");
    // Uses the championship's current competition, not the tab's as the other Extra commands do.
    _Competition* comp = currentCompetition();
    if (comp == nullptr || !askDiscard()) {
        return;
    }
    const int skater = pickCompetitor(comp);
    QString name;
    {
        _Competition::CriticalSection lock(comp);
        tsKda* kda = nullptr;
        tsTeilnehmer* tene = nullptr;
        comp->getKDA(&kda);
        comp->getCompetitorList(&tene);
        // Checked under the lock; the return releases it through the lock's destructor. Numbers
        // start at 1, so 0 from a cancelled pick and numbers above the count both leave: with 12
        // competitors, skater 12 reads tene[11].
        if (skater < 1 || skater > calcCompetitorCount(kda)) {
            return;
        }
        name = displayName(kda, tene[skater - 1]);
    }
    // Only Yes deletes; No and Cancel both leave without changes.
    if (uiServices().messageBox(QStringLiteral("Should the competitor %1 be deleted?").arg(name),
                                QStringLiteral("Delete Competitor"), MsgButtons::YesNoCancel,
                                MsgIcon::Question) != mrYes) {
        return;
    }
    {
        // The lock is taken again for the delete; it was not held while the question was open.
        _Competition::CriticalSection lock(comp);
        comp->deleteCompetitor(skater);
    }
    // Told only once the file holds it; a failed save has its own box naming the file.
    if (SaveCompetitionOrReport(comp)) {
        uiServices().messageBox(QStringLiteral("Competitor %1 has been deleted!").arg(name),
                                QStringLiteral("Information"), MsgButtons::Ok, MsgIcon::Information);
    }
    // Refreshes whether or not the save succeeded, since the competition in memory has changed
    // either way.
    refreshDataPane();
}

void TFormApplication::RemoveCompetitorfromResult1Click() {
    auto* dialog = getForms().get<QDialog>("FormRemoveFromResult");
    if (dialog != nullptr && uiServices().showModal(*dialog) == mrOk) {
        // Only informs the operator; nothing in the competition changes.
        uiServices().messageBox(
            QStringLiteral(
                "Option remove competitior from result\ris not supported by this version of Scorvane"),
            QStringLiteral("Remove Competitior from Result"), MsgButtons::Ok, MsgIcon::Information);
    }
}

void TFormApplication::SetCompetitionRelation1Click() {
    auto* dialog = getForms().get<QDialog>("FormCompRelation");
    // The dialog, a tab's competition and the operator's consent to discard are all checked before
    // the dialog shows.
    if (dialog == nullptr || tabCompetition() == nullptr || !askDiscard()) {
        return;
    }
    if (uiServices().showModal(*dialog) == mrOk) {
        refreshDataPane();
    }
}

// ---- Other commands ------------------------------------------------------------------------------

void TFormApplication::BackupClick() {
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
    // The shutdown hooks run before the event loop is told to quit.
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
    // enableServers gets the opposite of the stored option, so each click asks for the other
    // state. Without the window, running is false and the mark goes off.
    const bool running = window != nullptr && window->enableServers(getEnableRemoteDataInterface() == 0);
    command("EnableRemoteDataInterface1")->setChecked(running);
}

void TFormApplication::RollartSynchronisation1Click() {
    DebugPrintf("TFormApplication::RollartSynchronisation1Click:\n");
    if (auto* dialog = getForms().get<QDialog>("FormRollartSync")) {
        uiServices().showModal(*dialog);
    }
}

// ---- View options --------------------------------------------------------------------------------

void TFormApplication::LongClubNames1Click() {
    // A checkable action has already flipped its check when triggered fires, so isChecked is the
    // new state; this option neither asks to discard nor refreshes the pane.
    setLongClubNames(command("LongClubNames1")->isChecked() ? 1 : 0);
}

void TFormApplication::DisplaySkatingOrderonCompetitorReport1Click() {
    QAction* item = command("DisplaySkatingOrderonCompetitorReport1");
    if (!askDiscard()) {
        // setChecked from code does not emit triggered, so undoing the flip does not run this
        // handler again.
        item->setChecked(!item->isChecked());  // the option stays as it was
        return;
    }
    setDisplaySkatingOrderOnCompetitorReport(item->isChecked() ? 1 : 0);
    // The page is shown anew so the report uses the new option.
    refreshDataPane();
}

void TFormApplication::DisplayTechnicalDetailsonCompetitorReport1Click() {
    QAction* item = command("DisplayTechnicalDetailsonCompetitorReport1");
    if (!askDiscard()) {
        // Undoes the check that the click flipped, as the skating-order option does.
        item->setChecked(!item->isChecked());
        return;
    }
    setDisplayTechnicalDetailsOnCompetitorReport(item->isChecked() ? 1 : 0);
    refreshDataPane();
}
