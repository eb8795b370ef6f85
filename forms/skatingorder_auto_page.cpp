/*
 * Drives a part's group draw through one cModOrderAuto that every handler shares. The operator's
 * maximum reaches the model in applyMaxPerGroup. The group button has the model build groups and
 * writes their sizes into the twelve edits. readGroupSizes hands the edited sizes back and
 * compares their sum ("Is") with the count to be grouped ("Shld"); the dice then draws and fills
 * the Order column, and Save writes the model into the competition. Each step opens the next:
 * Group needs a valid maximum, Dice a valid grouping and Save a complete draw, and loadPart closes
 * all three again.
 */
#include "forms/skatingorder_auto_page.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

#include "forms/models/modordersource_competition.h"
#include "forms/models/skatingorder_rules.h"
#include "forms/skatingorder_common.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"

namespace {

// The largest maximum per group the page accepts, the same bound as TMaxTene.
constexpr int kMaxGroupSize = TMaxTene;

// A bold sum label at least as wide as four digits plus 8 pixels, so the Shld and Is counts keep
// their width as they change.
QLabel* sumLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance("0000") + 8);
    return label;
}

}  // namespace

// Builds the page top to bottom: the maximum row, the twelve size edits, the sums row with the
// dice, the read-only grid and Save.
TFrmSkatingOrdrAuto::TFrmSkatingOrdrAuto(QWidget* parent) : TDataPage("FrmSkatingOrdrAuto", parent) {
    Label1 = new QLabel("Max Number of Skaters per Group", this);
    Label1->setObjectName("Label1");
    MaskEdMaxPerGroup = makeDigitEdit(this, "MaskEdMaxPerGroup", 2);
    Label1->setBuddy(MaskEdMaxPerGroup);
    SpeedBttnGroup =
        makePictureButton(this, "SpeedBttnGroup", QStyle::SP_FileDialogListView, "Build the groups");
    Label2 = new QLabel("Number of Skaters per Group", this);
    Label2->setObjectName("Label2");
    // All twelve edits report to the same slot, which rereads every edit, so it does not matter
    // which one finished.
    for (int g = 0; g < kGroupEdits; ++g) {
        QLineEdit* edit = makeDigitEdit(this, QString("MaskEdSkPerGrp%1").arg(g + 1), 2);
        MaskEdSkPerGrp.append(edit);
        connect(edit, &QLineEdit::editingFinished, this,
                guarded(this, &TFrmSkatingOrdrAuto::MaskEdSkPerGrpExit));
    }
    Label3 = new QLabel("Skaters", this);
    Label3->setObjectName("Label3");
    LblSoll = sumLabel(this, "LblSoll", "Shld");
    LblIst = sumLabel(this, "LblIst", "Is");
    SpeedBttnDice =
        makePictureButton(this, "SpeedBttnDice", QStyle::SP_BrowserReload, "Draw the skating order");

    // The grid only shows the draw: whole rows are selected and no cell can be edited.
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName("StringGrid1");
    setUpOrderGrid(StringGrid1, {"No.", "Name", "Nation", "Assoc.", "Order"}, {30, 230, 50, 50, 90});
    StringGrid1->setItemDelegate(new TOddRowDelegate(StringGrid1));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setFocusPolicy(Qt::ClickFocus);
    StringGrid1->setMinimumHeight(300);

    BitBtnSave =
        new QPushButton(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton), "Save", this);
    BitBtnSave->setObjectName("BitBtnSave");

    auto* maxRow = new QHBoxLayout;
    maxRow->addWidget(Label1);
    maxRow->addWidget(MaskEdMaxPerGroup);
    maxRow->addWidget(SpeedBttnGroup);
    maxRow->addStretch(1);
    auto* groups = new QHBoxLayout;
    for (QLineEdit* edit : MaskEdSkPerGrp) {
        groups->addWidget(edit);
    }
    groups->addStretch(1);
    auto* sums = new QHBoxLayout;
    sums->addWidget(Label3);
    sums->addWidget(LblSoll);
    sums->addWidget(LblIst);
    sums->addWidget(SpeedBttnDice);
    sums->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(BitBtnSave);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(maxRow);
    layout->addWidget(Label2);
    layout->addLayout(groups);
    layout->addLayout(sums);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(bottom);

    connect(MaskEdMaxPerGroup, &QLineEdit::editingFinished, this,
            guarded(this, &TFrmSkatingOrdrAuto::MaskEdMaxPerGroupExit));
    connect(SpeedBttnGroup, &QToolButton::clicked, this,
            guarded(this, &TFrmSkatingOrdrAuto::SpeedBttnGroupClick));
    connect(SpeedBttnDice, &QToolButton::clicked, this,
            guarded(this, &TFrmSkatingOrdrAuto::SpeedBttnDiceClick));
    connect(BitBtnSave, &QPushButton::clicked, this, guarded(this, &TFrmSkatingOrdrAuto::BitBtnSaveClick));
    setActiveControl(MaskEdMaxPerGroup);
    // All three actions start closed; loadPart and the handlers open them one after the other.
    SpeedBttnGroup->setEnabled(false);
    SpeedBttnDice->setEnabled(false);
    BitBtnSave->setEnabled(false);
}

