/*
 * Builds and drives the competitors page: a grid with one row per competitor of the edit model
 * plus a last blank row for a new entry, and an entry area below it. loadForm loads model_ from
 * the edited competition and rebuilds the columns, the grid and the entry fields. Choosing a grid
 * row either shows that competitor in the entry area or prepares a new entry in the last row.
 * Add/Upd. writes the entry fields into model_ at activeRow_ and marks it changed, and Save writes
 * model_ into the competition. The flags filling_ and selecting_ keep field updates and row
 * selections made by the code from enabling Add/Upd. or re-entering the row handler.
 */
#include "forms/competitors_page.h"

#include <cassert>
#include <memory>
#include <stdexcept>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "forms/competitorgrid.h"
#include "forms/currentcompetition.h"
#include "forms/pastefilter_dialog.h"
#include "forms/savecompetition.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"
#include "ui/uiservices.h"

namespace {

// Creates a line edit owned by parent and gives it the Latin-1 object name.
QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

}  // namespace

// The grid takes the spare height (stretch 1). Under it is an entry grid: row 0 holds the column
// titles, rows 1 up to kMemberLines hold the name and nation pairs, and the association sits in
// column 3 of row 1.
TFormCompetitorAdd::TFormCompetitorAdd(QWidget* parent)
    : TDataPage(QStringLiteral("FormCompetitorAdd"), parent) {
    auto* layout = new QVBoxLayout(this);
    StringGrid1 = createCompetitorGrid(this, "StringGrid1");
    StringGrid1->setMinimumHeight(240);
    layout->addWidget(StringGrid1, 1);

    auto* entry = new QGridLayout;
    layout->addLayout(entry);
    entry->addWidget(new QLabel(QStringLiteral("No."), this), 0, 0);
    EdNo = lineEdit(this, "EdNo");
    // EdNo only shows the active competitor's number. Being read-only and without focus, it is
    // skipped when tabbing through the fields.
    EdNo->setReadOnly(true);
    EdNo->setFocusPolicy(Qt::NoFocus);
    EdNo->setMaximumWidth(48);
    entry->addWidget(EdNo, 1, 0, Qt::AlignTop);

    LblTitleSkatersName = new QLabel(this);
    LblTitleSkatersName->setObjectName(QStringLiteral("LblTitleSkatersName"));
    entry->addWidget(LblTitleSkatersName, 0, 1);
    LblNation = new QLabel(QStringLiteral("Nation"), this);
    entry->addWidget(LblNation, 0, 2);
    // The arrays are indexed by line up to cModSkater::kMemberLines, so each must hold at least
    // that many names.
    const char* const nameNames[] = {"Edit2", "Edit5", "Edit7", "Edit9", "Edit11"};
    const char* const nationNames[] = {"Edit3", "Edit6", "Edit8", "Edit10", "Edit12"};
    for (int line = 0; line < cModSkater::kMemberLines; ++line) {
        nameEdits_[line] = lineEdit(this, nameNames[line]);
        nameEdits_[line]->setMinimumWidth(300);
        nationEdits_[line] = lineEdit(this, nationNames[line]);
        nationEdits_[line]->setMaximumWidth(90);
        entry->addWidget(nameEdits_[line], line + 1, 1);
        entry->addWidget(nationEdits_[line], line + 1, 2);
    }
    LblAssociation = new QLabel(QStringLiteral("Assoc."), this);
    LblAssociation->setObjectName(QStringLiteral("LblAssociation"));
    entry->addWidget(LblAssociation, 0, 3);
    Edit4 = lineEdit(this, "Edit4");
    Edit4->setMaximumWidth(90);
    entry->addWidget(Edit4, 1, 3);

    auto* options = new QHBoxLayout;
    ChkBx1Compulsory = new QCheckBox(QStringLiteral("Comp."), this);
    ChkBx1Compulsory->setObjectName(QStringLiteral("ChkBx1Compulsory"));
    ChkBx2Free = new QCheckBox(QStringLiteral("Free"), this);
    ChkBx2Free->setObjectName(QStringLiteral("ChkBx2Free"));
    ChkBx3TopTeam = new QCheckBox(QStringLiteral("Top Tm"), this);
    ChkBx3TopTeam->setObjectName(QStringLiteral("ChkBx3TopTeam"));
    CBoxTopTeam = new QComboBox(this);
    CBoxTopTeam->setObjectName(QStringLiteral("CBoxTopTeam"));
    // The item index is stored directly as the top-team level (0 to 2) by saveActiveCompetitor and
    // read back by showEntry.
    CBoxTopTeam->addItems({QStringLiteral("0 No TopTeam"), QStringLiteral("1 Grp 1 (1 - 5)"),
                           QStringLiteral("2 Grp 2 (6 - 10)")});
    BitBtnAddOrUpd = new QPushButton(QStringLiteral("Add"), this);
    BitBtnAddOrUpd->setObjectName(QStringLiteral("BitBtnAddOrUpd"));
    BitBtnSave = new QPushButton(QStringLiteral("Save"), this);
    BitBtnSave->setObjectName(QStringLiteral("BitBtnSave"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{ChkBx1Compulsory, ChkBx2Free, ChkBx3TopTeam, CBoxTopTeam}) {
        options->addWidget(w);
    }
    options->addStretch(1);
    options->addWidget(BitBtnAddOrUpd);
    options->addWidget(BitBtnSave);
    layout->addLayout(options);

    // This connection covers keyboard moves between rows. It does nothing while selectRow moves
    // the row, and nothing when only the column changes.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (!selecting_ && row != previousRow) {
            slotGuard([&] { StringGrid1Click(); });
        }
    });
    // A click on the row that is already current changes no cell, yet it still reloads that entry
    // through this connection.
    connect(StringGrid1, &QTableWidget::cellClicked, this,
            [this](int, int) { slotGuard([&] { StringGrid1Click(); }); });
    // Only operator edits emit textEdited, clicked and activated, so text set by showEntry or
    // prepareNewEntry does not enable Add/Upd.
    for (int line = 0; line < cModSkater::kMemberLines; ++line) {
        for (QLineEdit* edit : {nameEdits_[line], nationEdits_[line]}) {
            connect(edit, &QLineEdit::textEdited, this, [this] { enableAddOrUpd(true); });
        }
    }
    connect(Edit4, &QLineEdit::textEdited, this, [this] { enableAddOrUpd(true); });
    for (QCheckBox* box : {ChkBx1Compulsory, ChkBx2Free, ChkBx3TopTeam}) {
        connect(box, &QCheckBox::clicked, this, [this] { enableAddOrUpd(true); });
    }
    connect(CBoxTopTeam, &QComboBox::activated, this, [this] { enableAddOrUpd(true); });
    connect(BitBtnAddOrUpd, &QPushButton::clicked, this,
            guarded(this, &TFormCompetitorAdd::BitBtnAddOrUpdClick));
    connect(BitBtnSave, &QPushButton::clicked, this, guarded(this, &TFormCompetitorAdd::BitBtnSaveClick));

    // Both buttons stay disabled until the operator edits something or the model changes.
    BitBtnAddOrUpd->setEnabled(false);
    BitBtnSave->setEnabled(false);
    setActiveControl(nameEdits_[0]);
}

