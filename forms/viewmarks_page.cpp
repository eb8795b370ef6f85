/*
 * Shows every mark line and sum line of one competitor in a grid, under a panel of name, nation
 * and part labels. The move, Seek and Refresh commands only change skater_ within 1..count and
 * then call updateForm. updateForm reads the competition once through a snapshot and rewrites the
 * header row, labels and every other row, so nothing of an earlier competitor stays on show. Row 0
 * of the page's numbering is the table's horizontal header, and page row n is table row n - 1. The
 * handler forwards the tree view's commands to the page and offers the page only when the current
 * competition has competitors.
 */
#include "forms/viewmarks_page.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "forms/competitorpicker.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/competition/competitionsnapshot.h"
#include "model/records/kinds.h"
#include "model/scoring/calcutil.h"
#include "platform/sys/debug.h"
#include "ui/griddelegate.h"
#include "ui/plainlabel.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"

// Set by the constructor and cleared by the destructor only if it still points at that page.
TFormViewMarks* FormViewMarks = nullptr;

namespace {

// Widths in pixels for the 13 columns: 616 in all before the label column is widened.
const int kColumnWidths[kViewMarksColumns] = {30, 86, 12, 48, 48, 48, 48, 48, 48, 48, 48, 48, 56};
constexpr int kLabelColumn = 1;
// The smallest row height; a larger font raises it to its line height plus 2.
constexpr int kRowHeight = 15;

// The row labels' column as wide as the longest label of any kind ("Sum Dance Final") in the page's
// font, and never narrower than its usual width: a cut label leaves the operator guessing the row.
int labelColumnWidth(const QFontMetrics& metrics) {
    int widest = 0;
    for (const CompetitionKindInfo& info : kCompetitionKinds) {
        for (int row = 1; row <= kViewMarksFilledRows; row++) {
            const std::string label = viewMarksRowLabel(static_cast<byte>(info.kind), row);
            widest = std::max(widest, metrics.horizontalAdvance(fromAnsi(label)));
        }
    }
    constexpr int kCellPadding = 10;
    return std::max(kColumnWidths[kLabelColumn], widest + kCellPadding);
}
constexpr int kPanelHeight = 57;

// Returns null when no competition is current, and every mover checks for that.
_Competition* currentCompetition() {
    _Competition* pComp = nullptr;
    getChampionship()->getCurrentCompetition(&pComp);
    return pComp;
}

// The competition's competitor count, read under its lock like everything else the page reads.
int competitorCount(_Competition* pComp) {
    _Competition::CriticalSection lock(pComp);
    tsKda* pKda = nullptr;
    pComp->getKDA(&pKda);
    return pKda != nullptr ? calcCompetitorCount(pKda) : 0;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text = QString()) {
    // Each label gets an object name, which the tests use to find it.
    auto* label = newPlainLabel(text, parent);  // names and nations from the file among them
    label->setObjectName(QString::fromLatin1(name));
    // The labels keep their place whatever they show: a long name is cut, not pushing the others.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QCheckBox* makePartBox(QWidget* parent, const char* name, const char* text) {
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    // The boxes only report which parts the competitor takes part in, so the operator cannot tick
    // them.
    box->setEnabled(false);
    return box;
}

}  // namespace

