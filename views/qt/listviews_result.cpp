/*
 * Draws, titles, copies and exports four list views of a result type: the result list, the place
 * marks, the points table and the table of victories. Each view's makePage builds list content
 * from the competition and either its result type or its page number. drawResultPage and the
 * victories view's drawPage pass that content, with the headlines, to drawListLayout in the shared
 * 1/18-inch layout. The result, place-mark and victories views all take their printer title from
 * resultTitle. The victories view renders its own square preview picture in doBefore.
 */
#include "views/qt/listviews_result.h"

#include <QImage>
#include <QPainter>

#include "views/lists/pointslist.h"
#include "views/lists/resultlist.h"
#include "views/lists/tovlist.h"
#include "views/lists/xlsexport.h"
#include "views/qt/formviewbitmap.h"
#include "views/qt/listpage.h"
#include "views/qt/listviews_common.h"
#include "views/rtf/rtfresult.h"

namespace {

// True for a page that maps to a result type, or to a single figure; singleFigureOfPage answering
// 0 means the page is no figure.
bool isPlacemarkPage(int page) {
    return lists::resultTypeOfPage(page) || lists::singleFigureOfPage(page) != 0;
}

// The result page's tables run in units of 1/18 inch: a judge's column is narrow.
constexpr TListLayout kResultLayout{18, 100, 1};

// The printer job's title: the same for every result type and page.
std::string resultTitle(_Competition* pComp) {
    // A competition the lists don't show gets an empty title, so neither the lock nor
    // getResultTitle is reached for it.
    if (!lists::isListableCompetition(pComp)) {
        return {};
    }
    // The lock is held until the return, so the title is read in one piece.
    _Competition::CriticalSection lock(pComp);
    return titleText([&](char* text, size_t size) { pComp->getResultTitle(text, size); });
}

// The square preview of the table of victories: 297 mm both ways, the text as wide as its whole
// inches less two margins.
constexpr double kTovInches = 297 * (1 / 25.4);
// 297 mm is about 11.69 inches, cut to 11 whole inches; the text width is those 11 inches in
// twips, less a margin on each side.
constexpr int kTovPreviewWidth = static_cast<int>(kTovInches) * kTwipsPerInch - 2 * kListMargin;

}  // namespace

void drawResultPage(QPainter& painter, _Competition* pComp, int page, const TListArea& area, bool placemarks,
                    bool headlines) {
    // In place-mark mode both result-type and single-figure pages draw; otherwise only result-type
    // pages do, and any other page leaves the painter untouched.
    if (!(placemarks ? isPlacemarkPage(page) : lists::resultTypeOfPage(page).has_value())) {
        return;
    }
    const std::unique_ptr<lists::ListContent> content =
        makeListContent<lists::ResultPageContent>(pComp, page, placemarks);
    // makeListContent may answer nothing; then nothing is drawn.
    if (content == nullptr) {
        return;
    }
    // Every caller in this file passes its printed flag as headlines.
    const TPrintedHeadlines lines(pComp, headlines);
    drawListLayout(painter, content->items(), area, lines.lines(), kResultLayout);
}

// ---- result list -----------------------------------------------------------------------------------

bool TTVHFormViewBitmapResult::canSelect() {
    // Selectable only with a totalled result type and a stored result list of that type's number
    // in the current competition.
    return resultType_ && lists::hasResultList(currentCompetition(), resultTypeNumber(*resultType_));
}

// The page index is ignored: one content holds the whole list.
std::unique_ptr<lists::ListContent> TTVHFormViewBitmapResult::makePage(_Competition* pComp, int) {
    if (!resultType_) {
        return nullptr;
    }
    return makeListContent<lists::ResultPageContent>(pComp, resultTypeNumber(*resultType_), false);
}

void TTVHFormViewBitmapResult::drawPage(QPainter& painter, _Competition* pComp, int, const TListArea& area,
                                        bool printed) {
    if (resultType_) {
        drawResultPage(painter, pComp, resultTypeNumber(*resultType_), area, false, printed);
    }
}

std::string TTVHFormViewBitmapResult::printTitle(_Competition* pComp) {
    return resultTitle(pComp);
}

void TTVHFormViewBitmapResult::writeCopy(std::string& doc, _Competition* pComp) {
    if (resultType_ && lists::isListableCompetition(pComp)) {
        RtfResultList(doc, pComp, resultTypeNumber(*resultType_));
    }
}

