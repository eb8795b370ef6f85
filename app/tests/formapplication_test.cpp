/*
 * Drives the main window through the MainWindowTest fixture: it opens competition files into tabs,
 * moves the tree selection, switches and closes tabs, ends the program and ticks the remote-marks
 * timer. After each step it checks the window title, the tab texts, the docked page's name, which
 * commands are enabled and what the scripted UI services recorded. A scripted answer (ui_.answer,
 * answerModal) must be queued before the action that asks for it. handler_ counts the test page's
 * refreshes (before, after) and its discards, so a refresh shows as a rise of handler_.before.
 * Work handed to the GUI thread happens only when posted events are delivered.
 */
#include "app/mainwindow/formapplication.h"

#include <thread>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "app/formregistry.h"
#include "golden.h"
#include "link/model/eventmap.h"
#include "link/model/remotecontroller.h"
#include "mainwindow_fixture.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/records/types.h"
#include "platform/sys/testing/filesizelimit.h"
#include "ui/lifecycle.h"
#include "ui/treeviewmodel.h"

namespace {
// The question is compared character for character, including the \r, so any change to its wording
// in the window has to be made here too.
const QString kDiscardQuestion =
    "Data has been changed and not yet saved!\rDiscard all changes you have been made so far?";

// Returns the object name of the page docked in the main window, or an empty string when no page
// is docked. Tests compare it with FormLogoInfo, FormLogoBlur, FormTestPage or a real form.
QString pageName(const TFormApplication* main) {
    QWidget* page = main->dockedPage();
    return page != nullptr ? page->objectName() : QString();
}

// Runs the events already queued for the GUI thread, with no event loop. Timer starts and stops
// asked from another thread, and whatever a tick or a tab close posts, take effect only here.
void deliverPostedEvents() {
    QCoreApplication::sendPostedEvents();
}

// One tick of the timer, now instead of when its interval has passed.
void tick(QTimer* timer) {
    // Invoking the timeout signal by name emits it at once, so the connected slots run
    // synchronously. The assertion fails the test if the timer has no signal of that name.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
}

// One line per menu item or tool button: "-" for a separator, else its name, its text in quotes, its
// shortcut, and whether it starts disabled or carries a check mark.
std::string describe(const QAction* action) {
    // A separator has no name or text worth showing, so it is reduced to a dash.
    if (action->isSeparator()) {
        return "  -\n";
    }
    std::string line =
        "  " + action->objectName().toStdString() + " \"" + action->text().toStdString() + "\"";
    // The shortcut is added only when one is set. For example, an enabled, checkable action with
    // no shortcut gives two spaces, its name, its quoted text and " checkable".
    if (!action->shortcut().isEmpty()) {
        line += " " + action->shortcut().toString().toStdString();
    }
    if (!action->isEnabled()) {
        line += " disabled";
    }
    if (action->isCheckable()) {
        line += " checkable";
    }
    return line + "\n";
}
}  // namespace

// The menus and the tool bar as the operator meets them before opening anything.
TEST_F(MainWindowTest, MenusAndToolBarInTheirOrder) {
    std::string dump;
    // Every menu bar entry must carry a menu. The menu's object name and quoted title head its
    // items in the dump.
    for (const QAction* entry : main_->menuBar()->actions()) {
        const QMenu* menu = entry->menu();
        ASSERT_NE(menu, nullptr);
        dump += menu->objectName().toStdString() + " \"" + menu->title().toStdString() + "\"\n";
        for (const QAction* action : menu->actions()) {
            dump += describe(action);
        }
    }
    const auto* toolBar = control<QToolBar>("ToolBar1");
    dump += "ToolBar1\n";
    for (const QAction* action : toolBar->actions()) {
        dump += describe(action);
        // Every tool button except a separator needs an icon. The action's name is streamed so
        // that a failure names the button.
        EXPECT_TRUE(action->isSeparator() || !action->icon().isNull()) << action->objectName().toStdString();
    }
    // The whole dump must equal the golden file mainmenu.txt. Adding, moving or renaming an item,
    // or changing a shortcut or a flag, means updating that file.
    EXPECT_EQ(dump, golden("mainmenu"));
}

