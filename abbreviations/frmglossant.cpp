/*
 * Runs the abbreviation manager's window. It shows a grid of the edit buffer's entries plus one
 * blank row for a new entry, line edits and lists for the selected entry, and File commands that
 * load, save, reset and close. Load clears the store, reads the located ROLABBRV.XML into it, and
 * copies it in sorted order into buffer_, at most cModAbbrev::MVA entries. Save and Save As refill
 * the store from buffer_ and write it. Grid rows count from 0, while currentRow_ and writeRow
 * count from 1, and a currentRow_ of the buffer's count plus one means the blank row. leftOut_ and
 * unread_ from the last Load decide which saves are refused, and known_ decides which overwrites
 * are asked about.
 */
#include "abbreviations/frmglossant.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>

#include "abbreviations/lookuporder.h"
#include "abbreviations/savetarget.h"
#include "platform/sys/datafiles.h"
#include "platform/sys/folders.h"
#include "ui/griddelegate.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"
#include "ui/uiservices.h"

namespace {

// The items of the type list; prepareNewEntry selects index 0, so a new entry takes "CLUB" unless
// an entry's own value was added and selected later.
const char* const kTypes[] = {"CLUB", "ASSOC", "FED", "CONFED", "INTFED"};
// The items of the country list; as with the types, index 0 is what a new entry gets.
const char* const kCountries[] = {"GER", "CIPA"};
const QString kNotSaved = QStringLiteral("Datei wurde nicht gespeichert!");
const QString kSaveCaption = QStringLiteral("Save");

// fromUtf16 without a length reads up to the first zero unit, so every field handed in must end in
// one.
QString fromField(const char16_t* text) {
    return QString::fromUtf16(text);
}
std::u16string toField(const QString& text) {
    return text.toStdU16String();
}

}  // namespace

