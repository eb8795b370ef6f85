// The list view frame on a sample list: the preview, printing to PDF read back by poppler's tools,
// the copy on the clipboard and in roller.rtf, and the export entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "model/competition/tests/competition_fixture.h"
#include "platform/sys/testing/filesizelimit.h"
#include "ui/scripteduiservices.h"
#include "views/data/headlines.h"
#include "views/qt/listexport.h"
#include "views/qt/listpage.h"
#include "views/qt/listprint.h"
#include "views/qt/printerprovider.h"
#include "views/qt/tests/pdfprinter.h"
#include "views/qt/tests/samplelist.h"
#include "views/rtf/rtfutil.h"

namespace {

// A word's box in points, with y growing downward, so yMin is its top and yMax its bottom.
struct Word {
    double xMin, yMin, xMax, yMax;
};

// The words of every page as pdftotext places them, in points from the paper's top left corner.
std::multimap<std::string, Word> wordsOf(const std::string& pdf) {
    // pdftotext -bbox writes one word element per word, with its box as attributes.
    const std::string html = CommandOutput("pdftotext -bbox '" + pdf + "' - 2>&1");
    std::multimap<std::string, Word> words;
    // Captures the four coordinates and the word's text; the text is taken as it is written, so an
    // escaped character stays an entity.
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        // A multimap, since one word can appear several times, on one page or on several.
        words.insert({m[5].str(), Word{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])}});
    }
    return words;
}

// Returns the box of a word that must appear exactly once; any other count records a failure, and
// a missing word yields a static box of -1 so callers can still read its fields.
const Word& only(const std::multimap<std::string, Word>& words, const std::string& text) {
    static const Word none{-1, -1, -1, -1};
    const auto range = words.equal_range(text);
    EXPECT_EQ(std::distance(range.first, range.second), 1) << text;
    return range.first != range.second ? range.first->second : none;
}

void checkPositions(const std::multimap<std::string, Word>& words, double paperWidth) {
    // Positions in twips on the paper / 20 = points. The frame starts one inch from the paper's
    // edges: headlines at 1440, 1785 and 2130 (14.4 pt lines of 345), the caption after the date's
    // paragraph at 2751, the table at 3372: header (12 pt, paragraph 345), then rows of two 288
    // lines and 57 more.
    const double offset = (paperWidth - 2880 - 4764) / 2;  // the centred table is 4764 wide
    // Converts twips to points (÷20); the box must begin above that baseline and end 1.5 to 4
    // points below it, where the descent lies.
    auto baselineIn = [](const Word& w, double twips) {
        const double y = twips / 20;
        // pdftotext's box runs from the ascent to the descent below the baseline (about a fifth of
        // the size): within a point of where it belongs.
        EXPECT_LT(w.yMin, y);
        EXPECT_GT(w.yMax - y, 1.5);
        EXPECT_LT(w.yMax - y, 4.0);
    };
    const Word& spring = only(words, "Spring");
    baselineIn(spring, 1440);
    baselineIn(only(words, "Freiburg"), 1785);
    baselineIn(only(words, "April"), 2130);
    const Word& sample = only(words, "Sample");
    const Word& one = only(words, "1");
    baselineIn(sample, 2751);
    // "Sample" starts the caption and "1" ends it; their midpoint must be the middle of the paper,
    // which is paperWidth / 20 / 2 points.
    EXPECT_NEAR((sample.xMin + one.xMax) / 2, paperWidth / 40, 0.2);  // centred on the paper

    baselineIn(only(words, "Name"), 3372);
    // Left-aligned at the column's left edge, right-aligned ending at its right edge, centred on its
    // centre; every edge shifted by the table's offset.
    const Word& anna = only(words, "Anna");
    // 2022 is the name column's left edge and 1922 the number column's right edge for a frame at
    // 1440, as the table renderer's own test measures them; offset adds the centring.
    EXPECT_NEAR(anna.xMin, (2022 + offset) / 20, 0.1);
    baselineIn(anna, 3717);
    // The second line of Anna's cell, one 288-twip line lower.
    baselineIn(only(words, "Paul"), 3717 + 288);
    const Word& first = only(words, "1.");
    EXPECT_NEAR(first.xMax, (1922 + offset) / 20, 0.1);
    baselineIn(first, 3717);
    const Word& second = only(words, "2.");
    EXPECT_NEAR(second.xMax, (1922 + offset) / 20, 0.1);
    // The second row starts 633 below the first: two 288-twip lines and 57 more.
    baselineIn(second, 3717 + 633);
    const Word& italy = only(words, "ITA");
    // The country is centred, so its box's midpoint must lie on the column's centre at 5578 plus
    // the offset.
    EXPECT_NEAR((italy.xMin + italy.xMax) / 2, (5578 + offset) / 20, 0.1);
}

