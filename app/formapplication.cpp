/*
 * The main window holds a menu bar, a tool bar, a tab bar with one tab per loaded competition, and
 * a splitter with the navigation tree beside the data pane. The data pane is a stack of pages that
 * belong to the form registry. A tab's index is used as the championship's competition index, so
 * opening, switching and closing keep TabControl1, currentTab_ and the championship's current
 * competition in step. Choosing a tree node looks its id up in the tree view model, which gives a
 * page and an optional handler; the page is docked and the handler decides which data commands are
 * enabled. Each change of tab or node first goes through queryAllowChange, which may offer to
 * discard pending edits, and a one-second timer polls for remote marks.
 */
#include "app/formapplication.h"

#include <stdexcept>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "app/forms.h"
#include "app/menumapping.h"
#include "app/navtree.h"
#include "app/pictures.h"
#include "app/windowstyle.h"
#include "link/model/remotecontroller.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "ui/datapage.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"
#include "ui/treeviewhandler.h"
#include "ui/treeviewmodel.h"
#include "ui/uiservices.h"

namespace {
// Wide enough for the longest captions of the trees at the usual font sizes; the splitter moves it.
constexpr int kTreeWidth = 290;
// The fixed front of the window caption; setWindowCaption appends the competition's name to it.
constexpr char kTitle[] = "Scorvane";

const char* yesNo(bool value) { return value ? "true" : "false"; }

// The name of a competition as its tab and caption show it.
QString nameOf(const _Competition* comp, size_t size) {
    // The buffer is zero-filled and has the given size, so a name shorter than that ends at the
    // first zero byte, which is where fromAnsi stops reading.
    std::string buffer(size, '\0');
    comp->getCompName(buffer.data(), size);
    return fromAnsi(buffer.c_str());
}

// The id lives in column 0's user data. No item gives -1, the value this file uses throughout for
// "no node", as in setLastSelection(-1).
int nodeId(const QTreeWidgetItem* item) { return item != nullptr ? item->data(0, Qt::UserRole).toInt() : -1; }

// Builds the item and, recursively, all of its children, each carrying its TNavNode id for nodeId
// to read back.
QTreeWidgetItem* makeItem(const TNavNode& node) {
    auto* item = new QTreeWidgetItem(QStringList(QString::fromLatin1(node.caption.c_str())));
    item->setData(0, Qt::UserRole, node.id);
    for (const TNavNode& child : node.children) {
        item->addChild(makeItem(child));
    }
    return item;
}

// A tab's text: the name and four blanks; "&" stays a character instead of marking a shortcut.
QString tabText(const QString& name) {
    // For example, "Pairs & Dance" becomes "Pairs && Dance    ", which the tab bar shows as "Pairs
    // & Dance".
    QString text = name + QStringLiteral("    ");
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
}  // namespace

// A custom event type registered once, so the posted data pane update has its own type for
// customEvent to recognise.
const QEvent::Type TFormApplication::kUpdateDataPaneEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// takingFocus_ is true only while Qt's own focus handling runs, where Qt may make a node current
// by itself. TreeView1CurrentChanged reads it to undo such a choice, and onEnter runs once Qt is
// done.
void TNavTreeWidget::focusInEvent(QFocusEvent* event) {
    takingFocus_ = true;
    QTreeWidget::focusInEvent(event);
    takingFocus_ = false;
    if (onEnter) {
        onEnter();
    }
}

// The menus, tool bar and panes are built before connectCommands and buildMenuRoot use their
// members. The check marks of the View and Extra options are then set from the stored settings,
// and the window registers itself as the application shell last.
TFormApplication::TFormApplication() {
    setObjectName("FormApplication");
    setWindowTitle(kTitle);
    setMinimumSize(800, 560);
    resize(1024, 720);
    createMenus();
    createToolBar();
    createPanes();
    // Timer1 is created stopped; only startRemoteMarksTimer and stopRemoteMarksTimer start and
    // stop it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, guarded(this, &TFormApplication::Timer1Timer));
    connectCommands();

    buildMenuRoot();
    disableDataCommands();
    LongClubNames1->setChecked(getLongClubNames() != 0);
    EnableRemoteDataInterface1->setChecked(getEnableRemoteDataInterface() != 0);
    DisplaySkatingOrderonCompetitorReport1->setChecked(getDisplaySkatingOrderOnCompetitorReport() != 0);
    DisplayTechnicalDetailsonCompetitorReport1->setChecked(getDisplayTechnicalDetailsOnCompetitorReport() != 0);
    move(centredOnScreen(frameGeometry().size()));
    setApplicationShell(this);
}

// The shell is cleared only if it still points to this window, so another main window that
// registered later keeps its registration.
TFormApplication::~TFormApplication() {
    if (applicationShell() == this) {
        setApplicationShell(nullptr);
    }
    // The pages belong to the form registry, not to this window: hand them back before Qt deletes
    // the children.
    while (DataPane->count() > 0) {
        // Always takes index 0, because removing a page shifts the ones behind it forward.
        QWidget* page = DataPane->widget(0);
        DataPane->removeWidget(page);
        page->setParent(nullptr);
    }
}

void TFormApplication::createMenus() {
    // Each menu entry gets an object name equal to its member's name, so it can be found by name.
    auto action = [this](QMenu* menu, const char* name, const QString& text) {
        auto* a = menu->addAction(text);
        a->setObjectName(name);
        return a;
    };
    File1 = menuBar()->addMenu("&File");
    File1->setObjectName("File1");
    OpenChampionship1 = action(File1, "OpenChampionship1", "Open Championship Folder...");
    File1->addSeparator();
    NewCompetition1 = action(File1, "NewCompetition1", "New Competition");
    OpenCompetition1 = action(File1, "OpenCompetition1", "Open Competition...");
    File1->addSeparator();
    Backup = action(File1, "Backup", "Backup...");
    File1->addSeparator();
    Export1 = action(File1, "Export1", "Export...");
    ExportasXLSforDiplomes1 = action(File1, "ExportasXLSforDiplomes1", "Export as XLS for Diplomes...");
    Import1 = action(File1, "Import1", "Import...");
    File1->addSeparator();
    Print1 = action(File1, "Print1", "Print...");
    // Print, Copy and Paste start disabled; enableDataCommands sets them for each page shown with
    // a handler.
    Print1->setEnabled(false);
    File1->addSeparator();
    Forms1 = action(File1, "Forms1", "Forms...");
    File1->addSeparator();
    Exit1 = action(File1, "Exit1", "Exit");

    Edit1 = menuBar()->addMenu("&Edit");
    Edit1->setObjectName("Edit1");
    Copy1 = action(Edit1, "Copy1", "Copy");
    Copy1->setEnabled(false);
    Paste1 = action(Edit1, "Paste1", "Paste");
    Paste1->setEnabled(false);

    View1 = menuBar()->addMenu("View");
    View1->setObjectName("View1");
    LongClubNames1 = action(View1, "LongClubNames1", "Long Club Names");
    DisplaySkatingOrderonCompetitorReport1 =
        action(View1, "DisplaySkatingOrderonCompetitorReport1", "Display Skating Order on Competitor Report");
    DisplayTechnicalDetailsonCompetitorReport1 =
        action(View1, "DisplayTechnicalDetailsonCompetitorReport1", "Display Technical Details on Competitor Report");
    // These three are on/off options; their state is loaded from the settings in the constructor.
    for (QAction* a : {LongClubNames1, DisplaySkatingOrderonCompetitorReport1, DisplayTechnicalDetailsonCompetitorReport1}) {
        a->setCheckable(true);
    }

    Debug1 = menuBar()->addMenu("Debug");
    Debug1->setObjectName("Debug1");
    ClearMarks1 = action(Debug1, "ClearMarks1", "Clear Marks ...");
    ClearAllMarks1 = action(Debug1, "ClearAllMarks1", "Clear All Marks");
    Debug1->addSeparator();
    ClearJury1 = action(Debug1, "ClearJury1", "Clear Jury");
    Debug1->addSeparator();
    ClearSkatingOrder1 = action(Debug1, "ClearSkatingOrder1", "Clear Skating Order");
    Debug1->addSeparator();
    SortbyNation1 = action(Debug1, "SortbyNation1", "Sort by Competitors by Nation");
    Debug1->addSeparator();
    ransferSkatingOrder1 = action(Debug1, "ransferSkatingOrder1", "Transfer Skating Order ...");

    Tools1 = menuBar()->addMenu("Extra");
    Tools1->setObjectName("Tools1");
    TakeCompetitorback1 = action(Tools1, "TakeCompetitorback1", "Take Competitor back...");
    Tools1->addSeparator();
    DeleteCompetitor1 = action(Tools1, "DeleteCompetitor1", "Delete Competitor...");
    Tools1->addSeparator();
    RemoveCompetitorfromResult1 = action(Tools1, "RemoveCompetitorfromResult1", "Remove Competitor from Result...");
    Tools1->addSeparator();
    SetCompetitionRelation1 = action(Tools1, "SetCompetitionRelation1", "Set Competition Relation...");
    Tools1->addSeparator();
    CalculateResults1 = action(Tools1, "CalculateResults1", "Calculate Results");
    Tools1->addSeparator();
    RemoteController1 = action(Tools1, "RemoteController1", "Remote Controller...");
    RemoteDataInterface1 = action(Tools1, "RemoteDataInterface1", "Remote Data Interface...");
    Tools1->addSeparator();
    EnableRemoteDataInterface1 = action(Tools1, "EnableRemoteDataInterface1", "Enable Remote Data Interface");
    // Checkable like the View options, with its start state also loaded in the constructor.
    EnableRemoteDataInterface1->setCheckable(true);
    Tools1->addSeparator();
    RollartSynchronisation1 = action(Tools1, "RollartSynchronisation1", "Rollart Synchronisation...");

    Help1 = menuBar()->addMenu("&Help");
    Help1->setObjectName("Help1");
    About1 = action(Help1, "About1", "&About...");
    ChangesFixesBugs1 = action(Help1, "ChangesFixesBugs1", "Changes/Fixes/Bugs...");
    ChangesFixesBugs1->setEnabled(false);
}

void TFormApplication::createToolBar() {
    ToolBar1 = addToolBar("ToolBar1");
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(20, 20));
    auto button = [this](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
        QAction* a = ToolBar1->addAction(style()->standardIcon(icon), tip);
        a->setObjectName(name);
        return a;
    };
    ToolBtnNewComp = button("ToolBtnNewComp", QStyle::SP_FileIcon, "New Competition");
    ToolBtnOpenComp = button("ToolBtnOpenComp", QStyle::SP_DialogOpenButton, "Open Competition");
    ToolBtnOpenChamp = button("ToolBtnOpenChamp", QStyle::SP_DirOpenIcon, "Open Championship Folder");
    ToolBar1->addSeparator();
    ToolBtnClpCopy = button("ToolBtnClpCopy", QStyle::SP_FileDialogContentsView, "Copy");
    // The program's own copy icon replaces the standard icon the helper set; PrintIcon does the
    // same for Print below.
    ToolBtnClpCopy->setIcon(CopyIcon());
    ToolBar1->addSeparator();
    ToolBtnPrint = button("ToolBtnPrint", QStyle::SP_DialogSaveButton, "Print");
    ToolBtnPrint->setIcon(PrintIcon());
    ToolBar1->addSeparator();
    ToolBtnSeek = button("ToolBtnSeek", QStyle::SP_FileDialogDetailedView, "Seek");
    ToolBtnInjured = button("ToolBtnInjured", QStyle::SP_MessageBoxWarning, "Injured");
    ToolBar1->addSeparator();
    ToolBtnMvFirst = button("ToolBtnMvFirst", QStyle::SP_MediaSkipBackward, "First");
    ToolBtnMvPrev = button("ToolBtnMvPrev", QStyle::SP_MediaSeekBackward, "Previous");
    ToolBtnMvNext = button("ToolBtnMvNext", QStyle::SP_MediaSeekForward, "Next");
    ToolBtnMvLast = button("ToolBtnMvLast", QStyle::SP_MediaSkipForward, "Last");
    ToolBar1->addSeparator();
    ToolBtnRefresh = button("ToolBtnRefresh", QStyle::SP_BrowserReload, "Refresh");
}

