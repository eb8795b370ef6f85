// Calling a competitor back: the question per flag, what each answer changes and saves, the texts of
// pairs, and the removal form that changes nothing.
#include <QCheckBox>

#include <ostream>

#include "forms/callback_dialogs.h"
#include "forms/tests/pages/markinput_fixture.h"

namespace {

using Kind = TScriptedUiServices::Kind;

// calledBefore is the compulsory call-back flag before the dialog, answer is the scripted button,
// and changed is what callBackCompetitor must return.
struct CallBackCase {
    const char* name;
    bool calledBefore;
    int answer;
    bool changed;
    const char* question;
    const char* info;  // "" when no information box follows
};

// Gives each case its name in test output instead of a dump of its bytes.
void PrintTo(const CallBackCase& c, std::ostream* os) {
    *os << c.name;
}

class CallBack : public MarkPageFixture, public ::testing::WithParamInterface<CallBackCase> {};

// The flag is saved before the dialog so the file and memory agree, and the stored flag checked at
// the end must come from the dialog's own save.
TEST_P(CallBack, AnswerChangesTheFlagAndTheFile) {
    const CallBackCase& c = GetParam();
    load(CK_Single, 3, {{"Alma", ""}});
    competitorsOf(*pc_)[0].CalledBack[PART_COMPULSORY] = c.calledBefore ? 1 : 0;
    ASSERT_EQ(pc_->save(), 0);
    ui_.answer(c.answer);
    EXPECT_EQ(callBackCompetitor(pc_, 1), c.changed);

    const auto boxes = ui_.shownOf(Kind::Message);
    // An information box follows the question only when the flag changes; otherwise the question
    // is the only box.
    ASSERT_EQ(boxes.size(), c.info[0] != '\0' ? 2u : 1u);
    EXPECT_EQ(boxes[0].caption, "Call Competitor Back");
    EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(boxes[0].text, c.question);
    if (c.info[0] != '\0') {
        EXPECT_EQ(boxes[1].caption, "Information");
        EXPECT_EQ(boxes[1].text, c.info);
    }
    // The flag is expected to flip exactly when the call reports a change.
    const bool expectedFlag = c.changed ? !c.calledBefore : c.calledBefore;
    EXPECT_EQ(storedCompetitor(1).CalledBack[PART_COMPULSORY], expectedFlag ? 1 : 0)
        << "the file holds the flag";
}

// A Yes to a competitor not yet called back sets the flag, and a No to one already called back
// clears it. The other answers, and Cancel, leave the flag as it was.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, CallBack,
    ::testing::Values(
        CallBackCase{"YesCallsBack", false, mrYes, true, "Should competitor Alma be called back?",
                     "Competitor Alma has been called back!"},
        CallBackCase{"NoKeepsANotCalledCompetitor", false, mrNo, false,
                     "Should competitor Alma be called back?", ""},
        CallBackCase{
            "NoTakesTheCallBack", true, mrNo, true,
            "The competitor Alma has already been called back!\rShould this competitor be called back?",
            "Competitor Alma has NOT been called back!"},
        CallBackCase{
            "YesKeepsTheCallBack", true, mrYes, false,
            "The competitor Alma has already been called back!\rShould this competitor be called back?", ""},
        CallBackCase{"CancelChangesNothing", false, mrCancel, false, "Should competitor Alma be called back?",
                     ""}),
    [](const ::testing::TestParamInfo<CallBackCase>& testInfo) { return std::string(testInfo.param.name); });

class CallBackEdges : public MarkPageFixture {};

// With one competitor, 0 and 2 lie outside the list, so no box is shown; a pair is named with both
// names joined by " / ".
TEST_F(CallBackEdges, PairsAreNamedTogetherAndIndexesOutsideTheListAskNothing) {
    load(CK_Pairs, 3, {{"Anna", "Ben"}});
    EXPECT_FALSE(callBackCompetitor(pc_, 0));
    EXPECT_FALSE(callBackCompetitor(pc_, 2));
    EXPECT_TRUE(ui_.shown().empty());
    ui_.answer(mrYes);
    EXPECT_TRUE(callBackCompetitor(pc_, 1));
    EXPECT_EQ(ui_.shownOf(Kind::Message).at(0).text, "Should competitor Anna / Ben be called back?");
    EXPECT_EQ(ui_.shownOf(Kind::Message).at(1).text, "Competitor Anna / Ben has been called back!");
}

// When the file cannot be written, the call reports no change, the flag in memory stays 0, and an
// error box with the path and the reason takes the place of the information box.
TEST_F(CallBackEdges, AFailedSaveIsReportedInsteadOfTheSuccess) {
    load(CK_Single, 3, {{"Alma", ""}});
    makeFileUnwritable();
    ui_.answer(mrYes);
    EXPECT_FALSE(callBackCompetitor(pc_, 1));
    EXPECT_EQ(competitorsOf(*pc_)[0].CalledBack[PART_COMPULSORY], 0) << "memory is as the file is";
    const auto boxes = ui_.shownOf(Kind::Message);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, "Error");
    EXPECT_EQ(boxes[1].text.toStdString(), "The call-back could not be saved: can't write to file " + path_ +
                                               " (error 1: " + unwritableReason() + ")!");
}

// The form offers exactly these six check boxes in this order, and pressing the button named BtnOk
// ends the modal with mrOk.
TEST(RemoveFromResult, OffersItsControlsAndEndsWithTheButtonsResult) {
    TFormRemoveFromResult form;
    EXPECT_EQ(form.windowTitle(), "Remove Competitor from the Result");
    const QStringList boxes = {"Compulsory Figures",
                               "Short Program",
                               "Long Program",
                               "Figures and Short",
                               "Free Program (Short and Long)",
                               "Combined"};
    QStringList found;
    for (const QCheckBox* box : form.findChildren<QCheckBox*>()) {
        found << box->text();
    }
    EXPECT_EQ(found, boxes);
    TScriptedUiServices ui;
    ui.answerModal([](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        return d.result();
    });
    EXPECT_EQ(ui.showModal(form), mrOk);
}

}  // namespace
