/*
 * Implements the page that edits the current competition's championship, venue, date, name, kind,
 * rule set and id through model_. loadForm copies the competition into model_, rebuilds the radio
 * buttons and fills the edits, then marks everything unchanged. Typing or clicking marks model_
 * modified. Typed text is copied into model_ only when an edit loses focus or Save is pressed.
 * While model_ is modified, update enables Save and calls setAllowChange(0). BitBtnSaveClick
 * flushes every edit, saves through SaveEditOrReport, and on success clears the modified state and
 * calls setAllowChange(1). Every handler runs inside slotGuard.
 */
#include "forms/competition_page.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "forms/currentcompetition.h"
#include "forms/models/compkinds.h"
#include "forms/savebutton.h"
#include "forms/savecompetition.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"

namespace {

// Creates an edit with the given object name and a right-aligned caption as its buddy. Both take
// their parent from the form layout's widget.
QLineEdit* addEdit(QFormLayout* form, const char* label, const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    auto* caption = new QLabel(label);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setBuddy(edit);
    form->addRow(caption, edit);
    return edit;
}

}  // namespace

TFormCompetition::TFormCompetition(QWidget* parent) : TDataPage("FormCompetition", parent) {
    auto* layout = new QVBoxLayout(this);
    auto* general = new QGroupBox("General", this);
    auto* form = new QFormLayout(general);
    EdChamp = addEdit(form, "Championship", "EdChamp");
    EdVenue = addEdit(form, "Venue", "EdVenue");
    EdDate = addEdit(form, "Date", "EdDate");
    EdComp = addEdit(form, "Competition", "EdComp");
    // Each edit is watched for focus loss by eventFilter. textEdited fires only on typing, not on
    // setText, so filling the page does not mark it modified.
    for (QLineEdit* edit : {EdChamp, EdVenue, EdDate, EdComp}) {
        edit->setMinimumWidth(360);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { slotGuard([&] { EditChange(edit); }); });
    }
    layout->addWidget(general);

    auto* choices = new QHBoxLayout;
    RGCompType = new QGroupBox("Competition Type", this);
    RGCompType->setObjectName("RGCompType");
    // The layout is owned by the box, and refill adds the radio buttons to it through
    // box->layout().
    new QVBoxLayout(RGCompType);
    typeButtons_ = new QButtonGroup(this);
    RGRules = new QGroupBox("Rules", this);
    RGRules->setObjectName("RGRules");
    new QVBoxLayout(RGRules);
    rulesButtons_ = new QButtonGroup(this);
    // The ids passed on are the button ids given in refill, which are indexes into kDetailsKinds
    // and kRuleSets.
    connect(typeButtons_, &QButtonGroup::idClicked, this,
            [this](int id) { slotGuard([&] { RGCompTypeClick(id); }); });
    connect(rulesButtons_, &QButtonGroup::idClicked, this,
            [this](int id) { slotGuard([&] { RGRulesClick(id); }); });
    choices->addWidget(RGCompType);
    auto* right = new QVBoxLayout;
    right->addWidget(RGRules);
    auto* idRow = new QHBoxLayout;
    auto* idLabel = new QLabel("Competition ID", this);
    MaskEdCompId = new QLineEdit(this);
    MaskEdCompId->setObjectName("MaskEdCompId");
    // At most two characters, limited by the validator to 0..99.
    MaskEdCompId->setMaxLength(2);
    MaskEdCompId->setValidator(new QIntValidator(0, 99, MaskEdCompId));
    MaskEdCompId->setFixedWidth(48);
    MaskEdCompId->installEventFilter(this);
    idLabel->setBuddy(MaskEdCompId);
    connect(MaskEdCompId, &QLineEdit::textEdited, this, guarded(this, &TFormCompetition::MaskEdCompIdChange));
    idRow->addWidget(idLabel);
    idRow->addWidget(MaskEdCompId);
    idRow->addStretch(1);
    right->addLayout(idRow);
    right->addStretch(1);
    choices->addLayout(right);
    layout->addLayout(choices);

    BitBtnSave = addSaveButtonRow(this, layout);
    connect(BitBtnSave, &QPushButton::clicked, this, guarded(this, &TFormCompetition::BitBtnSaveClick));
    layout->addStretch(1);
    setActiveControl(EdChamp);
}

