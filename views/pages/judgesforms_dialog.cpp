/*
 * Implements the judges-forms dialog: a caption, a single-selection list of forms and
 * OK/Cancel/Help buttons. initDynamic fills forms_ from a snapshot of the current competition's
 * header, fillListBoxForms copies that catalogue into the list and widens the dialog, and
 * showEvent clears the selection and disables OK. Choosing a form, by OK or by a double-click on
 * an item, goes through BitBtnOkClick, which maps the selected row to its catalogue entry, writes
 * the script from a snapshot and starts the launcher. List rows and forms_ entries match by index,
 * so the list must be refilled whenever forms_ changes.
 */
#include "views/pages/judgesforms_dialog.h"

#include <algorithm>
#include <memory>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include "model/competition/championship.h"
#include "model/competition/competitionsnapshot.h"
#include "platform/sys/debug.h"
#include "platform/sys/folders.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"
#include "ui/uiservices.h"
#include "views/pages/judgesforms_offers.h"
#include "views/pages/pendrel_executor.h"
#include "views/sodwriter.h"

// The constructor sets this, and the destructor clears it only while it still points to that
// dialog.
TFormGenJudgesForms* FormGenJudgesForms = nullptr;

namespace {

constexpr const char* kEmptyOrderText =
    "Can't create the selected form\r\rHave you entered the skating order?";
constexpr int kPanelHeight = 41;
constexpr int kListMargin = 8;

_Competition* currentCompetition() {
    // This starts at nullptr, so the caller sees null if the championship sets no competition.
    _Competition* pComp = nullptr;
    getChampionship()->getCurrentCompetition(&pComp);
    return pComp;
}

}  // namespace

TFormGenJudgesForms::TFormGenJudgesForms(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormGenJudgesForms"));
    setWindowTitle(QStringLiteral("Create Judges Forms"));

    PanelTop = new QLabel(QStringLiteral("Select form to print"), this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->setFrameShape(QFrame::StyledPanel);
    PanelTop->setAlignment(Qt::AlignCenter);
    PanelTop->setFixedHeight(kPanelHeight);

    ListBoxForms = new QListWidget(this);
    ListBoxForms->setObjectName(QStringLiteral("ListBoxForms"));
    ListBoxForms->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* panelBottom = new QFrame(this);
    panelBottom->setObjectName(QStringLiteral("PanelBottom"));
    panelBottom->setFixedHeight(kPanelHeight);
    BitBtnOk = new QPushButton(QStringLiteral("OK"), panelBottom);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnOk->setDefault(true);
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), panelBottom);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BitBtnHelp = new QPushButton(QStringLiteral("Help"), panelBottom);
    BitBtnHelp->setObjectName(QStringLiteral("BitBtnHelp"));
    BitBtnHelp->setEnabled(false);
    auto* buttons = new QHBoxLayout(panelBottom);
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->addStretch();
    buttons->addWidget(BitBtnOk);
    buttons->addWidget(BitBtnCancel);
    buttons->addWidget(BitBtnHelp);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelTop);
    layout->addWidget(ListBoxForms, 1);
    layout->addWidget(panelBottom);
    resize(339, 328);

    // Every selection change re-evaluates whether OK is enabled.
    connect(ListBoxForms, &QListWidget::itemSelectionChanged, this,
            guarded(this, &TFormGenJudgesForms::ListBoxFormsClick));
    // A double-click anywhere in the list is seen, also on the empty space below the items.
    ListBoxForms->viewport()->installEventFilter(this);
    // done(mrOk) follows even when the write was refused or ended early inside slotGuard, so OK
    // always closes the dialog.
    connect(BitBtnOk, &QPushButton::clicked, this, [this] {
        slotGuard([this] { BitBtnOkClick(); });
        done(mrOk);
    });
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    FormGenJudgesForms = this;
}

TFormGenJudgesForms::~TFormGenJudgesForms() {
    if (FormGenJudgesForms == this) {
        FormGenJudgesForms = nullptr;
    }
}

void TFormGenJudgesForms::initDynamic() {
    DebugPrintf("TFormGenJudgesForms::initDynamic: \n");
    // The list and the catalogue are both cleared, so their indices cannot disagree. Without a
    // competition both stay empty.
    ListBoxForms->clear();
    forms_.clear();
    _Competition* pComp = currentCompetition();
    if (pComp == nullptr) {
        return;
    }
    // The catalogue is built from a copy of the header, not from the live record.
    collectJudgesForms(CompetitionSnapshot(pComp).header(), forms_);
}

