/*
 * Lets the operator type each competitor's starting position into the Order column of a grid
 * sorted by one of the model's options. Each position is entered into the page's order model when
 * the cursor leaves its row, when Return, Enter, Up or Down is let go, or when the focus leaves
 * the grid. A refused cell keeps the cursor, and its reason appears under the grid and in the
 * status bar. Save opens once the model reports the order complete, and it writes the order into
 * the competition.
 */
#include "forms/skatingorder_page.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "forms/models/modordersource_competition.h"
#include "forms/models/skatingorder_rules.h"
#include "forms/skatingorder_common.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "ui/plainlabel.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"
#include "ui/uiservices.h"

namespace {

// The text a cell shows for position 0.
const char* const kDoesNotSkate = "<doesn't skate>";

// True for the container itself or any widget inside it, such as the grid's open editor; false for
// null.
bool isInside(const QWidget* widget, const QWidget* container) {
    return widget != nullptr && (widget == container || container->isAncestorOf(widget));
}

}  // namespace

TFrmSkatingOrder::TFrmSkatingOrder(QWidget* parent) : TDataPage("FrmSkatingOrder", parent) {
    Label1 = new QLabel("Sort list of competitors by", this);
    Label1->setObjectName("Label1");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setMinimumContentsLength(32);
    Label1->setBuddy(ComboBox1);
    SpeedButton1 =
        makePictureButton(this, "SpeedButton1", QStyle::SP_DialogResetButton, "Clear all positions");

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName("StringGrid1");
    setUpOrderGrid(StringGrid1, {"No.", "Name", "Nation", "Order"}, {30, 230, 50, 90});
    cellDelegate_ = new TOrderCellDelegate(StringGrid1, kOrderColumn);
    // The page filters the editors' events as well, so key releases inside an open editor reach
    // eventFilter and StringGrid1KeyUp.
    cellDelegate_->setEditorFilter(this);
    StringGrid1->setItemDelegate(cellDelegate_);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    // CurrentChanged opens the editor wherever the cursor lands, so a position can be typed right
    // after moving.
    StringGrid1->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    StringGrid1->setTabKeyNavigation(true);
    StringGrid1->setMinimumHeight(300);
    // Key releases on the grid itself reach eventFilter too.
    StringGrid1->installEventFilter(this);

    Label2 = newPlainLabel("Status", this);  // a status may name a competitor
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    BitBtnSave =
        new QPushButton(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton), "Save", this);
    BitBtnSave->setObjectName("BitBtnSave");

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(ComboBox1);
    top->addWidget(SpeedButton1);
    top->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label2, 1);
    bottom->addWidget(BitBtnSave);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(bottom);

    connect(ComboBox1, &QComboBox::activated, this, guarded(this, &TFrmSkatingOrder::ComboBox1Change));
    connect(SpeedButton1, &QToolButton::clicked, this, guarded(this, &TFrmSkatingOrder::SpeedButton1Click));
    connect(BitBtnSave, &QPushButton::clicked, this, guarded(this, &TFrmSkatingOrder::BitBtnSaveClick));
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int previousRow, int previousColumn) {
                slotGuard([&] { StringGrid1SelectCell(row, column, previousRow, previousColumn); });
            });
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Leaving the grid for another control of the program, not for the editor inside it.
        if (isInside(old, StringGrid1) && now != nullptr && !isInside(now, StringGrid1)) {
            slotGuard([&] { StringGrid1Exit(); });
        }
    });
    setActiveControl(StringGrid1);
    BitBtnSave->setEnabled(false);
}

TFrmSkatingOrder::~TFrmSkatingOrder() {
    // The widgets' own destructors move the focus; by then this page no longer exists to hear it.
    disconnect(focusWatch_);
}

// The model is reset before the load; the combo box and grid are then rebuilt from it, and Save
// stays closed until a complete order is entered.
void TFrmSkatingOrder::loadPart(int partNum) {
    _Competition* pComp = currentOrderCompetition();
    if (pComp == nullptr) {
        DebugPrintf("TFrmSkatingOrder::loadPart: no current competition\n");
        return;
    }
    CompetitionOrderSource source(pComp);
    modOrder.init();
    modOrder.load(&source, partNum);
    fillFormStatic();
    fillFormDynamic();
    BitBtnSave->setEnabled(false);
}

// The option titles are listed with the combo box's signals blocked; the first is chosen, or none
// when the model has no options.
void TFrmSkatingOrder::fillFormStatic() {
    {
        const QSignalBlocker blocker(ComboBox1);
        ComboBox1->clear();
        for (int a = 0; a < modOrder.getCntOptions(); ++a) {
            char title[ORDER_TITLE_LEN + 1] = {};
            modOrder.getOption(a, title, sizeof title);
            ComboBox1->addItem(fromAnsi(title));
        }
        ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    }
    setStatus(QString());
}

