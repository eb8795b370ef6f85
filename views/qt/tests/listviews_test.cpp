// The list views of the navigation tree on competitions built and calculated through the model: which
// nodes can be selected, the result list on paper against the scoring, the mark list's pages and a
// walk of every list of every kind through preview, print and copy.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>

#include "model/competition/championship.h"
#include "ui/qtext.h"
#include "ui/scripteduiservices.h"
#include "views/lists/tests/list_fixture.h"
#include "views/qt/formviewbitmap.h"
#include "views/qt/listpage.h"
#include "views/qt/listviews_basic.h"
#include "views/qt/listviews_ceremony.h"
#include "views/qt/listviews_marks.h"
#include "views/qt/listviews_result.h"
#include "views/qt/listviews_richedit.h"
#include "views/qt/printerprovider.h"
#include "views/qt/tests/pdfprinter.h"
#include "views/rtf/rtfutil.h"
#include "views/rtf/tests/rtfsample.h"

namespace {

// A competition of the list fixture, marked and calculated, made the championship's current one.
class CurrentList {
  public:
    // Marks and calculates only when calculate is set, passing twin on to skateAndCalculate. The
    // championship loads the fixture's file only after that optional step, and the loaded
    // competition is then taken back as current_.
    explicit CurrentList(const CompetitionSetup& setup, bool calculate = true, int twin = 0) : list_(setup) {
        if (calculate) {
            list_.skateAndCalculate(twin);
        }
        getChampionship()->loadCompetition(list_.path().c_str());
        getChampionship()->getCurrentCompetition(&current_);
    }
    // Removes the loaded competition from the championship again. Copying is deleted because two
    // copies would remove the same competition twice.
    ~CurrentList() { getChampionship()->removeCompetition(current_); }
    CurrentList(const CurrentList&) = delete;
    CurrentList& operator=(const CurrentList&) = delete;

    _Competition* comp() const { return current_; }
    // Asks the competition for its data block on each call, and gives nullptr if getKDA leaves the
    // pointer unset. The tests write through it to change part flags, panel size or kind in place.
    tsKda* kda() const {
        tsKda* pKda = nullptr;
        current_->getKDA(&pKda);
        return pKda;
    }

  private:
    // Declared before current_, so it is built first and its files exist before the constructor
    // body loads them.
    ListCompetition list_;
    _Competition* current_ = nullptr;
};

// Whether anything was drawn on the picture.
bool hasInk(const QImage& picture) {
    // Reads each scan line as 32-bit QRgb values and stops at the first pixel whose gray level is
    // below 128. A white picture, or one with zero rows or columns, gives false.
    for (int y = 0; y < picture.height(); y++) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); x++) {
            if (qGray(line[x]) < 128) {
                return true;
            }
        }
    }
    return false;
}

// Gives an empty string both when the clipboard has no data and when the data has no text/rtf
// part. The bytes are taken with their size, so a zero byte inside the RTF does not cut it short.
std::string clipboardRtf() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasFormat(QStringLiteral("text/rtf"))) {
        return {};
    }
    const QByteArray rtf = data->data(QStringLiteral("text/rtf"));
    return std::string(rtf.constData(), rtf.size());
}

// Puts a plain-text placeholder on the clipboard, which owns the QMimeData from then on. RTF left
// by an earlier copy therefore cannot make a later check pass.
void clearClipboard() {
    auto* none = new QMimeData;
    none->setText(QStringLiteral("none"));
    QGuiApplication::clipboard()->setMimeData(none);
}

// A view and the name it is reported under: the sort, then a space and the part number when the
// sort has parts.
struct NamedView {
    std::string name;
    std::unique_ptr<TTreeViewHandler> view;
};

