// The notifier of the program: model messages become boxes of the UI services; a worker's message is
// posted to the GUI thread and the worker goes on at once.
#include "ui/uinotifier.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include "model/competition/competition.h"
#include "model/competition/tests/competition_fixture.h"
#include "model/file/driver.h"
#include "platform/sys/debug.h"
#include "platform/sys/notifier.h"
#include "platform/sys/testing/filesizelimit.h"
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

// A box as the operator meets it: while it is open, its own event loop delivers what was posted to the
// GUI thread. Records how many boxes were open at once, one inside another.
class ModalLoopUi : public TScriptedUiServices {
  public:
    int messageBox(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon) override {
        const int answer = TScriptedUiServices::messageBox(text, caption, buttons, icon);
        ++open_;
        deepest = std::max(deepest, open_);
        if (whileFirstOpen) {
            const std::function<void()> once = std::move(whileFirstOpen);
            whileFirstOpen = nullptr;
            once();
        }
        QCoreApplication::sendPostedEvents();
        --open_;
        return answer;
    }
    // Readable in a failure's message.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Shown& s : shown()) {
            out.push_back(s.text.toStdString());
        }
        return out;
    }
    std::function<void()> whileFirstOpen;  // runs while the first box is open, before its loop
    int deepest = 0;

  private:
    int open_ = 0;
};

// A worker posts its messages and has returned from every one before the call returns.
void postFromWorker(int count, const std::function<std::string(int)>& textOf) {
    std::thread worker([&] {
        for (int i = 0; i < count; ++i) {
            Notify("Fehler", textOf(i));
        }
    });
    worker.join();
}

std::string timeLogFailure(int) {
    return "Can't write to roller.tlg!";
}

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

// A competition's folder named as operators name them; the file system spells the name in UTF-8, and
// Windows-1252 has no spelling for many such names. The model's messages that name the file show it as
// spelled, in the box and in a worker message's trace line, while a message of record text (Windows-1252)
// still reads as the records hold it. A folder named in Latin-1 (as unzip leaves a Windows archive's
// names) shows its byte as \xNN in the box, not as a replacement character, and as it is in the trace.
// A judging link's worker raises them as the GUI thread does.
TEST(UiNotifier, APathShowsAsTheFileSystemSpellsItAndARecordTextAsTheRecordsHoldIt) {
    const struct {
        const char* spelled;  // the folder's name as the file system holds it
        const char* shownAs;  // as the box shows it
    } folders[] = {
        {"F\xC3\xBCnf St\xC3\xA4"
         "dte",
         "F\xC3\xBCnf St\xC3\xA4"
         "dte"},
        {"Meisterschaft M\xFCnchen", "Meisterschaft M\\xfcnchen"},
    };
    for (const auto& named : folders) {
        SCOPED_TRACE(named.shownAs);
        TempFolder root;
        const std::string folder = root.file(named.spelled);
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        const std::string path = folder + "/DATA001B.ROL";
        const std::string shownPath = root.file(named.shownAs) + "/DATA001B.ROL";
        ASSERT_TRUE(createCompetitionFile(path.c_str(), "Spring Cup", "Venue", "Date", "Free Skating", 1,
                                          CK_Single, 6));
        _Competition comp;
        comp.setCompFileName(path.c_str());
        ASSERT_EQ(comp.load(), ROLDRV_OK);
        int failed = ROLDRV_OK;
        {
            FileSizeLimit fullDisk(1024);
            failed = comp.save();
        }
        ASSERT_EQ(comp.saveStatusText(failed), "3: File too large");
        const std::string gone = folder + "/DATA002B.ROL";
        _Competition unloaded;
        unloaded.setCompFileName(gone.c_str());
        ASSERT_NE(unloaded.load(), ROLDRV_OK);

        const struct {
            const char* what;
            std::function<void()> raise;
            std::string traced;  // UTF-8 where the path is, the path's own bytes
            std::string shown;   // as the box shows it
        } cases[] = {
            {"results not saved", [&] { reportResultsNotSaved(&comp, failed); },
             "The results could not be saved to " + path +
                 " (status 3: File too large).\rThe lists show the results the file holds.",
             "The results could not be saved to " + shownPath +
                 " (status 3: File too large).\rThe lists show the results the file holds."},
            {"a file not loaded", [&] { unloaded.save(); },
             "Can't save this competition, its file could not be loaded: " + gone,
             "Can't save this competition, its file could not be loaded: " + root.file(named.shownAs) +
                 "/DATA002B.ROL"},
            {"record text", [] { Notify("Error", "The marks of J\xFCrgen M\xFCller are incomplete"); },
             "The marks of J\xC3\xBCrgen M\xC3\xBCller are incomplete",
             "The marks of J\xC3\xBCrgen M\xC3\xBCller are incomplete"},
        };
        for (const bool fromWorker : {false, true}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message() << c.what << (fromWorker ? " from a worker" : ""));
                FILE* trace = std::tmpfile();
                ASSERT_NE(trace, nullptr);
                EnableDebugOutput();
                SetDebugOutputFd(fileno(trace));
                ThreadRecordingUi ui;
                TUiNotifier notifier;
                if (fromWorker) {
                    std::thread(c.raise).join();
                    EXPECT_TRUE(takeEventsUntil([&] { return !ui.shown().empty(); }));
                } else {
                    c.raise();
                }
                ResetDebugOutputForTests();
                std::string traced(1 << 16, '\0');
                std::rewind(trace);
                traced.resize(std::fread(traced.data(), 1, traced.size(), trace));
                std::fclose(trace);
                ASSERT_EQ(ui.shown().size(), 1u);
                EXPECT_EQ(ui.shown()[0].caption, "Error");
                EXPECT_EQ(ui.shown()[0].text.toStdString(), c.shown);
                if (fromWorker) {
                    EXPECT_NE(traced.find("TUiNotifier: from a worker: Error: " + c.traced + "\n"),
                              std::string::npos)
                        << traced;
                }
            }
        }
    }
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

