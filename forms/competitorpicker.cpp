/*
 * Shows a modal pick list of a competition's competitors and reports the chosen one as a 1-based
 * number. selectCompetitor fills the grid through pickerRows, which copies names and nations under
 * the competition's lock, and then shows the dialog modally. OK or a double click stores the
 * current row in selected_ before closing with mrOk, so selected_ is current only after the modal
 * call returns. The constructor registers the dialog in the global FormSelectCompetitor, and the
 * destructor clears it only while it still points at this dialog.
 */
#include "forms/competitorpicker.h"

#include <cstdio>
#include <string>
#include <vector>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "model/competition/competition.h"
#include "model/scoring/calcutil.h"
#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"
#include "ui/pickgrid.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"
#include "ui/uiservices.h"

TFormSelectCompetitor* FormSelectCompetitor = nullptr;

namespace {

// Row height and visible row count, handed to setUpPickGrid with the column widths.
constexpr int kRowHeight = 16;
constexpr int kVisibleRows = 16;
// Widths of No., Name and Nation, in the order of the header labels the constructor sets.
const int kColumnWidths[] = {30, 320, 80};

// One list line: name is already composed, as a single name or as "first / second" for pairs.
struct PickerRow {
    std::string name;
    std::string nation;
};

// The rows, copied under the competition's lock: a remote controller may be storing meanwhile.
std::vector<PickerRow> pickerRows(_Competition* pComp) {
    _Competition::CriticalSection lock(pComp);
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    pComp->getKDA(&pKda);
    pComp->getCompetitorList(&pTene);
    std::vector<PickerRow> rows;
    // Both values are read while the lock is held, so the count matches the competitor list being
    // copied.
    const bool single = isSingleSkaterCompetition(pKda);
    const int count = calcCompetitorCount(pKda);
    for (int i = 0; i < count; i++) {
        // A composed name longer than 127 characters is cut off by snprintf, which always
        // terminates it.
        char name[128] = {};
        const std::string first = readField(pTene[i].Names[0]);
        if (single) {
            std::snprintf(name, sizeof name, "%s", first.c_str());
        } else {
            std::snprintf(name, sizeof name, "%s / %s", first.c_str(), readField(pTene[i].Names[1]).c_str());
        }
        // Only the first member's nation is listed, even for pairs.
        rows.push_back(PickerRow{name, readField(pTene[i].Nations[0])});
    }
    return rows;
}

}  // namespace

TFormSelectCompetitor::TFormSelectCompetitor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSelectCompetitor"));
    setWindowTitle(QStringLiteral("Select Competitor"));
    auto* label = new QLabel(QStringLiteral("Please select a competitor"), this);
    StringGrid1 = new QTableWidget(1, 3, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Nation")});
    setUpPickGrid(StringGrid1, kColumnWidths, kRowHeight, kVisibleRows);
    DebugPrintf("TFormSelectCompetitor::FormCreate: ClientHeight %d\n", StringGrid1->viewport()->height());

    const PickButtons buttons = makePickButtons(this);
    BitBtnOk = buttons.ok;
    BitBtnCancel = buttons.cancel;
    BitBtnHelp = buttons.help;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(StringGrid1);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // the dialog keeps its designed size

    connect(BitBtnOk, &QPushButton::clicked, this, guarded(this, &TFormSelectCompetitor::BitBtnOkClick));
    // Cancel closes without touching selected_, so selectCompetitor answers false.
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this,
            guarded(this, &TFormSelectCompetitor::StringGrid1DblClick));
    FormSelectCompetitor = this;
}

TFormSelectCompetitor::~TFormSelectCompetitor() {
    if (FormSelectCompetitor == this) {
        FormSelectCompetitor = nullptr;
    }
}

void TFormSelectCompetitor::fill(_Competition* pComp) {
    DebugPrintf("TFormSelectCompetitor::FormShow: \n");
    const std::vector<PickerRow> rows = pickerRows(pComp);
    // clearContents keeps the header labels set in the constructor and removes only the cells.
    StringGrid1->clearContents();
    if (rows.empty()) {
        // An empty competition still leaves one blank, disabled row, so the grid never has zero
        // rows when the current cell is set below.
        StringGrid1->setRowCount(1);
        StringGrid1->setEnabled(false);
    } else {
        StringGrid1->setEnabled(true);
        StringGrid1->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < static_cast<int>(rows.size()); r++) {
            StringGrid1->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
            StringGrid1->setItem(r, 1, new QTableWidgetItem(fromAnsi(rows[r].name)));
            StringGrid1->setItem(r, 2, new QTableWidgetItem(fromAnsi(rows[r].nation)));
        }
    }
    // Each fill starts on the first row, so OK without a click picks competitor 1.
    StringGrid1->setCurrentCell(0, 0);
    StringGrid1->scrollToTop();
}

bool TFormSelectCompetitor::selectCompetitor(_Competition* pComp, int* piCompetitor) {
    if (pComp == nullptr) {
        return false;
    }
    fill(pComp);
    StringGrid1->setFocus();
    // Any answer but mrOk, including closing the window, leaves *piCompetitor unchanged.
    if (uiServices().showModal(*this) != mrOk) {
        return false;
    }
    // After OK with no output pointer, selected_ is still updated and selectedCompetitor() returns
    // it, but the answer is false.
    if (piCompetitor == nullptr) {
        return false;
    }
    *piCompetitor = selected_;
    return true;
}

void TFormSelectCompetitor::takeCurrentRow() {
    // For example, current row 0 gives 1. With no current row, currentRow() is -1, which gives 0,
    // and selected_ becomes 0.
    const int row = StringGrid1->currentRow() + 1;  // the old grid's rows counted its header as row 0
    selected_ = row < 1 ? 0 : row;
    DebugPrintf("TFormSelectCompetitor::BitBtnOkClick: selected skater %d\n", selected_);
}

void TFormSelectCompetitor::BitBtnOkClick() {
    DebugPrintf("TFormSelectCompetitor::BitBtnOkClick: \n");
    takeCurrentRow();
    done(mrOk);
}

// A double click on a row acts exactly like OK.
void TFormSelectCompetitor::StringGrid1DblClick() {
    DebugPrintf("TFormSelectCompetitor::StringGrid1DblClick: \n");
    takeCurrentRow();
    done(mrOk);
}