TFormViewMarks::TFormViewMarks(QWidget* parent) : TDataPage(QStringLiteral("FormViewMarks"), parent) {
    setWindowTitle(QStringLiteral("View Marks"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFixedHeight(kPanelHeight);
    Label1 = makeLabel(Panel1, "Label1", QStringLiteral("Competitor:"));
    Label1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    Label2 = makeLabel(Panel1, "Label2");
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    Label2->setFixedWidth(28);
    Label3 = makeLabel(Panel1, "Label3");
    Label4 = makeLabel(Panel1, "Label4");
    Label5 = makeLabel(Panel1, "Label5");
    Label6 = makeLabel(Panel1, "Label6");
    Label7 = makeLabel(Panel1, "Label7", QStringLiteral("Association"));
    QFont bold = font();
    bold.setBold(true);
    // Label1 ("Competitor:") and Label7 keep the normal font; the labels with the competitor's
    // data are bold.
    for (QLabel* label : {Label2, Label3, Label4, Label5, Label6}) {
        label->setFont(bold);
    }
    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Select..."));
    SpeedButton1->setToolTip(QStringLiteral("Select a competitor"));
    ChkBx1Compulsory = makePartBox(Panel1, "ChkBx1Compulsory", "Compulsory");
    ChkBx2Short = makePartBox(Panel1, "ChkBx2Short", "Short");
    ChkBx3Long = makePartBox(Panel1, "ChkBx3Long", "Long");

    auto* header = new QGridLayout(Panel1);
    header->setContentsMargins(8, 4, 8, 4);
    header->setVerticalSpacing(2);
    header->setHorizontalSpacing(12);
    header->addWidget(Label1, 0, 0);
    header->addWidget(Label2, 0, 1);
    header->addWidget(Label3, 0, 2);
    header->addWidget(Label4, 1, 2);
    header->addWidget(Label5, 0, 3);
    header->addWidget(Label6, 1, 3);
    header->addWidget(Label7, 0, 4);
    // The part boxes stacked two by two, so that the names keep the width.
    header->addWidget(ChkBx1Compulsory, 0, 5);
    header->addWidget(ChkBx2Short, 1, 5);
    header->addWidget(ChkBx3Long, 1, 6);
    // The button spans both header rows at the right.
    header->addWidget(SpeedButton1, 0, 7, 2, 1, Qt::AlignVCenter);
    header->setColumnStretch(2, 4);
    header->setColumnStretch(3, 1);
    header->setColumnStretch(4, 1);
    // Room for a usual name and a nation code; a longer name gets what the pane has to spare.
    const QFontMetrics boldMetrics(bold);
    header->setColumnMinimumWidth(2,
                                  boldMetrics.horizontalAdvance(QStringLiteral("Anna-Katharina Oberhuber")));
    header->setColumnMinimumWidth(3, boldMetrics.horizontalAdvance(QStringLiteral("WWWWW")));

    // One row less than kViewMarksRows, because page row 0 lives in the horizontal header.
    StringGrid1 = new QTableWidget(kViewMarksRows - 1, kViewMarksColumns, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->hide();
    const int rowHeight = std::max(kRowHeight, fontMetrics().height() + 2);
    StringGrid1->verticalHeader()->setMinimumSectionSize(rowHeight);
    StringGrid1->verticalHeader()->setDefaultSectionSize(rowHeight);
    StringGrid1->horizontalHeader()->setFixedHeight(rowHeight + 2);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The grid only shows: it cannot be edited or selected.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    StringGrid1->setItemDelegate(new TOddRowDelegate(StringGrid1));
    // Column 0 is the grid's fixed column: it keeps the fixed cells' colour on every row.
    StringGrid1->setItemDelegateForColumn(0, new TOddRowDelegate(StringGrid1, 1, 0));
    const QBrush fixedBrush = palette().brush(QPalette::Button);
    // Every cell and header item is created up front, because setCell and setRow write into
    // existing items without checking for null.
    for (int c = 0; c < kViewMarksColumns; c++) {
        StringGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem());
        for (int r = 0; r < kViewMarksRows - 1; r++) {
            auto* item = new QTableWidgetItem();
            // The number and label columns are left-aligned; the mark columns are centred.
            item->setTextAlignment(c < 2 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
            if (c == 0) {
                item->setBackground(fixedBrush);
            }
            StringGrid1->setItem(r, c, item);
        }
    }
    columnWidths_.assign(std::begin(kColumnWidths), std::end(kColumnWidths));
    // The label column grows to fit the widest label of any kind, so a change of competition kind
    // never cuts one.
    columnWidths_[kLabelColumn] = labelColumnWidth(StringGrid1->fontMetrics());
    setColumnWidths();
    // The grid's minimum width is the sum of the column widths plus both frame edges, so all 13
    // columns show without scrolling.
    int gridWidth = 2 * StringGrid1->frameWidth();
    for (int width : columnWidths_) {
        gridWidth += width;
    }
    StringGrid1->setMinimumSize(
        gridWidth, 2 * StringGrid1->frameWidth() + rowHeight + 2 + (kViewMarksRows - 1) * rowHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(StringGrid1, 1);
    // The page is never smaller than 691 by 392, or than the panel and grid need.
    setMinimumSize(std::max(691, Panel1->minimumSizeHint().width()),
                   std::max(392, kPanelHeight + StringGrid1->minimumHeight()));
    setActiveControl(StringGrid1);

    // SpeedButton1 runs the same Seek as the tree's Seek command.
    connect(SpeedButton1, &QToolButton::clicked, this, guarded(this, &TFormViewMarks::SpeedButton1Click));
    FormViewMarks = this;
}

TFormViewMarks::~TFormViewMarks() {
    if (FormViewMarks == this) {
        FormViewMarks = nullptr;
    }
}

void TFormViewMarks::setColumnWidths() {
    for (int c = 0; c < kViewMarksColumns; c++) {
        StringGrid1->setColumnWidth(c, columnWidths_[c]);
    }
}

void TFormViewMarks::setCell(int column, int row, const QString& text) {
    // Page row 0 is the header item of the column; every other row is shifted up by one into the
    // table.
    if (row == 0) {
        StringGrid1->horizontalHeaderItem(column)->setText(text);
    } else {
        StringGrid1->item(row - 1, column)->setText(text);
    }
}

QString TFormViewMarks::cellText(int column, int row) const {
    // Out of range returns an empty string instead of touching the table.
    if (column < 0 || column >= kViewMarksColumns || row < 0 || row >= kViewMarksRows) {
        return QString();
    }
    const QTableWidgetItem* item =
        row == 0 ? StringGrid1->horizontalHeaderItem(column) : StringGrid1->item(row - 1, column);
    return item != nullptr ? item->text() : QString();
}

void TFormViewMarks::setRow(int iRow, const ViewMarksRow& cells) {
    for (int c = 0; c < kViewMarksColumns; c++) {
        setCell(c, iRow, fromAnsi(cells[c]));
    }
}

void TFormViewMarks::clearCompetitor() {
    for (QLabel* label : {Label2, Label3, Label4, Label5, Label6, Label7}) {
        label->clear();
    }
    for (QCheckBox* box : {ChkBx1Compulsory, ChkBx2Short, ChkBx3Long}) {
        box->setChecked(false);
    }
    for (int r = 1; r < kViewMarksRows; r++) {
        setRow(r, ViewMarksRow{});
    }
}

// The header row is rewritten first, so it stays even when the rest is cleared.
void TFormViewMarks::updateForm(_Competition* pComp) {
    DebugPrintf("TFormViewMarks::updateForm: %d\n", skater_);
    // Column count and widths are set again on each update.
    StringGrid1->setColumnCount(kViewMarksColumns);
    setColumnWidths();
    setRow(0, viewMarksHeaderRow());

    if (pComp == nullptr) {
        clearCompetitor();
        return;
    }
    // A remote controller may be storing marks meanwhile: the page is filled from a copy.
    const CompetitionSnapshot records(pComp);
    const tsKda& kda = records.header();
    // A number outside 1..count, such as a competitor deleted since it was chosen, empties the
    // page instead of reading past the competitor list.
    if (skater_ < 1 || skater_ > calcCompetitorCount(&kda)) {
        clearCompetitor();
        return;
    }
    // skater_ is 1-based, so competitor 1 is index 0.
    const tsTeilnehmer& tn = records.competitors()[skater_ - 1];

    Label2->setText(QString::number(skater_));
    Label3->setText(fromAnsiField(tn.Names[0]));
    Label5->setText(fromAnsiField(tn.Nations[0]));
    // For a single-skater kind the partner's name and nation are left empty even when the record
    // has them.
    const bool single = isSingleSkaterCompetition(&kda);
    Label4->setText(single ? QString() : fromAnsiField(tn.Names[1]));
    Label6->setText(single ? QString() : fromAnsiField(tn.Nations[1]));
    Label7->clear();
    ChkBx1Compulsory->setChecked(tn.PartFlags[PART_COMPULSORY] != 0);
    ChkBx2Short->setChecked(tn.PartFlags[PART_SHORT] != 0);
    ChkBx3Long->setChecked(tn.PartFlags[PART_LONG] != 0);

    const int judges = calcJudgeCount(&kda);
    // The row number is passed as iSum as well, which the assert limits to 1..8.
    for (int row = 1; row <= kViewMarksMarkRows; row++) {
        const tsMarkLine line = viewMarksLine(tn, row);
        fillMarkRow(row, judges, &line, viewMarksRowLabel(kda.Wettbewerb, row), row, skater_);
    }
    for (int row = kViewMarksMarkRows + 1; row <= kViewMarksFilledRows; row++) {
        // Sum rows count from 1 after the mark rows, so the first sum row reads SumLines[0] and
        // Totals[0].
        fillSumRow(row, viewMarksRowLabel(kda.Wettbewerb, row), row - kViewMarksMarkRows, tn, judges);
    }
    // Rows after the filled ones are emptied on every update.
    for (int row = kViewMarksFilledRows + 1; row < kViewMarksRows; row++) {
        setRow(row, ViewMarksRow{});
    }
}

void TFormViewMarks::fillMarkRow(int iRow, int iJudges, const tsMarkLine* pML, const std::string& label,
                                 int iSum, int iSkater) {
    // Preconditions: a line is given, the skater is within 1..TMaxTene and the row is within 1..8;
    // only debug builds check them.
    assert(pML != NULL && "pML != NULL");
    assert(iSkater >= 1 && iSkater <= TMaxTene && "iSkater >= 1 && iSkater <= TMaxTene");
    assert(iSum >= 1 && iSum <= 8 && "iSum >= 1 && iSum <= 8");
    (void)iSum;
    (void)iSkater;
    setRow(iRow, viewMarksMarkRow(iRow, label, iJudges, *pML));
}

void TFormViewMarks::fillSumRow(int iRow, const std::string& label, int iSum, const tsTeilnehmer& competitor,
                                int iJudges) {
    // iSum picks SumLines and Totals with the index iSum - 1, so it must lie in 1..MAX_SUM_LINES.
    assert(iSum >= 1 && iSum <= MAX_SUM_LINES && "iSum >= 1 && iSum <= 6");
    setRow(iRow,
           viewMarksSumRow(iRow, label, iJudges, competitor.SumLines[iSum - 1], competitor.Totals[iSum - 1]));
}

void TFormViewMarks::mvFirst() {
    // No check is needed here: with no competitor 1, updateForm empties the page.
    setSkater(1);
    updateForm(currentCompetition());
}

void TFormViewMarks::mvPrevious() {
    // At competitor 1 Previous does nothing, not even a redraw.
    if (skater_ > 1) {
        setSkater(skater_ - 1);
        updateForm(currentCompetition());
    }
}

void TFormViewMarks::mvNext() {
    _Competition* pComp = currentCompetition();
    // The count is read under the competition's lock. At the last competitor nothing changes and
    // the page is not redrawn.
    if (pComp != nullptr && skater_ < competitorCount(pComp)) {
        setSkater(skater_ + 1);
        updateForm(pComp);
    }
}

void TFormViewMarks::mvLast() {
    _Competition* pComp = currentCompetition();
    if (pComp == nullptr) {
        return;
    }
    const int count = competitorCount(pComp);
    // Only a forward jump redraws; at count 3 with 3 on show nothing happens.
    if (skater_ < count) {
        setSkater(count);
        updateForm(pComp);
    }
}

void TFormViewMarks::mvSeek() {
    DebugPrintf("TFormViewMarks::SpeedButton1Click: \n");
    _Competition* pComp = currentCompetition();
    // Seek needs both a current competition and the picker page.
    if (pComp == nullptr || FormSelectCompetitor == nullptr) {
        return;
    }
    int chosen = 0;
    // A cancelled picker or a choice of 0 leaves the competitor and the page as they were.
    if (FormSelectCompetitor->selectCompetitor(pComp, &chosen) && chosen > 0) {
        setSkater(chosen);
        updateForm(pComp);
    }
}

void TFormViewMarks::mvRefresh() {
    DebugPrintf("TFormViewMarks::mvRefresh: \n");
    _Competition* pComp = currentCompetition();
    if (pComp == nullptr) {
        return;
    }
    // A number beyond the competitors (a competitor removed since the marks came) is not followed.
    int remote = 0;
    // The remote number is followed only in 1..count; with 7 competitors a remote 12 keeps the
    // current number.
    if (pComp->haveRemoteSkater(&remote) && remote > 0 && remote <= competitorCount(pComp)) {
        setSkater(remote);
    }
    // The page is redrawn even when no competitor was named, so the marks on show are refreshed.
    updateForm(pComp);
}

void TTVHFormViewMarks::doBefore() {
    // Every visit to the page starts at competitor 1.
    form_->setSkater(1);
    form_->updateForm(currentCompetition());
}

bool TTVHFormViewMarks::canSelect() {
    // The tree shows this node only for a loaded competition; without one there is nothing to show.
    _Competition* pComp = currentCompetition();
    // The page is offered only for a current competition with at least one competitor.
    return pComp != nullptr && competitorCount(pComp) >= 1;
}
