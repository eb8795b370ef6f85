/*
 * Builds the navigation tree widget and keeps its selection under the operator's control. makeItem
 * turns a node tree into items that store each node's id under Qt::UserRole, showTree swaps them
 * in with signals blocked, and itemOf and nodeIdOf translate between items and ids. Every
 * currentItemChanged goes through currentItemMoved. While focusInEvent runs (takingFocus_ set), it
 * quietly restores the previous item; otherwise it passes the move on to changed. The entered
 * callback runs after each focus-in.
 */
#include "app/mainwindow/navigationtree.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

#include "app/navigationnodes.h"
#include "ui/slotguard.h"

namespace {
// Recursive: each child node becomes a child item in the same order, so the item tree has the node
// tree's shape; captions are read as Latin-1.
QTreeWidgetItem* makeItem(const TNavNode& node) {
    auto* item = new QTreeWidgetItem(QStringList(QString::fromLatin1(node.caption.c_str())));
    item->setData(0, Qt::UserRole, node.id);
    for (const TNavNode& child : node.children) {
        item->addChild(makeItem(child));
    }
    return item;
}
}  // namespace

TNavTreeWidget::TNavTreeWidget(QWidget* parent) : QTreeWidget(parent) {
    setObjectName("TreeView1");
    setHeaderHidden(true);
    setFrameShape(QFrame::NoFrame);
    setIndentation(19);
    setFocusPolicy(Qt::ClickFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMinimumWidth(120);
    // A caption is never cut: the column grows with it and the tree scrolls sideways instead.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                slotGuard([&] { currentItemMoved(current, previous); });
            });
}

void TNavTreeWidget::showTree(const TNavNode& root) {
    // Without the blocker, clear() and the new item would emit currentItemChanged and reach
    // changed as if the operator had moved.
    const QSignalBlocker blocker(this);
    clear();
    addTopLevelItem(makeItem(root));
}

QTreeWidgetItem* TNavTreeWidget::itemOf(int id) {
    // Walks every item in pre-order and returns the first whose stored id matches.
    for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it) {
        if (nodeIdOf(*it) == id) {
            return *it;
        }
    }
    return nullptr;
}

int TNavTreeWidget::nodeIdOf(const QTreeWidgetItem* item) {
    return item != nullptr ? item->data(0, Qt::UserRole).toInt() : -1;
}

void TNavTreeWidget::selectSilently(QTreeWidgetItem* item) {
    const QSignalBlocker blocker(this);
    setCurrentItem(item);
}

void TNavTreeWidget::focusInEvent(QFocusEvent* event) {
    // The flag is set only while the base handler runs, since that is where Qt may pick a current
    // item by itself.
    takingFocus_ = true;
    QTreeWidget::focusInEvent(event);
    takingFocus_ = false;
    if (entered) {
        slotGuard([this] { entered(); });
    }
}

void TNavTreeWidget::currentItemMoved(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    if (takingFocus_) {
        // Qt chose a node because the focus arrived; the operator did not.
        const QSignalBlocker blocker(this);
        setCurrentItem(previous);
        // Putting back a null item leaves no current item, but clearSelection is still needed to
        // drop any selection Qt made.
        if (previous == nullptr) {
            clearSelection();
        }
        return;
    }
    if (changed) {
        changed(current, previous);
    }
}
