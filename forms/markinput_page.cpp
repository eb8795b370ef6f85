/*
 * Builds the mark-input page and runs its cycle: propose a competitor, show his stored marks, take
 * the typed marks, store them and propose the next. The 18 mark edits are bound to lines_ as two
 * lines of nine fields and hand every key, click and Tab to this page. The page keeps the model's
 * current field on the edit that got the event and lets lines_ rewrite the edits. configure sets
 * the page up for a part, fillForm and showView read through readMarkEntry, and saveMarks writes
 * through storeMarkEntry before updateView proposes afresh. validateForm sets the OK button after
 * each change.
 */
#include "forms/markinput_page.h"

#include <stdexcept>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "forms/callback_dialogs.h"
#include "forms/competitorpicker.h"
#include "forms/scoresheet.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "ui/plainlabel.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"
#include "ui/uiservices.h"

// Set by the constructor and cleared by the destructor; the handlers fall back on it when they are
// given no page.
TFormMarkInput* FormMarkInput = nullptr;

namespace {

constexpr int kMarkEditWidth = 56;  // four bold characters and the frame

QLineEdit* readOnlyEdit(QWidget* parent, const char* name, int minimumWidth) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    // NoFocus: a click on a shown value must not take the focus from the marks.
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setMinimumWidth(minimumWidth);
    return edit;
}

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = newPlainLabel(text, parent);  // the judges' nations from the file among them
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

TFormMarkInput::TFormMarkInput(QWidget* parent) : TDataPage(QStringLiteral("FormMarkInput"), parent) {
    setWindowTitle(QStringLiteral("Mark Input"));
    buildControls();
    // Two lines at first; configure selects one for the compulsory part.
    lines_.selectLines(2);
    lines_.setPattern("00,0");
    lines_.setMaximum(kMaxMark);
    lines_.setBeep([] { uiServices().errorBeep(); });
    for (int i = 0; i < 18; i++) {
        MarkEdits[i]->setOwner(this);
        lines_.bindEdit(i / 9, i % 9 + 1, MarkEdits[i]);
    }
    for (int j = 0; j < 9; j++) {
        // Each judge label gets a port so lines_ can show or hide it together with its column.
        labelPorts_[j] = std::make_unique<TMarkLabel>(LabelMark[j]);
        lines_.bindLabel(j + 1, labelPorts_[j].get());
    }
    setActiveControl(MarkEdits[0]);
    // A click that no mark takes (a read-only box, a label, the background) would otherwise give the
    // focus to the data pane's scroll area, and the digits typed next would go nowhere. The page takes
    // such a click's focus itself and hands it on to the mark in hand (focusInEvent).
    setFocusPolicy(Qt::ClickFocus);
    // Set last, once every control exists; a page created later replaces it.
    FormMarkInput = this;
}

TFormMarkInput::~TFormMarkInput() {
    // The edits are children that the QWidget base destroys later; with no owner left, they no
    // longer call into this page while it is being taken apart.
    for (TMarkEdit* edit : MarkEdits) {
        edit->setOwner(nullptr);
    }
    // Cleared only if no later page has taken the global.
    if (FormMarkInput == this) {
        FormMarkInput = nullptr;
    }
}

