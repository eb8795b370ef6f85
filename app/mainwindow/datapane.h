#pragma once
// The data pane of the main window: the page of the selected navigation node, docked into a scroll
// area. Pages are created once and stay in a stack inside it (a scroll area's setWidget would delete
// the page before); exactly one is on screen. The window decides which page to show
// (formapplication_pane.cpp); this frame only holds, shows and hands the pages back.
#include <QWidget>

class QScrollArea;
class QStackedWidget;

class TDataPane : public QWidget {
  public:
    explicit TDataPane(QWidget* parent);

    // Puts the page on screen, adding it to the stack the first time. Only the page on screen decides
    // how large the pane must be.
    void dock(QWidget* page);
    // Takes the page on screen away without another in its place.
    void hideShownPage();
    // The page on screen, also an information page; null when none shows.
    QWidget* dockedPage() const;
    bool hasPages() const;
    QScrollArea* scrollBox() const { return ScrollBox1; }
    // The pages belong to the form registry, not to the window: they are handed back before the
    // window deletes its children.
    void releasePages();

  private:
    QScrollArea* ScrollBox1;
    QStackedWidget* DataPane;
};