// pdffonts prints one line per font; every narrow face must carry a " yes " field, and any other
// TrueType or Type 1 face is a failure.
void checkFonts(const std::string& pdf) {
    // The narrow face, embedded.
    const std::string fonts = CommandOutput("pdffonts '" + pdf + "' 2>&1");
    std::istringstream lines(fonts);
    std::string line;
    int faces = 0;
    while (std::getline(lines, line)) {
        if (line.find("LiberationSansNarrow") != std::string::npos) {
            ++faces;
            EXPECT_NE(line.find(" yes "), std::string::npos) << line;
        } else if (line.find("TrueType") != std::string::npos || line.find("Type 1") != std::string::npos) {
            ADD_FAILURE() << "another face: " << line;
        }
    }
    EXPECT_GE(faces, 2) << fonts;  // bold captions and header, regular body
}

// sample is declared first, so it is built before form and view and is destroyed after them,
// outliving the view that draws it.
class ListView : public ::testing::Test {
  protected:
    CurrentSample sample{sampleSpec()};
    TFormViewBitmap form;
    TTVHFormViewBitmapSample view{&form};
};

}  // namespace

TEST(ListPage, A4PreviewAt96DpiAndTheWidthOfTheText) {
    const QImage image = makePreviewImage(96, 96);
    // 96 dpi over A4's 8.27 × 11.69 inches gives 793.7 × 1122.5 pixels, cut to 793 × 1122; at 120
    // dpi, 992 × 1403. kPreviewWidth is 6 inches in twips.
    EXPECT_EQ(image.size(), QSize(793, 1122));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(makePreviewImage(120, 120).size(), QSize(992, 1403));
    EXPECT_EQ(kPreviewWidth, 8640);
}

TEST_F(ListView, PreviewShowsTheListWithoutHeadlines) {
    view.doBefore();
    const int dpiX = form.pictureDpiX();
    const int dpiY = form.pictureDpiY();
    EXPECT_EQ(form.picture().size(), makePreviewImage(dpiX, dpiY).size());
    // The offscreen screen has 96 pixels per inch.
    EXPECT_EQ(dpiX, 96);
    EXPECT_EQ(form.picture().size(), QSize(793, 1122));

    // The same list drawn by hand with and without the headlines: the preview is the one without.
    auto drawn = [&](bool headlines) {
        QImage image = makePreviewImage(dpiX, dpiY);
        QPainter painter(&image);
        setUpTwips(painter, dpiX, dpiY);
        _Competition* pComp = sample.competition();
        SamplePage page(pComp, 0);
        TTXDCHeadlineChamp champ(pComp);
        TTXDCHeadlineVenue venue(pComp);
        TTXDCHeadlineDate date(pComp);
        std::vector<const TTextDataContainer*> lines;
        if (headlines) {
            lines = {&champ, &venue, &date};
        }
        drawListItems(painter, page.items(), TListArea{1440, 1440, kPreviewWidth}, lines);
        return image;
    };
    // The images are compared pixel by pixel: the preview equals the drawing without headlines,
    // and differs from both the headlined one and a blank page.
    EXPECT_TRUE(form.picture() == drawn(false));
    EXPECT_FALSE(form.picture() == drawn(true));
    EXPECT_FALSE(form.picture() == makePreviewImage(dpiX, dpiY));
}