TFrmGlossant::TFrmGlossant(QWidget* parent) : QMainWindow(parent) {
    setObjectName("FrmGlossant");
    setWindowTitle("Manage Abbreviations");

    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("File1");
    auto addItem = [&](const char* name, const char* text, void (TFrmGlossant::*slot)()) {
        QAction* action = file->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, guarded(this, slot));
    };
    addItem("Open1", "L&oad", &TFrmGlossant::Open1Click);
    addItem("Save1", "&Save", &TFrmGlossant::Save1Click);
    addItem("SaveAs1", "Save &As...", &TFrmGlossant::SaveAs1Click);
    file->addSeparator();
    addItem("Reset1", "Reset", &TFrmGlossant::Reset1Click);
    file->addSeparator();
    addItem("Exit1", "E&xit", &TFrmGlossant::Exit1Click);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    // Seven columns in the order No., abbreviation, full name, association, city, type, country;
    // writeRow fills its cells in this same order.
    TntStringGrid1 = new QTableWidget(central);
    TntStringGrid1->setObjectName("TntStringGrid1");
    TntStringGrid1->setColumnCount(7);
    TntStringGrid1->setHorizontalHeaderLabels({"No.", QString::fromUtf8("Abk\u00fcrzung"),
                                               QString::fromUtf8("Vollst\u00e4ndiger Name"), "Verband",
                                               "Stadt", "Typ", "Land"});
    const int widths[] = {36, 70, 170, 110, 110, 56, 48};
    for (int column = 0; column < 7; ++column) {
        TntStringGrid1->setColumnWidth(column, widths[column]);
    }
    TntStringGrid1->verticalHeader()->hide();
    TntStringGrid1->verticalHeader()->setDefaultSectionSize(22);
    TntStringGrid1->horizontalHeader()->setStretchLastSection(true);
    // Cells are never edited in place: every change goes through the line edits and the Add/Upd.
    // button, which keeps buffer_ and the grid in step.
    TntStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TntStringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TntStringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    TntStringGrid1->setItemDelegate(new TOddRowDelegate(TntStringGrid1, 1));
    TntStringGrid1->setMinimumHeight(220);
    // A click, and a move of the current row by the keyboard, both select an entry.
    connect(TntStringGrid1, &QTableWidget::currentCellChanged, this,
            guarded(this, &TFrmGlossant::TntStringGrid1Click));
    // currentCellChanged is not emitted for a click on the row that is already current, so
    // cellClicked reloads that entry, for example after the edits were cleared by Add.
    connect(TntStringGrid1, &QTableWidget::cellClicked, this,
            guarded(this, &TFrmGlossant::TntStringGrid1Click));
    layout->addWidget(TntStringGrid1, 1);

    auto* edit = new QGroupBox(central);
    auto* grid = new QGridLayout(edit);
    auto addEdit = [&](int row, const QString& label, const char* name) {
        auto* caption = new QLabel(label, edit);
        auto* line = new QLineEdit(edit);
        line->setObjectName(name);
        caption->setBuddy(line);
        grid->addWidget(caption, row, 0);
        grid->addWidget(line, row, 1, 1, 3);
        // textEdited fires only on the operator's typing, not on setText, so loading an entry into
        // the edits by a grid click leaves the button as it was.
        connect(line, &QLineEdit::textEdited, this, guarded(this, &TFrmGlossant::TEdChange));
        return line;
    };
    TEdAbbrev = addEdit(0, QString::fromUtf8("Abk\u00fcrzung"), "TEdAbbrev");
    TEdAbbrev->setMaximumWidth(120);
    TEdLongName = addEdit(1, QString::fromUtf8("Vollst\u00e4ndiger Name"), "TEdLongName");
    TEdAssoc = addEdit(2, "Verband", "TEdAssoc");
    TEdCity = addEdit(3, "Stadt", "TEdCity");

    TCBType = new QComboBox(edit);
    TCBType->setObjectName("TCBType");
    for (const char* type : kTypes) {
        TCBType->addItem(type);
    }
    TCBCountry = new QComboBox(edit);
    TCBCountry->setObjectName("TCBCountry");
    for (const char* country : kCountries) {
        TCBCountry->addItem(country);
    }
    grid->addWidget(new QLabel("Eintragstyp", edit), 4, 0);
    grid->addWidget(TCBType, 4, 1);
    auto* countryRow = new QHBoxLayout;
    countryRow->addWidget(new QLabel("Country", edit));
    countryRow->addWidget(TCBCountry);
    countryRow->addStretch(1);
    grid->addLayout(countryRow, 4, 2);
    TntBitBtn2 = new QPushButton("Add", edit);
    TntBitBtn2->setObjectName("TntBitBtn2");
    connect(TntBitBtn2, &QPushButton::clicked, this, guarded(this, &TFrmGlossant::TntBitBtn2Click));
    grid->addWidget(TntBitBtn2, 4, 3, Qt::AlignRight);
    grid->setColumnStretch(2, 1);
    layout->addWidget(edit);

    setCentralWidget(central);
    statusBar()->setObjectName("StatusBar1");
    statusBar()->showMessage("Hola");
    resize(640, 540);
}

void TFrmGlossant::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // FormShow runs on the first show only; a window hidden and shown again keeps its list and
    // edits.
    if (!shownOnce_) {
        shownOnce_ = true;
        slotGuard([&] { FormShow(); });
    }
}

void TFrmGlossant::FormShow() {
    TEdAbbrev->clear();
    TEdLongName->clear();
    TEdAssoc->clear();
    TEdCity->clear();
    // The lists only show an entry's own type and country; new entries take the first items.
    TCBType->setEnabled(false);
    TCBCountry->setEnabled(false);
    fillGrid();
    prepareNewEntry();
    setButtonState();
}

void TFrmGlossant::fillGrid() {
    // Blocks the grid's signals while rows are rebuilt, so setRowCount and setItem do not fire
    // currentCellChanged and load an entry into the edits halfway.
    const QSignalBlocker blocker(TntStringGrid1);
    const int count = buffer_.getCount();
    // One row more than entries: with 3 entries, rows 0 to 2 hold them and row 3 is the blank row
    // numbered 4.
    TntStringGrid1->setRowCount(count + 1);
    for (int row = 1; row <= count; ++row) {
        writeRow(row);
    }
    showNewRow();
}

void TFrmGlossant::writeRow(int row) {
    AbbreviationFields f{};
    // sizeof gives each field's size in bytes, which is what getEntry takes for every buffer.
    buffer_.getEntry(row - 1, f.abbrev, sizeof f.abbrev, f.full, sizeof f.full, f.association,
                     sizeof f.association, f.city, sizeof f.city, f.locale, sizeof f.locale, f.type,
                     sizeof f.type);
    // The column order puts type before country, while getEntry delivers the locale before the
    // type.
    const QString cells[] = {QString::number(row),     fromField(f.abbrev), fromField(f.full),
                             fromField(f.association), fromField(f.city),   fromField(f.type),
                             fromField(f.locale)};
    for (int column = 0; column < 7; ++column) {
        TntStringGrid1->setItem(row - 1, column, new QTableWidgetItem(cells[column]));
    }
}