// The index is checked here so a wrong one throws out_of_range instead of reaching QList's
// unchecked operator[].
QLineEdit* TFrmSkatingOrdrAuto::getGroupEdit(int index) const {
    if (index < 0 || index >= kGroupEdits) {
        throw std::out_of_range("Only 12 Groups are supported");
    }
    return MaskEdSkPerGrp[index];
}

void TFrmSkatingOrdrAuto::loadPart(int partNum) {
    _Competition* pComp = currentOrderCompetition();
    if (pComp == nullptr) {
        DebugPrintf("TFrmSkatingOrdrAuto::loadPart: no current competition\n");
        return;
    }
    // The model and the form are cleared before the load, so a load that fails leaves nothing of
    // the previous part on the page.
    modOrder.init();
    fillFormStatic();
    BitBtnSave->setEnabled(false);
    SpeedBttnGroup->setEnabled(false);
    SpeedBttnDice->setEnabled(false);
    try {
        CompetitionOrderSource source(pComp);
        modOrder.load(&source, partNum);
    } catch (const std::exception& e) {
        // A damaged header: the page stays empty and says why.
        modOrder.init();
        StringGrid1->setRowCount(0);
        showOrderStatus(QString::fromUtf8(e.what()));
        return;
    }
    fillFormDynamic();
    // SpeedBttnGroupClick uses option 0's count as the number to group, so with none of them
    // neither Group nor Dice has anything to do.
    if (modOrder.getCntSkaterOfOption(0) < 1) {
        SpeedBttnGroup->setEnabled(false);
        SpeedBttnDice->setEnabled(false);
        modOrder.drawGroups();  // nothing to draw: only its reason is wanted
        showOrderStatus(QString::fromStdString(modOrder.getLastError()));
    }
}

void TFrmSkatingOrdrAuto::fillFormStatic() {
    SpeedBttnDice->setEnabled(false);
    setSumColour(false);
    LblIst->setText("Is");
    for (QLineEdit* edit : MaskEdSkPerGrp) {
        const QSignalBlocker blocker(edit);
        edit->clear();
    }
}

void TFrmSkatingOrdrAuto::fillFormDynamic() {
    // The model's maximum is shown with the edit's signals blocked, and applyMaxPerGroup then
    // decides whether Group opens; a maximum of 0, for example, keeps it closed.
    const int maximum = modOrder.getMaxSkatersPerGroup();
    {
        const QSignalBlocker blocker(MaskEdMaxPerGroup);
        MaskEdMaxPerGroup->setText(QString::number(maximum));
    }
    applyMaxPerGroup(maximum);
    fillStringGrid(0);
    // Shld is set once per load from the model's count in groups; Is is updated by readGroupSizes.
    LblSoll->setText(QString::number(modOrder.getCntSkaterInGroups()));
}

// Lists the skaters of option listIndex; an index outside the options leaves the grid empty.
void TFrmSkatingOrdrAuto::fillStringGrid(int listIndex) {
    StringGrid1->setRowCount(0);
    if (listIndex < 0 || listIndex >= modOrder.getCntOptions()) {
        return;
    }
    const int rows = modOrder.getCntSkaterOfOption(listIndex);
    StringGrid1->setRowCount(rows);
    // The model numbers its rows from 1 and the grid from 0, so model row 1 goes into grid row 0.
    for (int row = 1; row <= rows; ++row) {
        const int comp = modOrder.getSkaterOfRow(row);
        char name[ORDER_NAME_LEN + 1] = {};
        char nation[NATION_LEN + 1] = {};
        char association[NATION_LEN + 1] = {};
        modOrder.getSkaterName(comp, name, sizeof name);
        modOrder.getSkaterNation(comp, nation, sizeof nation);
        modOrder.getSkaterAssociation(comp, association, sizeof association);
        setOrderCell(StringGrid1, row - 1, 0, QString::number(row));
        setOrderCell(StringGrid1, row - 1, 1, fromAnsi(name));
        setOrderCell(StringGrid1, row - 1, 2, fromAnsi(nation));
        setOrderCell(StringGrid1, row - 1, 3, fromAnsi(association));
    }
    // The Order column is written apart from the names so that the dice can refresh it alone.
    fillOrderColumn();
    if (rows > 0) {
        StringGrid1->setCurrentCell(0, 0);
        StringGrid1->scrollToTop();
    }
}

// Shows each row's start number from the model. A number outside 1..rows leaves the cell blank, as
// it does before any draw: with 10 rows a skater numbered 3 shows "3", and one numbered 0 shows
// nothing.
void TFrmSkatingOrdrAuto::fillOrderColumn() {
    const int rows = StringGrid1->rowCount();
    for (int row = 1; row <= rows; ++row) {
        const int number = modOrder.getStartNumber(modOrder.getSkaterOfRow(row));
        setOrderCell(StringGrid1, row - 1, kOrderColumn,
                     number >= 1 && number <= rows ? QString::number(number) : QString());
    }
}

