// The main window's assembly: menus, tool bar and connections from the command table, the tabs,
// the navigation tree and the data pane side by side, the status bar and the remote-marks timer.
#include "app/mainwindow/formapplication.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/formregistry.h"
#include "app/mainwindow/competitiontabs.h"
#include "app/mainwindow/datapane.h"
#include "app/mainwindow/maincommands.h"
#include "app/mainwindow/navigationtree.h"
#include "app/menumapping.h"
#include "app/windowstyle.h"
#include "link/model/remotecontroller.h"
#include "model/competition/championship.h"
#include "platform/sys/debug.h"
#include "ui/slotguard.h"
#include "ui/treeviewhandler.h"
#include "ui/treeviewmodel.h"
#include "ui/uiservices.h"

namespace {
// Wide enough for the longest captions of the trees at the usual font sizes; the splitter moves it.
constexpr int kTreeWidth = 290;
// The fixed part of the window title; setWindowCaption puts its text after it, separated by two
// spaces.
constexpr char kTitle[] = "Scorvane";
}  // namespace

// Registered once during static initialisation, so the number is unique in the process;
// customEvent compares each incoming event against it to decide whether msgUpdateDataPane runs.
const QEvent::Type TFormApplication::kUpdateDataPaneEvent =
    static_cast<QEvent::Type>(QEvent::registerEventType());

// The order of these steps matters: createCommands fills commands_ before buildMenuRoot,
// disableDataCommands and the command() lookups below, and command() throws std::logic_error for
// any name not yet added.
TFormApplication::TFormApplication() {
    setObjectName("FormApplication");
    setWindowTitle(kTitle);
    setMinimumSize(800, 560);
    resize(1024, 720);
    createCommands();
    createPanes();
    // A one-second polling timer for remote marks, created stopped; it only runs between
    // startRemoteMarksTimer and stopRemoteMarksTimer.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, guarded(this, &TFormApplication::Timer1Timer));

    buildMenuRoot();
    // No node is selected yet, so the page-dependent commands start off; enableDataCommands turns
    // them on later from the selected node's handler.
    disableDataCommands();
    // The check marks mirror the stored int options; the != 0 turns them into bool.
    command("LongClubNames1")->setChecked(getLongClubNames() != 0);
    command("EnableRemoteDataInterface1")->setChecked(getEnableRemoteDataInterface() != 0);
    command("DisplaySkatingOrderonCompetitorReport1")
        ->setChecked(getDisplaySkatingOrderOnCompetitorReport() != 0);
    command("DisplayTechnicalDetailsonCompetitorReport1")
        ->setChecked(getDisplayTechnicalDetailsOnCompetitorReport() != 0);
    // Runs after resize, so the frame size it centres already includes the final window size and
    // the title bar.
    move(centredOnScreen(frameGeometry().size()));
    setApplicationShell(this);
}

TFormApplication::~TFormApplication() {
    // The registration is cleared only while it still points here, so destroying one main window
    // does not unregister another that was built later.
    if (applicationShell() == this) {
        setApplicationShell(nullptr);
    }
    // Runs before QMainWindow's destructor deletes the child widgets, so the pages leave the stack
    // first and survive the window.
    dataPane_->releasePages();
}

// ---- Commands ------------------------------------------------------------------------------------

void TFormApplication::createCommands() {
    // Maps each menu kind to its QMenu so that command rows can find their menu; menus.at throws
    // std::out_of_range for a row whose menu MainMenus does not list.
    std::map<MainMenu, QMenu*> menus;
    for (const TMainMenu& entry : MainMenus()) {
        QMenu* menu = menuBar()->addMenu(entry.title);
        menu->setObjectName(entry.name);
        menus[entry.menu] = menu;
    }
    // Rows that also have a tool button, gathered in table order; their buttons are added only
    // after every menu item exists.
    std::vector<const TMainCommand*> buttons;
    for (const TMainCommand& row : MainCommands()) {
        if (row.menu != MainMenu::NoMenu) {
            QMenu* menu = menus.at(row.menu);
            // A row without a name, written as {File} in the table, is a separator line.
            if (row.name == nullptr) {
                menu->addSeparator();
            } else {
                addCommand(row, menu->addAction(row.text), row.name);
            }
        }
        // Section 0 means the row has no tool button.
        if (row.button.section != 0) {
            buttons.push_back(&row);
        }
    }

    QToolBar* toolBar = addToolBar("ToolBar1");
    toolBar->setObjectName("ToolBar1");
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(20, 20));
    // stable_sort keeps table order for equal (section, place) pairs. For example, section 1 holds
    // Open Championship at place 3, New Competition at 1 and Open Competition at 2, so the buttons
    // appear as New, Open Competition, Open Championship.
    std::stable_sort(buttons.begin(), buttons.end(), [](const TMainCommand* a, const TMainCommand* b) {
        return std::pair(a->button.section, a->button.place) < std::pair(b->button.section, b->button.place);
    });
    int section = 0;
    for (const TMainCommand* row : buttons) {
        // section starts at 0 and every button section is nonzero, so a separator goes between two
        // sections but never before the first; sections 1,1,1,2,3 put separators before Copy and
        // before Print.
        if (section != 0 && row->button.section != section) {
            toolBar->addSeparator();
        }
        section = row->button.section;
        // The tool button is a second QAction for the same row under the button's own name, so a
        // row with both a menu item and a button appears twice in commands_.
        addCommand(*row, toolBar->addAction(row->button.picture(*style()), row->button.text),
                   row->button.name);
    }
}