TEST(ListItems, TablesContinueAndBlockCaptionsStandBelowTheirTable) {
    QImage image = makePreviewImage(96, 96);
    QPainter painter(&image);
    setUpTwips(painter, 96, 96);
    GridTable table;
    table.addColumn(10, TDC_ALIGN_LEFT);
    table.cells = {{"a"}, {"b\nc"}};
    table.setRowCount(2);
    // 14.4 pt is a 345-twip line plus two thirds of its 414 paragraph, 276, making 621.
    const Caption block("Start of the figures", TDC_ALIGN_CENTER, 144);  // 621 twips with its paragraph
    using lists::ListItem;
    auto heightOf = [&](std::vector<ListItem> items) {
        // drawListItems returns the y below what it drew, so taking away the start at 2000 leaves
        // the height used.
        return drawListItems(painter, items, TListArea{1440, 2000, kPreviewWidth}) - 2000;
    };
    // A two-row table; a TableContinued of the same table adds exactly that height again.
    const int one = heightOf({{ListItem::Table, nullptr, &table}});
    EXPECT_GT(one, 0);
    EXPECT_EQ(heightOf({{ListItem::Table, nullptr, &table}, {ListItem::TableContinued, nullptr, &table}}),
              2 * one);
    EXPECT_EQ(heightOf({{ListItem::Table, nullptr, &table}, {ListItem::Caption, &block, nullptr}}),
              one + 621);
    // After a block's caption a continued table starts below the caption, not over it.
    EXPECT_EQ(heightOf({{ListItem::Table, nullptr, &table},
                        {ListItem::Caption, &block, nullptr},
                        {ListItem::TableContinued, nullptr, &table}}),
              2 * one + 621);
    // The first caption is the list's: drawn before the first table.
    EXPECT_EQ(heightOf({{ListItem::Caption, &block, nullptr}, {ListItem::Table, nullptr, &table}}),
              621 + one);
}

TEST(ListViewEmpty, NoCompetitionShowsAnEmptyPage) {
    TFormViewBitmap form;
    TTVHFormViewBitmapSample view(&form);
    view.doBefore();
    // Without a competition the preview stays equal to a blank image.
    EXPECT_TRUE(form.picture() == makePreviewImage(form.pictureDpiX(), form.pictureDpiY()));
}

TEST_F(ListView, PrintedPagePlacesEveryTextAtItsTwips) {
    // The printer's own margins (the default ones, and wide uneven ones) move nothing on the paper.
    for (const QMarginsF& margins : {QMarginsF(), QMarginsF(25, 30, 5, 5)}) {
        PdfPrinter pdf;
        if (!margins.isNull()) {
            // setPageMargins returns false when the printer rejects the margins, and the ASSERT
            // then stops the test.
            ASSERT_TRUE(pdf.printer().setPageMargins(margins, QPageLayout::Millimeter));
        }
        TScriptedUiServices ui;
        ui.answerModal(printRange(QAbstractPrintDialog::AllPages));
        view.doPrint();
        ASSERT_TRUE(pdf.written());
        EXPECT_EQ(pdf.pages(), 1);
        // paperRect in points times 20 is the paper's width in twips, which checkPositions
        // expects.
        checkPositions(wordsOf(pdf.path), pdf.printer().paperRect(QPrinter::Point).width() * 20);
        checkFonts(pdf.path);
    }
}

TEST_F(ListView, AllAndSelectionPrintOnePage) {
    // Both ranges show the dialog exactly once, captioned "PrintDialog1", print one page, and name
    // the job after the list's title.
    for (auto range : {QAbstractPrintDialog::AllPages, QAbstractPrintDialog::Selection}) {
        PdfPrinter pdf;
        TScriptedUiServices ui;
        ui.answerModal(printRange(range));
        view.doPrint();
        ASSERT_EQ(ui.shownOf(TScriptedUiServices::Kind::Modal).size(), 1u);
        EXPECT_EQ(ui.shown().at(0).caption, QStringLiteral("PrintDialog1"));
        EXPECT_EQ(pdf.pages(), 1) << range;
        EXPECT_EQ(pdf.printer().docName(), QStringLiteral("Sample List 1"));
    }
}

