/*
 * Exercises the jury page: a referee, an assistant and up to nine judges with their nations, the
 * number-of-judges box, saving into the competition file, copy and paste of a fixed-size jury
 * record through the clipboard, and failure and discard. Each test opens a single-skater
 * competition with a calculation method and runs doBefore, which fills the page from the
 * competition. Names are typed into the combo boxes' line edits as key events, so the page reacts
 * as it does to an operator. Save stays disabled until a number of judges is chosen, and only the
 * judges within that number are written. Until a save succeeds the competition refuses to be left.
 */
#include "forms/jury_page.h"

#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

#include "forms/models/juryrecord.h"
#include "forms/tests/competitionfile.h"
#include "forms/tests/pages/pagetest.h"
#include "platform/text/fixedfield.h"
#include "ui/scripteduiservices.h"

namespace {

class JuryPage : public ::testing::Test {
  protected:
    // Replaces the competition and reloads the same page; 6 and 8 are the two calculation methods
    // the tests use, 6 taking the international lists of officials.
    void open(int calcMethod) {
        current_ = std::make_unique<CurrentCompetition>(CK_Single, calcMethod);
        handler_.doBefore();
    }
    QComboBox* name(const char* box) { return control<QComboBox>(page_, box); }
    QLineEdit* nation(const char* edit) { return control<QLineEdit>(page_, edit); }
    QComboBox* count() { return control<QComboBox>(page_, "CBNumberJudges"); }
    QPushButton* save() { return control<QPushButton>(page_, "BitBtnSave"); }
    // Clears the box first, so the keys replace any earlier name and are not appended to it.
    void typeName(const char* box, const QString& text) {
        name(box)->lineEdit()->clear();
        typeKeys(name(box)->lineEdit(), text);
    }
    // The judge count item of a count: "3", "5", "7", "9", "1".
    void chooseCount(int judges) { chooseItem(count(), itemOfJudgeCount(judges)); }

