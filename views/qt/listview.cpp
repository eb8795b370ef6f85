/*
 * Draws, prints, copies and exports a list view's page. Each command gets the championship's
 * current competition and holds its lock through a TReadLock while the virtual makePage builds a
 * page and the page is used; the lock is let go before any dialog. drawPage passes the page's
 * items to drawListItems, which lays out headlines, captions and tables from the top on shared
 * text and table renderers and answers the height reached. writeRendererRoad builds the rich-text
 * copy from a caption and tables, between the document begin and end calls.
 */
#include "views/qt/listview.h"

#include <optional>

#include <QImage>
#include <QPainter>

#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "ui/qtext.h"
#include "ui/uiservices.h"
#include "views/data/headlines.h"
#include "views/qt/formviewbitmap.h"
#include "views/qt/listpage.h"
#include "views/qt/listprint.h"
#include "views/qt/listrender.h"
#include "views/qt/printerprovider.h"
#include "views/qt/rtfclipboard.h"
#include "views/rtf/rtfrender.h"
#include "views/rtf/rtfutil.h"

namespace {

// The competition's lock for one reading, when there is a competition.
class TReadLock {
  public:
    // Without a competition no lock is taken, so the commands still run and makePage gets the null
    // pointer.
    explicit TReadLock(_Competition* pComp) {
        if (pComp != nullptr) {
            lock_.emplace(pComp);
        }
    }

  private:
    // Empty until emplaced; the critical section lives exactly as long as the TReadLock and ends
    // when it leaves scope.
    std::optional<_Competition::CriticalSection> lock_;
};

using lists::ListItem;

// Answers the first caption item that has a caption pointer, skipping null ones; null when the
// page has none, which printTitle and writeCopy treat as nothing to write.
const TTextDataContainer* firstCaption(const lists::ListContent& page) {
    for (const ListItem& item : page.items()) {
        if (item.kind == ListItem::Caption && item.caption != nullptr) {
            return item.caption;
        }
    }
    return nullptr;
}

// Any item that is not a caption counts, so a continued table can be the answer; null when no item
// carries a table.
const TTblDtaCntainr* firstTable(const lists::ListContent& page) {
    for (const ListItem& item : page.items()) {
        if (item.kind != ListItem::Caption && item.table != nullptr) {
            return item.table;
        }
    }
    return nullptr;
}

}  // namespace

int drawListItems(QPainter& painter, const std::vector<ListItem>& items, const TListArea& area,
                  const std::vector<const TTextDataContainer*>& headlines) {
    // The default layout has a caption span of 1, so the first table starts right under the
    // headlines and caption.
    return drawListLayout(painter, items, area, headlines, TListLayout{kListUnitDivisor, kListColumnGap, 1});
}

int drawListLayout(QPainter& painter, const std::vector<ListItem>& items, const TListArea& area,
                   const std::vector<const TTextDataContainer*>& headlines, const TListLayout& layout) {
    TRenderText text;
    text.setOrigin(area.x, area.y);
    text.setWidth(area.width);
    text.setDC(&painter);
    for (size_t h = 0; h < headlines.size(); h++) {
        if (headlines[h] != nullptr) {
            // Championship and venue close together, a paragraph after the date.
            text.draw(*headlines[h], h + 1 == headlines.size());
        }
    }
    size_t next = 0;
    // A leading caption is drawn with the headlines, so the first table's position counts its
    // height too.
    if (!items.empty() && items.front().kind == ListItem::Caption && items.front().caption != nullptr) {
        text.draw(*items.front().caption, true);
        next = 1;
    }
    // Worked: if the text renderer reports 500 twips used and captionSpan is 4, the first table
    // starts 2000 twips below area.y.
    int y = area.y + layout.captionSpan * text.getHeightUsed();

    TRenderTable table;
    table.setUnitDivisor(layout.unitDivisor);
    table.setColumnGap(layout.columnGap);
    table.setDC(&painter);
    table.setWidth(area.width);
    // y is derived as tableTop plus the table renderer's height, so that height is taken as
    // measured from the last setOrigin.
    int tableTop = y;
    bool tableOpen = false;
    for (; next < items.size(); next++) {
        const ListItem& item = items[next];
        if (item.kind == ListItem::Caption) {
            if (item.caption != nullptr) {
                text.setOrigin(area.x, y);
                text.draw(*item.caption, true);
                y += text.getHeightUsed();
            }
            // After a caption, the next table gets a fresh origin below it, even if that table is
            // marked continued.
            tableOpen = false;
            continue;
        }
        if (item.table == nullptr) {
            continue;
        }
        // A continued table goes on where the table before it ended; after a caption it starts anew.
        if (item.kind == ListItem::Table || !tableOpen) {
            tableTop = y;
            table.setOrigin(area.x, y);
        }
        table.draw(*item.table);
        y = tableTop + table.getHeightUsed();
        tableOpen = true;
    }
    // The height reached, in the painter's units; drawPage does not use it.
    return y;
}

void writeRendererRoad(std::string& doc, const TTextDataContainer& caption,
                       const std::vector<const TTblDtaCntainr*>& tables, int divisor, int gap) {
    // The buffer is cleared first, so doc holds only this document, whatever it held before.
    RtfClearBuffer(doc);
    RtfBeginDocument(doc);
    RtfFontTableAndParagraph(doc);
    TRenderTextRtf text;
    text.setBuffer(doc);
    text.draw(caption, true);
    TRenderTableRtf table;
    table.setUnitDivisor(divisor);
    table.setColumnGap(gap);
    table.setBuffer(doc);
    // Null tables are skipped, because writeCopy passes the result of firstTable, which may be
    // null.
    for (const TTblDtaCntainr* t : tables) {
        if (t != nullptr) {
            table.draw(*t);
        }
    }
    RtfEndDocument(doc);
}

