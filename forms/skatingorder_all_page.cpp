/*
 * Draws one part's skating order for all competitors: a part box, three option boxes, a nation
 * grid and a skater grid each with a drawn-order column, buttons to redraw each, and Save. All
 * draw state lives in the cModOrderAutoAll model; the page loads it from the current competition,
 * passes option changes to it, runs its draws and copies the results into the grids. Calls must
 * follow an order: a part is selected and its nations collected before the tables are filled and
 * drawn, and Save is enabled only after a skater draw that succeeds and leaves the model complete.
 * The tree-view handler reloads the competition before the page is shown, and offers the page only
 * when canDrawWholeCompetition accepts it.
 */
#include "forms/skatingorder_all_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include "forms/models/modordersource_competition.h"
#include "forms/models/skatingorder_rules.h"
#include "forms/skatingorder_common.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"

namespace {

// Indices of the "Order" column: the third of the nation grid and the fifth of the skater grid, as
// the constructor builds them.
constexpr int kNationOrderColumn = 2;
constexpr int kSkaterOrderColumn = 4;

// A zero position means not drawn yet and shows as an empty cell: 0 gives "", 3 gives "3".
QString numberOrEmpty(int number) {
    return number != 0 ? QString::number(number) : QString();
}

// Both grids are read-only lists with single, whole-row selection.
QTableWidget* makeListGrid(QWidget* parent, const char* name, const QStringList& headers,
                           const QList<int>& widths) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(name);
    setUpOrderGrid(grid, headers, widths);
    grid->setItemDelegate(new TOddRowDelegate(grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setMinimumHeight(300);
    return grid;
}

}  // namespace

TFrmSkatingOrderAllAuto::TFrmSkatingOrderAllAuto(QWidget* parent)
    : TDataPage("FrmSkatingOrderAllAuto", parent) {
    setWindowTitle("FrmSkatingOrderAllAuto");
    Label2 = new QLabel("Select competition part like figure, short or free", this);
    Label2->setObjectName("Label2");
    ComboBxPart = new QComboBox(this);
    ComboBxPart->setObjectName("ComboBxPart");
    ComboBxPart->setMinimumContentsLength(28);
    Label2->setBuddy(ComboBxPart);
    Label1 = new QLabel("Options", this);
    Label1->setObjectName("Label1");
    ChkBx1UsePreselectedSkaters = new QCheckBox("Draw with preselected skaters", this);
    ChkBx1UsePreselectedSkaters->setObjectName("ChkBx1UsePreselectedSkaters");
    ChkBx1UsePreselectedSkaters->setToolTip("Do you need help?");
    ChkBx2WithPredraw = new QCheckBox("Use predraw by nation/association", this);
    ChkBx2WithPredraw->setObjectName("ChkBx2WithPredraw");
    ChkBx3UseTopGroup = new QCheckBox("Use Top Group", this);
    ChkBx3UseTopGroup->setObjectName("ChkBx3UseTopGroup");

    StringGrid1Nation = makeListGrid(this, "StringGrid1Nation", {"No.", "Nation", "Order"}, {30, 100, 50});
    SpeedBttnDiceNation = makePictureButton(this, "SpeedBttnDiceNation", QStyle::SP_BrowserReload,
                                            "Draw the order of the nations again");
    StringGrid2Skaters = makeListGrid(this, "StringGrid2Skaters",
                                      {"No.", "Name", "Nation", "Assoc.", "Order"}, {30, 230, 50, 50, 90});
    // The skater grid takes focus only from a click, not from Tab.
    StringGrid2Skaters->setFocusPolicy(Qt::ClickFocus);
    SpeedBttnDiceSkater = makePictureButton(this, "SpeedBttnDiceSkater", QStyle::SP_BrowserReload,
                                            "Draw the skating order again");
    BitBtnSave =
        new QPushButton(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton), "Save", this);
    BitBtnSave->setObjectName("BitBtnSave");