// Every list view of a competition's tree, each for every part its nodes have.
std::vector<NamedView> allListViews(TFormViewBitmap* form) {
    // There are 3 order parts, 10 place-mark parts and six sorts of 6 parts each, plus the three
    // views without parts, so the vector holds 3 + 3 + 10 + 36 = 52 views. Every view draws on the
    // one form.
    std::vector<NamedView> views;
    auto add = [&](const std::string& name, std::unique_ptr<TTreeViewHandler> view) {
        views.push_back({name, std::move(view)});
    };
    add("competitors", std::make_unique<TTVHFormViewBitmapCompetitors>(form));
    add("jury", std::make_unique<TTVHFormViewBitmapJury>(form));
    add("marks", std::make_unique<TTVHFormViewBitmapMarkList>(form));
    for (int part = 1; part <= 3; part++) {
        add("order " + std::to_string(part), std::make_unique<TTVHFormViewBitmapOrder>(form, part));
    }
    for (int part = 1; part <= 10; part++) {
        add("placemarks " + std::to_string(part), std::make_unique<TTVHFormViewBitmapPlacemarks>(form, part));
    }
    for (int part = 1; part <= 6; part++) {
        const std::string p = " " + std::to_string(part);
        add("result" + p, std::make_unique<TTVHFormViewBitmapResult>(form, part));
        add("points" + p, std::make_unique<TTVHFormViewBitmapPoints>(form, part));
        add("tov" + p, std::make_unique<TTVHFormViewBitmapTov>(form, part));
        add("ceremony" + p, std::make_unique<TTVHFormViewBitmapCeremony>(form, part));
        add("ceremony321" + p, std::make_unique<TTVHFormViewBitmapCeremony321>(form, part));
        add("ceremonyCers" + p, std::make_unique<TTVHFormViewBitmapCeremonyCers>(form, part));
    }
    return views;
}

// The selectable views by name.
std::vector<std::string> selectable(std::vector<NamedView>& views) {
    // Keeps the order of allListViews and asks every view's canSelect in turn.
    std::vector<std::string> names;
    for (NamedView& v : views) {
        if (v.view->canSelect()) {
            names.push_back(v.name);
        }
    }
    return names;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Sets the fourth setup field to true exactly when figures is positive, so figures 0 builds a
// competition without figures.
CompetitionSetup singles(int competitors, int figures) {
    return CompetitionSetup{CK_Single, 0, 5, figures > 0, true, true, competitors, figures};
}

}  // namespace

// Four skaters and three figures, marked and calculated. The views are made only after the
// competition is current.
TEST(ListViewsSelect, NodesFollowTheCompetition) {
    TFormViewBitmap form;
    CurrentList current(singles(4, 3));
    std::vector<NamedView> views = allListViews(&form);
    std::vector<std::string> names = selectable(views);
    // Three compulsory figures: their single-figure place marks 1..3, not a fourth.
    for (const char* name : {"competitors", "jury", "marks", "order 1", "order 2", "order 3", "result 1",
                             "result 6", "placemarks 7", "placemarks 9", "points 3", "tov 2", "ceremony 3",
                             "ceremony321 1", "ceremonyCers 6"}) {
        EXPECT_TRUE(contains(names, name)) << name;
    }
    EXPECT_FALSE(contains(names, "placemarks 10"));

    // A part whose flag is cleared is not selectable, though its order still holds the skaters.
    current.kda()->PartFlags[PART_LONG] = 0;
    // Only the long part's flag is cleared, so the order of part 2 stays selectable while part 3
    // does not.
    EXPECT_FALSE(TTVHFormViewBitmapOrder(&form, 3).canSelect());
    EXPECT_TRUE(TTVHFormViewBitmapOrder(&form, 2).canSelect());

    // Odd panels only.
    for (const auto& [judges, expected] : std::vector<std::pair<int, bool>>{
             {0, false}, {1, true}, {3, true}, {4, false}, {5, true}, {8, false}, {9, true}, {10, false}}) {
        // The panel size is rewritten in the same data block on each round. Counts 0, 4, 8 and 10
        // give false; 1, 3, 5 and 9 give true.
        current.kda()->JudgeCount = static_cast<int16>(judges);
        EXPECT_EQ(TTVHFormViewBitmapJury(&form).canSelect(), expected) << judges;
    }
}