void TFormGenJudgesForms::fillListBoxForms() {
    DebugPrintf("TFormGenJudgesForms::fillListBoxForms: \n");
    ListBoxForms->clear();
    if (currentCompetition() == nullptr) {
        return;
    }
    // Row i shows entry i. BitBtnOkClick relies on this to find the form type from the selected
    // row.
    for (int i = 0; i < forms_.getCount(); i++) {
        char label[256];
        forms_.getEntry(i, label, sizeof label, nullptr);
        ListBoxForms->addItem(fromAnsi(label));
    }
    // Wide enough for the longest name: the sheet and skater counts at its end tell the forms apart.
    const int needed = ListBoxForms->sizeHintForColumn(0) + 2 * ListBoxForms->frameWidth() +
                       ListBoxForms->verticalScrollBar()->sizeHint().width() + kListMargin;
    // Example: a hint of 300, a frame of 1 (counted twice), a scrollbar of 17 and a margin of 8
    // give 327, capped at the screen's available width. The dialog only grows here and never
    // shrinks.
    int widest = needed;
    if (const QScreen* shown = screen()) {
        widest = std::min(needed, shown->availableGeometry().width());
    }
    if (width() < widest) {
        resize(widest, height());
    }
}

void TFormGenJudgesForms::showEvent(QShowEvent* event) {
    DebugPrintf("TFormGenJudgesForms::FormShow: \n");
    // Nothing is chosen yet: a list refilled for another competition starts without a selection.
    ListBoxForms->clearSelection();
    // Setting the current row to -1 also drops the current item, so no leftover row stays
    // highlighted as current.
    ListBoxForms->setCurrentRow(-1);
    BitBtnOk->setEnabled(false);
    if (const QScreen* shown = screen()) {
        // The dialog is centred on the available area of its screen each time it is shown.
        move(shown->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void TFormGenJudgesForms::ListBoxFormsClick() {
    DebugPrintf("TFormGenJudgesForms::ListBoxFormsClick: \n");
    // OK is enabled exactly when an item is selected.
    BitBtnOk->setEnabled(!ListBoxForms->selectedItems().isEmpty());
}

bool TFormGenJudgesForms::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the viewport. Returning true keeps the list's own double-click handling
    // from running as well.
    if (watched == ListBoxForms->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The position is in viewport coordinates, which is what itemAt expects.
        const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
        slotGuard([&] { ListBoxFormsDblClick(position); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormGenJudgesForms::ListBoxFormsDblClick(const QPoint& position) {
    DebugPrintf("TFormGenJudgesForms::ListBoxFormsDblClick: \n");
    // Only a double-click on a form writes it; one on the empty space just closes the dialog.
    if (QListWidgetItem* item = ListBoxForms->itemAt(position)) {
        // In single-selection mode, making the item current also selects it, so BitBtnOkClick
        // finds it among selectedItems.
        ListBoxForms->setCurrentItem(item);
        BitBtnOkClick();
    }
    done(mrOk);
}

void TFormGenJudgesForms::BitBtnOkClick() {
    DebugPrintf("TFormGenJudgesForms::BitBtnOkClick: \n");
    _Competition* pComp = currentCompetition();
    if (pComp == nullptr) {
        return;
    }
    // The script path is built from the championship's home folder.
    const std::string folder = getChampionship()->getChampHomePtr();
    const std::string path = sodScriptPath(folder);
    DebugPrintf("TFormGenJudgesForm::BitBtnOkClick: path %s\n", folder.c_str());
    DebugPrintf("TFormGenJudgesForm::BitBtnOkClick: File %s\n", path.c_str());
    const QList<QListWidgetItem*> selected = ListBoxForms->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    byte formType = 0;
    // The row of the selected item indexes forms_, which holds because the list was filled in
    // catalogue order.
    forms_.getEntry(ListBoxForms->row(selected.first()), nullptr, 0, &formType);
    // A remote controller may be storing marks meanwhile, and the lock is not held while the file is
    // written: the script is written from a copy.
    const CompetitionSnapshot records(pComp);
    const SodRefusal refusal = writeSodScript(records.header(), records.competitors(), formType, path);
    if (refusal != SodRefusal::None) {
        // One message: the writer's reason, or the question about the skating order when the part's
        // order is empty.
        const std::string text = sodRefusalText(refusal);
        showErrorBox(text.empty() ? QString::fromLatin1(kEmptyOrderText) : fromAnsi(text));
        return;
    }
    DebugPrintf("TFormGenJudgesForms::BitBtnOkClick: %s\n", path.c_str());
    // This runs only after a successful write and starts the launcher on the script path with the
    // program folder.
    startPendrelExecutor(path, GetProgramFolder());
}