// Applies the row's shortcut, initial state and handler to one action and records it with its row;
// this is called once per menu item and once per tool button.
void TFormApplication::addCommand(const TMainCommand& row, QAction* action, const char* name) {
    action->setObjectName(name);
    if (row.shortcut != nullptr) {
        action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
    }
    // A row is either Checkable or Disabled, never both; Normal leaves the action enabled and not
    // checkable.
    if (row.state == CommandState::Checkable) {
        action->setCheckable(true);
    } else if (row.state == CommandState::Disabled) {
        action->setEnabled(false);
    }
    // A row without a handler, such as Changes/Fixes/Bugs, leaves the action unconnected.
    if (row.handler != nullptr) {
        connect(action, &QAction::triggered, this, guarded(this, row.handler));
    }
    commands_.emplace_back(&row, action);
}

// A linear search by object name that returns the first match, so a menu item comes before a tool
// button of the same name. An unknown name throws instead of returning null.
QAction* TFormApplication::command(const char* name) const {
    for (const auto& [row, action] : commands_) {
        if (action->objectName() == QLatin1String(name)) {
            return action;
        }
    }
    throw std::logic_error(std::string("TFormApplication: no command ") + name);
}

// A node without a handler leaves every action as it is.
void TFormApplication::enableDataCommands(TTreeViewHandler* handler) {
    if (handler == nullptr) {
        return;
    }
    for (const auto& [row, action] : commands_) {
        // Groups that do not depend on the page give nullopt and are not touched; Exchange always
        // gives true.
        if (const std::optional<bool> enabled = PageEnables(row->group, *handler)) {
            action->setEnabled(*enabled);
        }
    }
}

// Only the groups that OffWithoutPage lists are turned off; every other action keeps its current
// state.
void TFormApplication::disableDataCommands() {
    for (const auto& [row, action] : commands_) {
        if (OffWithoutPage(row->group)) {
            action->setEnabled(false);
        }
    }
}

// Both the menu item and the tool button of the OpenChampionship row belong to the group, so both
// are enabled only while no competition is loaded.
void TFormApplication::updateOpenChampionship() {
    const bool loaded = getChampionship()->hasLoadedCompetitions();
    for (const auto& [row, action] : commands_) {
        if (row->group == CommandGroup::OpenChampionship) {
            action->setEnabled(!loaded);
        }
    }
}

// ---- Panes ---------------------------------------------------------------------------------------

void TFormApplication::createPanes() {
    auto* central = new QWidget(this);
    central->setObjectName("Panel1");
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(0);

    TabControl1 = new TCompetitionTabs(central);
    layout->addWidget(TabControl1);

    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setObjectName("Splitter2");
    splitter->setHandleWidth(9);
    splitter->setChildrenCollapsible(false);
    // The splitter gets stretch 1 and the tabs none, so the tab strip keeps its natural height and
    // the splitter takes all the extra height.
    layout->addWidget(splitter, 1);
    TreeView1 = new TNavTreeWidget(splitter);
    dataPane_ = new TDataPane(splitter);
    // Index 0 is the tree and 1 the data pane, in creation order; with these factors only the pane
    // grows when the window widens.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // The tree starts at kTreeWidth; 1000 acts as a weight, because QSplitter shares out any extra
    // or missing width by the relative sizes.
    splitter->setSizes({kTreeWidth, 1000});
    setCentralWidget(central);

    auto* status = statusBar();
    status->setObjectName("StatusBar1");
    StatusBar1Text = new QLabel(status);
    StatusBar1Text->setObjectName("StatusBar1Text");
    // Stretch 1 lets the label fill the status bar's width.
    status->addWidget(StatusBar1Text, 1);

    // These lambdas are the small widgets' only link to the window; mayLeave returns
    // TabControl1Changing's answer.
    TabControl1->mayLeave = [this] { return TabControl1Changing(); };
    TabControl1->switched = [this] { TabControl1Change(); };
    TabControl1->closeRequested = [this](int index) { closeTab(index); };
    TreeView1->changed = [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
        TreeView1CurrentChanged(current, previous);
    };
    TreeView1->entered = [this] { TreeView1Enter(); };
    // Focus given to the window goes on to the data pane's scroll area.
    setFocusProxy(dataPane_->scrollBox());
}

