#include "views/qt/listviews_common.h"

#include <cstring>
#include <stdexcept>

#include <QPainter>

#include "ui/uiservices.h"
#include "views/qt/listrender.h"

int drawListLayout(QPainter& painter, const std::vector<lists::ListItem>& items, const TListArea& area,
                   const std::vector<const TTextDataContainer*>& headlines, const TListLayout& layout) {
    using lists::ListItem;
    TRenderText text;
    text.setOrigin(area.x, area.y);
    text.setWidth(area.width);
    text.setDC(&painter);
    for (size_t h = 0; h < headlines.size(); h++) {
        if (headlines[h] != nullptr) {
            text.draw(*headlines[h], h + 1 == headlines.size());
        }
    }
    size_t next = 0;
    if (!items.empty() && items.front().kind == ListItem::Caption && items.front().caption != nullptr) {
        text.draw(*items.front().caption, true);
        next = 1;
    }
    int y = area.y + layout.captionSpan * text.getHeightUsed();

    TRenderTable table;
    table.setUnitDivisor(layout.unitDivisor);
    table.setColumnGap(layout.columnGap);
    table.setDC(&painter);
    table.setWidth(area.width);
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
            tableOpen = false;
            continue;
        }
        if (item.table == nullptr) {
            continue;
        }
        if (item.kind == ListItem::Table || !tableOpen) {
            tableTop = y;
            table.setOrigin(area.x, y);
        }
        table.draw(*item.table);
        y = tableTop + table.getHeightUsed();
        tableOpen = true;
    }
    return y;
}

TPrintedHeadlines::TPrintedHeadlines(_Competition* pComp, bool printed) {
    if (printed && pComp != nullptr) {
        lines_ = {&champ_.emplace(pComp), &venue_.emplace(pComp), &date_.emplace(pComp)};
    }
}

void runListExport(const std::function<void()>& writer) {
    try {
        writer();
    } catch (const std::exception& e) {
        uiServices().messageBox(QString::fromLocal8Bit(e.what()), QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
    }
}

std::string titleText(const std::function<void(char*, size_t)>& title) {
    char buffer[256] = {};
    title(buffer, sizeof buffer);
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}