TEST_F(ListView, PageRangeOfAPagedListPrintsThosePages) {
    // A three-page sample; printing pages 2 to 3 gives two pages, each with its own "Sample"
    // caption and its own page number.
    TTVHFormViewBitmapSample paged(&form, 3);
    PdfPrinter pdf;
    TScriptedUiServices ui;
    ui.answerModal(printRange(QAbstractPrintDialog::PageRange, 2, 3));
    paged.doPrint();
    EXPECT_EQ(pdf.pages(), 2);
    const auto words = wordsOf(pdf.path);
    EXPECT_EQ(words.count("2"), 1u);
    EXPECT_EQ(words.count("3"), 1u);
    EXPECT_EQ(words.count("Sample"), 2u);
}

TEST_F(ListView, APrintThatCannotBeWrittenWholeIsReported) {
    TTVHFormViewBitmapSample paged(&form, 3);
    // Prints to the printer made last (each PdfPrinter installs itself) and gives the error boxes.
    auto print = [&](std::optional<rlim_t> limit) {
        TScriptedUiServices ui;
        ui.answerModal(printRange(QAbstractPrintDialog::AllPages));
        {
            std::optional<FileSizeLimit> fullDisk;
            if (limit) {
                fullDisk.emplace(*limit);
            }
            paged.doPrint();
        }
        std::vector<QString> errors;
        for (const auto& shown : ui.shownOf(TScriptedUiServices::Kind::Message)) {
            EXPECT_EQ(shown.caption, QStringLiteral("Error"));
            errors.push_back(shown.text);
        }
        return errors;
    };
    // Whole: three pages, the last row of the last page read back, and nothing to tell.
    PdfPrinter whole;
    // An unlimited print is the reference: three pages, the last ending in its last row, and no
    // message shown.
    EXPECT_EQ(print(std::nullopt), std::vector<QString>{});
    EXPECT_EQ(whole.pages(), 3);
    const std::string text = whole.layoutText();
    const size_t lastPage = text.find("Sample List 3");
    ASSERT_NE(lastPage, std::string::npos) << text;
    EXPECT_NE(text.find("Paul", lastPage), std::string::npos) << "the last page ends in its last row:\n"
                                                              << text;
    const auto wholeSize = std::filesystem::file_size(whole.path);

    const QString title = QStringLiteral("Sample List 1");
    PdfPrinter cut;
    const QString cutPath = QString::fromStdString(cut.path);
    // Half the full file's size cuts the write short; exactly one message is expected, the
    // "written whole" wording, selected by true.
    EXPECT_EQ(print(wholeSize / 2), std::vector<QString>{printFailureText(title, cutPath, true)});
    EXPECT_EQ(
        printFailureText(title, cutPath, true),
        QStringLiteral("\"%1\" could not be written whole: \"Sample List 1\" was not printed.").arg(cutPath));

    PdfPrinter nowhere;
    // A file inside a directory that does not exist, so it cannot be created at all; false selects
    // the plain "could not be written" wording.
    const QString missing = QString::fromStdString(nowhere.path + ".d/list.pdf");
    nowhere.printer().setOutputFileName(missing);
    EXPECT_EQ(print(std::nullopt), std::vector<QString>{printFailureText(title, missing, false)});
    EXPECT_EQ(printFailureText(title, missing, false),
              QStringLiteral("\"%1\" could not be written: \"Sample List 1\" was not printed.").arg(missing));
}

TEST_F(ListView, CancelledDialogPrintsNothing) {
    PdfPrinter pdf;
    TScriptedUiServices ui;
    // A cancelled dialog writes no file and makes no pages.
    ui.answerModal([&](QDialog&) { return static_cast<int>(mrCancel); });
    view.doPrint();
    EXPECT_FALSE(pdf.written());
    EXPECT_TRUE(view.pagesMade.empty());
}