// The time log cannot be written: every stored mark raises the same message on a worker, while the
// operator has not closed the box yet or has not even seen the first one.
TEST(UiNotifier, AWorkersMessagesOpenOneBoxAtATimeAndTheSameMessageIsMerged) {
    const std::string failure = "Can't write to roller.tlg!";
    const struct {
        int raised;
        bool whileABoxIsOpen;  // else all come before the GUI thread takes its events
        std::vector<std::string> boxes;
    } cases[] = {
        {150, false, {failure + "\n(raised 150 times)"}},
        {8000, false, {failure + "\n(raised 8000 times)"}},
        {150, true, {failure, failure + "\n(raised 150 times)"}},
        {8000, true, {failure, failure + "\n(raised 8000 times)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.raised << (c.whileABoxIsOpen ? " while open" : " before"));
        ModalLoopUi ui;
        TUiNotifier notifier;
        if (c.whileABoxIsOpen) {
            postFromWorker(1, timeLogFailure);
            ui.whileFirstOpen = [&] { postFromWorker(c.raised, timeLogFailure); };
        } else {
            postFromWorker(c.raised, timeLogFailure);
        }
        ASSERT_TRUE(takeEventsUntil([&] { return ui.shown().size() >= c.boxes.size(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(ui.texts(), c.boxes);
        EXPECT_EQ(ui.deepest, 1) << "boxes were opened inside boxes";
        EXPECT_EQ(ui.shown().back().caption, "Fehler");
    }
}

// The worker keeps raising while the GUI thread opens and closes boxes: no raise is lost between the
// queue and the boxes, and still one box at a time.
TEST(UiNotifier, WhileBoxesOpenAndCloseEveryRaiseIsCounted) {
    const std::string failure = "Can't write to roller.tlg!";
    const int raised = 8000;
    ModalLoopUi ui;
    TUiNotifier notifier;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < raised; ++i) {
            Notify("Fehler", failure);
        }
        done = true;
    });
    const auto counted = [&] {
        int sum = 0;
        for (const std::string& text : ui.texts()) {
            if (text == failure) {
                ++sum;
            } else if (text.rfind(failure + "\n(raised ", 0) == 0) {
                sum += std::stoi(text.substr(failure.size() + 8));
            } else {
                ADD_FAILURE() << "a box says: " << text;
            }
        }
        return sum;
    };
    const bool all = takeEventsUntil([&] { return done && counted() == raised; });
    worker.join();
    EXPECT_TRUE(all) << counted() << " of " << raised << " raises counted";
    EXPECT_EQ(ui.deepest, 1);
}

// Many different messages (a judging server's marks for many skaters that cannot be stored): the
// queue keeps its bound, the rest is counted, and the operator learns how many were left out and where
// to find them.
TEST(UiNotifier, DifferentMessagesPastTheBoundAreCountedAndTheOperatorIsTold) {
    const std::size_t kept = TUiNotifier::kMaxWaitingMessages;
    const auto marksOf = [](int i) {
        return "The results of skater " + std::to_string(i) + " could not be saved";
    };
    const struct {
        bool traced;
        QString notice;
    } cases[] = {
        {true, "10 further messages were left out; the trace holds every message."},
        {false, "10 further messages were left out; start the program with -d to have every message traced."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.traced);
        FILE* trace = std::tmpfile();
        ASSERT_NE(trace, nullptr);
        if (c.traced) {
            EnableDebugOutput();
            SetDebugOutputFd(fileno(trace));
        }
        ModalLoopUi ui;
        TUiNotifier notifier;
        postFromWorker(static_cast<int>(kept) + 10, marksOf);
        const bool told = takeEventsUntil([&] { return ui.shown().size() >= kept + 1; });
        QCoreApplication::processEvents();
        ResetDebugOutputForTests();
        ASSERT_TRUE(told);
        ASSERT_EQ(ui.shown().size(), kept + 1);
        for (std::size_t i = 0; i < kept; ++i) {
            EXPECT_EQ(ui.shown()[i].text, QString::fromStdString(marksOf(static_cast<int>(i))));
        }
        EXPECT_EQ(ui.shown()[kept].caption, "Warning");
        EXPECT_EQ(ui.shown()[kept].text, c.notice);
        EXPECT_EQ(ui.deepest, 1);
        if (c.traced) {
            std::string traced(1 << 16, '\0');
            std::rewind(trace);
            traced.resize(std::fread(traced.data(), 1, traced.size(), trace));
            EXPECT_NE(traced.find(marksOf(static_cast<int>(kept) + 9)), std::string::npos)
                << "the trace lost a message that was left out";
        }
        std::fclose(trace);

        // Once told, the queue takes messages again.
        postFromWorker(1, marksOf);
        ASSERT_TRUE(takeEventsUntil([&] { return ui.shown().size() == kept + 2; }));
        EXPECT_EQ(ui.shown().back().text, QString::fromStdString(marksOf(0)));
    }
}

TEST(UiNotifier, AGuiThreadBoxAsksAtOnceAndAWaitingWorkerBoxOpensOnlyAfterIt) {
    ModalLoopUi ui;
    TUiNotifier notifier;
    postFromWorker(1, timeLogFailure);
    ui.answer(mrYes);
    // The box's own loop takes the worker's posted message meanwhile.
    EXPECT_EQ(Notify("Warning", "Overwrite the marks?", MsgButtons::YesNo), MsgAnswer::Yes);
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"Overwrite the marks?"});
    ASSERT_TRUE(takeEventsUntil([&] { return ui.shown().size() == 2u; }));
    EXPECT_EQ(ui.shown()[1].text, "Can't write to roller.tlg!");
    EXPECT_EQ(ui.deepest, 1);
}

TEST(UiNotifier, AGuiThreadBoxAsksAtOnceWhileAWorkersBoxIsOpen) {
    ModalLoopUi ui;
    TUiNotifier notifier;
    MsgAnswer answer = MsgAnswer::Cancel;
    ui.whileFirstOpen = [&] {
        ui.answer(mrYes);
        answer = Notify("Warning", "Overwrite the marks?", MsgButtons::YesNo);
    };
    postFromWorker(1, timeLogFailure);
    ASSERT_TRUE(takeEventsUntil([&] { return ui.shown().size() == 2u; }));
    EXPECT_EQ(answer, MsgAnswer::Yes);
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Can't write to roller.tlg!", "Overwrite the marks?"}));
}
