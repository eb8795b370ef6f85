// The set-up pages driven offscreen as an operator would: details, new competitions, components and
// relation, figure names.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <filesystem>
#include <string>

#include "forms/competition_page.h"
#include "forms/components_page.h"
#include "forms/fignames_page.h"
#include "forms/newcompetition_dialog.h"
#include "forms/relation_dialog.h"
#include "model/competition/championship.h"
#include "model/competition/tests/competition_fixture.h"
#include "model/file/driver.h"
#include "model/text/vocabulary.h"
#include "platform/sys/testing/filesizelimit.h"
#include "platform/text/fixedfield.h"
#include "ui/scripteduiservices.h"

namespace fs = std::filesystem;

namespace {

// A championship folder with one loaded, current competition.
class SetupPage : public ::testing::Test {
  protected:
    // The built-in tables are set up first. The championship home then points at the temporary
    // folder, and the file created there holds a singles competition named "Men", whose name
    // appears later in the result titles.
    void SetUp() override {
        InitBuiltInTables();
        getChampionship()->setChampHome(folder_.path().c_str());
        path_ = folder_.file("DATA001B.ROL");
        ASSERT_TRUE(
            createCompetitionFile(path_.c_str(), "Championship", "Venue", "Date", "Men", 1, CK_Single, 6));
    }
    // The championship outlives each test, so every competition is removed here. Index 0 is taken
    // each time because each removal shifts the rest down.
    void TearDown() override {
        _Championship* champ = getChampionship();
        while (champ->getCompetitionCount() > 0) {
            _Competition* pComp = nullptr;
            champ->getCompetition(0, &pComp);
            champ->removeCompetition(pComp);
        }
    }
    // Loads the file as the current competition after the header has been set up by a function.
    _Competition* open(void (*prepare)(tsKda*) = nullptr) {
        // The header is changed through a separate _Competition and saved, so the later
        // loadCompetition reads the changed header from the file.
        if (prepare != nullptr) {
            _Competition comp;
            comp.setCompFileName(path_.c_str());
            EXPECT_EQ(comp.load(), ROLDRV_OK);
            prepare(kdaOf(comp));
            EXPECT_EQ(comp.save(), ROLDRV_OK);
        }
        byte loaded = 0;
        getChampionship()->loadCompetition(path_.c_str(), &loaded);
        // loadCompetition reports success through the loaded flag and not through a return value.
        EXPECT_EQ(loaded, 1);
        _Competition* pComp = nullptr;
        getChampionship()->getCurrentCompetition(&pComp);
        return pComp;
    }
    // Reads the header back from the file, so tests check what a save wrote and not what is held
    // in memory.
    tsKda reread() const { return kdaInFile(path_); }

