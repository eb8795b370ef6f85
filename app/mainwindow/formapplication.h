#pragma once
// The main window: one tab per loaded competition, the navigation tree of the current one and the
// data pane in which the page of the selected node is docked. It knows no page: it asks the node's
// handler (ui/treeviewhandler.h) and the navigation model. Pages and other windows talk to it through
// TApplicationShell (ui/appshell.h).
//
// Where it lives (app/mainwindow/): the window's assembly, its menus and tool bar built from the
// command table, in formapplication.cpp; the table in maincommands.cpp and the commands' handlers, one
// file per menu, in commands_*.cpp; what the tabs, the navigation tree and the data pane mean for the
// window in formapplication_tabs.cpp, formapplication_tree.cpp and formapplication_pane.cpp. The small
// widgets themselves (competitiontabs.h, navigationtree.h, datapane.h) know nothing of the window: they
// call the functions it gives them.
#include <atomic>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include <QMainWindow>

#include "ui/appshell.h"

class QAction;
class QLabel;
class QTimer;
class QTreeWidgetItem;
class TCompetitionTabs;
class TDataPane;
class TNavTreeWidget;
class TTreeViewHandler;
struct TMainCommand;
struct TNavNode;
enum class PageCommand;

class TFormApplication : public QMainWindow, public TApplicationShell {
  public:
    // The event that requestDataPaneUpdate posts.
    static const QEvent::Type kUpdateDataPaneEvent;

    TFormApplication();
    ~TFormApplication() override;

    // ---- TApplicationShell ----------------------------------------------------------------------
    void requestDataPaneUpdate() override;
    void setStatusText(const QString& text) override;
    void startRemoteMarksTimer() override;
    void stopRemoteMarksTimer() override;
    _Competition* currentCompetition() const override;
    QWidget* mainWindow() override { return this; }

    // Fills the navigation model with every node's page and handler; once at start-up.
    void createMenuMapping();

    // ---- Competitions and tabs (formapplication_tabs.cpp) -------------------------------------------
    // Opens (or switches to) the competition file chosen for loading; the part of Open Competition
    // after the choice.
    void openChosenCompetition();
    void setWindowCaption(const QString& text);

    // ---- Tree and data pane (formapplication_tree.cpp, formapplication_pane.cpp) --------------------
    void updateTreeNavigator();
    void updateDataPane();
    void TreeView1Action();
    // Asks the discard question when the current competition has unsaved edits; allowed comes in
    // true and goes out false when the operator keeps them.
    void queryAllowChange(bool& allowed);
    // Selects the node with that id through the normal selection path; null when the tree has none.
    QTreeWidgetItem* findTreeNode(int id);
    int selectedNodeId() const;  // -1 without a selected node
    QWidget* activeDataForm() const { return pFormActiveData; }
    QWidget* dockedPage() const;  // the page on screen in the data pane (also an information page)
    QString statusText() const { return statusText_; }

    void enableDataCommands(TTreeViewHandler* handler);
    void disableDataCommands();

    // ---- Remote marks -----------------------------------------------------------------------------
    // Shows the score sheet of a competitor whose marks the remote controller stored.
    std::function<void(_Competition*, int)> showScoreSheet;

  protected:
    void customEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Assembly (formapplication.cpp).
    void createCommands();
    void addCommand(const TMainCommand& row, QAction* action, const char* name);
    void createPanes();
    // The menu item or tool button of that object name.
    QAction* command(const char* name) const;
    void updateOpenChampionship();
    void showStatus();
    void FormCloseQuery(QCloseEvent* event);
    // Each tick of the remote-marks timer.
    void Timer1Timer();

    // ---- Command handlers: the command table connects them to the menu items and tool buttons ------
    friend std::span<const TMainCommand> MainCommands();

    // File menu (commands_file.cpp).
    void OpenChampionship1Click();
    void NewCompetition1Click();
    void OpenCompetition1Click();
    void BackupClick();
    void ExportasXLSforDiplomes1Click();
    // "Forms...": the judges' forms of the competition of the selected tab.
    void Forms1Click();
    void Exit1Click();
    // Page commands, handed to the selected node's handler (commands_page.cpp): Print, Export and
    // Import of the File menu, the Edit menu, and the tool buttons without a menu item.
    void runPageCommand(PageCommand command);
    void Print1Click();
    void Export1Click();
    void Import1Click();
    void Copy1Click();
    void Paste1Click();
    void ToolBtnSeekClick();
    void ToolBtnInjuredClick();
    void ToolBtnMvFirstClick();
    void ToolBtnMvPrevClick();
    void ToolBtnMvNextClick();
    void ToolBtnMvLastClick();
    void ToolBtnRefreshClick();
    // View menu: options of the lists (commands_view.cpp).
    void LongClubNames1Click();
    void DisplaySkatingOrderonCompetitorReport1Click();
    void DisplayTechnicalDetailsonCompetitorReport1Click();
    // Debug menu: on the competition of the current tab (commands_debug.cpp).
    void ClearMarks1Click();
    void ClearAllMarks1Click();
    void ClearJury1Click();
    void ClearSkatingOrder1Click();
    void SortbyNation1Click();
    void TransferSkatingOrder1Click();
    // Extra menu (commands_extra.cpp).
    void TakeCompetitorback1Click();
    void DeleteCompetitor1Click();
    void RemoveCompetitorfromResult1Click();
    void SetCompetitionRelation1Click();
    void CalculateResults1Click();
    void RemoteController1Click();
    void RemoteDataInterface1Click();
    void EnableRemoteDataInterface1Click();
    void RollartSynchronisation1Click();
    // Help menu (commands_help.cpp).
    void About1Click();

    // Tabs (formapplication_tabs.cpp).
    // The competition of the tab on screen; null without one.
    _Competition* tabCompetition() const;
    bool TabControl1Changing();
    void TabControl1Change();
    // What the close box of tab index does.
    void closeTab(int index);

    // Tree (formapplication_tree.cpp).
    void buildMenu();
    void buildMenuRoot();
    void TreeView1CurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void TreeView1Enter();

    // Data pane (formapplication_pane.cpp).
    // True when the page on screen has no unsaved edits or the operator lets them go.
    bool askDiscard();
    // Shows the selected node's page anew, also when it is the one shown last.
    void refreshDataPane();
    // Shows the page of node id with its handler, or, for a null page, the picture of a node that
    // shows no page now; who names the caller in the traces.
    void showNodePage(int id, QWidget* page, TTreeViewHandler* handler, const char* who);
    void msgUpdateDataPane();
    void dock(QWidget* page);
    void dockInformationPage(const char* name);

    TCompetitionTabs* TabControl1 = nullptr;
    TNavTreeWidget* TreeView1 = nullptr;
    TDataPane* dataPane_ = nullptr;
    QLabel* StatusBar1Text = nullptr;
    QTimer* Timer1 = nullptr;
    // Every menu item and tool button with its row of the command table.
    std::vector<std::pair<const TMainCommand*, QAction*>> commands_;

    QWidget* pFormActiveData = nullptr;
    std::atomic<bool> bForceUpdateDataPane{false};
    QString statusText_;
};
