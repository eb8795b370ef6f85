/*
 * A modal form for creating several competitions at once: a header of championship, venue and date
 * shared by all of them, and a grid with one row per competition (name, kind combo, rules combo).
 * FormShow runs on each program-driven showing: it reads the existing competition files, locks the
 * header to their values when there are any, and leaves a single blank row. Every edit goes
 * through checkForm, which opens a new row once the last one is complete and enables OK when
 * NewCompetitionFormComplete accepts the form. OK hands the rows to CreateNewCompetitions. The
 * filling_ flag keeps the change handlers quiet while code itself fills widgets.
 */
#include "forms/newcompetition_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "forms/models/compkinds.h"
#include "model/competition/championship.h"
#include "platform/sys/debug.h"
#include "ui/modalresult.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"
#include "ui/uiservices.h"

namespace {

// Column indices of the grid: Index and Competition hold table items, while Type and Rules hold
// combo boxes set as cell widgets.
enum Column { ColIndex = 0, ColCompetition = 1, ColType = 2, ColRules = 3 };
constexpr int kNameWidth = 40;  // what the competition header holds of a name

// The result is null when the cell has no widget or a widget of another kind. rows() dereferences
// it directly, so it relies on addRow having put combos in both columns of every row.
QComboBox* comboAt(const QTableWidget* grid, int row, int column) {
    return qobject_cast<QComboBox*>(grid->cellWidget(row, column));
}

}  // namespace

TFormNewCompetition::TFormNewCompetition(QWidget* parent) : QDialog(parent) {
    setObjectName("FormNewCompetition");
    setWindowTitle("New Competitions");
    auto* layout = new QVBoxLayout(this);
    auto* header = new QFormLayout;
    auto makeEdit = [&](const char* label, const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        header->addRow(label, edit);
        // Each header edit reruns checkForm on every text change, so OK follows the header as it
        // is typed.
        connect(edit, &QLineEdit::textChanged, this, guarded(this, &TFormNewCompetition::checkForm));
        return edit;
    };
    EditChampionship = makeEdit("Championship:", "EditChampionship");
    // The header lengths are capped at the widget, so the texts cannot outgrow the competition
    // header's fields.
    EditChampionship->setMaxLength(KDA_CHAMPIONSHIP_LEN);
    EditVenue = makeEdit("Venue:", "EditVenue");
    EditVenue->setMaxLength(KDA_TEXT_LEN);
    EditDate = makeEdit("Date:", "EditDate");
    EditDate->setMaxLength(KDA_TEXT_LEN);
    layout->addLayout(header);

    // The grid starts with no rows; FormShow adds the first one.
    StringGrid1 = new QTableWidget(0, 4, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setHorizontalHeaderLabels({"Index", "Competition", "Type", "Rules"});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setColumnWidth(ColIndex, 48);
    StringGrid1->setColumnWidth(ColCompetition, 254);
    StringGrid1->setColumnWidth(ColType, 110);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setMinimumSize(640, 260);
    // cellChanged also fires for items set by code; the handler ignores those while filling_ is
    // set.
    connect(StringGrid1, &QTableWidget::cellChanged, this,
            [this](int row, int column) { slotGuard([&] { cellChanged(row, column); }); });
    layout->addWidget(StringGrid1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtnOk = new QPushButton("Ok", this);
    BitBtnOk->setObjectName("BitBtnOk");
    BitBtnCancel = new QPushButton("Cancel", this);
    BitBtnCancel->setObjectName("BitBtnCancel");
    buttons->addWidget(BitBtnOk);
    buttons->addWidget(BitBtnCancel);
    layout->addLayout(buttons);
    connect(BitBtnOk, &QPushButton::clicked, this, guarded(this, &TFormNewCompetition::BitBtnOkClick));
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(700, 420);
}

void TFormNewCompetition::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. Only a show() from the program resets the form, so typed rows survive being
    // minimized.
    if (!event->spontaneous()) {
        slotGuard([&] { FormShow(); });
    }
}

void TFormNewCompetition::setHeaderEditable(bool editable) {
    for (QLineEdit* edit : {EditChampionship, EditVenue, EditDate}) {
        edit->setReadOnly(!editable);
        edit->setEnabled(editable);
        edit->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    }
}

void TFormNewCompetition::FormShow() {
    filling_ = true;
    char championship[256] = {};
    char venue[256] = {};
    char date[256] = {};
    std::vector<sRolFileSearchRec> listed;
    // The buffers receive the championship, venue and date that the existing competition files
    // carry; a positive count means such files exist.
    const int files = getChampionship()->listCompetitionFiles(&listed, championship, venue, date);
    if (files > 0) {
        int highest = 0;
        getChampionship()->getMaxCompFileNumber(&highest);
        // Numbers already used shrink the room for new rows. Example: a highest file number of 12
        // gives rowLimit_ 87, and checkForm then grows the grid to at most 86 rows.
        rowLimit_ = 99 - highest;
        EditChampionship->setText(fromAnsi(championship));
        EditVenue->setText(fromAnsi(venue));
        EditDate->setText(fromAnsi(date));
        // New competitions join the existing championship, so its header stays as read from the
        // files and cannot be edited.
        setHeaderEditable(false);
    } else {
        rowLimit_ = 99;
        EditChampionship->clear();
        EditVenue->clear();
        EditDate->clear();
        setHeaderEditable(true);
    }
    // Old rows and their combos are dropped; the form always starts with one blank row.
    StringGrid1->setRowCount(0);
    addRow();
    // Filling counts as no change, so closing right away does not ask before discarding.
    changed_ = false;
    BitBtnOk->setEnabled(false);
    StringGrid1->setCurrentCell(0, ColCompetition);
    // filling_ is cleared only after all setText calls, so their textChanged signals reached
    // checkForm while it still returned early.
    filling_ = false;
    if (files > 0) {
        StringGrid1->setFocus();
    } else {
        EditChampionship->setFocus();
    }
}

void TFormNewCompetition::addRow() {
    // The previous state is restored rather than cleared, because FormShow calls this with
    // filling_ already set and checkForm calls it with filling_ clear.
    const bool wasFilling = filling_;
    filling_ = true;
    const int row = StringGrid1->rowCount();
    StringGrid1->insertRow(row);
    auto* index = new QTableWidgetItem(QString::number(row + 1));
    // Only ItemIsEnabled is set, so the running number can be neither edited nor selected.
    index->setFlags(Qt::ItemIsEnabled);
    StringGrid1->setItem(row, ColIndex, index);
    StringGrid1->setItem(row, ColCompetition, new QTableWidgetItem(QString()));
    auto makeCombo = [&](int column, const char* name, auto& table) {
        auto* combo = new QComboBox(StringGrid1);
        // For example, the combos of the third row are named ComboType3 and ComboRules3.
        combo->setObjectName(QString("%1%2").arg(name).arg(row + 1));
        // Index 0 is an empty text, so a new row starts with neither kind nor rules chosen.
        combo->addItem(QString());
        for (const CodedText& entry : table) {
            combo->addItem(entry.text);
        }
        StringGrid1->setCellWidget(row, column, combo);
        // Each combo's key presses pass through eventFilter, so Tab can be redirected.
        combo->installEventFilter(this);
        // The row is captured by value, but comboChanged does not use it.
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, row] { slotGuard([&] { comboChanged(row); }); });
    };
    makeCombo(ColType, "ComboType", kNewCompetitionKinds);
    makeCombo(ColRules, "ComboRules", kRuleSets);
    filling_ = wasFilling;
}

