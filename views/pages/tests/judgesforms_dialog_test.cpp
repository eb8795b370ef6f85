// The judges' forms dialog on a loaded competition: what it lists, OK writing the script and starting
// the (fake) launcher from the program folder, a refusal with its one message, and the double-click.
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "model/text/rolstores.h"
#include "model/text/vocabulary.h"
#include "ui/testing/loadedcompetition_fixture.h"
#include "views/pages/judgesforms_dialog.h"
#include "views/pages/tests/pendrel_record.h"

namespace fs = std::filesystem;

namespace {

// SetUp clears all three report text stores and fills only the default one with English, so the
// labels and messages expected below are the English texts.
class JudgesFormsDialog : public LoadedCompetitionFixture {
  protected:
    void SetUp() override {
        for (toStrStore* store :
             {&DefaultReportTexts, &FirstLanguageReportTexts, &SecondLanguageReportTexts}) {
            store->Clear();
        }
        InitReportTextsEnglish(DefaultReportTexts);
        // The championship folder has blanks (and a quote) in its path.
        home_ = fs::path(folder_.path()) / "Spring Cup \"Open\" 2024";
        // The championship is pointed at this folder, so the script and the fake launcher's record
        // both land in it.
        fs::create_directories(home_);
        getChampionship()->setChampHome(home_.c_str());
        dialog_ = std::make_unique<TFormGenJudgesForms>();
        // The constructor must have registered the new dialog as the global FormGenJudgesForms,
        // which the dialog code reaches through.
        ASSERT_EQ(FormGenJudgesForms, dialog_.get());
    }
    void TearDown() override {
        // The dialog is destroyed before the fixture's own teardown runs.
        dialog_.reset();
        LoadedCompetitionFixture::TearDown();
    }

    // What the "Forms..." command does.
    int runForms(TScriptedUiServices::ModalScript script) {
        // initDynamic and fillListBoxForms rebuild the list from the current competition, as the
        // command does; the queued script stands in for the user while the dialog is modal, and
        // runForms returns what showModal returns.
        dialog_->initDynamic();
        dialog_->fillListBoxForms();
        ui_.answerModal(std::move(script));
        return uiServices().showModal(*dialog_);
    }

    // Shows the dialog, picks the list's item of the form type and presses OK.
    static TScriptedUiServices::ModalScript chooseAndOk(int formType, bool* okWasDisabled = nullptr) {
        return [formType, okWasDisabled](QDialog& d) {
            auto& dialog = static_cast<TFormGenJudgesForms&>(d);
            d.show();
            auto* ok = d.findChild<QPushButton*>(QStringLiteral("BitBtnOk"));
            // OK's state is read before any row is chosen, so a test can see that the button
            // starts disabled.
            if (okWasDisabled != nullptr) {
                *okWasDisabled = !ok->isEnabled();
            }
            // rowOf gives -1 for a type that is not offered, which leaves no row current.
            d.findChild<QListWidget*>(QStringLiteral("ListBoxForms"))->setCurrentRow(rowOf(dialog, formType));
            ok->click();
            return d.result();
        };
    }

    // Rows are found by form type because the list differs per competition; this relies on the
    // list's rows being in the catalogue's order.
    static int rowOf(const TFormGenJudgesForms& dialog, int formType) {
        for (int i = 0; i < dialog.forms().getCount(); i++) {
            byte type = 0;
            dialog.forms().getEntry(i, nullptr, 0, &type);
            if (type == formType) {
                return i;
            }
        }
        return -1;
    }