    TempFolder folder_;
    std::string path_;
    TScriptedUiServices ui_;
};

// Unlike control in the shared page helpers, this takes a QString, so names built with arg can be
// passed.
template <class T>
T* child(QWidget& parent, const QString& name) {
    T* found = parent.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// Sets the text at once and emits textEdited with the modified flag set, as an operator's edit
// would, instead of sending key events.
void typeInto(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setModified(true);
    emit edit->textEdited(text);
}

}  // namespace

// ---- Competition details ------------------------------------------------------------------------------

TEST_F(SetupPage, DetailsShowTheHeaderAndSaveAnEdit) {
    // Dance till 2015 with calculation method 7 and competition id 12 go into the header before
    // the page loads it.
    _Competition* pComp = open([](tsKda* k) {
        k->Wettbewerb = CK_Dance_till_2015;
        k->CalcMethod = 7;
        k->CompetitionId = 12;
    });
    TFormCompetition page;
    TTVHFormCompetition handler(&page);
    handler.doBefore();
    EXPECT_EQ(child<QLineEdit>(page, "EdChamp")->text(), "Championship");
    EXPECT_EQ(child<QLineEdit>(page, "MaskEdCompId")->text(), "12");
    EXPECT_TRUE(child<QRadioButton>(page, "RGCompType_7")->isChecked()) << "kind 2 is the eighth item";
    for (int item = 0; item < 4; ++item) {
        // None of the four rules buttons matches method 7, so none is checked.
        EXPECT_FALSE(child<QRadioButton>(page, QString("RGRules_%1").arg(item))->isChecked())
            << "method 7 has no item";
    }
    QPushButton* save = child<QPushButton>(page, "BitBtnSave");
    EXPECT_FALSE(save->isEnabled());
    // queryAllowChange is 1 while nothing is unsaved and 0 once an edit is pending.
    EXPECT_EQ(pComp->queryAllowChange(), 1);

    child<QRadioButton>(page, "RGRules_1")->click();  // "German"
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(pComp->queryAllowChange(), 0) << "the main window must ask before leaving";
    typeInto(child<QLineEdit>(page, "EdVenue"), QString::fromUtf8("M\u00fcnster"));
    save->click();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(pComp->queryAllowChange(), 1);
    const tsKda kda = reread();
    // Rules button 1 stores calculation method 8.
    EXPECT_EQ(kda.CalcMethod, 8);
    // The venue is stored as Latin-1, so "ü" becomes byte 0xFC.
    EXPECT_EQ(readField(kda.Venue), "M\xFCnster");
    EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(SetupPage, ADetailsSaveThatFailsSaysWhichFileAndKeepsTheEdit) {
    _Competition* pComp = open();
    TFormCompetition page;
    page.loadForm();
    // Removing the whole folder makes the save fail.
    fs::remove_all(folder_.path());
    typeInto(child<QLineEdit>(page, "EdComp"), "Ladies");
    child<QPushButton>(page, "BitBtnSave")->click();
    const auto boxes = ui_.shownOf(TScriptedUiServices::Kind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_TRUE(boxes[0].text.contains("DATA001B.ROL")) << boxes[0].text.toStdString();
    // After the failure the Save button stays enabled and the edit stays pending.
    EXPECT_TRUE(child<QPushButton>(page, "BitBtnSave")->isEnabled());
    EXPECT_EQ(pComp->queryAllowChange(), 0);
}

TEST_F(SetupPage, ADetailsSaveOnAFullDiskLeavesTheFileAsItWas) {
    _Competition* pComp = open();
    TFormCompetition page;
    page.loadForm();
    const std::string before = fileContents(path_);
    typeInto(child<QLineEdit>(page, "EdComp"), "Ladies");
    {
        // The size limit lasts only for this block, so the later click saves with room again.
        FileSizeLimit fullDisk(1024);
        child<QPushButton>(page, "BitBtnSave")->click();
    }
    // A save that cannot finish leaves the file byte for byte as it was.
    EXPECT_EQ(fileContents(path_), before);
    const auto boxes = ui_.shownOf(TScriptedUiServices::Kind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_TRUE(boxes[0].text.contains("DATA001B.ROL")) << boxes[0].text.toStdString();
    EXPECT_EQ(pComp->queryAllowChange(), 0) << "the edit is kept";
    EXPECT_EQ(child<QLineEdit>(page, "EdComp")->text(), "Ladies") << "on the page";
    // The lists show the name the file holds.
    char title[128];
    pComp->getResultTitle(title, sizeof title);
    EXPECT_STREQ(title, "Result - Men");
    pComp->getCeremonyTitle(title, sizeof title);
    EXPECT_STREQ(title, "Awards Ceremony - Men");
    // With room again the same Save writes it.
    child<QPushButton>(page, "BitBtnSave")->click();
    EXPECT_EQ(readField(reread().CompetitionName), "Ladies");
    pComp->getResultTitle(title, sizeof title);
    EXPECT_STREQ(title, "Result - Ladies");
}

// ---- New competitions ------------------------------------------------------------------------------------

namespace {

// Column 1 is the name cell, column 2 the type combo and column 3 the rules combo.
void fillRow(QTableWidget* grid, int row, const QString& name, const QString& type, const QString& rules) {
    grid->item(row, 1)->setText(name);
    qobject_cast<QComboBox*>(grid->cellWidget(row, 2))->setCurrentText(type);
    qobject_cast<QComboBox*>(grid->cellWidget(row, 3))->setCurrentText(rules);
}

}  // namespace

TEST_F(SetupPage, NewCompetitionsInAFolderWithFilesShareItsHeader) {
    TFormNewCompetition dialog;
    // A file already in the folder supplies the championship name and locks that field.
    dialog.FormShow();
    QLineEdit* champ = child<QLineEdit>(dialog, "EditChampionship");
    EXPECT_EQ(champ->text(), "Championship");
    EXPECT_FALSE(champ->isEnabled());
    QTableWidget* grid = child<QTableWidget>(dialog, "StringGrid1");
    QPushButton* ok = child<QPushButton>(dialog, "BitBtnOk");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_FALSE(ok->isEnabled());

    // Setting the name and type leaves the row incomplete. Only choosing the rules on the next
    // line adds a new row and enables OK.
    grid->item(0, 1)->setText("Ladies");
    qobject_cast<QComboBox*>(grid->cellWidget(0, 2))->setCurrentText("Singles");
    EXPECT_EQ(grid->rowCount(), 1) << "a row without rules is not complete";
    EXPECT_FALSE(ok->isEnabled());
    qobject_cast<QComboBox*>(grid->cellWidget(0, 3))->setCurrentText("German");
    EXPECT_EQ(grid->rowCount(), 2) << "the completed row opens the next";
    EXPECT_TRUE(ok->isEnabled());
    fillRow(grid, 1, "Pairs", "Pairs", "International");
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // New files are numbered after the existing DATA001B.ROL, as 002 and 003.
    EXPECT_TRUE(fs::exists(folder_.file("DATA002B.ROL")));
    EXPECT_TRUE(fs::exists(folder_.file("DATA003B.ROL")));
    EXPECT_TRUE(ui_.shown().empty());
}

// Tab and Shift+Tab from a Type or Rules box walk the grid's cells, so that a row after the first
// can be typed without the mouse; Tab from the last Rules box goes on to the buttons.
TEST_F(SetupPage, NewCompetitionsTabFromACellBoxWalksTheGrid) {
    TFormNewCompetition dialog;
    dialog.show();
    QTableWidget* grid = child<QTableWidget>(dialog, "StringGrid1");
    fillRow(grid, 0, "Ladies", "Singles", "German");
    ASSERT_EQ(grid->rowCount(), 2);
    // Backtab is sent with Shift, as a real Shift+Tab key event arrives.
    auto press = [](QWidget* widget, Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    };
    // Tab goes from the Type box to the Rules box, and from there to the grid at the next row's
    // name cell.
    press(grid->cellWidget(0, 2), Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), grid->cellWidget(0, 3));
    press(grid->cellWidget(0, 3), Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), grid);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1) << "the next row's Competition cell";
    // Shift+Tab from row 1's Type box goes back to that row's name cell in column 1.
    press(grid->cellWidget(1, 2), Qt::Key_Backtab);
    EXPECT_EQ(dialog.focusWidget(), grid);
    EXPECT_EQ(grid->currentColumn(), 1);
    press(grid->cellWidget(1, 3), Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), child<QPushButton>(dialog, "BitBtnOk"));
}