void TFormApplication::createPanes() {
    auto* central = new QWidget(this);
    central->setObjectName("Panel1");
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(0);

    TabControl1 = new QTabBar(central);
    TabControl1->setObjectName("TabControl1");
    TabControl1->setTabsClosable(true);
    // The tab bar never takes keyboard focus, so the focus stays in the tree or on the page.
    TabControl1->setFocusPolicy(Qt::NoFocus);
    TabControl1->setExpanding(false);
    TabControl1->setUsesScrollButtons(true);
    TabControl1->setElideMode(Qt::ElideNone);
    layout->addWidget(TabControl1);

    Splitter2 = new QSplitter(Qt::Horizontal, central);
    Splitter2->setObjectName("Splitter2");
    Splitter2->setHandleWidth(9);
    Splitter2->setChildrenCollapsible(false);
    layout->addWidget(Splitter2, 1);

    TreeView1 = new TNavTreeWidget(Splitter2);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setFrameShape(QFrame::NoFrame);
    TreeView1->setIndentation(19);
    // ClickFocus means the tree gets focus only from a click. That runs
    // TNavTreeWidget::focusInEvent, during which Qt may pick a node by itself.
    TreeView1->setFocusPolicy(Qt::ClickFocus);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setMinimumWidth(120);
    // A caption is never cut: the column grows with it and the tree scrolls sideways instead.
    TreeView1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TreeView1->header()->setStretchLastSection(false);
    // Each time the tree gains focus, the active page is shown, enabled and focused again.
    TreeView1->onEnter = [this] { slotGuard([this] { TreeView1Enter(); }); };

    auto* panel3 = new QWidget(Splitter2);
    panel3->setObjectName("Panel3");
    auto* paneLayout = new QVBoxLayout(panel3);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    ScrollBox1 = new QScrollArea(panel3);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(true);
    // The page stack sits in a resizable scroll area, so a page larger than the window scrolls
    // instead of being squeezed.
    DataPane = new QStackedWidget;
    DataPane->setObjectName("DataPane");
    ScrollBox1->setWidget(DataPane);
    paneLayout->addWidget(ScrollBox1);

    // The tree keeps its width when the window grows and the pane takes all the extra room. The
    // 1000 only sets the pane's starting share next to kTreeWidth.
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({kTreeWidth, 1000});
    setCentralWidget(central);

    auto* status = statusBar();
    status->setObjectName("StatusBar1");
    StatusBar1Text = new QLabel(status);
    StatusBar1Text->setObjectName("StatusBar1Text");
    status->addWidget(StatusBar1Text, 1);

    connect(TabControl1, &QTabBar::currentChanged, this,
            [this](int index) { slotGuard([&] { TabControl1CurrentChanged(index); }); });
    connect(TabControl1, &QTabBar::tabCloseRequested, this, [this](int index) { slotGuard([&] { closeTab(index); }); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                slotGuard([&] { TreeView1CurrentChanged(current, previous); });
            });
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    // Focus given to the window goes to the scroll area that holds the pages.
    setFocusProxy(ScrollBox1);
}

