// What the main window shows in its data pane: the page of the selected node with its handler, the
// information pages, and the discard question before a page's unsaved edits go. The pane
// (datapane.cpp) only holds the pages.
#include <QCoreApplication>

#include "app/formregistry.h"
#include "app/mainwindow/datapane.h"
#include "app/mainwindow/formapplication.h"
#include "app/mainwindow/navigationtree.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "ui/datapage.h"
#include "ui/treeviewhandler.h"
#include "ui/treeviewmodel.h"
#include "ui/uiservices.h"

// Sets the force flag now and posts kUpdateDataPaneEvent, so the pane is rebuilt later from the
// event loop rather than inside the current call. Because the flag is already set, that later
// rebuild runs even if the selected node id equals the last selection.
void TFormApplication::requestDataPaneUpdate() {
    bForceUpdateDataPane = true;
    QCoreApplication::postEvent(this, new QEvent(kUpdateDataPaneEvent));
}

void TFormApplication::msgUpdateDataPane() {
    DebugPrintf("TFormApplication::msgUpdateDataPane\n");
    updateDataPane();
}

// Same as requestDataPaneUpdate but rebuilds at once. The force flag makes updateDataPane redraw
// the current node even when its id matches the last selection.
void TFormApplication::refreshDataPane() {
    bForceUpdateDataPane = true;
    updateDataPane();
}

// Rebuilds the pane from the tree's current item. Unless forced, it does nothing when that node is
// already the last selection. For example, with last selection 7, node 7 selected and no force,
// nothing is docked, though pFormActiveData is still cleared first.
void TFormApplication::updateDataPane() {
    DebugPrintf("TFormApplication::updateDataPane: bForceUpdateDataPane=%s\n",
                bForceUpdateDataPane ? "true" : "false");
    DebugPrintf("TFormApplication::updateDataPane: pFormActiveData set to NULL\n");
    pFormActiveData = nullptr;
    TTreeViewModel& model = getTreeViewModel();
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (node != nullptr) {
        DebugPrintf("TFormApplication::updateDataPane: found selected tree node\n");
        const int id = TNavTreeWidget::nodeIdOf(node);
        if (bForceUpdateDataPane || id != model.getLastSelection()) {
            DebugPrintf("TFormApplication::updateDataPane: in progress\n");
            QWidget* page = nullptr;
            TTreeViewHandler* handler = nullptr;
            model.get(id, &page, &handler);
            // A page is shown only if it exists and, when it has a handler, that handler agrees to
            // be selected; a page without a handler always counts as selectable.
            const bool showsPage = page != nullptr && (handler == nullptr || handler->canSelect());
            showNodePage(id, showsPage ? page : nullptr, handler, "updateDataPane");
        }
    } else if (bForceUpdateDataPane) {
        dockInformationPage("FormLogoInfo");
    }
    // Reset on every path so the next unforced update compares node ids again.
    bForceUpdateDataPane = false;
}

// Shows one node's page, or the blurred logo with a status message naming the node id when page is
// null. The handler's doBefore runs before the page is docked, and doAfter runs after the page is
// docked and recorded. The last selection is set in both branches, so a node without a page is not
// processed again by an unforced update. The status bar is refreshed at the end, showing either
// the cleared text or the message.
void TFormApplication::showNodePage(int id, QWidget* page, TTreeViewHandler* handler, const char* who) {
    TTreeViewModel& model = getTreeViewModel();
    if (page != nullptr) {
        statusText_.clear();
        if (handler != nullptr) {
            enableDataCommands(handler);
            handler->doBefore();
        } else {
            disableDataCommands();
        }
        // Set before docking so dock recognises this page as the active one and moves focus into
        // it.
        pFormActiveData = page;
        dock(page);
        DebugPrintf("TFormApplication::%s: %s\n", who, page->objectName().toLatin1().constData());
        DebugPrintf(page->isActiveWindow() ? "TFormApplication::%s: Selected form is active\n"
                                           : "TFormApplication::%s: Selected form is NOT active\n",
                    who);
        model.setLastSelection(id);
        if (handler != nullptr) {
            handler->doAfter();
        }
    } else {
        disableDataCommands();
        model.setLastSelection(id);
        statusText_ = QStringLiteral("No Form for this selected node %1").arg(id);
        dockInformationPage("FormLogoBlur");
    }
    showStatus();
}

// Docks any page, but gives focus to the page's active control only when it is the active data
// page and a TDataPage that has one; information pages get no focus change.
void TFormApplication::dock(QWidget* page) {
    dataPane_->dock(page);
    if (page == pFormActiveData) {
        if (auto* dataPage = dynamic_cast<TDataPage*>(page);
            dataPage != nullptr && dataPage->activeControl() != nullptr) {
            dataPage->activeControl()->setFocus();
        }
    }
}

// If no form with this name is registered, the pane hides whatever it shows instead of docking
// anything.
void TFormApplication::dockInformationPage(const char* name) {
    if (QWidget* page = getForms().find(name)) {
        dock(page);
    } else {
        dataPane_->hideShownPage();
    }
}

QWidget* TFormApplication::dockedPage() const {
    return dataPane_->dockedPage();
}

// Starts from "allowed" so that, with no current competition, the answer is yes.
bool TFormApplication::askDiscard() {
    bool allowed = true;
    queryAllowChange(allowed);
    return allowed;
}

// Leaves allowed untouched with no competition, and sets it true without asking while the
// competition allows change. Otherwise it asks the operator, with the active page disabled during
// the question so it cannot be edited meanwhile, and re-enabled whatever the answer. On yes, the
// last selected node's handler discards the edits, and the competition is marked as allowing
// change, so the next query passes without asking.
void TFormApplication::queryAllowChange(bool& allowed) {
    _Competition* comp = currentCompetition();
    if (comp == nullptr) {
        return;
    }
    if (comp->queryAllowChange() != 0) {
        allowed = true;
        return;
    }
    if (pFormActiveData != nullptr) {
        pFormActiveData->setEnabled(false);
    }
    DebugPrintf("TFormApplication::queryAllowChange: disable form!\n");
    const bool discard = askDiscardChanges();
    if (pFormActiveData != nullptr) {
        pFormActiveData->setEnabled(true);
    }
    DebugPrintf("TFormApplication::queryAllowChange: enable form!\n");
    if (!discard) {
        DebugPrintf("TFormApplication::queryAllowChange: NO button proessed!\n");
        allowed = false;
        return;
    }
    DebugPrintf("TFormApplication::queryAllowChange: YES button proessed!\n");
    DebugPrintf("TFormApplication::queryAllowChange: Disable active form!\n");
    // The edits belong to the page on screen, the one handled last.
    TTreeViewHandler* handler = nullptr;
    // Null is passed for the page because only the handler is needed.
    getTreeViewModel().get(getTreeViewModel().getLastSelection(), nullptr, &handler);
    if (handler != nullptr) {
        handler->doDiscard();
    }
    allowed = true;
    comp->setAllowChange(1);
}
