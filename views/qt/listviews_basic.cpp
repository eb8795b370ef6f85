/*
 * Binds the skating-order, competitor and panel list views to their list contents and writers.
 * Each makePage builds its content through makeListContent, so a competition the lists do not show
 * gives an empty page. The order and panel views copy and export through their own RTF and
 * spreadsheet writers, behind the same listable check. The order view also needs a segment from
 * its node number.
 */
#include "views/qt/listviews_basic.h"

#include "views/lists/competitorlist.h"
#include "views/lists/jurylist.h"
#include "views/lists/orderlist.h"
#include "views/lists/xlsexport.h"
#include "views/qt/listviews_common.h"
#include "views/rtf/rtfjury.h"
#include "views/rtf/rtfstartorder.h"

// ---- skating order ---------------------------------------------------------------------------------

bool TTVHFormViewBitmapOrder::canSelect() {
    // A node whose part number gave no segment is never selectable.
    return segment_ && lists::canSelectOrder(currentCompetition(), segmentNumber(*segment_));
}

std::unique_ptr<lists::ListContent> TTVHFormViewBitmapOrder::makePage(_Competition* pComp, int) {
    if (!segment_) {
        return nullptr;
    }
    return makeListContent<lists::OrderListContent>(pComp, *segment_);
}

void TTVHFormViewBitmapOrder::writeCopy(std::string& doc, _Competition* pComp) {
    // With no segment or a competition the lists do not show, doc stays empty and doCopy copies
    // nothing.
    if (segment_ && lists::isListableCompetition(pComp)) {
        RtfStartingOrder(doc, pComp, segmentNumber(*segment_));
    }
}

void TTVHFormViewBitmapOrder::exportList(_Competition* pComp, const std::string& path) {
    if (!segment_ || !lists::isListableCompetition(pComp)) {
        return;
    }
    // The writer runs inside runListExport, so a failure shows on a message box; the lambda
    // captures by reference and runs before exportList returns.
    runListExport([&] { ExportOrderAsXLS(pComp, path.c_str(), segmentNumber(*segment_)); });
}

// ---- competitors -----------------------------------------------------------------------------------

bool TTVHFormViewBitmapCompetitors::canSelect() {
    return lists::canSelectAlways(currentCompetition());
}

std::unique_ptr<lists::ListContent> TTVHFormViewBitmapCompetitors::makePage(_Competition* pComp, int) {
    return makeListContent<lists::CompetitorListContent>(pComp);
}

// ---- panel -----------------------------------------------------------------------------------------

bool TTVHFormViewBitmapJury::canSelect() {
    return lists::canSelectJury(currentCompetition());
}

std::unique_ptr<lists::ListContent> TTVHFormViewBitmapJury::makePage(_Competition* pComp, int) {
    return makeListContent<lists::JuryListContent>(pComp);
}

void TTVHFormViewBitmapJury::writeCopy(std::string& doc, _Competition* pComp) {
    // Same guard as makeListContent, so copy and page agree on which competitions give output.
    if (lists::isListableCompetition(pComp)) {
        RtfJuryList(doc, pComp);
    }
}

void TTVHFormViewBitmapJury::exportList(_Competition* pComp, const std::string& path) {
    if (lists::isListableCompetition(pComp)) {
        runListExport([&] { ExportJuryAsXLS(pComp, path.c_str()); });
    }
}
