// The road of received marks over loopback: a judging server written here, the real controller state,
// protocol and adaptor, and competition files in a temporary championship folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/model/eventmap.h"
#include "link/model/remotecontroller.h"
#include "link/model/tests/championshipfixture.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/file/driver.h"
#include "model/registers/registers.h"
#include "platform/net/neterror.h"
#include "platform/net/tests/loopbackpeer.h"
#include "platform/sys/notifier.h"
#include "platform/sys/testing/filesizelimit.h"
#include "platform/text/fixedfield.h"

namespace {

using namespace std::chrono_literals;

// Collects log lines and per-controller end notices under one mutex, so the test thread can read
// what the worker thread reported and wait for it. Both arrays are indexed by controllerNo - 1, so
// only controllers 1 and 2 fit.
class RecordingView : public RemoteControllerView {
  public:
    void log(int controllerNo, const std::string& line) override {
        std::lock_guard<std::mutex> guard(mutex_);
        lines_.push_back(std::to_string(controllerNo) + " " + line);
    }
    void stateChanged(int) override {}
    // Runs on the worker's side when the server closes the connection; notify_all wakes any
    // waitEnded blocked on the same controller.
    void connectionEnded(int controllerNo) override {
        std::lock_guard<std::mutex> guard(mutex_);
        ended_[controllerNo - 1] = true;
        changed_.notify_all();
    }
    bool waitEnded(int controllerNo) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate also covers a notice that came before the wait began. After 5 s without a
        // notice it returns false, so the test fails rather than hangs.
        return changed_.wait_for(lock, 5s, [&] { return ended_[controllerNo - 1]; });
    }
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> guard(mutex_);
        // Returns a copy, so the caller can search it while the worker keeps appending.
        return lines_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    bool ended_[2] = {false, false};
};

