/*
 * Builds the data-interface server window: a button row above a read-only log, a relay that
 * carries the server's log lines into that log, and the server itself. Lines the server writes go
 * through the relay's add and reach the log on the GUI thread. The two buttons queue notifications
 * through the program-wide data-interface queue, and enableServers ties the servers' running state
 * to the program-wide option.
 */
#include "link/windows/datainterfaceform.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/windows/logrelay.h"
#include "model/competition/championship.h"
#include "model/registers/registers.h"
#include "platform/net/neterror.h"
#include "ui/slotguard.h"
#include "ui/uiservices.h"

TFrmDataInterfaceServer::TFrmDataInterfaceServer(QWidget* parent, DataInterfaceServer::Settings settings)
    : QWidget(parent, Qt::Window) {
    setObjectName("FrmDataInterfaceServer");
    setWindowTitle("Scorvane HTTP JSON and Swiss Timing Data Interface Server");
    resize(640, 420);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    auto* buttons = new QHBoxLayout(panel);
    BttnSkater = new QPushButton("Skater", panel);
    BttnSkater->setObjectName("BttnSkater");
    BttnResult = new QPushButton("Result", panel);
    BttnResult->setObjectName("BttnResult");
    buttons->addWidget(BttnSkater);
    buttons->addWidget(BttnResult);
    buttons->addStretch(1);
    layout->addWidget(panel);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setPlainText("Memo1");
    layout->addWidget(Memo1, 1);

    // The servers' lines are Windows-1252, as the peers sent them.
    relay_ = std::make_unique<TLogRelay>(Memo1, TLogRelay::Bytes::Ansi);
    server_ = std::make_unique<DataInterfaceServer>(settings);
    TLogRelay* relay = relay_.get();
    // The sink captures the raw relay pointer. server_ is declared after relay_, so it is
    // destroyed first and cannot call into a freed relay.
    server_->setLogSink([relay](const std::string& line) { relay->add(line); });

    connect(BttnSkater, &QPushButton::clicked, this,
            guarded(this, &TFrmDataInterfaceServer::BttnSkaterClick));
    connect(BttnResult, &QPushButton::clicked, this,
            guarded(this, &TFrmDataInterfaceServer::BttnResultClick));
}

TFrmDataInterfaceServer::~TFrmDataInterfaceServer() {
    // Stopping the servers before dropping the sink means nothing writes through the relay pointer
    // after this.
    server_->stopServers();
    server_->setLogSink({});
}

void TFrmDataInterfaceServer::startServers() {
    server_->startServers();
}

void TFrmDataInterfaceServer::stopServers() {
    server_->stopServers();
}

bool TFrmDataInterfaceServer::enableServers(bool on) {
    if (on) {
        try {
            startServers();
        } catch (const NetError& e) {
            setEnableRemoteDataInterface(0);
            showErrorBox(QString::fromLocal8Bit(e.what()));
            return false;
        }
    } else {
        stopServers();
    }
    // Reached after a successful start or any stop, so the return value equals the new running
    // state.
    setEnableRemoteDataInterface(on ? 1 : 0);
    return on;
}

void TFrmDataInterfaceServer::BttnSkaterClick() {
    getQueueDataInterface()->pushCurrentSkater();
}

void TFrmDataInterfaceServer::BttnResultClick() {
    getQueueDataInterface()->pushIndividualResult();
}

void TFrmDataInterfaceServer::flushLog() {
    relay_->drain();
}