TEST(ListViewsSelect, FreeSkatingOnlyHasNoFigureNodes) {
    TFormViewBitmap form;
    CurrentList current(singles(4, 0));
    std::vector<NamedView> views = allListViews(&form);
    const std::vector<std::string> names = selectable(views);
    // With figures 0, none of these part-1 or figure nodes may be selectable, while the part-3
    // result still is.
    for (const char* name : {"order 1", "result 1", "placemarks 1", "placemarks 7", "points 1", "tov 1"}) {
        EXPECT_FALSE(contains(names, name)) << name;
    }
    EXPECT_TRUE(contains(names, "result 3"));
}

TEST(ListViewsSelect, UnknownKindOrNoCompetitionGivesEmptyPagesAndNoDocuments) {
    InTempFolder folder;
    TFormViewBitmap form;
    // Builds fresh views and its own scripted UI on each call, so anything shown in the first
    // round does not count in the second.
    auto check = [&](const char* what) {
        std::vector<NamedView> views = allListViews(&form);
        TScriptedUiServices ui;
        std::set<std::string> sorts;
        for (NamedView& v : views) {
            EXPECT_FALSE(v.view->canSelect()) << what << " " << v.name;
            // Only the first node of each sort is drawn and copied. The sort is the name up to the
            // first space, or the whole name when it has none, so 11 of the 52 views run doBefore
            // and doCopy.
            if (!sorts.insert(v.name.substr(0, v.name.find(' '))).second) {
                continue;  // the nodes of a sort differ only in their part
            }
            v.view->doBefore();
            EXPECT_FALSE(hasInk(form.picture())) << what << " " << v.name;
            clearClipboard();
            v.view->doCopy();
            EXPECT_TRUE(clipboardRtf().empty()) << what << " " << v.name;
        }
        // Neither drawing nor copying may open a dialog or message, nor write roller.rtf into the
        // temporary folder.
        EXPECT_TRUE(ui.shown().empty()) << what;
        EXPECT_FALSE(std::filesystem::exists(folder.file("roller.rtf"))) << what;
    };
    // The first round runs before any competition is loaded. The second makes one current and then
    // sets Wettbewerb to 9, and every view must still refuse selection.
    check("no competition");
    CurrentList current(singles(4, 2));
    current.kda()->Wettbewerb = 9;
    check("kind 9");
}

TEST(ResultListView, PrintedPlacesAndNamesAreTheScoringsInOrder) {
    // Competitor 4 skates as competitor 1 did: two equal places.
    CurrentList current(singles(7, 0), true, 4);
    // Filled with the stored result of part 3 while the competition's critical section is held.
    // The lock is scoped, so it is released at the closing brace, before the view runs.
    Erg erg{};
    {
        _Competition::CriticalSection lock(current.comp());
        current.comp()->loadResult(3, &erg, nullptr);
    }
    // Seven skaters are entered, so seven result rows are expected.
    ASSERT_EQ(erg.AnzGewLf, 7);
    TFormViewBitmap form;
    TTVHFormViewBitmapResult view(&form, 3);
    PdfPrinter pdf;
    TScriptedUiServices ui;
    // The print dialog is answered with all pages, and all seven rows must fit on one A4 page.
    ui.answerModal(printRange(QAbstractPrintDialog::AllPages));
    view.doPrint();
    ASSERT_EQ(pdf.pages(), 1);

    std::istringstream lines(pdf.layoutText());
    std::string line;
    std::vector<std::pair<int, int>> printed;  // place, competitor
    // A row is a line that starts, after blanks, with a place number, then Skater and a number.
    // Both numbers are captured, and lines such as headers do not match.
    const std::regex row(R"(^\s*(\d+)\s+Skater (\d+)\b)");
    while (std::getline(lines, line)) {
        std::smatch m;
        if (std::regex_search(line, m, row)) {
            printed.emplace_back(std::stoi(m[1]), std::stoi(m[2]));
        }
    }
    std::vector<std::pair<int, int>> scored;
    // The scoring's order: entry k gives place and skater, so the printed rows must match pair for
    // pair and in the same sequence.
    for (int k = 0; k < erg.AnzGewLf; k++) {
        scored.emplace_back(erg.entries[k].place, erg.entries[k].skater);
    }
    EXPECT_EQ(printed, scored);
    // The tie shows: a place shared, so a place number is skipped.
    std::set<int> places;
    // With seven rows and two skaters sharing a place, the set holds at most six places, so it is
    // smaller than the row count.
    for (const auto& p : printed) {
        places.insert(p.first);
    }
    EXPECT_LT(places.size(), printed.size());
    EXPECT_TRUE(ui.shownOf(TScriptedUiServices::Kind::Message).empty());
}