void TFormCompetitorAdd::loadForm() {
    _Competition* pComp = editedCompetition();
    if (pComp == nullptr) {
        // Without a competition the model is reset, so the page shows an empty grid with only the
        // new-entry row.
        model_.reset();
    } else {
        model_.load(pComp);
    }
    // The columns must be set first, because addLastRowToStringGrid clears every column of the
    // last row.
    fillFormStatic();
    fillStringGrid();
    prepareNewEntry();
    // Loading never counts as an edit, so Add/Upd. starts disabled.
    BitBtnAddOrUpd->setEnabled(false);
    updateButtons();
}

void TFormCompetitorAdd::fillFormStatic() {
    // The model's layout decides the grid columns, how many name lines are visible and which part
    // and top-team controls are shown.
    const tsCompetitorEntryLayout layout = competitorEntryLayout(model_);
    if (layout.association) {
        // With an association column the name column narrows from 320 to 260 so that four columns
        // fit.
        setCompetitorGridColumns(StringGrid1, {{"No.", 30}, {"Name", 260}, {"Nation", 60}, {"Assoc.", 60}});
    } else {
        setCompetitorGridColumns(StringGrid1, {{"No.", 30}, {"Name", 320}, {"Nation", 60}});
    }
    EdNo->clear();
    for (int line = 0; line < cModSkater::kMemberLines; ++line) {
        nameEdits_[line]->clear();
        nationEdits_[line]->clear();
        // Lines beyond the kind's member lines are hidden but are still cleared and limited.
        nameEdits_[line]->setVisible(line < layout.memberLines);
        nationEdits_[line]->setVisible(line < layout.memberLines);
        // The length limits come from the model, so typed text always fits its fields.
        nameEdits_[line]->setMaxLength(model_.getNameLength());
        nationEdits_[line]->setMaxLength(model_.getNationLength());
    }
    Edit4->clear();
    Edit4->setMaxLength(model_.getAssociationLength());
    LblTitleSkatersName->setText(QString::fromLatin1(layout.title));
    Edit4->setVisible(layout.association);
    LblAssociation->setVisible(layout.association);
    ChkBx1Compulsory->setVisible(layout.partChecks);
    ChkBx2Free->setVisible(layout.partChecks);
    CBoxTopTeam->setVisible(layout.topTeamList);
    ChkBx3TopTeam->setVisible(layout.topTeamCheck);
}