    auto* partRow = new QHBoxLayout;
    partRow->addWidget(Label2);
    partRow->addWidget(ComboBxPart);
    partRow->addStretch(1);
    auto* options = new QHBoxLayout;
    options->addWidget(Label1);
    options->addWidget(ChkBx1UsePreselectedSkaters);
    options->addWidget(ChkBx2WithPredraw);
    options->addWidget(ChkBx3UseTopGroup);
    options->addStretch(1);
    auto* grids = new QGridLayout;
    grids->addWidget(StringGrid1Nation, 0, 0);
    grids->addWidget(StringGrid2Skaters, 0, 1);
    grids->addWidget(SpeedBttnDiceNation, 1, 0, Qt::AlignLeft);
    grids->addWidget(SpeedBttnDiceSkater, 1, 1, Qt::AlignLeft);
    grids->setColumnStretch(1, 1);
    grids->setRowStretch(0, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(BitBtnSave);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(partRow);
    layout->addLayout(options);
    layout->addLayout(grids, 1);
    layout->addLayout(bottom);

    connect(ComboBxPart, &QComboBox::activated, this,
            guarded(this, &TFrmSkatingOrderAllAuto::ComboBxPartChange));
    // Option changes go straight to the model without a redraw; they take effect on the next draw.
    connect(ChkBx1UsePreselectedSkaters, &QCheckBox::toggled, this,
            [this](bool on) { slotGuard([&] { modOrder.setUsePreselectedSkaters(on); }); });
    connect(ChkBx3UseTopGroup, &QCheckBox::toggled, this,
            [this](bool on) { slotGuard([&] { modOrder.setUseTopGroup(on); }); });
    // The predraw box also switches the nation redraw button, because the drawn nation order
    // serves only the predraw.
    connect(ChkBx2WithPredraw, &QCheckBox::toggled, this, [this](bool on) {
        slotGuard([&] {
            modOrder.setWithPredraw(on);
            SpeedBttnDiceNation->setEnabled(on);
        });
    });
    connect(SpeedBttnDiceNation, &QToolButton::clicked, this,
            guarded(this, &TFrmSkatingOrderAllAuto::SpeedBttnDiceNationClick));
    connect(SpeedBttnDiceSkater, &QToolButton::clicked, this,
            guarded(this, &TFrmSkatingOrderAllAuto::SpeedBttnDiceSkaterClick));
    connect(BitBtnSave, &QPushButton::clicked, this,
            guarded(this, &TFrmSkatingOrderAllAuto::BitBtnSaveClick));
    setActiveControl(ComboBxPart);
    // Nothing can be drawn or saved before a part is chosen.
    SpeedBttnDiceNation->setEnabled(false);
    SpeedBttnDiceSkater->setEnabled(false);
    BitBtnSave->setEnabled(false);
}

void TFrmSkatingOrderAllAuto::loadCompetition() {
    _Competition* pComp = currentOrderCompetition();
    // Without a current competition, the model and the page keep what they had.
    if (pComp == nullptr) {
        DebugPrintf("TFrmSkatingOrderAllAuto::loadCompetition: no current competition\n");
        return;
    }
    CompetitionOrderSource source(pComp);
    modOrder.load(&source);
    fillFormStatic();
}

void TFrmSkatingOrderAllAuto::fillFormStatic() {
    {
        // Only parts the model reports as present are listed, so a box index need not match the
        // model's part index; ComboBxPartChange therefore looks parts up by title. Index -1 leaves
        // no part chosen.
        const QSignalBlocker blocker(ComboBxPart);
        ComboBxPart->clear();
        for (int part = 0; part < modOrder.getCntParts(); ++part) {
            char title[ORDER_NAME_LEN + 1] = {};
            byte present = 0;
            modOrder.getPartItem(part, title, &present);
            if (present != 0) {
                ComboBxPart->addItem(fromAnsi(title));
            }
        }
        ComboBxPart->setCurrentIndex(-1);
    }
    const std::pair<QCheckBox*, bool> boxes[] = {
        {ChkBx1UsePreselectedSkaters, modOrder.getUsePreselectedSkaters()},
        {ChkBx2WithPredraw, modOrder.getWithPredraw()},
        {ChkBx3UseTopGroup, modOrder.getUseTopGroup()},
    };
    for (const auto& [box, checked] : boxes) {
        // Blocked so setting the boxes from the model does not run the toggled handlers, which
        // would write the same values back and switch the nation redraw button.
        const QSignalBlocker blocker(box);
        box->setChecked(checked);
    }
    // A reload discards any draw shown: both grids are emptied and every action button is switched
    // off.
    BitBtnSave->setEnabled(false);
    SpeedBttnDiceNation->setEnabled(false);
    SpeedBttnDiceSkater->setEnabled(false);
    StringGrid1Nation->setRowCount(0);
    StringGrid2Skaters->setRowCount(0);
}

void TFrmSkatingOrderAllAuto::ComboBxPartChange() {
    // A title the model cannot find leaves the selection, grids and buttons unchanged.
    const int part = modOrder.findPart(toAnsi(ComboBxPart->currentText()).c_str());
    if (part < 0) {
        DebugPrintf("TFrmSkatingOrderAllAuto::ComboBxPartChange: part not found %s\n",
                    ComboBxPart->currentText().toUtf8().constData());
        return;
    }
    modOrder.setSelectedPart(part);
    modOrder.collectNations();
    fillTableNations();
    fillTableSkaters();
    SpeedBttnDiceNation->setEnabled(modOrder.getWithPredraw());
    SpeedBttnDiceSkater->setEnabled(true);
    // Both draws always run. drawSkaters() is written before && so a failed nation draw cannot
    // skip it, and drawn ends up true only when both succeed.
    bool drawn = drawNations();
    // The order columns are refilled after each draw, so even a failed draw shows the numbers it
    // did assign.
    fillOrderOfTableNations();
    drawn = drawSkaters() && drawn;
    fillOrderOfTableSkaters();
    BitBtnSave->setEnabled(drawn && modOrder.isComplete());
}

// Calls the given model draw through a member pointer. A false result is reported with the model's
// last error and a thrown exception with its message; in either case the result is false.
bool TFrmSkatingOrderAllAuto::runDraw(bool (cModOrderAutoAll::*draw)()) {
    bool drawn = false;
    try {
        drawn = (modOrder.*draw)();
        if (!drawn) {
            showOrderStatus(QString::fromStdString(modOrder.getLastError()));
        }
    } catch (const std::exception& e) {
        // A damaged top-team level: the draw stops, its numbers stay incomplete.
        showOrderStatus(QString::fromUtf8(e.what()));
    }
    return drawn;
}

bool TFrmSkatingOrderAllAuto::drawNations() {
    return runDraw(&cModOrderAutoAll::drawNations);
}

bool TFrmSkatingOrderAllAuto::drawSkaters() {
    return runDraw(&cModOrderAutoAll::drawOrderOfSkaters);
}

void TFrmSkatingOrderAllAuto::fillTableNations() {
    const int count = modOrder.getCntNations();
    StringGrid1Nation->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        char code[NATION_LEN + 1] = {};
        // Only the code is wanted here, so no position pointer is passed; fillOrderOfTableNations
        // fills the order column.
        modOrder.getNationItem(i, code, sizeof code, nullptr);
        setOrderCell(StringGrid1Nation, i, 0, QString::number(i + 1));
        setOrderCell(StringGrid1Nation, i, 1, fromAnsi(code));
    }
    fillOrderOfTableNations();
}