// What each list names its printer job, how its copy's document opens, and whether the copy goes to
// roller.rtf too.
TEST(ListViewsDocuments, TitlesDocumentHeadsAndRollerRtf) {
    // Three skaters and two figures, calculated. The result and ceremony titles are read for part
    // 3.
    CurrentList current(singles(3, 2));
    // Each title is written into a zeroed 256-byte buffer and read as Latin-1, so a function that
    // writes nothing gives an empty title.
    auto title = [&](const std::function<void(char*, size_t)>& f) {
        char text[256] = {};
        f(text, sizeof text);
        return QString::fromLatin1(text);
    };
    const QString resultTitle = title([&](char* t, size_t n) { current.comp()->getResultTitle(t, n, 3); });
    const QString ceremonyTitle =
        title([&](char* t, size_t n) { current.comp()->getCeremonyTitle(t, n, 3); });
    ASSERT_FALSE(ceremonyTitle.isEmpty());
    TFormViewBitmap form;
    // One view, the print job name it must give, the text its clipboard RTF must start with, and
    // whether copying writes roller.rtf.
    struct Case {
        std::unique_ptr<TTreeViewHandler> view;
        QString docName;
        const char* head;
        bool rollerRtf;
    };
    std::vector<Case> cases;
    cases.push_back({std::make_unique<TTVHFormViewBitmapResult>(&form, 3), resultTitle, "{\\rtf1", true});
    // The place-mark view of part 8 names its job with the result title but does not write
    // roller.rtf.
    cases.push_back(
        {std::make_unique<TTVHFormViewBitmapPlacemarks>(&form, 8), resultTitle, "{\\rtf1", false});
    cases.push_back({std::make_unique<TTVHFormViewBitmapTov>(&form, 3), resultTitle, "{\\rtf1", true});
    // The ceremony lists' RTF head also names a code page and a default font, beyond the bare rtf1
    // group the other lists start with.
    cases.push_back({std::make_unique<TTVHFormViewBitmapCeremony>(&form, 3), ceremonyTitle,
                     "{\\rtf1\\ansi\\ansicpg1252\\deff3", true});
    cases.push_back({std::make_unique<TTVHFormViewBitmapCeremonyCers>(&form, 3), ceremonyTitle,
                     "{\\rtf1\\ansi\\ansicpg1252\\deff3", true});
    cases.push_back({std::make_unique<TTVHFormViewBitmapMarkList>(&form), QStringLiteral("List of Marks"),
                     "{\\rtf1", true});
    for (Case& c : cases) {
        SCOPED_TRACE(c.docName.toStdString());
        // A fresh temporary folder for each case, so roller.rtf written by one view cannot satisfy
        // the next.
        InTempFolder folder;
        c.view->doBefore();
        clearClipboard();
        c.view->doCopy();
        // rfind from position 0 can only match at the start, so this checks that the RTF begins
        // with the head.
        EXPECT_EQ(clipboardRtf().rfind(c.head, 0), 0u);
        EXPECT_EQ(std::filesystem::exists(folder.file("roller.rtf")), c.rollerRtf);
        // The PDF printer is made before doPrint so that the job goes to it. docName is then read
        // back from the printer the provider hands out.
        PdfPrinter pdf;
        TScriptedUiServices ui;
        ui.answerModal(printRange(QAbstractPrintDialog::AllPages));
        c.view->doPrint();
        EXPECT_EQ(printerProvider().printer().docName(), c.docName);
    }
}