void TFormCompetitorAdd::fillStringGrid() {
    // There is one row more than there are competitors. For example, a count of 3 gives 4 rows:
    // rows 0 to 2 hold the competitors, and row 3 is the blank row numbered 4.
    StringGrid1->setRowCount(model_.getCount() + 1);
    for (int n = 1; n <= model_.getCount(); ++n) {
        updateGridRow(n);
    }
    addLastRowToStringGrid();
}

// n is the 1-based competitor number. It is shown in column 0 and written to grid row n - 1.
void TFormCompetitorAdd::updateGridRow(int n) {
    assert(n > 0);
    const int i = n - 1;
    setGridCell(StringGrid1, i, 0, QString::number(n));
    setGridCell(StringGrid1, i, 1, fromAnsi(model_.displayName(i)));
    setGridCell(StringGrid1, i, 2, fromAnsi(model_.nation(i, 0)));
    // Column 3 exists only in the four-column layout set by fillFormStatic.
    if (model_.isAssociationShown()) {
        setGridCell(StringGrid1, i, 3, fromAnsi(model_.association(i)));
    }
}

void TFormCompetitorAdd::addLastRowToStringGrid() {
    const int count = model_.getCount();
    assert(count >= 0);
    DebugPrintf("TFormCompetitorAdd:addLastRowToStringGrid: \n");
    // The grid grows by one row, for example after saveActiveCompetitor raised the count.
    StringGrid1->setRowCount(count + 1);
    setGridCell(StringGrid1, count, 0, QString::number(count + 1));
    for (int column = 1; column < StringGrid1->columnCount(); ++column) {
        setGridCell(StringGrid1, count, column, QString());
    }
    // Both part checks start ticked for the blank row. Callers that run prepareNewEntry afterwards
    // replace this with the kind's defaults.
    ChkBx1Compulsory->setChecked(true);
    ChkBx2Free->setChecked(true);
    selectRow(count);
}

// selecting_ is set for the duration of the call, so the currentCellChanged connection does not
// treat the move as a click.
void TFormCompetitorAdd::selectRow(int row) {
    selecting_ = true;
    selectGridRow(StringGrid1, row);
    selecting_ = false;
}

// The active row becomes the blank row, count + 1. The kind's default parts apply unless the
// competition lets the parts be chosen, in which case the model's own defaults replace them.
void TFormCompetitorAdd::prepareNewEntry() {
    filling_ = true;
    activeRow_ = model_.getCount() + 1;
    EdNo->setText(QString::number(activeRow_));
    for (int line = 0; line < cModSkater::kMemberLines; ++line) {
        nameEdits_[line]->clear();
        nationEdits_[line]->clear();
    }
    Edit4->clear();
    byte compulsory = 0;
    byte freeSkating = 0;
    getDefaultCompetitorParts(model_.getKind(), &compulsory, &freeSkating);
    if (model_.isPartsSelectable()) {
        compulsory = model_.getDefaultCompulsory() ? 1 : 0;
        freeSkating = model_.getDefaultFree() ? 1 : 0;
    }
    ChkBx1Compulsory->setChecked(compulsory != 0);
    ChkBx2Free->setChecked(freeSkating != 0);
    ChkBx3TopTeam->setChecked(false);
    CBoxTopTeam->setCurrentIndex(0);
    filling_ = false;
}

