// The remote controller's window over loopback: a judging server written here, the real controller,
// protocol and championship adaptor, competitions in a temporary championship folder.
#include "link/windows/remotecontrollerform.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "link/model/eventmap.h"
#include "link/windows/programsettings.h"
#include "link/windows/remaddcomp.h"
#include "link/windows/remotecommand.h"
#include "link/windows/tests/remotewindowfixture.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "platform/net/tests/loopbackpeer.h"
#include "ui/scripteduiservices.h"
#include "ui/testing/recordingshell.h"
#include "ui/uinotifier.h"

namespace {

// Only the name is set; every other field of the setup keeps its default.
CompetitionSetup named(const char* name) {
    CompetitionSetup setup;
    setup.name = name;
    return setup;
}

// Removes the whole RemoteController group, so a test starts from the defaults and leaves nothing
// typed behind for the next one.
void clearSettings() {
    programSettings()->remove("RemoteController");
}

// The championship is built in the constructor, before SetUp creates the window. It holds two
// competitions by default, so the window chooses none for the operator.
class RemoteControllerWindow : public ::testing::Test {
  protected:
    explicit RemoteControllerWindow(std::vector<CompetitionSetup> specs = {named("Cup A"), named("Cup B")})
        : championship_(specs) {}

    void SetUp() override {
        // Settings are cleared before the window is made, so it reads defaults rather than what an
        // earlier run left.
        clearSettings();
        window_ = std::make_unique<TFrmRemoteController>();
        window_->show();
    }
    void TearDown() override {
        // Controllers are stopped while the window still exists, the window is destroyed next, and
        // the settings are cleared once it is gone.
        window_->stopControllers();
        window_.reset();
        clearSettings();
    }

