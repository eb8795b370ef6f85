/*
 * Shows the mark list in pages of competitors. paging_ holds the competitors per page for the
 * preview and the page on show. doBefore paginates again before drawing, and the move commands
 * redraw only when the page changed. doPrint works out its own paging for paper, except that
 * printing the selection uses the page on show with the preview's count. Each page is
 * MarkListPageContent for a page index and a competitor count, drawn with 1/18-inch columns and,
 * on paper, the headlines.
 */
#include "views/qt/listviews_marks.h"

#include <algorithm>

#include <QPrintDialog>
#include <QPrinter>

#include "views/qt/formviewbitmap.h"

#include "platform/sys/debug.h"
#include "ui/uiservices.h"
#include "views/qt/listpage.h"
#include "views/qt/listprint.h"
#include "views/qt/listviews_common.h"
#include "views/qt/printerprovider.h"
#include "views/rtf/rtfrender.h"
#include "views/rtf/rtfutil.h"

namespace {

// The mark tables run in units of 1/18 inch: nine judges' marks fit across the page.
constexpr TListLayout kMarkListLayout{18, 100, 1};

// An empty 9-point paragraph between the tables of the copy.
void spacerParagraph(std::string& doc) {
    RtfParagraphFont(doc, 90);
    RtfParagraphEnd(doc);
}

}  // namespace

bool TTVHFormViewBitmapMarkList::canSelect() {
    return lists::canSelectAlways(currentCompetition());
}

void TTVHFormViewBitmapMarkList::doBefore() {
    _Competition* pComp = currentCompetition();
    if (lists::isListableCompetition(pComp)) {
        // A listable competition is paginated for kMarkListPreviewLines; otherwise the paging is
        // reset.
        paging_.paginate(pComp, kMarkListPreviewLines);
    } else {
        paging_.resetPaging();
    }
    TTVHFormViewBitmap::doBefore();
}

std::unique_ptr<lists::ListContent> TTVHFormViewBitmapMarkList::makePage(_Competition* pComp, int pageIndex) {
    return makeListContent<lists::MarkListPageContent>(pComp, pageIndex, paging_.skatersPerPage());
}

void TTVHFormViewBitmapMarkList::drawPage(QPainter& painter, _Competition* pComp, int pageIndex,
                                          const TListArea& area, bool printed) {
    // Goes through drawMarkListPage so the preview uses paging_'s count while doPrint can pass its
    // own.
    drawMarkListPage(painter, pComp, pageIndex, paging_.skatersPerPage(), area, printed);
}

void TTVHFormViewBitmapMarkList::drawMarkListPage(QPainter& painter, _Competition* pComp, int pageIndex,
                                                  int skatersPerPage, const TListArea& area, bool printed) {
    const std::unique_ptr<lists::ListContent> page =
        makeListContent<lists::MarkListPageContent>(pComp, pageIndex, skatersPerPage);
    if (page == nullptr) {
        return;
    }
    // Headlines appear only for a printed page with a competition, and they live until
    // drawListLayout returns.
    const TPrintedHeadlines lines(pComp, printed);
    drawListLayout(painter, page->items(), area, lines.lines(), kMarkListLayout);
}

void TTVHFormViewBitmapMarkList::doPrint() {
    // The printer's paging stays here: the preview keeps its own pages and its page on show.
    int skatersPerPage = 1;
    int pageCount = 0;
    _Competition* pComp = currentCompetition();
    if (lists::isListableCompetition(pComp)) {
        getMarkListPaging(pComp, kMarkListPrintLines, &skatersPerPage, &pageCount);
    }
    DebugPrintf("TTVHFormViewBitmapMarkList::doPrint: iSkaterPerPage %d\n", skatersPerPage);
    DebugPrintf("TTVHFormViewBitmapMarkList::doPrint: iLastPage      %d\n", pageCount);

    QPrinter& printer = printerProvider().printer();
    const int lastPage = std::max(1, pageCount);
    QPrintDialog dialog(&printer, form());
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection |
                      QAbstractPrintDialog::PrintToFile);
    dialog.setMinMax(1, lastPage);
    dialog.setFromTo(1, lastPage);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    // A dialog not answered with OK prints nothing.
    if (uiServices().showModal(dialog) != mrOk) {
        return;
    }
    // The selection is the page on show, with the competitors the operator sees on it.
    int first = 0;
    int last = lastPage - 1;
    if (dialog.printRange() == QAbstractPrintDialog::Selection) {
        first = last = paging_.currentPage();
        skatersPerPage = paging_.skatersPerPage();
    } else if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        // Worked: with 5 pages and a dialog range of 3 to 9, first is 2 and last is clamp(9, 3, 5)
        // - 1 = 4; a to-page below the from-page is raised to it.
        first = std::clamp(dialog.fromPage(), 1, lastPage) - 1;
        last = std::clamp(dialog.toPage(), first + 1, lastPage) - 1;
    }

    // Read again after the dialog.
    pComp = currentCompetition();
    TListPrintJob job(printer, QStringLiteral("List of Marks"));
    TPrintFrame frame;
    // Stops after last, or as soon as beginPage answers false.
    for (int i = first; i <= last && job.beginPage(frame); i++) {
        drawMarkListPage(job.painter(), pComp, i, skatersPerPage, TListArea{frame.x, frame.y, frame.width},
                         true);
    }
    job.finish();
}

void TTVHFormViewBitmapMarkList::writeCopy(std::string& doc, _Competition* pComp) {
    // The copy is the page on show, with the preview's paging.
    const std::unique_ptr<lists::ListContent> page = makePage(pComp, paging_.currentPage());
    if (page == nullptr) {
        return;
    }
    // makePage here builds MarkListPageContent, which the cast relies on.
    const auto* content = static_cast<const lists::MarkListPageContent*>(page.get());
    RtfClearBuffer(doc);
    RtfBeginDocument(doc);
    RtfFontTableAndParagraph(doc);
    TRenderTextRtf text;
    text.setBuffer(doc);
    text.draw(page->caption(), true);
    TRenderTableRtf table;
    table.setUnitDivisor(18);
    table.setColumnGap(100);
    table.setBuffer(doc);
    std::vector<const TTblDtaCntainr*> tables;
    for (const lists::ListItem& item : page->items()) {
        if (item.kind != lists::ListItem::Caption && item.table != nullptr) {
            tables.push_back(item.table);
        }
    }
    const size_t competitors = content->competitors().size();
    // Tables are shared evenly among the competitors: 6 tables for 3 competitors gives 2 each, so
    // after every second table a second spacer closes that competitor's group.
    const size_t perCompetitor = competitors == 0 ? 0 : tables.size() / competitors;
    for (size_t t = 0; t < tables.size(); t++) {
        table.draw(*tables[t]);
        spacerParagraph(doc);
        if ((t + 1) % perCompetitor == 0) {
            spacerParagraph(doc);
        }
    }
    RtfEndDocument(doc);
}

// Redraws through the frame's doBefore, without this class's pagination, so the page just moved to
// stays on show.
void TTVHFormViewBitmapMarkList::redraw(bool moved) {
    if (moved) {
        TTVHFormViewBitmap::doBefore();
    }
}

void TTVHFormViewBitmapMarkList::doMoveFirst() {
    redraw(paging_.doMoveFirst());
}
void TTVHFormViewBitmapMarkList::doMovePrevious() {
    redraw(paging_.doMovePrevious());
}
void TTVHFormViewBitmapMarkList::doMoveNext() {
    redraw(paging_.doMoveNext());
}
void TTVHFormViewBitmapMarkList::doMoveLast() {
    redraw(paging_.doMoveLast());
}
