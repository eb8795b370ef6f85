// The main window's commands over a real championship folder: page commands through the node's
// handler, the competition commands with their questions, saves and refreshes.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QAction>
#include <QPushButton>
#include <QTableWidget>

#include "app/formregistry.h"
#include "app/mainwindow/formapplication.h"
#include "forms/competitorpicker.h"
#include "mainwindow_fixture.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/records/types.h"
#include "model/scoring/calcutil.h"
#include "platform/text/fixedfield.h"
#include "ui/treeviewmodel.h"

namespace {

using Kind = TScriptedUiServices::Kind;
const QString kDiscardQuestion =
    "Data has been changed and not yet saved!\rDiscard all changes you have been made so far?";

// Holds the texts written into one competitor record. The partner is left empty for singles.
struct Entry {
    const char* name;
    const char* partner;
    const char* nation;
};

// Puts the competitors into the competition and its file.
void addCompetitors(_Competition* comp, const std::vector<Entry>& entries) {
    // Writes straight into the competition's records: the competitor count, narrowed to int16,
    // then the name, partner and nation of the first entries.size() records. It then saves, and a
    // save that does not return 0 fails the test.
    tsKda* kda = nullptr;
    tsTeilnehmer* tene = nullptr;
    comp->getKDA(&kda);
    comp->getCompetitorList(&tene);
    kda->CompetitorCount = static_cast<int16>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        writeField(tene[i].Names[0], entries[i].name);
        writeField(tene[i].Names[1], entries[i].partner);
        writeField(tene[i].Nations[0], entries[i].nation);
    }
    ASSERT_EQ(comp->save(), 0);
}

// The competition as its file holds it.
struct Stored {
    // Loads a second _Competition from the path, so the test can compare what the file holds with
    // the window's copy in memory. A failed load is reported, but the object is still built.
    explicit Stored(const std::string& path) {
        comp.setCompFileName(path.c_str());
        EXPECT_EQ(comp.load(), 0);
        comp.getKDA(&kda);
        comp.getCompetitorList(&tene);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // Lists the first name of each of the first CompetitorCount records.
        for (int i = 0; i < kda->CompetitorCount; ++i) {
            out.push_back(readField(tene[i].Names[0]));
        }
        return out;
    }
    _Competition comp;
    tsKda* kda = nullptr;
    tsTeilnehmer* tene = nullptr;
};

// The picker's answer: competitor n (1-based) with OK.
TScriptedUiServices::ModalScript pick(int n) {
    // The script selects row n - 1 of StringGrid1, runs the OK handler and returns mrOk. A dialog
    // that is not a TFormSelectCompetitor makes the reference cast throw std::bad_cast.
    return [n](QDialog& dialog) {
        auto& picker = dynamic_cast<TFormSelectCompetitor&>(dialog);
        picker.findChild<QTableWidget*>("StringGrid1")->setCurrentCell(n - 1, 0);
        picker.BitBtnOkClick();
        return static_cast<int>(mrOk);
    };
}

using Strings = std::vector<std::string>;

// Answers every query of the page commands with one value; the export may fail.
struct ExportingHandler : TRecordingHandler {
    // Keeps each path it is asked to export to. With fail set, it throws instead, and the window
    // is expected to show the exception's text in an Error box.
    std::vector<std::string> exported;
    bool fail = false;
    bool canExport() override { return true; }
    void doExport(const std::string& path) override {
        if (fail) {
            throw std::runtime_error("Cannot save \"" + path + "\": disk full");
        }
        exported.push_back(path);
    }
};

class MainCommandsTest : public MainWindowTest {
  protected:
    // One competition open with its page on node 4, the handler counting the refreshes.
    _Competition* openWith(int kind, const std::vector<Entry>& entries) {
        // The slash in the name tests how the export turns the name into a file name.
        path_ = makeCompetition(1, "Juniors/Youth", kind);
        open(path_);
        _Competition* comp = competition(0);
        addCompetitors(comp, entries);
        mapTestPage(4);
        main_->findTreeNode(4);
        // Clearing here leaves only what the command under test shows in messages().
        ui_.clear();
        return comp;
    }
    std::vector<TScriptedUiServices::Shown> messages() const { return ui_.shownOf(Kind::Message); }
    std::string path_;
};

