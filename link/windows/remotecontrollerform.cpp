/*
 * Builds the two-row remote controller window at fixed positions and ties its widgets to a
 * RemoteController that owns the connections. Saved settings fill the host, port and option
 * controls at construction and are written back when a close is accepted; each show from the
 * program refills the competition combo boxes and refreshes the controls. Each connect button
 * toggles its controller by number, 1 or 2, and row() maps that number to the row's widgets.
 * Worker threads report through the RemoteControllerView overrides, which pass log lines to the
 * relay and queue state changes and ended connections onto the GUI thread, where updateControls
 * and stopController run.
 */
#include "link/windows/remotecontrollerform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QStyle>

#include <vector>

#include "link/windows/logrelay.h"
#include "link/windows/placewidget.h"
#include "link/windows/programsettings.h"
#include "link/windows/waitcursor.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "ui/appshell.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"
#include "ui/uiservices.h"

namespace {

// Each combo box item stores the championship's list id under this role; selectedCompetitionIndex
// and comboChange read it back.
constexpr int kListIdRole = Qt::UserRole;
// Limit handed to fieldLength when a competition name is measured for the combo boxes.
constexpr int kNameLength = 128;
// QSettings group shared by FormCreate and FormClose, so reads and writes use the same keys.
const char* const kSettingsGroup = "RemoteController";

// Labels are 13 pixels high and get their geometry from place; the caller only chooses left, top
// and width.
QLabel* label(QWidget* parent, const char* name, const char* text, int left, int top, int width) {
    QLabel* l = place<QLabel>(parent, name, left, top, width, 13);
    l->setText(text);
    return l;
}

// getCompName fills a zero-initialised buffer; the length converted by fromAnsi is what
// fieldLength gives for kNameLength.
QString competitionName(_Competition* competition) {
    char name[1024] = {};
    competition->getCompName(name, sizeof name);
    return fromAnsi(std::string_view(name, fieldLength(name, kNameLength)));
}

}  // namespace