TEST_F(ListView, PrintDialogWaitsWithTheCompetitionFree) {
    PdfPrinter pdf;
    TScriptedUiServices ui;
    bool free = false;
    // The answer runs while the dialog is up, so it records whether the competition's lock is free
    // at that moment and then chooses all pages.
    ui.answerModal([&](QDialog& dialog) {
        free = lockIsFree(*sample.competition());
        return printRange(QAbstractPrintDialog::AllPages)(dialog);
    });
    view.doPrint();
    EXPECT_TRUE(free);
    EXPECT_EQ(pdf.pages(), 1);
}

TEST_F(ListView, CopyPutsTheDocumentOnTheClipboardAndIntoRollerRtf) {
    InTempFolder folder;
    view.doCopy();
    std::string expected;
    {
        SamplePage page(sample.competition(), 0);
        // The expected RTF is built from the first item's caption and the second item's table; the
        // ASSERT below makes sure it holds real content, so the comparisons are not trivial.
        writeRendererRoad(expected, *page.items()[0].caption, {page.items()[1].table});
    }
    ASSERT_NE(expected.find("Anna Berger"), std::string::npos);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("text/rtf")));
    const QByteArray rtf = data->data(QStringLiteral("text/rtf"));
    EXPECT_EQ(std::string(rtf.constData(), rtf.size()), expected);

    std::ifstream file(folder.file("roller.rtf"), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // roller.rtf, in the temporary working folder, holds the same document wrapped by RtfFileText.
    EXPECT_EQ(written, RtfFileText(expected));
}

TEST(ListViewEmpty, CopyWithoutACompetitionLeavesTheClipboard) {
    InTempFolder folder;
    auto* keep = new QMimeData;
    keep->setText(QStringLiteral("kept"));
    // The clipboard takes ownership of keep; a copy without a competition must leave its text in
    // place and write no roller.rtf.
    QGuiApplication::clipboard()->setMimeData(keep);
    TFormViewBitmap form;
    TTVHFormViewBitmapSample view(&form);
    view.doCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_FALSE(std::filesystem::exists(folder.file("roller.rtf")));
}

TEST(ListViewEmpty, ExportWithoutACompetitionSaysSo) {
    TScriptedUiServices ui;
    TFormViewBitmap form;
    TTVHFormViewBitmapSample view(&form);
    // Without a competition the export shows one error box and records no export.
    view.doExport("/tmp/never.xls");
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, QStringLiteral("Export as XLS: No Competition has been loaded!"));
    EXPECT_EQ(ui.shown()[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(view.exports.empty());
}

TEST_F(ListView, ExportHandsThePathToTheList) {
    TScriptedUiServices ui;
    view.doExport("/tmp/list.xls");
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_EQ(view.exports, std::vector<std::string>{"/tmp/list.xls"});
}

TEST_F(ListView, ExportDialogNamesTheFileAfterTheCompetition) {
    TScriptedUiServices ui;
    // The scripted file dialog returns this path, which comes back in the local 8-bit encoding.
    ui.answerFile(QStringLiteral("/tmp/out/K\u00fcr.xls"));
    std::string path;
    ASSERT_TRUE(askListExportPath(sample.competition(), path));
    EXPECT_EQ(path, QStringLiteral("/tmp/out/K\u00fcr.xls").toLocal8Bit().toStdString());
    const FileDialogRequest& request = ui.shown().at(0).request;
    EXPECT_EQ(request.title, QStringLiteral("Export of Senioren K\u00fcr as XLS File"));
    EXPECT_EQ(request.fileName, QStringLiteral("Senioren K\u00fcr - Filename.xls"));
    EXPECT_EQ(request.filter, QStringLiteral("Excel-Files|*.xls"));
    EXPECT_EQ(request.defaultExt, QStringLiteral(".xls"));

    // An empty answer means the dialog was cancelled, so the call returns false; without a
    // competition the title and file name take their plain forms.
    ui.answerFile(QString());
    EXPECT_FALSE(askListExportPath(nullptr, path));
    EXPECT_EQ(ui.shown().at(1).request.title, QStringLiteral("Export as XLS File"));
    EXPECT_EQ(ui.shown().at(1).request.fileName, QStringLiteral("Filename.xls"));
}