// ---- TTVHFormViewBitmap ---------------------------------------------------------------------------

_Competition* TTVHFormViewBitmap::currentCompetition() {
    // Starts null, so the answer is null unless getCurrentCompetition fills it in.
    _Competition* pComp = nullptr;
    getChampionship()->getCurrentCompetition(&pComp);
    return pComp;
}

void TTVHFormViewBitmap::drawPage(QPainter& painter, _Competition* pComp, int pageIndex,
                                  const TListArea& area, bool printed) {
    // The page owns the items drawn below and is dropped on return, while the caller still holds
    // the lock.
    const std::unique_ptr<lists::ListContent> page = makePage(pComp, pageIndex);
    if (page == nullptr) {
        return;
    }
    // The headline objects live in these optionals so the pointers in headlines stay valid through
    // drawListItems; the preview and a null competition leave the vector empty.
    std::optional<TTXDCHeadlineChamp> champ;
    std::optional<TTXDCHeadlineVenue> venue;
    std::optional<TTXDCHeadlineDate> date;
    std::vector<const TTextDataContainer*> headlines;
    if (printed && pComp != nullptr) {
        headlines = {&champ.emplace(pComp), &venue.emplace(pComp), &date.emplace(pComp)};
    }
    drawListItems(painter, page->items(), area, headlines);
}

void TTVHFormViewBitmap::doBefore() {
    // Without a form there is nowhere to show the picture, so nothing is drawn.
    if (form_ == nullptr) {
        return;
    }
    const int dpiX = form_->pictureDpiX();
    const int dpiY = form_->pictureDpiY();
    QImage picture = makePreviewImage(dpiX, dpiY);
    {
        QPainter painter(&picture);
        setUpTwips(painter, dpiX, dpiY);
        _Competition* pComp = currentCompetition();
        TReadLock lock(pComp);
        // The preview shows the list alone; championship, venue and date are for paper.
        drawPage(painter, pComp, previewPageIndex(), TListArea{kListMargin, kListMargin, kPreviewWidth},
                 false);
    }
    form_->showPicture(picture);
}

std::string TTVHFormViewBitmap::printTitle(_Competition* pComp) {
    const std::unique_ptr<lists::ListContent> page = makePage(pComp, 0);
    std::string title;
    if (page != nullptr) {
        if (const TTextDataContainer* caption = firstCaption(*page)) {
            caption->getText(title);
        }
    }
    return title;
}

void TTVHFormViewBitmap::doPrint() {
    // Read under the lock, and the lock is released before the print dialog opens.
    int pageCount = 1;
    {
        _Competition* pComp = currentCompetition();
        TReadLock lock(pComp);
        pageCount = printPageCount(pComp);
    }
    QPrinter& printer = printerProvider().printer();
    TPrintRange range;
    // A cancelled dialog prints nothing.
    if (!askPrintRange(printer, form_, 1, pageCount, range)) {
        return;
    }
    // The competition as it is now, after the dialog: it is read again for every page.
    _Competition* pComp = currentCompetition();
    QString title;
    {
        TReadLock lock(pComp);
        title = fromAnsi(printTitle(pComp));
    }
    TListPrintJob job(printer, title);
    TPrintFrame frame;
    // Pages run from range.first to range.last; the loop also stops as soon as beginPage answers
    // false, and beginPage runs outside the lock.
    for (int i = range.first; i <= range.last && job.beginPage(frame); i++) {
        // Each page is made and drawn under its own lock.
        TReadLock lock(pComp);
        drawPage(job.painter(), pComp, i, TListArea{frame.x, frame.y, frame.width}, true);
    }
    job.finish();
}

void TTVHFormViewBitmap::writeCopy(std::string& doc, _Competition* pComp) {
    // Only page 0 is copied, and from it only the first caption and the first table.
    const std::unique_ptr<lists::ListContent> page = makePage(pComp, 0);
    if (page == nullptr) {
        return;
    }
    const TTextDataContainer* caption = firstCaption(*page);
    // A page without a caption leaves doc empty, which doCopy takes as nothing to copy.
    if (caption == nullptr) {
        return;
    }
    writeRendererRoad(doc, *caption, {firstTable(*page)});
}

void TTVHFormViewBitmap::doCopy() {
    std::string doc;
    {
        _Competition* pComp = currentCompetition();
        TReadLock lock(pComp);
        writeCopy(doc, pComp);
    }
    // An empty document means the view wrote nothing, so the clipboard and the file are left
    // alone.
    if (doc.empty()) {
        return;
    }
    PutRtfOnClipboard(doc);
    if (copyWritesFile()) {
        RtfWriteFile(doc);
    }
}

void TTVHFormViewBitmap::doExport(const std::string& path) {
    _Competition* pComp = currentCompetition();
    if (pComp == nullptr) {
        uiServices().messageBox(QStringLiteral("Export as XLS: No Competition has been loaded!"),
                                QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    // The lock is held for the whole spreadsheet writer.
    TReadLock lock(pComp);
    exportList(pComp, path);
}