void TFormApplication::createMenuMapping() {
    // The handlers live as long as the program; a second mapping (tests build more than one main
    // window) replaces the first.
    static std::vector<std::unique_ptr<TTreeViewHandler>> handlers;
    // The model is reset before handlers.clear() destroys the previous handlers, and then
    // FillMenuMapping fills both anew.
    getTreeViewModel().reset();
    handlers.clear();
    FillMenuMapping(getTreeViewModel(), getForms(), handlers);
}

// ---- Shell ---------------------------------------------------------------------------------------

void TFormApplication::setStatusText(const QString& text) {
    // Kept so that statusText() returns the text last set.
    statusText_ = text;
    showStatus();
}

void TFormApplication::showStatus() {
    StatusBar1Text->setText(statusText_);
}

void TFormApplication::startRemoteMarksTimer() {
    // A QTimer must be started in its own thread. A call from any other thread is queued to the
    // window's event loop, so the timer may not be running yet when this function returns.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this] { Timer1->start(); }, Qt::QueuedConnection);
        return;
    }
    Timer1->start();
}

void TFormApplication::stopRemoteMarksTimer() {
    // Same thread rule as startRemoteMarksTimer: a call from another thread only stops the timer
    // once the event loop runs the queued lambda.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this] { Timer1->stop(); }, Qt::QueuedConnection);
        return;
    }
    Timer1->stop();
}

_Competition* TFormApplication::currentCompetition() const {
    // comp starts null and stays null unless getCurrentCompetition sets it.
    _Competition* comp = nullptr;
    getChampionship()->getCurrentCompetition(&comp);
    return comp;
}

void TFormApplication::setWindowCaption(const QString& text) {
    // For example, the text "C:/Champ" gives the fixed title, two spaces and "C:/Champ".
    setWindowTitle(QString::fromLatin1(kTitle) + QStringLiteral("  ") + text);
}

void TFormApplication::customEvent(QEvent* event) {
    // The posted update arrives here in the window's thread, whichever thread posted it.
    if (event->type() == kUpdateDataPaneEvent) {
        slotGuard([this] { msgUpdateDataPane(); });
        return;
    }
    QMainWindow::customEvent(event);
}

// ---- Remote marks ----------------------------------------------------------------------------------

void TFormApplication::Timer1Timer() {
    // Each tick does nothing unless a remote marks event is pending. The event is cleared before
    // the score sheet shows, so later ticks do not report the same event again.
    _Championship* champ = getChampionship();
    _Competition* comp = nullptr;
    int skater = 0;
    if (!champ->haveRemoteMarksEvent(&comp, &skater)) {
        return;
    }
    champ->clearRemoteMarksEvent();
    if (showScoreSheet) {
        showScoreSheet(comp, skater);
    }
    // The pane is refreshed only for marks of the competition on screen; a null comp never
    // refreshes it.
    if (comp != nullptr && comp == currentCompetition()) {
        requestDataPaneUpdate();
    }
}

// ---- Window events ---------------------------------------------------------------------------------

void TFormApplication::closeEvent(QCloseEvent* event) {
    slotGuard([&] { FormCloseQuery(event); });
}

// Ending the program never throws away the page's unsaved edits without the discard question.
void TFormApplication::FormCloseQuery(QCloseEvent* event) {
    // Without a remote connection, the answer to the discard question decides the close. With a
    // connection, the close is always refused and the remote controller window is brought forward
    // so the operator can stop it.
    if (!getModelRemoteCtrl()->isConnected()) {
        if (askDiscard()) {
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    event->ignore();
    uiServices().messageBox(
        "The remote controller is still connected!\rTo close Scorvane you have to stop the remote "
        "controller!",
        "Error", MsgButtons::Ok, MsgIcon::Error);
    DebugPrintf("TFormApplication::FormCloseQuery: OK button proessed!\n");
    // Nothing is shown when the registry has no such window.
    if (QWidget* remote = getForms().find("FrmRemoteController")) {
        remote->show();
        remote->raise();
        remote->activateWindow();
    }
}

void TFormApplication::showEvent(QShowEvent* event) {
    DebugPrintf("TFormApplication::FormShow: \n");
    // While the pane holds no page yet, the logo information page fills it.
    if (!dataPane_->hasPages()) {
        dockInformationPage("FormLogoInfo");  // nothing open yet
    }
    QMainWindow::showEvent(event);
}

void TFormApplication::hideEvent(QHideEvent* event) {
    DebugPrintf("TFormApplication::FormHide: \n");
    QMainWindow::hideEvent(event);
}

void TFormApplication::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        // Only logs; activation itself changes nothing here.
        DebugPrintf(isActiveWindow() ? "TFormApplication::FormActivate: \n"
                                     : "TFormApplication::FormDeactivate: \n");
    }
    QMainWindow::changeEvent(event);
}
