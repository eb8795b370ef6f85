// The page commands, handed to the selected node's handler: Copy and Paste of the Edit menu, Print,
// Export and Import of the File menu, and the tool buttons that only the tool bar has.
#include <functional>

#include <QTreeWidgetItem>

#include "app/competitionedits.h"
#include "app/mainwindow/commandhelpers.h"
#include "app/mainwindow/competitiontabs.h"
#include "app/mainwindow/formapplication.h"
#include "app/mainwindow/navigationtree.h"
#include "app/mainwindow/pagecommands.h"
#include "ui/qtext.h"
#include "ui/treeviewhandler.h"
#include "ui/treeviewmodel.h"
#include "ui/uiservices.h"

// Finds the handler of the selected tree node, builds an action only for Export, lets
// RunPageCommand decide the outcome and reports it: an error box when no node is selected, status
// text plus a warning box when the command is not supported, status text alone when it is done.
void TFormApplication::runPageCommand(PageCommand command) {
    QTreeWidgetItem* node = TreeView1->currentItem();
    TTreeViewHandler* handler = nullptr;
    // Without a selected node the handler stays null; RunPageCommand is told separately whether a
    // node exists, so it receives both facts.
    if (node != nullptr) {
        getTreeViewModel().get(selectedNodeId(), nullptr, &handler);
    }
    // action stays empty for every command but Export; the export lambda gets the node's handler
    // as exporter.
    std::function<void(TTreeViewHandler&)> action;
    if (command == PageCommand::Export) {
        action = [this](TTreeViewHandler& exporter) {
            _Competition* comp = currentCompetition();
            // Without a current competition the export ends quietly and no dialog opens.
            if (comp == nullptr) {
                return;
            }
            // An empty name keeps the generic title and the plain file name "Filename.xls".
            const QString name = CompetitionName(comp, 256);
            FileDialogRequest request{QStringLiteral("Export as XLS File"), championshipFolder(),
                                      QStringLiteral("Filename.xls"), QStringLiteral("Excel-Files|*.xls"),
                                      QStringLiteral(".xls")};
            if (!name.isEmpty()) {
                request.title = QStringLiteral("Export of %1 as XLS File").arg(name);
                // The name becomes part of a file name: it may hold a '/'.
                request.fileName =
                    QStringLiteral("%1 - Filename.xls").arg(fromAnsi(SafeFileNamePart(toAnsi(name))));
            }
            if (uiServices().saveFileDialog(request)) {
                // The chosen path reaches the handler as local 8-bit text; a std::exception it
                // throws becomes an error box instead of leaving the slot.
                exportReportingErrors(
                    [&] { exporter.doExport(request.fileName.toLocal8Bit().toStdString()); });
            }
        };
    }
    const PageCommandResult result = RunPageCommand(command, node != nullptr, handler, action);
    // result.text is read as Latin-1.
    const QString text = QString::fromLatin1(result.text);
    // Every outcome returns, so nothing runs after the switch.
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

// Each handler below only names its command; what the command does comes from the selected node's
// handler through RunPageCommand.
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
