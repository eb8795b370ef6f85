/*
 * A two-list picker dialog. Competitions move between a sorted source list and an unsorted
 * destination list, either the selected entries or all of them, and OK or Cancel closes it. After
 * each move, focus and a single selection return to the list the entries left, near where they
 * were, and each arrow is enabled by whether its list still has entries.
 */
#include "link/windows/remaddcomp.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/slotguard.h"

namespace {

QListWidget* makeList(QWidget* parent, const char* name, bool sorted) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    // Extended selection lets several entries be picked and moved in one click.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSortingEnabled(sorted);
    return list;
}

QPushButton* makeArrow(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFixedSize(24, 24);
    // No arrow takes over as the default button when focused, so Enter keeps reaching OK.
    button->setAutoDefault(false);
    return button;
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TFrmRemAddComp::TFrmRemAddComp(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmRemAddComp");
    setWindowTitle("Select all Competitions for Remote Control");
    setFixedSize(503, 363);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* srcLabel = new QLabel("Source List:", this);
    srcLabel->setObjectName("SrcLabel");
    auto* dstLabel = new QLabel("Destination List:", this);
    dstLabel->setObjectName("DstLabel");
    grid->addWidget(srcLabel, 0, 0);
    grid->addWidget(dstLabel, 0, 2);
    SrcList = makeList(this, "SrcList", true);
    DstList = makeList(this, "DstList", false);
    grid->addWidget(SrcList, 1, 0);
    grid->addWidget(DstList, 1, 2);
    auto* arrows = new QVBoxLayout;
    IncludeBtn = makeArrow(this, "IncludeBtn", ">");
    IncAllBtn = makeArrow(this, "IncAllBtn", ">>");
    ExcludeBtn = makeArrow(this, "ExcludeBtn", "<");
    ExAllBtn = makeArrow(this, "ExAllBtn", "<<");
    // The destination starts empty, so nothing can be moved back yet.
    ExcludeBtn->setEnabled(false);
    ExAllBtn->setEnabled(false);
    arrows->addStretch(1);
    for (QPushButton* button : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn}) {
        arrows->addWidget(button);
    }
    arrows->addStretch(1);
    grid->addLayout(arrows, 1, 1);
    // The three buttons sit under the destination list.
    auto* buttons = new QHBoxLayout;
    auto* ok = makeButton(this, "OKBtn", "OK");
    // Enter anywhere in the dialog accepts it.
    ok->setDefault(true);
    auto* cancel = makeButton(this, "CancelBtn", "Cancel");
    auto* help = makeButton(this, "HelpBtn", "Help");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    grid->addLayout(buttons, 2, 2);
    layout->addLayout(grid);

    connect(IncludeBtn, &QPushButton::clicked, this, guarded(this, &TFrmRemAddComp::IncludeBtnClick));
    connect(ExcludeBtn, &QPushButton::clicked, this, guarded(this, &TFrmRemAddComp::ExcludeBtnClick));
    connect(IncAllBtn, &QPushButton::clicked, this, guarded(this, &TFrmRemAddComp::IncAllBtnClick));
    connect(ExAllBtn, &QPushButton::clicked, this, guarded(this, &TFrmRemAddComp::ExcAllBtnClick));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmRemAddComp::IncludeBtnClick() {
    // The first selected row is read before the move so the selection can come back to the same
    // place. For example, selecting rows 3 and 4 of five leaves three entries, and row 3 is
    // clamped to 2.
    const int first = GetFirstSelection(SrcList);
    MoveSelected(SrcList, DstList);
    SetItem(SrcList, first);
}

void TFrmRemAddComp::ExcludeBtnClick() {
    const int first = GetFirstSelection(DstList);
    MoveSelected(DstList, SrcList);
    SetItem(DstList, first);
}

void TFrmRemAddComp::IncAllBtnClick() {
    moveAll(SrcList, DstList);
    SetItem(SrcList, 0);
}

void TFrmRemAddComp::ExcAllBtnClick() {
    moveAll(DstList, SrcList);
    SetItem(DstList, 0);
}

void TFrmRemAddComp::MoveSelected(QListWidget* list, QListWidget* target) {
    // From the last entry to the first, so that deleting keeps the indexes still to come.
    for (int i = list->count() - 1; i >= 0; --i) {
        if (list->item(i)->isSelected()) {
            // takeItem removes the item without deleting it, so the same item is handed to the
            // target. Its selection is cleared so it arrives unselected.
            QListWidgetItem* item = list->takeItem(i);
            item->setSelected(false);
            target->addItem(item);
        }
    }
}

void TFrmRemAddComp::moveAll(QListWidget* from, QListWidget* to) {
    // Always taking row 0 keeps the entries in their current order and stops once the list is
    // empty.
    while (from->count() > 0) {
        QListWidgetItem* item = from->takeItem(0);
        item->setSelected(false);
        to->addItem(item);
    }
}

int TFrmRemAddComp::GetFirstSelection(const QListWidget* list) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected()) {
            return i;
        }
    }
    // -1 means nothing was selected; SetItem clamps it to the first row.
    return -1;
}

void TFrmRemAddComp::SetItem(QListWidget* list, int index) {
    list->setFocus();
    if (list->count() > 0) {
        // Clamping turns -1 or a row past the end after a move into the first or last remaining
        // entry. An empty list only gets focus.
        index = std::clamp(index, 0, list->count() - 1);
        list->clearSelection();
        list->item(index)->setSelected(true);
        // NoUpdate moves the current row without disturbing the single selection just set.
        list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    }
    SetButtons();
}

void TFrmRemAddComp::SetButtons() {
    // Each arrow is enabled exactly when the list it takes from has entries.
    IncludeBtn->setEnabled(SrcList->count() > 0);
    IncAllBtn->setEnabled(SrcList->count() > 0);
    ExcludeBtn->setEnabled(DstList->count() > 0);
    ExAllBtn->setEnabled(DstList->count() > 0);
}