bool TFormNewCompetition::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift is masked out because Shift+Tab arrives as Key_Backtab with Shift held. Tab
        // combined with Ctrl or Alt keeps its normal handling.
        const bool plain = (key->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // Returning true consumes the key, so the combo never passes it on to the focus chain.
            return tabFromCombo(qobject_cast<QWidget*>(watched), key->key() == Qt::Key_Tab);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A combo box in a cell would pass Tab along the widgets' focus chain, which never reaches a
// Competition cell: Tab and Shift+Tab walk the grid's cells row by row instead, as they do from a
// Competition cell, and Tab from the last row's Rules leaves the grid for the buttons.
bool TFormNewCompetition::tabFromCombo(const QWidget* combo, bool forward) {
    // The combo is found by scanning every row's Type and Rules cells. A watched object that is
    // none of them returns false, so the key passes through.
    for (int row = 0; row < StringGrid1->rowCount(); ++row) {
        for (int column : {ColType, ColRules}) {
            if (StringGrid1->cellWidget(row, column) != combo) {
                continue;
            }
            int nextRow = row;
            // Backwards from Type lands on the same row's Competition, and backwards from Rules
            // lands on Type. Forward from Rules wraps, for example from row 2's Rules to row 3's
            // Competition.
            int nextColumn = column + (forward ? 1 : -1);
            if (nextColumn > ColRules) {
                nextRow = row + 1;
                nextColumn = ColCompetition;
            }
            // This is reached only going forward from the last row's Rules. Focus moves to OK when
            // it is enabled, otherwise to Cancel.
            if (nextRow >= StringGrid1->rowCount()) {
                (BitBtnOk->isEnabled() ? BitBtnOk : BitBtnCancel)->setFocus(Qt::TabFocusReason);
                return true;
            }
            StringGrid1->setCurrentCell(nextRow, nextColumn);
            // A Competition cell has no widget, so the grid itself takes the focus with that cell
            // current.
            if (QWidget* widget = StringGrid1->cellWidget(nextRow, nextColumn)) {
                widget->setFocus(Qt::TabFocusReason);
            } else {
                StringGrid1->setFocus(Qt::TabFocusReason);
            }
            return true;
        }
    }
    return false;
}

std::vector<NewCompetitionRow> TFormNewCompetition::rows() const {
    std::vector<NewCompetitionRow> result;
    for (int row = 0; row < StringGrid1->rowCount(); ++row) {
        const QTableWidgetItem* item = StringGrid1->item(row, ColCompetition);
        NewCompetitionRow r;
        // Names are trimmed and then cut to the header width after conversion. At one byte per
        // character, a 45-character name keeps its first 40 characters.
        r.competition = toAnsi(item ? item->text().trimmed() : QString());
        if (r.competition.size() > kNameWidth) {
            r.competition.resize(kNameWidth);
        }
        r.type = toAnsi(comboAt(StringGrid1, row, ColType)->currentText());
        r.rules = toAnsi(comboAt(StringGrid1, row, ColRules)->currentText());
        result.push_back(r);
    }
    return result;
}

void TFormNewCompetition::checkForm() {
    // Programmatic fills must neither add rows nor touch OK.
    if (filling_) {
        return;
    }
    // A completed last row opens the next one, while the numbers allow it.
    const std::vector<NewCompetitionRow> current = rows();
    // Example: with rowLimit_ 99, completing the last of 97 rows adds a 98th. Completing the 98th
    // adds nothing, since 99 < 99 fails.
    if (!current.empty() && current.back().complete() && StringGrid1->rowCount() + 1 < rowLimit_) {
        addRow();
    }
    // rows() is read again so the check includes the blank row that may just have been added.
    BitBtnOk->setEnabled(NewCompetitionFormComplete(
        toAnsi(EditChampionship->text()), toAnsi(EditVenue->text()), toAnsi(EditDate->text()), rows()));
}

void TFormNewCompetition::cellChanged(int row, int column) {
    if (filling_ || column != ColCompetition) {
        return;
    }
    DebugPrintf("TFormNewCompetition::StringGrid1SetEDitText: \n");
    const QTableWidgetItem* item = StringGrid1->item(row, column);
    // A name longer than 40 characters only beeps; the cell keeps the full text and rows() cuts it
    // when read.
    if (item != nullptr && item->text().size() > kNameWidth) {
        uiServices().errorBeep();
    }
    changed_ = true;
    checkForm();
}

// Any combo choice counts as an edit; which row changed does not matter to checkForm.
void TFormNewCompetition::comboChanged(int /*row*/) {
    if (filling_) {
        return;
    }
    DebugPrintf("TFormNewCompetition::ComboEdChange: \n");
    changed_ = true;
    checkForm();
}

void TFormNewCompetition::BitBtnOkClick() {
    DebugPrintf("TFormNewCompetition::BitBtnOkClick: \n");
    // The form is checked again here, so OK does nothing unless the whole form is complete.
    if (!NewCompetitionFormComplete(toAnsi(EditChampionship->text()), toAnsi(EditVenue->text()),
                                    toAnsi(EditDate->text()), rows())) {
        return;
    }
    char home[1024] = {};
    getChampionship()->getChampHome(home, sizeof home);
    // Failures are shown in one box, but the dialog still closes as accepted, keeping the
    // competitions that were created.
    const std::vector<NewCompetitionFailure> failures = CreateNewCompetitions(
        home, toAnsi(EditChampionship->text()), toAnsi(EditVenue->text()), toAnsi(EditDate->text()), rows());
    if (!failures.empty()) {
        showErrorBox(shownUtf8(DescribeNewCompetitionFailures(failures)));
    }
    // Reset so that changed() reports false once the competitions exist.
    changed_ = false;
    accept();
}

// Cancel, Escape and the close box all reach this through reject(), so this one override covers
// every way of leaving without OK.
void TFormNewCompetition::done(int result) {
    // Cancel and the window's close box ask before typed rows are thrown away.
    if (result != QDialog::Accepted && changed_) {
        if (!askDiscardChanges()) {
            DebugPrintf("TFormApplication::TreeView1Changing: NO button proessed!\n");
            // Returning without calling QDialog::done keeps the dialog open with its rows.
            return;
        }
        DebugPrintf("TFormApplication::TreeView1Changing: YES button proessed!\n");
    }
    QDialog::done(result);
}