// Every widget is built before the relay and controller, and signals are connected only after both
// exist, so no handler runs against a null controller_; FormCreate runs last, once the check boxes
// exist for it to set.
TFrmRemoteController::TFrmRemoteController(QWidget* parent, ICompetitionData* competitionData)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("FrmRemoteController");
    setWindowTitle("Remote Controller");
    // The 11-pixel font set on the window is inherited by the children placed below.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    // The controls sit where the operator has always found them; the window does not resize.
    setFixedSize(565, 406);

    label(this, "Label5", "Competition", 53, 8, 211);
    label(this, "Label1", "Hostname ", 285, 8, 100);
    label(this, "Label2", "Port", 406, 8, 66);
    label(this, "Label3", "1", 8, 40, 17);
    label(this, "Label4", "2", 8, 67, 17);
    ComboFirstComp = place<QComboBox>(this, "ComboFirstComp", 53, 35, 226, 21);
    EdHost1 = place<QLineEdit>(this, "EdHost1", 285, 35, 115, 21);
    EdPort1 = place<QLineEdit>(this, "EdPort1", 406, 35, 68, 21);
    BtnConnect1 = place<QPushButton>(this, "BtnConnect1", 480, 33, 75, 25);
    BtnConnect1->setText("Connect");
    ChkBxActive = place<QCheckBox>(this, "ChkBxActive", 31, 68, 16, 13);
    // The check box stays disabled until fillCompetitionCombos finds two or more competitions.
    ChkBxActive->setEnabled(false);
    ComboSecondComp = place<QComboBox>(this, "ComboSecondComp", 53, 62, 226, 21);
    ComboSecondComp->setEnabled(false);
    EdHost2 = place<QLineEdit>(this, "EdHost2", 285, 62, 115, 21);
    EdPort2 = place<QLineEdit>(this, "EdPort2", 406, 64, 68, 21);
    BtnConnect2 = place<QPushButton>(this, "BtnConnect2", 480, 62, 75, 25);
    BtnConnect2->setText("Connect 2");
    MemoLog = place<QPlainTextEdit>(this, "MemoLog", 8, 96, 547, 233);
    MemoLog->setReadOnly(true);
    MemoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    chkBxEscSpecialSymb = place<QCheckBox>(this, "chkBxEscSpecialSymb", 31, 340, 194, 28);
    chkBxEscSpecialSymb->setText("Escape Special Symbols ; and ,");
    chkBxUtf8Encoded = place<QCheckBox>(this, "chkBxUtf8Encoded", 31, 373, 194, 17);
    chkBxUtf8Encoded->setText("Transfer utf8 encoded");
    BtnClearLog = place<QPushButton>(this, "BtnClearLog", 360, 369, 75, 25);
    BtnClearLog->setText("Clear Log");
    BtnClose = place<QPushButton>(this, "BtnClose", 464, 369, 75, 25);
    BtnClose->setText("Close");
    BtnClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // rows_ lets the connect, combo and update code reach each controller's widgets by number
    // through row(), where controller 1 is rows_[0].
    rows_[0] = Row{ComboFirstComp, EdHost1, EdPort1, BtnConnect1};
    rows_[1] = Row{ComboSecondComp, EdHost2, EdPort2, BtnConnect2};
    setTabOrder(ComboFirstComp, EdHost1);
    ComboFirstComp->setFocus();

    // Worker reports reach relay_ through log(), so it exists before the controller that calls it.
    relay_ = std::make_unique<TLogRelay>(MemoLog);
    // The static_cast reaches the privately inherited RemoteControllerView, which is accessible
    // here inside the class.
    controller_ =
        std::make_unique<RemoteController>(static_cast<RemoteControllerView&>(*this), competitionData);

    // Handlers run through guarded, so an exception such as the one rethrown by connectButtonClick
    // reaches the operator instead of leaving the signal call.
    connect(BtnConnect1, &QPushButton::clicked, this, guarded(this, &TFrmRemoteController::BtnConnect1Click));
    connect(BtnConnect2, &QPushButton::clicked, this, guarded(this, &TFrmRemoteController::BtnConnect2Click));
    connect(BtnClearLog, &QPushButton::clicked, this, guarded(this, &TFrmRemoteController::BtnClearLogClick));
    connect(BtnClose, &QPushButton::clicked, this, guarded(this, &TFrmRemoteController::BtnCloseClick));
    connect(ChkBxActive, &QCheckBox::clicked, this, guarded(this, &TFrmRemoteController::ChkBxActiveClick));
    // Signal blockers in fillCompetitionCombos and comboChange keep their own index changes from
    // reaching these handlers.
    connect(ComboFirstComp, &QComboBox::currentIndexChanged, this,
            guarded(this, &TFrmRemoteController::ComboFirstCompChange));
    connect(ComboSecondComp, &QComboBox::currentIndexChanged, this,
            guarded(this, &TFrmRemoteController::ComboSecondCompChange));
    // The workers read the options for every reply they build.
    connect(chkBxUtf8Encoded, &QCheckBox::toggled, this,
            [this](bool on) { controller_->setUtf8Encoded(on); });
    connect(chkBxEscSpecialSymb, &QCheckBox::toggled, this,
            [this](bool on) { controller_->setEscapeSpecialSymbols(on); });

    // FormCreate is guarded like the handlers, so a failure while reading settings is reported the
    // same way.
    slotGuard([this] { FormCreate(); });
}

TFrmRemoteController::~TFrmRemoteController() {
    // Both controllers are stopped before the members are destroyed, so no worker reports into a
    // window being torn down.
    stopControllers();
}

void TFrmRemoteController::stopControllers() {
    // Both numbers are stopped, connected or not; checkAllDisconnected then clears the model's
    // connected flag and stops the shell's marks timer.
    controller_->stop(1);
    controller_->stop(2);
    checkAllDisconnected();
}

// ---- Settings ----------------------------------------------------------------------------------------