// Counts newline bytes only, so a last line without '\n' is not counted. The tests use it on
// roller.tlg, which gains one line per accepted mark set: after one AMARKS and one BMARKS it is 2.
int lineCount(const std::string& path) {
    const std::string text = fileBytes(path);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class MarksRoadOverLoopback : public ::testing::Test {
  protected:
    // The championship and the remote objects are reached through global getters and are shared by
    // every test, so they are reset here and again in TearDown before the championship is pointed
    // at this test's own temporary folder.
    void SetUp() override {
        resetRemoteState();
        getChampionship()->setChampHome(folder_.path().c_str());
    }
    void TearDown() override {
        // Both numbers are stopped whatever the test connected, and a test that already stopped a
        // controller has it stopped a second time here, so stop has to accept an idle controller.
        controller_.stop(1);
        controller_.stop(2);
        resetRemoteState();
    }

    // Writes the competitions, builds the map and loads them; answers their list indexes.
    std::vector<int> open(const std::vector<CompetitionSetup>& specs) {
        std::vector<int> indexes;
        // Each competition file is written before PrepareEventMap runs, so the event map is built
        // from every file of the folder; the list position i is passed along as the file's number.
        for (size_t i = 0; i < specs.size(); ++i) {
            paths_.push_back(writeCompetitionFile(folder_.path(), static_cast<int>(i), specs[i]));
        }
        std::string error;
        // EXPECT rather than ASSERT: the competitions are still loaded when the map fails, and the
        // error text is printed with the failure.
        EXPECT_TRUE(PrepareEventMap(*getModelRemoteMgmr(), folder_.path(), &error)) << error;
        for (const std::string& path : paths_) {
            indexes.push_back(loadIntoChampionship(path));
        }
        return indexes;
    }

    _Competition* competition(int index) {
        _Competition* comp = nullptr;
        // comp stays nullptr when the championship has no competition at that index.
        getChampionship()->getCompetition(index, &comp);
        return comp;
    }

    void connect(int controllerNo, int index, LoopbackPeer& server) {
        connectJudgingServer(controller_, controllerNo, index, server);
    }
    static std::string ask(LoopbackPeer& server, const std::string& command) {
        return askWorker(server, command);
    }

    // Loads a separate _Competition from the file, so the check sees what was saved rather than
    // the in-memory copy; skater is 1-based.
    static tsTeilnehmer reread(const std::string& path, int skater) {
        _Competition fresh;
        fresh.setCompFileName(path.c_str());
        EXPECT_EQ(fresh.load(), ROLDRV_OK);
        return competitorsOf(fresh)[skater - 1];
    }

    TempFolder folder_;
    std::vector<std::string> paths_;
    RecordingView view_;
    // Declared after view_, so view_ is built first and destroyed last; the controller keeps a
    // reference to it.
    RemoteController controller_{view_};
};

TEST_F(MarksRoadOverLoopback, MarksAreAcceptedStoredSavedPublishedAndLogged) {
    const int index = open({CompetitionSetup{}}).front();
    _Competition* comp = competition(index);
    LoopbackPeer server;
    connect(1, index, server);
    EXPECT_TRUE(getModelRemoteCtrl()->isConnected());
    EXPECT_EQ(comp->isLocked(), 1);
    // One competition gives two events, its short and its long part.
    EXPECT_EQ(controller_.boundEvents(1), 2);
    const std::string tlg = folder_.file("roller.tlg");

    // Event 1 is the short part of the one competition.
    EXPECT_EQ(ask(server, "AMARKS,1,2,1,5.5,6,5.8"), "ACCEPT_A,1,2,0");
    EXPECT_EQ(lineCount(tlg), 1);
    // BMARKS has no item field. Its reply now carries place 1.
    EXPECT_EQ(ask(server, "BMARKS,1,2,5,5.1,4.9"), "ACCEPT_B,1,2,1");
    EXPECT_EQ(lineCount(tlg), 2);

    const tsTeilnehmer saved = reread(paths_[0], 2);
    tsMarkLine a, b;
    getShortMarkLineA(&saved, &a);
    getShortMarkLineB(&saved, &b);
    // Marks are stored in tenths: 5.5, 6 and 5.8 become 55, 60 and 58.
    EXPECT_EQ(std::vector<int>(a.Marks, a.Marks + 3), (std::vector<int>{55, 60, 58}));
    EXPECT_EQ(std::vector<int>(b.Marks, b.Marks + 3), (std::vector<int>{50, 51, 49}));
    EXPECT_EQ(saved.SumLines[1].Valid, 1);

    int skater = 0;
    getRegisterResultSkater()->getSkater(&skater, nullptr, 0, nullptr, 0);
    EXPECT_EQ(skater, 2);
    ASSERT_EQ(getRegisterResult()->getCount(), 1);
    // Exactly one notice is queued for the stored marks, and nothing else.
    EXPECT_EQ(getQueueDataInterface()->pop(), NotifyIndividualResult);
    EXPECT_TRUE(getQueueDataInterface()->isEmpty());
    _Competition* eventComp = nullptr;
    int eventSkater = 0;
    EXPECT_TRUE(getChampionship()->haveRemoteMarksEvent(&eventComp, &eventSkater));
    EXPECT_EQ(eventComp, comp);
    EXPECT_EQ(eventSkater, 2);
    EXPECT_TRUE(comp->haveRemoteSkater(&eventSkater));

    // The server leaves; the window then stops the controller, which lets go of everything.
    server.closeConnection();
    // The view's notice comes from the worker once the server has gone; only the stop that follows
    // lets go of the competition lock and the event binding.
    ASSERT_TRUE(view_.waitEnded(1));
    controller_.stop(1);
    EXPECT_EQ(comp->isLocked(), 0);
    EXPECT_EQ(controller_.heldCompetition(1), nullptr);
    EXPECT_FALSE(getModelRemoteCtrl()->isConnected());
    _Competition* held = nullptr;
    EXPECT_EQ(getModelRemoteMgmr()->queryActiveEvent(&held, 1), 0);
    const std::vector<std::string> log = view_.lines();
    // The "1 " prefix is the controller number added by RecordingView.
    EXPECT_NE(std::find(log.begin(), log.end(), "1 ---- : marks are valid and are successfully saved"),
              log.end());
}

TEST_F(MarksRoadOverLoopback, AFailedSaveIsRejectedAndTheCompetitionStaysUsable) {
    const int index = open({CompetitionSetup{}}).front();
    _Competition* comp = competition(index);
    LoopbackPeer server;
    connect(1, index, server);
    RecordingNotifier notifier;
    // The competition file is deleted after connecting, so the store's save has nowhere to write.
    ASSERT_EQ(std::remove(paths_[0].c_str()), 0);
    // A refused set is answered with place 0.
    EXPECT_EQ(ask(server, "AMARKS,1,1,1,5,5,5"), "REJECT_A,1,1,0");
    EXPECT_EQ(ask(server, "BMARKS,1,1,5,5,5"), "REJECT_B,1,1,0");
    EXPECT_TRUE(getQueueDataInterface()->isEmpty());
    _Competition* eventComp = nullptr;
    EXPECT_FALSE(getChampionship()->haveRemoteMarksEvent(&eventComp, nullptr));
    // A save from the window afterwards does not wait on a lock left taken; the file is still gone.
    EXPECT_EQ(comp->save(), ROLDRV_OPEN_FAILED);
    // The worker goes on answering.
    EXPECT_EQ(ask(server, "ITEM,1,1"), "ITEM,1,1,Short Program,1");
}

TEST_F(MarksRoadOverLoopback, MarksThatCannotBeSavedOnAFullDiskChangeNothing) {
    const int index = open({CompetitionSetup{}}).front();
    _Competition* comp = competition(index);
    LoopbackPeer server;
    connect(1, index, server);
    const std::string before = fileBytes(paths_[0]);
    const tsTeilnehmer inMemory = competitorsOf(*comp)[1];
    {
        // The size limit holds only inside this block; the first save attempt that goes past 1024
        // bytes fails.
        FileSizeLimit fullDisk(1024);
        EXPECT_EQ(ask(server, "AMARKS,1,2,1,5.5,6,5.8"), "REJECT_A,1,2,0");
        EXPECT_EQ(ask(server, "BMARKS,1,2,5,5.1,4.9"), "REJECT_B,1,2,0");
    }
    EXPECT_EQ(fileBytes(paths_[0]), before);
    // The in-memory competitor is compared byte for byte, so a refused set must leave memory as it
    // was, not just the file.
    EXPECT_EQ(std::memcmp(&competitorsOf(*comp)[1], &inMemory, sizeof inMemory), 0);
    EXPECT_TRUE(getQueueDataInterface()->isEmpty());
    EXPECT_EQ(getRegisterResult()->getCount(), 0);

    // With room again the same marks are taken as if the refused ones never came.
    EXPECT_EQ(ask(server, "AMARKS,1,2,1,5.5,6,5.8"), "ACCEPT_A,1,2,0");
    EXPECT_EQ(ask(server, "BMARKS,1,2,5,5.1,4.9"), "ACCEPT_B,1,2,1");
    const tsTeilnehmer saved = reread(paths_[0], 2);
    tsMarkLine b;
    getShortMarkLineB(&saved, &b);
    EXPECT_EQ(std::vector<int>(b.Marks, b.Marks + 3), (std::vector<int>{50, 51, 49}));
    EXPECT_EQ(getRegisterResult()->getCount(), 1);
}

TEST_F(MarksRoadOverLoopback, TwoControllersStoringIntoTwoCompetitionsLoseNothing) {
    CompetitionSetup first;
    first.name = "Cup A";
    first.skaters.clear();
    // Both cups get eight skaters; the copy below differs only in name.
    for (int n = 1; n <= 8; ++n) {
        first.skaters.push_back({"Skater " + std::to_string(n), ""});
    }
    CompetitionSetup second = first;
    second.name = "Cup B";
    const std::vector<int> indexes = open({first, second});
    LoopbackPeer servers[2];
    connect(1, indexes[0], servers[0]);
    connect(2, indexes[1], servers[1]);
    // Cup A's events are 1 (short) and 2 (long), Cup B's 3 and 4.
    auto judge = [](LoopbackPeer& server, int shortEvent, std::vector<std::string>& replies) {
        for (int p = 1; p <= 8; ++p) {
            // For p = 3 this gives "3,3.5,3", so the second mark of every line is stored as 35,
            // that is p * 10 + 5.
            const std::string marks = std::to_string(p) + "," + std::to_string(p) + ".5," + std::to_string(p);
            for (const std::string& command :
                 {"AMARKS," + std::to_string(shortEvent) + "," + std::to_string(p) + ",1," + marks,
                  "BMARKS," + std::to_string(shortEvent) + "," + std::to_string(p) + "," + marks,
                  "AMARKS," + std::to_string(shortEvent + 1) + "," + std::to_string(p) + ",1," + marks,
                  "BMARKS," + std::to_string(shortEvent + 1) + "," + std::to_string(p) + "," + marks}) {
                replies.push_back(ask(server, command));
            }
        }
    };
    std::vector<std::string> replies[2];
    // Each thread has its own server, controller and reply vector, so the only shared state is
    // what the controllers store.
    std::thread a([&] { judge(servers[0], 1, replies[0]); });
    std::thread b([&] { judge(servers[1], 3, replies[1]); });
    a.join();
    b.join();
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        // Eight skaters times four commands: 32 replies per controller.
        ASSERT_EQ(replies[c].size(), 32u);
        for (const std::string& reply : replies[c]) {
            EXPECT_EQ(reply.rfind("ACCEPT_", 0), 0u) << reply;
        }
        for (int p = 1; p <= 8; ++p) {
            const tsTeilnehmer saved = reread(paths_[static_cast<size_t>(c)], p);
            for (int line = 4; line <= 7; ++line) {
                tsMarkLine marks;
                getMarkLine(&saved, line, &marks);
                EXPECT_EQ(marks.Valid, 1) << "skater " << p << " line " << line;
                EXPECT_EQ(marks.Marks[1], p * 10 + 5) << "skater " << p << " line " << line;
            }
        }
    }
    // 2 controllers times 32 accepted sets give 64 lines in the one shared log file.
    EXPECT_EQ(lineCount(folder_.file("roller.tlg")), 64);
}

