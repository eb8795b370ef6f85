#pragma once
// The data-interface server's window: the log of what the scoreboard and timing clients asked and were
// sent, and two buttons that queue a current-skater or an individual-result notification by hand.
// Created hidden at start-up; the servers run only while the operator has them enabled.
#include <memory>

#include <QWidget>

#include "link/dataserver/dataserver.h"

class QPlainTextEdit;
class QPushButton;
class TLogRelay;

class TFrmDataInterfaceServer : public QWidget {
  public:
    explicit TFrmDataInterfaceServer(
        QWidget* parent = nullptr, DataInterfaceServer::Settings settings = DataInterfaceServer::Settings());
    // Stops the servers first.
    ~TFrmDataInterfaceServer() override;

    // Each starts or stops what is not yet; startServers throws NetError when a port cannot be
    // listened on, with both servers stopped.
    void startServers();
    void stopServers();
    bool serversActive() const { return server_->active(); }
    DataInterfaceServer& server() { return *server_; }

    // The "Enable Remote Data Interface" command: starts or stops both servers and sets the
    // program-wide option. A port that cannot be listened on is shown in an "Error" box and leaves
    // both stopped and the option off. Answers whether the servers now run (the command's tick).
    bool enableServers(bool on);

    void BttnSkaterClick();
    void BttnResultClick();
    // GUI thread: brings the waiting log lines into the log now.
    void flushLog();

  private:
    QPushButton* BttnSkater;
    QPushButton* BttnResult;
    QPlainTextEdit* Memo1;
    std::unique_ptr<TLogRelay> relay_;
    std::unique_ptr<DataInterfaceServer> server_;
};
