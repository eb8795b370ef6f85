/*
 * Builds and drives the page that chooses a competition's parts (compulsory, short, long), the
 * number of compulsory figures or dances, and the relation of top sums and factors between the
 * parts. doBefore loads model_ from the edited competition and sets the labels for its kind. After
 * that, every operator change goes into model_ and runs updateForm, which rebuilds the combo box
 * and the candidate relations from model_ and enables Save only for a changed, valid model.
 * Clicking a grid row copies that relation's top sums and factors into model_, and Save writes
 * model_ into the competition. Signal blockers stop the refills from re-entering the handlers.
 */
#include "forms/components_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "forms/currentcompetition.h"
#include "forms/savebutton.h"
#include "forms/savecompetition.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "ui/griddelegate.h"
#include "ui/slotguard.h"

namespace {

// grid holds the eight header labels: columns 0 and 4 are blank above the "Top Sums" and "Factor"
// caption cells, and each is followed by one label per part. checks and titles are indexed by
// part.
struct KindTexts {
    const char* grid[8];
    const char* checks[PART_COUNT];
    const char* titles[PART_COUNT];
    const char* figures;
};

const KindTexts kDanceTill2015 = {
    {"", "CD", "OSP/OD", "Free D.", "", "CD", "OSP/OD", "FreeD."},
    {"Compulsory Dance", "Original Set Pattern Dance/Original Dance", "Free Dance"},
    {"Comp. D.", "OSP/OD", "Free D."},
    "Number of Compulsory Dances"};
const KindTexts kStyleDance = {{"", "CD", "SD", "Free D.", "", "CD", "SD", "FreeD."},
                               {"Compulsory Dance", "Style Dance", "Free Dance"},
                               {"Comp. D.", "SD", "Free D."},
                               "Number of Compulsory Dances"};
const KindTexts kFigures = {{"", "Comp.", "Short", "Long", "", "Comp.", "Short", "Long"},
                            {"Compulsory Figures", "Short Programme", "Long Programme"},
                            {"Compulsory", "Short", "Long"},
                            "Number of Compulsory Figures"};

// Every kind that is neither dance group, including single skating, gets the figure texts.
const KindTexts& textsOf(byte kind) {
    if (isDanceTill2015Kind(kind)) {
        return kDanceTill2015;
    }
    if (isStyleDanceKind(kind)) {
        return kStyleDance;
    }
    return kFigures;
}

QString factorText(int multiplier, int divisor) {
    char text[24];
    // FormatFactor writes into a 24-byte buffer, which is then converted to a QString.
    FormatFactor(multiplier, divisor, text, sizeof text);
    return text;
}

}  // namespace