void TFrmRemoteController::FormCreate() {
    // texts holds the saved strings in stringNames order, port before host, matched by edits and
    // defaults below.
    QString texts[4];
    // Both options are on when nothing usable is stored.
    bool utf8 = true;
    bool escape = true;
    std::unique_ptr<QSettings> settings = programSettings();
    settings->beginGroup(kSettingsGroup);
    const char* const stringNames[4] = {"PortNumber", "IpAddr", "PortNumber2", "IpAddr2"};
    for (int i = 0; i < 4; ++i) {
        texts[i] = settings->value(stringNames[i]).toString();
    }
    // The options are read in order; one that is missing or no number ends the reading, and what was
    // not read keeps its default.
    bool ok = settings->contains("EncodingUtf8");
    if (ok) {
        // toInt sets ok false for text that is no number, so a stored "yes" leaves utf8 true and
        // stops the escape option from being read.
        const int value = settings->value("EncodingUtf8").toInt(&ok);
        if (ok) {
            utf8 = value != 0;
        }
    }
    if (ok && settings->contains("ExcapeSpecialSymbols")) {
        const int value = settings->value("ExcapeSpecialSymbols").toInt(&ok);
        if (ok) {
            escape = value != 0;
        }
    }
    // Empty or missing texts fall back slot by slot: an unset first port shows 11111, an unset
    // second port 11112, and either host localhost.
    const char* const defaults[4] = {"11111", "localhost", "11112", "localhost"};
    QLineEdit* const edits[4] = {EdPort1, EdHost1, EdPort2, EdHost2};
    for (int i = 0; i < 4; ++i) {
        edits[i]->setText(texts[i].isEmpty() ? QString(defaults[i]) : texts[i]);
    }
    chkBxUtf8Encoded->setChecked(utf8);
    chkBxEscSpecialSymb->setChecked(escape);
    // setChecked(false) on an unchecked box emits no toggled signal, so the controller is told
    // explicitly.
    controller_->setUtf8Encoded(utf8);
    controller_->setEscapeSpecialSymbols(escape);
}

void TFrmRemoteController::FormClose() {
    // The four texts are written as typed, without checking the ports, and the options as 1 or 0,
    // the form FormCreate reads back.
    std::unique_ptr<QSettings> settings = programSettings();
    settings->beginGroup(kSettingsGroup);
    settings->setValue("PortNumber", EdPort1->text());
    settings->setValue("IpAddr", EdHost1->text());
    settings->setValue("PortNumber2", EdPort2->text());
    settings->setValue("IpAddr2", EdHost2->text());
    settings->setValue("EncodingUtf8", chkBxUtf8Encoded->isChecked() ? 1 : 0);
    settings->setValue("ExcapeSpecialSymbols", chkBxEscSpecialSymb->isChecked() ? 1 : 0);
    settings->endGroup();
    settings->sync();  // a failure is not the operator's concern
}

// ---- Showing and closing -----------------------------------------------------------------------------

void TFrmRemoteController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window, and
    // skip the refill; only shows asked for by the program, like the command's, refresh the lists.
    if (!event->spontaneous()) {
        slotGuard([this] { FormActivate(); });
    }
}

void TFrmRemoteController::FormActivate() {
    DebugPrintf("TFrmRemoteController::FormActivate\n");
    // The lists are filled before updateControls, whose enable states read the fresh selections.
    fillCompetitionCombos();
    updateControls();
}

void TFrmRemoteController::closeEvent(QCloseEvent* event) {
    // Closing is refused while a connection is open; BtnClose is disabled then as well, but the
    // title bar's close still sends this event.
    if (controller_->isConnected(1) || controller_->isConnected(2)) {
        event->ignore();
        return;
    }
    // Settings are saved only when the close is accepted.
    slotGuard([this] { FormClose(); });
    event->accept();
}

void TFrmRemoteController::BtnCloseClick() {
    close();
}

void TFrmRemoteController::BtnClearLogClick() {
    // Pending relay lines are drained into the log first, so clearing also removes lines that had
    // not been shown yet.
    relay_->drain();
    MemoLog->clear();
}

void TFrmRemoteController::flushLog() {
    relay_->drain();
}

// ---- Competition lists -------------------------------------------------------------------------------

