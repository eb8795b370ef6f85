#include "app/champfolderdialog.h"

#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/windowstyle.h"
#include "platform/sys/debug.h"
#include "platform/sys/folders.h"
#include "ui/slotguard.h"
#include "ui/uiservices.h"

namespace {
// The folder names "New Folder" tries, in order.
QString newFolderName(int attempt) {
    return attempt == 0 ? QStringLiteral("New Folder") : QStringLiteral("New Folder (%1)").arg(attempt);
}
}  // namespace

TFormChampFldrNewNew::TFormChampFldrNewNew(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormChampFldrNewNew"));
    setWindowTitle(QStringLiteral("Select Championship Folder"));
    resize(460, 560);

    auto* Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(41);

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setReadOnly(false);  // folders may be renamed in place
    model_->setRootPath(QStringLiteral("/"));

    StShellTreeView1 = new QTreeView(this);
    StShellTreeView1->setObjectName(QStringLiteral("StShellTreeView1"));
    StShellTreeView1->setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column) {
        StShellTreeView1->hideColumn(column);
    }
    StShellTreeView1->setHeaderHidden(true);
    StShellTreeView1->setIndentation(19);
    StShellTreeView1->setRootIsDecorated(false);
    StShellTreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    StShellTreeView1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    StShellTreeView1->setDragDropMode(QAbstractItemView::NoDragDrop);
    StShellTreeView1->setDragEnabled(false);
    StShellTreeView1->setAcceptDrops(false);
    StShellTreeView1->expand(model_->index(QStringLiteral("/")));
    // The folders above the selection are read in the background; once they are, the selection is
    // scrolled into view again, where the first scroll could not reach it yet.
    // Only folders on the way to the selection count, so browsing elsewhere is left alone; the scroll
    // waits for the model's sorting of the new rows.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        const QString selected = model_->filePath(StShellTreeView1->currentIndex());
        const QString prefix = loaded.endsWith(QLatin1Char('/')) ? loaded : loaded + QLatin1Char('/');
        if (!selected.isEmpty() && (selected == loaded || selected.startsWith(prefix))) {
            QTimer::singleShot(0, this, [this] {
                StShellTreeView1->scrollTo(StShellTreeView1->currentIndex(),
                                           QAbstractItemView::PositionAtCenter);
            });
        }
    });

    auto* Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(51);
    BitBtnNew = new QPushButton(QStringLiteral("New Folder"), Panel1);
    BitBtnNew->setObjectName(QStringLiteral("BitBtnNew"));
    BitBtnOk = new QPushButton(QStringLiteral("OK"), Panel1);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnOk->setDefault(true);
    BitBtnCancel = new QPushButton(QStringLiteral("Abort"), Panel1);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->addWidget(BitBtnNew);
    buttons->addStretch(1);
    buttons->addWidget(BitBtnOk);
    buttons->addWidget(BitBtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel2);
    layout->addWidget(StShellTreeView1, 1);
    layout->addWidget(Panel1);

    connect(BitBtnNew, &QPushButton::clicked, this, guarded(this, &TFormChampFldrNewNew::BitBtnNewClick));
    connect(BitBtnOk, &QPushButton::clicked, this, guarded(this, &TFormChampFldrNewNew::BitBtnOkClick));
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(mrAbort); });

    move(centredOnScreen(size()));
}

// The first show starts in the documents folder; later shows where the operator left the tree.
// Not at construction: the dialog is made at start-up, before a new user's documents folder exists.
void TFormChampFldrNewNew::showEvent(QShowEvent* event) {
    if (!shownBefore_ && !selectedItem().isValid()) {
        if (const auto documents = GetPersonalFolder()) {
            goToPath(QString::fromLocal8Bit(documents->c_str()));
        }
    }
    shownBefore_ = true;
    QDialog::showEvent(event);
}

QModelIndex TFormChampFldrNewNew::selectedItem() const {
    const QModelIndexList rows = StShellTreeView1->selectionModel()->selectedRows();
    return rows.isEmpty() ? QModelIndex() : rows.first();
}

void TFormChampFldrNewNew::goToPath(const QString& path) {
    const QModelIndex index = model_->index(path);
    if (!index.isValid()) {
        return;
    }
    StShellTreeView1->setCurrentIndex(index);
    StShellTreeView1->scrollTo(index, QAbstractItemView::PositionAtCenter);  // opens the folders above it
}

QString TFormChampFldrNewNew::getDirectory() const {
    const QModelIndex item = selectedItem();
    const QString path = item.isValid() ? model_->filePath(item) : QString();
    if (item.isValid() && model_->isDir(item)) {
        DebugPrintf("TFormSelChampFolder::getDirectory: %s\n", path.toLocal8Bit().constData());
        return path;
    }
    DebugPrintf("TFormSelChampFolder::getDirectory: No filesystem folder%s\n",
                path.toLocal8Bit().constData());
    return QString();
}

void TFormChampFldrNewNew::BitBtnNewClick() {
    const QModelIndex parent = selectedItem();
    if (!parent.isValid()) {
        uiServices().messageBox(QStringLiteral("Please select the parent folder first"),
                                QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    // The model writes the folder and lists it at once, so no refresh is needed to select it.
    QModelIndex created;
    for (int attempt = 0; attempt < 10 && !created.isValid(); ++attempt) {
        created = model_->mkdir(parent, newFolderName(attempt));
    }
    if (created.isValid()) {
        goToPath(model_->filePath(created));
        // The next thing an operator does is name it (F2) or choose it: both happen in the tree.
        StShellTreeView1->setFocus(Qt::OtherFocusReason);
    }
}

void TFormChampFldrNewNew::BitBtnOkClick() {
    const QModelIndex item = selectedItem();
    if (!item.isValid()) {
        uiServices().messageBox(QStringLiteral("No folder has been selected"), QStringLiteral("Error"),
                                MsgButtons::Ok, MsgIcon::Error);
        done(mrAbort);
        return;
    }
    const QByteArray path = model_->filePath(item).toLocal8Bit();
    if (model_->isDir(item)) {
        DebugPrintf("TFormSelChampFolder::BitBtnOKClick: %s\n", path.constData());
    } else {
        DebugPrintf("TFormSelChampFolder::BitBtnOKClick: No filesystem folder%s\n", path.constData());
    }
    done(mrOk);
}
