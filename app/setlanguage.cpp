/*
 * Builds the message texts page: a language combo box, a grid with a text number, the default text
 * and the chosen language's text in each row, a status label and a disabled Save button.
 * TTVHFrmSetLanguage::doBefore calls loadForm. loadForm runs fillFormStatic (headers, column
 * sizes, combo items) and then fillFormDynamic (first language selected, grid filled), and leaves
 * Save disabled. Changing the combo refills the grid unless filling_ marks the change as the
 * page's own. Moves between cells only write debug traces.
 */
#include "app/setlanguage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/text/rolstores.h"
#include "platform/sys/debug.h"
#include "ui/griddelegate.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"

namespace {
// The column of the chosen language's texts. It is the only column whose items are editable, it is
// passed to the row delegate, and the cell traces check it.
constexpr int kTextColumn = 2;
// The rows' default and minimum height in pixels, so rows never shrink below it.
constexpr int kRowHeight = 18;

// highest starts at 0, so a store that does not write it counts as having no texts.
unsigned highestOf(const toStrStore& store) {
    unsigned highest = 0;
    store.GetHighestIndex(&highest);
    return highest;
}

// An index above the slot count gives an empty cell without reading the store. With 300 slots,
// index 300 is read and index 301 shows blank.
QString textOf(const toStrStore& store, unsigned index) {
    if (index > store.GetSlotCount()) {
        return {};
    }
    char buffer[1024];
    store.GetString(index, buffer, sizeof buffer);
    return fromAnsi(buffer);
}

QTableWidgetItem* readOnlyItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // The number and the default text are for reading only and never take the cursor.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}
}  // namespace

TFrmSetLanguage::TFrmSetLanguage() : TDataPage("FrmSetLanguage") {
    LblLanguage = new QLabel("Select language table to view", this);
    LblLanguage->setObjectName("LblLanguage");
    ComboLanguage = new QComboBox(this);
    ComboLanguage->setObjectName("ComboLanguage");
    ComboLanguage->setMinimumWidth(180);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    StringGridStrings = new QTableWidget(this);
    StringGridStrings->setObjectName("StringGridStrings");
    StringGridStrings->setColumnCount(3);
    StringGridStrings->verticalHeader()->setVisible(false);
    StringGridStrings->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGridStrings->verticalHeader()->setMinimumSectionSize(kRowHeight);
    StringGridStrings->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridStrings->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any trigger starts editing, but only the language cells can be edited: readOnlyItem leaves
    // out ItemIsEditable and ItemIsSelectable.
    StringGridStrings->setEditTriggers(QAbstractItemView::AllEditTriggers);
    StringGridStrings->setTabKeyNavigation(true);
    StringGridStrings->setItemDelegate(new TOddRowDelegate(StringGridStrings, 1, kTextColumn));
    StringGridStrings->horizontalHeader()->setStretchLastSection(true);
    LblStatus = new QLabel(this);
    LblStatus->setObjectName("LblStatus");
    BitBtnSave = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), "Save", this);
    BitBtnSave->setObjectName("BitBtnSave");
    // Save starts disabled, and loadForm disables it again after each load.
    BitBtnSave->setEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(LblLanguage);
    top->addWidget(ComboLanguage);
    top->addWidget(SpeedButton1);
    top->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LblStatus, 1);
    bottom->addWidget(BitBtnSave);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(StringGridStrings, 1);
    layout->addLayout(bottom);
    setMinimumSize(480, 320);
    setActiveControl(StringGridStrings);

    // filling_ is set while the page itself clears, refills or resets the combo, so those index
    // changes do not refill the grid. fillFormDynamic fills the grid once, directly.
    connect(ComboLanguage, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) {
            slotGuard([this] { ComboLanguageChange(); });
        }
    });
    // Qt gives the row before the column, and the current cell before the previous one; the
    // handler takes the column first, so the arguments are reordered here.
    connect(StringGridStrings, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int previousRow, int previousColumn) {
                slotGuard([&] { StringGridStringsSelectCell(column, row, previousColumn, previousRow); });
            });
}

void TFrmSetLanguage::loadForm() {
    // Static setup comes first, then the texts. Save is left disabled whatever was typed before.
    fillFormStatic();
    fillFormDynamic();
    BitBtnSave->setEnabled(false);
}