void TFrmGlossant::showNewRow() {
    const int count = buffer_.getCount();
    // Blocked here as well, since storeEdits calls this outside fillGrid's blocker.
    const QSignalBlocker blocker(TntStringGrid1);
    TntStringGrid1->setRowCount(count + 1);
    TntStringGrid1->setItem(count, 0, new QTableWidgetItem(QString::number(count + 1)));
    for (int column = 1; column < 7; ++column) {
        TntStringGrid1->setItem(count, column, new QTableWidgetItem(QString()));
    }
}

void TFrmGlossant::prepareNewEntry() {
    // Points currentRow_ at the blank row: with 5 entries it becomes 6, which storeEdits then
    // treats as an append.
    currentRow_ = buffer_.getCount() + 1;
    buffer_.setNewEntry(true);
    TEdAbbrev->clear();
    TEdLongName->clear();
    TEdAssoc->clear();
    TEdCity->clear();
    TCBType->setCurrentIndex(0);
    TCBCountry->setCurrentIndex(0);
}

void TFrmGlossant::setButtonState() {
    // The caption follows buffer_'s new-entry flag, which prepareNewEntry sets and a click on a
    // stored row clears.
    TntBitBtn2->setText(buffer_.isNewEntry() ? "Add" : "Upd.");
}

void TFrmGlossant::TEdChange() {
    // Any typing enables the button; TntBitBtn2Click disables it again once it has run.
    TntBitBtn2->setEnabled(true);
}

void TFrmGlossant::storeEdits() {
    const int count = buffer_.getCount();
    const int r = currentRow_;
    // currentRow_ is 0 until FormShow, and any row past the blank one is ignored, so nothing is
    // stored outside 1 to count+1.
    if (r < 1 || r > count + 1) {
        return;
    }
    const std::u16string abbrev = toField(TEdAbbrev->text());
    const std::u16string full = toField(TEdLongName->text());
    const std::u16string association = toField(TEdAssoc->text());
    const std::u16string city = toField(TEdCity->text());
    const std::u16string country = toField(TCBCountry->currentText());
    const std::u16string type = toField(TCBType->currentText());
    // The u16string locals hold the texts until setEntry returns; entry r-1 of buffer_ is written,
    // for example entry 5 for row 6.
    buffer_.setEntry(r - 1, abbrev.c_str(), full.c_str(), association.c_str(), city.c_str(), country.c_str(),
                     type.c_str());
    // Storing into the blank row appends: with count 5 and r 6, the count becomes 6, and
    // showNewRow then adds a new blank row 7.
    if (r == count + 1) {
        buffer_.setCount(r);
    }
    writeRow(r);
    showNewRow();
    unsaved_ = true;
}

void TFrmGlossant::TntBitBtn2Click() {
    // An empty abbreviation stores nothing; the button is still disabled and focus returns to the
    // abbreviation field.
    if (!TEdAbbrev->text().isEmpty()) {
        // The store and the file hold 512 entries; a 513th would be lost, so it is refused and the
        // operator's typing stays in the edits.
        if (currentRow_ == buffer_.getCount() + 1 && buffer_.getCount() >= cModAbbrev::MVA) {
            uiServices().messageBox(
                QString("The list is full: it holds at most %1 entries.").arg(cModAbbrev::MVA), "Add",
                MsgButtons::Ok, MsgIcon::Warning);
            return;
        }
        storeEdits();
        // After an update as well as an add, the edits are cleared and the blank row becomes
        // current.
        prepareNewEntry();
    }
    TEdAbbrev->setFocus();
    TntBitBtn2->setEnabled(false);
    setButtonState();
}

