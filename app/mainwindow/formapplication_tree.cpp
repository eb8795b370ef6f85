// What the navigation tree means for the main window: the tree of the current competition, finding a
// node, and the page a selected node shows. The tree widget (navigationtree.cpp) only reports the
// operator's moves through the functions createPanes gives it.
#include "app/mainwindow/competitiontabs.h"
#include "app/mainwindow/formapplication.h"
#include "app/mainwindow/navigationtree.h"
#include "app/navigationnodes.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "ui/qtext.h"
#include "ui/treeviewhandler.h"
#include "ui/treeviewmodel.h"

// Shows only the root node, used when there is no tab or no competition behind it.
void TFormApplication::buildMenuRoot() {
    TreeView1->showTree(NavigationRootOnly());
}

// Builds the tree for the competition under the current tab, falling back to the root-only tree.
// The builder name is fetched only for the debug line.
void TFormApplication::buildMenu() {
    const int index = TabControl1->currentIndex();
    if (index < 0) {
        buildMenuRoot();
        return;
    }
    _Competition* comp = nullptr;
    getChampionship()->getCompetition(index, &comp);
    if (comp == nullptr) {
        buildMenuRoot();
        return;
    }
    tsKda* kda = nullptr;
    comp->getKDA(&kda);
    const char* builder = NavigationBuilderName(kda->Wettbewerb);
    DebugPrintf("TFormApplication::%s: Switching to %s\n", builder,
                toAnsi(CompetitionName(comp, 256)).c_str());
    TreeView1->showTree(NavigationTreeOf(*comp));
}

// Repainting is suspended while the tree is rebuilt and the last selection is marked, so the
// intermediate empty or unselected tree is never drawn. The rebuild must come first, since
// findTreeNode looks the id up in the new items.
void TFormApplication::updateTreeNavigator() {
    DebugPrintf("TFormApplication::updateTreeNavigator: starting\n");
    DebugPrintf("TFormApplication::updateTreeNavigator: BeginUpdate\n");
    TreeView1->setUpdatesEnabled(false);
    DebugPrintf("TFormApplication::updateTreeNavigator: buildMenu\n");
    buildMenu();
    DebugPrintf("TFormApplication::updateTreeNavigator: mark active node\n");
    findTreeNode(getTreeViewModel().getLastSelection());
    DebugPrintf("TFormApplication::updateTreeNavigator: EndUpdate\n");
    TreeView1->setUpdatesEnabled(true);
    DebugPrintf("TFormApplication::updateTreeNavigator: ended.\n");
}

// A negative id, such as -1 for "none", returns null and leaves the current item as it is. A found
// item becomes current and is scrolled into view.
QTreeWidgetItem* TFormApplication::findTreeNode(int id) {
    DebugPrintf("TFormApplication::findTreeNode %d\n", id);
    if (id < 0) {
        return nullptr;
    }
    if (QTreeWidgetItem* item = TreeView1->itemOf(id)) {
        DebugPrintf("TFormApplication::findTreeNode: found node\n");
        TreeView1->setCurrentItem(item);
        TreeView1->scrollToItem(item);
        return item;
    }
    DebugPrintf("TFormApplication::findTreeNode: NOT found node\n");
    return nullptr;
}

int TFormApplication::selectedNodeId() const {
    return TNavTreeWidget::nodeIdOf(TreeView1->currentItem());
}

// Runs after the tree's current item moved. The tree is disabled during the discard question so no
// other node can be picked while it is open. On refusal the previous item is restored silently and
// the pane is left unchanged.
void TFormApplication::TreeView1CurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    DebugPrintf("TFormApplication::TreeView1Changing: \n");
    if (current == previous) {
        DebugPrintf("TFormApplication::TreeView1Changing: new node is old node!\n");
        return;
    }
    bool allowed = true;
    TreeView1->setEnabled(false);
    queryAllowChange(allowed);
    TreeView1->setEnabled(true);
    if (!allowed) {
        TreeView1->selectSilently(previous);
        return;
    }
    DebugPrintf("TFormApplication::TreeView1Change: \n");
    TreeView1Action();
}

// Shows the page of the current node. It returns early when that node is already the last
// selection, but -1 means nothing is shown yet, so any node passes. The competition remembers the
// node only when its page is shown, so returning to this tab lands on a node with a page.
void TFormApplication::TreeView1Action() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (node == nullptr) {
        DebugPrintf("TFormApplication::TreeView1Action: No TreeNode has been selected!\n");
        return;
    }
    TTreeViewModel& model = getTreeViewModel();
    const int id = TNavTreeWidget::nodeIdOf(node);
    DebugPrintf("TFormApplication::TreeView1Action: TreeNodeData: %d  LastSelection: %d\n", id,
                model.getLastSelection());
    if (model.getLastSelection() != -1 && model.getLastSelection() == id) {
        return;
    }
    QWidget* page = nullptr;
    TTreeViewHandler* handler = nullptr;
    model.get(id, &page, &handler);
    _Competition* comp = currentCompetition();
    if (comp != nullptr) {
        comp->clearMII();
    }
    const bool showsPage = page != nullptr && (handler == nullptr || handler->canSelect());
    if (showsPage) {
        if (comp != nullptr) {
            comp->setCurrentForm(id);
        }
    } else {
        DebugPrintf("TFormApplication::TreeView1Action: pFormActiveData set to NULL\n");
        // Cleared so no page without a selectable handler stays marked active.
        pFormActiveData = nullptr;
    }
    showNodePage(id, showsPage ? page : nullptr, handler, "TreeView1Action");
}

// Re-enables, shows and focuses the active data page if there is one; otherwise it only logs.
void TFormApplication::TreeView1Enter() {
    DebugPrintf("TFormApplication::TreeView1Enter: started!\n");
    if (pFormActiveData != nullptr) {
        pFormActiveData->setEnabled(true);
        pFormActiveData->show();
        pFormActiveData->setFocus();
    } else {
        DebugPrintf("TFormApplication::TreeView1Enter: pFormActiveData == NULL!!!\n");
    }
    DebugPrintf("TFormApplication::TreeView1Enter: ended!\n");
}
