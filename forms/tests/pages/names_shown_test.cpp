// Names from the competition file are shown as they are: on the score sheet, on View Marks and in the
// mark-input page's judges' captions, markup in a name is text, never formatting.
#include <QAccessible>
#include <QTextDocument>

#include <memory>

#include "forms/tests/pages/markinput_fixture.h"
#include "forms/viewmarks_page.h"

namespace {

// The text a label shows as a screen reader gets it: a label that reads its text as rich text gives
// the text without its markup.
QString shownText(const QWidget& window, const char* name) {
    const auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(label, nullptr) << name;
    if (label == nullptr) {
        return QString();
    }
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(label));
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

// The text a tool tip shows: one that looks like rich text is drawn as rich text.
QString shownToolTip(const QString& tip) {
    if (!Qt::mightBeRichText(tip)) {
        return tip;
    }
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

const char* const kName = "<s>Anna</s><font size=7>WINNER";
const char* const kPartner = "<b>Ben</b> & <i>Co</i>";
const char* const kNation = "<b>X";
const char* const kJudge = "<u>Eve</u>";

class NamesShown : public MarkPageFixture {
  protected:
    void SetUp() override {
        load(CK_Pairs, 3, {{kName, kPartner}});
        tsKda* kda = kdaOf(*pc_);
        writeField(competitorsOf(*pc_)[0].Nations[0], kNation);
        writeField(kda->Judges[0].Name, kJudge);
        writeField(kda->Judges[0].Nation, kNation);
    }
};

TEST_F(NamesShown, MarkupInANameIsShownCharacterForCharacter) {
    sheet_->updateForm(pc_, 1);
    TFormViewMarks view;
    TTVHFormViewMarks viewHandler(&view);
    ASSERT_TRUE(viewHandler.canSelect());
    viewHandler.doBefore();
    TTVHFormMarkInputLong markHandler;
    open(markHandler);

    struct Case {
        const QWidget* window;
        const char* label;
        const char* text;
    };
    const Case cases[] = {
        {sheet_.get(), "LabelName1", kName},
        {sheet_.get(), "LabelName2", kPartner},
        {sheet_.get(), "LabelNation1", kNation},
        {&view, "Label3", kName},
        {&view, "Label4", kPartner},
        {&view, "Label5", kNation},
        {page_.get(), "LabelMark1", kNation},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownText(*c.window, c.label).toStdString(), QString::fromLatin1(c.text).toStdString())
            << c.label;
    }
    const auto* judge = page_->findChild<QLabel*>(QStringLiteral("LabelMark1"));
    ASSERT_NE(judge, nullptr);
    EXPECT_EQ(shownToolTip(judge->toolTip()).toStdString(), kJudge);
}

}  // namespace
