#pragma once
// The tab bar of the main window: one tab per loaded competition, at the index the competition has in
// the championship's list. It remembers the tab the operator is on, so that a switch the window
// refuses (the operator keeps unsaved edits) goes back to it. What opening, switching and closing
// mean for the competitions is the window's part (formapplication_tabs.cpp).
#include <cstddef>
#include <functional>

#include <QTabBar>

class _Competition;

// The name of a competition as its tab and the window's caption show it, read into a buffer of size.
QString CompetitionName(const _Competition* comp, size_t size);

class TCompetitionTabs : public QTabBar {
  public:
    explicit TCompetitionTabs(QWidget* parent);

    // Appends a tab with the competition's name, without announcing a switch.
    void addCompetition(const QString& name);
    // Makes index the current tab without announcing a switch.
    void selectSilently(int index);
    void removeSilently(int index);

    // Asked before the operator's switch to another tab goes through; false keeps the tab he is on.
    std::function<bool()> mayLeave;
    // After a switch that went through.
    std::function<void()> switched;
    // The close box of a tab was clicked.
    std::function<void(int)> closeRequested;

  private:
    void currentTabChanged(int index);

    int current_ = -1;  // the tab the operator is on
};