// Opening two competitions makes two tabs, and the last one opened becomes current. The tree's
// top-level nodes depend on the kind of competition: the pairs one has no Settings node, the
// singles one does.
TEST_F(MainWindowTest, TwoCompetitionsOpenInTabs) {
    EXPECT_EQ(main_->windowTitle(), "Scorvane");
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), "Scorvane");
    open(makeCompetition(1, "Juniors & Youth", CK_Single));
    open(makeCompetition(2, "Pairs Seniors", CK_Pairs));

    ASSERT_EQ(tabs()->count(), 2);
    // The four trailing spaces are part of the tab's expected text.
    EXPECT_EQ(tabs()->tabText(0), "Juniors && Youth    ");  // "&" shown as is
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_EQ(main_->currentCompetition(), competition(1));
    EXPECT_EQ(main_->windowTitle(), "Scorvane  Pairs Seniors");
    EXPECT_EQ(topLevelCaptions(), QStringList({"Administration", "Mark Input", "Reports"}));
    // After opening, -1 means no tree node is selected, so the info page is docked.
    EXPECT_EQ(main_->selectedNodeId(), -1);
    EXPECT_EQ(pageName(main_), "FormLogoInfo");
    // Open Championship and its tool button stay disabled while a competition is open. The
    // close-box test shows them enabled again once the last tab closes.
    EXPECT_FALSE(command("OpenChampionship1")->isEnabled());
    EXPECT_FALSE(command("ToolBtnOpenChamp")->isEnabled());

    tabs()->setCurrentIndex(0);  // as the operator's click does
    EXPECT_EQ(main_->currentCompetition(), competition(0));
    EXPECT_EQ(main_->windowTitle(), "Scorvane  Juniors & Youth");
    EXPECT_EQ(topLevelCaptions(), QStringList({"Administration", "Mark Input", "Reports", "Settings"}));
}

// Opening the file of a competition that is already open adds no tab. Its tab becomes current and
// starts over with no node selected and the info page, so the test page that was shown on it is
// gone.
TEST_F(MainWindowTest, OpeningAnOpenCompetitionAgainSwitchesToItsTab) {
    const std::string first = makeCompetition(1, "Singles", CK_Single);
    open(first);
    open(makeCompetition(2, "Dance", CK_Dance_new));
    // Maps node 4 to the fixture's test page.
    mapTestPage(4);
    tabs()->setCurrentIndex(0);
    main_->findTreeNode(4);
    ASSERT_EQ(pageName(main_), "FormTestPage");

    tabs()->setCurrentIndex(1);
    open(first);
    EXPECT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_EQ(main_->selectedNodeId(), -1);
    EXPECT_EQ(pageName(main_), "FormLogoInfo");
}

TEST_F(MainWindowTest, AFileThatCannotBeLoadedAddsNoTab) {
    // A calculation method beyond the known ones is refused.
    const std::string path = folder_ + "/DATA009B.ROL";
    // The file is written with calculation method 9, which the loader does not accept.
    ASSERT_TRUE(
        createCompetitionFile(path.c_str(), "Championship", "Venue", "Date", "Future", 9, CK_Single, 11));
    open(path);
    EXPECT_EQ(tabs()->count(), 0);
    // The assertion runs before back(), so an empty record stops the test instead of reading from
    // an empty list.
    ASSERT_FALSE(ui_.shownOf(TScriptedUiServices::Kind::Message).empty());
    EXPECT_EQ(ui_.shownOf(TScriptedUiServices::Kind::Message).back().text, "Can't load this competition!");
    EXPECT_EQ(ui_.shownOf(TScriptedUiServices::Kind::Message).back().caption, "Information");
}