const std::vector<Entry> kFourNations = {
    {"Anna", "", "GER"}, {"Berta", "", "AUT"}, {"Clara", "", "GER"}, {"Dora", "", "ITA"}};

TEST_F(MainCommandsTest, PageCommandsGoToTheSelectedNodesHandler) {
    // Print starts disabled; enabled here to see what it does without a selected node.
    command("Print1")->setEnabled(true);
    command("Print1")->trigger();  // no node selected yet
    ASSERT_EQ(messages().size(), 1u);
    // With no node selected, Print reports the missing node in an Error box.
    EXPECT_EQ(messages()[0].text, "DoPrint: Don't know with node to process???");
    EXPECT_EQ(messages()[0].caption, "Error");

    openWith(CK_Single, kFourNations);
    command("ToolBtnClpCopy")->trigger();  // the test handler can copy
    EXPECT_EQ(main_->statusText(), "Copy to clipboard done");
    EXPECT_TRUE(messages().empty());

    // Import and Seek each show one Warning box, and the box's text is also put on the status bar.
    // The loop ends on Seek, so its text is the one left on the status bar.
    for (QAction* command : {command("Import1"), command("ToolBtnSeek")}) {
        ui_.clear();
        command->setEnabled(true);
        command->trigger();
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].caption, "Warning");
        EXPECT_EQ(main_->statusText(), messages()[0].text);
    }
    EXPECT_EQ(main_->statusText(), "Seek is not supported");

    main_->findTreeNode(62);  // a group node: no handler
    ui_.clear();
    command("Print1")->setEnabled(true);
    command("Print1")->trigger();
    // With the group node selected, Print only sets the status text.
    EXPECT_EQ(main_->statusText(), "Printing is not supported");
}

TEST_F(MainCommandsTest, ExportAsksForAFileNamedAfterTheCompetitionAndReportsAFailure) {
    ExportingHandler exporter;
    // Without a competition: no dialog, yet "Export".
    getTreeViewModel().insert(1, page_.get(), &exporter);
    main_->findTreeNode(1);
    command("Export1")->trigger();
    EXPECT_TRUE(ui_.shownOf(Kind::SaveFile).empty());
    EXPECT_TRUE(exporter.exported.empty());
    EXPECT_EQ(main_->statusText(), "Export");

    openWith(CK_Single, kFourNations);
    getTreeViewModel().insert(4, page_.get(), &exporter);
    ui_.answerFile(QString::fromStdString(folder_ + "/out.xls"));
    command("Export1")->trigger();
    ASSERT_EQ(ui_.shownOf(Kind::SaveFile).size(), 1u);
    EXPECT_EQ(ui_.shownOf(Kind::SaveFile)[0].caption, "Export of Juniors/Youth as XLS File");
    // The proposed name is the competition's name with "/" turned into "_", followed by " -
    // Filename.xls": "Juniors/Youth" becomes "Juniors_Youth - Filename.xls".
    EXPECT_EQ(ui_.shownOf(Kind::SaveFile)[0].text,
              "Juniors_Youth - Filename.xls");  // no folder from the name
    EXPECT_EQ(exporter.exported, Strings({folder_ + "/out.xls"}));

    // When the handler throws, the Error box shows the exception's text unchanged.
    exporter.fail = true;
    ui_.answerFile(QString::fromStdString(folder_ + "/out.xls"));
    command("Export1")->trigger();
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back().caption, "Error");
    EXPECT_EQ(messages().back().text,
              QString::fromStdString("Cannot save \"" + folder_ + "/out.xls\": disk full"));
}

