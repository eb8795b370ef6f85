// The notifier of the program: model messages become boxes of the UI services; a worker's message is
// posted to the GUI thread and the worker goes on at once.
#include "ui/uinotifier.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include "platform/sys/notifier.h"
#include "ui/lifecycle.h"
#include "ui/scripteduiservices.h"

namespace {

using namespace std::chrono_literals;

// Records on which thread each box was opened.
class ThreadRecordingUi : public TScriptedUiServices {
  public:
    int messageBox(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon) override {
        threads.push_back(QThread::currentThread());
        return TScriptedUiServices::messageBox(text, caption, buttons, icon);
    }
    std::vector<QThread*> threads;
};

// Takes the GUI thread's events until the condition holds; false when it did not in time.
bool takeEventsUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace

TEST(UiNotifier, OnTheGuiThreadTheBoxAsksAndItsAnswerIsReturned) {
    ThreadRecordingUi ui;
    TUiNotifier notifier;
    ui.answer(mrYes);
    EXPECT_EQ(Notify("Warning", "Overwrite \xC4rger?", MsgButtons::YesNo), MsgAnswer::Yes);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, QString::fromUtf8("Overwrite \xC3\x84rger?"));
    EXPECT_EQ(ui.shown()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(ui.threads.at(0), QCoreApplication::instance()->thread());
}

// The operator's press is scripted as the one that would change something: a worker that took the
// box's answer would get it instead of the safe one.
TEST(UiNotifier, AWorkersMessageIsAnsweredAtOnceAndShownOnTheGuiThread) {
    const struct {
        MsgButtons buttons;
        int operatorPresses;
        MsgAnswer workerGets;
    } cases[] = {
        {MsgButtons::Ok, mrOk, MsgAnswer::Ok},
        {MsgButtons::OkCancel, mrOk, MsgAnswer::Cancel},
        {MsgButtons::YesNo, mrYes, MsgAnswer::No},
        {MsgButtons::YesNoCancel, mrYes, MsgAnswer::Cancel},
        {MsgButtons::RetryCancel, mrRetry, MsgAnswer::Cancel},
        {MsgButtons::AbortRetryIgnore, mrIgnore, MsgAnswer::Abort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons));
        ThreadRecordingUi ui;
        TUiNotifier notifier;
        ui.answer(c.operatorPresses);
        std::future<MsgAnswer> fromWorker = std::async(
            std::launch::async, [&c] { return Notify("Error", "Can't write to \xC4rger.tlg!", c.buttons); });
        // The GUI thread takes no event meanwhile: a worker that waited for the box would not return.
        EXPECT_TRUE(fromWorker.wait_for(5s) == std::future_status::ready) << "the worker waits for the box";
        EXPECT_TRUE(ui.shown().empty()) << "a worker opens no box itself";
        ASSERT_TRUE(takeEventsUntil([&] { return !ui.shown().empty(); })) << "the message was lost";
        ASSERT_TRUE(takeEventsUntil([&] { return fromWorker.wait_for(0s) == std::future_status::ready; }));
        EXPECT_EQ(static_cast<int>(fromWorker.get()), static_cast<int>(c.workerGets));
        ASSERT_EQ(ui.shown().size(), 1u);
        EXPECT_EQ(ui.shown()[0].kind, TScriptedUiServices::Kind::Message);
        EXPECT_EQ(ui.shown()[0].caption, "Error");
        EXPECT_EQ(ui.shown()[0].text, QString::fromUtf8("Can't write to \xC3\x84rger.tlg!"));
        EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Error);
        EXPECT_TRUE(ui.shown()[0].buttons == MsgButtons::Ok) << "no button of it would change anything";
        EXPECT_EQ(ui.threads.at(0), QCoreApplication::instance()->thread());
    }
}

TEST(UiNotifierDeathTest, WhileTheProgramEndsAWorkersMessageOpensNoBox) {
    // The flag of the end cannot be taken back: this runs in a process of its own. The exit code says
    // what went wrong: 2 a worker waited, 3 a wrong answer, 4 a box opened after the end.
    EXPECT_EXIT(
        {
            TScriptedUiServices ui;
            TUiNotifier notifier;
            // Posted before the end, taken by the GUI thread only after it.
            std::future<MsgAnswer> before =
                std::async(std::launch::async, [] { return Notify("Fehler", "Can't write to roller.tlg!"); });
            if (before.wait_for(5s) != std::future_status::ready) {
                std::_Exit(2);
            }
            RunShutdownHooks();
            std::future<MsgAnswer> during = std::async(
                std::launch::async, [] { return Notify("Warning", "Keep going?", MsgButtons::YesNo); });
            if (during.wait_for(5s) != std::future_status::ready) {
                std::_Exit(2);
            }
            if (before.get() != MsgAnswer::Ok || during.get() != MsgAnswer::No) {
                std::_Exit(3);
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            std::_Exit(ui.shown().empty() ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}