TEST_F(MainWindowTest, PendingEditsAskBeforeTheTreeMoves) {
    open(makeCompetition(1, "Singles", CK_Single));
    mapTestPage(4);
    main_->findTreeNode(4);
    ASSERT_EQ(pageName(main_), "FormTestPage");
    // Showing the test page refreshed it once: the before and after hooks each ran one time.
    EXPECT_EQ(handler_.before, 1);
    EXPECT_EQ(handler_.after, 1);
    EXPECT_TRUE(command("Copy1")->isEnabled());
    EXPECT_FALSE(command("Print1")->isEnabled());

    // With changes not allowed, the page counts as holding unsaved edits, so moving the tree asks
    // kDiscardQuestion first.
    competition(0)->setAllowChange(0);
    // The answer is queued before the move that asks for it. No keeps node 4 selected, keeps the
    // test page docked and discards nothing.
    ui_.answer(mrNo);
    main_->findTreeNode(62);  // "Reports"
    EXPECT_EQ(ui_.shown().back().text, kDiscardQuestion);
    EXPECT_EQ(main_->selectedNodeId(), 4);
    EXPECT_EQ(pageName(main_), "FormTestPage");
    EXPECT_EQ(handler_.discards, 0);

    ui_.answer(mrYes);
    main_->findTreeNode(62);
    EXPECT_EQ(handler_.discards, 1);
    EXPECT_EQ(main_->selectedNodeId(), 62);
    // Node 62 has no page mapped to it, so the blur page is docked and the status bar names the
    // node.
    EXPECT_EQ(main_->statusText(), "No Form for this selected node 62");
    EXPECT_EQ(pageName(main_), "FormLogoBlur");
    EXPECT_FALSE(command("Copy1")->isEnabled());
    // After the discard, changes are allowed again.
    EXPECT_TRUE(competition(0)->queryAllowChange() != 0);
}

TEST_F(MainWindowTest, PendingEditsAskBeforeTheTabChanges) {
    open(makeCompetition(1, "First", CK_Single));
    open(makeCompetition(2, "Second", CK_Pairs));
    competition(1)->setAllowChange(0);
    ui_.answer(mrNo);
    // The second competition has edits and No is queued, so the tab change is turned back: both
    // the index and the current competition stay on the second tab.
    tabs()->setCurrentIndex(0);
    EXPECT_EQ(ui_.shown().back().text, kDiscardQuestion);
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_EQ(main_->currentCompetition(), competition(1));
}

// Each tab remembers its own selected node and page. Switching away and back restores node 4 with
// the test page on the second tab, and node 62 with the blur page on the first.
TEST_F(MainWindowTest, EachCompetitionComesBackWithItsOwnPage) {
    open(makeCompetition(1, "First", CK_Single));
    open(makeCompetition(2, "Second", CK_Single));
    mapTestPage(4);
    main_->findTreeNode(4);  // on the second competition
    tabs()->setCurrentIndex(0);
    EXPECT_EQ(main_->selectedNodeId(), -1);
    main_->findTreeNode(62);
    tabs()->setCurrentIndex(1);
    EXPECT_EQ(main_->selectedNodeId(), 4);
    EXPECT_EQ(pageName(main_), "FormTestPage");
    tabs()->setCurrentIndex(0);
    EXPECT_EQ(main_->selectedNodeId(), 62);
    EXPECT_EQ(pageName(main_), "FormLogoBlur");
}