void TFrmSkatingOrder::fillFormDynamic() {
    fillStringGrid(ComboBox1->currentIndex());
}

// Signals are blocked while the grid is refilled, so the cursor moves this causes never reach
// StringGrid1SelectCell and never enter a cell of the old list. An index outside the options
// leaves the rows as they were.
void TFrmSkatingOrder::fillStringGrid(int listIndex) {
    const QSignalBlocker blocker(StringGrid1);
    if (listIndex >= 0 && listIndex < modOrder.getCntOptions()) {
        const int count = modOrder.getCntSkater();
        StringGrid1->setRowCount(count);
        for (int row = 1; row <= count; ++row) {
            const int comp = modOrder.getSkaterOfRow(row);
            char name[ORDER_NAME_LEN + 1] = {};
            char nation[NATION_LEN + 1] = {};
            QString position;
            // A competitor number outside 1..count leaves name and nation empty, and a start
            // number outside 1..count leaves the position blank.
            if (comp >= 1 && comp <= count) {
                modOrder.getSkaterName(comp, name, sizeof name);
                modOrder.getSkaterNation(comp, nation, sizeof nation);
                const int number = modOrder.getStartNumber(comp);
                if (number >= 1 && number <= count) {
                    position = QString::number(number);
                }
            }
            setOrderCell(StringGrid1, row - 1, 0, QString::number(row));
            setOrderCell(StringGrid1, row - 1, 1, fromAnsi(name));
            setOrderCell(StringGrid1, row - 1, 2, fromAnsi(nation));
            // Only the Order column is written as editable.
            setOrderCell(StringGrid1, row - 1, kOrderColumn, position, true);
        }
    }
    if (StringGrid1->rowCount() > 0) {
        StringGrid1->setCurrentCell(0, kOrderColumn);
        StringGrid1->scrollToTop();
    }
}

void TFrmSkatingOrder::setStatus(const QString& text) {
    Label2->setText(text);
    if (!text.isEmpty()) {
        showOrderStatus(text);
    }
}

// Enters one row's typed position into the model and answers whether it was taken. A row out of
// range or an empty cell counts as accepted, and nothing is entered.
bool TFrmSkatingOrder::saveStringGridCell(int row) {
    const int count = modOrder.getCntSkater();
    if (row < 0 || row >= count) {
        return true;
    }
    const QString text = orderCellText(StringGrid1, row, kOrderColumn);
    if (text.isEmpty()) {
        return true;  // nothing entered
    }
    const int number = orderNumberOf(text);
    // Example: with 8 competitors, a 9 typed in grid row 2 is refused with "Number 9 in row 3 must
    // be between 0 and 8!".
    if (number < 0 || number > count) {
        uiServices().errorBeep();
        setStatus(
            QString("Number %1 in row %2 must be between 0 and %3!").arg(number).arg(row + 1).arg(count));
        return false;
    }
    // Position 0 shows the mark; if the row is entered again, orderNumberOf reads the mark as 0.
    if (number == 0) {
        setOrderCell(StringGrid1, row, kOrderColumn, kDoesNotSkate, true);
    }
    // Grid rows count from 0 and model rows from 1.
    const int comp = modOrder.getSkaterOfRow(row + 1);
    int holder = 0;
    if (modOrder.CNLTryEnter(comp, number, &holder)) {
        return true;
    }
    // When CNLTryEnter refuses the number, a holder in 1..count is named from the competitor
    // records as the one doubling it; any other holder gives this general message.
    QString reason = "Unknown error while entering skating order";
    const tsTeilnehmer* pTene = currentOrderRecords().pTene;
    if (pTene != nullptr && holder >= 1 && holder <= count) {
        reason = QString("Number %1 is doubled by competitor %2")
                     .arg(number)
                     .arg(fromAnsiField(pTene[holder - 1].Names[0]));
    }
    setStatus(reason);
    uiServices().errorBeep();
    return false;
}

// Moves the cursor with the grid's signals blocked, so the move does not come back into
// StringGrid1SelectCell.
void TFrmSkatingOrder::moveTo(int row, int column) {
    const QSignalBlocker blocker(StringGrid1);
    StringGrid1->setCurrentCell(row, column);
}

