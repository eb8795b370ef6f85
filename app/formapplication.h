#pragma once
// The main window: one tab per loaded competition, the navigation tree of the current one and the
// data pane in which the page of the selected node is docked. It knows no page: it asks the node's
// handler (ui/treeviewhandler.h) and the navigation model. Pages and other windows talk to it through
// TApplicationShell (ui/appshell.h). The menu commands live in formapplication_commands.cpp.
#include <atomic>
#include <functional>

#include <QMainWindow>
#include <QTreeWidget>

#include "ui/appshell.h"

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTimer;
class QToolBar;
class TTreeViewHandler;
struct TNavNode;
enum class PageCommand;

// The tree, which tells its window when it takes the focus: Qt would otherwise pick a node by itself
// when the focus arrives by keyboard or window activation, and that is not the operator's choice.
class TNavTreeWidget : public QTreeWidget {
  public:
    explicit TNavTreeWidget(QWidget* parent) : QTreeWidget(parent) {}
    bool takingFocus() const { return takingFocus_; }
    std::function<void()> onEnter;

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    bool takingFocus_ = false;
};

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

    // ---- Competitions and tabs ------------------------------------------------------------------
    void OpenCompetition1Click();
    void OpenChampionship1Click();
    void NewCompetition1Click();
    // Opens (or switches to) the competition file chosen for loading; the part of Open Competition
    // after the choice.
    void openChosenCompetition();
    // What the close box of tab index does.
    void closeTab(int index);
    void setWindowCaption(const QString& text);

    // ---- Tree and data pane ---------------------------------------------------------------------
    void updateTreeNavigator();
    void updateDataPane();
    void TreeView1Action();
    // Asks the discard question when the current competition has unsaved edits; allowed comes in
    // true and goes out false when the operator keeps them.
    void queryAllowChange(bool& allowed);
    // True when the page has no unsaved edits or the operator lets them go.
    bool mayEndWithPageEdits();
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

    // Controls, named as tests and commands find them.
    QMenu* File1;
    QMenu* Edit1;
    QMenu* View1;
    QMenu* Debug1;
    QMenu* Tools1;
    QMenu* Help1;
    QAction* OpenChampionship1;
    QAction* NewCompetition1;
    QAction* OpenCompetition1;
    QAction* Backup;
    QAction* Export1;
    QAction* ExportasXLSforDiplomes1;
    QAction* Import1;
    QAction* Print1;
    QAction* Forms1;
    QAction* Exit1;
    QAction* Copy1;
    QAction* Paste1;
    QAction* LongClubNames1;
    QAction* DisplaySkatingOrderonCompetitorReport1;
    QAction* DisplayTechnicalDetailsonCompetitorReport1;
    QAction* ClearMarks1;
    QAction* ClearAllMarks1;
    QAction* ClearJury1;
    QAction* ClearSkatingOrder1;
    QAction* SortbyNation1;
    QAction* ransferSkatingOrder1;
    QAction* TakeCompetitorback1;
    QAction* DeleteCompetitor1;
    QAction* RemoveCompetitorfromResult1;
    QAction* SetCompetitionRelation1;
    QAction* CalculateResults1;
    QAction* RemoteController1;
    QAction* RemoteDataInterface1;
    QAction* EnableRemoteDataInterface1;
    QAction* RollartSynchronisation1;
    QAction* About1;
    QAction* ChangesFixesBugs1;

    QToolBar* ToolBar1;
    QAction* ToolBtnNewComp;
    QAction* ToolBtnOpenComp;
    QAction* ToolBtnOpenChamp;
    QAction* ToolBtnClpCopy;
    QAction* ToolBtnPrint;
    QAction* ToolBtnSeek;
    QAction* ToolBtnInjured;
    QAction* ToolBtnMvFirst;
    QAction* ToolBtnMvPrev;
    QAction* ToolBtnMvNext;
    QAction* ToolBtnMvLast;
    QAction* ToolBtnRefresh;

    QTabBar* TabControl1;
    TNavTreeWidget* TreeView1;
    QSplitter* Splitter2;
    QScrollArea* ScrollBox1;
    QStackedWidget* DataPane;
    QLabel* StatusBar1Text;
    QTimer* Timer1;

  protected:
    void customEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void createMenus();
    void createToolBar();
    void createPanes();
    void connectCommands();  // formapplication_commands.cpp
    void runPageCommand(PageCommand command);
    _Competition* tabCompetition() const;
    bool askDiscard();
    void refreshDataPane();

    void buildMenu();
    void buildMenuRoot();
    void showTree(const TNavNode& root);
    void TabControl1CurrentChanged(int index);
    bool TabControl1Changing();
    void TabControl1Change();
    void selectTabSilently(int index);
    void updateOpenChampionship();
    void TreeView1CurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void TreeView1Enter();
    void msgUpdateDataPane();
    void dock(QWidget* page);
    void dockInformationPage(const char* name);
    void showStatus();
    void FormCloseQuery(QCloseEvent* event);

    QWidget* pFormActiveData = nullptr;
    std::atomic<bool> bForceUpdateDataPane{false};
    int currentTab_ = -1;
    QString statusText_;
};