TEST_F(MainCommandsTest, DiplomasExportWritesAWorkbookOnlyWithACompetition) {
    // With no competition open, the command only says so.
    command("ExportasXLSforDiplomes1")->trigger();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Export as XLS for Diplomes: No Competition has been loaded!");

    openWith(CK_Single, kFourNations);
    const std::string target = folder_ + "/diplomas.xls";
    ui_.answerFile(QString::fromStdString(target));
    command("ExportasXLSforDiplomes1")->trigger();
    ASSERT_EQ(ui_.shownOf(Kind::SaveFile).size(), 1u);
    EXPECT_EQ(ui_.shownOf(Kind::SaveFile)[0].caption, "Export Result of Juniors/Youth as XLS File");
    EXPECT_EQ(ui_.shownOf(Kind::SaveFile)[0].text, "Diplomes.xls");
    std::ifstream file(target, std::ios::binary);
    char magic[4] = {};
    file.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "\xD0\xCF\x11\xE0");  // a compound document

    // A path inside a folder that does not exist makes the write fail, and the Error box names the
    // path.
    ui_.answerFile(QString::fromStdString(folder_ + "/missing/diplomas.xls"));
    command("ExportasXLSforDiplomes1")->trigger();
    EXPECT_EQ(messages().back().caption, "Error");
    EXPECT_TRUE(messages().back().text.contains("missing/diplomas.xls"));
}

TEST_F(MainCommandsTest, SortByNationSavesRefreshesAndIsRefusedWithASkatingOrder) {
    _Competition* comp = openWith(CK_Single, kFourNations);
    const int before = handler_.before;
    command("SortbyNation1")->trigger();
    // The sort is by nation code: AUT first, then GER keeping entry order (Anna before Clara),
    // then ITA. The file holds the new order as soon as the command ends.
    EXPECT_EQ(Stored(path_).names(), Strings({"Berta", "Anna", "Clara", "Dora"}));
    EXPECT_EQ(handler_.before, before + 1);  // the open page shows the new order

    tsKda* kda = nullptr;
    comp->getKDA(&kda);
    // One skating order entry in an active long part makes the command refuse, and the file keeps
    // the earlier order.
    kda->PartFlags[PART_LONG] = 1;
    kda->SkatingOrder[PART_LONG][0] = 4;
    command("SortbyNation1")->trigger();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Sorting is only allowed when there has no skating order been entered!");
    EXPECT_EQ(messages()[0].caption, "Error");
    EXPECT_EQ(Stored(path_).names(), Strings({"Berta", "Anna", "Clara", "Dora"}));
}

TEST_F(MainCommandsTest, RefreshingCommandsAskBeforeUnsavedEditsGo) {
    _Competition* comp = openWith(CK_Single, kFourNations);
    const int before = handler_.before;
    QAction* refreshing[] = {command("SortbyNation1"),
                             command("ClearJury1"),
                             command("ClearAllMarks1"),
                             command("ClearSkatingOrder1"),
                             command("CalculateResults1"),
                             command("DeleteCompetitor1"),
                             command("TakeCompetitorback1"),
                             command("SetCompetitionRelation1"),
                             command("DisplayTechnicalDetailsonCompetitorReport1")};
    // For each command, changes are disallowed and No is queued. The only thing shown is the
    // discard question.
    for (QAction* command : refreshing) {
        SCOPED_TRACE(command->objectName().toStdString());
        comp->setAllowChange(0);
        ui_.clear();
        ui_.answer(mrNo);
        command->trigger();
        ASSERT_EQ(ui_.shown().size(), 1u);  // the question and nothing else
        EXPECT_EQ(ui_.shown()[0].text, kDiscardQuestion);
    }
    // After all the No answers, nothing was saved, refreshed or discarded, and the checkable
    // option is neither checked nor changed.
    EXPECT_EQ(Stored(path_).names(), Strings({"Anna", "Berta", "Clara", "Dora"}));
    EXPECT_EQ(handler_.before, before);
    EXPECT_EQ(handler_.discards, 0);
    EXPECT_FALSE(command("DisplayTechnicalDetailsonCompetitorReport1")->isChecked());
    EXPECT_EQ(getDisplayTechnicalDetailsOnCompetitorReport(), 0);

    // Yes on the option toggle discards the edits, refreshes the page once and sets the option to
    // 1. The next trigger sets it back to 0.
    ui_.answer(mrYes);
    command("DisplayTechnicalDetailsonCompetitorReport1")->trigger();
    EXPECT_EQ(handler_.discards, 1);
    EXPECT_EQ(handler_.before, before + 1);
    EXPECT_EQ(getDisplayTechnicalDetailsOnCompetitorReport(), 1);
    command("DisplayTechnicalDetailsonCompetitorReport1")->trigger();
    EXPECT_EQ(getDisplayTechnicalDetailsOnCompetitorReport(), 0);
}