void TFormMarkInput::buildControls() {
    // Competitor.
    Edit24 = readOnlyEdit(this, "Edit24", 40);
    Edit24->setMaximumWidth(60);
    Edit24->setAlignment(Qt::AlignRight);
    Edit19 = readOnlyEdit(this, "Edit19", 220);
    Edit20 = readOnlyEdit(this, "Edit20", 220);
    Edit21 = readOnlyEdit(this, "Edit21", 64);
    Edit22 = readOnlyEdit(this, "Edit22", 64);
    Edit23 = readOnlyEdit(this, "Edit23", 64);
    SpeedBtnSearch = new QToolButton(this);
    SpeedBtnSearch->setObjectName(QStringLiteral("SpeedBtnSearch"));
    SpeedBtnSearch->setText(QStringLiteral("Search..."));
    // Like the other buttons here, it takes no focus, so the keyboard stays on the marks.
    SpeedBtnSearch->setFocusPolicy(Qt::NoFocus);
    auto* competitor = new QGridLayout;
    competitor->addWidget(new QLabel(QStringLiteral("Competitor"), this), 0, 0, 1, 2);
    competitor->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 2);
    competitor->addWidget(new QLabel(QStringLiteral("Nation"), this), 0, 3);
    competitor->addWidget(new QLabel(QStringLiteral("Assoc."), this), 0, 4);
    competitor->addWidget(Edit24, 1, 0);
    competitor->addWidget(SpeedBtnSearch, 1, 1);
    competitor->addWidget(Edit19, 1, 2);
    competitor->addWidget(Edit21, 1, 3);
    competitor->addWidget(Edit23, 1, 4);
    competitor->addWidget(Edit20, 2, 2);
    competitor->addWidget(Edit22, 2, 3);
    competitor->setColumnStretch(2, 1);

    // Figure.
    LabelFigures = namedLabel(this, "LabelFigures", QStringLiteral("Figure"));
    ComboBoxFigures = new QComboBox(this);
    ComboBoxFigures->setObjectName(QStringLiteral("ComboBoxFigures"));
    // ClickFocus: tabbing through the marks never lands on the figure list.
    ComboBoxFigures->setFocusPolicy(Qt::ClickFocus);
    ComboBoxFigures->setMinimumWidth(320);
    auto* figureRow = new QHBoxLayout;
    figureRow->addWidget(LabelFigures);
    figureRow->addWidget(ComboBoxFigures);
    figureRow->addStretch();

    // Marks: big enough to read at a glance from the judges' table.
    QFont markFont = font();
    markFont.setBold(true);
    // Bold, and four points larger than the page font.
    markFont.setPointSize(markFont.pointSize() + 4);
    auto* marks = new QGridLayout;
    marks->setHorizontalSpacing(4);
    for (int j = 0; j < 9; j++) {
        // The judges are labelled 1 to 9 until showView writes the competition's captions.
        LabelMark[j] = namedLabel(this, QStringLiteral("LabelMark%1").arg(j + 1).toLatin1().constData(),
                                  QString::number(j + 1));
        LabelMark[j]->setToolTip(QStringLiteral("Judge No. %1").arg(j + 1));
        LabelMark[j]->setAlignment(Qt::AlignCenter);
        marks->addWidget(LabelMark[j], 0, j + 1);
    }
    LabelAMark = namedLabel(this, "LabelAMark", QStringLiteral("A Mark"));
    LabelBMark = namedLabel(this, "LabelBMark", QStringLiteral("B Mark"));
    marks->addWidget(LabelAMark, 1, 0);
    marks->addWidget(LabelBMark, 2, 0);
    for (int i = 0; i < 18; i++) {
        MarkEdits[i] = new TMarkEdit(QStringLiteral("Edit%1").arg(i + 1), this);
        MarkEdits[i]->setFont(markFont);
        MarkEdits[i]->setFixedWidth(kMarkEditWidth);
        marks->addWidget(MarkEdits[i], i / 9 + 1, i % 9 + 1);
        if (i > 0) {
            setTabOrder(MarkEdits[i - 1], MarkEdits[i]);
        }
    }
    SpeedButtonA = new QToolButton(this);
    SpeedButtonA->setObjectName(QStringLiteral("SpeedButtonA"));
    SpeedButtonA->setText(QStringLiteral("Clear"));
    SpeedButtonA->setFocusPolicy(Qt::NoFocus);
    SpeedButtonB = new QToolButton(this);
    SpeedButtonB->setObjectName(QStringLiteral("SpeedButtonB"));
    SpeedButtonB->setText(QStringLiteral("Clear"));
    SpeedButtonB->setFocusPolicy(Qt::NoFocus);
    marks->addWidget(SpeedButtonA, 1, 10);
    marks->addWidget(SpeedButtonB, 2, 10);
    marks->setColumnStretch(11, 1);

    // Options and command.
    GroupOptions = new QGroupBox(QStringLiteral("Options"), this);
    GroupOptions->setObjectName(QStringLiteral("GroupOptions"));
    CheckBox1 = new QCheckBox(QStringLiteral("Show Sums"), GroupOptions);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox(QStringLiteral("Show Resuts"), GroupOptions);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setEnabled(false);
    CheckBox3 = new QCheckBox(QStringLiteral("Show Table of Victories"), GroupOptions);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox3->setEnabled(false);
    auto* options = new QVBoxLayout(GroupOptions);
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3}) {
        box->setFocusPolicy(Qt::NoFocus);
        options->addWidget(box);
        // A click on an option hands the focus back to the mark in hand.
        connect(box, &QCheckBox::clicked, this, [this] { lines_.focusCurrentField(); });
    }
    BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnOk->setFocusPolicy(Qt::NoFocus);
    BitBtnOk->setMinimumWidth(100);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(GroupOptions);
    bottom->addSpacing(24);
    bottom->addWidget(BitBtnOk, 0, Qt::AlignBottom);
    bottom->addStretch();

    // Hidden; the page keeps them under their names, nothing is shown in them.
    Label10 = namedLabel(this, "Label10", QString());
    Label10->hide();
    LabelDebug = namedLabel(this, "LabelDebug", QString());
    LabelDebug->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(competitor);
    layout->addSpacing(8);
    layout->addLayout(figureRow);
    layout->addSpacing(8);
    layout->addLayout(marks);
    layout->addSpacing(8);
    layout->addLayout(bottom);
    layout->addStretch();

    connect(BitBtnOk, &QPushButton::clicked, this, guarded(this, &TFormMarkInput::BitBtnOkClick));
    connect(SpeedBtnSearch, &QToolButton::clicked, this, guarded(this, &TFormMarkInput::SpeedBtnSearchClick));
    connect(SpeedButtonA, &QToolButton::clicked, this, guarded(this, &TFormMarkInput::SpeedButtonAClick));
    connect(SpeedButtonB, &QToolButton::clicked, this, guarded(this, &TFormMarkInput::SpeedButtonBClick));
    // activated fires only on the operator's choice, not on setCurrentIndex, so showView's changes
    // never call ComboBoxFiguresChange.
    connect(ComboBoxFigures, &QComboBox::activated, this,
            [this](int index) { slotGuard([&] { ComboBoxFiguresChange(index); }); });
}