TEST(ListViewsDocuments, AnExportThatCannotBeWrittenIsSaidOnAMessageBox) {
    CurrentList current(singles(3, 0));
    TFormViewBitmap form;
    TScriptedUiServices ui;
    TTVHFormViewBitmapResult view(&form, 3);
    EXPECT_TRUE(view.canExport());
    // The folder of this path does not exist, so the export must fail and say so in a single
    // message box that names the path and is captioned Error.
    view.doExport("/nonexistent-folder/result.xls");
    const auto boxes = ui.shownOf(TScriptedUiServices::Kind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("/nonexistent-folder/result.xls")));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Error"));
    // Points lists offer no export at all.
    EXPECT_FALSE(TTVHFormViewBitmapPoints(&form, 3).canExport());
}

class MarkListView : public ::testing::Test {
  protected:
    // Pairs in all three parts: 18 lines a competitor, two competitors a page.
    CurrentList current{CompetitionSetup{CK_Pairs, 0, 3, true, true, true, 5, 1}, false};
    TFormViewBitmap form;
    TTVHFormViewBitmapMarkList view{&form};
};

TEST_F(MarkListView, FivePairsGiveThreePagesAndTheMovesStayInside) {
    view.doBefore();
    EXPECT_EQ(view.paging().pageCount(), 3);
    EXPECT_EQ(view.paging().skatersPerPage(), 2);
    EXPECT_EQ(view.paging().currentPage(), 0);
    const QImage first = form.picture();
    EXPECT_TRUE(hasInk(first));

    // Moving back from the first page and forward from the last both leave the page where it is: 0
    // stays 0 and 2 stays 2.
    view.doMovePrevious();
    EXPECT_EQ(view.paging().currentPage(), 0);
    view.doMoveNext();
    EXPECT_EQ(view.paging().currentPage(), 1);
    EXPECT_FALSE(form.picture() == first);
    view.doMoveLast();
    EXPECT_EQ(view.paging().currentPage(), 2);
    view.doMoveNext();
    EXPECT_EQ(view.paging().currentPage(), 2);
    view.doMoveFirst();
    EXPECT_EQ(view.paging().currentPage(), 0);
    // Returning to page 0 must draw exactly the same picture as the first showing.
    EXPECT_TRUE(form.picture() == first);
    EXPECT_TRUE(view.canMove());

    // Selecting the node again starts at the first page.
    view.doMoveLast();
    view.doBefore();
    EXPECT_EQ(view.paging().currentPage(), 0);
}

// Page index 1 holds the third and fourth pairs. The copy must name skaters 3 and 4 and the list
// title, and none of the pairs on pages 0 and 2.
TEST_F(MarkListView, CopyTakesThePageOnShowOnly) {
    InTempFolder folder;
    view.doBefore();
    view.doMoveNext();
    clearClipboard();
    view.doCopy();
    const std::string rtf = clipboardRtf();
    ASSERT_FALSE(rtf.empty());
    for (const char* shown : {"Skater 3", "Skater 4", "List of Marks"}) {
        EXPECT_NE(rtf.find(shown), std::string::npos) << shown;
    }
    for (const char* other : {"Skater 1", "Skater 2", "Skater 5"}) {
        EXPECT_EQ(rtf.find(other), std::string::npos) << other;
    }
    EXPECT_TRUE(std::filesystem::exists(folder.file("roller.rtf")));
}