TEST_F(MainWindowTest, TheCloseBoxClosesItsTabUnlessEditedOrLocked) {
    open(makeCompetition(1, "First", CK_Single));
    open(makeCompetition(2, "Second", CK_Pairs));
    // Clicks the close button on the right side of the given tab. A failed assertion returns only
    // from the lambda, and the test goes on.
    auto closeBox = [&](int index) {
        auto* box = qobject_cast<QAbstractButton*>(tabs()->tabButton(index, QTabBar::RightSide));
        ASSERT_NE(box, nullptr);
        box->click();
    };

    competition(1)->setAllowChange(0);
    closeBox(1);  // the current tab with unsaved edits: refused with a beep
    EXPECT_EQ(ui_.beeps(), 1);
    EXPECT_EQ(tabs()->count(), 2);
    competition(1)->setAllowChange(1);

    competition(0)->lock();
    closeBox(0);  // the other tab becomes current first, then its lock refuses the close
    EXPECT_EQ(ui_.beeps(), 2);
    EXPECT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->currentIndex(), 0);
    competition(0)->unlock();

    closeBox(0);
    ASSERT_EQ(tabs()->count(), 1);
    // Closing a tab also removes its competition from the championship.
    EXPECT_EQ(getChampionship()->getCompetitionCount(), 1);
    EXPECT_EQ(main_->windowTitle(), "Scorvane  Second");
    EXPECT_EQ(main_->currentCompetition(), competition(0));
    // Events posted by this close are delivered before the last tab is closed.
    deliverPostedEvents();

    // Closing the last tab leaves the title with two trailing spaces and the tree with its one
    // top-level node. Node 1 is selected, Open Championship is enabled again, and there is no
    // current competition.
    closeBox(0);
    EXPECT_EQ(tabs()->count(), 0);
    EXPECT_EQ(main_->windowTitle(), "Scorvane  ");
    EXPECT_EQ(main_->selectedNodeId(), 1);
    EXPECT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_EQ(main_->statusText(), "No Form for this selected node 1");
    EXPECT_EQ(pageName(main_), "FormLogoBlur");
    EXPECT_TRUE(command("OpenChampionship1")->isEnabled());
    EXPECT_EQ(main_->currentCompetition(), nullptr);
}

// The details page renames a singles competition and makes it a pairs one; the save fails on a full
// disk and the operator discards the edit. Coming back to the competition, the caption, the tab and the
// tree show it as its file holds it.
TEST_F(MainWindowTest, ARenameWhoseSaveFailsLeavesTheSavedNameInTheWindow) {
    open(makeCompetition(1, "Singles", CK_Single));
    open(makeCompetition(2, "Pairs", CK_Pairs));
    tabs()->setCurrentIndex(0);
    main_->findTreeNode(4);  // "Competition Details"
    ASSERT_EQ(pageName(main_), "FormCompetition");
    QWidget* page = main_->dockedPage();
    auto* name = page->findChild<QLineEdit*>("EdComp");
    ASSERT_NE(name, nullptr);
    // The page learns of the edit through the new text, the modified flag and the textEdited
    // signal, as it would from typing.
    name->setText("Renamed");
    name->setModified(true);
    emit name->textEdited(name->text());
    // Picks the Pairs choice of RGCompType by its caption.
    for (QRadioButton* kind : page->findChild<QGroupBox*>("RGCompType")->findChildren<QRadioButton*>()) {
        if (kind->text() == "Pairs") {
            kind->click();
        }
    }
    {
        // While fullDisk is in scope, a write beyond its limit fails, so the save click fails. The
        // block ends the limit before anything else writes.
        FileSizeLimit fullDisk(1024);
        page->findChild<QPushButton*>("BitBtnSave")->click();
    }
    ASSERT_EQ(ui_.shownOf(TScriptedUiServices::Kind::Message).size(), 1u);
    EXPECT_EQ(ui_.shownOf(TScriptedUiServices::Kind::Message).back().caption, "Error");

    // This answer is queued before the tab change that asks the discard question.
    ui_.answer(mrYes);  // discard the edit
    // Switching away and back rebuilds the title, the tab and the tree from the competition as it
    // was saved.
    tabs()->setCurrentIndex(1);
    tabs()->setCurrentIndex(0);
    EXPECT_EQ(main_->windowTitle(), "Scorvane  Singles");
    EXPECT_EQ(tabs()->tabText(0), "Singles    ");
    EXPECT_EQ(topLevelCaptions(), QStringList({"Administration", "Mark Input", "Reports", "Settings"}));
    main_->findTreeNode(4);
    // The details page shows the saved name again.
    EXPECT_EQ(name->text(), "Singles");
}

