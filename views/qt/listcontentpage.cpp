/*
 * Wraps a list content as the frame's page: the constructor walks the content's items in order and
 * keeps one step per item. The page owns the content, so the content lives as long as the page.
 */
#include "views/qt/listcontentpage.h"

namespace {
TListStep::Kind stepKind(lists::ListItem::Kind kind) {
    switch (kind) {
        case lists::ListItem::Caption: return TListStep::Caption;
        case lists::ListItem::TableContinued: return TListStep::TableContinued;
        case lists::ListItem::Table: break;
    }
    // Table items, and any value outside the three kinds, become table steps.
    return TListStep::Table;
}
}  // namespace

TListContentPage::TListContentPage(std::unique_ptr<lists::ListContent> content) : content_(std::move(content)) {
    for (const lists::ListItem& item : content_->items()) {
        steps_.push_back(TListStep{stepKind(item.kind), item.caption, item.table});
    }
}