// From page 2, the selection range prints only the fifth pair, on one page. Printing changes
// neither the current page nor the page count. All pages then gives three PDF pages naming all
// five pairs.
TEST_F(MarkListView, PrintingKeepsThePreviewsPagesAndSelectionPrintsThePageOnShow) {
    view.doBefore();
    view.doMoveLast();
    {
        PdfPrinter pdf;
        TScriptedUiServices ui;
        ui.answerModal(printRange(QAbstractPrintDialog::Selection));
        view.doPrint();
        ASSERT_EQ(pdf.pages(), 1);
        const std::string text = pdf.layoutText();
        EXPECT_NE(text.find("Skater 5"), std::string::npos);
        EXPECT_EQ(text.find("Skater 1"), std::string::npos);
    }
    EXPECT_EQ(view.paging().currentPage(), 2);
    EXPECT_EQ(view.paging().pageCount(), 3);
    view.doMovePrevious();
    EXPECT_EQ(view.paging().currentPage(), 1);
    {
        PdfPrinter pdf;
        TScriptedUiServices ui;
        ui.answerModal(printRange(QAbstractPrintDialog::AllPages));
        view.doPrint();
        EXPECT_EQ(pdf.pages(), 3);
        const std::string text = pdf.layoutText();
        for (int n = 1; n <= 5; n++) {
            EXPECT_NE(text.find("Skater " + std::to_string(n)), std::string::npos) << n;
        }
    }
}

// The lists of every kind, every node of each: a page on screen, one page on paper and a document on
// the clipboard, with no message on the way.
class ListViewsWalk : public ::testing::TestWithParam<int> {};

// Figures are set for single skating and the dance kinds. CK_Dance_new gets 6 in the second setup
// field and every other kind gets 0.
TEST_P(ListViewsWalk, EveryListShowsPrintsAndCopies) {
    InTempFolder folder;
    const int kind = GetParam();
    const bool figures = kind == CK_Single || isDanceKind(static_cast<byte>(kind));
    CurrentList current(
        CompetitionSetup{kind, kind == CK_Dance_new ? 6 : 0, 5, figures, true, true, 4, figures ? 2 : 0});
    TFormViewBitmap form;
    std::vector<NamedView> views = allListViews(&form);
    std::set<std::string> sorts;
    // Counts the selectable views out of the 52. With figures, all but two must be selectable.
    int selectable = 0;
    for (NamedView& v : views) {
        if (!v.view->canSelect()) {
            continue;
        }
        ++selectable;
        // Collects the sort part of each name; every one of the 11 sorts must have at least one
        // selectable node.
        sorts.insert(v.name.substr(0, v.name.find(' ')));
        SCOPED_TRACE(v.name);
        // A fresh scripted UI for each view, so the message check covers only that view's showing,
        // copy and print.
        TScriptedUiServices ui;
        v.view->doBefore();
        EXPECT_TRUE(hasInk(form.picture()));
        clearClipboard();
        v.view->doCopy();
        const std::string rtf = clipboardRtf();
        EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
        // More than 200 bytes, so an RTF head alone does not pass.
        EXPECT_GT(rtf.size(), 200u);
        PdfPrinter pdf;
        ui.answerModal(printRange(QAbstractPrintDialog::Selection));
        v.view->doPrint();
        EXPECT_EQ(pdf.pages(), 1);
        EXPECT_TRUE(ui.shownOf(TScriptedUiServices::Kind::Message).empty());
    }
    // Lists, panel and marks; the orders, results, place marks (and single figures), points,
    // victories and three ceremonies of the parts the competition has.
    EXPECT_EQ(selectable, figures ? 50 : 26);
    EXPECT_EQ(sorts.size(), 11u);
}

// Range's end is exclusive, hence the + 1, so every kind from CK_Single through CK_SoloDance_new
// is run.
INSTANTIATE_TEST_SUITE_P(EveryKind, ListViewsWalk,
                         ::testing::Range(int{CK_Single}, int{CK_SoloDance_new} + 1));

// ---- The rich-text page ---------------------------------------------------------------------------

namespace {

// The tables of a document, in order.
std::vector<QTextTable*> tablesOf(const QTextDocument& document) {
    // Looks only at direct child frames of the root frame, so a table nested in a cell is not
    // listed, and frames that are not tables are passed over.
    std::vector<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            tables.push_back(table);
        }
    }
    return tables;
}