TEST_F(MainCommandsTest, AFailedSaveNamesTheFile) {
    openWith(CK_Single, kFourNations);
    // The file's place taken by a folder: the save cannot write.
    std::filesystem::remove(path_);
    std::filesystem::create_directory(path_);
    command("SortbyNation1")->trigger();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].caption, "Error");
    // The Error box's text contains the path that could not be written.
    EXPECT_TRUE(messages()[0].text.contains(QString::fromStdString(path_)));
}

TEST_F(MainCommandsTest, TransferSetsThePartFlagsInTheFile) {
    _Competition* comp = openWith(CK_Single, kFourNations);
    // With no skating order present, the command only says so.
    command("ransferSkatingOrder1")->trigger();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "No skating order is present!");

    tsKda* kda = nullptr;
    comp->getKDA(&kda);
    kda->PartFlags[PART_COMPULSORY] = 0;
    kda->PartFlags[PART_LONG] = 1;
    kda->SkatingOrder[PART_LONG][0] = 3;
    kda->SkatingOrder[PART_LONG][1] = 1;
    kda->SkatingOrder[PART_COMPULSORY][0] = 2;  // no compulsory part: ignored
    const int before = handler_.before;
    command("ransferSkatingOrder1")->trigger();
    Stored stored(path_);
    std::string flags;
    // Builds two digits per competitor, the compulsory flag then the long flag. The long order
    // lists competitors 3 and 1, which are 1-based, so records 2 and 0 read "01" and the others
    // read "00".
    for (int i = 0; i < 4; ++i) {
        flags += std::to_string(stored.tene[i].PartFlags[PART_COMPULSORY]) +
                 std::to_string(stored.tene[i].PartFlags[PART_LONG]) + " ";
    }
    EXPECT_EQ(flags, "01 00 01 00 ");
    EXPECT_EQ(handler_.before, before + 1);
}

TEST_F(MainCommandsTest, CallBackThroughThePicker) {
    struct Case {
        bool flagBefore;
        int answer;
        bool flagAfter;
        bool refreshed;
    };
    // Yes sets the called-back flag, No clears it, and Cancel leaves it as it was. The page is
    // refreshed only when the flag actually changes: from set, No clears it and refreshes, while
    // Yes keeps it set without a refresh.
    const Case cases[] = {
        {false, mrYes, true, true}, {false, mrNo, false, false}, {false, mrCancel, false, false},
        {true, mrYes, true, false}, {true, mrNo, false, true},   {true, mrCancel, true, false},
    };
    _Competition* comp = openWith(CK_Single, kFourNations);
    tsTeilnehmer* tene = nullptr;
    comp->getCompetitorList(&tene);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flagBefore) + " " + std::to_string(c.answer));
        // Record 1 is the competitor chosen by pick(2). The flag is saved first so that each case
        // starts from the file.
        tene[1].CalledBack[PART_COMPULSORY] = c.flagBefore ? 1 : 0;
        ASSERT_EQ(comp->save(), 0);
        const int before = handler_.before;
        ui_.answerModal(pick(2));
        ui_.answer(c.answer);
        ui_.answer(mrOk);  // the confirmation after a change
        command("TakeCompetitorback1")->trigger();
        EXPECT_EQ(Stored(path_).tene[1].CalledBack[PART_COMPULSORY] != 0, c.flagAfter);
        EXPECT_EQ(handler_.before, before + (c.refreshed ? 1 : 0));
        ui_.clear();
    }
}