    // A missing widget is recorded as a non-fatal failure under its object name, and the null
    // pointer is still returned to the caller.
    template <class W>
    W* child(const char* name) {
        W* widget = window_->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Controller 1 maps to the first set of widgets; any other number maps to the second.
    QPushButton* button(int controllerNo) {
        return child<QPushButton>(controllerNo == 1 ? "BtnConnect1" : "BtnConnect2");
    }
    QComboBox* combo(int controllerNo) {
        return child<QComboBox>(controllerNo == 1 ? "ComboFirstComp" : "ComboSecondComp");
    }
    QLineEdit* portEdit(int controllerNo) {
        return child<QLineEdit>(controllerNo == 1 ? "EdPort1" : "EdPort2");
    }

    // Picks the competition, points the controller at the server and presses Connect; the server
    // then asks who we are.
    void connectTo(int controllerNo, int competition, LoopbackPeer& server) {
        // Controller 2 is switched on through ChkBxActive before its competition, host and port
        // are set.
        if (controllerNo == 2) {
            child<QCheckBox>("ChkBxActive")->setChecked(true);
        }
        combo(controllerNo)->setCurrentIndex(competition);
        // Host and port point at the test's own peer, so the click reaches this server.
        child<QLineEdit>(controllerNo == 1 ? "EdHost1" : "EdHost2")->setText("127.0.0.1");
        portEdit(controllerNo)->setText(QString::number(server.port()));
        button(controllerNo)->click();
        // The accept confirms that the click opened a connection, and WHO? must be answered with
        // ID-SCVN. A failed assertion here ends only this helper, not the calling test.
        ASSERT_TRUE(server.accept());
        server.sendLine("WHO?");
        ASSERT_EQ(server.readLine(), "ID-SCVN");
    }

    QString logText() {
        // flushLog is called first so lines relayed from the worker so far are in the memo before
        // its text is read.
        window_->flushLog();
        return child<QPlainTextEdit>("MemoLog")->toPlainText();
    }

    static int bound(int controllerNo) {
        // queryActiveEvent also fills the competition it holds, which is ignored here. The
        // returned count is what the tests compare: 2 for a controller connected to Cup B, 0 once
        // released.
        _Competition* held = nullptr;
        return getModelRemoteMgmr()->queryActiveEvent(&held, controllerNo);
    }

    RemoteChampionship championship_;
    TScriptedUiServices ui_;
    TRecordingShell shell_;
    std::unique_ptr<TFrmRemoteController> window_;
};

// Boxes that stay open, as the operator leaves them, until the test lets them go: meanwhile the GUI
// thread turns its events as under a real modal box.
class HeldBoxes : public TScriptedUiServices {
  public:
    // The base records the box and its answer. The box then counts as open, and the call returns
    // only once release() was called or 20 seconds passed; meanwhile waitFor keeps the GUI thread
    // handling events.
    int messageBox(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon) override {
        const int answer = TScriptedUiServices::messageBox(text, caption, buttons, icon);
        {
            std::lock_guard<std::mutex> guard(mutex_);
            ++open_;
        }
        // Notified after the count is raised under the lock, so a thread in waitOpen sees open_
        // above zero when it wakes.
        changed_.notify_all();
        waitFor([this] { return released_.load(); }, std::chrono::seconds(20));
        {
            std::lock_guard<std::mutex> guard(mutex_);
            --open_;
        }
        return answer;
    }
    // Any thread.
    bool waitOpen() {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate form also returns true at once when a box opened before the wait began. It
        // returns false after 5 seconds with none open.
        return changed_.wait_for(lock, std::chrono::seconds(5), [this] { return open_ > 0; });
    }
    bool isOpen() {
        std::lock_guard<std::mutex> guard(mutex_);
        return open_ > 0;
    }
    // released_ is never set back, so every box shown after the release returns at once.
    void release() { released_ = true; }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int open_ = 0;
    // Atomic because it is set on the judge thread and read on the GUI thread inside messageBox.
    std::atomic<bool> released_{false};
};

class RemoteControllerWithOneCompetition : public RemoteControllerWindow {
  protected:
    RemoteControllerWithOneCompetition() : RemoteControllerWindow({named("Solo Cup")}) {}
};

}  // namespace

TEST_F(RemoteControllerWithOneCompetition, TheOnlyCompetitionIsChosenAndTheSecondControllerStaysOff) {
    EXPECT_EQ(combo(1)->currentText(), "Solo Cup");
    EXPECT_FALSE(child<QCheckBox>("ChkBxActive")->isEnabled());
    EXPECT_TRUE(button(1)->isEnabled());
    EXPECT_FALSE(button(2)->isEnabled());
}

TEST_F(RemoteControllerWindow, AFreshUserSeesTheDefaults) {
    EXPECT_EQ(child<QLineEdit>("EdHost1")->text(), "localhost");
    EXPECT_EQ(portEdit(1)->text(), "11111");
    EXPECT_EQ(child<QLineEdit>("EdHost2")->text(), "localhost");
    EXPECT_EQ(portEdit(2)->text(), "11112");
    EXPECT_TRUE(child<QCheckBox>("chkBxUtf8Encoded")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkBxEscSpecialSymb")->isChecked());
    // Two competitions: nothing is chosen for the operator.
    EXPECT_EQ(combo(1)->currentIndex(), -1);
    EXPECT_FALSE(button(1)->isEnabled());
    EXPECT_TRUE(child<QCheckBox>("ChkBxActive")->isEnabled());
}

TEST_F(RemoteControllerWindow, ConnectAndDisconnect) {
    // Index 1 is Cup B; only it must be locked while controller 1 is connected to it.
    _Competition* cupB = championship_.competition(1);
    LoopbackPeer server;
    connectTo(1, 1, server);
    EXPECT_EQ(button(1)->text(), "Disconnect");
    EXPECT_FALSE(combo(1)->isEnabled());
    EXPECT_FALSE(portEdit(1)->isEnabled());
    EXPECT_FALSE(child<QPushButton>("BtnClose")->isEnabled());
    EXPECT_EQ(cupB->isLocked(), 1);
    EXPECT_EQ(championship_.competition(0)->isLocked(), 0);
    EXPECT_EQ(bound(1), 2) << "the short and the long part of Cup B";
    EXPECT_TRUE(getModelRemoteCtrl()->isConnected());
    EXPECT_TRUE(shell_.timerRunning);
    // The worker answers from Cup B.
    server.sendLine("EVENT,3");
    // rfind at position 0 checks that the answer starts with "EVENT,3,". value_or turns a missing
    // answer into an empty string, so the check fails instead of throwing.
    EXPECT_EQ(server.readLine().value_or("").rfind("EVENT,3,", 0), 0u);
    // The log line comes from another thread, so the test polls until it shows up.
    EXPECT_TRUE(waitFor(
        [&] { return logText().contains("Connected to 127.0.0.1:" + QString::number(server.port())); }));

    // A second click on the same button disconnects. The server sees the connection close, and the
    // lock, bound events and timer are all given back.
    button(1)->click();
    EXPECT_TRUE(server.waitClosed());
    EXPECT_EQ(button(1)->text(), "Connect");
    EXPECT_TRUE(combo(1)->isEnabled());
    EXPECT_TRUE(child<QPushButton>("BtnClose")->isEnabled());
    EXPECT_EQ(cupB->isLocked(), 0);
    EXPECT_EQ(bound(1), 0);
    EXPECT_FALSE(getModelRemoteCtrl()->isConnected());
    EXPECT_FALSE(shell_.timerRunning);
}

TEST_F(RemoteControllerWindow, BothControllersAtOnceKeepTheTimerUntilTheLastGoes) {
    LoopbackPeer first, second;
    // Controller 1 takes Cup A and controller 2 takes Cup B.
    connectTo(1, 0, first);
    connectTo(2, 1, second);
    EXPECT_EQ(button(2)->text(), "Disconnect");
    EXPECT_EQ(championship_.competition(1)->isLocked(), 1);
    // With controller 2 still connected, the shared connected state and the timer stay on after
    // controller 1 lets Cup A go.
    button(1)->click();
    EXPECT_TRUE(getModelRemoteCtrl()->isConnected());
    EXPECT_TRUE(shell_.timerRunning);
    EXPECT_EQ(championship_.competition(0)->isLocked(), 0);
    button(2)->click();
    EXPECT_FALSE(getModelRemoteCtrl()->isConnected());
    EXPECT_FALSE(shell_.timerRunning);
}

TEST_F(RemoteControllerWindow, TheSameCompetitionForBothControllersIsRefused) {
    // Switching the second controller on makes its combo usable; beeps count each refusal.
    child<QCheckBox>("ChkBxActive")->setChecked(true);
    combo(1)->setCurrentIndex(1);
    EXPECT_EQ(ui_.beeps(), 0);
    combo(2)->setCurrentIndex(0);
    EXPECT_EQ(ui_.beeps(), 0) << "two different competitions";
    EXPECT_TRUE(button(2)->isEnabled());
    // Index 1 is already controller 1's choice, so there is one beep. Only controller 2's combo is
    // cleared, which also disables its Connect button.
    combo(2)->setCurrentIndex(1);
    EXPECT_EQ(ui_.beeps(), 1);
    EXPECT_EQ(combo(2)->currentIndex(), -1) << "the changed one loses its choice";
    EXPECT_EQ(combo(1)->currentIndex(), 1) << "the other keeps it";
    EXPECT_FALSE(button(2)->isEnabled());
    // Taking the first controller's choice away beeps for nothing.
    combo(1)->setCurrentIndex(-1);
    EXPECT_EQ(ui_.beeps(), 1);
}

TEST_F(RemoteControllerWindow, PortsThatAreNoPortAreRefusedBeforeAnyConnection) {
    struct Case {
        const char* text;
        const char* box;
    };
    // Non-numbers, including the empty text, and numbers outside 1..65535 each give an Error box
    // whose text names the entry.
    const Case cases[] = {
        {"abc", "'abc' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {"0", "Port number out of range (1..65535): 0"},
        {"65536", "Port number out of range (1..65535): 65536"},
    };
    LoopbackPeer server;
    // A competition is chosen so that Connect is enabled and only the port can stop it.
    combo(1)->setCurrentIndex(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared each round, so shown() holds just this round's box.
        ui_.clear();
        portEdit(1)->setText(c.text);
        button(1)->click();
        ASSERT_EQ(ui_.shown().size(), 1u);
        EXPECT_EQ(ui_.shown()[0].caption, "Error");
        EXPECT_EQ(ui_.shown()[0].text, c.box);
        EXPECT_EQ(button(1)->text(), "Connect");
        EXPECT_EQ(championship_.competition(0)->isLocked(), 0);
        EXPECT_EQ(bound(1), 0);
    }
    // The server is not asked to accept until here. An accept of 100 ms that finds nothing shows
    // that no round made an attempt.
    EXPECT_FALSE(server.accept(100)) << "no connection was attempted";
    EXPECT_FALSE(getModelRemoteCtrl()->isConnected());
    EXPECT_FALSE(shell_.timerRunning);
}

TEST_F(RemoteControllerWindow, AFailedConnectReleasesTheCompetition) {
    // The port comes from a peer destroyed before the click, and the test expects the connect to
    // that port to fail.
    int port = 0;
    {
        LoopbackPeer gone;
        port = gone.port();
    }
    combo(1)->setCurrentIndex(0);
    child<QLineEdit>("EdHost1")->setText("127.0.0.1");
    portEdit(1)->setText(QString::number(port));
    button(1)->click();
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "Error");
    // Only that some text is shown; its wording is not fixed here.
    EXPECT_FALSE(ui_.shown()[0].text.isEmpty());
    EXPECT_EQ(button(1)->text(), "Connect");
    EXPECT_EQ(championship_.competition(0)->isLocked(), 0);
    EXPECT_EQ(bound(1), 0);
    // After the failure nothing remains held: no lock, no bound events, no timer and no "Connected
    // to" line in the log.
    EXPECT_FALSE(window_->inUse());
    EXPECT_FALSE(getModelRemoteCtrl()->isConnected());
    EXPECT_FALSE(shell_.timerRunning);
    EXPECT_FALSE(logText().contains("Connected to"));
}

TEST_F(RemoteControllerWindow, AServerThatClosesReleasesTheCompetition) {
    LoopbackPeer server;
    connectTo(1, 0, server);
    ASSERT_EQ(championship_.competition(0)->isLocked(), 1);
    // The server ends the connection on its side. The window learns of it later, so the test polls
    // inUse before checking that everything was released.
    server.closeConnection();
    EXPECT_TRUE(waitFor([&] { return !window_->inUse(); }));
    EXPECT_EQ(championship_.competition(0)->isLocked(), 0);
    EXPECT_EQ(bound(1), 0);
    EXPECT_EQ(button(1)->text(), "Connect");
    EXPECT_TRUE(child<QPushButton>("BtnClose")->isEnabled());
    EXPECT_FALSE(getModelRemoteCtrl()->isConnected());
    EXPECT_FALSE(shell_.timerRunning);
    // And the controller connects again.
    LoopbackPeer again;
    // A fresh peer on another port, and the same competition can be taken again.
    connectTo(1, 0, again);
    EXPECT_EQ(championship_.competition(0)->isLocked(), 1);
}

TEST_F(RemoteControllerWindow, AConnectionMadeBeforeTheOldEndIsHandledKeepsItsCompetition) {
    LoopbackPeer server;
    connectTo(1, 0, server);
    server.closeConnection();
    // The operator presses Connect before the window has taken the end of the first connection.
    // Waiting without taking events until the worker has left: the end is then posted to the window,
    // which has not yet seen it.
    for (int i = 0; i < 500 && window_->controller().workerRunning(1); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The worker is gone and the controller is not connected, yet the competition is still held:
    // the window has not handled the end yet.
    ASSERT_FALSE(window_->controller().workerRunning(1));
    ASSERT_FALSE(window_->controller().isConnected(1));
    ASSERT_NE(window_->controller().heldCompetition(1), nullptr);
    LoopbackPeer again;
    // Only the port changes; the host and competition stay from the first connectTo.
    portEdit(1)->setText(QString::number(again.port()));
    button(1)->click();
    ASSERT_TRUE(again.accept());
    // Posted after the end of the first connection, this runs once the window has handled that.
    bool endHandled = false;
    QMetaObject::invokeMethod(
        window_.get(), [&endHandled] { endHandled = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(waitFor([&] { return endHandled; }));
    // The old end, handled after the new connect, must leave the new connection alone: it is still
    // connected, Cup A is locked and two events are bound.
    EXPECT_TRUE(window_->controller().isConnected(1));
    EXPECT_EQ(championship_.competition(0)->isLocked(), 1);
    EXPECT_EQ(bound(1), 2);
}

TEST_F(RemoteControllerWindow, TheMenuCommandWhileConnectedKeepsTheBindings) {
    TFrmRemAddComp dialog;
    LoopbackPeer server;
    connectTo(1, 0, server);
    window_->hide();
    // A map file changed on disk in the meantime would be read by a fresh command.
    writeBytes(getModelRemoteMgmr()->getRmteCntrlFilePath(), "<events></events>");
    // Run with the window hidden and controller 1 connected. The command shows the window again
    // and keeps the 4 events read at setup, not the empty map now on disk.
    RemoteControllerCommand(*window_, dialog);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(bound(1), 2);
    EXPECT_EQ(getModelRemoteMgmr()->getEventCount(), 4);
    EXPECT_EQ(button(1)->text(), "Disconnect");
    EXPECT_EQ(combo(1)->currentIndex(), 0);
    // The connection still answers from the kept binding.
    server.sendLine("EVENT,1");
    EXPECT_EQ(server.readLine().value_or("").rfind("EVENT,1,", 0), 0u);
    EXPECT_EQ(ui_.shownOf(TScriptedUiServices::Kind::Modal).size(), 0u);
}

TEST_F(RemoteControllerWindow, TheMenuCommandReadsTheMapAndShowsTheWindow) {
    TFrmRemAddComp dialog;
    window_->hide();
    // Clearing the records and the mapping flag makes the command read the map file again, which
    // brings back the 4 events written at setup.
    getModelRemoteMgmr()->clearEventRecs();
    getModelRemoteMgmr()->setHaveMapping(false);
    RemoteControllerCommand(*window_, dialog);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(getModelRemoteMgmr()->getEventCount(), 4);
    EXPECT_EQ(ui_.shownOf(TScriptedUiServices::Kind::Modal).size(), 0u);
}

// A map that cannot be read is reported with the reader's own words, and the command stops there: no
// controller is offered on a map that is not the folder's.
TEST_F(RemoteControllerWindow, AMapThatCannotBeReadIsReportedAndTheWindowStaysClosed) {
    const struct {
        // Each case pairs a map file's bytes with the exact text the reader reports, line number
        // included.
        const char* what;
        const char* bytes;
        const char* text;
    } cases[] = {
        {"cut off", "<events>\n<entity><display-name>Cup", "Parse error at line 2:\nno element found\n"},
        {"undefined entity", "<events>\n<entity><display-name>&nbsp;</display-name></entity></events>",
         "Parse error at line 2:\nundefined entity\n"},
        {"undefined entity behind a document type",
         "<!DOCTYPE events SYSTEM \"events.dtd\">\n<events>\n<entity><display-name>&nbsp;</display-name>"
         "</entity></events>",
         "Parse error at line 3:\nundefined entity\n"},
    };
    TFrmRemAddComp dialog;
    // Each round starts with no boxes and a hidden window, writes the bad map and runs the
    // command. One message box with the reader's text is expected, and the window must stay
    // hidden.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui_.clear();
        window_->hide();
        writeBytes(getModelRemoteMgmr()->getRmteCntrlFilePath(), c.bytes);
        RemoteControllerCommand(*window_, dialog);
        ASSERT_EQ(ui_.shown().size(), 1u);
        EXPECT_EQ(ui_.shown()[0].kind, TScriptedUiServices::Kind::Message);
        EXPECT_EQ(ui_.shown()[0].caption, "Remote controller");
        EXPECT_EQ(ui_.shown()[0].text, c.text);
        EXPECT_FALSE(window_->isVisible());
    }
}

TEST_F(RemoteControllerWindow, TheWindowDoesNotCloseWhileConnected) {
    LoopbackPeer server;
    connectTo(1, 0, server);
    // close() returns false while a controller is connected, so the window stays open.
    EXPECT_FALSE(window_->close());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(getModelRemoteCtrl()->isConnected()) << "what the main window asks before it closes";
    // After disconnecting, the same close succeeds.
    button(1)->click();
    EXPECT_FALSE(getModelRemoteCtrl()->isConnected());
    EXPECT_TRUE(window_->close());
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(RemoteControllerWindow, SettingsAreWrittenBackAsTyped) {
    // No value is checked here: the port " 4711x" is stored exactly as typed.
    child<QLineEdit>("EdHost1")->setText("judge-a.local");
    portEdit(1)->setText(" 4711x");
    child<QLineEdit>("EdHost2")->setText("10.0.0.2");
    portEdit(2)->setText("4712");
    child<QCheckBox>("chkBxUtf8Encoded")->setChecked(false);
    // The settings are read only after close() has returned true.
    ASSERT_TRUE(window_->close());
    {
        std::unique_ptr<QSettings> settings = programSettings();
        settings->beginGroup("RemoteController");
        EXPECT_EQ(settings->value("IpAddr").toString(), "judge-a.local");
        EXPECT_EQ(settings->value("PortNumber").toString(), " 4711x");
        EXPECT_EQ(settings->value("IpAddr2").toString(), "10.0.0.2");
        EXPECT_EQ(settings->value("PortNumber2").toString(), "4712");
        // The checkboxes are stored as 0 or 1; the untouched escape option keeps its default 1.
        EXPECT_EQ(settings->value("EncodingUtf8").toInt(), 0);
        EXPECT_EQ(settings->value("ExcapeSpecialSymbols").toInt(), 1);
    }
    // A new window reads the stored values back, including a port text that Connect would refuse.
    TFrmRemoteController next;
    EXPECT_EQ(next.findChild<QLineEdit*>("EdPort1")->text(), " 4711x");
    EXPECT_EQ(next.findChild<QLineEdit*>("EdHost2")->text(), "10.0.0.2");
    EXPECT_FALSE(next.findChild<QCheckBox*>("chkBxUtf8Encoded")->isChecked());
    EXPECT_TRUE(next.findChild<QCheckBox*>("chkBxEscSpecialSymb")->isChecked());
}

TEST_F(RemoteControllerWindow, AMissingOptionEndsTheReadingOfTheSettings) {
    {
        std::unique_ptr<QSettings> settings = programSettings();
        settings->beginGroup("RemoteController");
        // Only PortNumber and the escape option are stored; EncodingUtf8 stays missing.
        settings->setValue("PortNumber", "2000");
        settings->setValue("ExcapeSpecialSymbols", 0);  // after the missing EncodingUtf8: not read
    }
    TFrmRemoteController next;
    // PortNumber is taken and the host falls back to localhost. The escape option keeps its
    // default despite the stored 0.
    EXPECT_EQ(next.findChild<QLineEdit*>("EdPort1")->text(), "2000");
    EXPECT_EQ(next.findChild<QLineEdit*>("EdHost1")->text(), "localhost");
    EXPECT_TRUE(next.findChild<QCheckBox*>("chkBxUtf8Encoded")->isChecked());
    EXPECT_TRUE(next.findChild<QCheckBox*>("chkBxEscSpecialSymb")->isChecked());
}

TEST_F(RemoteControllerWindow, ClearLogEmptiesTheLog) {
    LoopbackPeer server;
    connectTo(1, 0, server);
    // An unknown command is logged and skipped. The test waits for that line so the log is not
    // empty before the clear.
    server.sendLine("NOPE");
    EXPECT_TRUE(waitFor([&] { return logText().contains("Skipping unknown command NOPE"); }));
    child<QPushButton>("BtnClearLog")->click();
    EXPECT_TRUE(child<QPlainTextEdit>("MemoLog")->toPlainText().isEmpty());
}

// A time-log line that cannot be written (a folder at its name) is shown in a box, which the operator
// leaves open: the judging server has its answers meanwhile, the box stays until it is closed.
TEST_F(RemoteControllerWindow, TheJudgingServerIsAnsweredWhileTheTimeLogBoxIsOpen) {
    // HeldBoxes is a second set of scripted services made after the fixture's ui_. The test
    // expects the boxes to reach it and none to reach ui_.
    HeldBoxes boxes;
    TUiNotifier notifier;
    LoopbackPeer server;
    connectTo(1, 0, server);
    // A folder at the time log's name makes writing roller.tlg fail.
    std::filesystem::create_directory(championship_.folder() + "/roller.tlg");

    // Written by the judge thread and read only after join().
    std::optional<std::string> first, second;
    bool openAfterBoth = false;
    std::atomic<bool> judged{false};
    // The judge sends the A marks and waits for the box they raise. It then checks that both the A
    // and the B marks are answered while that box is still open.
    std::thread judge([&] {
        server.sendLine("AMARKS,1,2,1,5.5,6,5.8");
        if (boxes.waitOpen()) {
            first = server.readLine();
            server.sendLine("BMARKS,1,2,5,5.1,4.9");
            second = server.readLine();
            openAfterBoth = boxes.isOpen();
        }
        // Released in any case, so the GUI thread is not held for the full 20 seconds when no box
        // opened.
        boxes.release();
        judged = true;
    });
    // The GUI thread takes its events: the posted box opens and holds it until the judge lets it go.
    EXPECT_TRUE(waitFor([&] { return judged.load(); }, std::chrono::seconds(30)));
    judge.join();
    // value_or gives a readable failure when no answer arrived.
    EXPECT_EQ(first.value_or("(no answer while the box was open)"), "ACCEPT_A,1,2,0");
    EXPECT_EQ(second.value_or("(no answer while the box was open)"), "ACCEPT_B,1,2,1");
    EXPECT_TRUE(openAfterBoth);
    // Each line that was not written has its box.
    EXPECT_TRUE(waitFor([&] { return boxes.shown().size() == 2u; }));
    for (const TScriptedUiServices::Shown& shown : boxes.shown()) {
        // Every box shows the same caption, text and single OK button.
        EXPECT_EQ(shown.caption, "Fehler");
        EXPECT_EQ(shown.text, "Can't write to roller.tlg!");
        EXPECT_EQ(shown.buttons, MsgButtons::Ok);
    }
    EXPECT_TRUE(ui_.shown().empty());
}