// A table's cell texts, row by row; lines and paragraphs inside a cell separated by '\n'.
std::vector<std::vector<QString>> cellTexts(QTextTable* table) {
    // Selects from the first to the last cursor position of each cell. selectedText marks line
    // breaks as U+2028 and paragraph breaks as U+2029, and both become a newline: a cell of a, a
    // line break and b gives a, newline, b.
    std::vector<std::vector<QString>> rows(table->rows());
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            QTextCursor cursor = table->cellAt(r, c).firstCursorPosition();
            cursor.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QString text = cursor.selectedText();
            text.replace(QChar::LineSeparator, u'\n').replace(QChar::ParagraphSeparator, u'\n');
            rows[r].push_back(text);
        }
    }
    return rows;
}

// The first block outside the tables that holds text.
QTextBlock firstTextBlock(const QTextDocument& document) {
    // Walks the blocks in document order and returns the first with non-empty text, or an invalid
    // block when there is none.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!block.text().isEmpty()) {
            return block;
        }
    }
    return {};
}

// Whether every character of the block is bold, at the given size.
bool allBold(const QTextBlock& block, double points) {
    // The point size is compared exactly. Any fragment that is not bold or has another size gives
    // false, and a block with no fragments gives false through any.
    bool any = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (format.fontWeight() != QFont::Bold || format.fontPointSize() != points) {
            return false;
        }
        any = true;
    }
    return any;
}

}  // namespace

TEST(RichTextPage, ShowsTheFirstStartListFormattedAndWritesRollerRtf) {
    InTempFolder folder;
    // Not calculated, and no figures are skated; the page shows the first start list.
    CurrentList current(singles(3, 2), false);
    TFormRichEdit form;
    TTVHFormRichEdit view(&form);
    EXPECT_TRUE(view.canSelect());
    view.doBefore();
    // Showing the page must write roller.rtf and leave the editor read-only.
    EXPECT_TRUE(form.RichEdit1->isReadOnly());
    EXPECT_TRUE(std::filesystem::exists(folder.file("roller.rtf")));
    const QTextDocument& document = *form.RichEdit1->document();
    // No backslash in the plain text, so no RTF control word was left behind as text.
    EXPECT_FALSE(document.toPlainText().contains(QStringLiteral("\\")));
    EXPECT_FALSE(document.toPlainText().contains(QStringLiteral("Arial")));  // no font table

    // The title: centred and bold, the competition name and the order's title on one line.
    const tsKda* kda = current.kda();
    const QTextBlock title = firstTextBlock(document);
    EXPECT_EQ(title.text(),
              QStringLiteral("Free Skating \u2022 ") + fromAnsi(RtfCompetitionTexts(kda, 10, 0)));
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(allBold(title, 12));

    // The start list, centred, one row per position, and the figures below it.
    const auto tables = tablesOf(document);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->format().alignment(), Qt::AlignHCenter);
    std::vector<std::vector<QString>> startList;
    for (int p = 1; p <= 3; ++p) {
        // Position p holds the skater at SkatingOrder index p - 1 of the compulsory part. Each row
        // has six cells, three of them empty.
        const QString skater = QString::number(kda->SkatingOrder[PART_COMPULSORY][p - 1]);
        startList.push_back({QString::number(p), "", "Skater " + skater, "N" + skater, "", ""});
    }
    EXPECT_EQ(cellTexts(tables[0]), startList);
    EXPECT_EQ(
        tables[0]->cellAt(0, 0).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignRight);
    // The empty 8-point paragraph between the two tables keeps its line.
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    // The gap must be at least 8 points in device pixels: at 96 dpi that is 8 * 96 / 72 ≈ 10.67
    // pixels.
    EXPECT_GE(layout->frameBoundingRect(tables[1]).top() - layout->frameBoundingRect(tables[0]).bottom(),
              8 * form.RichEdit1->logicalDpiY() / 72.0);
    const auto figures = cellTexts(tables[1]);
    ASSERT_EQ(figures.size(), 2u);
    for (int f = 1; f <= 2; ++f) {
        char name[256];
        // For f = 1 and 2 the rows hold figures 3 and 4, and each name is taken from
        // getSingleFigureName with 'r' into a 256-byte buffer.
        getSingleFigureName(f + 2, 'r', name, sizeof name);
        EXPECT_EQ(figures[f - 1][1], QString::number(f + 2));
        EXPECT_EQ(figures[f - 1][2], fromAnsi(name));
    }
}