// Keeps the cursor in the Order column and enters the position of the row just left. Example:
// clicking a name in row 5 while on row 2's position keeps the cursor on row 2; clicking it from
// another column puts the cursor on row 5's position.
void TFrmSkatingOrder::StringGrid1SelectCell(int row, int column, int previousRow, int previousColumn) {
    if (row < 0 || column < 0) {
        return;  // the grid was emptied
    }
    if (column != kOrderColumn) {
        // Only the positions can be typed: the cursor stays where it was.
        if (previousRow >= 0 && previousColumn == kOrderColumn) {
            moveTo(previousRow, previousColumn);
        } else {
            moveTo(row, kOrderColumn);
        }
        return;
    }
    // Only a change of row enters the previous cell; a refused cell takes the cursor back.
    if (previousColumn == kOrderColumn && previousRow >= 0 && previousRow != row) {
        if (!saveStringGridCell(previousRow)) {
            moveTo(previousRow, kOrderColumn);  // the refused cell keeps the cursor
        }
    }
    // Save follows the model's completeness on every move in the Order column, whether the cell
    // was taken or refused.
    BitBtnSave->setEnabled(modOrder.isComplete());
}

// Only Return, Enter, Up and Down enter a position; other keys just edit.
void TFrmSkatingOrder::StringGrid1KeyUp(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Up && key != Qt::Key_Down) {
        return;
    }
    // The open editor's text goes into the cell first, so the check below reads what was typed.
    cellDelegate_->flush(StringGrid1);
    const int row = StringGrid1->currentRow();
    if (row < 0 || row >= modOrder.getCntSkater()) {
        return;
    }
    // The row entered is the one the cursor is on when the key is let go.
    const bool accepted = saveStringGridCell(row);
    BitBtnSave->setEnabled(accepted && modOrder.isComplete());
}

// Runs when the focus leaves the grid and its editor for another control.
void TFrmSkatingOrder::StringGrid1Exit() {
    if (currentOrderCompetition() == nullptr) {
        DebugPrintf("TFrmSkatingOrder::StringGrid1Exit: [pComp == NULL] This should not happen!\n");
        return;
    }
    cellDelegate_->flush(StringGrid1);
    // The last position typed counts before the operator reaches for Save.
    const bool accepted = saveStringGridCell(StringGrid1->currentRow());
    BitBtnSave->setEnabled(accepted && modOrder.isComplete());
}

// Catches key releases from the grid and from every position editor; the event is always passed on
// to TDataPage and never swallowed here.
bool TFrmSkatingOrder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeated releases are skipped, so holding a key enters the position once.
        if (!key->isAutoRepeat()) {
            slotGuard([&] { StringGrid1KeyUp(key); });
        }
    }
    return TDataPage::eventFilter(watched, event);
}

// Each time the page appears, the cursor goes to the first position and its editor opens unless
// one is already open; the grid then takes the focus so typing can start at once.
void TFrmSkatingOrder::showEvent(QShowEvent* event) {
    TDataPage::showEvent(event);
    if (StringGrid1->rowCount() > 0) {
        moveTo(0, kOrderColumn);
        StringGrid1->scrollToTop();
        if (!cellDelegate_->isEditing()) {
            StringGrid1->edit(StringGrid1->currentIndex());
        }
    }
    StringGrid1->setFocus();
}

// The model is given the chosen option before the grid is rebuilt from it.
void TFrmSkatingOrder::ComboBox1Change() {
    const int index = ComboBox1->currentIndex();
    modOrder.setOption(index);
    fillStringGrid(index);
}

// Clears every position in the model and the grid, then puts the cursor on the first position.
void TFrmSkatingOrder::SpeedButton1Click() {
    modOrder.clearOrder();
    {
        // Signals are blocked while the cells are blanked.
        const QSignalBlocker blocker(StringGrid1);
        for (int row = 0; row < StringGrid1->rowCount(); ++row) {
            setOrderCell(StringGrid1, row, kOrderColumn, QString(), true);
        }
    }
    if (StringGrid1->rowCount() > 0) {
        moveTo(0, kOrderColumn);
    }
    StringGrid1->setFocus();
    setStatus(QString());
    // With nothing entered any more, Save closes.
    BitBtnSave->setEnabled(false);
}

// After a successful save, the cursor returns to the first position and Save closes until the next
// change.
void TFrmSkatingOrder::BitBtnSaveClick() {
    if (!saveOrderModel(modOrder)) {
        return;  // incomplete, or the file could not be written: Save stays as it is
    }
    if (StringGrid1->rowCount() > 0) {
        moveTo(0, kOrderColumn);
    }
    BitBtnSave->setEnabled(false);
}

void TTVHFrmSkatingOrder::doBefore() {
    form_->loadPart(iPartNum);
}

// A manual order needs the competition's header and canOrderPartManually's consent for this part;
// the competitor records are not checked here.
bool TTVHFrmSkatingOrder::canSelect() {
    const OrderRecords records = currentOrderRecords();
    return records.pKda != nullptr && canOrderPartManually(records.pKda, iPartNum);
}