void TFrmSetLanguage::fillFormStatic() {
    StringGridStrings->setColumnCount(3);
    StringGridStrings->setHorizontalHeaderLabels({"No.", "Default Title/Message", "Title/Message"});
    // Starting widths only: columns 1 and 2 switch to Stretch below, so only the 40-px number
    // column keeps its width.
    StringGridStrings->setColumnWidth(0, 40);
    StringGridStrings->setColumnWidth(1, 260);
    StringGridStrings->setColumnWidth(2, 260);
    // The two texts share what the page has to spare: a long default title is read as often as the
    // language's own.
    for (int column : {1, 2}) {
        StringGridStrings->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    }
    // The grid fills the page in whole rows through its layout; nothing to trim by hand.
    DebugPrintf("TFrmSetLanguage::fillFormStatic height of string grid to correct %d\n", 0);
    fillComboBox();
    LblStatus->clear();
    // rows_ stays 0 until fillStringGrid counts the texts.
    rows_ = 0;
}

void TFrmSetLanguage::fillFormDynamic() {
    DebugPrintf("TTVHFrmSSetLanguage::___: \n");
    fillComboBox();
    filling_ = true;
    // Each load starts on First Language without calling ComboLanguageChange, and fillStringGrid
    // follows directly.
    ComboLanguage->setCurrentIndex(0);
    filling_ = false;
    fillStringGrid();
}

void TFrmSetLanguage::fillComboBox() {
    DebugPrintf("TTVHFrmSSetLanguage::___: \n");
    filling_ = true;
    ComboLanguage->clear();
    ComboLanguage->addItems({"First Language", "Second Language"});
    filling_ = false;
}

void TFrmSetLanguage::fillStringGrid() {
    DebugPrintf("TTVHFrmSSetLanguage::___: \n");
    // The row count is the highest index over all three stores, so no store's text is cut off.
    // Highest indices of 120, 118 and 0 give 120 rows.
    const unsigned n = std::max({highestOf(DefaultReportTexts), highestOf(FirstLanguageReportTexts),
                                 highestOf(SecondLanguageReportTexts)});
    rows_ = static_cast<int>(n);
    const toStrStore* language = nullptr;
    // The store is chosen by the combo text. Any other text leaves language null, and the third
    // column stays empty.
    if (ComboLanguage->currentText() == "First Language") {
        language = &FirstLanguageReportTexts;
    } else if (ComboLanguage->currentText() == "Second Language") {
        language = &SecondLanguageReportTexts;
    }
    // Blocking signals keeps the refill from emitting currentCellChanged and its traces.
    const QSignalBlocker blocker(StringGridStrings);
    StringGridStrings->clearContents();
    StringGridStrings->setRowCount(rows_);
    // Text numbers start at 1, so number i goes to row i−1.
    for (unsigned i = 1; i <= n; ++i) {
        const int row = static_cast<int>(i) - 1;
        StringGridStrings->setItem(row, 0, readOnlyItem(QString::number(i)));
        StringGridStrings->setItem(row, 1, readOnlyItem(textOf(DefaultReportTexts, i)));
        StringGridStrings->setItem(
            row, 2, new QTableWidgetItem(language != nullptr ? textOf(*language, i) : QString()));
    }
}

void TFrmSetLanguage::ComboLanguageChange() {
    fillStringGrid();
}

void TFrmSetLanguage::StringGridStringsSelectCell(int column, int row, int previousColumn, int previousRow) {
    // Grid rows count from 1 below the header, as the traces always have.
    DebugPrintf("TFrmSetLanguage::StringGridStringsSelectCell: current %d %d new %d %d\n", previousColumn,
                previousRow + 1, column, row + 1);
    // This extra trace fires only when the cursor stays in the language column and changes row.
    if (previousColumn == kTextColumn && column == kTextColumn && previousRow != row) {
        DebugPrintf("TFrmSetLanguage::StringGridStringsSelectCell: move up or down\n");
    }
}

void TTVHFrmSetLanguage::doBefore() {
    DebugPrintf("TTVHFrmSSetLanguage::doBefore:\n");
    // Each call reloads the page through loadForm, so texts typed in the grid earlier are
    // replaced.
    form()->loadForm();
}