_Competition* TFormMarkInput::competition() const {
    _Competition* pComp = nullptr;
    // pComp stays null when there is no current competition; every caller checks for that.
    getChampionship()->getCurrentCompetition(&pComp);
    return pComp;
}

void TFormMarkInput::configure(Segment part) {
    _Competition* pComp = competition();
    if (pComp == nullptr) {
        return;
    }
    part_ = part;
    // Competitor 0 and figure 0 ask only for the part's layout: the judge count and whether there
    // is a partner.
    const MarkEntryView v = readMarkEntry(pComp, part, 0, 0);
    const bool compulsory = part == PART_COMPULSORY;
    LabelFigures->setVisible(compulsory);
    ComboBoxFigures->setVisible(compulsory);
    LabelAMark->setText(compulsory ? QStringLiteral("Marks") : QStringLiteral("A Mark"));
    LabelBMark->setVisible(!compulsory);
    SpeedButtonB->setVisible(!compulsory);
    lines_.selectLines(compulsory ? 1 : 2);
    // At least one field, even when the file gives no judges.
    lines_.setFieldCount(v.judges < 1 ? 1 : v.judges);
    lines_.setMaximum(kMaxMark);
    lines_.show();
    Edit20->setVisible(v.hasPartner);
    Edit22->setVisible(v.hasPartner);
    // true: propose the competitor due next.
    fillForm(true);
    validateForm();
}

void TFormMarkInput::fillForm(bool propose) {
    // Outside the three parts nothing is filled.
    if (part_ < PART_COMPULSORY || part_ > PART_LONG) {
        DebugPrintf("TFormMarkInput::fillForm: unknown competition part\n");
        return;
    }
    _Competition* pComp = competition();
    if (pComp == nullptr) {
        return;
    }
    if (propose) {
        // Writes the proposed competitor and figure into Atn and figure_, which the read below
        // then uses.
        proposeMarkEntry(pComp, part_, &Atn, &figure_);
    }
    showView(readMarkEntry(pComp, part_, Atn, figure_));
}

