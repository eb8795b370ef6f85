#pragma once
// What pages and other windows may ask of the main window, without knowing its class:
//     if (TApplicationShell* shell = applicationShell()) shell->setStatusText("Saved");
//     applicationShell()->requestDataPaneUpdate();      // redraw the page after the data changed
// The remote controller window calls start/stopRemoteMarksTimer from any thread. Tests install a
// recorder (ui/tests/support/recordingshell.h) or the real main window.
#include <QString>

class QWidget;
class _Competition;

class TApplicationShell {
  public:
    virtual ~TApplicationShell() = default;
    // Shows the selected node's page again once the GUI thread gets to it; any thread.
    virtual void requestDataPaneUpdate() = 0;
    // The status bar's text; GUI thread.
    virtual void setStatusText(const QString& text) = 0;
    // The timer that brings marks stored by the remote controller onto the screen; any thread.
    virtual void startRemoteMarksTimer() = 0;
    virtual void stopRemoteMarksTimer() = 0;
    // The competition of the current tab, or null.
    virtual _Competition* currentCompetition() const = 0;
    // The main window, to parent or raise other windows by.
    virtual QWidget* mainWindow() = 0;
};

// The installed shell (null before the main window exists).
TApplicationShell* applicationShell();
// Installs a shell (nullptr removes it) and returns the previous one.
TApplicationShell* setApplicationShell(TApplicationShell* shell);
