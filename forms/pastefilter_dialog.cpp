/*
 * A modal form for turning pasted text into competitor fields. The two radio groups pick the field
 * separator and how couples are written, and each click rebuilds the settings and the preview grid
 * from the stored text through buildImportPreview. Each rebuild refills the six column lists, so
 * the column choices must be made after the last radio click. getSettings then copies the settings
 * together with each list's chosen index.
 */
#include "forms/pastefilter_dialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "forms/competitorgrid.h"
#include "ui/modalresult.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"

namespace {
// Column widths fitted to their contents are capped here.
constexpr int kPreviewColumnMax = 300;  // pixels: a long field must not push the others out of sight
}  // namespace

TFormPasteFilter::TFormPasteFilter(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPasteFilter"));
    setWindowTitle(QStringLiteral("Import Competitors from the Clipboard"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* choices = new QHBoxLayout;
    layout->addLayout(choices);
    // Five separators in two columns make a grid of three rows; the button ids double as the
    // selector value passed to separatorOfFieldSelector.
    RadioGrpFieldSelector =
        radioGroup("RadioGrpFieldSelector", "Field Selector ",
                   {"Tabulator", "Semicolon", "Comma", "Space", "Blank"}, 2, &fieldSelector_);
    RadioGrpPairsSelector =
        radioGroup("RadioGrpPairsSelector", "Pairs and Dance Couples Selector ",
                   {"Ladie and Men separated into two Lines", "One Line Separated by Slash",
                    "One Line Separated by Backslash", "One Line Separate Columns for Ladie/Man"},
                   1, &pairsSelector_);
    choices->addWidget(RadioGrpFieldSelector);
    choices->addWidget(RadioGrpPairsSelector);

    // Quoted texts are not supported: the choice is shown but cannot be made.
    auto* enclosure = new QHBoxLayout;
    // The checkbox and the enclosure list are disabled from the start and never enabled, and
    // getSettings always writes enclosure 0.
    ChkBxEnclosed = new QCheckBox(QStringLiteral("Text is enclosed with"), this);
    ChkBxEnclosed->setObjectName(QStringLiteral("ChkBxEnclosed"));
    ChkBxEnclosed->setEnabled(false);
    ComboEnclosure = new QComboBox(this);
    ComboEnclosure->setObjectName(QStringLiteral("ComboEnclosure"));
    ComboEnclosure->addItems({QStringLiteral("{none}"), QStringLiteral("\""), QStringLiteral("'")});
    ComboEnclosure->setEnabled(false);
    enclosure->addWidget(ChkBxEnclosed);
    enclosure->addWidget(ComboEnclosure);
    enclosure->addStretch(1);
    layout->addLayout(enclosure);

    auto* columns = new QGridLayout;
    layout->addLayout(columns);
    // Each entry pairs a caption with the member pointer to fill, so all six column lists are
    // built in one loop, in the order of the grid's columns.
    const struct {
        const char* title;
        const char* name;
        QComboBox** combo;
    } lists[] = {{"Firstname", "ComboFirstname", &ComboFirstname},
                 {"Name", "ComboName", &ComboName},
                 {"Nation", "ComboNation", &ComboNation},
                 {"Association", "ComboAssociation", &ComboAssociation},
                 {"Segment/Part", "ComboSegment", &ComboSegment},
                 {"Top Team", "ComboTopTeam", &ComboTopTeam}};
    int column = 0;
    for (const auto& list : lists) {
        columns->addWidget(new QLabel(QString::fromLatin1(list.title), this), 0, column);
        *list.combo = new QComboBox(this);
        (*list.combo)->setObjectName(QString::fromLatin1(list.name));
        (*list.combo)->setMinimumContentsLength(10);
        columns->addWidget(*list.combo, 1, column);
        ++column;
    }

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // The preview is read-only; only the separator and pairs choices change what it shows.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setMinimumSize(640, 220);
    layout->addWidget(StringGrid1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnAbort = new QPushButton(QStringLiteral("Abort"), this);
    BtnAbort->setObjectName(QStringLiteral("BtnAbort"));
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnAbort);
    layout->addLayout(buttons);

    // The dialog ends with the modal result codes mrOk and mrAbort instead of QDialog's Accepted
    // and Rejected.
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BtnAbort, &QPushButton::clicked, this, [this] { done(mrAbort); });
    connect(fieldSelector_, &QButtonGroup::idClicked, this,
            [this](int) { slotGuard([&] { updatePreview(); }); });
    connect(pairsSelector_, &QButtonGroup::idClicked, this,
            [this](int) { slotGuard([&] { updatePreview(); }); });
    // This first preview runs with an empty text. It must come after the combo lists are created,
    // because updatePreview refills all six.
    updatePreview();
}

QGroupBox* TFormPasteFilter::radioGroup(const char* objectName, const char* title,
                                        std::initializer_list<const char*> items, int columns,
                                        QButtonGroup** group) {
    auto* box = new QGroupBox(QString::fromLatin1(title), this);
    box->setObjectName(QString::fromLatin1(objectName));
    auto* grid = new QGridLayout(box);
    *group = new QButtonGroup(box);
    // Ceiling division: 5 items in 2 columns give (5 + 1) / 2 = 3 rows, and 4 items in 1 column
    // give 4 rows.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    int id = 0;
    for (const char* item : items) {
        auto* button = new QRadioButton(QString::fromLatin1(item), box);
        button->setObjectName(QString::fromLatin1(objectName) + QLatin1Char('_') + QString::number(id));
        // The first button starts checked, so checkedId() gives a real id even before any click.
        button->setChecked(id == 0);
        (*group)->addButton(button, id);
        // Buttons fill column by column: with 3 rows, id 3 goes to row 0 of column 1.
        grid->addWidget(button, id % rows, id / rows);
        ++id;
    }
    return box;
}

void TFormPasteFilter::setClipboardText(std::string_view text) {
    text_.assign(text);
    updatePreview();
}

void TFormPasteFilter::updatePreview() {
    settings_.chSepClpBrdar = separatorOfFieldSelector(fieldSelector_->checkedId());
    applyPairsSelector(pairsSelector_->checkedId(), settings_);

    const tsImportPreview preview = buildImportPreview(text_, settings_.chSepClpBrdar);
    // clear() also drops the header labels, so the numbered titles are set again below.
    StringGrid1->clear();
    StringGrid1->setColumnCount(preview.columns);
    StringGrid1->setRowCount(static_cast<int>(preview.rows.size()));
    QStringList titles;
    for (int j = 1; j <= preview.columns; ++j) {
        titles << QString::number(j);
    }
    StringGrid1->setHorizontalHeaderLabels(titles);
    for (int row = 0; row < static_cast<int>(preview.rows.size()); ++row) {
        const auto& fields = preview.rows[static_cast<size_t>(row)];
        // A line with fewer fields than the widest one leaves its trailing cells empty.
        for (int j = 0; j < static_cast<int>(fields.size()); ++j) {
            setGridCell(StringGrid1, row, j, fromAnsi(fields[static_cast<size_t>(j)]));
        }
    }

    // Narrow columns keep their fitted width; only wide ones are cut down to the cap.
    StringGrid1->resizeColumnsToContents();
    for (int j = 0; j < preview.columns; ++j) {
        StringGrid1->setColumnWidth(j, std::min(StringGrid1->columnWidth(j), kPreviewColumnMax));
    }

    for (QComboBox* combo :
         {ComboFirstname, ComboName, ComboNation, ComboAssociation, ComboSegment, ComboTopTeam}) {
        // Index 0 means "not used" and index j means preview column j, so getSettings can store
        // the index itself as a 1-based column number or 0.
        combo->clear();
        combo->addItem(QStringLiteral("{not used}"));
        for (int j = 1; j <= preview.columns; ++j) {
            combo->addItem(QString::number(j));
        }
        combo->setCurrentIndex(0);
    }
}

void TFormPasteFilter::getSettings(tsPasteFilter* pSettings) const {
    // A null target is ignored rather than written to.
    if (pSettings == nullptr) {
        return;
    }
    *pSettings = settings_;
    pSettings->Firstname = ComboFirstname->currentIndex();
    pSettings->Name = ComboName->currentIndex();
    pSettings->Nation = ComboNation->currentIndex();
    pSettings->Association = ComboAssociation->currentIndex();
    pSettings->Segment = ComboSegment->currentIndex();
    pSettings->TopTeam = ComboTopTeam->currentIndex();
    pSettings->enclosure = 0;
}