// Without a result type, or for a competition the lists don't show, no export runs.
void TTVHFormViewBitmapResult::exportList(_Competition* pComp, const std::string& path) {
    if (resultType_ && lists::isListableCompetition(pComp)) {
        runListExport([&] { ExportResultAsXLS(pComp, path.c_str(), resultTypeNumber(*resultType_)); });
    }
}

// ---- place marks -----------------------------------------------------------------------------------

bool TTVHFormViewBitmapPlacemarks::canSelect() {
    // The page number itself, figure pages included, is what hasResultList checks.
    return isPlacemarkPage(page_) && lists::hasResultList(currentCompetition(), page_);
}

std::unique_ptr<lists::ListContent> TTVHFormViewBitmapPlacemarks::makePage(_Competition* pComp, int) {
    if (!isPlacemarkPage(page_)) {
        return nullptr;
    }
    // true asks for the place-mark table of the page instead of the plain result table.
    return makeListContent<lists::ResultPageContent>(pComp, page_, true);
}

void TTVHFormViewBitmapPlacemarks::drawPage(QPainter& painter, _Competition* pComp, int,
                                            const TListArea& area, bool printed) {
    // No check is needed here: drawResultPage itself rejects a page that is no place-mark page.
    drawResultPage(painter, pComp, page_, area, true, printed);
}

std::string TTVHFormViewBitmapPlacemarks::printTitle(_Competition* pComp) {
    return resultTitle(pComp);
}

void TTVHFormViewBitmapPlacemarks::writeCopy(std::string& doc, _Competition* pComp) {
    if (isPlacemarkPage(page_) && lists::isListableCompetition(pComp)) {
        RtfMarksResultList(doc, pComp, page_);
    }
}

// ---- points ----------------------------------------------------------------------------------------

bool TTVHFormViewBitmapPoints::canSelect() {
    // Points and victories views are checked with canSelectResultType, not against a stored result
    // list.
    return resultType_ && lists::canSelectResultType(currentCompetition(), *resultType_);
}

std::unique_ptr<lists::ListContent> TTVHFormViewBitmapPoints::makePage(_Competition* pComp, int) {
    if (!resultType_) {
        return nullptr;
    }
    return makeListContent<lists::PointsListContent>(pComp, *resultType_);
}

// ---- table of victories ----------------------------------------------------------------------------

bool TTVHFormViewBitmapTov::canSelect() {
    return resultType_ && lists::canSelectResultType(currentCompetition(), *resultType_);
}

std::unique_ptr<lists::ListContent> TTVHFormViewBitmapTov::makePage(_Competition* pComp, int) {
    if (!resultType_) {
        return nullptr;
    }
    return makeListContent<lists::TovListContent>(pComp, *resultType_);
}

// Renders the whole table once into a white picture 297 mm square at the view's picture resolution
// (96 dpi gives 1122 by 1122 pixels) and hands it to the view.
void TTVHFormViewBitmapTov::doBefore() {
    TFormViewBitmap* view = form();
    if (view == nullptr) {
        return;
    }
    const int dpiX = view->pictureDpiX();
    const int dpiY = view->pictureDpiY();
    QImage picture(static_cast<int>(kTovInches * dpiX), static_cast<int>(kTovInches * dpiY),
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // The painter's scope closes before showPicture, so painting on the image has ended when
        // it is shown.
        QPainter painter(&picture);
        setUpTwips(painter, dpiX, dpiY);
        // Drawn as not printed, at page 0, inside the margins.
        drawPage(painter, currentCompetition(), 0, TListArea{kListMargin, kListMargin, kTovPreviewWidth},
                 false);
    }
    view->showPicture(picture);
}

void TTVHFormViewBitmapTov::drawPage(QPainter& painter, _Competition* pComp, int pageIndex,
                                     const TListArea& area, bool printed) {
    // Content comes from makePage, so a node without a result type draws nothing.
    const std::unique_ptr<lists::ListContent> page = makePage(pComp, pageIndex);
    if (page == nullptr) {
        return;
    }
    const TPrintedHeadlines lines(pComp, printed);
    drawListLayout(painter, page->items(), area, lines.lines(), kResultLayout);
}

std::string TTVHFormViewBitmapTov::printTitle(_Competition* pComp) {
    return resultTitle(pComp);
}

void TTVHFormViewBitmapTov::writeCopy(std::string& doc, _Competition* pComp) {
    // The copy uses the same content as the preview: its caption and its single table.
    const std::unique_ptr<lists::ListContent> page = makePage(pComp, 0);
    if (page != nullptr) {
        writeRendererRoad(doc, page->caption(), {&page->table()}, 12, 30);
    }
}