// Focus loss from the id edit goes to MaskEdCompIdExit and from any other watched line edit to
// EditExit. The event is always passed on to the base filter.
bool TFormCompetition::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == MaskEdCompId) {
            slotGuard([&] { MaskEdCompIdExit(); });
        } else if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            slotGuard([&] { EditExit(edit); });
        }
    }
    return TDataPage::eventFilter(watched, event);
}

// After filling, setModified(false) and the disabled Save button undo any modified state that
// loading or update left behind. setAllowChange(1) is then called.
void TFormCompetition::loadForm() {
    _Competition* pComp = editedCompetition();
    if (pComp == nullptr) {
        return;
    }
    model_.load(pComp);
    fillFormStatic();
    fillFormDynamic();
    update();
    model_.setModified(false);
    pComp->setAllowChange(1);
    BitBtnSave->setEnabled(false);
}

void TFormCompetition::fillFormStatic() {
    // Each edit's maximum length comes from the size of its field in the model.
    EdChamp->setMaxLength(model_.getChampionshipSize());
    EdVenue->setMaxLength(model_.getVenueSize());
    EdDate->setMaxLength(model_.getDateSize());
    EdComp->setMaxLength(model_.getCompetitionSize());
    // Existing buttons are removed and deleted first, so repeated loadForm calls do not stack
    // duplicates. Each entry gets the id of its table index and an object name such as
    // "RGRules_2".
    auto refill = [](QGroupBox* box, QButtonGroup* group, auto& table, const char* prefix) {
        for (QAbstractButton* button : group->buttons()) {
            group->removeButton(button);
            delete button;
        }
        int item = 0;
        for (const CodedText& entry : table) {
            auto* radio = new QRadioButton(entry.text, box);
            radio->setObjectName(QString("%1%2").arg(prefix).arg(item));
            box->layout()->addWidget(radio);
            group->addButton(radio, item++);
        }
    };
    refill(RGCompType, typeButtons_, kDetailsKinds, "RGCompType_");
    refill(RGRules, rulesButtons_, kRuleSets, "RGRules_");
}

void TFormCompetition::fillFormDynamic() {
    char text[256];
    model_.getChampionship(text, sizeof text);
    EdChamp->setText(fromAnsi(text));
    model_.getVenue(text, sizeof text);
    EdVenue->setText(fromAnsi(text));
    model_.getDate(text, sizeof text);
    EdDate->setText(fromAnsi(text));
    model_.getCompetition(text, sizeof text);
    EdComp->setText(fromAnsi(text));
    // Filled text is not counted as operator input, so a later focus loss does not copy it back.
    for (QLineEdit* edit : {EdChamp, EdVenue, EdDate, EdComp, MaskEdCompId}) {
        edit->setModified(false);
    }
    byte kind = 0;
    model_.getCompKind(&kind);
    byte method = 0;
    model_.getCalcMethod(&method);
    // If no button has the id that ItemOfCode returns, button() gives null and no type is checked.
    const int typeItem = ItemOfCode(kDetailsKinds, kind);
    if (QAbstractButton* button = typeButtons_->button(typeItem)) {
        button->setChecked(true);
    }
    // The first entry whose code equals method is checked; with no match, no rule button is
    // checked.
    for (int item = 0; item < static_cast<int>(std::size(kRuleSets)); ++item) {
        DebugPrintf("TFormCompetition::fillFormDynamic: %s \n", kRuleSets[item].text);
        if (kRuleSets[item].code == method) {
            rulesButtons_->button(item)->setChecked(true);
            break;
        }
    }
    // The id is shown as a decimal number.
    MaskEdCompId->setText(QString::number(model_.getCompetitionId()));
}