void TFrmGlossant::selectText(QComboBox* box, const QString& text) {
    // findText matches exactly and with letter case by default, so "ger" would not select "GER"
    // but is added as an item of its own.
    int index = box->findText(text);
    if (index < 0) {
        // An entry's own value outside the list ("000" of an international entry) is shown as it is,
        // so that an update writes it back unchanged.
        box->addItem(text);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

void TFrmGlossant::TntStringGrid1Click() {
    // currentRow() is -1 when no row is current, which gives r 0; neither branch runs and only the
    // caption is refreshed.
    const int r = TntStringGrid1->currentRow() + 1;
    const int count = buffer_.getCount();
    if (r >= 1 && r <= count) {
        currentRow_ = r;
        AbbreviationFields f{};
        buffer_.getEntry(r - 1, f.abbrev, sizeof f.abbrev, f.full, sizeof f.full, f.association,
                         sizeof f.association, f.city, sizeof f.city, f.locale, sizeof f.locale, f.type,
                         sizeof f.type);
        TEdAbbrev->setText(fromField(f.abbrev));
        TEdLongName->setText(fromField(f.full));
        TEdAssoc->setText(fromField(f.association));
        TEdCity->setText(fromField(f.city));
        selectText(TCBCountry, fromField(f.locale));
        selectText(TCBType, fromField(f.type));
        buffer_.setNewEntry(false);
    } else if (r == count + 1) {
        buffer_.setNewEntry(true);
        prepareNewEntry();
    }
    setButtonState();
}

void TFrmGlossant::Open1Click() {
    // Unsaved entries or typed fields are asked about before the list is replaced.
    if (!mayDiscardEdits()) {
        return;
    }
    unsaved_ = false;
    ClearAbbreviations(&store_);
    // The located path and its found flag are kept for saveTarget, the save checks and the
    // messages.
    loadedPath_ = LocateFile("ROLABBRV.XML", true, &loadedFound_);
    // Set even when no file was found, so saveTarget no longer looks the file up anew.
    loaded_ = true;
    // Noted before the read: a change while it reads then shows at Save as one made since.
    known_.forget();
    if (loadedFound_) {
        known_.remember(loadedPath_);
    }
    const AbbreviationLoad load = ReadAbbreviations(&store_, loadedPath_, loadedFound_);
    leftOut_ = load.leftOut;
    unread_ = load.unread;
    statusBar()->showMessage(loadedFound_ ? shownUtf8(loadedPath_)
                                          : QStringLiteral("No abbreviation file found"));
    const QString file = shownUtf8(loadedPath_);
    const QString keep =
        QStringLiteral("\nSave will not write this list; Save As writes it to another file.");
    // An unread file is reported before a partial one; when the file was not read, the store stays
    // empty from the clear above.
    if (!unread_.empty()) {
        uiServices().messageBox(QString("%1 was not read: %2.").arg(file, shownUtf8(unread_)) + keep, "Load",
                                MsgButtons::Ok, MsgIcon::Warning);
    } else if (leftOut_ > 0) {
        uiServices().messageBox(QString("%1 holds more entries than the list takes (%2): %3 of them were "
                                        "not loaded.")
                                        .arg(file)
                                        .arg(cModAbbrev::MVA)
                                        .arg(leftOut_) +
                                    keep,
                                "Load", MsgButtons::Ok, MsgIcon::Warning);
    }
    buffer_.reset();
    int position = 0;
    int count = 0;
    AbbreviationFields f{};
    // NextAbbreviation takes city before association and setEntry association before city; the
    // named fields go to their places. The count check keeps the buffer within MVA entries.
    while (NextAbbreviation(&store_, &position, f.abbrev, sizeof f.abbrev, f.full, sizeof f.full, f.city,
                            sizeof f.city, f.association, sizeof f.association, f.locale, sizeof f.locale,
                            f.type, sizeof f.type) &&
           count < cModAbbrev::MVA) {
        buffer_.setEntry(count++, f.abbrev, f.full, f.association, f.city, f.locale, f.type);
    }
    buffer_.setCount(count);
    fillGrid();
    prepareNewEntry();
    setButtonState();
}

// Before any Load, LocateFile runs on every call, so the answer follows the files as they are at
// the time of the save.
std::string TFrmGlossant::saveTarget() const {
    bool found = loadedFound_;
    std::string path = loadedPath_;
    if (!loaded_) {
        path = LocateFile("ROLABBRV.XML", true, &found);
    }
    return AbbreviationSaveTarget(path, found);
}

QString TFrmGlossant::fileLackingEntries() const {
    const QString file = shownUtf8(loadedPath_);
    // An unread file takes precedence over left-out entries, as in Open1Click's message.
    if (!unread_.empty()) {
        return QString("%1 was not read (%2)").arg(file, shownUtf8(unread_));
    }
    if (leftOut_ > 0) {
        return QString("%1 was loaded only in part (%2 of its entries are not in the list)")
            .arg(file)
            .arg(leftOut_);
    }
    return {};
}

QString TFrmGlossant::entriesNotInTheList() const {
    const QString file = shownUtf8(loadedPath_);
    if (!unread_.empty()) {
        // Reuses fileLackingEntries' wording for the unread case and adds that the entries would
        // be lost.
        return fileLackingEntries() + ": its entries are not in the list and would be lost.";
    }
    if (leftOut_ > 0) {
        return QString("%1 was loaded only in part: %2 of its entries are not in the list and would be lost.")
            .arg(file)
            .arg(leftOut_);
    }
    return {};
}

// With path null, every save is refused while the list lacks entries. An empty path is not refused
// here, and saveTo then reports that nothing was saved.
bool TFrmGlossant::refusesIncompleteList(const std::string* path) {
    const QString missing = entriesNotInTheList();
    if (missing.isEmpty()) {
        return false;
    }
    // Where Save writes (the folder Save As offers, in any letter case of the name) every later load
    // finds the list before the file it lacks entries of.
    const auto whereSaveWrites = [this](const std::string& written) {
        // The error_code overload of equivalent returns false when either folder does not exist,
        // so such a path never counts as where Save writes.
        const std::string target = saveTarget();
        std::error_code ignored;
        return !target.empty() &&
               std::filesystem::equivalent(FolderOfPath(written), FolderOfPath(target), ignored) &&
               QString::fromStdString(std::filesystem::path(written).filename().string())
                       .compare("rolabbrv.xml", Qt::CaseInsensitive) == 0;
    };
    if (path != nullptr &&
        (path->empty() || (!WritesOverFile(*path, loadedPath_) && !whereSaveWrites(*path)))) {
        return false;
    }
    uiServices().messageBox(kNotSaved + "\n" + missing, kSaveCaption, MsgButtons::Ok, MsgIcon::Warning);
    return true;
}

bool TFrmGlossant::refusesCoverOfIncompleteFile(const std::string& path) {
    const QString lacking = fileLackingEntries();
    // With nothing lacking, or no path given, the cover check is skipped.
    if (lacking.isEmpty() || path.empty()) {
        return false;
    }
    const CoverOfFile cover = JudgeCover(path, loadedPath_);
    const QString written = shownUtf8(path);
    switch (cover.how) {
        case FoundInstead::No:
            return false;
        case FoundInstead::FirstByName:
            uiServices().messageBox(kNotSaved + "\n" + lacking + ": every later load would find " + written +
                                        " before it, and its entries that are not in the list would never be "
                                        "seen again.",
                                    kSaveCaption, MsgButtons::Ok, MsgIcon::Warning);
            return true;
        case FoundInstead::ThroughLink:
            // A link the operator may have set up on purpose: the operator decides.
            return uiServices().messageBox(lacking + ".\nOnce written, " + written +
                                               " will be found instead of it by every later load, through " +
                                               shownUtf8(cover.link) + ".\nWrite " + written +
                                               " all the same?",
                                           kSaveCaption, MsgButtons::YesNo, MsgIcon::Warning) != mrYes;
    }
    // Any other value of cover.how refuses the save.
    return true;
}

bool TFrmGlossant::mayWriteOver(const std::string& path) {
    // known_ reports no change at path, so the file is written over without a question.
    if (!known_.changedAt(path)) {
        return true;
    }
    const QString file = shownUtf8(path);
    // The wording depends on whether a Load ran: after one the file changed since, before one it
    // was never read.
    const QString what = loaded_ ? QString("%1 was made or changed since the Load").arg(file)
                                 : QString("%1 is already there, and no Load has read it").arg(file);
    return uiServices().messageBox(what +
                                       ": Save writes this list over it, and what it holds now is lost."
                                       "\nSave all the same?",
                                   kSaveCaption, MsgButtons::YesNo, MsgIcon::Warning) == mrYes;
}

void TFrmGlossant::saveTo(const std::string& path) {
    ClearAbbreviations(&store_);
    AbbreviationFields f{};
    // The store was just cleared and Add takes the lowest free slot, so entry i lands in slot i;
    // SaveAbbreviations writes in slot order, so the file keeps the grid's order.
    for (int i = 0; i < buffer_.getCount(); ++i) {
        buffer_.getEntry(i, f.abbrev, sizeof f.abbrev, f.full, sizeof f.full, f.association,
                         sizeof f.association, f.city, sizeof f.city, f.locale, sizeof f.locale, f.type,
                         sizeof f.type);
        AddAbbreviation(&store_, f.abbrev, f.full, f.city, f.association, f.locale, f.type);
    }
    AbbreviationSave saved;
    // An empty path leaves saved false with an empty failure, so only the "not saved" line is
    // shown.
    if (!path.empty()) {
        saved = SaveAbbreviations(&store_, path);
    }
    if (saved) {
        // What Glossant wrote itself is no other program's: the next Save writes over it unasked.
        known_.remember(path);
        unsaved_ = false;
        statusBar()->showMessage(shownUtf8(path));
        uiServices().messageBox(QString("Datei %1 wurde gespeichert").arg(shownUtf8(path)), kSaveCaption,
                                MsgButtons::Ok, MsgIcon::Information);
    } else {
        // The save's own reason under the line that says nothing was saved, as the main program's
        // pages show a failed save: the operator learns what to put right (another account, a folder).
        const QString why = saved.failure.empty() ? QString() : "\n" + shownUtf8(saved.failure);
        uiServices().messageBox(kNotSaved + why, kSaveCaption, MsgButtons::Ok, MsgIcon::Warning);
    }
}

void TFrmGlossant::Save1Click() {
    // The list lacks entries of the file it was loaded from. Written over that file they would be gone
    // without the operator ever having seen them; written where Save writes instead, the user's folder,
    // they would be hidden for good, since every later load finds that file first.
    if (refusesIncompleteList(nullptr)) {
        return;
    }
    // Another program may have made or replaced the file since the Load: its entries are not in the list.
    const std::string target = saveTarget();
    // An empty target skips the overwrite question and reaches saveTo, which reports that nothing
    // was saved.
    if (target.empty() || mayWriteOver(target)) {
        saveTo(target);
    }
}

void TFrmGlossant::SaveAs1Click() {
    const std::string target = saveTarget();
    // The dialog opens in saveTarget's folder, with rolabbrv.xml as the suggested name.
    FileDialogRequest request{"Save As",
                              target.empty() ? QString() : QString::fromStdString(FolderOfPath(target)),
                              "rolabbrv.xml", "XML-Files|*.xml|All|*", ".xml"};
    // A cancelled dialog is reported like a failed save.
    if (!uiServices().saveFileDialog(request)) {
        uiServices().messageBox(kNotSaved, kSaveCaption, MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    // A file the operator names is the operator's choice, unless it is the one the list lacks entries of,
    // the one Save would write, or one that every later load would find before the first.
    const std::string path = request.fileName.toStdString();
    // Short-circuit order: the incomplete-list check runs first, so at most one refusal is shown.
    if (!refusesIncompleteList(&path) && !refusesCoverOfIncompleteFile(path)) {
        saveTo(path);
    }
}

void TFrmGlossant::Reset1Click() {
    // No question is asked. leftOut_, unread_ and the loaded path stay as they are, so the
    // refusals tied to the file loaded last still apply.
    unsaved_ = false;  // Reset is the operator's own order to throw the list away
    ClearAbbreviations(&store_);
    buffer_.reset();
    fillGrid();
    prepareNewEntry();
    setButtonState();
}

void TFrmGlossant::Exit1Click() {
    // Closing goes through closeEvent, which asks about unsaved work.
    close();
}

// Added entries live only in the window until they are saved, and typed fields until Add: neither
// goes without a question.
bool TFrmGlossant::mayDiscardEdits() {
    // Typed text counts only while the button is enabled, that is, after typing since the last
    // Add, and with an abbreviation filled in.
    const bool typed = TntBitBtn2->isEnabled() && !TEdAbbrev->text().isEmpty();
    return !(unsaved_ || typed) || askDiscardChanges();
}

void TFrmGlossant::closeEvent(QCloseEvent* event) {
    // Starts true, so the window closes unless mayDiscardEdits returns false.
    bool close = true;
    slotGuard([&] { close = mayDiscardEdits(); });
    if (close) {
        event->accept();
    } else {
        event->ignore();
    }
}
