/*
 * Gives each main-window test a fresh temporary folder as the championship home, with every form
 * created and shown, the menu mapping in place and a test page ready. The built-in tables load
 * only once per process. Helpers write competition files into that folder, open them through the
 * Open Competition command while a script answers the selection dialog, and read back competitions
 * and tree captions. TearDown clears the state that the championship, the remote controller, the
 * tree model and the form registry keep between tests, then deletes the folder.
 */
#include "mainwindow_fixture.h"

#include <cstdlib>
#include <filesystem>

#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "app/createforms.h"
#include "app/formregistry.h"
#include "app/selcompetition.h"
#include "app/startup.h"
#include "link/model/remotecontroller.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "ui/treeviewmodel.h"

void MainWindowTest::SetUp() {
    // The static flag outlives each fixture object, so the tables load for the first test only and
    // later tests reuse them.
    static bool tablesLoaded = false;
    if (!tablesLoaded) {
        LoadBuiltInTables();
        tablesLoaded = true;
    }
    // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the created
    // folder's path; the ASSERT ends SetUp if creation fails.
    std::string pattern = (std::filesystem::temp_directory_path() / "scorvane-main-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    getChampionship()->setChampHome(folder_.c_str());
    main_ = CreateForms();
    main_->createMenuMapping();
    main_->show();
    page_ = std::make_unique<TDataPage>("FormTestPage");
}

void MainWindowTest::TearDown() {
    _Championship* champ = getChampionship();
    // Always removes index 0 until none are left, because each removal moves the remaining
    // competitions down.
    while (champ->getCompetitionCount() > 0) {
        _Competition* comp = nullptr;
        champ->getCompetition(0, &comp);
        champ->removeCompetition(comp);
    }
    champ->clearRemoteMarksEvent();
    getModelRemoteCtrl()->setConnected(false);
    // The tree model holds pointers to pages and handlers, and it is cleared while the forms and
    // the test page still exist.
    getTreeViewModel().reset();
    getForms().destroyAll();
    page_.reset();
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string MainWindowTest::makeCompetition(int number, const char* name, int kind) {
    char fileName[64];
    // %03d pads to three digits, so number 7 gives DATA007B.ROL.
    std::snprintf(fileName, sizeof fileName, "DATA%03dB.ROL", number);
    const std::string path = folder_ + "/" + fileName;
    // EXPECT rather than ASSERT: the path is returned even when creation fails, so the test
    // carries on.
    EXPECT_TRUE(createCompetitionFile(path.c_str(), "Championship", "Venue", "Date", name, number, kind, 6));
    return path;
}

void MainWindowTest::open(const std::string& path) {
    // The script is queued before the command runs because the command opens the dialog modally,
    // and the scripted services answer it with this script; only the file name is matched.
    ui_.answerModal(ChooseCompetitionFile(std::filesystem::path(path).filename().string()));
    command("OpenCompetition1")->trigger();
}

TScriptedUiServices::ModalScript ChooseCompetitionFile(const std::string& fileName) {
    return [fileName](QDialog& dialog) {
        auto& select = dynamic_cast<TFormSelCompetition&>(dialog);
        // Resets the result so a result left from an earlier showing cannot reach the answer
        // returned below.
        select.setResult(mrNone);
        select.show();  // fills the grid from the folder
        QTableWidget* grid = select.StringGrid1;
        // Column 2 holds the file names; the first matching row wins, and with no match the result
        // stays mrNone.
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QTableWidgetItem* cell = grid->item(row, 2);
            if (cell != nullptr && cell->text().toStdString() == fileName) {
                grid->setCurrentCell(row, 0);
                select.StringGrid1Click();  // what the operator's click on the row does
                select.BitBtnOk->click();
                break;
            }
        }
        dialog.hide();
        // Any result other than mrOk, including mrNone when no row matched, is reported as
        // mrCancel.
        return dialog.result() == mrOk ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
    };
}

_Competition* MainWindowTest::competition(int index) const {
    _Competition* comp = nullptr;
    // comp starts as null, so the caller gets null if getCompetition writes nothing.
    getChampionship()->getCompetition(index, &comp);
    return comp;
}

void MainWindowTest::mapTestPage(int id) {
    // The fixture's own handler is registered by address, so a test can read its counters after
    // navigating.
    getTreeViewModel().insert(id, page_.get(), &handler_);
}

QStringList MainWindowTest::topLevelCaptions() const {
    QStringList captions;
    // Only the children of the first top-level item are collected; an empty tree gives an empty
    // list.
    QTreeWidgetItem* root = tree()->topLevelItem(0);
    for (int i = 0; root != nullptr && i < root->childCount(); ++i) {
        captions << root->child(i)->text(0);
    }
    return captions;
}
