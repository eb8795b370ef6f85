// The backup dialog: moving competitions between the lists, and OK writing the archive.
#include "app/backupdialog.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <fstream>

#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/competition/tests/competition_fixture.h"
#include "platform/sys/process.h"
#include "ui/scripteduiservices.h"

namespace {

// Collects the rows' texts in display order.
QStringList texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        out << list->item(i)->text();
    }
    return out;
}

class BackupDialog : public ::testing::Test {
  protected:
    // Writes three competitions, DATA001B.ROL to DATA003B.ROL, under the championship "Cup/2026",
    // makes their folder the championship home, and only then calls FormShow so that the source
    // list is filled from that folder.
    void SetUp() override {
        const char* names[] = {"A Men", "B Ladies", "C Pairs"};
        for (int i = 0; i < 3; ++i) {
            const std::string path = folder_.file("DATA00" + std::to_string(i + 1) + "B.ROL");
            ASSERT_TRUE(createCompetitionFile(path.c_str(), "Cup/2026", "Town", "May", names[i], i + 1,
                                              CK_Single, 6));
        }
        getChampionship()->setChampHome(folder_.path().c_str());
        dialog_.FormShow();
        src_ = dialog_.findChild<QListWidget*>("SrcList");
        dst_ = dialog_.findChild<QListWidget*>("DstList");
    }
    // Clears the old selection first, so that only the given rows move on the next include.
    void select(QListWidget* list, std::initializer_list<int> rows) {
        list->clearSelection();
        for (int row : rows) {
            list->item(row)->setSelected(true);
        }
    }

    TempFolder folder_;
    TFrmDlgBackup dialog_;
    QListWidget* src_ = nullptr;
    QListWidget* dst_ = nullptr;
};

}  // namespace

// The second include also uses row 1, because after the first move row 1 of the source list holds
// "C Pairs".
TEST_F(BackupDialog, MovingCompetitionsBetweenTheLists) {
    ASSERT_EQ(texts(src_), QStringList({"A Men", "B Ladies", "C Pairs"}));
    select(src_, {1});
    dialog_.IncludeBtnClick();
    select(src_, {1});  // "C Pairs" now
    dialog_.IncludeBtnClick();
    EXPECT_EQ(texts(dst_), QStringList({"B Ladies", "C Pairs"})) << "one at a time keeps the click order";
    dialog_.ExcAllBtnClick();
    select(src_, {1, 2});
    dialog_.IncludeBtnClick();
    // When several rows move at once they are appended in reverse, so the bottom selected row
    // comes first.
    EXPECT_EQ(texts(dst_), QStringList({"C Pairs", "B Ladies"})) << "several at once arrive last first";
    dialog_.IncAllBtnClick();
    // Once every competition is included, the include buttons are disabled and the exclude buttons
    // enabled.
    EXPECT_EQ(src_->count(), 0);
    EXPECT_FALSE(dialog_.findChild<QPushButton*>("IncludeBtn")->isEnabled());
    EXPECT_FALSE(dialog_.findChild<QPushButton*>("IncAllBtn")->isEnabled());
    EXPECT_TRUE(dialog_.findChild<QPushButton*>("ExcludeBtn")->isEnabled());
    EXPECT_TRUE(dialog_.findChild<QPushButton*>("ExAllBtn")->isEnabled());
}

// Includes "A Men" and answers the save-file dialog with "safe", so the archive is written to
// "safe.zip" through the suffix rule.
TEST_F(BackupDialog, OkWritesTheArchiveAndSaysSo) {
    TScriptedUiServices ui;
    select(src_, {0});
    dialog_.IncludeBtnClick();
    const std::string archive = folder_.file("safe");
    ui.answerFile(QString::fromStdString(archive));
    dialog_.OKBtnClick();
    const auto dialogs = ui.shownOf(TScriptedUiServices::Kind::SaveFile);
    ASSERT_EQ(dialogs.size(), 1u);
    // The slash in "Cup/2026" becomes an underscore in the offered file name.
    EXPECT_EQ(dialogs[0].request.fileName, "Cup_2026.zip") << "a championship name never names a folder";
    const auto boxes = ui.shownOf(TScriptedUiServices::Kind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Backup success!");
    int status = -1;
    // The archive must pass unzip's integrity test with status 0.
    ASSERT_TRUE(RunAndWait({"unzip", "-tq", archive + ".zip"}, status));
    EXPECT_EQ(status, 0);

    // A target that is no archive is refused and left alone.
    ui.clear();
    const std::string notes = folder_.file("notes.zip");
    { std::ofstream(notes) << "notes"; }
    // FormShow is called again to fill the lists for the second run; the scripted answer picks an
    // existing file that is not an archive.
    dialog_.FormShow();
    ui.answerFile(QString::fromStdString(notes));
    dialog_.OKBtnClick();
    ASSERT_EQ(ui.shownOf(TScriptedUiServices::Kind::Message).size(), 1u);
    EXPECT_EQ(ui.shownOf(TScriptedUiServices::Kind::Message)[0].text, "Backup ended with errors!");
    EXPECT_EQ(ui.shownOf(TScriptedUiServices::Kind::Message)[0].caption, "Error");
}