// index is 0-based. An unknown kind throws before any field changes. Only the kind's member lines
// are written, and lines beyond them keep their text.
void TFormCompetitorAdd::showEntry(int index) {
    const byte kind = model_.getKind();
    if (!isKnownKind(kind)) {
        throw std::invalid_argument("unknown competition kind");
    }
    filling_ = true;
    const int lines = memberLinesOfKind(kind);
    for (int line = 0; line < lines; ++line) {
        nameEdits_[line]->setText(fromAnsi(model_.name(index, line)));
        nationEdits_[line]->setText(fromAnsi(model_.nation(index, line)));
    }
    EdNo->setText(QString::number(index + 1));
    Edit4->setText(fromAnsi(model_.association(index)));
    if (model_.hasTopTeams()) {
        if (model_.isTopTeamLevel()) {
            // A stored level above 2 has no item in the list, so it is shown as 0. For example,
            // level 3 shows "0 No TopTeam".
            CBoxTopTeam->setCurrentIndex(model_.getTopTeam(index) <= 2 ? model_.getTopTeam(index) : 0);
        } else {
            // Without levels, any positive top-team value ticks the check box.
            ChkBx3TopTeam->setChecked(model_.getTopTeam(index) > 0);
        }
    }
    // The dance kinds keep the check boxes as they are: their parts are not chosen per competitor.
    if (isFreeSkatingKind(kind)) {
        byte compulsory = 0;
        byte freeSkating = 0;
        model_.getParts(index, &compulsory, &freeSkating);
        ChkBx1Compulsory->setChecked(compulsory != 0);
        ChkBx2Free->setChecked(freeSkating != 0);
    }
    filling_ = false;
}

void TFormCompetitorAdd::StringGrid1Click() {
    // r is 1-based. Rows 1 up to count show that competitor, and count + 1 is the new-entry row.
    // Any other value, such as 0 when no row is current, only refreshes the buttons.
    const int r = StringGrid1->currentRow() + 1;
    const int count = model_.getCount();
    DebugPrintf("FrmCompetitorAdd::StringGrid click in Row %d\n", r);
    if (r >= 1 && r <= count) {
        activeRow_ = r;
        showEntry(r - 1);
        model_.setNewEntry(false);
    } else if (r == count + 1) {
        model_.setNewEntry(true);
        prepareNewEntry();
    }
    BitBtnAddOrUpd->setEnabled(false);
    updateButtons();
}