// A page writes into the competition the judging server marks: its write, its save and, when the save
// fails, its way back in one hold of the lock (saveEdit, as every page's Save does). The worker waits for
// it; what the server was told is stored stays, in memory and in the file.
TEST_F(MarksRoadOverLoopback, APageSaveThatFailsMeanwhileKeepsWhatTheServerWasToldIsStored) {
    const int index = open({CompetitionSetup{}}).front();
    _Competition* comp = competition(index);
    LoopbackPeer server;
    connect(1, index, server);
    // inSave tells the test the page is inside its edit and holding the lock; release lets it go
    // on, so the marks arrive while the edit is open.
    std::promise<void> inSave;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::future<int> page = std::async(std::launch::async, [&] {
        return comp->saveEdit([&] {
            writeField(kdaOf(*comp)->Referee.Name, "Edited");
            inSave.set_value();
            // The bounded wait lets the page end even if release is never set.
            released.wait_for(5s);
            return static_cast<int>(ROLDRV_SHORT_WRITE);  // the disk is full
        });
    });
    ASSERT_EQ(inSave.get_future().wait_for(5s), std::future_status::ready);
    // Read once, before any marks are sent.
    const bool pageHoldsTheLock = !lockIsFree(*comp);
    std::future<std::vector<std::string>> judging = std::async(std::launch::async, [&] {
        return std::vector<std::string>{ask(server, "AMARKS,1,2,1,5.5,6,5.8"),
                                        ask(server, "BMARKS,1,2,5,5.1,4.9")};
    });
    // Holding the lock, the page makes the worker answer after it; without it the worker stores now.
    if (!pageHoldsTheLock) {
        // Without the lock held, the worker stores during the edit, so its replies are awaited
        // before the page is let go.
        judging.wait_for(5s);
    }
    release.set_value();
    // The edit returns SHORT_WRITE, and saveEdit hands that result back.
    EXPECT_EQ(page.get(), ROLDRV_SHORT_WRITE);
    EXPECT_EQ(judging.get(), (std::vector<std::string>{"ACCEPT_A,1,2,0", "ACCEPT_B,1,2,1"}));

    auto expectMarksAndNoEdit = [](_Competition& where) {
        const tsTeilnehmer& tn = competitorsOf(where)[1];
        tsMarkLine a, b;
        getShortMarkLineA(&tn, &a);
        getShortMarkLineB(&tn, &b);
        EXPECT_EQ(std::vector<int>(a.Marks, a.Marks + 3), (std::vector<int>{55, 60, 58}));
        EXPECT_EQ(std::vector<int>(b.Marks, b.Marks + 3), (std::vector<int>{50, 51, 49}));
        // The failed edit is rolled back, while the marks stored meanwhile stay.
        EXPECT_NE(readField(kdaOf(where)->Referee.Name), "Edited");
    };
    expectMarksAndNoEdit(*comp);
    // A fresh save and reload shows the same state in the file.
    ASSERT_EQ(comp->save(), ROLDRV_OK);
    _Competition file;
    file.setCompFileName(paths_[0].c_str());
    ASSERT_EQ(file.load(), ROLDRV_OK);
    expectMarksAndNoEdit(file);
}