void TFormApplication::createMenuMapping() {
    // The handlers live as long as the program; a second mapping (tests build more than one main
    // window) replaces the first.
    static std::vector<std::unique_ptr<TTreeViewHandler>> handlers;
    // FillMenuMapping stores a page and handler per node id in the tree view model. The handlers
    // vector owns the handler objects, so it must outlive the model's use of them.
    getTreeViewModel().reset();
    handlers.clear();
    FillMenuMapping(getTreeViewModel(), getForms(), handlers);
}

// ---- Shell ---------------------------------------------------------------------------------------

void TFormApplication::requestDataPaneUpdate() {
    // Posts the update instead of calling it, so it runs in customEvent after the current handler
    // has returned. The force flag makes updateDataPane redock even when the node has not changed.
    bForceUpdateDataPane = true;
    QCoreApplication::postEvent(this, new QEvent(kUpdateDataPaneEvent));
}

void TFormApplication::setStatusText(const QString& text) {
    statusText_ = text;
    showStatus();
}

void TFormApplication::showStatus() { StatusBar1Text->setText(statusText_); }

void TFormApplication::startRemoteMarksTimer() {
    // Timer1 lives in this window's thread. A call from another thread queues the start to that
    // thread, since a QTimer must be started from its own thread.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this] { Timer1->start(); }, Qt::QueuedConnection);
        return;
    }
    Timer1->start();
}