bool TFormCompetitorAdd::saveActiveCompetitor() {
    const int a = activeRow_;
    const int count = model_.getCount();
    // activeRow_ must point at a competitor or at the blank row that follows them.
    if (a <= 0 || a > count + 1) {
        return false;
    }
    // A new entry is refused once the competition is full. For example, with a capacity of 50 and
    // 50 competitors, active row 51 shows the warning and returns false, and the fields keep their
    // text.
    if (a == count + 1 && count >= model_.getCapacity()) {
        uiServices().messageBox(
            QStringLiteral("A competition holds at most %1 competitors: \"%2\" was not added.")
                .arg(model_.getCapacity())
                .arg(nameEdits_[0]->text()),
            QStringLiteral("Warning"), MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    const int i = a - 1;
    const int lines = memberLinesOfKind(model_.getKind());
    for (int line = 0; line < lines; ++line) {
        model_.setName(i, line, toAnsi(nameEdits_[line]->text()).c_str(),
                       toAnsi(nationEdits_[line]->text()).c_str());
    }
    model_.setAssociation(i, toAnsi(Edit4->text()));
    // The parts come from the check boxes even for kinds that hide them.
    model_.setParts(i, ChkBx1Compulsory->isChecked() ? 1 : 0, ChkBx2Free->isChecked() ? 1 : 0);
    byte topTeam = 0;
    if (model_.hasTopTeams()) {
        // max turns -1, which means no current item, into level 0.
        topTeam = model_.isTopTeamLevel() ? static_cast<byte>(std::max(0, CBoxTopTeam->currentIndex()))
                                          : (ChkBx3TopTeam->isChecked() ? 1 : 0);
    }
    model_.setTopTeam(i, topTeam);
    // The count grows only when the blank row was filled. An update of an existing competitor
    // keeps it.
    if (a == count + 1) {
        model_.setCount(a);
    }
    updateGridRow(a);
    // The grid always returns to the blank row afterwards, also after an update, while the entry
    // fields still show what was stored until the caller runs prepareNewEntry.
    addLastRowToStringGrid();
    model_.setChanged(true);
    return true;
}

void TFormCompetitorAdd::updateButtons() {
    BitBtnSave->setEnabled(model_.isChanged());
    if (model_.isChanged()) {
        // While the page holds unsaved changes, the competition is told not to allow changes. A
        // successful Save allows them again.
        if (_Competition* pComp = editedCompetition()) {
            pComp->setAllowChange(0);
        }
    }
    BitBtnAddOrUpd->setText(model_.isNewEntry() ? QStringLiteral("Add") : QStringLiteral("Upd."));
}

void TFormCompetitorAdd::enableAddOrUpd(bool enable) {
    // Requests made while fields are being filled by the code are ignored.
    if (!filling_) {
        BitBtnAddOrUpd->setEnabled(enable);
    }
}

void TFormCompetitorAdd::BitBtnAddOrUpdClick() {
    DebugPrintf("TFormCompetitorAdd:BitBtn2Click: \n");
    // An entry without a first name line is not stored.
    if (!nameEdits_[0]->text().isEmpty() && saveActiveCompetitor()) {
        prepareNewEntry();
    }
    if (nameEdits_[0]->isVisible() && nameEdits_[0]->isEnabled()) {
        nameEdits_[0]->setFocus();
    }
    BitBtnAddOrUpd->setEnabled(false);
    updateButtons();
}

void TFormCompetitorAdd::BitBtnSaveClick() {
    DebugPrintf("TFormCompetitorAdd:BitBtn1Click: \n");
    _Competition* pComp = editedCompetition();
    assert(pComp != NULL);
    // The entry being typed is taken along.
    if (!nameEdits_[0]->text().isEmpty() && saveActiveCompetitor()) {
        prepareNewEntry();
    }
    // When saving fails, the model stays changed and Save stays enabled through updateButtons.
    if (!SaveStatusOrReport(pComp, saveCompetitors(model_, pComp))) {
        updateButtons();
        return;
    }
    pComp->setAllowChange(1);
    model_.setChanged(false);
    BitBtnSave->setEnabled(false);
}

void TFormCompetitorAdd::importCompetitors(std::string_view text, const tsPasteFilter& settings) {
    // The global qualifier calls the free import function rather than this member.
    const tsImportResult result = ::importCompetitors(model_, text, settings);
    fillStringGrid();
    updateButtons();
    // After an import the entry area points at the new blank row. The fields and part checks are
    // not reset here.
    activeRow_ = model_.getCount() + 1;
    EdNo->setText(QString::number(activeRow_));
    if (result.refused > 0) {
        uiServices().messageBox(
            QStringLiteral("A competition holds at most %1 competitors: %2 lines were not imported.")
                .arg(model_.getCapacity())
                .arg(result.refused),
            QStringLiteral("Warning"), MsgButtons::Ok, MsgIcon::Warning);
    }
}

void TFormCompetitorAdd::pasteFromClipboard() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // A clipboard without text does nothing.
    if (mime == nullptr || !mime->hasText()) {
        return;
    }
    // The records hold Windows-1252: a character it lacks becomes '?'.
    const std::string text = toAnsi(mime->text());
    std::unique_ptr<TFormPasteFilter> own;
    TFormPasteFilter* dialog = pasteFilter_;
    // Without a dialog given at start-up, a temporary one is made, and own destroys it when this
    // function returns.
    if (dialog == nullptr) {
        own = std::make_unique<TFormPasteFilter>(this);
        dialog = own.get();
    }
    if (dialog->parentWidget() == nullptr) {
        // Created on its own at start-up: it opens centred on the window that shows this page.
        dialog->setParent(window(), dialog->windowFlags());
    }
    dialog->setClipboardText(text);
    if (uiServices().showModal(*dialog) == mrOk) {
        tsPasteFilter settings;
        dialog->getSettings(&settings);
        DebugPrintf("chSepClpBrdar: %3i\n", settings.chSepClpBrdar);
        DebugPrintf("Firstname:     %3i\n", settings.Firstname);
        DebugPrintf("Name:          %3i\n", settings.Name);
        DebugPrintf("Nation:        %3i\n", settings.Nation);
        DebugPrintf("Association:   %3i\n", settings.Association);
        DebugPrintf("UseTwoLines:   %6s\n", settings.UseTwoLines ? "true" : "false");
        DebugPrintf("chSepCouples:  %3i\n", settings.chSepCouples);
        importCompetitors(text, settings);
    }
    // The text is cleared whether or not the import ran, so a reused dialog does not keep it.
    dialog->setClipboardText({});
}
