/*
 * Keeps the printed-page headlines in optionals owned by TPrintedHeadlines, runs export writers
 * and catches std::exception, and turns a buffer-filling title function into a string.
 */
#include "views/qt/listviews_common.h"

#include <cstring>
#include <stdexcept>

#include <QPainter>

#include "ui/uiservices.h"
#include "views/qt/listrender.h"

TPrintedHeadlines::TPrintedHeadlines(_Competition* pComp, bool printed) {
    if (printed && pComp != nullptr) {
        lines_ = {&champ_.emplace(pComp), &venue_.emplace(pComp), &date_.emplace(pComp)};
    }
}

void runListExport(const std::function<void()>& writer) {
    try {
        writer();
    } catch (const std::exception& e) {
        uiServices().messageBox(QString::fromLocal8Bit(e.what()), QStringLiteral("Error"), MsgButtons::Ok,
                                MsgIcon::Error);
    }
}

std::string titleText(const std::function<void(char*, size_t)>& title) {
    // The zeroed buffer gives an empty title if the function writes nothing; strnlen stops at 256
    // when no zero byte ends the text.
    char buffer[256] = {};
    title(buffer, sizeof buffer);
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}