TEST_F(MainWindowTest, RemoteMarksRefreshOnlyTheCurrentCompetition) {
    open(makeCompetition(1, "First", CK_Single));
    open(makeCompetition(2, "Second", CK_Single));
    mapTestPage(4);
    main_->findTreeNode(4);
    std::vector<std::pair<_Competition*, int>> sheets;
    // The score sheet opener is replaced by a recorder, so each remote-marks event that is
    // delivered is logged as a pair of competition and skater.
    main_->showScoreSheet = [&](_Competition* comp, int skater) { sheets.emplace_back(comp, skater); };
    const int before = handler_.before;

    // An event for a competition that is not current still opens its score sheet, but the page is
    // not refreshed. The championship's pending event is cleared either way.
    getChampionship()->setRemoteMarksEvent(competition(0), 3);  // not the current one
    tick(timer());
    deliverPostedEvents();
    EXPECT_EQ(handler_.before, before);
    EXPECT_FALSE(getChampionship()->haveRemoteMarksEvent());

    getChampionship()->setRemoteMarksEvent(competition(1), 5);
    // An event for the current competition opens the score sheet and also refreshes the page once.
    tick(timer());
    deliverPostedEvents();
    EXPECT_EQ(handler_.before, before + 1);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0], std::make_pair(competition(0), 3));
    EXPECT_EQ(sheets[1], std::make_pair(competition(1), 5));

    tick(timer());  // no event: nothing
    deliverPostedEvents();
    EXPECT_EQ(sheets.size(), 2u);
}

// Starting or stopping the timer from another thread only posts the change. It takes effect when
// posted events run on the GUI thread, and a started timer runs at a 1000 ms interval.
TEST_F(MainWindowTest, TheTimerIsSwitchedOnTheGuiThread) {
    std::thread([&] { main_->startRemoteMarksTimer(); }).join();
    EXPECT_FALSE(timer()->isActive());  // handed over, not yet run
    deliverPostedEvents();
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 1000);
    std::thread([&] { main_->stopRemoteMarksTimer(); }).join();
    deliverPostedEvents();
    EXPECT_FALSE(timer()->isActive());
}

// A focus-in on the tree, such as the one that comes with window activation, selects no item: no
// node stays selected and the info page stays docked.
TEST_F(MainWindowTest, FocusArrivingInTheTreeSelectsNothing) {
    open(makeCompetition(1, "First", CK_Single));
    ASSERT_EQ(main_->selectedNodeId(), -1);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(tree(), &focusIn);
    EXPECT_EQ(main_->selectedNodeId(), -1);
    EXPECT_EQ(pageName(main_), "FormLogoInfo");
}

TEST_F(MainWindowTest, ClosingIsRefusedWhileTheRemoteControllerIsConnected) {
    getModelRemoteCtrl()->setConnected(true);
    // While the remote controller is connected, close() returns false, the window stays visible,
    // and an Error box says why.
    EXPECT_FALSE(main_->close());
    EXPECT_TRUE(main_->isVisible());
    ASSERT_FALSE(ui_.shown().empty());
    EXPECT_EQ(ui_.shown().back().text,
              "The remote controller is still connected!\rTo close Scorvane you have to stop the remote "
              "controller!");
    EXPECT_EQ(ui_.shown().back().caption, "Error");

    int stopped = 0;
    // The hook counts the shutdown, so the test sees that Exit1 ran it exactly once even while the
    // controller was connected.
    AddShutdownHook([&] { ++stopped; });
    command("Exit1")->trigger();  // File > Exit ends the program all the same, after the workers stop
    EXPECT_EQ(stopped, 1);
    getModelRemoteCtrl()->setConnected(false);
    EXPECT_TRUE(main_->close());
}

// Unsaved edits of the page are not lost by ending the program: the close box and File > Exit ask
// first, and No keeps the program running.
TEST_F(MainWindowTest, EndingWithUnsavedPageEditsAsksFirst) {
    open(makeCompetition(1, "Singles", CK_Single));
    mapTestPage(4);
    main_->findTreeNode(4);
    competition(0)->setAllowChange(0);
    int stopped = 0;
    AddShutdownHook([&] { ++stopped; });

    // No to the question makes close() return false.
    ui_.answer(mrNo);
    EXPECT_FALSE(main_->close());
    EXPECT_EQ(ui_.shown().back().text, kDiscardQuestion);
    ui_.answer(mrNo);
    command("Exit1")->trigger();
    EXPECT_EQ(ui_.shown().back().text, kDiscardQuestion);
    EXPECT_EQ(stopped, 0) << "No: the program goes on";
    EXPECT_EQ(handler_.discards, 0);

    // Yes discards the edits once and runs the shutdown. After that, close() succeeds without
    // asking.
    ui_.answer(mrYes);
    command("Exit1")->trigger();
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(handler_.discards, 1);
    EXPECT_TRUE(main_->close()) << "nothing left to lose";
}

