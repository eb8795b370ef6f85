// A list of the program through the frame: no page where the lists show none, and the competitor list
// previewed and printed.
#include <gtest/gtest.h>

#include <QPrintDialog>
#include <QPrinter>

#include "platform/sys/tests/commandoutput.h"
#include "ui/qtext.h"
#include "ui/scripteduiservices.h"
#include "views/lists/competitorlist.h"
#include "views/qt/listpage.h"
#include "views/qt/printerprovider.h"
#include "views/qt/tests/samplelist.h"

namespace {

// View whose canSelect always returns true and whose every page is a competitor list content for
// the competition, so doBefore and doPrint run that list through the frame.
class TTVHFormViewBitmapCompetitors : public TTVHFormViewBitmap {
  public:
    using TTVHFormViewBitmap::TTVHFormViewBitmap;
    bool canSelect() override { return true; }

  protected:
    std::unique_ptr<lists::ListContent> makePage(_Competition* pComp, int) override {
        return makeListContent<lists::CompetitorListContent>(pComp);
    }
};

}  // namespace

TEST(FrameList, NoPageForNoCompetitionOrAnUnknownKind) {
    // A null competition gives no content at all, not an empty list.
    EXPECT_EQ(makeListContent<lists::CompetitorListContent>(nullptr), nullptr);
    CurrentSample sample(sampleSpec());
    tsKda* pKda = nullptr;
    // getKDA hands back a pointer into the competition's own data, so setting Wettbewerb to 9
    // changes this competition in place; the factory must then refuse it with nullptr.
    sample.competition()->getKDA(&pKda);
    pKda->Wettbewerb = 9;
    EXPECT_EQ(makeListContent<lists::CompetitorListContent>(sample.competition()), nullptr);
}

TEST(FrameList, CompetitorListPreviewAndPrint) {
    CurrentSample sample(sampleSpec());
    TFormViewBitmap form;
    TTVHFormViewBitmapCompetitors view(&form);
    view.doBefore();
    // The preview must differ from a blank image at the same resolution, so something was drawn on
    // it.
    EXPECT_FALSE(form.picture() == makePreviewImage(form.pictureDpiX(), form.pictureDpiY()));

    TempFolder folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder.file("list.pdf")));
    // The provider sends the print to this PDF printer, and ui answers the dialog with OK; both
    // must exist before doPrint.
    TFixedPrinterProvider provider(printer);
    TScriptedUiServices ui;
    ui.answer(mrOk);
    view.doPrint();
    std::string caption;
    {
        lists::CompetitorListContent content(sample.competition());
        caption = lists::textOf(content.caption());
    }
    // The job is named after the caption; the page carries the competitors.
    EXPECT_FALSE(caption.empty());
    EXPECT_EQ(printer.docName(), fromAnsi(caption));
    // pdftotext writes the text to stdout ('-'), and 2>&1 brings its errors along so a failure
    // shows in the assertion message.
    const std::string command = "pdftotext -layout '" + folder.file("list.pdf") + "' - 2>&1";
    const std::string text = CommandOutput(command);
    EXPECT_NE(text.find("Lucia Rossi"), std::string::npos) << text;
    EXPECT_NE(text.find("Spring Cup"), std::string::npos) << text;
}
