// The championship folder dialog and the competition selection dialog, alone and behind the main
// window's open commands.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>

#include "app/champfolderdialog.h"
#include "app/formregistry.h"
#include "app/selcompetition.h"
#include "mainwindow_fixture.h"
#include "model/competition/championship.h"
#include "model/records/types.h"

namespace fs = std::filesystem;

namespace {

using Kind = TScriptedUiServices::Kind;

// Fetches the registered selection dialog from the main window's forms instead of making one, so
// the open commands and these tests see the same instance.
class SelectionDialogTest : public MainWindowTest {
  protected:
    TFormSelCompetition& dialog() { return *getForms().get<TFormSelCompetition>("FormSelCompetition"); }
    // Shows the dialog as the modal show would and lets its queued work run.
    void showDialog() {
        // Resetting the result first means that any result checked afterwards comes from this
        // show.
        dialog().setResult(mrNone);
        dialog().show();
        QApplication::processEvents();
    }
    QString cell(int row, int column) {
        // A cell that was never filled has no item, and it reads as an empty string.
        const QTableWidgetItem* item = dialog().StringGrid1->item(row, column);
        return item != nullptr ? item->text() : QString();
    }
    QRect rowRect(int row) {
        // Clicks go to the centre of the name column's cell in the given row.
        return dialog().StringGrid1->visualItemRect(dialog().StringGrid1->item(row, 1));
    }
    std::string chosen() const {
        // The dialog leaves its choice in the championship, which is read back here through a
        // buffer of kPathSize bytes.
        char path[_Championship::kPathSize] = {};
        getChampionship()->getCompToSwitchOrLoad(path, sizeof path);
        return path;
    }
};

// OK stays disabled until a row is chosen; a click and OK, or a double-click alone, end the dialog
// with mrOk and leave the full path of the chosen file in the championship.
TEST_F(SelectionDialogTest, OneFileIsChosenByAClickAndOkOrByADoubleClick) {
    makeCompetition(1, "Free Skating Juniors", CK_Single);
    showDialog();
    TFormSelCompetition& d = dialog();
    EXPECT_EQ(d.windowTitle(), "Select Competition");
    ASSERT_EQ(d.StringGrid1->rowCount(), 1);
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_EQ(cell(0, 1), "Free Skating Juniors");
    EXPECT_EQ(cell(0, 2), "DATA001B.ROL");
    EXPECT_EQ(d.StringGrid1->model()->headerData(2, Qt::Horizontal).toString(), "Filename");
    EXPECT_EQ(d.EditChampionship->text(), "Championship");
    EXPECT_EQ(d.EditVenue->text(), "Venue");
    EXPECT_FALSE(d.BitBtnOk->isEnabled());

    QTest::mouseClick(d.StringGrid1->viewport(), Qt::LeftButton, {}, rowRect(0).center());
    EXPECT_TRUE(d.BitBtnOk->isEnabled());
    d.BitBtnOk->click();
    EXPECT_EQ(d.result(), mrOk);
    EXPECT_EQ(chosen(), folder_ + "/DATA001B.ROL");

    // A double-click chooses at once, though OK is still disabled.
    getChampionship()->setCompToSwitchOrLoad("");
    showDialog();
    ASSERT_FALSE(d.BitBtnOk->isEnabled());
    QTest::mousePress(d.StringGrid1->viewport(), Qt::LeftButton, {}, rowRect(0).center());
    QTest::mouseDClick(d.StringGrid1->viewport(), Qt::LeftButton, {}, rowRect(0).center());
    EXPECT_EQ(d.result(), mrOk);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(chosen(), folder_ + "/DATA001B.ROL");
}

// A home folder given with a trailing slash still gives a chosen path with a single slash, and
// each show reads the folder again, so a competition written between shows appears.
TEST_F(SelectionDialogTest, AFolderEndingInASlashGetsNoSecondOneAndNewFilesShowNextTime) {
    makeCompetition(1, "First", CK_Single);
    getChampionship()->setChampHome((folder_ + "/").c_str());
    showDialog();
    ASSERT_EQ(dialog().StringGrid1->rowCount(), 1);
    dialog().hide();

    makeCompetition(2, "Second", CK_Pairs);
    showDialog();
    ASSERT_EQ(dialog().StringGrid1->rowCount(), 2);
    EXPECT_EQ(cell(1, 0), "2");
    EXPECT_EQ(cell(1, 1), "Second");
    // Moving the current cell, as the keyboard does without any mouse click, is enough to enable
    // OK.
    dialog().StringGrid1->setCurrentCell(1, 0);  // the keyboard moves the row
    EXPECT_TRUE(dialog().BitBtnOk->isEnabled());
    dialog().BitBtnOk->click();
    EXPECT_EQ(chosen(), folder_ + "/DATA002B.ROL");
}

// The scripted modal answers mrCancel only when the dialog has closed itself with cancel after
// showing an empty folder; anything else answers mrOk, which makes the checks below fail.
TEST_F(SelectionDialogTest, AnEmptyFolderSaysSoAndTheCallerSeesCancel) {
    getChampionship()->setCompToSwitchOrLoad("unchanged");
    ui_.answerModal([this](QDialog& shown) {
        EXPECT_EQ(&shown, &dialog());
        showDialog();
        return shown.result() == mrCancel && !shown.isVisible() ? static_cast<int>(mrCancel)
                                                                : static_cast<int>(mrOk);
    });
    command("OpenCompetition1")->trigger();
    const auto boxes = ui_.shownOf(Kind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    // The message separates its lines with "\r".
    EXPECT_EQ(boxes[0].text,
              QString::fromStdString("The directory " + folder_ +
                                     "\rdoes not contain any competition data files at all!\rYou have to "
                                     "select another directory to proceed or\rcreate new competitions "
                                     "within this directory!"));
    EXPECT_EQ(boxes[0].caption, "Information");
    EXPECT_FALSE(dialog().StringGrid1->isEnabled());
    // Cancelling opens no tab and leaves the earlier choice untouched.
    EXPECT_EQ(tabs()->count(), 0);
    EXPECT_EQ(chosen(), "unchanged");
}

class FolderDialogTest : public MainWindowTest {
  protected:
    TFormChampFldrNewNew& dialog() { return *getForms().get<TFormChampFldrNewNew>("FormChampFldrNewNew"); }
    std::vector<TScriptedUiServices::Shown> messages() const { return ui_.shownOf(Kind::Message); }
};

// New needs a parent folder to be selected. It then tries "New Folder" and "New Folder (1)" to
// "(9)", ten names in all, makes the first that is free, selects it and moves focus to the tree.
TEST_F(FolderDialogTest, NewFolderTriesTenNamesAndSelectsTheOneMade) {
    TFormChampFldrNewNew& d = dialog();
    EXPECT_EQ(d.windowTitle(), "Select Championship Folder");
    d.StShellTreeView1->clearSelection();
    d.BitBtnNewClick();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Please select the parent folder first");

    d.goToPath(QString::fromStdString(folder_));
    EXPECT_EQ(d.getDirectory().toStdString(), folder_);
    d.show();
    d.BitBtnNew->setFocus();
    d.BitBtnNew->click();
    EXPECT_TRUE(fs::is_directory(folder_ + "/New Folder"));
    EXPECT_EQ(d.getDirectory().toStdString(), folder_ + "/New Folder");
    // Naming the new folder happens in the tree, so the keyboard goes there.
    EXPECT_EQ(d.focusWidget(), d.StShellTreeView1);
    d.hide();

    d.goToPath(QString::fromStdString(folder_));
    d.BitBtnNewClick();
    EXPECT_EQ(d.getDirectory().toStdString(), folder_ + "/New Folder (1)");

    // All ten names taken: nothing is made and the selection stays.
    for (int i = 2; i <= 9; ++i) {
        fs::create_directory(folder_ + "/New Folder (" + std::to_string(i) + ")");
    }
    d.goToPath(QString::fromStdString(folder_));
    d.BitBtnNewClick();
    EXPECT_EQ(d.getDirectory().toStdString(), folder_);
    EXPECT_FALSE(fs::exists(folder_ + "/New Folder (10)"));
}

// The dialog is made at start-up, when a new user's documents folder may not exist yet; its first
// show must still start there.
TEST_F(FolderDialogTest, TheFirstShowStartsInTheDocumentsFolderMadeAfterTheDialog) {
    // The documents variable points to a folder that does not exist yet; it is made only after the
    // dialog is constructed, and the variable is restored or removed afterwards so that later
    // tests see the old environment.
    const std::string documents = folder_ + "/Docs made later";
    const char* before = std::getenv("XDG_DOCUMENTS_DIR");
    const std::string saved = before != nullptr ? before : "";
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    {
        TFormChampFldrNewNew d;
        fs::create_directory(documents);
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(d.getDirectory().toStdString(), documents);
        d.goToPath(QString::fromStdString(folder_));
        d.hide();
        d.show();  // later shows keep where the operator left the tree
        EXPECT_EQ(d.getDirectory().toStdString(), folder_);
    }
    if (before != nullptr) {
        setenv("XDG_DOCUMENTS_DIR", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DOCUMENTS_DIR");
    }
}

// OK without a selection shows an error and leaves the result at mrAbort; Cancel, labelled
// "Abort", also gives mrAbort, never mrCancel.
TEST_F(FolderDialogTest, OkNeedsASelectionAndAbortIsNeverCancel) {
    TFormChampFldrNewNew& d = dialog();
    d.show();
    d.StShellTreeView1->clearSelection();
    d.BitBtnOk->click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "No folder has been selected");
    EXPECT_EQ(messages()[0].caption, "Error");
    EXPECT_EQ(d.result(), mrAbort);

    d.show();
    // The root is returned as "/", not emptied when trailing slashes are removed.
    d.goToPath("/");
    EXPECT_EQ(d.getDirectory(), "/");  // a root stays as it is
    d.BitBtnOk->click();
    EXPECT_EQ(d.result(), mrOk);

    d.show();
    d.BitBtnCancel->click();
    EXPECT_EQ(d.result(), mrAbort);
    EXPECT_EQ(d.BitBtnCancel->text(), "Abort");
}

// The competition is written into "other" by pointing folder_ there for a moment; home remains the
// fixture's folder until a folder is chosen.
TEST_F(FolderDialogTest, OpenChampionshipMakesTheChosenFolderHomeAndOffersItsCompetitions) {
    const std::string other = folder_ + "/other";
    fs::create_directory(other);
    const std::string home = folder_;
    folder_ = other;  // makeCompetition writes into the chosen folder
    makeCompetition(3, "Show Groups", CK_Show);
    folder_ = home;

    // Abort changes nothing. The command is offered only while no competition is open, so this comes
    // first.
    ui_.answer(mrAbort);
    command("OpenChampionship1")->trigger();
    ASSERT_EQ(ui_.shownOf(Kind::Modal).size(), 1u);
    EXPECT_EQ(ui_.shownOf(Kind::Modal)[0].caption, "FormChampFldrNewNew");
    EXPECT_EQ(std::string(getChampionship()->getChampHomePtr()), home);

    // The first modal, the folder dialog, is steered to "other" and accepted; the second, the
    // selection dialog, picks DATA003B.ROL.
    ui_.answerModal([&](QDialog&) {
        dialog().goToPath(QString::fromStdString(other));
        return static_cast<int>(mrOk);
    });
    ui_.answerModal(ChooseCompetitionFile("DATA003B.ROL"));
    command("OpenChampionship1")->trigger();
    EXPECT_EQ(std::string(getChampionship()->getChampHomePtr()), other);
    ASSERT_EQ(tabs()->count(), 1);
    // The window title shows the opened competition's name, and opening a championship is disabled
    // while a competition is open.
    EXPECT_EQ(main_->windowTitle(), "Scorvane  Show Groups");
    EXPECT_FALSE(command("OpenChampionship1")->isEnabled());
}

}  // namespace