TEST_F(MainCommandsTest, DeleteCompetitorAsksWithTheNamesOfThePair) {
    openWith(CK_Pairs, {{"Anna", "Bert", "GER"}, {"Cleo", "Dirk", "AUT"}});
    ui_.answerModal(pick(2));
    ui_.answer(mrNo);
    command("DeleteCompetitor1")->trigger();
    ASSERT_EQ(messages().size(), 1u);
    // For a pairs competition, the question names the competitor as name / partner.
    EXPECT_EQ(messages()[0].text, "Should the competitor Cleo / Dirk be deleted?");
    EXPECT_EQ(messages()[0].caption, "Delete Competitor");
    // No leaves both competitors in the file.
    EXPECT_EQ(Stored(path_).names(), Strings({"Anna", "Cleo"}));

    ui_.clear();
    ui_.answerModal(pick(1));
    ui_.answer(mrYes);
    command("DeleteCompetitor1")->trigger();
    ASSERT_EQ(messages().size(), 2u);
    // Yes shows a confirmation after the question, so two messages are recorded, and the file
    // keeps only Cleo.
    EXPECT_EQ(messages()[1].text, "Competitor Anna / Bert has been deleted!");
    EXPECT_EQ(Stored(path_).names(), Strings({"Cleo"}));

    ui_.clear();
    ui_.answer(mrCancel);  // the picker cancelled: no question
    command("DeleteCompetitor1")->trigger();
    EXPECT_TRUE(messages().empty());
}

// A deletion the file does not take is not kept: memory stays as the file is, and the box names the file.
TEST_F(MainCommandsTest, ADeletionThatCannotBeSavedIsTakenBack) {
    _Competition* comp = openWith(CK_Single, {{"Anna", "", "GER"}, {"Cleo", "", "AUT"}});
    std::filesystem::remove(path_);
    std::filesystem::create_directory(path_);  // the next save cannot write the file
    ui_.answerModal(pick(1));
    ui_.answer(mrYes);
    ui_.answer(mrOk);  // the error box
    command("DeleteCompetitor1")->trigger();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].caption, "Error");
    EXPECT_TRUE(messages()[1].text.startsWith(
        QString::fromStdString("The competition could not be saved to " + path_)))
        << messages()[1].text.toStdString();
    tsKda* kda = nullptr;
    tsTeilnehmer* tene = nullptr;
    comp->getKDA(&kda);
    comp->getCompetitorList(&tene);
    // In memory, the count from calcCompetitorCount is still 2 with Anna first, just as in the
    // file before the attempt.
    ASSERT_EQ(calcCompetitorCount(kda), 2);
    EXPECT_EQ(readField(tene[0].Names[0]), "Anna");
    // Removes the folder that was put where the file was.
    std::filesystem::remove(path_);
}

TEST_F(MainCommandsTest, DeleteCompetitorOfASinglesCompetitionNamesOne) {
    // In a singles competition the partner field is ignored, even when it holds text.
    openWith(CK_Single, {{"Anna", "stale partner", "GER"}});
    ui_.answerModal(pick(1));
    // No answer to the question is queued here; the test reads only the question's text.
    command("DeleteCompetitor1")->trigger();
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages()[0].text, "Should the competitor Anna be deleted?");
}

