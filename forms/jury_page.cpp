/*
 * Edits the jury of the current competition: a referee, an assistant, and the judge rows, each
 * with a name and a nation, plus the number of judges. FormShow rebuilds the lists of predefined
 * officials, clears the rows and shows the stored jury. User edits, a change of count and choosing
 * a predefined official all go through markChanged, and updateSaveButton enables Save only for a
 * valid count. saveJury writes juryOfControls back to the competition. Copy and paste move the
 * whole jury through the clipboard as an encoded record under its own MIME type.
 */
#include "forms/jury_page.h"

#include <cassert>

#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/currentcompetition.h"
#include "forms/models/juryrecord.h"
#include "forms/savebutton.h"
#include "forms/savecompetition.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"
#include "ui/uiservices.h"

namespace {

// These constants set the row layout: row 0 is the referee, row 1 the assistant, and judge k,
// counted from 1, is at row k + 1. For example, judge 3 is at row 4.
constexpr int kRefereeRow = 0;
constexpr int kAssistantRow = 1;
constexpr int kFirstJudgeRow = 2;

// Both the referee row and the assistant row draw on the predefined referees; every other row
// draws on the judges.
bool isRefereeRow(int row) {
    return row == kRefereeRow || row == kAssistantRow;
}

}  // namespace

TFormJury::TFormJury(QWidget* parent) : TDataPage(QStringLiteral("FormJury"), parent) {
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral(" Jury "), this);
    group->setObjectName(QStringLiteral("GroupJury"));
    layout->addWidget(group);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Name"), group), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Nation"), group), 0, 2);

    const char* const nameBoxes[kRows] = {"CBRefereeName", "CBAssistentName", "CBJName1", "CBJName2",
                                          "CBJName3",      "CBJName4",        "CBJName5", "CBJName6",
                                          "CBJName7",      "CBJName8",        "CBJName9"};
    const char* const nationEdits[kRows] = {"EDRefereeNat", "EDAssistentNat", "EDJNat1", "EDJNat2",
                                            "EDJNat3",      "EDJNat4",        "EDJNat5", "EDJNat6",
                                            "EDJNat7",      "EDJNat8",        "EDJNat9"};
    CBNumberJudges = new QComboBox(group);
    CBNumberJudges->setObjectName(QStringLiteral("CBNumberJudges"));
    CBNumberJudges->setMinimumContentsLength(3);

    // gridRow runs separately from row because the judge-count line is inserted after the
    // assistant. Header 0, referee 1, assistant 2, count 3, so judge 1 lands on grid row 4.
    int gridRow = 1;
    for (int row = 0; row < kRows; ++row) {
        QString title = row == kRefereeRow     ? QStringLiteral("Referee")
                        : row == kAssistantRow ? QStringLiteral("Assistent")
                                               : QStringLiteral("Judge %1").arg(row - kFirstJudgeRow + 1);
        names_[row] = new QComboBox(group);
        names_[row]->setObjectName(QString::fromLatin1(nameBoxes[row]));
        names_[row]->setEditable(true);
        // NoInsert keeps names typed by the user out of the predefined list.
        names_[row]->setInsertPolicy(QComboBox::NoInsert);
        names_[row]->setMinimumContentsLength(30);
        nations_[row] = new QLineEdit(group);
        nations_[row]->setObjectName(QString::fromLatin1(nationEdits[row]));
        nations_[row]->setMaximumWidth(90);
        grid->addWidget(new QLabel(title, group), gridRow, 0);
        grid->addWidget(names_[row], gridRow, 1);
        grid->addWidget(nations_[row], gridRow, 2);
        ++gridRow;
        if (row == kAssistantRow) {
            grid->addWidget(new QLabel(QStringLiteral("Number of Judges"), group), gridRow, 0);
            grid->addWidget(CBNumberJudges, gridRow, 1, Qt::AlignLeft);
            ++gridRow;
        }
    }
    BitBtnSave = addSaveButtonRow(this, layout);
    layout->addStretch(1);
    // Tab follows the rows on screen: the count of judges sits between the assistant and judge 1,
    // though it was made first.
    setTabOrder(nations_[kAssistantRow], CBNumberJudges);
    setTabOrder(CBNumberJudges, names_[kFirstJudgeRow]);

    for (int row = 0; row < kRows; ++row) {
        // editTextChanged also fires on setEditText from code, hence the filling_ check. The
        // nation edits use textEdited, which fires only for user edits, so they need no check.
        connect(names_[row], &QComboBox::editTextChanged, this, [this] {
            if (!filling_) {
                slotGuard([&] {
                    markChanged();
                    updateSaveButton();
                });
            }
        });
        connect(names_[row], &QComboBox::activated, this,
                [this, row](int) { slotGuard([&] { nameChosen(row); }); });
        connect(nations_[row], &QLineEdit::textEdited, this, [this] {
            slotGuard([&] {
                markChanged();
                updateSaveButton();
            });
        });
    }
    connect(CBNumberJudges, &QComboBox::activated, this,
            [this](int) { slotGuard([&] { CBNumberJudgesChange(); }); });
    connect(BitBtnSave, &QPushButton::clicked, this, guarded(this, &TFormJury::BitBtnSaveClick));
    setActiveControl(names_[kRefereeRow]);
}