// The jury page stores the same jury again and again (clearing it, then writing it) while the server
// sends valid marks: the worker never sees the jury half written, so no set is refused.
TEST_F(MarksRoadOverLoopback, AJuryStoredAgainAndAgainNeverMakesValidMarksRejected) {
    const int index = open({CompetitionSetup{}}).front();
    _Competition* comp = competition(index);
    LoopbackPeer server;
    connect(1, index, server);
    const tsKda jury = *kdaOf(*comp);
    std::atomic<bool> pageDone{false};
    std::future<int> page = std::async(std::launch::async, [&] {
        int failed = 0;
        for (const auto end = std::chrono::steady_clock::now() + 2s;
             std::chrono::steady_clock::now() < end;) {
            // clearJury, the rewrite and the save run inside one saveEdit, so the worker can only
            // see the jury before or after, never empty.
            failed += comp->saveEdit([&] {
                comp->clearJury();
                tsKda* kda = kdaOf(*comp);
                kda->JudgeCount = jury.JudgeCount;
                kda->Referee = jury.Referee;
                std::copy(std::begin(jury.Judges), std::end(jury.Judges), std::begin(kda->Judges));
                return comp->save();
            }) == ROLDRV_OK
                          ? 0
                          : 1;
        }
        // Atomic, because the test thread reads it in its loop condition while this thread writes
        // it.
        pageDone = true;
        return failed;
    });
    int sets = 0;
    // position runs 1, 2, 3, 1, ...; the loop stops once the page's two seconds are over.
    for (int position = 1; !pageDone; position = position % 3 + 1, ++sets) {
        const std::string p = std::to_string(position);
        ASSERT_EQ(ask(server, "AMARKS,1," + p + ",1,5,5,5"), "ACCEPT_A,1," + p + ",0");
        // Only the prefix is checked, because the place in the B reply depends on the marks
        // already stored.
        ASSERT_EQ(ask(server, "BMARKS,1," + p + ",5,5,5").rfind("ACCEPT_B,1," + p + ",", 0), 0u);
    }
    EXPECT_EQ(page.get(), 0);
    EXPECT_GT(sets, 0);
}

