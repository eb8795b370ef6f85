/*
 * Helpers the order pages call to reach the current competition and its records, the status line
 * and numbers typed as text, and to build their edits, buttons and grids. Cells are written
 * through setOrderCell, which reuses an existing item. Positions are typed in a TOrderCellDelegate
 * editor; the delegate remembers the last editor it opened so that flush can write its text back
 * on demand.
 */
#include "forms/skatingorder_common.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

#include "model/competition/championship.h"
#include "platform/sys/debug.h"
#include "ui/appshell.h"

// pComp starts null, so null is returned unless getCurrentCompetition fills it in.
_Competition* currentOrderCompetition() {
    _Competition* pComp = nullptr;
    getChampionship()->getCurrentCompetition(&pComp);
    return pComp;
}

// Both pointers stay null when there is no current competition.
OrderRecords currentOrderRecords() {
    OrderRecords records;
    if (_Competition* pComp = currentOrderCompetition()) {
        pComp->getKDA(&records.pKda);
        pComp->getCompetitorList(&records.pTene);
    }
    return records;
}

// The text is always traced; the status bar gets it only when an application shell exists.
void showOrderStatus(const QString& text) {
    DebugPrintf("skating order status: %s\n", text.toUtf8().constData());
    if (TApplicationShell* shell = applicationShell()) {
        shell->setStatusText(text);
    }
}

// Examples: "12" gives 12 and " 7 " gives 7, while "" and "ab" give 0, so a blank edit and a typed
// 0 read alike.
int orderNumberOf(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// The validator "[0-9]{0,maxDigits}" also accepts an empty text, so an edit can be cleared.
QLineEdit* makeDigitEdit(QWidget* parent, const QString& name, int maxDigits) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxDigits);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QString("[0-9]{0,%1}").arg(maxDigits)), edit));
    // The width fits two digits more than allowed, plus 12 pixels; for maxDigits 2 that is the
    // width of "0000" plus 12.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(maxDigits + 2, QChar('0'))) + 12);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QToolButton* makePictureButton(QWidget* parent, const QString& name, int standardPixmap, const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(QApplication::style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardPixmap)));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    return button;
}

// There may be fewer widths than headers; only the first widths.size() columns get a set width.
void setUpOrderGrid(QTableWidget* grid, const QStringList& headers, const QList<int>& widths) {
    grid->setColumnCount(static_cast<int>(headers.size()));
    grid->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < widths.size(); ++c) {
        grid->setColumnWidth(c, widths[c]);
    }
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setWordWrap(false);
    // The minimum width fits all the given columns, the frame on both sides, 4 pixels and a
    // vertical scroll bar; for widths {30, 230, 50, 90} that is 400 pixels plus frame, 4 and
    // scroll bar.
    int width = 2 * grid->frameWidth() + 4;
    for (int w : widths) {
        width += w;
    }
    grid->setMinimumWidth(width + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    grid->setRowCount(0);
}

// The flags are set again on every call, so whether a cell can be edited follows its last write.
void setOrderCell(QTableWidget* grid, int row, int column, const QString& text, bool editable) {
    QTableWidgetItem* item = grid->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable) {
        flags |= Qt::ItemIsEditable;
    }
    item->setFlags(flags);
    item->setText(text);
}

QString orderCellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item != nullptr ? item->text() : QString();
}

TOrderCellDelegate::TOrderCellDelegate(QObject* parent, int plainColumnsFrom)
    : TOddRowDelegate(parent, 1, plainColumnsFrom) {}

// Each editor is a frameless two-digit edit that fills its cell; the delegate keeps it and its
// index so that flush can write it back later.
QWidget* TOrderCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                          const QModelIndex& index) const {
    QLineEdit* edit = makeDigitEdit(parent, "OrderCellEditor", 2);
    edit->setMinimumWidth(0);
    edit->setMaximumWidth(QWIDGETSIZE_MAX);
    edit->setAlignment(Qt::AlignLeft);
    edit->setFrame(false);
    if (editorFilter_ != nullptr) {
        edit->installEventFilter(editorFilter_);
    }
    editor_ = edit;
    editorIndex_ = index;
    return edit;
}

// A cell holding no number opens empty, and the modified flag is reset so that an untouched editor
// writes nothing.
void TOrderCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* edit = static_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::DisplayRole).toString();
    bool number = false;
    text.toInt(&number);
    edit->setText(number ? text : QString());
    edit->setModified(false);
}

void TOrderCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
    auto* edit = static_cast<QLineEdit*>(editor);
    if (edit->isModified()) {
        model->setData(index, edit->text(), Qt::EditRole);
        // Resetting the flag means a flush followed by Qt's own commit of the same editor writes
        // the text only once.
        edit->setModified(false);
    }
}

// editor_ is a QPointer, so it turns null once the editor is deleted.
bool TOrderCellDelegate::isEditing() const {
    return editor_ != nullptr && !editor_->isHidden();
}

// Does nothing when no editor was created, the editor was deleted, or its cell's index no longer
// exists.
void TOrderCellDelegate::flush(QTableWidget* grid) {
    if (editor_ != nullptr && editorIndex_.isValid()) {
        setModelData(editor_, grid->model(), editorIndex_);
    }
}