void TFormApplication::stopRemoteMarksTimer() {
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this] { Timer1->stop(); }, Qt::QueuedConnection);
        return;
    }
    Timer1->stop();
}

_Competition* TFormApplication::currentCompetition() const {
    // Returns null when the championship has no current competition.
    _Competition* comp = nullptr;
    getChampionship()->getCurrentCompetition(&comp);
    return comp;
}

void TFormApplication::setWindowCaption(const QString& text) {
    setWindowTitle(QString::fromLatin1(kTitle) + QStringLiteral("  ") + text);
}

void TFormApplication::customEvent(QEvent* event) {
    if (event->type() == kUpdateDataPaneEvent) {
        slotGuard([this] { msgUpdateDataPane(); });
        return;
    }
    QMainWindow::customEvent(event);
}

void TFormApplication::msgUpdateDataPane() {
    DebugPrintf("TFormApplication::msgUpdateDataPane\n");
    updateDataPane();
}

// ---- Opening competitions ---------------------------------------------------------------------

void TFormApplication::openChosenCompetition() {
    // Opens the competition the championship chose to switch to or load. An already loaded one
    // only gets its tab selected; otherwise it is loaded and a tab is appended. Both paths clear
    // the last selection and force a data pane update, so the tree is rebuilt for this competition
    // and no node remembered from another competition is reshown.
    _Championship* champ = getChampionship();
    char fileName[_Championship::kPathSize];
    champ->getCompToSwitchOrLoad(fileName, sizeof fileName);
    TTreeViewModel& model = getTreeViewModel();

    if (champ->isCompetitionLoaded(fileName)) {
        // The championship's index of the competition is used directly as the tab index.
        const int index = champ->findCompetition(fileName);
        if (index < 0) {
            throw std::runtime_error("TFormApplication::OpenCompetition1Click: Can't find competition");
        }
        selectTabSilently(index);
        champ->setCurrentCompetition(index);
        _Competition* comp = currentCompetition();
        if (comp == nullptr) {
            throw std::runtime_error("TFormApplication::OpenCompetition1Click: Can't find competition");
        }
        setWindowCaption(nameOf(comp, _Competition::kNameSize));
        model.setLastSelection(-1);
        updateTreeNavigator();
        bForceUpdateDataPane = true;
        updateDataPane();
    } else {
        // loaded stays 0 when loading fails; no tab is added then, and only a warning is shown.
        byte loaded = 0;
        const int index = champ->loadCompetition(fileName, &loaded);
        if (loaded != 0) {
            _Competition* comp = nullptr;
            champ->getCompetition(index, &comp);
            if (comp == nullptr) {
                throw std::runtime_error("TFormApplication::OpenCompetition1Click: Can't find competition");
            }
            const QString name = nameOf(comp, _Competition::kNameSize);
            setWindowCaption(name);
            {
                // Signals are blocked so that adding a tab, which Qt may make current, does not
                // run TabControl1CurrentChanged and its change query.
                const QSignalBlocker blocker(TabControl1);
                TabControl1->addTab(tabText(name));
            }
            selectTabSilently(index);
            DebugPrintf("TFormApplication::OpenCompetition1Click: TabIndex: %d  CompetitionIndex: %d\n",
                        TabControl1->currentIndex(), index);
            model.setLastSelection(-1);
            updateTreeNavigator();
            bForceUpdateDataPane = true;
            updateDataPane();
        } else {
            uiServices().messageBox("Can't load this competition!", "Information", MsgButtons::Ok, MsgIcon::Warning);
        }
    }
    // Whether any competition is loaded may have changed, so the open-championship commands are
    // set again.
    updateOpenChampionship();
}

// Selects a tab without the change query and records it in currentTab_, the tab that
// TabControl1CurrentChanged returns to when a change is refused.
void TFormApplication::selectTabSilently(int index) {
    const QSignalBlocker blocker(TabControl1);
    TabControl1->setCurrentIndex(index);
    currentTab_ = TabControl1->currentIndex();
}

void TFormApplication::updateOpenChampionship() {
    // The championship folder can only be opened while no competition is loaded.
    const bool loaded = getChampionship()->hasLoadedCompetitions();
    ToolBtnOpenChamp->setEnabled(!loaded);
    OpenChampionship1->setEnabled(!loaded);
}

// ---- Tabs ----------------------------------------------------------------------------------------

void TFormApplication::TabControl1CurrentChanged(int index) {
    // Example: the operator is on tab 0 with unsaved edits, clicks tab 2 and refuses to discard.
    // Qt already shows tab 2, so selectTabSilently(0) puts tab 0 back and currentTab_ stays 0.
    if (index == currentTab_) {
        return;
    }
    if (!TabControl1Changing()) {
        selectTabSilently(currentTab_);  // the operator kept the edits: back to the tab they are on
        return;
    }
    currentTab_ = index;
    TabControl1Change();
}