TEST_F(MainCommandsTest, ClearingCommandsAndWhatReachesTheFile) {
    _Competition* comp = openWith(CK_Single, kFourNations);
    tsKda* kda = nullptr;
    comp->getKDA(&kda);
    kda->SkatingOrder[PART_COMPULSORY][0] = 2;
    kda->JudgeCount = 3;
    writeField(kda->Judges[0].Name, "Judge One");
    ASSERT_EQ(comp->save(), 0);

    // Clearing the skating order changes only the competition in memory.
    command("ClearSkatingOrder1")->trigger();
    EXPECT_FALSE(comp->hasSkatingOrder());
    EXPECT_EQ(Stored(path_).kda->SkatingOrder[PART_COMPULSORY][0], 2);  // until the next save

    // Clearing the jury saves the competition. That writes zero judges and an empty first judge
    // name, and the skating order cleared earlier goes into the file with them.
    command("ClearJury1")->trigger();
    Stored stored(path_);
    EXPECT_EQ(stored.kda->JudgeCount, 0);
    EXPECT_EQ(readField(stored.kda->Judges[0].Name), "");
    EXPECT_EQ(stored.kda->SkatingOrder[PART_COMPULSORY][0], 0);  // went with the jury's save

    // Remove from result only tells that it is not offered.
    ui_.answer(mrOk);
    command("RemoveCompetitorfromResult1")->trigger();
    ASSERT_EQ(messages().size(), 1u);
    // The caption is checked exactly as it is spelled. No competitor is removed from the file.
    EXPECT_EQ(messages()[0].caption, "Remove Competitior from Result");
    EXPECT_EQ(Stored(path_).names(), Strings({"Anna", "Berta", "Clara", "Dora"}));
}

TEST_F(MainCommandsTest, BackupAndLongClubNames) {
    // Backup opens FrmDlgBackup modally.
    command("Backup")->trigger();
    ASSERT_EQ(ui_.shownOf(Kind::Modal).size(), 1u);
    EXPECT_EQ(ui_.shownOf(Kind::Modal)[0].caption, "FrmDlgBackup");

    const byte was = getLongClubNames();
    // The option flips between 0 and 1, and the menu's check mark follows it. A second trigger
    // restores the value it had before.
    command("LongClubNames1")->trigger();
    EXPECT_EQ(getLongClubNames(), was ? 0 : 1);
    EXPECT_EQ(command("LongClubNames1")->isChecked(), getLongClubNames() != 0);
    command("LongClubNames1")->trigger();
    EXPECT_EQ(getLongClubNames(), was);
}

}  // namespace

namespace {

TEST_F(MainCommandsTest, SeekOnAMarkInputPageOnlyReports) {
    _Competition* comp = openWith(CK_Single, kFourNations);
    tsKda* kda = nullptr;
    comp->getKDA(&kda);
    // Marks can be entered: a part with a skating order and a jury.
    kda->PartFlags[PART_SHORT] = 1;
    kda->JudgeCount = 3;
    // Positions 0 to 3 of the short part get competitors 1 to 4 in entry order.
    for (int16 position = 0; position < 4; ++position) {
        kda->SkatingOrder[PART_SHORT][position] = static_cast<int16>(position + 1);
    }
    ASSERT_EQ(comp->save(), 0);
    main_->createMenuMapping();  // the program's own pages on every node
    main_->findTreeNode(56);     // short programme marks
    ASSERT_NE(main_->activeDataForm(), nullptr);
    ASSERT_EQ(main_->activeDataForm()->objectName(), "FormMarkInput");
    EXPECT_TRUE(command("ToolBtnSeek")->isEnabled());
    ui_.clear();
    // On the mark input page, Seek only sets the status text: no box is shown and the file's
    // competitors are unchanged.
    command("ToolBtnSeek")->trigger();
    EXPECT_EQ(main_->statusText(), "Seek");
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_EQ(Stored(path_).names(), Strings({"Anna", "Berta", "Clara", "Dora"}));
}

}  // namespace