void TFrmSkatingOrderAllAuto::fillTableSkaters() {
    const int count = modOrder.getCntSkater();
    StringGrid2Skaters->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        char name[ORDER_NAME_LEN + 1] = {};
        char nation[NATION_LEN + 1] = {};
        char association[NATION_LEN + 1] = {};
        modOrder.getSkaterItem(i, name, sizeof name, nullptr);
        modOrder.getSkaterNation(i, nation, sizeof nation);
        modOrder.getSkaterAssociation(i, association, sizeof association);
        setOrderCell(StringGrid2Skaters, i, 0, QString::number(i + 1));
        setOrderCell(StringGrid2Skaters, i, 1, fromAnsi(name));
        setOrderCell(StringGrid2Skaters, i, 2, fromAnsi(nation));
        setOrderCell(StringGrid2Skaters, i, 3, fromAnsi(association));
    }
    fillOrderOfTableSkaters();
}

void TFrmSkatingOrderAllAuto::fillOrderOfTableNations() {
    // Bounded by both the grid's rows and the model's count, so a grid shorter than the model is
    // filled only as far as its rows go.
    for (int i = 0; i < StringGrid1Nation->rowCount() && i < modOrder.getCntNations(); ++i) {
        int position = 0;
        char code[NATION_LEN + 1] = {};
        modOrder.getNationItem(i, code, sizeof code, &position);
        setOrderCell(StringGrid1Nation, i, kNationOrderColumn, numberOrEmpty(position));
    }
}

void TFrmSkatingOrderAllAuto::fillOrderOfTableSkaters() {
    for (int i = 0; i < StringGrid2Skaters->rowCount() && i < modOrder.getCntSkater(); ++i) {
        int drawn = 0;
        // No name buffer, only the drawn number.
        modOrder.getSkaterItem(i, nullptr, 0, &drawn);
        setOrderCell(StringGrid2Skaters, i, kSkaterOrderColumn, numberOrEmpty(drawn));
    }
}

void TFrmSkatingOrderAllAuto::SpeedBttnDiceNationClick() {
    drawNations();
    fillOrderOfTableNations();
}

void TFrmSkatingOrderAllAuto::SpeedBttnDiceSkaterClick() {
    const bool drawn = drawSkaters();
    fillOrderOfTableSkaters();
    // Save needs this redraw to succeed and the model to report the order complete.
    BitBtnSave->setEnabled(drawn && modOrder.isComplete());
}

void TFrmSkatingOrderAllAuto::BitBtnSaveClick() {
    if (!saveOrderModel(modOrder)) {
        return;  // incomplete, or the file could not be written: Save stays as it is
    }
    // After a successful save, Save stays off until the next part choice or skater redraw.
    BitBtnSave->setEnabled(false);
}

// The page is offered only when current records exist and the competition can be drawn as a whole.
bool TTVHFrmSkatingOrderAllAuto::canSelect() {
    const OrderRecords records = currentOrderRecords();
    return records.pKda != nullptr && canDrawWholeCompetition(records.pKda);
}