    TScriptedUiServices ui_;
    TFormJury page_;
    TTVHFormJury handler_{&page_};
    std::unique_ptr<CurrentCompetition> current_;
};

TEST_F(JuryPage, AJuryEnteredAndSavedIsReadBackFromTheFile) {
    open(8);
    // A new competition has no judge count, so no item is selected and Save is disabled.
    EXPECT_EQ(count()->currentIndex(), -1);
    EXPECT_FALSE(save()->isEnabled());
    typeName("CBRefereeName", "Rita Referee");
    typeInto(nation("EDRefereeNat"), "RR");
    typeName("CBAssistentName", "Adam Assist");
    EXPECT_FALSE(save()->isEnabled());  // no number of judges yet
    EXPECT_FALSE(current_->comp().queryAllowChange());
    chooseCount(3);
    EXPECT_TRUE(save()->isEnabled());
    // Four judges are typed on a jury of three, to show that the fourth is left out on save.
    for (int k = 1; k <= 4; ++k) {
        typeName(("CBJName" + std::to_string(k)).c_str(), QStringLiteral("Judge %1").arg(k));
        typeInto(nation(("EDJNat" + std::to_string(k)).c_str()), QStringLiteral("N%1").arg(k));
    }
    save()->click();
    EXPECT_FALSE(save()->isEnabled());
    EXPECT_FALSE(page_.isChanged());
    EXPECT_TRUE(current_->comp().queryAllowChange());

    auto back = current_->reload();
    const tsKda* kda = kdaOf(*back);
    EXPECT_EQ(kda->JudgeCount, 3);
    EXPECT_EQ(readField(kda->Referee.Name), "Rita Referee");
    EXPECT_EQ(readField(kda->Referee.Nation), "RR");
    EXPECT_EQ(readField(kda->AssistantReferee.Name), "Adam Assist");
    EXPECT_EQ(readField(kda->Judges[0].Name), "Judge 1");
    EXPECT_EQ(readField(kda->Judges[2].Nation), "N3");
    EXPECT_EQ(readField(kda->Judges[3].Name), "");  // judge 4 is not on a jury of three

    // One judge: the others are cleared in the competition although their boxes still hold names.
    chooseCount(1);
    save()->click();
    EXPECT_EQ(current_->kda()->JudgeCount, 1);
    EXPECT_EQ(readField(current_->kda()->Judges[1].Name), "");
    EXPECT_EQ(name("CBJName2")->currentText(), "Judge 2");
}

// The file keeps 32 characters of an official's name: the edit stops there instead of losing the
// rest on save.
TEST_F(JuryPage, ANameIsTakenOnlyAsFarAsTheFileKeepsIt) {
    open(8);
    // The name has 39 characters; with the added X it is 40, and the box keeps only the first 32.
    const QString forty = QStringLiteral("Maximiliane Theodora Wilhelmina Schmitz");  // 39
    typeName("CBRefereeName", forty + QStringLiteral("X"));
    EXPECT_EQ(name("CBRefereeName")->currentText(), forty.left(32));
}

// Tab walks the rows as they stand on screen, the number of judges between assistant and judge 1.
TEST_F(JuryPage, TabFollowsTheRowsOnScreen) {
    open(8);
    // The count box follows the assistant's nation in the focus chain, matching its place on
    // screen.
    EXPECT_EQ(nation("EDAssistentNat")->nextInFocusChain(), count());
    QWidget* afterCount = count()->nextInFocusChain();
    // Widgets that take no focus, such as labels, are skipped; an editable combo box may hand its
    // focus to its line edit, so either one is accepted.
    while (afterCount != nullptr && afterCount->focusPolicy() == Qt::NoFocus) {
        afterCount = afterCount->nextInFocusChain();
    }
    ASSERT_NE(afterCount, nullptr);
    EXPECT_TRUE(afterCount == name("CBJName1") || afterCount == name("CBJName1")->lineEdit());
}

TEST_F(JuryPage, NoJudgesStillShowsRefereeAndAssistant) {
    current_ = std::make_unique<CurrentCompetition>(CK_Single, 8);
    // A referee and an assistant are stored with no judges, before the page loads.
    writeField(current_->kda()->Referee.Name, "Stored Referee");
    writeField(current_->kda()->AssistantReferee.Nation, "AS");
    current_->kda()->JudgeCount = 0;
    handler_.doBefore();
    // A count of 0 has no item in the box, and merely loading the page marks nothing as changed.
    EXPECT_EQ(count()->currentIndex(), -1);
    EXPECT_EQ(name("CBRefereeName")->currentText(), "Stored Referee");
    EXPECT_EQ(nation("EDAssistentNat")->text(), "AS");
    EXPECT_FALSE(save()->isEnabled());
    EXPECT_TRUE(current_->comp().queryAllowChange());

    // Choosing a count and saving keeps them.
    chooseCount(5);
    save()->click();
    EXPECT_EQ(readField(current_->kda()->Referee.Name), "Stored Referee");
}

TEST_F(JuryPage, AStoredJuryShowsTheJudgesOfItsCount) {
    current_ = std::make_unique<CurrentCompetition>(CK_Single, 8);
    // Nine names are stored but the count is 5, so box 5 shows J5 and box 6 stays empty.
    current_->kda()->JudgeCount = 5;
    for (int k = 0; k < 9; ++k) {
        writeField(current_->kda()->Judges[k].Name, "J" + std::to_string(k + 1));
    }
    handler_.doBefore();
    EXPECT_EQ(count()->currentText(), "5");
    EXPECT_EQ(name("CBJName5")->currentText(), "J5");
    EXPECT_EQ(name("CBJName6")->currentText(), "");
}

TEST_F(JuryPage, NoCountChosenBeepsAndKeepsTheCount) {
    open(8);
    chooseCount(7);
    // Clearing the count's selection beeps once and keeps the count of 7 chosen before.
    chooseItem(count(), -1);
    EXPECT_EQ(ui_.beeps(), 1);
    EXPECT_EQ(page_.judgeCount(), 7);
}

TEST_F(JuryPage, AListedOfficialFillsTheNationAndMovesOn) {
    // Runs once with each list of officials; the name boxes hold exactly the entries of the list.
    for (bool international : {true, false}) {
        open(international ? 6 : 8);
        const auto& judges = predefinedJudges(international);
        QComboBox* box = name("CBJName2");
        ASSERT_EQ(box->count(), static_cast<int>(judges.size()));
        const int item = box->findText(QString::fromLatin1(judges.front().name));
        ASSERT_GE(item, 0) << "international " << international;
        // The page is shown and made active so that the focus move to the next name box can be
        // seen through focusWidget.
        page_.show();
        QApplication::setActiveWindow(&page_);
        chooseItem(box, item);
        EXPECT_EQ(nation("EDJNat2")->text(), QString::fromLatin1(judges.front().code));
        EXPECT_EQ(QApplication::focusWidget(), name("CBJName3"));
        EXPECT_TRUE(page_.isChanged());

        const QString referee = QString::fromLatin1(predefinedReferees(international).front().name);
        chooseItem(name("CBRefereeName"), name("CBRefereeName")->findText(referee));
        EXPECT_EQ(nation("EDRefereeNat")->text(),
                  QString::fromLatin1(predefinedReferees(international).front().code));
        page_.hide();
    }
    // A name that is not listed leaves the nation alone.
    typeInto(nation("EDJNat4"), "OWN");
    typeName("CBJName4", "Somebody Else");
    // activated with -1 stands for a name that is not in the list, so no nation is looked up and
    // the typed one stays.
    emit name("CBJName4")->activated(-1);
    EXPECT_EQ(nation("EDJNat4")->text(), "OWN");
}

TEST_F(JuryPage, CopyAndPasteCarryTheJuryIntoAnotherCompetition) {
    open(8);
    typeName("CBRefereeName", "Rita Referee");
    chooseCount(3);
    // All nine names are typed on a jury of three, so the copy can be shown to carry rows beyond
    // the count.
    for (int k = 1; k <= 9; ++k) {
        typeName(("CBJName" + std::to_string(k)).c_str(), QStringLiteral("Judge %1").arg(k));
    }
    ASSERT_TRUE(handler_.canCopy());
    handler_.doCopy();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(QString::fromLatin1(kJuryRecordMimeType)));
    // The jury is carried as one 580-byte record under its own MIME type.
    EXPECT_EQ(data->data(QString::fromLatin1(kJuryRecordMimeType)).size(), 580);

