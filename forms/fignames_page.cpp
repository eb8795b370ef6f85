/*
 * Edits which compulsory figures or dances the current competition uses. The constructor builds a
 * figure combo and a foot combo for each mark slot, plus a short-dance row and a grid of
 * predefined figure groups. doBefore loads the model, then fillFormStatic sets lists, titles and
 * visibility for the competition kind, and updateForm selects the model's values and sets the Save
 * button. A user choice in a combo or a double-click in the grid writes into the model and calls
 * updateForm again. BitBtnSaveClick writes the model back into the competition.
 */
#include "forms/fignames_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "forms/currentcompetition.h"
#include "forms/savebutton.h"
#include "forms/savecompetition.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/records/kinds.h"
#include "platform/sys/debug.h"
#include "ui/griddelegate.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"

namespace {

// Item 0 empty, then "%d: %s" for every id, so an item's index is its number.
template <class NameOf>
void fillNames(QComboBox* box, int highest, NameOf nameOf) {
    // Blocks the box's signals while it is cleared and refilled, so the rebuild does not report
    // index changes.
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItem(QString());
    for (int id = 1; id <= highest; ++id) {
        // The buffer starts zeroed, so a nameOf that writes nothing gives an empty name rather
        // than stale bytes.
        char name[256] = {};
        nameOf(id, name, sizeof name);
        // Each id lands at the index equal to its number, for example id 3 as item 3 "3: …", so an
        // index can be stored directly as a figure or dance number.
        box->addItem(QString("%1: %2").arg(id).arg(fromAnsi(name)));
    }
}

void select(QComboBox* box, int index) {
    const QSignalBlocker blocker(box);
    // An index outside the list, such as a negative number or one past the last id, shows no
    // selection instead of a wrong item; index 0 is the empty item.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

int footItem(char foot) {
    // Maps a stored foot to a foot-combo item: 'l' to 1 "left", 'r' to 2 "right", anything else,
    // such as ' ', to the empty item 0. ComboBoxChange applies the reverse mapping.
    return foot == 'l' ? 1 : foot == 'r' ? 2 : 0;
}

}  // namespace

TFormCompFigsNames::TFormCompFigsNames(QWidget* parent) : TDataPage("FormCompFigsNames", parent) {
    auto* layout = new QVBoxLayout(this);
    group1_ = new QGroupBox("Name of the Compulsory Figures", this);
    auto* grid = new QGridLayout(group1_);
    // There is one row for each of the CNT_MARKS_COMP slots; fillFormStatic hides the rows beyond
    // the competition's number of figures.
    for (int k = 0; k < CNT_MARKS_COMP; ++k) {
        labels_[k] = new QLabel(group1_);
        cbNoFigure[k] = new QComboBox(group1_);
        cbNoFigure[k]->setObjectName(QString("cbNoFigure%1").arg(k + 1));
        cbNoFigure[k]->setMinimumWidth(340);
        cbFeetFigure[k] = new QComboBox(group1_);
        cbFeetFigure[k]->setObjectName(QString("cbFeetFigure%1").arg(k + 1));
        cbFeetFigure[k]->addItems({QString(), "left", "right"});
        cbFeetFigure[k]->setMinimumWidth(90);
        grid->addWidget(labels_[k], k, 0);
        grid->addWidget(cbNoFigure[k], k, 1);
        grid->addWidget(cbFeetFigure[k], k, 2);
        // Both combos call ComboBoxChange, which finds the slot by comparing the box pointer with
        // the arrays.
        for (QComboBox* box : {cbNoFigure[k], cbFeetFigure[k]}) {
            // activated fires only when the user picks an item, so the programmatic selections
            // made by select() do not reach the model.
            connect(box, &QComboBox::activated, this,
                    [this, box] { slotGuard([&] { ComboBoxChange(box); }); });
        }
    }
    grid->setColumnStretch(1, 1);
    layout->addWidget(group1_);

    // GroupBox2 holds the short-dance choice; fillFormStatic sets its title and label from the
    // dance kind.
    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName("GroupBox2");
    auto* danceRow = new QHBoxLayout(GroupBox2);
    Label5 = new QLabel(GroupBox2);
    Label5->setObjectName("Label5");
    ComboBox5 = new QComboBox(GroupBox2);
    ComboBox5->setObjectName("ComboBox5");
    ComboBox5->setMinimumWidth(340);
    connect(ComboBox5, &QComboBox::activated, this,
            [this] { slotGuard([&] { ComboBoxChange(ComboBox5); }); });
    danceRow->addWidget(Label5);
    danceRow->addWidget(ComboBox5, 1);
    layout->addWidget(GroupBox2);

    templatesGroup_ = new QGroupBox("Predefined Groups", this);
    auto* templatesLayout = new QVBoxLayout(templatesGroup_);
    StringGrid1 = new QTableWidget(0, 3, templatesGroup_);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(22);
    StringGrid1->setItemDelegate(new TOddRowDelegate(StringGrid1));
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setColumnWidth(0, 36);
    StringGrid1->setColumnWidth(1, 200);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setMinimumSize(480, 220);
    // The grid row is passed 1-based because StringGrid1DblClick checks rows 1..count and
    // subtracts one.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { slotGuard([&] { StringGrid1DblClick(row + 1); }); });
    templatesLayout->addWidget(StringGrid1);
    layout->addWidget(templatesGroup_, 1);

    BitBtnSave = addSaveButtonRow(this, layout);
    connect(BitBtnSave, &QPushButton::clicked, this, guarded(this, &TFormCompFigsNames::BitBtnSaveClick));
    setActiveControl(cbNoFigure[0]);
}

void TFormCompFigsNames::doBefore() {
    loadEditedCompetition(model_, BitBtnSave, [this] {
        fillFormStatic();
        updateForm();
    });
}

void TFormCompFigsNames::fillFormStatic() {
    // While filling_ is set, ComboBoxChange ignores calls, so refilling the lists cannot write
    // into the model.
    filling_ = true;
    const byte kind = model_.getKind();
    const int n = model_.getNumberOfFigures();
    const bool dance = isDanceKind(kind);
    // The grid is emptied first, so dance kinds and other kinds show no template rows left from an
    // earlier competition.
    StringGrid1->setRowCount(0);
    // Kinds with compulsory figures get figure names and one grid row per template; dance kinds
    // get dance names and the short-dance list; the last branch sets only headers and titles.
    if (compulsoryElementsOf(kind) == CompulsoryElements::Figures) {
        StringGrid1->setHorizontalHeaderLabels({"No.", "Category and Group", "Figures"});
        for (int k = 0; k < CNT_MARKS_COMP; ++k) {
            labels_[k]->setText(QString("Figure %1").arg(k + 1));
            fillNames(cbNoFigure[k], getMaxSingleFigureId(),
                      [](int id, char* name, size_t size) { getSingleFigureName(id, ' ', name, size); });
        }
        GroupBox2->hide();
        const cFigGroupTemplates& templates = cFigGroupTemplates::instance();
        // Grid row i shows template entry i, and its first column shows the 1-based number that a
        // double-click passes back.
        StringGrid1->setRowCount(templates.getCount());
        for (int entry = 0; entry < templates.getCount(); ++entry) {
            char origin[cFigGroupTemplates::kOriginSize];
            char title[cFigGroupTemplates::kTitleSize];
            char text[cFigGroupTemplates::kTextSize];
            templates.getTitle(entry, origin, sizeof origin, title, sizeof title);
            templates.getText(entry, text, sizeof text);
            StringGrid1->setItem(entry, 0, new QTableWidgetItem(QString::number(entry + 1)));
            StringGrid1->setItem(entry, 1, new QTableWidgetItem(fromAnsi(title)));
            StringGrid1->setItem(entry, 2, new QTableWidgetItem(fromAnsi(text)));
        }
        group1_->setTitle("Name of the Compulsory Figures");
    } else if (dance) {
        StringGrid1->setHorizontalHeaderLabels({"No.", "Category and Group", "Elements"});
        for (int k = 0; k < CNT_MARKS_COMP; ++k) {
            labels_[k]->setText(QString("Dance %1").arg(k + 1));
            fillNames(cbNoFigure[k], getMaxCompulsoryDanceId(), getCompulsoryDanceName);
        }
        const CompetitionKindInfo& danceKind = shortDanceKindOf(kind);
        GroupBox2->setTitle(danceKind.shortDanceTitle);
        Label5->setText(danceKind.shortDanceLabel);
        fillNames(ComboBox5, getMaxShortDanceId(kind),
                  [kind](int id, char* name, size_t size) { getShortDanceName(kind, id, name, size); });
        // The short dance is only chosen where the competition has a short part to hold it.
        GroupBox2->setVisible(model_.hasShortDance());
        group1_->setTitle("Name of the Compulsory Dances");
    } else {
        StringGrid1->setHorizontalHeaderLabels({"No.", "Category and Group", "Figures"});
        GroupBox2->hide();
        group1_->setTitle("Name of the Compulsory Figures");
    }
    // Only the competition's slots are shown. For example, n = 2 shows slots 0 and 1. Foot combos
    // stay hidden for dances.
    for (int k = 0; k < CNT_MARKS_COMP; ++k) {
        labels_[k]->setVisible(n > k);
        cbNoFigure[k]->setVisible(n > k);
        cbFeetFigure[k]->setVisible(n > k && !dance);
    }
    filling_ = false;
}

void TFormCompFigsNames::fillFormDynamic() {
    const int n = model_.getNumberOfFigures();
    // A count outside 1..CNT_MARKS_COMP selects nothing, which keeps the loop inside the control
    // arrays.
    if (n >= 1 && n <= CNT_MARKS_COMP) {
        for (int k = n; k >= 1; --k) {
            select(cbNoFigure[k - 1], model_.getFigure(k - 1));
            select(cbFeetFigure[k - 1], footItem(model_.getFoot(k - 1)));
        }
    }
    if (isDanceKind(model_.getKind())) {
        select(ComboBox5, model_.getDance());
    }
    // The templates name groups of figures; dances have none.
    templatesGroup_->setVisible(compulsoryElementsOf(model_.getKind()) == CompulsoryElements::Figures);
}

void TFormCompFigsNames::updateForm() {
    fillFormDynamic();
    _Competition* pComp = editedCompetition();
    // An unsaved change clears the competition's allow-change flag, as the jury page does on
    // edits; BitBtnSaveClick sets it back to 1 after a successful save.
    if (model_.isChanged()) {
        if (pComp != nullptr) {
            pComp->setAllowChange(0);
        }
        BitBtnSave->setEnabled(true);
    } else {
        BitBtnSave->setEnabled(false);
    }
}

void TFormCompFigsNames::ComboBoxChange(QComboBox* box) {
    if (filling_) {
        return;
    }
    DebugPrintf("TFormCompFigsNames::ComboBoxChange: \n");
    // Because fillNames puts each id at its own index, the index is the figure or dance number,
    // and 0 means none.
    const int index = box->currentIndex();
    if (box == ComboBox5) {
        model_.setDance(index);
    }
    for (int k = 0; k < CNT_MARKS_COMP; ++k) {
        if (box == cbNoFigure[k]) {
            model_.setFigure(k, index);
        } else if (box == cbFeetFigure[k]) {
            // This reverses footItem: item 1 gives 'l', item 2 gives 'r', and any other index
            // gives ' '.
            model_.setFoot(k, index == 1 ? 'l' : index == 2 ? 'r' : ' ');
        }
    }
    // updateForm re-selects every combo from the model, so what is shown always follows what was
    // stored.
    updateForm();
    DebugPrintf("TFormCompFigsNames::ComboBoxChange: \n");
}

void TFormCompFigsNames::StringGrid1DblClick(int row) {
    const cFigGroupTemplates& templates = cFigGroupTemplates::instance();
    // Rows are 1-based; with five templates only rows 1 to 5 are accepted.
    if (row < 1 || row > templates.getCount()) {
        return;
    }
    const int entry = row - 1;
    // The change is marked before the loop, so Save is enabled even when the template lists no
    // figures.
    model_.setChanged(true);
    // Slots beyond the template's figures, or beyond CNT_MARKS_COMP, keep their previous figure
    // and foot.
    for (int slot = 0; slot < templates.getFigureCount(entry) && slot < CNT_MARKS_COMP; ++slot) {
        int number = 0;
        byte aOnly = 0;
        templates.getFigure(entry, slot, &number, &aOnly);
        select(cbNoFigure[slot], number);
        model_.setFigure(slot, number);
        // A template figure flagged aOnly gets the right foot, which is combo item 2; all others
        // get a blank foot, item 0.
        model_.setFoot(slot, aOnly ? 'r' : ' ');
        select(cbFeetFigure[slot], aOnly ? 2 : 0);
    }
    updateForm();
}

void TFormCompFigsNames::BitBtnSaveClick() {
    _Competition* pComp = editedCompetition();
    // With no competition or an invalid model nothing is saved, and the changed state and the Save
    // button stay as they are.
    if (pComp == nullptr || !model_.isValid()) {
        return;
    }
    // If saving fails, the model stays changed and Save stays enabled, so the user can try again.
    if (!SaveEditOrReport(pComp, [&] { model_.save(pComp); })) {
        return;
    }
    model_.setChanged(false);
    pComp->setAllowChange(1);
    BitBtnSave->setEnabled(false);
}