TFormCompComponents::TFormCompComponents(QWidget* parent) : TDataPage("FormCompComponents", parent) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* parts = new QGroupBox("Components of the Competition", this);
    auto* partsLayout = new QVBoxLayout(parts);
    const char* names[PART_COUNT] = {"CheckBoxCompulsory", "CheckBoxShort", "CheckBoxLong"};
    for (int part = 0; part < PART_COUNT; ++part) {
        checks_[part] = new QCheckBox(parts);
        checks_[part]->setObjectName(names[part]);
        partsLayout->addWidget(checks_[part]);
        // Each check box passes its own part index, so one handler serves all three.
        connect(checks_[part], &QCheckBox::clicked, this,
                [this, part] { slotGuard([&] { CheckBoxClick(part); }); });
    }
    top->addWidget(parts, 2);
    figuresGroup_ = new QGroupBox("Number of Compulsory Figures", this);
    auto* figuresLayout = new QVBoxLayout(figuresGroup_);
    ComboBox1 = new QComboBox(figuresGroup_);
    ComboBox1->setObjectName("ComboBox1");
    figuresLayout->addWidget(ComboBox1);
    figuresLayout->addStretch(1);
    // activated fires only on the operator's choice, so the setCurrentIndex calls in
    // fillFormDynamic do not reach the handler.
    connect(ComboBox1, &QComboBox::activated, this,
            [this](int index) { slotGuard([&] { ComboBox1Change(index); }); });
    top->addWidget(figuresGroup_, 1);
    layout->addLayout(top);

    auto* relation = new QGroupBox("Competition Relation", this);
    auto* relationLayout = new QGridLayout(relation);
    relationLayout->addWidget(new QLabel("Top Sums", relation), 1, 0);
    relationLayout->addWidget(new QLabel("Factor", relation), 2, 0);
    for (int part = 0; part < PART_COUNT; ++part) {
        titles_[part] = new QLabel(relation);
        topSums_[part] = new QLabel(relation);
        topSums_[part]->setObjectName(QString("LblTopSum%1").arg(part + 1));
        factors_[part] = new QLabel(relation);
        factors_[part]->setObjectName(QString("LblFactor%1").arg(part + 1));
        for (QLabel* label : {titles_[part], topSums_[part], factors_[part]}) {
            label->setAlignment(Qt::AlignCenter);
            label->setMinimumWidth(70);
        }
        relationLayout->addWidget(titles_[part], 0, part + 1);
        relationLayout->addWidget(topSums_[part], 1, part + 1);
        relationLayout->addWidget(factors_[part], 2, part + 1);
    }
    // The eight columns are a caption and the three parts, twice: once for top sums and once for
    // factors.
    StringGrid1 = new QTableWidget(1, 8, relation);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(22);
    StringGrid1->setItemDelegate(new TOddRowDelegate(StringGrid1));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setMinimumSize(480, 170);
    const int widths[8] = {70, 56, 56, 56, 60, 56, 56, 56};
    for (int column = 0; column < 8; ++column) {
        StringGrid1->setColumnWidth(column, widths[column]);
    }
    connect(StringGrid1, &QTableWidget::cellClicked, this,
            [this](int row, int) { slotGuard([&] { StringGrid1Click(row + 1); }); });
    // The grid spans the caption column and all part columns, below the label rows.
    relationLayout->addWidget(StringGrid1, 3, 0, 1, PART_COUNT + 1);
    layout->addWidget(relation);

    BitBtn1 = addSaveButtonRow(this, layout);
    BitBtn1->setObjectName("BitBtn1");
    connect(BitBtn1, &QPushButton::clicked, this, guarded(this, &TFormCompComponents::BitBtn1Click));
    layout->addStretch(1);
    setActiveControl(checks_[PART_COMPULSORY]);
}

// The fill steps are handed over as a callback. Loading itself then counts as allowing changes to
// the competition.
void TFormCompComponents::doBefore() {
    _Competition* pComp = loadEditedCompetition(model_, BitBtn1, [this] {
        fillFormStatic();
        updateForm();
    });
    if (pComp != nullptr) {
        pComp->setAllowChange(1);
    }
}

void TFormCompComponents::fillFormStatic() {
    DebugPrintf("TFormCompComponents::fillFormStatic: \n");
    _Competition* pComp = editedCompetition();
    // Without a competition the page falls back to single skating and method 6. fillFormDynamic
    // uses both values when it builds the candidates.
    kind_ = CK_Single;
    calcMethod_ = 6;
    if (pComp == nullptr) {
        DebugPrintf("TFormCompComponents::fillFormSTatic: pComp is NULL\n");
    } else {
        tsKda* pKda = nullptr;
        pComp->getKDA(&pKda);
        kind_ = pKda->Wettbewerb;
        calcMethod_ = pKda->CalcMethod;
    }
    const KindTexts& texts = textsOf(kind_);
    StringGrid1->setHorizontalHeaderLabels({texts.grid[0], texts.grid[1], texts.grid[2], texts.grid[3],
                                            texts.grid[4], texts.grid[5], texts.grid[6], texts.grid[7]});
    for (int part = 0; part < PART_COUNT; ++part) {
        checks_[part]->setText(texts.checks[part]);
        titles_[part]->setText(texts.titles[part]);
    }
    figuresGroup_->setTitle(texts.figures);
}

