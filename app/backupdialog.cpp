/*
 * Lets the operator pick competitions of the championship folder for a backup and writes them into
 * a zip archive. There are two lists: the competitions found in the folder on the left and the
 * ones chosen for the backup on the right. Each item shows a competition's name and carries its
 * file name under kFileNameRole, so name and file stay together when an item moves between the
 * lists. A show that the program asks for refills the left list and empties the right one. The
 * arrow buttons move items, and setButtons enables each button only while its source list has
 * entries. OK collects the right list's file names in their shown order, asks for an archive name
 * and hands a BackupRequest to WriteBackup.
 */
#include "app/backupdialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <chrono>
#include <vector>

#include "app/backuparchive.h"
#include "model/competition/championship.h"
#include "platform/sys/datafiles.h"
#include "platform/sys/debug.h"
#include "ui/griddelegate.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"
#include "ui/uiservices.h"

namespace {

// The item data slot that holds the competition's file name, kept apart from the shown name text.
constexpr int kFileNameRole = Qt::UserRole;

// Both lists allow several rows to be selected. Only the source list sorts, so the right list
// keeps the order in which items arrived, and that order becomes the archive order.
QListWidget* makeList(QWidget* parent, const char* name, bool sorted) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSortingEnabled(sorted);
    // Odd items red on yellow, as in every grid of the program.
    list->setItemDelegate(new TOddRowDelegate(list, 0));
    list->setMinimumSize(220, 220);
    return list;
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFixedWidth(40);
    return button;
}

}  // namespace

TFrmDlgBackup::TFrmDlgBackup(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmDlgBackup");
    setWindowTitle("Backup Competition");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Available Competitions:", this), 0, 0);
    grid->addWidget(new QLabel("Competitions to Backup:", this), 0, 2);
    SrcList = makeList(this, "SrcList", true);
    DstList = makeList(this, "DstList", false);
    grid->addWidget(SrcList, 1, 0);
    grid->addWidget(DstList, 1, 2);
    auto* arrows = new QVBoxLayout;
    IncludeBtn = makeButton(this, "IncludeBtn", ">");
    IncAllBtn = makeButton(this, "IncAllBtn", ">>");
    ExcludeBtn = makeButton(this, "ExcludeBtn", "<");
    ExAllBtn = makeButton(this, "ExAllBtn", "<<");
    arrows->addStretch(1);
    for (QPushButton* button : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn}) {
        arrows->addWidget(button);
    }
    arrows->addStretch(1);
    grid->addLayout(arrows, 1, 1);
    layout->addLayout(grid);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->hide();
    layout->addWidget(ProgressBar1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CancelBtn");
    buttons->addWidget(OKBtn);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(IncludeBtn, &QPushButton::clicked, this, guarded(this, &TFrmDlgBackup::IncludeBtnClick));
    connect(ExcludeBtn, &QPushButton::clicked, this, guarded(this, &TFrmDlgBackup::ExcludeBtnClick));
    connect(IncAllBtn, &QPushButton::clicked, this, guarded(this, &TFrmDlgBackup::IncAllBtnClick));
    connect(ExAllBtn, &QPushButton::clicked, this, guarded(this, &TFrmDlgBackup::ExcAllBtnClick));
    connect(OKBtn, &QPushButton::clicked, this, guarded(this, &TFrmDlgBackup::OKBtnClick));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Spontaneous show events come from the window system. Only a show the program asks for reloads
// the lists, so the operator's current choice is not thrown away by such an event.
void TFrmDlgBackup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        slotGuard([&] { FormShow(); });
    }
}

void TFrmDlgBackup::FormShow() {
    // Both lists are rebuilt from scratch on each show, so a choice from an earlier show never
    // carries over.
    SrcList->clear();
    DstList->clear();
    std::vector<sRolFileSearchRec> files;
    // listCompetitionFiles fills these zeroed 256-byte buffers. Only the championship name is
    // kept, for proposing the archive name.
    char championship[256] = {};
    char venue[256] = {};
    char date[256] = {};
    getChampionship()->listCompetitionFiles(&files, championship, venue, date);
    championship_ = championship;
    for (const sRolFileSearchRec& file : files) {
        auto* item = new QListWidgetItem(fromAnsiField(file.szCompName));
        item->setData(kFileNameRole, QString::fromLocal8Bit(file.szFileName));
        SrcList->addItem(item);
    }
    ProgressBar1->hide();
    setButtons();
}

// The include buttons follow the source list and the exclude buttons follow the destination list.
// The selection is not checked, so pressing a single arrow with nothing selected moves nothing.
void TFrmDlgBackup::setButtons() {
    IncludeBtn->setEnabled(SrcList->count() > 0);
    IncAllBtn->setEnabled(SrcList->count() > 0);
    ExcludeBtn->setEnabled(DstList->count() > 0);
    ExAllBtn->setEnabled(DstList->count() > 0);
}

