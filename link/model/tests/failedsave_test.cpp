// A page's save that fails, as the judging link meets it: afterwards, when the remote controller binds
// the competition's events by its name, and meanwhile, when the worker writes the time-log line of
// marks it stored just before the page's edit. And the competition's name, which the window reads while
// the judging link saves.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "link/model/adaptor.h"
#include "link/model/eventmap.h"
#include "link/model/remotecontroller.h"
#include "link/model/tests/championshipfixture.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/file/driver.h"
#include "platform/net/tests/loopbackpeer.h"
#include "platform/sys/testing/filesizelimit.h"
#include "platform/text/fixedfield.h"

namespace {

using namespace std::chrono_literals;

struct QuietView : RemoteControllerView {
    void log(int, const std::string&) override {}
    void stateChanged(int) override {}
    void connectionEnded(int) override {}
};

// "Spring Cup" of the "Championship" with three judges, in the event map of its folder, loaded.
class PageSaveAndJudgingLink : public ::testing::Test {
  protected:
    void SetUp() override {
        resetRemoteState();
        getChampionship()->setChampHome(folder_.path().c_str());
        path_ = writeCompetitionFile(folder_.path(), 0, CompetitionSetup{});
        std::string error;
        ASSERT_TRUE(PrepareEventMap(*getModelRemoteMgmr(), folder_.path(), &error)) << error;
        index_ = loadIntoChampionship(path_);
        ASSERT_GE(index_, 0);
        getChampionship()->getCompetition(index_, &comp_);
    }
    void TearDown() override {
        controller_.stop(1);
        SetMarksLogHookForTesting({});
        resetRemoteState();
    }

    void connect(LoopbackPeer& server) { connectJudgingServer(controller_, 1, index_, server); }
    static std::string ask(LoopbackPeer& server, const std::string& command) {
        return askWorker(server, command);
    }

    // What the competition details and the jury page write: new names and a larger jury, then the save.
    int renameAndEnlargeJury() {
        tsKda* kda = kdaOf(*comp_);
        writeField(kda->Championship, "Autumn Championship");
        writeField(kda->CompetitionName, "Autumn Cup");
        kda->JudgeCount = 5;
        return comp_->save();
    }

    // The header as the file holds it.
    tsKda saved() const { return kdaInFile(path_); }

    TempFolder folder_;
    std::string path_;
    int index_ = -1;
    _Competition* comp_ = nullptr;
    QuietView view_;
    RemoteController controller_{view_};
};

TEST_F(PageSaveAndJudgingLink, AfterARenameThatWasNotSavedTheJudgingServerMarksTheSavedCompetition) {
    {
        FileSizeLimit fullDisk(1024);
        ASSERT_NE(comp_->saveEdit([&] { return renameAndEnlargeJury(); }), ROLDRV_OK);
    }
    ASSERT_EQ(readField(saved().CompetitionName), "Spring Cup");

    LoopbackPeer server;
    connect(server);
    EXPECT_EQ(controller_.boundEvents(1), 2) << "the events of the saved name";
    EXPECT_EQ(ask(server, "AMARKS,1,2,1,5.5,6,5.8"), "ACCEPT_A,1,2,0");
    EXPECT_EQ(ask(server, "BMARKS,1,2,5,5.1,4.9"), "ACCEPT_B,1,2,1");
}

// The worker has stored a set of marks and left the competition's lock; before its time-log line is
// written, a page renames the competition and enlarges the jury, and that save fails and is taken back.
// The line names what the file holds.
TEST_F(PageSaveAndJudgingLink, TheTimeLogLineOfStoredMarksNamesWhatTheFileHolds) {
    LoopbackPeer server;
    connect(server);
    // Shared with the worker's hook, which a failed wait below may leave running past this test.
    auto atLine = std::make_shared<std::promise<void>>();
    auto editInPlace = std::make_shared<std::promise<void>>();
    std::shared_future<void> edited = editInPlace->get_future().share();
    SetMarksLogHookForTesting([atLine, edited] {
        atLine->set_value();
        edited.wait_for(5s);
    });
    std::future<std::string> judging =
        std::async(std::launch::async, [&] { return ask(server, "AMARKS,1,2,1,5.5,6,5.8"); });
    ASSERT_EQ(atLine->get_future().wait_for(5s), std::future_status::ready);

    std::optional<FileSizeLimit> fullDisk;
    const int status = comp_->saveEdit([&] {
        const int gathered = renameAndEnlargeJury();
        editInPlace->set_value();
        // The worker writes its line while the edit stands in the records; then the disk is full.
        EXPECT_EQ(judging.wait_for(5s), std::future_status::ready);
        fullDisk.emplace(1024);
        return gathered;
    });
    fullDisk.reset();
    EXPECT_NE(status, ROLDRV_OK);
    EXPECT_EQ(judging.get(), "ACCEPT_A,1,2,0");

    const tsKda file = saved();
    EXPECT_EQ(readField(file.Championship), "Championship");
    EXPECT_EQ(readField(file.CompetitionName), "Spring Cup");
    EXPECT_EQ(file.JudgeCount, 3);
    const std::string log = fileBytes(folder_.file("roller.tlg"));
    EXPECT_NE(log.find(";\"Championship\";\"Spring Cup\";\"Short Programme\";\"5\";\"Short\";\"2\";\"3\"\n"),
              std::string::npos)
        << log;
}

// The window reads the competition's name without its lock (the caption, the remote controller's list)
// while a judging server's marks are saved; those saves leave the name alone. ThreadSanitizer
// (scripts/tsan.sh) sees a save that writes it.
TEST_F(PageSaveAndJudgingLink, TheNameReadByTheWindowIsNotWrittenBySavesOfMarks) {
    LoopbackPeer server;
    connect(server);
    std::atomic<bool> judged{false};
    std::future<int> judging = std::async(std::launch::async, [&] {
        int accepted = 0;
        for (int position = 1; position <= 3; ++position) {
            const std::string p = std::to_string(position);
            accepted += ask(server, "AMARKS,1," + p + ",1,5,5,5") == "ACCEPT_A,1," + p + ",0" ? 1 : 0;
        }
        judged = true;
        return accepted;
    });
    int reads = 0;
    for (const auto end = std::chrono::steady_clock::now() + 5s;
         !judged && std::chrono::steady_clock::now() < end; ++reads) {
        char name[64];
        comp_->getCompName(name, sizeof name);
        ASSERT_STREQ(name, "Spring Cup");
    }
    EXPECT_EQ(judging.get(), 3);
    EXPECT_GT(reads, 0);
}

}  // namespace