    // A fresh competition starts empty; the paste brings in the count, the referee and all nine
    // rows and marks the page as changed.
    open(8);  // another competition
    EXPECT_EQ(name("CBRefereeName")->currentText(), "");
    handler_.doPaste();
    EXPECT_EQ(count()->currentText(), "3");
    EXPECT_EQ(name("CBRefereeName")->currentText(), "Rita Referee");
    EXPECT_EQ(name("CBJName9")->currentText(), "Judge 9");  // all nine rows come along
    EXPECT_TRUE(save()->isEnabled());
    EXPECT_FALSE(current_->comp().queryAllowChange());
    save()->click();
    EXPECT_EQ(readField(current_->kda()->Judges[2].Name), "Judge 3");
    // The saved competition keeps only the three judges of the count, even though nine rows were
    // pasted.
    EXPECT_EQ(readField(current_->kda()->Judges[3].Name), "");  // only the judges of the count
}

TEST_F(JuryPage, CopyWithoutACountAndBadRecordsChangeNothing) {
    open(8);
    // The clipboard is preset so that a copy which writes nothing can be detected.
    QGuiApplication::clipboard()->setText(QStringLiteral("unrelated"));
    typeName("CBRefereeName", "Rita Referee");
    handler_.doCopy();  // no number of judges chosen
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "unrelated");

    open(8);
    const auto pasteBytes = [&](const QByteArray& bytes) {
        // The clipboard takes ownership of the MIME data it is given, so it is created with new
        // and never deleted here.
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(kJuryRecordMimeType), bytes);
        QGuiApplication::clipboard()->setMimeData(data);
        handler_.doPaste();
    };
    tsJury jury;
    jury.judgeCount = 3;
    jury.referee.name = "From Clipboard";
    tsJuryRecordBytes record;
    // Starts from a valid record with a count of 3 and a referee, then spoils it three ways.
    ASSERT_TRUE(encodeJuryRecord(jury, record));
    QByteArray bytes(reinterpret_cast<const char*>(record.data()), static_cast<qsizetype>(record.size()));
    // 579 bytes, one short of the record's 580.
    pasteBytes(bytes.left(579));  // short
    // The first byte holds the judge count; 4 is not one of the counts the box offers, and the
    // next paste tries 0.
    bytes[0] = 4;
    pasteBytes(bytes);  // invalid count
    bytes[0] = 0;
    pasteBytes(bytes);
    // None of the three records was accepted: the referee stays empty and the page unchanged.
    EXPECT_EQ(name("CBRefereeName")->currentText(), "");
    EXPECT_FALSE(page_.isChanged());
    EXPECT_TRUE(current_->comp().queryAllowChange());
}

TEST_F(JuryPage, AFailedSaveNamesTheFileAndDiscardForgets) {
    open(8);
    chooseCount(1);
    typeName("CBJName1", "Judge One");
    // The save fails, so Save stays enabled and the page keeps its changes.
    makeFileUnwritable(current_->file().path());
    save()->click();
    expectSaveErrorFor(ui_, current_->file().path());
    EXPECT_TRUE(save()->isEnabled());
    EXPECT_TRUE(page_.isChanged());

    // The competition never received the edits, so discarding shows it as it was: no judge count
    // and an empty judge 1.
    handler_.doDiscard();
    EXPECT_FALSE(page_.isChanged());
    EXPECT_EQ(name("CBJName1")->currentText(), "");
    EXPECT_EQ(count()->currentIndex(), -1);
}

}  // namespace
