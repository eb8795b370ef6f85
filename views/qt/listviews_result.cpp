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

bool isResultType(int part) {
    return part >= 1 && part <= 6;
}
bool isPlacemarkPart(int part) {
    return part >= 1 && part <= 10;
}

// The result page's tables run in units of 1/18 inch: a judge's column is narrow.
constexpr TListLayout kResultLayout{18, 100, 1};

std::string resultTitle(_Competition* pComp, int part) {
    if (!lists::isListableCompetition(pComp)) {
        return {};
    }
    _Competition::CriticalSection lock(pComp);
    return titleText([&](char* text, size_t size) { pComp->getResultTitle(text, size, part); });
}

// The square preview of the table of victories: 297 mm both ways, the text as wide as its whole
// inches less two margins.
constexpr double kTovInches = 297 * (1 / 25.4);
constexpr int kTovPreviewWidth = static_cast<int>(kTovInches) * kTwipsPerInch - 2 * kListMargin;

}  // namespace

void drawResultPage(QPainter& painter, _Competition* pComp, int part, const TListArea& area, bool placemarks,
                    bool headlines) {
    if (!(placemarks ? isPlacemarkPart(part) : isResultType(part))) {
        return;
    }
    const std::unique_ptr<lists::ListContent> page =
        makeListContent<lists::ResultPageContent>(pComp, part, placemarks);
    if (page == nullptr) {
        return;
    }
    const TPrintedHeadlines lines(pComp, headlines);
    drawListLayout(painter, page->items(), area, lines.lines(), kResultLayout);
}

// ---- result list -----------------------------------------------------------------------------------

bool TTVHFormViewBitmapResult::canSelect() {
    return isResultType(part_) && lists::hasResultList(currentCompetition(), part_);
}

std::unique_ptr<lists::ListContent> TTVHFormViewBitmapResult::makePage(_Competition* pComp, int) {
    if (!isResultType(part_)) {
        return nullptr;
    }
    return makeListContent<lists::ResultPageContent>(pComp, part_, false);
}

void TTVHFormViewBitmapResult::drawPage(QPainter& painter, _Competition* pComp, int, const TListArea& area,
                                        bool printed) {
    drawResultPage(painter, pComp, part_, area, false, printed);
}

std::string TTVHFormViewBitmapResult::printTitle(_Competition* pComp) {
    return resultTitle(pComp, part_);
}

void TTVHFormViewBitmapResult::writeCopy(std::string& doc, _Competition* pComp) {
    if (isResultType(part_) && lists::isListableCompetition(pComp)) {
        RtfResultList(doc, pComp, part_);
    }
}

void TTVHFormViewBitmapResult::exportList(_Competition* pComp, const std::string& path) {
    if (isResultType(part_) && lists::isListableCompetition(pComp)) {
        runListExport([&] { ExportResultAsXLS(pComp, path.c_str(), part_); });
    }
}

// ---- place marks -----------------------------------------------------------------------------------

bool TTVHFormViewBitmapPlacemarks::canSelect() {
    return isPlacemarkPart(part_) && lists::hasResultList(currentCompetition(), part_);
}

std::unique_ptr<lists::ListContent> TTVHFormViewBitmapPlacemarks::makePage(_Competition* pComp, int) {
    if (!isPlacemarkPart(part_)) {
        return nullptr;
    }
    return makeListContent<lists::ResultPageContent>(pComp, part_, true);
}

void TTVHFormViewBitmapPlacemarks::drawPage(QPainter& painter, _Competition* pComp, int,
                                            const TListArea& area, bool printed) {
    drawResultPage(painter, pComp, part_, area, true, printed);
}

std::string TTVHFormViewBitmapPlacemarks::printTitle(_Competition* pComp) {
    return resultTitle(pComp, part_);
}

void TTVHFormViewBitmapPlacemarks::writeCopy(std::string& doc, _Competition* pComp) {
    if (isPlacemarkPart(part_) && lists::isListableCompetition(pComp)) {
        RtfMarksResultList(doc, pComp, part_);
    }
}

// ---- points ----------------------------------------------------------------------------------------

bool TTVHFormViewBitmapPoints::canSelect() {
    return isResultType(part_) && lists::canSelectResultType(currentCompetition(), part_);
}

std::unique_ptr<lists::ListContent> TTVHFormViewBitmapPoints::makePage(_Competition* pComp, int) {
    if (!isResultType(part_)) {
        return nullptr;
    }
    return makeListContent<lists::PointsListContent>(pComp, part_);
}

// ---- table of victories ----------------------------------------------------------------------------

bool TTVHFormViewBitmapTov::canSelect() {
    return isResultType(part_) && lists::canSelectResultType(currentCompetition(), part_);
}

std::unique_ptr<lists::ListContent> TTVHFormViewBitmapTov::makePage(_Competition* pComp, int) {
    if (!isResultType(part_)) {
        return nullptr;
    }
    return makeListContent<lists::TovListContent>(pComp, part_);
}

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
        QPainter painter(&picture);
        setUpTwips(painter, dpiX, dpiY);
        drawPage(painter, currentCompetition(), 0, TListArea{kListMargin, kListMargin, kTovPreviewWidth},
                 false);
    }
    view->showPicture(picture);
}

void TTVHFormViewBitmapTov::drawPage(QPainter& painter, _Competition* pComp, int pageIndex,
                                     const TListArea& area, bool printed) {
    const std::unique_ptr<lists::ListContent> page = makePage(pComp, pageIndex);
    if (page == nullptr) {
        return;
    }
    const TPrintedHeadlines lines(pComp, printed);
    drawListLayout(painter, page->items(), area, lines.lines(), kResultLayout);
}

std::string TTVHFormViewBitmapTov::printTitle(_Competition* pComp) {
    return resultTitle(pComp, part_);
}

void TTVHFormViewBitmapTov::writeCopy(std::string& doc, _Competition* pComp) {
    const std::unique_ptr<lists::ListContent> page = makePage(pComp, 0);
    if (page != nullptr) {
        writeRendererRoad(doc, page->caption(), {&page->table()}, 12, 30);
    }
}