void TFormJury::FormShow() {
    DebugPrintf("TFormJury::FormShow\n");
    _Competition* pComp = editedCompetition();
    // Page state is reset first; with no competition the page ends empty, with no count selected
    // and Save disabled.
    changed_ = false;
    judgeCount_ = 0;
    // filling_ covers clear() and addItems(), which can change the edit text and would otherwise
    // count as an edit.
    filling_ = true;
    for (int row = 0; row < kRows; ++row) {
        // The file keeps the first 32 characters of an official's name: the edit takes no more, so
        // what the operator sees is what is saved.
        names_[row]->lineEdit()->setMaxLength(kStoredOfficialNameLength);
        nations_[row]->setMaxLength(NATION_LEN);
    }
    CBNumberJudges->clear();
    for (int item = 0; item < kJudgeCountItems; ++item) {
        CBNumberJudges->addItem(QString::fromLatin1(judgeCountItemText(item)));
    }
    // The competition's rules pick the international or the national lists; with no competition
    // the national lists are used.
    international_ = pComp != nullptr && pComp->isInternationalRules();
    for (int row = 0; row < kRows; ++row) {
        QStringList officials;
        for (const tsPredefinedOfficial& official : officialsOfRow(row)) {
            officials << fromAnsi(official.name);
        }
        officials.sort();
        names_[row]->clear();
        names_[row]->addItems(officials);
    }
    filling_ = false;
    clearJuryControls();
    BitBtnSave->setEnabled(false);
    if (pComp == nullptr) {
        return;
    }
    tsKda* pKda = nullptr;
    pComp->getKDA(&pKda);
    assert(pKda != NULL);
    const tsJury jury = juryOfKda(*pKda);
    judgeCount_ = jury.judgeCount;
    // Referee and assistant are shown even without judges: a later save must not clear them unseen.
    selectJudgeCountItem(judgeCount_);
    // Passing false blanks the judge rows that isJudgeUsed rejects for the stored count.
    showJury(jury, false);
}

void TFormJury::showJury(const tsJury& jury, bool allJudges) {
    fillRow(kRefereeRow, jury.referee);
    fillRow(kAssistantRow, jury.assistant);
    for (int k = 1; k <= _COUNT_MAX_MARK_; ++k) {
        const bool shown = allJudges || isJudgeUsed(k, jury.judgeCount);
        fillRow(kFirstJudgeRow + k - 1, shown ? jury.judges[k - 1] : tsJuryMember());
    }
}

void TFormJury::fillRow(int row, const tsJuryMember& member) {
    filling_ = true;
    // Clearing the index first keeps a name from staying tied to a list item; filling_ keeps the
    // resulting text signals from marking a change.
    names_[row]->setCurrentIndex(-1);
    names_[row]->setEditText(fromAnsi(member.name));
    nations_[row]->setText(fromAnsi(member.nation));
    filling_ = false;
}

tsJuryMember TFormJury::rowMember(int row) const {
    return tsJuryMember{toAnsi(names_[row]->currentText()), toAnsi(nations_[row]->text())};
}

tsJury TFormJury::juryOfControls() const {
    tsJury jury;
    // Every judge row is collected whatever the count, so juryOfControls also carries the rows
    // beyond it.
    jury.judgeCount = judgeCount_;
    jury.referee = rowMember(kRefereeRow);
    jury.assistant = rowMember(kAssistantRow);
    for (int k = 0; k < _COUNT_MAX_MARK_; ++k) {
        jury.judges[k] = rowMember(kFirstJudgeRow + k);
    }
    return jury;
}

void TFormJury::clearJuryControls() {
    CBNumberJudges->setCurrentIndex(-1);
    for (int row = 0; row < kRows; ++row) {
        fillRow(row, tsJuryMember());
    }
}

void TFormJury::selectJudgeCountItem(int count) {
    // A count that has no item leaves the combo unchanged; after clearJuryControls that means no
    // count is shown.
    const int item = itemOfJudgeCount(count);
    if (item >= 0) {
        CBNumberJudges->setCurrentIndex(item);
    }
}

bool TFormJury::isValidJudgeCount() const {
    return ::isValidJudgeCount(judgeCount_);
}

void TFormJury::updateSaveButton() {
    BitBtnSave->setEnabled(changed_ && isValidJudgeCount());
}

void TFormJury::markChanged() {
    changed_ = true;
    // From now on the main window asks before the edit is left behind.
    if (_Competition* pComp = editedCompetition()) {
        pComp->setAllowChange(0);
    }
}