void TFrmRemoteController::fillCompetitionCombos() {
    // Only the combo boxes of controllers that are not connected are cleared and refilled; a
    // connected controller's combo keeps its list and selection.
    _Championship* championship = getChampionship();
    const int n = championship->getCompetitionCount();
    std::vector<QComboBox*> cleared;
    for (int controllerNo = 1; controllerNo <= 2; ++controllerNo) {
        QComboBox* combo = row(controllerNo).combo;
        if (!controller_->isConnected(controllerNo)) {
            const QSignalBlocker quiet(combo);
            combo->clear();
            cleared.push_back(combo);
        }
    }
    for (int i = 0; i < n; ++i) {
        _Competition* competition = nullptr;
        // A slot without a loaded competition is skipped, so combo positions need not match
        // championship indexes; the list id stored with each item links them back.
        championship->getCompetition(i, &competition);
        if (competition == nullptr) {
            continue;
        }
        int listId = 0;
        championship->getCompetitionListId(i, &listId);
        const QString name = competitionName(competition);
        for (QComboBox* combo : cleared) {
            const QSignalBlocker quiet(combo);
            combo->addItem(name, listId);
        }
    }
    for (QComboBox* combo : cleared) {
        // A drop-down list starts without a choice, unless there is only the one.
        const QSignalBlocker quiet(combo);
        // With exactly one competition the first combo preselects it, index 0, and the second
        // stays at -1; with two or more, both start with no choice.
        combo->setCurrentIndex(n == 1 && combo == ComboFirstComp ? 0 : -1);
    }
    // A second controller is offered only with two or more competitions, since both may not run
    // the same one.
    ChkBxActive->setEnabled(n >= 2);
}

int TFrmRemoteController::selectedCompetitionIndex(int controllerNo) const {
    const QComboBox* combo = row(controllerNo).combo;
    if (combo->currentIndex() < 0) {
        return -1;
    }
    // By list id, not by position: a competition closed since the list was filled must not make its
    // neighbour the one that is connected.
    const int listId = combo->currentData(kListIdRole).toInt();
    _Championship* championship = getChampionship();
    for (int i = 0; i < championship->getCompetitionCount(); ++i) {
        int id = 0;
        championship->getCompetitionListId(i, &id);
        _Competition* competition = nullptr;
        championship->getCompetition(i, &competition);
        if (id == listId && competition != nullptr) {
            return i;
        }
    }
    // -1 also when the id is no longer present, which connectButtonClick answers by refilling the
    // lists.
    return -1;
}

void TFrmRemoteController::ComboFirstCompChange() {
    comboChange(1);
}

void TFrmRemoteController::ComboSecondCompChange() {
    comboChange(2);
}

void TFrmRemoteController::comboChange(int controllerNo) {
    QComboBox* changed = row(controllerNo).combo;
    // 3 - controllerNo picks the other row: 1 gives 2 and 2 gives 1.
    const QComboBox* other = row(3 - controllerNo).combo;
    // A clash needs a selection in both; e.g. choosing in the second combo the list id already
    // chosen in the first resets the second to no choice.
    if (changed->currentIndex() >= 0 && other->currentIndex() >= 0 &&
        changed->currentData(kListIdRole) == other->currentData(kListIdRole)) {
        // One competition cannot be run by both controllers.
        {
            // Blocked so that the reset does not call this handler again.
            const QSignalBlocker quiet(changed);
            changed->setCurrentIndex(-1);
        }
        uiServices().errorBeep();
    }
    // Runs after a reset too, so the connect button follows the now-empty selection.
    updateControls();
}

void TFrmRemoteController::ChkBxActiveClick() {
    // Checking enables the second connect button only with a selection, and the second combo only
    // when it has two or more entries.
    if (ChkBxActive->isChecked()) {
        BtnConnect2->setEnabled(canConnectSecond());
        ComboSecondComp->setEnabled(ComboSecondComp->count() > 1);
    } else {
        // Unchecking only disables the button; the second combo's enabled state is left alone.
        BtnConnect2->setEnabled(false);
    }
}

// ---- Controls ----------------------------------------------------------------------------------------

bool TFrmRemoteController::canConnectFirst() const {
    return ComboFirstComp->currentIndex() >= 0;
}

bool TFrmRemoteController::canConnectSecond() const {
    return ChkBxActive->isChecked() && ComboSecondComp->currentIndex() >= 0;
}

void TFrmRemoteController::updateControls() {
    BtnConnect1->setEnabled(canConnectFirst());
    BtnConnect2->setEnabled(canConnectSecond());
    for (int controllerNo = 1; controllerNo <= 2; ++controllerNo) {
        const Row& r = row(controllerNo);
        const bool connected = controller_->isConnected(controllerNo);
        r.button->setText(connected ? "Disconnect" : "Connect");
        r.combo->setEnabled(!connected);
        r.host->setEnabled(!connected);
        r.port->setEnabled(!connected);
    }
    // Close stays disabled while either controller is connected, as closeEvent also refuses then.
    BtnClose->setEnabled(!controller_->isConnected(1) && !controller_->isConnected(2));
}

