/*
 * Builds the Select Competition dialog: three read-only header fields, a grid with one row per
 * competition file of the championship folder, and OK, Cancel and Help buttons. Each show started
 * by the program runs FormShow, which asks the championship for the file list and header texts and
 * refills everything. A click or a move of the current cell enables OK. OK or a double click joins
 * the chosen row's file name to the championship home, passes the path to setCompToSwitchOrLoad
 * and closes with mrOk. An empty folder disables the grid, shows a message and cancels the dialog.
 */
#include "app/selcompetition.h"

#include <string>
#include <vector>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/competitionedits.h"
#include "app/windowstyle.h"
#include "model/competition/championship.h"
#include "platform/sys/debug.h"
#include "ui/pickgrid.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"
#include "ui/uiservices.h"

namespace {
// Pixel widths of the Index, Competition and Filename columns. They are used to size the grid here
// and are set again at every show.
constexpr int kColumnWidths[] = {50, 400, 100};
// The number of rows visible without scrolling; together with the row height, it gives the grid
// height from setUpPickGrid.
constexpr int kVisibleRows = 16;
}  // namespace

TFormSelCompetition::TFormSelCompetition(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSelCompetition"));
    setWindowTitle(QStringLiteral("Select Competition"));

    auto* edits = new QGridLayout;
    // Object name and label text of each header field, in grid-row order. created[] keeps the same
    // order for the three members below.
    const char* const names[][2] = {
        {"EditChampionship", "Championship:"}, {"EditVenue", "Venue:"}, {"EditDate", "Date:"}};
    QLineEdit* created[3];
    for (int i = 0; i < 3; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(names[i][0]));
        // The fields are for display only: they cannot be edited or focused, and their Light
        // background sets them apart from input fields.
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Light));
        edit->setPalette(palette);
        edits->addWidget(new QLabel(QString::fromLatin1(names[i][1]), this), i, 0);
        edits->addWidget(edit, i, 1);
        created[i] = edit;
    }
    EditChampionship = created[0];
    EditVenue = created[1];
    EditDate = created[2];

    // The grid starts with one row; FormShow sets the real count.
    StringGrid1 = new QTableWidget(1, 3, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // The row height is the font height plus 4 px, so a 16-px font gives 20-px rows.
    const int rowHeight = fontMetrics().height() + 4;
    const int height = setUpPickGrid(StringGrid1, kColumnWidths, rowHeight, kVisibleRows);
    DebugPrintf("TFormSelCompetition::FromCreate iCltHeight=%d  iRowHeight=%d\n", height, rowHeight);

    const PickButtons buttons = makePickButtons(this);
    BitBtnOk = buttons.ok;
    BitBtnCancel = buttons.cancel;
    BitBtnHelp = buttons.help;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(edits);
    layout->addWidget(StringGrid1);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // the grid keeps its size and place

    connect(BitBtnOk, &QPushButton::clicked, this, guarded(this, &TFormSelCompetition::BitBtnOkClick));
    // Cancel ends the dialog with mrCancel and leaves the championship untouched.
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // A click, or the current row moved by keyboard, makes OK usable.
    connect(StringGrid1, &QTableWidget::cellClicked, this,
            guarded(this, &TFormSelCompetition::StringGrid1Click));
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            guarded(this, &TFormSelCompetition::StringGrid1Click));
    // A double click does what OK does, through StringGrid1DblClick.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this,
            guarded(this, &TFormSelCompetition::StringGrid1DblClick));
    // The centred position comes from the size hint at construction time.
    move(centredOnScreen(sizeHint()));
}

void TFormSelCompetition::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as the window system restoring the window, do not refill the grid,
    // so the operator's current row is kept.
    if (!event->spontaneous()) {
        slotGuard([this] { FormShow(); });
    }
}

void TFormSelCompetition::FormShow() {
    const QSignalBlocker blocker(StringGrid1);  // filling the grid is not the operator's click
    for (int c = 0; c < 3; ++c) {
        StringGrid1->setColumnWidth(c, kColumnWidths[c]);
    }
    StringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Index"), QStringLiteral("Competition"), QStringLiteral("Filename")});

    std::vector<sRolFileSearchRec> files;
    char championship[256] = {};
    char venue[256] = {};
    char date[256] = {};
    // One call fills both the file list and the three header texts.
    getChampionship()->listCompetitionFiles(&files, championship, venue, date);
    StringGrid1->clearContents();
    // An empty folder still keeps one row, with no items, so setCurrentCell(0, 0) below has a cell
    // to point at.
    StringGrid1->setRowCount(files.empty() ? 1 : static_cast<int>(files.size()));
    for (int i = 0; i < static_cast<int>(files.size()); ++i) {
        // Rows count from 0 but the Index column counts from 1, so row 0 shows "1".
        StringGrid1->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        StringGrid1->setItem(i, 1, new QTableWidgetItem(fromAnsi(files[i].szCompName)));
        // File names are decoded as local 8-bit, matching the toLocal8Bit conversion in
        // BitBtnOkClick.
        StringGrid1->setItem(i, 2, new QTableWidgetItem(QString::fromLocal8Bit(files[i].szFileName)));
    }
    EditChampionship->setText(fromAnsi(championship));
    EditVenue->setText(fromAnsi(venue));
    EditDate->setText(fromAnsi(date));
    // OK starts disabled at each show. Because the blocker is still in scope, setCurrentCell below
    // does not enable it; only the operator's click or move does.
    BitBtnOk->setEnabled(false);
    StringGrid1->setCurrentCell(0, 0);
    StringGrid1->scrollToTop();
    if (!files.empty()) {
        StringGrid1->setEnabled(true);
        StringGrid1->setFocus();
        return;
    }
    // No file to choose: the grid is disabled before the message box.
    StringGrid1->setEnabled(false);
    char home[_Championship::kPathSize] = {};
    getChampionship()->getChampHome(home, sizeof home);
    // \r breaks the message into lines.
    uiServices().messageBox(
        QStringLiteral("The directory %1\rdoes not contain any competition data files at all!\rYou have to "
                       "select another "
                       "directory to proceed or\rcreate new competitions within this directory!")
            .arg(QString::fromLocal8Bit(home)),
        QStringLiteral("Information"), MsgButtons::Ok, MsgIcon::Information);
    // Closed once it is up: nothing in it can be chosen.
    QTimer::singleShot(0, this, [this] { done(mrCancel); });
}

void TFormSelCompetition::StringGrid1Click() {
    BitBtnOk->setEnabled(true);
}

void TFormSelCompetition::BitBtnOkClick() {
    // Reads the Filename cell of the current row. It is null for the item-less row that an empty
    // folder leaves.
    const QTableWidgetItem* cell = StringGrid1->item(StringGrid1->currentRow(), 2);
    if (cell == nullptr) {
        return;  // no file in the grid: nothing to choose
    }
    // The displayed file name goes back to local 8-bit and is joined to the championship home to
    // form the full path.
    const std::string path =
        JoinFolderAndFile(getChampionship()->getChampHomePtr(), cell->text().toLocal8Bit().toStdString());
    // The dialog does not open the competition itself: it records the path with the championship
    // and closes with mrOk.
    getChampionship()->setCompToSwitchOrLoad(path.c_str());
    DebugPrintf("TFormSelCompetition::BitBtnOkClick: Select file %s\n", path.c_str());
    done(mrOk);
}

// A double click has already made its cell current, so BitBtnOkClick reads that row.
void TFormSelCompetition::StringGrid1DblClick() {
    BitBtnOkClick();
}