void TFormMarkInput::showView(const MarkEntryView& v) {
    Edit24->setText(QString::number(Atn));
    Edit19->setText(v.known ? fromAnsi(v.names[0]) : QString());
    Edit21->setText(v.known ? fromAnsi(v.nations[0]) : QString());
    Edit23->setText(v.known ? fromAnsi(v.club) : QString());
    Edit20->setText(v.known && v.hasPartner ? fromAnsi(v.names[1]) : QString());
    Edit22->setText(v.known && v.hasPartner ? fromAnsi(v.nations[1]) : QString());

    if (part_ == PART_COMPULSORY) {
        // Blocks the list's signals while it is rebuilt.
        const QSignalBlocker quiet(ComboBoxFigures);
        ComboBoxFigures->clear();
        for (const std::string& item : v.figureItems) {
            ComboBoxFigures->addItem(fromAnsi(item));
        }
        // figure_ counts from 1 and the list from 0, so figure 3 selects index 2. Figure 0, or one
        // beyond figureCount, leaves nothing selected.
        const bool figureKnown = figure_ >= 1 && figure_ <= v.figureCount;
        ComboBoxFigures->setCurrentIndex(figureKnown ? figure_ - 1 : -1);
    }

    // Every fill sets the enabled state afresh: a disabled compulsory page must not leave the next
    // part's page disabled.
    enabled_ = v.enabled;
    lines_.setEnabled(enabled_);
    ComboBoxFigures->setEnabled(enabled_);
    SpeedButtonA->setEnabled(enabled_);
    SpeedButtonB->setEnabled(enabled_);

    const int judges = lines_.fieldCount();
    for (int l = 0; l < lines_.lineCount(); l++) {
        // Cleared first: a stored mark the field refuses (above 10.0) must not leave the last
        // competitor's digits on the screen.
        lines_.line(l).clearLine();
        if (v.lineValid[l]) {
            // Loads one value per judge field from the stored marks of this line.
            lines_.line(l).loadMarks(v.marks[l], judges);
        }
    }
    // Only nine labels exist, whatever the file's judge count is.
    for (int j = 0; j < v.judges && j < 9; j++) {
        LabelMark[j]->setText(fromAnsi(v.judgeCaptions[j]));
        LabelMark[j]->setToolTip(plainToolTip(fromAnsi(v.judgeHints[j])));
    }
    lines_.resetPosition();
    lines_.showCaret();
    validateForm();
}

void TFormMarkInput::validateForm() {
    // OK needs an enabled page and input that lines_ accepts.
    const bool valid = enabled_ && lines_.isValidInput();
    DebugPrintf(valid ? "TFormMarkInput::validateForm: Form is valid!\n"
                      : "TFormMarkInput::validateForm: Form is not valid!\n");
    BitBtnOk->setEnabled(valid);
}

bool TFormMarkInput::saveMarks(_Competition* pComp) {
    const int judges = lines_.fieldCount();
    // Zeroed, so the positions beyond the judge count are stored as 0.
    int a[_COUNT_MAX_MARK_] = {};
    int b[_COUNT_MAX_MARK_] = {};
    lines_.line(0).readMarks(a, judges);
    if (part_ != PART_COMPULSORY) {
        lines_.line(1).readMarks(b, judges);
    }
    // The compulsory part has one line and passes no B marks.
    const int rc =
        storeMarkEntry(pComp, part_, Atn, figure_, judges, a, part_ == PART_COMPULSORY ? nullptr : b);
    if (rc != 0) {
        // The marks stay on the page, so that Enter can store them again once the file is writable.
        showCompetitionSaveError(pComp, rc, QStringLiteral("The marks could not be saved"));
        lines_.focusCurrentField();
        return false;
    }
    // Only a successful store moves on to the next competitor.
    updateView();
    return true;
}

void TFormMarkInput::updateView() {
    if (part_ < PART_COMPULSORY || part_ > PART_LONG) {
        DebugPrintf("TFormMarkInput::updateView: Unknown competition part!\n");
        throw std::invalid_argument("TFormMarkInput::saveMarks: Competition Part is not known");
    }
    _Competition* pComp = competition();
    if (pComp == nullptr) {
        return;
    }
    // Reset, so proposeMarkEntry picks the competitor and figure anew.
    Atn = 0;
    figure_ = 0;
    fillForm(true);
    lines_.focusCurrentField();
    lines_.showCaret();
    markEntryInProgress(pComp, part_);
}

void TFormMarkInput::injured() {
    _Competition* pComp = competition();
    // The next competitor is proposed only when the current one was called back.
    if (pComp != nullptr && callBackCompetitor(pComp, Atn)) {
        updateView();
    }
}

void TFormMarkInput::BitBtnOkClick() {
    // Enter also lands here, so the checks of validateForm are repeated here and a refusal beeps.
    if (!enabled_ || !lines_.isValidInput()) {
        uiServices().errorBeep();
        return;
    }
    _Competition* pComp = competition();
    if (pComp == nullptr) {
        return;
    }
    // Kept before saveMarks, whose updateView moves Atn to the next competitor: with 7 stored and
    // 8 proposed, the sheet is updated for 7.
    const int stored = Atn;
    if (!saveMarks(pComp)) {
        return;
    }
    // The score sheet is shown only when at least one option is ticked.
    if (FormGDS != nullptr && (CheckBox1->isChecked() || CheckBox2->isChecked() || CheckBox3->isChecked())) {
        FormGDS->updateForm(pComp, stored);
        FormGDS->show();
        FormGDS->raise();
    }
}

