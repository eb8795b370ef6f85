#pragma once
// A main-window stand-in for page tests: installs itself as the application shell while it lives and
// records what the page asked of it.
#include <atomic>

#include <QString>
#include <QWidget>

#include "ui/appshell.h"

class TRecordingShell : public TApplicationShell {
  public:
    TRecordingShell() : previous_(setApplicationShell(this)) {}
    ~TRecordingShell() override { setApplicationShell(previous_); }
    TRecordingShell(const TRecordingShell&) = delete;
    TRecordingShell& operator=(const TRecordingShell&) = delete;

    void requestDataPaneUpdate() override { ++updateRequests; }
    void setStatusText(const QString& text) override { statusText = text; }
    void startRemoteMarksTimer() override { timerRunning = true; }
    void stopRemoteMarksTimer() override { timerRunning = false; }
    _Competition* currentCompetition() const override { return competition; }
    QWidget* mainWindow() override { return &window; }

    std::atomic<int> updateRequests{0};
    std::atomic<bool> timerRunning{false};
    QString statusText;
    _Competition* competition = nullptr;
    QWidget window;

  private:
    TApplicationShell* previous_;
};
