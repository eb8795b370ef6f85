/*
 * Builds and fills the individual score sheet: a header with the competitor's number, names and
 * nations, and tabs holding a marks grid and a read-only text page. The grid's row 0 is the
 * table's horizontal header and sheet rows 1..kRows-1 are table rows shifted down by one, so
 * setCell and cellText translate between the sheet's numbering and the table's. updateForm reads
 * the competition through a snapshot and hands each row's prebuilt cell strings from the View
 * Marks row helpers to setRow. The Select button picks a competitor and refills the sheet; Escape
 * and the close box only hide the window, and the global FormGDS points at the sheet last
 * constructed.
 */
#include "forms/scoresheet.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "forms/competitorpicker.h"
#include "forms/models/viewmarks_rows.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/competition/competitionsnapshot.h"
#include "model/scoring/calcutil.h"
#include "platform/sys/debug.h"
#include "ui/griddelegate.h"
#include "ui/plainlabel.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"

// Each constructor points this at the new sheet, and a destructor clears it only when it still
// points at that sheet, so destroying an older sheet leaves a newer one registered.
TFormGDS* FormGDS = nullptr;

namespace {

const char* const kCaption = "Individual Score Sheet";
// One pixel width per grid column, kColumns entries; updateForm applies them again after writing
// the title row.
const int kColumnWidths[TFormGDS::kColumns] = {36, 132, 16, 64, 64, 64, 64, 64, 64, 64, 64, 64, 80};
constexpr int kRowHeight = 20;
// setRow indexes cells[0..kColumns-1] and the grid is built with kRows-1 table rows, so the View
// Marks row shapes must match these constants or the build stops here.
static_assert(TFormGDS::kColumns == kViewMarksColumns && TFormGDS::kRows == kViewMarksRows,
              "the score sheet shows the marks grid of View Marks");

}  // namespace

