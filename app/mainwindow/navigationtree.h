#pragma once
// The navigation tree of the main window (app/navigationnodes.h makes the trees as data): one item per node,
// carrying its node id. Qt would pick a node by itself when the focus arrives by keyboard or window
// activation; that is not the operator's choice, so the widget puts the selection back and tells the
// window only of the operator's own moves. What a node shows is the window's part
// (formapplication_tree.cpp, formapplication_pane.cpp).
#include <functional>

#include <QTreeWidget>

struct TNavNode;

class TNavTreeWidget : public QTreeWidget {
  public:
    explicit TNavTreeWidget(QWidget* parent);

    // Replaces the items by the tree, without announcing a change of the selection.
    void showTree(const TNavNode& root);
    // The item of the node with that id; null when the tree has none.
    QTreeWidgetItem* itemOf(int id);
    // The node id of an item, -1 for none.
    static int nodeIdOf(const QTreeWidgetItem* item);
    // Puts the selection back without announcing it.
    void selectSilently(QTreeWidgetItem* item);

    // The operator moved the selection from previous to current.
    std::function<void(QTreeWidgetItem* current, QTreeWidgetItem* previous)> changed;
    // The focus arrived in the tree.
    std::function<void()> entered;

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    void currentItemMoved(QTreeWidgetItem* current, QTreeWidgetItem* previous);

    bool takingFocus_ = false;
};
