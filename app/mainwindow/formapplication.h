#pragma once
// The main window: one tab per loaded competition, the navigation tree of the current one and the
// data pane in which the page of the selected node is docked. It knows no page: it asks the node's
// handler (ui/treeviewhandler.h) and the navigation model. Pages and other windows talk to it through
// TApplicationShell (ui/appshell.h).
//
// Where it lives: the window's assembly and its commands built from the command table in
// formapplication.cpp; the table and the commands' handlers in formapplication_commands.cpp; the tabs
// in competitiontabs.cpp, the navigation tree in navigationtree.cpp, the data pane in datapane.cpp,
// each beside the small widget class it drives.
#include <atomic>
#include <functional>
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

    // ---- Competitions and tabs (competitiontabs.cpp) ----------------------------------------------
    // Opens (or switches to) the competition file chosen for loading; the part of Open Competition
    // after the choice.
    void openChosenCompetition();
    void setWindowCaption(const QString& text);

    // ---- Tree and data pane (navigationtree.cpp, datapane.cpp) ------------------------------------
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
    void Timer1Timer();
    // Shows the score sheet of a competitor whose marks the remote controller stored.
    std::function<void(_Competition*, int)> showScoreSheet;

    // ---- Menu commands (formapplication_commands.cpp) -----------------------------------------------
    void OpenCompetition1Click();
    void OpenChampionship1Click();
    void NewCompetition1Click();
    // Page commands: handed to the selected node's handler.
    void Print1Click();
    void Copy1Click();
    void Paste1Click();
    void ToolBtnMvFirstClick();
    void ToolBtnMvPrevClick();
    void ToolBtnMvNextClick();
    void ToolBtnMvLastClick();
    void ToolBtnSeekClick();
    void ToolBtnInjuredClick();
    void ToolBtnRefreshClick();
    void Export1Click();
    void Import1Click();
    void ExportasXLSforDiplomes1Click();
    // Commands on the competition of the current tab.
    void CalculateResults1Click();
    void ClearMarks1Click();
    void ClearAllMarks1Click();
    void ClearJury1Click();
    void ClearSkatingOrder1Click();
    void SortbyNation1Click();
    void TransferSkatingOrder1Click();
    void TakeCompetitorback1Click();
    void DeleteCompetitor1Click();
    void RemoveCompetitorfromResult1Click();
    void SetCompetitionRelation1Click();
    void BackupClick();
    void About1Click();
    void Exit1Click();
    // "Forms...": the judges' forms of the competition of the selected tab.
    void Forms1Click();
    void RemoteController1Click();
    void RemoteDataInterface1Click();
    void EnableRemoteDataInterface1Click();
    void RollartSynchronisation1Click();
    // View options.
    void LongClubNames1Click();
    void DisplaySkatingOrderonCompetitorReport1Click();
    void DisplayTechnicalDetailsonCompetitorReport1Click();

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

    // Commands (formapplication_commands.cpp).
    void runPageCommand(PageCommand command);
    _Competition* tabCompetition() const;

    // Tabs (competitiontabs.cpp).
    bool TabControl1Changing();
    void TabControl1Change();
    // What the close box of tab index does.
    void closeTab(int index);

    // Tree (navigationtree.cpp).
    void buildMenu();
    void buildMenuRoot();
    void TreeView1CurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void TreeView1Enter();

    // Data pane (datapane.cpp).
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
