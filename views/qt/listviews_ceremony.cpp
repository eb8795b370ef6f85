/*
 * Shows an award-ceremony list for a result type in one of three forms. makePage builds
 * CeremonyListContent for the result type and the form. drawPage lays it out at the fixed preview
 * width, with column units and caption spacing that depend on the form. printTitle asks the
 * competition for the ceremony title, and writeCopy builds its own rich-text document with the
 * Rtf3 renderers.
 */
#include "views/qt/listviews_ceremony.h"

#include "views/qt/listpage.h"
#include "views/qt/listviews_common.h"
#include "views/rtf/rtfrender.h"
#include "views/rtf/rtfutil.h"

bool TTVHFormViewBitmapCeremonyBase::canSelect() {
    // A node without a result type is never selectable.
    return resultType_ && lists::canSelectResultType(currentCompetition(), *resultType_);
}

std::unique_ptr<lists::ListContent> TTVHFormViewBitmapCeremonyBase::makePage(_Competition* pComp, int) {
    if (!resultType_) {
        return nullptr;
    }
    return makeListContent<lists::CeremonyListContent>(pComp, *resultType_, ceremony_);
}

void TTVHFormViewBitmapCeremonyBase::drawPage(QPainter& painter, _Competition* pComp, int pageIndex,
                                              const TListArea& area, bool printed) {
    const std::unique_ptr<lists::ListContent> page = makePage(pComp, pageIndex);
    if (page == nullptr) {
        return;
    }
    // The announcer reads from the page: the two-language tables stand well below the caption, and on
    // paper they are narrower than on screen; the European tables keep their widths.
    TListLayout layout;
    // Worked: the European form uses 12 units per inch everywhere, the others 12 on screen and 18
    // on paper, so a 6-unit column is half an inch on screen and a third of an inch printed.
    layout.unitDivisor = european() || !printed ? 12 : 18;
    layout.columnGap = 100;
    // The non-European tables start four caption heights below the top.
    layout.captionSpan = european() ? 1 : 4;
    // The width is kPreviewWidth on paper too, and no headlines are passed even for a printed
    // page.
    drawListLayout(painter, page->items(), TListArea{area.x, area.y, kPreviewWidth}, {}, layout);
}

std::string TTVHFormViewBitmapCeremonyBase::printTitle(_Competition* pComp) {
    if (!lists::isListableCompetition(pComp) || !resultType_) {
        return {};
    }
    _Competition::CriticalSection lock(pComp);
    // titleText hands the function a zeroed 256-byte buffer and keeps the text up to the first
    // zero byte.
    return titleText([&](char* text, size_t size) {
        pComp->getCeremonyTitle(text, size, resultTypeNumber(*resultType_));
    });
}

void TTVHFormViewBitmapCeremonyBase::writeCopy(std::string& doc, _Competition* pComp) {
    const std::unique_ptr<lists::ListContent> page = makePage(pComp, 0);
    if (page == nullptr) {
        return;
    }
    RtfClearBuffer(doc);
    RtfBeginDocumentF3(doc);
    RtfFontTable(doc);
    RtfInfoBlock(doc, kRtfAuthor);
    RtfParagraphFont(doc, 100);
    RtfParagraphEnd(doc);
    TRenderTextRtf3 text;
    text.setBuffer(doc);
    text.draw(page->caption(), true);
    RtfParagraphFont(doc, 80);
    RtfParagraphEnd(doc);
    TRenderTableRtf3 table;
    table.setUnitDivisor(12);
    table.setColumnGap(european() ? 30 : 10);
    table.setBuffer(doc);
    bool first = true;
    for (const lists::ListItem& item : page->items()) {
        // Only tables go in after the page's caption; caption items in the list are left out.
        if (item.kind == lists::ListItem::Caption || item.table == nullptr) {
            continue;
        }
        // An empty 8-point paragraph goes between tables, not before the first.
        if (!first) {
            RtfParagraphFont(doc, 80);
            RtfParagraphEnd(doc);
        }
        table.draw(*item.table);
        first = false;
    }
    if (european()) {
        RtfEndDocument(doc);
    } else {
        RtfEndDocumentPar(doc);
    }
}