TEST_F(SetupPage, NewCompetitionsInAnEmptyFolderAndTheDiscardQuestion) {
    // With the folder now empty, no file supplies the championship, so its field starts empty and
    // editable.
    fs::remove(path_);
    TFormNewCompetition dialog;
    dialog.open();  // every showing starts afresh
    QLineEdit* champ = child<QLineEdit>(dialog, "EditChampionship");
    EXPECT_TRUE(champ->isEnabled());
    EXPECT_TRUE(champ->text().isEmpty());
    QTableWidget* grid = child<QTableWidget>(dialog, "StringGrid1");
    fillRow(grid, 0, "Men", "Singles", "International");
    EXPECT_FALSE(child<QPushButton>(dialog, "BitBtnOk")->isEnabled())
        << "championship, venue and date missing";

    // Each reject asks a Warning question first. No keeps the dialog open, and Yes closes it
    // without creating any file.
    ui_.answer(mrNo);
    dialog.reject();
    ASSERT_EQ(ui_.shownOf(TScriptedUiServices::Kind::Message).size(), 1u);
    EXPECT_EQ(ui_.shown().back().caption, "Warning");
    EXPECT_TRUE(dialog.isVisible()) << "No keeps the dialog open";
    ui_.answer(mrYes);
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(fs::exists(folder_.file("DATA001B.ROL")));
}

// ---- Components and relation ----------------------------------------------------------------------------