TEST_F(MarksRoadOverLoopback, AConnectThatFailsReleasesWhatItTook) {
    const int index = open({CompetitionSetup{}}).front();
    _Competition* comp = competition(index);
    int port = 0;
    {
        LoopbackPeer gone;
        // The port is taken while the peer exists; at the end of the block it closes, so nothing
        // listens there.
        port = gone.port();
    }
    // The connection is refused (timeout 3000); port 0, controller 3 and an unknown competition
    // index are refused before any connection is made.
    EXPECT_THROW(controller_.connect(1, index, "127.0.0.1", port, 3000), NetError);
    EXPECT_THROW(controller_.connect(1, index, "127.0.0.1", 0), std::out_of_range);
    EXPECT_THROW(controller_.connect(3, index, "127.0.0.1", 80), std::out_of_range);
    EXPECT_THROW(controller_.connect(1, 5, "127.0.0.1", 80), std::invalid_argument);
    // None of the failed attempts may leave the lock, a held competition or a bound event behind.
    EXPECT_EQ(comp->isLocked(), 0);
    EXPECT_EQ(controller_.heldCompetition(1), nullptr);
    _Competition* held = nullptr;
    EXPECT_EQ(getModelRemoteMgmr()->queryActiveEvent(&held, 1), 0);
    EXPECT_FALSE(getModelRemoteCtrl()->isConnected());
}

TEST_F(MarksRoadOverLoopback, StopEndsAWaitingWorkerAndReleases) {
    CompetitionSetup setup;
    const std::vector<int> indexes = open({setup});
    _Competition* comp = competition(indexes[0]);
    LoopbackPeer servers[2];
    // Both controllers on the same competition: stopping one keeps it held for the other.
    connect(1, indexes[0], servers[0]);
    connect(2, indexes[0], servers[1]);
    controller_.stop(1);
    // The lock stays taken while controller 2 still holds the competition.
    EXPECT_EQ(comp->isLocked(), 1);
    EXPECT_TRUE(getModelRemoteCtrl()->isConnected());
    // Stopping closes our side of controller 1's connection, which the server sees.
    EXPECT_TRUE(servers[0].waitClosed());
    controller_.stop(2);
    EXPECT_EQ(comp->isLocked(), 0);
    EXPECT_FALSE(getModelRemoteCtrl()->isConnected());
    EXPECT_FALSE(controller_.workerRunning(2));
}

}  // namespace