void TFormCompComponents::fillFormDynamic() {
    filling_ = true;
    for (int part = 0; part < PART_COUNT; ++part) {
        const QSignalBlocker blocker(checks_[part]);
        // Each blocker lasts for one loop pass and covers only its own check box.
        checks_[part]->setChecked(model_.isPartActive(part));
    }
    {
        // A dance with a short part keeps the short dance in the fourth compulsory slot.
        const QSignalBlocker blocker(ComboBox1);
        ComboBox1->clear();
        // The limit depends on the kind and on whether the short part is active.
        const int most = MaxCompulsoryItems(kind_, model_.isPartActive(PART_SHORT));
        for (int n = 1; n <= most; ++n) {
            ComboBox1->addItem(QString::number(n));
        }
        const int n = model_.getNumberOfFigures();
        // A stored number outside 1 to most leaves the combo box with no current item.
        ComboBox1->setCurrentIndex(n >= 1 && n <= most ? n - 1 : -1);
        // The number can be chosen only while the compulsory part is active.
        ComboBox1->setEnabled(model_.isPartActive(PART_COMPULSORY));
    }
    bool active[PART_COUNT];
    for (int part = 0; part < PART_COUNT; ++part) {
        active[part] = model_.isPartActive(part);
    }
    // The candidates are rebuilt from scratch on each refresh, from the kind, the method, the
    // active parts and the number of figures.
    buildRelationCandidates(&relations_, kind_, calcMethod_, active, model_.getNumberOfFigures());
    addCurrentRelation();
    fillRelationGrid();
    selectCurrentRelation();
    // With fewer than two candidates there is nothing to choose. A single candidate is copied into
    // the model, and the labels below are filled afterwards, so they show it.
    if (relations_.getCount() < 2) {
        StringGrid1->setEnabled(false);
        if (relations_.getCount() == 1) {
            updateCompPartsFromRelation(0);
        }
    } else {
        StringGrid1->setEnabled(true);
    }
    for (int part = 0; part < PART_COUNT; ++part) {
        topSums_[part]->setText(QString::number(model_.getTopSum(part)));
        int multiplier = 0;
        int divisor = 1;
        model_.getFactor(part, &multiplier, &divisor);
        factors_[part]->setText(factorText(multiplier, divisor));
    }
    filling_ = false;
}

void TFormCompComponents::addCurrentRelation() {
    // An invalid model adds nothing. With no candidates, the grid then has only its blank row.
    if (!model_.isValid()) {
        return;
    }
    int m[PART_COUNT];
    int d[PART_COUNT];
    int top[PART_COUNT];
    for (int part = 0; part < PART_COUNT; ++part) {
        model_.getFactor(part, &m[part], &d[part]);
        top[part] = model_.getTopSum(part);
    }
    // A stored relation counts as listed when it equals a candidate once both are reduced (2/2 is 1/1).
    int rm[PART_COUNT];
    int rd[PART_COUNT];
    for (int part = 0; part < PART_COUNT; ++part) {
        rm[part] = m[part];
        rd[part] = d[part];
        reduceFraction(&rm[part], &rd[part]);
    }
    // The stored relation is added with its unreduced factors, so its row shows it as it was
    // saved.
    if (relations_.findFactors(rm[0], rd[0], rm[1], rd[1], rm[2], rd[2]) < 0) {
        relations_.add(top, m, d);
    }
}

void TFormCompComponents::fillRelationGrid() {
    const QSignalBlocker blocker(StringGrid1);
    StringGrid1->clearContents();
    const int count = relations_.getCount();
    // At least one row is kept even with no candidates.
    StringGrid1->setRowCount(std::max(1, count));
    for (int k = 0; k < count; ++k) {
        int top[PART_COUNT] = {};
        relations_.getTopSums(k, top);
        QStringList cells = {"Top Sums"};
        for (int part = 0; part < PART_COUNT; ++part) {
            cells << QString::number(top[part]);
        }
        cells << "Factor";
        for (int part = 0; part < PART_COUNT; ++part) {
            int multiplier = 0;
            int divisor = 1;
            relations_.getFactor(k, part, &multiplier, &divisor);
            // A divisor of 1 is shown as a whole number, and any other as m/d, for example 1/2.
            cells << (divisor == 1 ? QString::number(multiplier)
                                   : QString("%1/%2").arg(multiplier).arg(divisor));
        }
        // cells always holds eight entries: the caption and three top sums, then the caption and
        // three factors.
        for (int column = 0; column < 8; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(Qt::AlignCenter);
            StringGrid1->setItem(k, column, item);
        }
    }
}