// Walks from the last row down because takeItem shifts the rows behind it. Selected items are
// therefore appended in reverse: with rows 1 and 3 selected, row 3 is added first and then row 1.
// A sorted target re-sorts them anyway. Items are deselected so the target does not show them
// selected.
void TFrmDlgBackup::moveSelected(QListWidget* from, QListWidget* to) {
    for (int i = from->count() - 1; i >= 0; --i) {
        if (from->item(i)->isSelected()) {
            QListWidgetItem* item = from->takeItem(i);
            item->setSelected(false);
            to->addItem(item);
        }
    }
}

// Always takes row 0 until the list is empty, so the source order is kept in the target.
void TFrmDlgBackup::moveAll(QListWidget* from, QListWidget* to) {
    while (from->count() > 0) {
        QListWidgetItem* item = from->takeItem(0);
        item->setSelected(false);
        to->addItem(item);
    }
}

// Selects one row near where the moved items were, so repeated clicks keep working down the list.
// The index is clamped into 0..count-1: if the first selection was row 4 of 5 and two rows moved,
// 3 rows are left and row 2 is selected. An empty list gets no selection. NoUpdate moves the
// current row without touching the selection just made.
void TFrmDlgBackup::setItem(QListWidget* list, int index) {
    list->setFocus();
    if (index < 0) {
        index = 0;
    }
    if (index >= list->count()) {
        index = list->count() - 1;
    }
    if (list->count() > 0) {
        list->clearSelection();
        list->item(index)->setSelected(true);
        list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    }
    setButtons();
}

namespace {
// Returns -1 when nothing is selected; setItem then clamps it to row 0.
int firstSelection(const QListWidget* list) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected()) {
            return i;
        }
    }
    return -1;
}
}  // namespace

// The first selected row is read before the move, because afterwards its items are gone.
void TFrmDlgBackup::IncludeBtnClick() {
    const int first = firstSelection(SrcList);
    moveSelected(SrcList, DstList);
    setItem(SrcList, first);
}

void TFrmDlgBackup::ExcludeBtnClick() {
    const int first = firstSelection(DstList);
    moveSelected(DstList, SrcList);
    setItem(DstList, first);
}

void TFrmDlgBackup::IncAllBtnClick() {
    moveAll(SrcList, DstList);
    setItem(SrcList, 0);
}

void TFrmDlgBackup::ExcAllBtnClick() {
    moveAll(DstList, SrcList);
    setItem(DstList, 0);
}

// The bar's range is the file count plus three. Here it is set to 0, and after WriteBackup returns
// it is set to its end.
void TFrmDlgBackup::OKBtnClick() {
    DebugPrintf("TFrmDlgBackup::OKBtnClick started\n");
    const int n = DstList->count();
    ProgressBar1->setRange(0, n + 3);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // The lists and arrow buttons are locked while the backup runs; OK and Cancel are not part of
    // this set.
    for (QWidget* w :
         std::initializer_list<QWidget*>{SrcList, DstList, IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn}) {
        w->setEnabled(false);
    }
    BackupRequest request;
    for (int i = 0; i < n; ++i) {
        const QListWidgetItem* item = DstList->item(i);
        const std::string file = item->data(kFileNameRole).toString().toStdString();
        DebugPrintf("Item... %s %s\n", toAnsi(item->text()).c_str(), file.c_str());
        request.fileNames.push_back(file);
    }
    // Proposes an archive name made from the championship's name. When the operator cancels the
    // save dialog, no request is written, but the dialog is still accepted at the end.
    FileDialogRequest dialog{"Save Backup As ...", QString(), fromAnsi(DefaultArchiveName(championship_)),
                             "ZIP-Files|*.zip|all files|*", ".zip"};
    if (uiServices().saveFileDialog(dialog)) {
        request.home = getChampionship()->getChampHomePtr();
        bool found = false;
        // An abbreviation file that LocateFile does not find leaves the field empty, which
        // BackupRequest treats as none.
        const std::string abbreviations = LocateFile("ROLABBRV.XML", true, &found);
        request.abbreviationFile = found ? abbreviations : std::string();
        // ArchivePathFor appends ".zip" when the chosen name lacks it, whichever filter the
        // operator picked.
        request.archivePath = ArchivePathFor(dialog.fileName.toStdString());
        // One time point for the whole request, from which the backup's folder name inside the
        // archive is made.
        request.when = std::chrono::system_clock::now();
        const bool success = WriteBackup(request);
        ProgressBar1->setValue(n + 3);
        if (success) {
            uiServices().messageBox("Backup success!", "Information", MsgButtons::Ok, MsgIcon::Information);
        } else {
            uiServices().messageBox("Backup ended with errors!", "Error", MsgButtons::Ok, MsgIcon::Error);
        }
    }
    // Unlocks the lists again; setButtons then enables each arrow button from the current list
    // contents.
    SrcList->setEnabled(true);
    DstList->setEnabled(true);
    setButtons();
    DebugPrintf("TFrmDlgBackup::OKBtnClick ended\n");
    // Closes the dialog whether or not a backup was written.
    accept();
}
