/*
 * Edits the free information text of each competitor of the current competition: the grid lists
 * the competitors, the plain-text editor holds one row's text, and the texts stay in the
 * skater-information list until Save writes them. memoRow_ names the row the editor was loaded
 * for, and showing_ marks the moments when the page itself changes the grid or editor, so the
 * signal handlers do not take those changes for the operator's. Each typed change, each focus loss
 * of the editor and each row change first stores the editor's text back into memoRow_'s entry.
 * Save then writes the list and reports a failure.
 */
#include "forms/skaterinfo_page.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#include "forms/competitorgrid.h"
#include "forms/currentcompetition.h"
#include "forms/models/skaterinfo_model.h"
#include "forms/savebutton.h"
#include "forms/savecompetition.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"

namespace {

// Both conversions go by length, not by a terminator, so UTF-16 units pass through unchanged,
// embedded nulls included.
QString toQString(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string fromQString(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

}  // namespace

TFormSkaterInfo::TFormSkaterInfo(QWidget* parent) : TDataPage(QStringLiteral("FormSkaterInfo"), parent) {
    auto* layout = new QVBoxLayout(this);
    LblCaption = new QLabel(QStringLiteral("Skater Info"), this);
    LblCaption->setObjectName(QStringLiteral("LblCaption"));
    QFont bold = LblCaption->font();
    bold.setBold(true);
    LblCaption->setFont(bold);
    layout->addWidget(LblCaption);
    StringGrid1 = createCompetitorGrid(this, "StringGrid1");
    StringGrid1->setMinimumHeight(240);
    layout->addWidget(StringGrid1, 2);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setMinimumHeight(120);
    // The editor stays disabled until a row is chosen, because until then there is no row to store
    // its text into.
    Memo1->setEnabled(false);
    Memo1->installEventFilter(this);
    layout->addWidget(Memo1, 1);
    BitBtnSave = addSaveButtonRow(this, layout);

    // Reacts only to a real row change made by the operator; the row count and current cell that
    // fillStringGrid sets are changed while showing_ is true.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (!showing_ && row != previousRow) {
            slotGuard([&] { StringGrid1Click(); });
        }
    });
    // Every change is stored at once into the row it was typed for: the main window's question
    // before leaving the page must know of it, whatever has the focus then.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { slotGuard([&] { storeMemo(); }); });
    connect(BitBtnSave, &QPushButton::clicked, this, guarded(this, &TFormSkaterInfo::BitBtnSaveClick));
    fillFormStatic();
    setActiveControl(StringGrid1);
}

bool TFormSkaterInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo1 && event->type() == QEvent::FocusOut) {
        slotGuard([&] { Memo1Exit(); });
    }
    return TDataPage::eventFilter(watched, event);
}

void TFormSkaterInfo::loadForm() {
    loadSkaterInfo(getSkaterInfoList());
    showing_ = true;
    // memoRow_ is reset and showing_ held around the clear, so the textChanged fired by clear()
    // stores nothing into any row of the freshly loaded list.
    memoRow_ = -1;
    Memo1->clear();
    Memo1->setEnabled(false);
    showing_ = false;
    fillFormStatic();
    fillStringGrid();
    // A freshly loaded list has no edits, so Save starts disabled.
    BitBtnSave->setEnabled(false);
}

void TFormSkaterInfo::fillFormStatic() {
    setCompetitorGridColumns(StringGrid1, {{"No.", 30}, {"Name", 320}, {"Nation", 60}});
}

void TFormSkaterInfo::fillStringGrid() {
    const tsSkaterInfoList* list = getSkaterInfoList();
    const int count = getSkaterInfoCount(list);
    showing_ = true;
    StringGrid1->setRowCount(count);
    StringGrid1->setCurrentCell(-1, -1);
    for (int i = 0; i < count; ++i) {
        std::string name;
        std::string nation;
        getSkaterInfoRow(list, i, &name, &nation);
        setGridCell(StringGrid1, i, 0, QString::number(i + 1));
        // Only the grid's copy of the name is cut to 79 characters.
        setGridCell(StringGrid1, i, 1, fromAnsi(name.substr(0, 79)));
        setGridCell(StringGrid1, i, 2, fromAnsi(nation));
    }
    showing_ = false;
}

void TFormSkaterInfo::StringGrid1Click() {
    // currentRow() is -1 when no cell is current, giving r = 0, which the range check rejects
    // after the pending text has been stored.
    const int r = StringGrid1->currentRow() + 1;
    DebugPrintf("FormSkaterInfo::StringGrid click in Row %d\n", r);
    storeMemo();  // the text belongs to the row it was loaded for
    if (r <= 0 || r > getSkaterInfoCount(getSkaterInfoList())) {
        return;
    }
    DebugPrintf("FormSkaterInfo::StringGrid click valid array index %d\n", r - 1);
    showRow(r - 1);
    Memo1->setFocus();
}

void TFormSkaterInfo::showRow(int index) {
    showing_ = true;
    memoRow_ = index;
    Memo1->setEnabled(true);
    Memo1->setPlainText(toQString(skaterInfoToEditor(getSkaterInfoText(getSkaterInfoList(), index))));
    Memo1->moveCursor(QTextCursor::End);
    showing_ = false;
}

void TFormSkaterInfo::storeMemo() {
    if (showing_ || memoRow_ < 0) {
        return;
    }
    tsSkaterInfoList* list = getSkaterInfoList();
    const std::u16string edited = fromQString(Memo1->toPlainText());
    // The stored text is read back and compared with what was typed; when they differ the editor
    // is reloaded, so typing a 512th unit puts back the 511 that were kept.
    setSkaterInfoText(list, memoRow_, skaterInfoFromEditor(edited));
    // A text beyond 511 units is cut: the editor shows what is kept.
    const std::u16string kept = skaterInfoToEditor(getSkaterInfoText(list, memoRow_));
    if (kept != edited) {
        showRow(memoRow_);
    }
    // Save follows the list's own changed state rather than being switched on, so it reflects the
    // whole list and not just this edit.
    BitBtnSave->setEnabled(isSkaterInfoChanged(list));
}

void TFormSkaterInfo::Memo1Exit() {
    DebugPrintf("FormSkaterInfo::TntMemo1Exit\n");
    storeMemo();
}

void TFormSkaterInfo::BitBtnSaveClick() {
    // Stores the editor's last text first, so it is saved even while the editor still has focus.
    storeMemo();
    tsSkaterInfoList* list = getSkaterInfoList();
    if (!SaveStatusOrReport(editedCompetition(), saveSkaterInfo(list))) {
        // After a failed write the edits stay in the list and Save stays enabled, so the operator
        // can try again.
        BitBtnSave->setEnabled(true);
        return;
    }
    BitBtnSave->setEnabled(false);
}