void TFormCompComponents::selectCurrentRelation() {
    const QSignalBlocker blocker(StringGrid1);
    // An invalid model leaves no row selected and no current cell.
    if (!model_.isValid()) {
        StringGrid1->clearSelection();
        StringGrid1->setCurrentCell(-1, -1);
        return;
    }
    int m[PART_COUNT];
    int d[PART_COUNT];
    for (int part = 0; part < PART_COUNT; ++part) {
        model_.getFactor(part, &m[part], &d[part]);
        // The factors are reduced before the search, as in addCurrentRelation, so 2/2 finds a
        // candidate of 1.
        reduceFraction(&m[part], &d[part]);
    }
    const int k = relations_.findFactors(m[0], d[0], m[1], d[1], m[2], d[2]);
    if (k >= 0) {
        StringGrid1->selectRow(k);
    }
}

void TFormCompComponents::updateCompPartsFromRelation(int k) {
    DebugPrintf("TFormCompComponents::updateCompPartsFromRelation: Selected Relation: %d\n", k);
    // An index outside the candidate list leaves the model unchanged.
    if (k < 0 || k >= relations_.getCount()) {
        return;
    }
    int top[PART_COUNT] = {};
    relations_.getTopSums(k, top);
    for (int part = 0; part < PART_COUNT; ++part) {
        model_.setTopSum(part, top[part]);
        int multiplier = 0;
        int divisor = 1;
        relations_.getFactor(k, part, &multiplier, &divisor);
        model_.setFactor(part, multiplier, divisor);
    }
}

void TFormCompComponents::updateForm() {
    fillFormDynamic();
    _Competition* pComp = editedCompetition();
    // A changed model stops other changes to the competition. Save is enabled only while the model
    // is changed and valid.
    if (model_.isChanged()) {
        if (pComp != nullptr) {
            pComp->setAllowChange(0);
        }
        BitBtn1->setEnabled(model_.isValid());
    } else {
        BitBtn1->setEnabled(false);
    }
}

void TFormCompComponents::CheckBoxClick(int part) {
    static const char* const traces[PART_COUNT] = {
        "TFormCompComponents::CheckBoxClick: Compulsory Figs/Dance (%s)\n",
        "TFormCompComponents::CheckBoxClick: Short/O.D./O.S.P. (%s)\n",
        "TFormCompComponents::CheckBoxClick: Long/Free Dance (%s)\n"};
    // A part outside the three known ones is only traced.
    if (part < 0 || part >= PART_COUNT) {
        DebugPrintf("TFormCompComponents::CheckBoxClick: unknown check box?\n");
        return;
    }
    const bool on = checks_[part]->isChecked();
    DebugPrintf(traces[part], on ? "checked" : "unchecked");
    model_.setPartActive(part, on);
    // Turning the short part on cuts a larger number of figures down to the new limit. If the
    // limit with the short part were 3, a stored 4 would become 3.
    if (part == PART_SHORT && on && model_.getNumberOfFigures() > MaxCompulsoryItems(kind_, true)) {
        // The fourth compulsory slot now holds the short dance.
        model_.setNumberOfFigures(MaxCompulsoryItems(kind_, true));
    }
    updateForm();
}

void TFormCompComponents::ComboBox1Change(int index) {
    DebugPrintf("TFormCompComponents::ComboBox1Change: Selection %d\n", index);
    if (index >= 0 && index < ComboBox1->count()) {
        // The combo box lists 1 to most, so index 0 means one figure.
        model_.setNumberOfFigures(index + 1);
        updateForm();
    }
}

void TFormCompComponents::StringGrid1Click(int row) {
    DebugPrintf("TFormCompComponents::StringGrid1Click: Row %d\n", row);
    // row is 1-based. Clicks outside the candidate rows are ignored.
    if (row >= 1 && row <= relations_.getCount()) {
        updateCompPartsFromRelation(row - 1);
        updateForm();
    }
}

void TFormCompComponents::BitBtn1Click() {
    DebugPrintf("TFormCompComponents::BitBtn1Click: \n");
    _Competition* pComp = editedCompetition();
    // Without a competition, or with an invalid model, Save does nothing.
    if (pComp == nullptr || !model_.isValid()) {
        return;
    }
    if (!SaveEditOrReport(pComp, [&] { model_.save(pComp); })) {
        // A failed save keeps the model marked changed, so Save can be tried again.
        model_.setChanged(true);
        return;
    }
    // After a successful save the competition allows changes again, and Save stays disabled until
    // the next edit.
    pComp->setAllowChange(1);
    BitBtn1->setEnabled(false);
}