    QListWidget* list() const { return dialog_->findChild<QListWidget*>(QStringLiteral("ListBoxForms")); }
    // The dialog writes the script as roller.sod in the championship folder.
    fs::path script() const { return home_ / "roller.sod"; }
    std::string scriptText() const {
        std::ifstream in(script(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path home_;
    std::unique_ptr<TFormGenJudgesForms> dialog_;
};

// Form type 2 is the plain short form: OK writes its script, closes the dialog and starts the fake
// launcher, which records one argument, only descriptors 0 to 2, and its parent's executor thread.
TEST_F(JudgesFormsDialog, OkWritesTheScriptAndStartsTheLauncherOnIt) {
    load(CK_Single, 3, {{"Alma", ""}, {"Bruno", ""}});
    bool okWasDisabled = false;
    EXPECT_EQ(runForms(chooseAndOk(2, &okWasDisabled)), mrOk);
    EXPECT_TRUE(okWasDisabled) << "nothing chosen yet";
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(ui_.shownOf(TScriptedUiServices::Kind::Modal).at(0).text, "Create Judges Forms");

    // The launcher runs on its own thread, so the record is waited for rather than read at once.
    const std::optional<PendrelRecord> record = waitForPendrelRecord(home_);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->args, std::vector<std::string>{script().string()}) << "one argument, blanks and all";
    EXPECT_EQ(record->fds, "0 1 2");
    EXPECT_TRUE(record->executorThread);
    const std::string text = scriptText();
    EXPECT_NE(text.find("pendrel          = cers_2003_short_plain;"), std::string::npos);
    EXPECT_NE(text.find("\"Bruno\""), std::string::npos);
    EXPECT_TRUE(ui_.shownOf(TScriptedUiServices::Kind::Message).empty());
}

TEST_F(JudgesFormsDialog, ARefusalShowsOneMessageAndStartsNothing) {
    load(CK_Pairs, 3, {{"Anna", "Ben"}});
    // Zeroing the long part's skating order makes form 3 refuse with an empty order; exactly one
    // error box must appear, joining the general message with the hint about the order, and no
    // script may be left.
    std::fill(std::begin(kda()->SkatingOrder[PART_LONG]), std::end(kda()->SkatingOrder[PART_LONG]), 0);
    runForms(chooseAndOk(3));  // the plain long form, whose order is empty
    std::vector<TScriptedUiServices::Shown> boxes = ui_.shownOf(TScriptedUiServices::Kind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text, "Can't create the selected form\r\rHave you entered the skating order?");
    EXPECT_FALSE(fs::exists(script()));

    // The writer's own reason, shown alone: the championship folder cannot hold the script.
    ui_.clear();
    // Replacing the folder with a plain file makes creating the script fail; the box then carries
    // only the writer's own text.
    fs::remove_all(home_);
    std::ofstream(home_) << "not a folder";
    runForms(chooseAndOk(2));
    boxes = ui_.shownOf(TScriptedUiServices::Kind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't create the file ROLLER.SOD");

    // A form that is written afterwards starts the launcher; the refused ones left no record behind.
    fs::remove(home_);
    fs::create_directories(home_);
    const fs::path other = fs::path(folder_.path()) / "other";
    fs::create_directories(other);
    // A fresh folder, so the record found there can only come from this last run.
    getChampionship()->setChampHome(other.c_str());
    runForms(chooseAndOk(2));
    ASSERT_TRUE(waitForPendrelRecord(other).has_value());
    EXPECT_FALSE(fs::exists(home_ / "pendrel.record"));
}

TEST_F(JudgesFormsDialog, ListFollowsTheCompetitionAndIsEmptyWithoutParts) {
    load(CK_Pairs, 3, {{"Anna", "Ben"}});
    dialog_->initDynamic();
    dialog_->fillListBoxForms();
    // The sum follows the offer lists: short sheets, the plain short form, long sheets, then the
    // plain long form with the two entries after it.
    ASSERT_EQ(list()->count(), 6 + 1 + 15 + 3);
    EXPECT_EQ(list()->item(0)->text(), "Short (CERS Pairs Short Seniors)");

    // Rule set 0 gives the other pairs list: four short sheets instead of six, and eighteen long
    // ones instead of fifteen.
    kda()->CalcMethod = 0;
    dialog_->initDynamic();
    dialog_->fillListBoxForms();
    ASSERT_EQ(list()->count(), 4 + 1 + 18 + 3);
    EXPECT_EQ(list()->item(0)->text(), "Short (DRIV Meisterklasse Paare)");
    // The label holds a Windows-1252 byte, and the list must show it as ü.
    EXPECT_EQ(list()->item(3)->text(), QString::fromUtf8("Short (DRIV Sch\u00FCler Paare)"));

    // With both parts off, and no compulsory part in this competition, nothing is offered, so OK
    // stays disabled and only Cancel can close the dialog.
    kda()->PartFlags[PART_SHORT] = 0;
    kda()->PartFlags[PART_LONG] = 0;
    bool okEnabled = true;
    runForms([&](QDialog& d) {
        d.show();
        okEnabled = d.findChild<QPushButton*>(QStringLiteral("BitBtnOk"))->isEnabled();
        d.findChild<QPushButton*>(QStringLiteral("BitBtnCancel"))->click();
        return d.result();
    });
    EXPECT_EQ(list()->count(), 0);
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(dialog_->result(), mrCancel);
}

TEST_F(JudgesFormsDialog, DoubleClickOnAFormWritesItOnEmptySpaceOnlyCloses) {
    load(CK_Precision, 3, {{"Team Alpha", "Club"}});
    // Precision with only the short part offers type 2 alone, so row 0 is that form.
    kda()->PartFlags[PART_LONG] = 0;  // one form only: the plain short form
    // Below the last item, with an item chosen before: the dialog closes and writes nothing.
    const int result = runForms([](QDialog& d) {
        d.show();
        auto* box = d.findChild<QListWidget*>(QStringLiteral("ListBoxForms"));
        box->setCurrentRow(0);
        const QRect last = box->visualItemRect(box->item(box->count() - 1));
        // This guards the test itself: the click must land inside the viewport below the last
        // item, not on an item.
        EXPECT_LT(last.bottom() + 5, box->viewport()->height()) << "the list leaves space below its items";
        // last.bottom() + 5 puts the double-click 5 pixels under the last item, at x 10 inside the
        // viewport.
        QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, QPoint(10, last.bottom() + 5));
        return d.result();
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_FALSE(fs::exists(script()));

    runForms([](QDialog& d) {
        d.show();
        auto* box = d.findChild<QListWidget*>(QStringLiteral("ListBoxForms"));
        const QRect item = box->visualItemRect(box->item(0));
        // The single click makes item 0 current; the double-click on it then writes that form's
        // script and starts the launcher.
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, item.center());
        return d.result();
    });
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_TRUE(fs::exists(script()));
    EXPECT_NE(scriptText().find("pendrel          = cers_2003_short_plain;"), std::string::npos);
    EXPECT_TRUE(waitForPendrelRecord(home_).has_value());
}

}  // namespace