void TFormCompetition::update() {
    _Competition* pComp = editedCompetition();
    if (pComp == nullptr) {
        DebugPrintf("TFormCompetition::update: pComp == NULL!\n");
        return;
    }
    // Only the modified branch calls setAllowChange. Going back to 1 happens in loadForm and after
    // a successful save.
    if (model_.isModified()) {
        pComp->setAllowChange(0);
        BitBtnSave->setEnabled(true);
    } else {
        BitBtnSave->setEnabled(false);
    }
}

// Only marks the model modified; the text is copied later, in EditExit.
void TFormCompetition::EditChange(QLineEdit* edit) {
    DebugPrintf("TFormCompetition::EditChange: \n");
    if (edit->isModified()) {
        model_.setModified(true);
        update();
    }
}

// The edit's modified flag is not cleared here, so every focus loss copies its text again until a
// save or load resets it.
void TFormCompetition::EditExit(QLineEdit* edit) {
    DebugPrintf("TFormCompetition::EditExit: \n");
    if (!edit->isModified()) {
        return;
    }
    const std::string text = toAnsi(edit->text());
    if (edit == EdChamp) {
        model_.setChampionship(text.c_str());
    } else if (edit == EdVenue) {
        model_.setVenue(text.c_str());
    } else if (edit == EdDate) {
        model_.setDate(text.c_str());
    } else if (edit == EdComp) {
        model_.setCompetition(text.c_str());
    }
    update();
}

// Indexes outside the table leave the kind unchanged, but update still runs.
void TFormCompetition::RGCompTypeClick(int item) {
    DebugPrintf("TFormCompetition::RGCompTypeClick: \n");
    if (item >= 0 && item < static_cast<int>(std::size(kDetailsKinds))) {
        model_.setCompKind(kDetailsKinds[item].code);
    }
    update();
}

void TFormCompetition::RGRulesClick(int item) {
    DebugPrintf("TFormCompetition::RGRulesClick: \n");
    if (item >= 0 && item < static_cast<int>(std::size(kRuleSets))) {
        model_.setCalcMethod(kRuleSets[item].code);
    }
    update();
}

void TFormCompetition::MaskEdCompIdChange() {
    DebugPrintf("TFormCompetition::MaskEditCompIdChange: \n");
    if (MaskEdCompId->isModified()) {
        model_.setModified(true);
        update();
    }
}

// The edit's text is converted to Latin-1 and parsed by ParseCompetitionId.
void TFormCompetition::MaskEdCompIdExit() {
    DebugPrintf("TFormCompetition::MaskEdCompIdExit: \n");
    if (MaskEdCompId->isModified()) {
        model_.setCompetitionId(ParseCompetitionId(MaskEdCompId->text().toLatin1().constData()));
        update();
    }
}

void TFormCompetition::BitBtnSaveClick() {
    DebugPrintf("TFormCompetition::BitBtnSaveClick: \n");
    _Competition* pComp = editedCompetition();
    if (pComp == nullptr) {
        return;
    }
    // Whatever is typed into the edit with the focus counts, as if the operator had left it.
    for (QLineEdit* edit : {EdChamp, EdVenue, EdDate, EdComp}) {
        EditExit(edit);
    }
    MaskEdCompIdExit();
    // If the save fails, the modified flags stay set and Save stays enabled, so the operator can
    // try again.
    if (!SaveEditOrReport(pComp, [&] { model_.save(pComp); })) {
        return;
    }
    for (QLineEdit* edit : {EdChamp, EdVenue, EdDate, EdComp, MaskEdCompId}) {
        edit->setModified(false);
    }
    pComp->setAllowChange(1);
    model_.setModified(false);
    BitBtnSave->setEnabled(false);
}