TEST_F(MainWindowTest, TheAboutCommandShowsTheAboutWindow) {
    // The About window is shown modally. The queued Ok ends it, and its record carries the form's
    // object name as the caption.
    ui_.answer(mrOk);
    command("About1")->trigger();
    ASSERT_EQ(ui_.shownOf(TScriptedUiServices::Kind::Modal).size(), 1u);
    EXPECT_EQ(ui_.shownOf(TScriptedUiServices::Kind::Modal)[0].caption, "FormAbout");
}

TEST_F(MainWindowTest, TheFormsCommandListsTheFormsOfTheSelectedCompetition) {
    // With no competition open, Forms1 shows no dialog.
    command("Forms1")->trigger();
    EXPECT_TRUE(ui_.shownOf(TScriptedUiServices::Kind::Modal).empty()) << "no competition, no dialog";
    open(makeCompetition(1, "First", CK_Single));
    tsKda* kda = nullptr;
    competition(0)->getKDA(&kda);
    kda->PartFlags[PART_LONG] = 1;  // a new competition has no part yet: nothing to offer
    ui_.clear();                    // opening went through the selection dialog
    int items = -1;
    // The modal script counts the entries of ListBoxForms and then cancels the dialog.
    ui_.answerModal([&](QDialog& d) {
        items = d.findChild<QListWidget*>(QStringLiteral("ListBoxForms"))->count();
        return int(mrCancel);
    });
    command("Forms1")->trigger();
    ASSERT_EQ(ui_.shownOf(TScriptedUiServices::Kind::Modal).size(), 1u);
    EXPECT_EQ(ui_.shownOf(TScriptedUiServices::Kind::Modal)[0].caption, "FormGenJudgesForms");
    EXPECT_GT(items, 0);
}

TEST_F(MainWindowTest, TheMessageTextsPageIsOnItsNode) {
    open(makeCompetition(1, "First", CK_Single));
    // Node 202 docks FrmSetLanguage with an empty status text, and Copy is disabled.
    main_->findTreeNode(202);
    EXPECT_EQ(pageName(main_), "FrmSetLanguage");
    EXPECT_EQ(main_->statusText(), "");
    EXPECT_FALSE(command("Copy1")->isEnabled());
    main_->findTreeNode(62);  // a group node has no page
    EXPECT_EQ(pageName(main_), "FormLogoBlur");
    EXPECT_EQ(main_->statusText(), "No Form for this selected node 62");
    main_->findTreeNode(4);
    EXPECT_EQ(pageName(main_), "FormCompetition");
}

TEST_F(MainWindowTest, TheRemoteLinkCommandsReachTheirWindows) {
    // The competition file is created in the folder but not opened. The remote controller's window
    // then reports its event map as prepared for that folder.
    makeCompetition(1, "Free Skating", CK_Single);
    command("RemoteController1")->trigger();
    EXPECT_TRUE(getForms().find("FrmRemoteController")->isVisible());
    EXPECT_TRUE(getModelRemoteMgmr()->isSameDirectory(folder_.c_str()))
        << "the folder's event map was prepared";
    command("RemoteDataInterface1")->trigger();
    EXPECT_TRUE(getForms().find("FrmDataInterfaceServer")->isVisible());
    // The synchronisation command opens its form modally.
    command("RollartSynchronisation1")->trigger();
    ASSERT_FALSE(ui_.shownOf(TScriptedUiServices::Kind::Modal).empty());
    EXPECT_EQ(ui_.shownOf(TScriptedUiServices::Kind::Modal).back().caption, "FormRollartSync");
}