TFormGDS::TFormGDS(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FormGDS"));
    setWindowTitle(QString::fromLatin1(kCaption));

    auto* header = new QGridLayout;
    auto* competitorLabel = new QLabel(QStringLiteral("Competitor:"), this);
    // The header shows the competitor's texts from the file as they are.
    LabelNumber = newPlainLabel(QString(), this);
    LabelNumber->setObjectName(QStringLiteral("LabelNumber"));
    LabelNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelNumber->setMinimumWidth(40);
    LabelName1 = newPlainLabel(QString(), this);
    LabelName1->setObjectName(QStringLiteral("LabelName1"));
    LabelName2 = newPlainLabel(QString(), this);
    LabelName2->setObjectName(QStringLiteral("LabelName2"));
    LabelNation1 = newPlainLabel(QString(), this);
    LabelNation1->setObjectName(QStringLiteral("LabelNation1"));
    LabelNation2 = newPlainLabel(QString(), this);
    LabelNation2->setObjectName(QStringLiteral("LabelNation2"));
    // This label shows the word "Association" only until updateForm first loads a competitor,
    // which clears it.
    LabelAssociation = newPlainLabel(QStringLiteral("Association"), this);
    LabelAssociation->setObjectName(QStringLiteral("LabelAssociation"));
    QFont nameFont = font();
    nameFont.setBold(true);
    // Only number, name and nation labels are bold; LabelAssociation keeps the window font.
    for (QLabel* label : {LabelNumber, LabelName1, LabelName2, LabelNation1, LabelNation2}) {
        label->setFont(nameFont);
    }
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Select..."));
    ChkBx1Compulsory = new QCheckBox(QStringLiteral("Compulsory"), this);
    ChkBx1Compulsory->setObjectName(QStringLiteral("ChkBx1Compulsory"));
    ChkBx2Short = new QCheckBox(QStringLiteral("Short"), this);
    ChkBx2Short->setObjectName(QStringLiteral("ChkBx2Short"));
    ChkBx3Long = new QCheckBox(QStringLiteral("Long"), this);
    ChkBx3Long->setObjectName(QStringLiteral("ChkBx3Long"));

    header->addWidget(competitorLabel, 0, 0);
    header->addWidget(LabelNumber, 0, 1);
    header->addWidget(LabelName1, 0, 2);
    header->addWidget(LabelNation1, 0, 3);
    header->addWidget(LabelAssociation, 0, 4);
    header->addWidget(SpeedButton1, 0, 5);
    header->addWidget(LabelName2, 1, 2);
    header->addWidget(LabelNation2, 1, 3);
    auto* parts = new QHBoxLayout;
    parts->addWidget(ChkBx1Compulsory);
    parts->addWidget(ChkBx2Short);
    parts->addWidget(ChkBx3Long);
    header->addLayout(parts, 1, 4, 1, 2);
    header->setColumnStretch(2, 3);
    header->setColumnStretch(3, 1);
    header->setColumnStretch(4, 1);

    // The table has one row fewer than the sheet because sheet row 0 is the horizontal header:
    // sheet row 5 is table row 4.
    StringGrid1 = new QTableWidget(kRows - 1, kColumns, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    QFont gridFont = font();
    gridFont.setBold(true);
    gridFont.setPixelSize(15);
    StringGrid1->setFont(gridFont);
    StringGrid1->horizontalHeader()->setFont(gridFont);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setMinimumSectionSize(kRowHeight);
    StringGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGrid1->horizontalHeader()->setFixedHeight(kRowHeight + 2);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    // The grid is display-only, with no editing and no selection, but it can still take focus,
    // which is why Escape is also caught through the event filter.
    StringGrid1->setFocusPolicy(Qt::StrongFocus);
    StringGrid1->setItemDelegate(new TOddRowDelegate(StringGrid1));
    // Every cell and header item is created up front, so setCell can call setText on item() and
    // horizontalHeaderItem() without a null check.
    for (int c = 0; c < kColumns; c++) {
        StringGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem());
        StringGrid1->setColumnWidth(c, kColumnWidths[c]);
        for (int r = 0; r < kRows - 1; r++) {
            auto* item = new QTableWidgetItem();
            // Columns 0 and 1 are left-aligned; all the others are centred.
            item->setTextAlignment(c < 2 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
            StringGrid1->setItem(r, c, item);
        }
    }
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(QFont(QStringLiteral("Courier New")));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(StringGrid1, QStringLiteral("Marks and Sums"));
    PageControl1->addTab(Memo1, QStringLiteral("Results"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(header);
    layout->addWidget(PageControl1, 1);
    setFixedSize(900, 480);  // the window keeps its size

    // A focused grid or text page gets key events before the window does; filtering them lets
    // eventFilter hide the window on Escape whichever child has focus.
    StringGrid1->installEventFilter(this);
    Memo1->installEventFilter(this);
    connect(SpeedButton1, &QToolButton::clicked, this, guarded(this, &TFormGDS::SpeedButton1Click));
    FormGDS = this;
}

TFormGDS::~TFormGDS() {
    if (FormGDS == this) {
        FormGDS = nullptr;
    }
}

// No bounds check: callers must pass column 0..kColumns-1 and row 0..kRows-1. Row 0 writes the
// header item, any other row writes table row row-1.
void TFormGDS::setCell(int column, int row, const QString& text) {
    if (row == 0) {
        StringGrid1->horizontalHeaderItem(column)->setText(text);
    } else {
        StringGrid1->item(row - 1, column)->setText(text);
    }
}

// Unlike setCell, out-of-range coordinates or a missing item give an empty string; with kRows 18,
// cellText(0, 18) is empty.
QString TFormGDS::cellText(int column, int row) const {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) {
        return QString();
    }
    const QTableWidgetItem* item =
        row == 0 ? StringGrid1->horizontalHeaderItem(column) : StringGrid1->item(row - 1, column);
    return item != nullptr ? item->text() : QString();
}

void TFormGDS::updateForm(_Competition* pComp, int competitor) {
    DebugPrintf("TFormGDS::updateForm: \n");
    if (!getChampionship()->isCompetitionValid(pComp)) {
        setWindowTitle(QString::fromLatin1(kCaption));
        return;
    }
    // A remote controller may be storing marks meanwhile: the sheet is filled from a copy.
    const CompetitionSnapshot records(pComp);
    const tsKda& kda = records.header();
    // The competitor is 1-based: with 12 competitors, 0 and 13 are both unknown.
    const bool known = competitor >= 1 && competitor <= calcCompetitorCount(&kda);
    setWindowTitle(
        QStringLiteral("%1 - %2").arg(QString::fromLatin1(kCaption), fromAnsiField(kda.CompetitionName)));

    // The title row and column widths are refreshed even for an unknown competitor, so the header
    // matches this competition while the competitor lines keep their earlier contents.
    setRow(0, viewMarksHeaderRow());
    for (int c = 0; c < kColumns; c++) {
        StringGrid1->setColumnWidth(c, kColumnWidths[c]);
    }
    if (!known) {
        return;
    }
    // The snapshot's competitor array is 0-based, hence competitor - 1.
    const tsTeilnehmer& tn = records.competitors()[competitor - 1];

    LabelNumber->setText(QString::number(competitor));
    LabelName1->setText(fromAnsiField(tn.Names[0]));
    LabelNation1->setText(fromAnsiField(tn.Nations[0]));
    const bool single = isSingleSkaterCompetition(&kda);
    // For a single-skater competition the second name and nation are cleared, so a previously
    // shown pair's partner does not remain.
    LabelName2->setText(single ? QString() : fromAnsiField(tn.Names[1]));
    LabelNation2->setText(single ? QString() : fromAnsiField(tn.Nations[1]));
    LabelAssociation->setText(QString());

    const int judges = calcJudgeCount(&kda);
    // Rows 1..kViewMarksMarkRows are mark lines built from the competitor's marks; the rows after
    // them, up to kViewMarksFilledRows, are sum lines.
    for (int row = 1; row <= kViewMarksFilledRows; row++) {
        const std::string label = viewMarksRowLabel(kda.Wettbewerb, row);
        // Row kViewMarksMarkRows + 1 gives sum 0, reading SumLines[0] and Totals[0]; for mark rows
        // the value is negative but only the sum branch uses it.
        const int sum = row - kViewMarksMarkRows - 1;  // sum line 0..5 below the mark lines
        setRow(row, row <= kViewMarksMarkRows
                        ? viewMarksMarkRow(row, label, judges, viewMarksLine(tn, row))
                        : viewMarksSumRow(row, label, judges, tn.SumLines[sum], tn.Totals[sum]));
    }
}

// Replaces all kColumns cells of the row, taking each prebuilt string as Latin-1 bytes.
void TFormGDS::setRow(int row, const ViewMarksRow& cells) {
    for (int column = 0; column < kColumns; column++) {
        setCell(column, row, QString::fromLatin1(cells[column].c_str()));
    }
}

// Does nothing without a current competition or a competitor picker; a confirmed pick of 0 leaves
// the sheet as it was.
void TFormGDS::SpeedButton1Click() {
    DebugPrintf("TFormGDS::SpeedButton1Click: \n");
    _Competition* pComp = nullptr;
    getChampionship()->getCurrentCompetition(&pComp);
    if (pComp == nullptr || FormSelectCompetitor == nullptr) {
        return;
    }
    int competitor = 0;
    if (FormSelectCompetitor->selectCompetitor(pComp, &competitor)) {
        DebugPrintf("TFormGDS::SpeedButton1Click: You pressed ok!\n");
        if (competitor > 0) {
            updateForm(pComp, competitor);
        }
    }
}

// Ignoring the event keeps the widget, and with it FormGDS, alive; hide only takes it off the
// screen.
void TFormGDS::closeEvent(QCloseEvent* e) {
    // The one sheet of the run survives its close box.
    e->ignore();
    hide();
}

// Escape on the window itself hides it as the close box does; every other key goes to the base
// handler.
void TFormGDS::keyPressEvent(QKeyEvent* e) {
    DebugPrintf("TFormGDS::FormKeyPress: %d\n", e->key());
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TFormGDS::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        DebugPrintf("TFormGDS::FormKeyDown: \n");
        hide();
        // Returning true consumes Escape, so the grid or text page does not also handle it.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}
