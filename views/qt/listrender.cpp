#include "views/qt/listrender.h"

#include <algorithm>
#include <stdexcept>

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include "ui/qtext.h"
#include "views/qt/listfont.h"

namespace {

QPainter& painterOf(QPainter* painter, const char* who) {
    if (painter == nullptr) {
        throw std::logic_error(std::string(who) + ": no painter to draw on");
    }
    return *painter;
}

// Line and paragraph height of a font h twips high: 1.2 and 1.44 times, truncated.
int lineHeightOf(int h) { return static_cast<int>(1.2 * h); }
int paragraphHeightOf(int h) { return static_cast<int>(1.44 * h); }

}  // namespace

double listPainterDpi(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    return device != nullptr ? device->logicalDpiY() : 96.0;
}

int listTextExtent(const QPainter& painter, const QFont& font, const std::string& text) {
    const QFontMetricsF metrics(font, painter.device());
    return qRound(metrics.horizontalAdvance(fromAnsi(text)));
}

// ---- TRenderText ----------------------------------------------------------------------------------

void TRenderText::setOrigin(int x, int y) {
    originX_ = currentX_ = x;
    originY_ = currentY_ = y;
}

void TRenderText::draw(const TTextDataContainer& caption, bool paragraphAfter) {
    std::string text;
    caption.getText(text);
    if (text.empty()) {
        return;
    }
    QPainter& painter = painterOf(painter_, "TRenderText::draw");
    const char alignment = caption.getAlignment();
    int h = 0;
    const QFont font = listFont(caption.getFontSize(), LIST_FONT_BOLD, listPainterDpi(painter), &h);
    lineHeight_ = lineHeightOf(h);
    paragraphHeight_ = paragraphHeightOf(h);
    painter.save();
    painter.setFont(font);
    beforeDraw();

    const int extent = listTextExtent(painter, font, text);
    int x = currentX_;
    if (alignment == TDC_ALIGN_RIGHT) {
        x = currentX_ + width_ - extent;
    } else if (alignment == TDC_ALIGN_CENTER) {
        x = currentX_ + (width_ - extent) / 2;
    }
    painter.drawText(QPoint(x, currentY_), fromAnsi(text));

    currentY_ += lineHeight_;
    if (paragraphAfter) {
        currentY_ += (2 * paragraphHeight_) / 3;
    }
    painter.restore();
    afterDraw();
}

// ---- TRenderTable ---------------------------------------------------------------------------------

int TRenderTable::cellEdge(int x, int divisor, int width, int gap) const {
    if (width <= 0 || divisor <= 0) {
        return x;
    }
    return x + width * (1440 / divisor) + gap;
}

void TRenderTable::setOrigin(int x, int y) {
    originX_ = currentX_ = x;
    originY_ = currentY_ = y;
}

int TRenderTable::columnsOf(const TTblDtaCntainr& table) const {
    return std::clamp(table.getColumnCount(), 0, kMaxColumns);
}

void TRenderTable::layoutColumns(const TTblDtaCntainr& table) {
    const int unit = unitDivisor_ > 0 ? 1440 / unitDivisor_ : 0;
    const int halfGap = columnGap_ / 2;
    int a = originX_;
    const int count = columnsOf(table);
    for (int i = 0; i < count; i++) {
        const int w = unit * table.getColumnWidth(i);
        ColumnPosition& column = columns_[i];
        column.width = w;
        column.left = a + halfGap;
        column.right = column.left + w;
        column.centre = column.left + w / 2;
        a += w + columnGap_;
    }
    tableWidth_ = std::max(a - originX_, 0);
    // Only left and centred tables exist; a right-aligned one is placed at the right edge.
    switch (table.getTableAlignment()) {
        case TDC_ALIGN_CENTER: tableOffset_ = (width_ - tableWidth_) / 2; break;
        case TDC_ALIGN_RIGHT: tableOffset_ = width_ - tableWidth_; break;
        default: tableOffset_ = 0; break;
    }
}

void TRenderTable::useFont(int sizeTenths, bool bold) {
    QPainter& painter = painterOf(painter_, "TRenderTable::draw");
    int h = 0;
    painter.setFont(listFont(sizeTenths, bold ? LIST_FONT_BOLD : 0, listPainterDpi(painter), &h));
    lineHeight_ = lineHeightOf(h);
    paragraphHeight_ = paragraphHeightOf(h);
}

void TRenderTable::drawCellText(const std::string& text, char alignment, int y, int column) {
    if (text.empty() || column < 0 || column >= kMaxColumns) {
        return;
    }
    QPainter& painter = painterOf(painter_, "TRenderTable::drawCellText");
    const ColumnPosition& position = columns_[column];
    int x = position.left;
    if (alignment == TDC_ALIGN_RIGHT || alignment == TDC_ALIGN_CENTER) {
        const int extent = listTextExtent(painter, painter.font(), text);
        x = alignment == TDC_ALIGN_RIGHT ? position.right - extent : position.centre - extent / 2;
    }
    painter.drawText(QPoint(x + tableOffset_, y), fromAnsi(text));
}

void TRenderTable::drawBand(const TTblDtaCntainr& table, Band band) {
    const bool header = band == Band::Header;
    QPainter& painter = painterOf(painter_, "TRenderTable::draw");
    painter.save();
    useFont(header ? table.getHeaderFontSize() : table.getFooterFontSize(), true);
    const int count = columnsOf(table);
    for (int i = 0; i < count; i++) {
        std::string text;
        if (header) {
            table.getHeaderData(i, text);
        } else {
            table.getFooterData(i, text);
        }
        drawCellText(text, table.getColumnAlignment(i), currentY_, i);
    }
    painter.restore();
    currentY_ += paragraphHeight_;
}

void TRenderTable::drawHeader(const TTblDtaCntainr& table) { drawBand(table, Band::Header); }
void TRenderTable::drawFooter(const TTblDtaCntainr& table) { drawBand(table, Band::Footer); }

void TRenderTable::drawRow(const TTblDtaCntainr& table, int row) {
    // The tallest cell decides; a row never moves the line up (a row without cells stays put).
    int bottom = currentY_;
    const int count = columnsOf(table);
    for (int i = 0; i < count; i++) {
        const char alignment = table.getColumnAlignment(i);
        int y = currentY_;
        const int lines = table.getCellLines(i, row);
        for (int line = 0; line < lines; line++) {
            std::string text;
            table.getCellData(text, i, row, line);
            drawCellText(text, alignment, y, i);
            y += lineHeight_;
        }
        bottom = std::max(bottom, y);
    }
    currentY_ = table.hasRowSpacing() ? bottom + paragraphHeight_ - lineHeight_ : bottom;
}

void TRenderTable::draw(const TTblDtaCntainr& table) {
    const int rows = table.getRowCount();
    if (rows <= 0) {
        return;
    }
    QPainter& painter = painterOf(painter_, "TRenderTable::draw");
    layoutColumns(table);
    beforeRows(table);
    if (table.hasHeader()) {
        drawHeader(table);
    }
    painter.save();
    useFont(table.getBodyFontSize(), false);
    for (int row = 0; row < rows; row++) {
        drawRow(table, row);
    }
    painter.restore();
    if (table.hasFooter()) {
        drawFooter(table);
    }
    afterDraw(table);
    if (table.hasSpaceAfter()) {
        currentY_ = static_cast<int>(table.getSpaceAfterFactor() * paragraphHeight_ + currentY_);
    }
}