TEST_F(SetupPage, ComponentsOfferTheFittingRelationsAndSaveTheChosenOne) {
    // Compulsory, short and long parts are all on, with four figures.
    _Competition* pComp = open([](tsKda* k) {
        k->PartFlags[0] = k->PartFlags[1] = k->PartFlags[2] = 1;
        k->CompulsoryCount = 4;
    });
    TFormCompComponents page;
    TTVHFormCompComponents handler(&page);
    handler.doBefore();
    QTableWidget* grid = child<QTableWidget>(page, "StringGrid1");
    // The four candidate weight rows: row 0 is the "Top Sums" row with 80 in column 1, and row 2
    // holds 1/2 in column 6.
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->item(0, 0)->text(), "Top Sums");
    EXPECT_EQ(grid->item(0, 1)->text(), "80");
    EXPECT_EQ(grid->item(0, 7)->text(), "3");
    EXPECT_EQ(grid->item(2, 6)->text(), "1/2");
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_FALSE(child<QPushButton>(page, "BitBtn1")->isEnabled());

    // Choosing row 3 is not yet saved, so the change is pending until the Save button is clicked.
    page.StringGrid1Click(3);  // 40, 10, 50 with 1, 1/2, 5/2
    EXPECT_EQ(child<QLabel>(page, "LblFactor3")->text(), "5/2");
    EXPECT_EQ(pComp->queryAllowChange(), 0);
    QPushButton* save = child<QPushButton>(page, "BitBtn1");
    ASSERT_TRUE(save->isEnabled());
    save->click();
    const tsKda kda = reread();
    // The long part is stored as 5/2, and the short part's 1/2 keeps denominator 2.
    EXPECT_EQ(kda.PartWeights[PART_LONG].Numerator, 5);
    EXPECT_EQ(kda.PartWeights[PART_LONG].Denominator, 2);
    EXPECT_EQ(kda.PartWeights[PART_SHORT].Denominator, 2);
    EXPECT_EQ(pComp->queryAllowChange(), 1);

    // Unchecking the compulsory part clears the number and leaves nothing to save.
    QCheckBox* compulsory = child<QCheckBox>(page, "CheckBoxCompulsory");
    // Unchecking the compulsory part sets the number of figures to 0 and disables ComboBox1.
    compulsory->click();
    EXPECT_EQ(page.model().getNumberOfFigures(), 0);
    EXPECT_FALSE(child<QComboBox>(page, "ComboBox1")->isEnabled());
}

TEST_F(SetupPage, AStoredUnreducedRelationSelectsItsCandidate) {
    open([](tsKda* k) {
        k->Wettbewerb = CK_Dance_till_2015;
        k->PartFlags[0] = k->PartFlags[1] = k->PartFlags[2] = 1;
        k->CompulsoryCount = 2;
        // Each 2/2 equals 1, matching candidate row 2 (1, 1, 1), so no extra row is added for it
        // and that row is selected.
        k->PartWeights[0] = {2, 2};
        k->PartWeights[1] = {2, 2};
        k->PartWeights[2] = {2, 2};
    });
    TFormCompComponents page;
    page.doBefore();
    QTableWidget* grid = child<QTableWidget>(page, "StringGrid1");
    EXPECT_EQ(grid->rowCount(), 3) << "2/2 is the candidate 1, 1, 1 and adds no row";
    const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges[0].topRow(), 2);
    // ComboBox1 lists three entries.
    EXPECT_EQ(child<QComboBox>(page, "ComboBox1")->count(), 3) << "the fourth slot holds the short dance";
}

TEST_F(SetupPage, TheRelationDialogRefusesADivisorItCannotDivideBy) {
    open([](tsKda* k) {
        // Only the long part is on, with weight 1/1.
        k->PartFlags[2] = 1;
        k->PartWeights[2] = {1, 1};
    });
    TFormCompRelation dialog;
    dialog.FormShow();
    QLineEdit* divisor = child<QLineEdit>(dialog, "MaskEdit6");
    // Without a compulsory part, MaskEdit4 is disabled.
    EXPECT_FALSE(child<QLineEdit>(dialog, "MaskEdit4")->isEnabled()) << "no compulsory part";
    EXPECT_FALSE(child<QPushButton>(dialog, "BitBtn1")->isEnabled());
    // A divisor of 3 and a divisor of 0 are both refused with a beep, and the file keeps
    // denominator 1.
    typeInto(divisor, "3");
    dialog.BitBtn1Click();
    EXPECT_EQ(ui_.beeps(), 1);
    EXPECT_EQ(reread().PartWeights[2].Denominator, 1);
    typeInto(divisor, "0");
    dialog.BitBtn1Click();
    EXPECT_EQ(ui_.beeps(), 2);
    EXPECT_EQ(reread().PartWeights[2].Denominator, 1);
    // Divisor 2 with 3 in MaskEdit3 is accepted and stored as 3/2.
    typeInto(divisor, "2");
    typeInto(child<QLineEdit>(dialog, "MaskEdit3"), "3");
    dialog.BitBtn1Click();
    EXPECT_EQ(reread().PartWeights[2].Numerator, 3);
    EXPECT_EQ(reread().PartWeights[2].Denominator, 2);
}