// Nothing is turned off while a controller is still connected; the shared connected flag and the
// marks timer go only with the last one.
void TFrmRemoteController::checkAllDisconnected() {
    if (controller_->isConnected(1) || controller_->isConnected(2)) {
        return;
    }
    getModelRemoteCtrl()->setConnected(false);
    // The shell is checked for null before its timer is stopped.
    if (TApplicationShell* shell = applicationShell()) {
        shell->stopRemoteMarksTimer();
    }
}

bool TFrmRemoteController::inUse() const {
    for (int controllerNo = 1; controllerNo <= 2; ++controllerNo) {
        // A controller that has disconnected but still holds its competition counts as in use, so
        // the command only brings the window forward and leaves the event map alone.
        if (controller_->isConnected(controllerNo) || controller_->heldCompetition(controllerNo) != nullptr) {
            return true;
        }
    }
    return false;
}

// ---- Connecting --------------------------------------------------------------------------------------

void TFrmRemoteController::BtnConnect1Click() {
    connectButtonClick(1);
}

void TFrmRemoteController::BtnConnect2Click() {
    connectButtonClick(2);
}

void TFrmRemoteController::connectButtonClick(int controllerNo) {
    const Row& r = row(controllerNo);
    // The same button disconnects when its controller is connected.
    if (controller_->isConnected(controllerNo)) {
        stopController(controllerNo);
        return;
    }
    const QString host = r.host->text();
    const QString portText = r.port->text();
    bool isNumber = false;
    // Spaces are trimmed before parsing, so " 11111 " is accepted, while "11111a" fails and the
    // message quotes the text as typed.
    const int port = portText.trimmed().toInt(&isNumber, 10);
    if (!isNumber) {
        showErrorBox(QString("'%1' is not a valid integer value").arg(portText));
        return;
    }
    // The competition is looked up again by list id at click time, not taken from the combo
    // position.
    const int index = selectedCompetitionIndex(controllerNo);
    if (index < 0) {
        // The competition was closed since the list was filled.
        fillCompetitionCombos();
        updateControls();
        return;
    }
    try {
        // The connection is made on this thread, up to the client's time-out; the workers' lines
        // come in once it is done.
        WaitCursor waiting;
        controller_->connect(controllerNo, index, host.toStdString(), port);
    } catch (...) {
        updateControls();
        throw;
    }
    if (TApplicationShell* shell = applicationShell()) {
        // The marks timer starts on each successful connect; checkAllDisconnected stops it once
        // neither controller is connected.
        shell->startRemoteMarksTimer();
    }
    // The line shows the port text as typed, not the parsed number.
    relay_->add("Connected to " + host.toStdString() + ":" + portText.toStdString());
    updateControls();
}

void TFrmRemoteController::stopController(int controllerNo) {
    // Stopped first, so updateControls sees the controller as disconnected.
    controller_->stop(controllerNo);
    updateControls();
    checkAllDisconnected();
}

// ---- What the workers report --------------------------------------------------------------------------

void TFrmRemoteController::log(int, const std::string& line) {
    // Called on worker threads; the line is only handed to the relay and appears in MemoLog when
    // the relay drains.
    relay_->add(line);
}

void TFrmRemoteController::stateChanged(int) {
    // Worker threads must not touch widgets, so the refresh is queued to this window's thread and
    // runs in posting order.
    QMetaObject::invokeMethod(
        this, [this] { slotGuard([this] { updateControls(); }); }, Qt::QueuedConnection);
}

void TFrmRemoteController::connectionEnded(int controllerNo) {
    // controllerNo is captured by value, since the worker's call returns before the queued lambda
    // runs.
    QMetaObject::invokeMethod(
        this, [this, controllerNo] { slotGuard([this, controllerNo] { connectionGone(controllerNo); }); },
        Qt::QueuedConnection);
}

void TFrmRemoteController::connectionGone(int controllerNo) {
    // A newer connection made since this one ended is left alone.
    if (controller_->isConnected(controllerNo)) {
        return;
    }
    // Waits for the worker, then lets go of the competition and the events.
    stopController(controllerNo);
}