void TFormJury::CBNumberJudgesChange() {
    DebugPrintf("TFormJury::CBNumberJudgesChange: \n");
    // Choosing the current count changes nothing. An invalid count beeps, returns focus to the
    // combo and keeps judgeCount_ as it was.
    const int count = judgeCountOfItem(CBNumberJudges->currentIndex());
    if (count != judgeCount_) {
        if (::isValidJudgeCount(count)) {
            judgeCount_ = count;
            DebugPrintf("TFormJury::CBNumberJudgesChange: %d\n", count);
            markChanged();
        } else {
            uiServices().errorBeep();
            CBNumberJudges->setFocus();
        }
    }
    updateSaveButton();
}

const std::vector<tsPredefinedOfficial>& TFormJury::officialsOfRow(int row) const {
    return isRefereeRow(row) ? predefinedReferees(international_) : predefinedJudges(international_);
}

void TFormJury::nameChosen(int row) {
    // The button is refreshed first, so it is updated even when no list item is selected.
    updateSaveButton();
    const char* kind = isRefereeRow(row) ? "handlePredefinedReferee" : "handlePredefinedJudge";
    const int item = names_[row]->currentIndex();
    if (item < 0) {
        DebugPrintf("TFormJury::%s: NO item in list selected\n", kind);
        return;
    }
    DebugPrintf("TFormJury::%s: item %d in list selected\n", kind, item);
    // The official is looked up by name in the row's own list; if the name is not found, the row
    // is left as it is.
    const char* code = findPredefinedCode(officialsOfRow(row), toAnsi(names_[row]->currentText()));
    if (code == nullptr) {
        return;
    }
    // The nation is overwritten, and the change marked, only when it differs, so re-picking the
    // same official does not count as an edit.
    if (nations_[row]->text() != fromAnsi(code)) {
        nations_[row]->setText(fromAnsi(code));
        markChanged();
        updateSaveButton();
    }
    // Focus moves on after a choice: referee to assistant, assistant to the count combo, each
    // judge to the next. The last judge keeps focus.
    QWidget* next = row == kRefereeRow     ? static_cast<QWidget*>(names_[kAssistantRow])
                    : row == kAssistantRow ? static_cast<QWidget*>(CBNumberJudges)
                    : row + 1 < kRows      ? static_cast<QWidget*>(names_[row + 1])
                                           : nullptr;
    if (next != nullptr) {
        next->setFocus();
    }
}

void TFormJury::saveJury() {
    DebugPrintf("TFormJury::BitBtnSaveClick: \n");
    _Competition* pComp = editedCompetition();
    assert(pComp != NULL);
    if (!isValidJudgeCount()) {
        return;
    }
    // On failure changed_ and the cleared allow-change flag remain, and Save is re-evaluated for
    // another attempt.
    if (!SaveStatusOrReport(pComp, ::saveJury(pComp, juryOfControls()))) {
        updateSaveButton();
        return;
    }
    pComp->setAllowChange(1);
    changed_ = false;
    BitBtnSave->setEnabled(false);
}

void TFormJury::BitBtnSaveClick() {
    saveJury();
}

void TFormJury::copyJuryToClipboard() {
    tsJuryRecordBytes bytes;
    // All nine judges go along as they stand, so a smaller jury can grow again after pasting.
    if (!encodeJuryRecord(juryOfControls(), bytes)) {
        DebugPrintf("TFormJury::copyJuryToClipboard: no valid number of judges\n");
        return;
    }
    // The clipboard takes ownership of the QMimeData passed to setMimeData.
    auto* mime = new QMimeData;
    mime->setData(
        QString::fromLatin1(kJuryRecordMimeType),
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(mime);
}

void TFormJury::pasteJuryFromClipboard() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    const QString format = QString::fromLatin1(kJuryRecordMimeType);
    if (mime == nullptr || !mime->hasFormat(format)) {
        return;
    }
    const QByteArray bytes = mime->data(format);
    tsJury jury;
    // A record that does not decode leaves the page as it was.
    if (!decodeJuryRecord(reinterpret_cast<const uint8_t*>(bytes.constData()),
                          static_cast<size_t>(bytes.size()), &jury)) {
        DebugPrintf("TFormJury::pasteJuryFromClipboard: no valid jury record (%d bytes)\n",
                    static_cast<int>(bytes.size()));
        return;
    }
    // The page is cleared first, so a pasted count that has no combo item shows as no selection
    // rather than the old count.
    clearJuryControls();
    judgeCount_ = jury.judgeCount;
    selectJudgeCountItem(judgeCount_);
    // Passing true fills every judge row, matching the copy, which includes the judges beyond the
    // count.
    showJury(jury, true);
    markChanged();
    updateSaveButton();
}

void TFormJury::discard() {
    // Discarding reloads the stored jury, dropping all unsaved edits and resetting changed_.
    FormShow();
}
