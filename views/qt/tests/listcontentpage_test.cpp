// The lists' contents as pages of the frame: the steps as the content lists them, the competition
// locked while a page lives, and a real list through preview and print.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <QPrintDialog>
#include <QPrinter>

#include "ui/qtext.h"
#include "ui/scripteduiservices.h"
#include "views/qt/listpage.h"
#include "views/lists/competitorlist.h"
#include "views/lists/resultlist.h"
#include "views/qt/listcontentpage.h"
#include "views/qt/printerprovider.h"
#include "views/qt/tests/samplelist.h"

namespace {

// View whose canSelect always returns true and whose page is made by makeContentPage for the
// competitor list, so preview and print go through a content page.
class TTVHFormViewBitmapCompetitors : public TTVHFormViewBitmap {
  public:
    using TTVHFormViewBitmap::TTVHFormViewBitmap;
    bool canSelect() override { return true; }

  protected:
    std::unique_ptr<TListPage> makePage(_Competition* pComp, int) override {
        return makeContentPage<lists::CompetitorListContent>(pComp);
    }
};

}  // namespace

TEST(ListContentPage, StepsAreTheContentsItemsInOrder) {
    CurrentSample sample(sampleSpec());
    // A result page of the sample; the test pins it to exactly three items.
    const auto page = makeContentPage<lists::ResultPageContent>(sample.competition(), 2, false);
    ASSERT_NE(page, nullptr);
    // A reference dynamic_cast throws std::bad_cast when the page is not a TListContentPage, which
    // fails the test.
    const auto& content = dynamic_cast<const TListContentPage&>(*page).content();
    const auto& items = content.items();
    const auto& steps = page->steps();
    // Each step mirrors the content item at the same index: the same caption and table pointers,
    // and the kinds in the order of kinds[].
    ASSERT_EQ(steps.size(), items.size());
    ASSERT_EQ(steps.size(), 3u);  // caption, result table, the panel drawn on below it
    const TListStep::Kind kinds[] = {TListStep::Caption, TListStep::Table, TListStep::TableContinued};
    for (size_t i = 0; i < steps.size(); i++) {
        EXPECT_EQ(steps[i].kind, kinds[i]) << i;
        EXPECT_EQ(steps[i].caption, items[i].caption) << i;
        EXPECT_EQ(steps[i].table, items[i].table) << i;
    }
}

TEST(ListContentPage, NoPageForNoCompetitionOrAnUnknownKind) {
    // A null competition gives no page at all.
    EXPECT_EQ(makeContentPage<lists::CompetitorListContent>(nullptr), nullptr);
    CurrentSample sample(sampleSpec());
    tsKda* pKda = nullptr;
    // Setting Wettbewerb to 9 through the pointer getKDA returns changes the competition itself;
    // the factory must then return nullptr.
    sample.competition()->getKDA(&pKda);
    pKda->Wettbewerb = 9;
    EXPECT_EQ(makeContentPage<lists::CompetitorListContent>(sample.competition()), nullptr);
}

TEST(ListContentPage, CompetitionStaysLockedWhileThePageLives) {
    CurrentSample sample(sampleSpec());
    _Competition* pComp = sample.competition();
    auto page = makeContentPage<lists::CompetitorListContent>(pComp);
    // A second thread tries to take the competition's critical section; while the page holds it,
    // that thread must still be waiting after 200 ms.
    auto other = std::async(std::launch::async, [pComp] { _Competition::CriticalSection lock(pComp); });
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    // Destroying the page lets the lock go, so the waiting thread ends well inside five seconds.
    page.reset();
    EXPECT_EQ(other.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST(ListContentPage, CompetitorListPreviewAndPrint) {
    CurrentSample sample(sampleSpec());
    TFormViewBitmap form;
    TTVHFormViewBitmapCompetitors view(&form);
    view.doBefore();
    EXPECT_FALSE(form.picture() == makePreviewImage(form.pictureDpiX(), form.pictureDpiY()));

    TempFolder folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder.file("list.pdf")));
    // The provider routes doPrint to this PDF printer; ui answers the print dialog with OK.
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
    // pdftotext writes to stdout ('-'), with its errors merged by 2>&1 so they appear in the
    // failure message.
    const std::string command = "pdftotext -layout '" + folder.file("list.pdf") + "' - 2>&1";
    std::string text;
    // Reads the whole output of the command in 4096-byte chunks until fread returns 0; if popen
    // fails, text stays empty and both checks below fail.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            text.append(buffer, n);
        }
        pclose(pipe);
    }
    EXPECT_NE(text.find("Lucia Rossi"), std::string::npos) << text;
    EXPECT_NE(text.find("Spring Cup"), std::string::npos) << text;
}