// Passes a maximum in 1..kMaxGroupSize to the model and opens Group. With no skaters to group, or
// a value out of range (an empty edit reads as 0), Group closes and the model keeps its previous
// maximum.
void TFrmSkatingOrdrAuto::applyMaxPerGroup(int value) {
    if (modOrder.getCntSkaterOfOption(0) < 1 || value < 1 || value > kMaxGroupSize) {
        SpeedBttnGroup->setEnabled(false);
        return;
    }
    modOrder.setMaxSkatersPerGroup(value);
    SpeedBttnGroup->setEnabled(true);
}

// Both sums turn green when the model accepts the grouping and red otherwise.
void TFrmSkatingOrdrAuto::setSumColour(bool valid) {
    const QString style = valid ? "color: green" : "color: red";
    LblIst->setStyleSheet(style);
    LblSoll->setStyleSheet(style);
}

// Collects the sizes typed into the twelve edits, hands them to the model and answers whether the
// model accepts the grouping. Example: edits "6", "5", blank and "0" give sizes {6, 5}, and Is
// shows 11.
bool TFrmSkatingOrdrAuto::readGroupSizes() {
    std::vector<int> sizes;
    int sum = 0;
    for (QLineEdit* edit : MaskEdSkPerGrp) {
        if (edit->text().trimmed().isEmpty()) {
            continue;
        }
        const int value = orderNumberOf(edit->text());
        if (value > 0) {
            sizes.push_back(value);  // blank and zero edits make no empty group
        }
        sum += value;
    }
    // When every edit is blank or zero, no sizes are passed and the model keeps the ones it had.
    if (!sizes.empty()) {
        modOrder.setGroupSizes(sizes);
    }
    LblIst->setText(QString::number(sum));
    const bool valid = modOrder.isGroupingValid();
    SpeedBttnDice->setEnabled(valid);
    setSumColour(valid);
    return valid;
}

void TFrmSkatingOrdrAuto::MaskEdMaxPerGroupExit() {
    applyMaxPerGroup(orderNumberOf(MaskEdMaxPerGroup->text()));
}

void TFrmSkatingOrdrAuto::SpeedBttnGroupClick() {
    // The edit is read again here and checked as in applyMaxPerGroup, with the count to group also
    // limited to TMaxTene; out of range, the click does nothing.
    const int maximum = orderNumberOf(MaskEdMaxPerGroup->text());
    const int toGroup = modOrder.getCntSkaterOfOption(0);
    if (maximum < 1 || maximum > kMaxGroupSize || toGroup < 1 || toGroup > TMaxTene) {
        return;
    }
    modOrder.setMaxSkatersPerGroup(maximum);
    modOrder.buildGroups();
    // The first getCntGroups edits get the built sizes and the rest are blanked, with each edit's
    // signals blocked while it is written.
    for (int g = 0; g < kGroupEdits; ++g) {
        const QSignalBlocker blocker(MaskEdSkPerGrp[g]);
        MaskEdSkPerGrp[g]->setText(g < modOrder.getCntGroups() ? QString::number(modOrder.getGroupSize(g))
                                                               : QString());
    }
    // Reading the edits back sets Is, the colours and Dice from the sizes just built, exactly as a
    // typed change would.
    readGroupSizes();
}

void TFrmSkatingOrdrAuto::MaskEdSkPerGrpExit() {
    SpeedBttnDice->setEnabled(readGroupSizes());
}

void TFrmSkatingOrdrAuto::SpeedBttnDiceClick() {
    // A failed draw puts its reason in the status line; the Order column is refreshed either way
    // and shows whatever positions the model holds.
    const bool drawn = modOrder.drawGroups();
    if (!drawn) {
        showOrderStatus(QString::fromStdString(modOrder.getLastError()));
    }
    fillOrderColumn();
    // Save opens only when the draw succeeded and the model reports the order complete.
    BitBtnSave->setEnabled(drawn && modOrder.isComplete());
}

void TFrmSkatingOrdrAuto::BitBtnSaveClick() {
    if (!saveOrderModel(modOrder)) {
        return;  // incomplete, or the file could not be written: Save stays as it is
    }
    // After a successful save the cursor goes to the first row's Order column, and Save stays
    // closed until the next draw.
    if (StringGrid1->rowCount() > 0) {
        StringGrid1->setCurrentCell(0, kOrderColumn);
    }
    BitBtnSave->setEnabled(false);
}

// The page can be chosen only when the competition has both its header and its competitor records
// and canDrawPartByGroups allows a group draw for this part.
bool TTVHFrmSkatingOrderAuto::canSelect() {
    const OrderRecords records = currentOrderRecords();
    return records.pKda != nullptr && records.pTene != nullptr &&
           canDrawPartByGroups(records.pKda, records.pTene, iPartNum);
}