void TFormMarkInput::SpeedBtnSearchClick() {
    _Competition* pComp = competition();
    if (pComp == nullptr || FormSelectCompetitor == nullptr) {
        return;
    }
    int competitor = 0;
    // Only a chosen number above 0 is taken.
    if (FormSelectCompetitor->selectCompetitor(pComp, &competitor) && competitor > 0) {
        Atn = competitor;
        // false: keep the chosen competitor and the current figure instead of proposing others.
        fillForm(false);
        lines_.focusCurrentField();
    }
}

void TFormMarkInput::clearLine(int line) {
    // The B line's Clear does nothing while only one line is selected.
    if (line >= lines_.lineCount()) {
        return;
    }
    lines_.line(line).clearLine();
    // The caret goes to the cleared line's first field.
    lines_.placeAt(line, 1);
    lines_.line(line).field(1).putCaret();
    validateForm();
}

void TFormMarkInput::SpeedButtonAClick() {
    clearLine(0);
}

void TFormMarkInput::SpeedButtonBClick() {
    clearLine(1);
}

void TFormMarkInput::ComboBoxFiguresChange(int index) {
    DebugPrintf("TFormMarkInput::ComboBoxFiguresChange: Selected index %d\n", index);
    if (index >= 0 && index < ComboBoxFigures->count()) {
        // List index 0 is figure 1.
        figure_ = index + 1;
        fillForm(false);
        lines_.focusCurrentField();
    }
}

void TFormMarkInput::follow(TMarkEdit* pEdit) {
    const TMarkInputLine& line = lines_.line(lines_.currentLine());
    // The model moves only when the event came from an edit other than the current field's.
    if (line.field(line.currentField()).edit() != pEdit) {
        lines_.FindAndSetCaret(pEdit);
    }
}

void TFormMarkInput::markCommand(TMarkEdit* pEdit, MarkCommand cmd) {
    follow(pEdit);
    switch (cmd) {
        case MarkCommand::Save:
            // Enter stores through the same path as the OK button.
            BitBtnOkClick();
            break;
        case MarkCommand::Escape:
            uiServices().messageBox(QStringLiteral("<ESC> pressed"), QStringLiteral("Information"),
                                    MsgButtons::Ok, MsgIcon::Information);
            break;
        default:
            lines_.command(cmd);
    }
    // Runs after every command, since any command may change the marks.
    validateForm();
}

void TFormMarkInput::markCharacter(TMarkEdit* pEdit, char ch) {
    follow(pEdit);
    // The lines adjust the caret with ensureDigitPosition first, and keyCharacter then writes the
    // character into the current field.
    lines_.ensureDigitPosition();
    lines_.keyCharacter(ch);
    validateForm();
}

void TFormMarkInput::markClicked(TMarkEdit* pEdit) {
    // The edit has already put its caret under the click; this makes that edit and position
    // current.
    lines_.FindAndSetCaret(pEdit);
}

void TFormMarkInput::markTabbedInto(TMarkEdit* pEdit) {
    pEdit->setCaret(0);  // Tab leaves the caret behind the text, which belongs to the next judge
    lines_.FindAndSetCaret(pEdit);
}

void TFormMarkInput::mousePressEvent(QMouseEvent* e) {
    e->accept();
    // A click on the page itself resets the position in lines_ and gives the focus back to the
    // current mark.
    lines_.resetPosition();
    lines_.focusCurrentField();
    lines_.showCaret();
}

void TFormMarkInput::focusInEvent(QFocusEvent* e) {
    TDataPage::focusInEvent(e);
    // Hands the focus straight on to the mark, so that typed digits reach it.
    lines_.focusCurrentField();
}

// ---- Handlers ---------------------------------------------------------------------------------------

void TTVHFormMarkInput::doBefore() {
    if (page() != nullptr) {
        // Before its node is shown, the page is set up for this handler's part.
        page()->configure(part_);
    }
}

bool TTVHFormMarkInput::canSelect() {
    _Competition* pComp = nullptr;
    getChampionship()->getCurrentCompetition(&pComp);
    // Selectable only when canEnterMarks allows it; a null competition is passed on as it is.
    return canEnterMarks(pComp, part_);
}

void TTVHFormMarkInput::doInjured() {
    if (page() != nullptr) {
        page()->injured();
    }
}