// ---- Figure names
// ------------------------------------------------------------------------------------------

TEST_F(SetupPage, AFigureGroupFillsTheFiguresAndFeet) {
    // Three figures show three figure combos. GroupBox2 stays hidden for this singles competition.
    open([](tsKda* k) {
        k->PartFlags[0] = 1;
        k->CompulsoryCount = 3;
    });
    TFormCompFigsNames page;
    TTVHFormCompFigsNames handler(&page);
    handler.doBefore();
    EXPECT_TRUE(child<QComboBox>(page, "cbNoFigure3")->isVisibleTo(&page));
    EXPECT_FALSE(child<QComboBox>(page, "cbNoFigure4")->isVisibleTo(&page));
    EXPECT_FALSE(child<QWidget>(page, "GroupBox2")->isVisibleTo(&page));
    // Double-clicking row 0, the header, fills nothing, so Save stays disabled.
    page.StringGrid1DblClick(0);  // the header row does nothing
    EXPECT_FALSE(child<QPushButton>(page, "BitBtnSave")->isEnabled());
    // Row 20 fills all three figures. For figures 1 and 3 the combo index equals the stored id (3
    // and 8), and the "right" foot is stored as 'r'.
    page.StringGrid1DblClick(20);  // "CERS Minis Grp. 1"
    EXPECT_EQ(child<QComboBox>(page, "cbNoFigure1")->currentIndex(), 3);
    EXPECT_EQ(child<QComboBox>(page, "cbFeetFigure1")->currentText(), "right");
    EXPECT_EQ(child<QComboBox>(page, "cbNoFigure3")->currentIndex(), 8);
    EXPECT_EQ(child<QComboBox>(page, "cbFeetFigure3")->currentIndex(), 0);
    child<QPushButton>(page, "BitBtnSave")->click();
    const tsKda kda = reread();
    EXPECT_EQ(kda.CompulsoryIds[0], 3);
    EXPECT_EQ(kda.FootLetters[0], 'r');
    EXPECT_EQ(kda.CompulsoryIds[1], 6);
    EXPECT_EQ(kda.CompulsoryIds[2], 8);
}

TEST_F(SetupPage, AStyleDanceIsSavedIntoTheFourthSlot) {
    open([](tsKda* k) {
        // New-style dance with the compulsory and short parts on.
        k->Wettbewerb = CK_Dance_new;
        k->PartFlags[0] = k->PartFlags[1] = 1;
        k->CompulsoryCount = 2;
    });
    TFormCompFigsNames page;
    page.doBefore();
    QComboBox* style = child<QComboBox>(page, "ComboBox5");
    ASSERT_TRUE(style->isVisibleTo(&page));
    ASSERT_GT(style->count(), 2);
    style->setCurrentIndex(2);
    // ComboBoxChange is called directly after setCurrentIndex, so the page records the choice.
    page.ComboBoxChange(style);
    child<QPushButton>(page, "BitBtnSave")->click();
    // Choice 2 is stored in slot 3, the fourth, which holds the style dance.
    EXPECT_EQ(reread().CompulsoryIds[3], 2);
}

// The box of the short dance names the dance that each dance kind skates in its short part.
TEST_F(SetupPage, TheShortDanceBoxNamesTheKindsDance) {
    // One page is reused for every case. The kind is changed only in memory, and each doBefore
    // reads it again to set the group title and label.
    _Competition* pComp = open([](tsKda* k) {
        k->Wettbewerb = CK_Dance_till_2015;
        k->PartFlags[0] = k->PartFlags[1] = 1;
        k->CompulsoryCount = 2;
    });
    ASSERT_NE(pComp, nullptr);
    const struct {
        CompetitionKind kind;
        const char* title;
        const char* label;
    } cases[] = {
        {CK_Dance_till_2015, "Name of the Original Dance", "O.D."},
        {CK_SoloDance_till_2015, "Name of the O.S.P.", "O.S.P."},
        {CK_Dance_new, "Name of the Style Dance", "S.D."},
        {CK_SoloDance_new, "Name of the Style Dance", "S.D."},
    };
    TFormCompFigsNames page;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        kdaOf(*pComp)->Wettbewerb = static_cast<byte>(c.kind);
        page.doBefore();
        EXPECT_EQ(child<QGroupBox>(page, "GroupBox2")->title(), c.title);
        EXPECT_EQ(child<QLabel>(page, "Label5")->text(), c.label);
    }
}
