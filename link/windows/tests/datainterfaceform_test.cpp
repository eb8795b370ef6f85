// The data-interface server's window: its buttons queue notifications that a scoreboard receives, its
// log shows the traffic, and a port in use is reported with both servers left stopped.
#include "link/windows/datainterfaceform.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include "link/windows/tests/remotewindowfixture.h"
#include "model/competition/championship.h"
#include "model/registers/registers.h"
#include "platform/net/tests/loopbackpeer.h"
#include "ui/scripteduiservices.h"

namespace {

// Port 0 lets the system pick free ports for both servers unless a test passes a port to collide
// with, and the read time-out is kept short at 50 ms.
DataInterfaceServer::Settings loopback(int tcpPort = 0) {
    DataInterfaceServer::Settings settings;
    settings.address = "127.0.0.1";
    settings.tcpPort = tcpPort;
    settings.httpPort = 0;
    settings.readTimeoutMs = 50;
    return settings;
}

// The notification queue is global, so each test starts and ends with it empty.
void emptyQueue() {
    while (!getQueueDataInterface()->isEmpty()) {
        getQueueDataInterface()->pop();
    }
}

class DataInterfaceWindow : public ::testing::Test {
  protected:
    // The enable flag is global as well and is reset to 0 around each test.
    void SetUp() override {
        emptyQueue();
        setEnableRemoteDataInterface(0);
    }
    void TearDown() override {
        emptyQueue();
        setEnableRemoteDataInterface(0);
    }
    QString logText(TFrmDataInterfaceServer& window) {
        // Worker log lines wait in the relay, so they are flushed before the text is read.
        window.flushLog();
        return window.findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    }
    // Records each message box so tests can check its caption and text.
    TScriptedUiServices ui_;
};

}  // namespace

TEST_F(DataInterfaceWindow, TheButtonsQueueTheirNotificationsInOrder) {
    TFrmDataInterfaceServer window(nullptr, loopback());
    EXPECT_FALSE(window.serversActive()) << "nothing listens until the operator enables it";
    // The buttons queue their notifications while the servers are still disabled.
    window.findChild<QPushButton*>("BttnResult")->click();
    window.findChild<QPushButton*>("BttnSkater")->click();
    EXPECT_EQ(getQueueDataInterface()->pop(), NotifyIndividualResult);
    EXPECT_EQ(getQueueDataInterface()->pop(), NotifyCurrentSkater);
    EXPECT_TRUE(getQueueDataInterface()->isEmpty());
}

TEST_F(DataInterfaceWindow, AScoreboardReceivesTheQueuedSkaterAndTheLogShowsIt) {
    {
        // The skater register is filled under its lock before the window exists, and cleared again
        // at the end of the test.
        RegistersLock registers;
        getRegisterSkater()->setSkater(12, "Alma Berg", "GER", 3);
        getRegisterSkater()->setEventId("Ladies Short");
    }
    TFrmDataInterfaceServer window(nullptr, loopback());
    ASSERT_TRUE(window.enableServers(true));
    EXPECT_EQ(getEnableRemoteDataInterface(), 1);
    LoopbackClient scoreboard;
    ASSERT_TRUE(scoreboard.connect(window.server().tcpPort()));
    // The click waits until the log shows the accepted connection, so the notification has a
    // client to go to.
    ASSERT_TRUE(waitFor([&] { return logText(window).contains("Connection accepted from: 127.0.0.1:"); }));
    window.findChild<QPushButton*>("BttnSkater")->click();
    // The message is framed by a \x02 start byte and read up to the \x03 end byte, with the fields
    // joined by |.
    EXPECT_EQ(scoreboard.readUntil("\x03"), "\x02SKA|Ladies Short|12|Alma Berg|GER|3");
    EXPECT_TRUE(
        waitFor([&] { return logText(window).contains("sending: SKA|Ladies Short|12|Alma Berg|GER|3"); }));
    // The log keeps its first line, Memo1, ahead of the traffic.
    EXPECT_TRUE(logText(window).startsWith("Memo1\n"));

    // Disabling returns false, matching serversActive afterwards.
    EXPECT_FALSE(window.enableServers(false));
    EXPECT_FALSE(window.serversActive());
    EXPECT_EQ(getEnableRemoteDataInterface(), 0);
    EXPECT_TRUE(scoreboard.waitClosed());
    RegistersLock registers;
    getRegisterSkater()->clear();
}

TEST_F(DataInterfaceWindow, APortInUseIsShownAndLeavesBothServersStopped) {
    // taken holds the TCP port, so the window's TCP server cannot bind it.
    LoopbackPeer taken;
    TFrmDataInterfaceServer window(nullptr, loopback(taken.port()));
    EXPECT_FALSE(window.enableServers(true));
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "Error");
    EXPECT_TRUE(ui_.shown()[0].text.contains("Address already in use")) << ui_.shown()[0].text.toStdString();
    EXPECT_FALSE(window.serversActive()) << "the HTTP server that had started is stopped again";
    EXPECT_EQ(getEnableRemoteDataInterface(), 0);
}