bool TFormApplication::TabControl1Changing() {
    // When the change is allowed, the node shown for the old competition is stored in it, so
    // TabControl1Change can reselect that node when the operator returns.
    bool allowed = true;
    queryAllowChange(allowed);
    if (allowed) {
        if (_Competition* comp = currentCompetition()) {
            const int id = selectedNodeId();
            comp->setCurrentForm(id);
            DebugPrintf("TFormApplication::TabControl1Changing: %s Form %d\n", toAnsi(nameOf(comp, 80)).c_str(), id);
        }
    }
    DebugPrintf("TFormApplication::TabControl1Changing: AllowChange=%s\n", yesNo(allowed));
    return allowed;
}

void TFormApplication::TabControl1Change() {
    // Makes the tab's competition current and reopens the node stored for it. updateTreeNavigator
    // rebuilds the tree and reselects that node, and the forced update docks its page.
    const int index = TabControl1->currentIndex();
    if (index < 0) {
        return;
    }
    DebugPrintf("TFormApplication::TabControl1Change: selected tab %d\n", index);
    _Championship* champ = getChampionship();
    if (!champ->setCurrentCompetition(index)) {
        DebugPrintf("TFormApplication::TabControl1Change: can't find competition for selected tab\n");
        uiServices().messageBox("Can't find competition for selected tab!", "Error", MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    _Competition* comp = currentCompetition();
    if (comp == nullptr) {
        setWindowCaption(QString());
        uiServices().messageBox("Can't retrieve data for current competition!", "Error", MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    const QString name = nameOf(comp, 256);
    setWindowCaption(name);
    // The new competition starts with no pending edits, so the reselection in updateTreeNavigator
    // passes the change query.
    comp->setAllowChange(1);
    int remembered = -1;
    comp->getCurrentForm(&remembered);
    getTreeViewModel().setLastSelection(remembered);
    DebugPrintf("TFormApplication::TabControl1Change: Switching to %s\n", toAnsi(name).c_str());
    updateTreeNavigator();
    bForceUpdateDataPane = true;
    updateDataPane();
}

void TFormApplication::closeTab(int index) {
    // A tab is closed only once it is current and its competition both allows change and is not
    // locked. Every way out of this method refreshes the open-championship commands.
    DebugPrintf("TFormApplication::TabControl1MouseUp: count tabs %d Click Close at %d\n", TabControl1->count(), index);
    if (index < 0 || index >= TabControl1->count()) {
        updateOpenChampionship();
        return;
    }
    // The tab becomes current the normal way first, so a page with pending edits can say no.
    if (index != TabControl1->currentIndex()) {
        TabControl1->setCurrentIndex(index);
        // If the tab switch was refused, the current index stays on the other tab and the close
        // stops here.
        if (TabControl1->currentIndex() != index) {
            updateOpenChampionship();
            return;
        }
    }
    _Championship* champ = getChampionship();
    _Competition* comp = nullptr;
    champ->getCompetition(index, &comp);
    DebugPrintf("TFormApplication::TabControl1MouseUp: TabIndex %d\n", index);
    if (comp == nullptr) {
        updateOpenChampionship();
        return;
    }
    const bool allowChange = comp->queryAllowChange() != 0;
    const bool locked = comp->isLocked() != 0;
    DebugPrintf("FormApplication::TabControl1MouseUp: pComp->queryAllowChange(): %s\n", yesNo(allowChange));
    DebugPrintf("FormApplication::TabControl1MousrUp: pComp->isLocked(): %s\n", yesNo(locked));
    if (!allowChange || locked) {
        uiServices().errorBeep();
        updateOpenChampionship();
        return;
    }
    // No page may keep showing a competition that is about to go.
    if (pFormActiveData != nullptr) {
        pFormActiveData->hide();
        pFormActiveData = nullptr;
    }
    // The competition is removed before its tab, so both lose the same index and the remaining
    // tabs keep matching their competitions.
    champ->removeCompetition(comp);
    {
        // Qt picks a neighbouring tab when the current one goes; the change query is kept out of
        // that, and currentTab_ records Qt's choice.
        const QSignalBlocker blocker(TabControl1);
        TabControl1->removeTab(index);
        currentTab_ = TabControl1->currentIndex();
    }
    TTreeViewModel& model = getTreeViewModel();
    // With the last tab gone, buildMenu sees index -1 and shows only the root node, and the logo
    // page takes the pane.
    if (TabControl1->count() == 0) {
        model.setLastSelection(-1);
        dockInformationPage("FormLogoInfo");
        updateTreeNavigator();
        setWindowCaption(QString());
        if (QTreeWidgetItem* root = TreeView1->topLevelItem(0)) {
            TreeView1->setCurrentItem(root);
        }
    } else {
        int current = TabControl1->currentIndex();
        // If Qt left no tab current although tabs remain, tab 0 is taken.
        if (current < 0) {
            current = 0;
            selectTabSilently(0);
        }
        DebugPrintf("TFormApplication::TabControl1MouseUp: TabsCount %d TabIndex %d\n", TabControl1->count(), current);
        champ->setCurrentCompetition(current);
        if (_Competition* next = currentCompetition()) {
            setWindowCaption(nameOf(next, 256));
            int remembered = -1;
            next->getCurrentForm(&remembered);
            model.setLastSelection(remembered);
            updateTreeNavigator();
            // The pane update is posted, so it runs after this handler has finished.
            requestDataPaneUpdate();
        } else {
            setWindowCaption(QString());
            model.setLastSelection(-1);
            dockInformationPage("FormLogoInfo");
        }
    }
    updateOpenChampionship();
}

// ---- Tree ----------------------------------------------------------------------------------------

void TFormApplication::buildMenuRoot() { showTree(NavigationRootOnly()); }

void TFormApplication::showTree(const TNavNode& root) {
    // Signals are blocked so that clearing the tree, which drops the current item, never reaches
    // TreeView1CurrentChanged.
    const QSignalBlocker blocker(TreeView1);
    TreeView1->clear();
    TreeView1->addTopLevelItem(makeItem(root));
}

void TFormApplication::buildMenu() {
    // The tree depends on the current tab. No tab, or no competition behind it, gives the root
    // only; otherwise the competition's own navigation tree is shown. NavigationBuilderName only
    // feeds the debug line.
    const int index = TabControl1->currentIndex();
    if (index < 0) {
        buildMenuRoot();
        return;
    }
    _Competition* comp = nullptr;
    getChampionship()->getCompetition(index, &comp);
    if (comp == nullptr) {
        buildMenuRoot();
        return;
    }
    tsKda* kda = nullptr;
    comp->getKDA(&kda);
    const char* builder = NavigationBuilderName(kda->Wettbewerb);
    DebugPrintf("TFormApplication::%s: Switching to %s\n", builder, toAnsi(nameOf(comp, 256)).c_str());
    showTree(NavigationTreeOf(*comp));
}

void TFormApplication::updateTreeNavigator() {
    DebugPrintf("TFormApplication::updateTreeNavigator: starting\n");
    DebugPrintf("TFormApplication::updateTreeNavigator: BeginUpdate\n");
    // Painting is off while the tree is rebuilt and the remembered node is reselected, so the tree
    // is drawn once.
    TreeView1->setUpdatesEnabled(false);
    DebugPrintf("TFormApplication::updateTreeNavigator: buildMenu\n");
    buildMenu();
    DebugPrintf("TFormApplication::updateTreeNavigator: mark active node\n");
    findTreeNode(getTreeViewModel().getLastSelection());
    DebugPrintf("TFormApplication::updateTreeNavigator: EndUpdate\n");
    TreeView1->setUpdatesEnabled(true);
    DebugPrintf("TFormApplication::updateTreeNavigator: ended.\n");
}

QTreeWidgetItem* TFormApplication::findTreeNode(int id) {
    DebugPrintf("TFormApplication::findTreeNode %d\n", id);
    // An id of -1 selects nothing. Otherwise the first node in tree order whose id matches becomes
    // current.
    if (id < 0) {
        return nullptr;
    }
    for (QTreeWidgetItemIterator it(TreeView1); *it != nullptr; ++it) {
        if (nodeId(*it) == id) {
            DebugPrintf("TFormApplication::findTreeNode: found node\n");
            // This raises currentItemChanged without a blocker. TreeView1Action then finds the id
            // equal to the last selection and returns early, so reselecting a remembered node does
            // not redock the page; the callers force a data pane update for that.
            TreeView1->setCurrentItem(*it);
            TreeView1->scrollToItem(*it);
            return *it;
        }
    }
    DebugPrintf("TFormApplication::findTreeNode: NOT found node\n");
    return nullptr;
}

int TFormApplication::selectedNodeId() const { return nodeId(TreeView1->currentItem()); }

void TFormApplication::TreeView1CurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    if (TreeView1->takingFocus()) {
        // Qt chose a node because the focus arrived; the operator did not.
        const QSignalBlocker blocker(TreeView1);
        TreeView1->setCurrentItem(previous);
        if (previous == nullptr) {
            TreeView1->clearSelection();
        }
        return;
    }
    DebugPrintf("TFormApplication::TreeView1Changing: \n");
    // The same item again needs no change query and no redock.
    if (current == previous) {
        DebugPrintf("TFormApplication::TreeView1Changing: new node is old node!\n");
        return;
    }
    bool allowed = true;
    // The tree stays disabled while queryAllowChange may show its discard question.
    TreeView1->setEnabled(false);
    queryAllowChange(allowed);
    TreeView1->setEnabled(true);
    if (!allowed) {
        // The previous node is restored with signals blocked, so the restore does not ask the
        // question again.
        const QSignalBlocker blocker(TreeView1);
        TreeView1->setCurrentItem(previous);
        return;
    }
    DebugPrintf("TFormApplication::TreeView1Change: \n");
    TreeView1Action();
}

void TFormApplication::TreeView1Action() {
    // Handles the node that is now current. A node equal to the last handled one, other than -1,
    // is not redone. Otherwise the model gives the page and handler for the node's id.
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (node == nullptr) {
        DebugPrintf("TFormApplication::TreeView1Action: No TreeNode has been selected!\n");
        return;
    }
    TTreeViewModel& model = getTreeViewModel();
    const int id = nodeId(node);
    DebugPrintf("TFormApplication::TreeView1Action: TreeNodeData: %d  LastSelection: %d\n", id, model.getLastSelection());
    if (model.getLastSelection() != -1 && model.getLastSelection() == id) {
        return;
    }
    QWidget* page = nullptr;
    TTreeViewHandler* handler = nullptr;
    model.get(id, &page, &handler);
    _Competition* comp = currentCompetition();
    if (comp != nullptr) {
        // clearMII is called on every change of node, whether or not a page is shown.
        comp->clearMII();
    }
    // A page is shown only when there is one and its handler, if any, allows selection. For
    // example, a page whose handler's canSelect returns false is treated like a node without a
    // page.
    const bool showsPage = page != nullptr && (handler == nullptr || handler->canSelect());
    if (showsPage) {
        statusText_.clear();
        if (comp != nullptr) {
            comp->setCurrentForm(id);
        }
        if (handler != nullptr) {
            enableDataCommands(handler);
            handler->doBefore();
        } else {
            disableDataCommands();
        }
        // pFormActiveData is set before dock, so dock sees the page as the active one and gives
        // focus to its active control.
        pFormActiveData = page;
        dock(page);
        DebugPrintf("TFormApplication::TreeView1Action: %s\n", page->objectName().toLatin1().constData());
        const bool active = page->isActiveWindow();
        DebugPrintf(active ? "TFormApplication::TreeView1Action: Selected form is active\n"
                           : "TFormApplication::TreeView1Action: Selected form is NOT active\n");
        model.setLastSelection(id);
        if (handler != nullptr) {
            handler->doAfter();
        }
    } else {
        DebugPrintf("TFormApplication::TreeView1Action: pFormActiveData set to NULL\n");
        pFormActiveData = nullptr;
        disableDataCommands();
        // The id is still recorded as the last selection, so the same node is not handled again,
        // and the blurred logo page fills the pane.
        model.setLastSelection(id);
        statusText_ = QStringLiteral("No Form for this selected node %1").arg(id);
        dockInformationPage("FormLogoBlur");
    }
    showStatus();
}

void TFormApplication::updateDataPane() {
    // Redocks the current node's page when forced, or when the node differs from the last one
    // handled; otherwise the pane stays as it is. Unlike TreeView1Action, it neither asks
    // queryAllowChange nor stores the node in the competition. pFormActiveData is cleared first
    // and set again only when a page is docked, so dock does not move the focus to the page.
    DebugPrintf("TFormApplication::updateDataPane: bForceUpdateDataPane=%s\n", yesNo(bForceUpdateDataPane));
    DebugPrintf("TFormApplication::updateDataPane: pFormActiveData set to NULL\n");
    pFormActiveData = nullptr;
    TTreeViewModel& model = getTreeViewModel();
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (node != nullptr) {
        DebugPrintf("TFormApplication::updateDataPane: found selected tree node\n");
        const int id = nodeId(node);
        if (bForceUpdateDataPane || id != model.getLastSelection()) {
            DebugPrintf("TFormApplication::updateDataPane: in progress\n");
            QWidget* page = nullptr;
            TTreeViewHandler* handler = nullptr;
            model.get(id, &page, &handler);
            if (page != nullptr && (handler == nullptr || handler->canSelect())) {
                statusText_.clear();
                if (handler != nullptr) {
                    enableDataCommands(handler);
                    handler->doBefore();
                } else {
                    disableDataCommands();
                }
                pFormActiveData = page;
                dock(page);
                DebugPrintf("TFormApplication::updateDataPane: %s\n", page->objectName().toLatin1().constData());
                DebugPrintf(page->isActiveWindow() ? "TFormApplication::updateDataPane: Selected form is active\n"
                                                   : "TFormApplication::updateDataPane: Selected form is NOT active\n");
                model.setLastSelection(id);
                if (handler != nullptr) {
                    handler->doAfter();
                }
            } else {
                disableDataCommands();
                model.setLastSelection(id);
                statusText_ = QStringLiteral("No Form for this selected node %1").arg(id);
                dockInformationPage("FormLogoBlur");
            }
            showStatus();
        }
    } else if (bForceUpdateDataPane) {
        // With no current node, only a forced update shows the logo page.
        dockInformationPage("FormLogoInfo");
    }
    // The force flag is reset on every path, so one request forces at most one redock.
    bForceUpdateDataPane = false;
}

void TFormApplication::dock(QWidget* page) {
    // A page is added to the stack once and stays there for later docks.
    if (DataPane->indexOf(page) < 0) {
        DataPane->addWidget(page);
    }
    // Only the page on screen decides how large the pane must be; the others may be larger.
    for (int i = 0; i < DataPane->count(); ++i) {
        QWidget* w = DataPane->widget(i);
        w->setSizePolicy(w == page ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred)
                                   : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
    }
    DataPane->setCurrentWidget(page);
    page->setEnabled(true);
    page->show();
    page->raise();
    // The pane is resized to the page now shown, so the scroll area scrolls to that page's size.
    DataPane->adjustSize();
    if (page == pFormActiveData) {
        if (auto* dataPage = dynamic_cast<TDataPage*>(page); dataPage != nullptr && dataPage->activeControl() != nullptr) {
            dataPage->activeControl()->setFocus();
        }
    }
}

void TFormApplication::dockInformationPage(const char* name) {
    // An information page that is not registered leaves the pane with its current page hidden
    // instead.
    if (QWidget* page = getForms().find(name)) {
        dock(page);
    } else if (QWidget* shown = DataPane->currentWidget()) {
        shown->hide();
    }
}

QWidget* TFormApplication::dockedPage() const {
    QWidget* page = DataPane->currentWidget();
    // Returns null when the pane is empty or its current page is hidden.
    return page != nullptr && page->isVisible() ? page : nullptr;
}

void TFormApplication::TreeView1Enter() {
    DebugPrintf("TFormApplication::TreeView1Enter: started!\n");
    if (pFormActiveData != nullptr) {
        pFormActiveData->setEnabled(true);
        pFormActiveData->show();
        pFormActiveData->setFocus();
    } else {
        DebugPrintf("TFormApplication::TreeView1Enter: pFormActiveData == NULL!!!\n");
    }
    DebugPrintf("TFormApplication::TreeView1Enter: ended!\n");
}

void TFormApplication::queryAllowChange(bool& allowed) {
    // Callers pass allowed set to true. It stays untouched when no competition is current, and is
    // true when the competition allows change. Otherwise the page is disabled while the discard
    // question is open. Answering No sets allowed false; answering Yes makes the last handled
    // page's handler discard its edits and marks the competition as allowing change again.
    _Competition* comp = currentCompetition();
    if (comp == nullptr) {
        return;
    }
    if (comp->queryAllowChange() != 0) {
        allowed = true;
        return;
    }
    if (pFormActiveData != nullptr) {
        pFormActiveData->setEnabled(false);
    }
    DebugPrintf("TFormApplication::queryAllowChange: disable form!\n");
    const bool discard = askDiscardChanges();
    if (pFormActiveData != nullptr) {
        pFormActiveData->setEnabled(true);
    }
    DebugPrintf("TFormApplication::queryAllowChange: enable form!\n");
    if (!discard) {
        DebugPrintf("TFormApplication::queryAllowChange: NO button proessed!\n");
        allowed = false;
        return;
    }
    DebugPrintf("TFormApplication::queryAllowChange: YES button proessed!\n");
    DebugPrintf("TFormApplication::queryAllowChange: Disable active form!\n");
    // The edits belong to the page on screen, the one handled last.
    TTreeViewHandler* handler = nullptr;
    // Only the handler is wanted, so the page pointer is passed as null.
    getTreeViewModel().get(getTreeViewModel().getLastSelection(), nullptr, &handler);
    if (handler != nullptr) {
        handler->doDiscard();
    }
    allowed = true;
    comp->setAllowChange(1);
}

void TFormApplication::enableDataCommands(TTreeViewHandler* handler) {
    // A null handler leaves every command as it was. Otherwise each command follows the handler's
    // answer, and Export and Import are enabled whenever a page with a handler is shown.
    if (handler == nullptr) {
        return;
    }
    const bool copy = handler->canCopy();
    Copy1->setEnabled(copy);
    ToolBtnClpCopy->setEnabled(copy);
    Paste1->setEnabled(handler->canPaste());
    const bool print = handler->canPrint();
    Print1->setEnabled(print);
    ToolBtnPrint->setEnabled(print);
    const bool move = handler->canMove();
    for (QAction* a : {ToolBtnMvFirst, ToolBtnMvPrev, ToolBtnMvNext, ToolBtnMvLast}) {
        a->setEnabled(move);
    }
    ToolBtnSeek->setEnabled(handler->canSeek());
    ToolBtnInjured->setEnabled(handler->canInjured());
    ToolBtnRefresh->setEnabled(handler->canRefresh());
    Export1->setEnabled(true);
    Import1->setEnabled(true);
}

void TFormApplication::disableDataCommands() {
    // Turns off every command that depends on the page shown.
    for (QAction* a : {Print1, Copy1, ToolBtnClpCopy, ToolBtnPrint, ToolBtnMvFirst, ToolBtnMvPrev, ToolBtnMvNext,
                       ToolBtnMvLast, ToolBtnRefresh, ToolBtnSeek, ToolBtnInjured}) {
        a->setEnabled(false);
    }
}

// ---- Remote marks ----------------------------------------------------------------------------------

void TFormApplication::Timer1Timer() {
    // Polls once a second for remote marks. The event is cleared before it is shown, so each event
    // is handled once. The score sheet opens for whichever competition the marks belong to, and
    // the data pane is refreshed only when that competition is the current one.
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
    if (comp != nullptr && comp == currentCompetition()) {
        requestDataPaneUpdate();
    }
}

// ---- Window events ---------------------------------------------------------------------------------

void TFormApplication::closeEvent(QCloseEvent* event) {
    // FormCloseQuery decides whether the event is accepted or ignored.
    slotGuard([&] { FormCloseQuery(event); });
}

// Ending the program never throws away the page's unsaved edits without the discard question.
bool TFormApplication::mayEndWithPageEdits() {
    bool allowed = true;
    queryAllowChange(allowed);
    return allowed;
}

void TFormApplication::FormCloseQuery(QCloseEvent* event) {
    // While the remote controller is connected, closing is refused and its window is brought to
    // the front. Otherwise, the discard question about pending edits decides.
    if (!getModelRemoteCtrl()->isConnected()) {
        if (mayEndWithPageEdits()) {
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    event->ignore();
    uiServices().messageBox(
        "The remote controller is still connected!\rTo close Scorvane you have to stop the remote controller!",
        "Error", MsgButtons::Ok, MsgIcon::Error);
    DebugPrintf("TFormApplication::FormCloseQuery: OK button proessed!\n");
    if (QWidget* remote = getForms().find("FrmRemoteController")) {
        remote->show();
        remote->raise();
        remote->activateWindow();
    }
}

void TFormApplication::showEvent(QShowEvent* event) {
    DebugPrintf("TFormApplication::FormShow: \n");
    if (DataPane->count() == 0) {
        dockInformationPage("FormLogoInfo");  // nothing open yet
    }
    QMainWindow::showEvent(event);
}

void TFormApplication::hideEvent(QHideEvent* event) {
    DebugPrintf("TFormApplication::FormHide: \n");
    QMainWindow::hideEvent(event);
}

void TFormApplication::changeEvent(QEvent* event) {
    // Activation changes are only traced; the event still goes on to QMainWindow.
    if (event->type() == QEvent::ActivationChange) {
        DebugPrintf(isActiveWindow() ? "TFormApplication::FormActivate: \n" : "TFormApplication::FormDeactivate: \n");
    }
    QMainWindow::changeEvent(event);
}
