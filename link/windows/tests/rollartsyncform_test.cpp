// The RollArt synchronisation dialog over a database made with the sqlite3 tool.
#include "link/windows/rollartsyncform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <chrono>
#include <filesystem>

#include "link/rollart/rollartdatabase.h"
#include "link/rollart/tests/rollartfixture.h"
#include "link/windows/programsettings.h"
#include "ui/scripteduiservices.h"
#include "ui/testing/qttestenv.h"

namespace {

// Item texts from top to bottom, for comparing the whole list at once.
QStringList lines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        out << list->item(i)->text();
    }
    return out;
}

class RollartDialog : public ::testing::Test {
  protected:
    // Each test gets a database built by the sqlite3 tool from the competition and athlete scripts
    // in its scratch folder, with the setting pointing at it. The dialog already exists as a
    // member by then.
    void SetUp() override {
        database_ = folder_.file("judging.s3db");
        runSqlite(database_, std::string(kRollartCompetitionsSql) + kRollartAthletesSql);
        useDatabase(database_);
        list_ = dialog_.findChild<QListWidget*>("ListBox1Rollart");
        ASSERT_NE(list_, nullptr);
    }
    // The database setting is removed so the next test sees the default path.
    void TearDown() override { programSettings()->remove(kRollartDatabaseSetting); }
    static void useDatabase(const std::string& path) {
        programSettings()->setValue(kRollartDatabaseSetting, QString::fromStdString(path));
    }
    QPushButton* connectButton() const { return dialog_.findChild<QPushButton*>("Bttn0Connect"); }
    void connectDatabase() { connectButton()->click(); }

    ScratchFolder folder_;
    std::string database_;
    TScriptedUiServices ui_;
    TFormRollartSync dialog_;
    QListWidget* list_ = nullptr;
};

}  // namespace

TEST_F(RollartDialog, ConnectListsTheCompetitionsInIdOrderOnceEach) {
    // Connecting twice must not double the entries: the list still holds five, one per
    // competition.
    connectDatabase();
    connectDatabase();
    EXPECT_TRUE(ui_.shown().empty());
    const QStringList shown = lines(list_);
    ASSERT_EQ(shown.size(), 5);
    // Entries are padded to fixed-width columns.
    EXPECT_EQ(shown[0], "0001 Jeunesse Hommes          Lyon                 02");
    EXPECT_TRUE(shown[1].startsWith(QString::fromUtf8("0002 Kür Damen"))) << shown[1].toStdString();
    EXPECT_EQ(shown[2], "0003 Senior Ladies            Calais               03");
    // Ordered by id, so 12345 comes last.
    EXPECT_TRUE(shown[4].startsWith("12345 ")) << shown[4].toStdString();
}

TEST_F(RollartDialog, AMissingDatabaseIsReportedAndTheListStays) {
    connectDatabase();
    const QStringList before = lines(list_);
    ASSERT_FALSE(before.isEmpty());
    // A path in the scratch folder that was never made.
    const std::string missing = folder_.file("nothing-here.s3db");
    useDatabase(missing);
    connectDatabase();
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "Error");
    EXPECT_EQ(ui_.shown()[0].text, "Can not open rollart database!");
    // The list from the first connect stays after the failure.
    EXPECT_EQ(lines(list_), before);
    EXPECT_FALSE(std::filesystem::exists(missing)) << "another system's file is never created";
}

// A database that never ends: the read gives up with the error, and while it waits the window keeps
// answering (what was posted to it is handled before the read ends), shows the wait cursor and does not
// take a second Connect.
TEST_F(RollartDialog, AReadThatNeverEndsFailsWhileTheWindowKeepsAnswering) {
    connectDatabase();
    const QStringList before = lines(list_);
    ASSERT_FALSE(before.isEmpty());
    const std::string endless = folder_.file("endless.s3db");
    runSqlite(endless, std::string(kEndlessCompetitionsSql) + kRollartAthletesSql);
    useDatabase(endless);
    // For as long as shortWait lives, reads give up after 300 ms and keep the default row limit.
    const ScopedReadLimits shortWait({std::chrono::milliseconds(300), RollartReadLimits{}.rows});

    bool handledWhileReading = false;
    bool connectOffWhileReading = false;
    bool waitCursorWhileReading = false;
    // Posted before Connect with no event handling after it, so it can run only while the read is
    // still waiting. It records what the window shows then.
    QTimer::singleShot(0, &dialog_, [&] {
        handledWhileReading = true;
        connectOffWhileReading = !connectButton()->isEnabled();
        waitCursorWhileReading = QApplication::overrideCursor() != nullptr &&
                                 QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    connectDatabase();

    EXPECT_TRUE(handledWhileReading);
    EXPECT_TRUE(connectOffWhileReading);
    EXPECT_TRUE(waitCursorWhileReading);
    // After the failed read, the button is enabled again and the override cursor is removed.
    EXPECT_TRUE(connectButton()->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "Error");
    EXPECT_EQ(ui_.shown()[0].text, "Can not open rollart database!");
    EXPECT_EQ(lines(list_), before);
}

TEST_F(RollartDialog, TheDefaultDatabaseIsInTheHomeFolder) {
    // An absent setting and an empty one both fall back to the same path under the test home
    // folder.
    programSettings()->remove(kRollartDatabaseSetting);
    EXPECT_EQ(TFormRollartSync::databasePath().toStdString(),
              (qtTestHome() / "RollartSystem" / "rolljudge2022.s3db").string());
    programSettings()->setValue(kRollartDatabaseSetting, "");
    EXPECT_EQ(TFormRollartSync::databasePath().toStdString(),
              (qtTestHome() / "RollartSystem" / "rolljudge2022.s3db").string());
}

TEST_F(RollartDialog, TheSynchronisationCommandsStayDisabledAndTheListIsKeptBetweenShowings) {
    for (const char* name : {"Bttn1SyncSRCompetitor", "Bttn2SyncRSCompetitor", "Bttn3SyncSRSkatingOrderShort",
                             "Bttn4SyncSRSkatingOrderLong"}) {
        EXPECT_FALSE(dialog_.findChild<QPushButton*>(name)->isEnabled()) << name;
    }
    // The first showing connects and cancels; the second only counts the list, which must still
    // hold the five entries.
    ui_.answerModal([this](QDialog&) {
        connectDatabase();
        return mrCancel;
    });
    ui_.showModal(dialog_);
    int seen = -1;
    ui_.answerModal([&](QDialog&) {
        seen = list_->count();
        return mrCancel;
    });
    ui_.showModal(dialog_);
    EXPECT_EQ(seen, 5);
}