TEST(RichTextPage, DocumentOfParagraphsAndTables) {
    // Covers an info group and a generator group that must stay out of the text, a hex escape and
    // escaped braces, and a centred bold title (fs32 counts half points, so 16 points). It also
    // has two rows with equal cell edges, a row with other edges and a closing paragraph.
    const std::string doc =
        "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 Arial;}\n{\\f1\\fmodern Courier New;}}{\\info{\\author "
        "hidden-a}}"
        "{\\*\\generator hidden-g}\\pard Caf\\'e9 \\{1\\}\\par\n"
        "\\qc{\\f0\\fs32\\b T\\bullet{}U}\\par\n"
        "\\trowd \\trgaph30\\trqr\\cellx1440\\cellx2880\n\\pard\\intbl a\\line b\\cell \\pard\\qr\\intbl "
        "c\\cell \\row\n"
        "\\trowd \\trgaph30\\trqr\\cellx1440\\cellx2880\n\\pard\\intbl d\\cell \\pard\\intbl e\\cell \\row\n"
        "\\trowd \\cellx720\n\\pard\\intbl f\\cell \\row\n"
        "\\pard g\\par}";
    QTextDocument document;
    // 96 is the dpi for turning twips into pixels. 1440 twips make one inch, so each cellx step of
    // 1440 becomes 96 pixels and cellx720 becomes 48.
    rtfToTextDocument(doc, document, 96);
    EXPECT_FALSE(document.toPlainText().contains(QStringLiteral("hidden")));
    EXPECT_FALSE(document.toPlainText().contains(QStringLiteral("Arial")));

    const QTextBlock first = firstTextBlock(document);
    // The hex escape becomes é and the escaped braces stay as text. deff1 makes Courier New the
    // font of a paragraph that names none.
    EXPECT_EQ(first.text(), QStringLiteral("Caf\u00e9 {1}"));
    EXPECT_EQ(first.begin().fragment().charFormat().fontFamilies().toStringList(),
              QStringList{"Courier New"});
    const QTextBlock title = first.next();
    EXPECT_EQ(title.text(), QStringLiteral("T\u2022U"));
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(allBold(title, 16));
    EXPECT_EQ(title.begin().fragment().charFormat().fontFamilies().toStringList(), QStringList{"Arial"});

    // Rows of the same edges make one table; a row of other edges begins the next.
    const auto tables = tablesOf(document);
    ASSERT_EQ(tables.size(), 2u);
    // The first two rows share the edges 1440 and 2880 and form one table. The third row has a
    // single edge at 720 and starts a second one.
    EXPECT_EQ(cellTexts(tables[0]), (std::vector<std::vector<QString>>{{"a\nb", "c"}, {"d", "e"}}));
    EXPECT_EQ(cellTexts(tables[1]), (std::vector<std::vector<QString>>{{"f"}}));
    const QTextTableFormat format = tables[0]->format();
    EXPECT_EQ(format.alignment(), Qt::AlignRight);
    EXPECT_EQ(format.columnWidthConstraints(),
              (QList<QTextLength>{QTextLength(QTextLength::FixedLength, 96),
                                  QTextLength(QTextLength::FixedLength, 96)}));
    EXPECT_EQ(format.border(), 0);
    EXPECT_EQ(
        tables[0]->cellAt(0, 1).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignRight);
    EXPECT_EQ(tables[1]->format().columnWidthConstraints(),
              QList<QTextLength>{QTextLength(QTextLength::FixedLength, 48)});

    // The paragraph after the tables is outside them, left-aligned again.
    const QTextBlock last = document.lastBlock().previous();
    EXPECT_EQ(last.text(), QStringLiteral("g"));
    EXPECT_EQ(QTextCursor(last).currentTable(), nullptr);
    EXPECT_EQ(last.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}
