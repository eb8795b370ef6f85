/*
 * Draws list captions and tables with a painter that works in twips. TRenderPlace holds the
 * painter, origin and current baseline, and sets the list font, which also fixes the line and
 * paragraph heights used afterwards. TRenderText wraps and aligns captions, each line one line
 * height below the last. TRenderTable lays out the columns, then draws header, body rows and
 * footer, moving the current y down. That lets the caller read the height used and stack the next
 * item below.
 */
#include "views/qt/listrender.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include "ui/qtext.h"
#include "views/qt/listfont.h"

double listPainterDpi(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    // With no device, 96 dpi is assumed.
    return device != nullptr ? device->logicalDpiY() : 96.0;
}

int listTextExtent(const QPainter& painter, const QFont& font, const std::string& text) {
    const QFontMetricsF metrics(font, painter.device());
    // The font's pixel size is set in twips, so the advance measured on the painter's device is
    // already in twips.
    return qRound(metrics.horizontalAdvance(fromAnsi(text)));
}

// ---- TRenderPlace ---------------------------------------------------------------------------------

void TRenderPlace::setOrigin(int x, int y) {
    // Origin and current position are set together, so the height used starts at 0.
    originX_ = currentX_ = x;
    originY_ = currentY_ = y;
}

QPainter& TRenderPlace::painter() const {
    if (painter_ == nullptr) {
        // Throws when setDC was never called or was given null.
        throw std::logic_error("list renderer: no painter to draw on");
    }
    return *painter_;
}

QFont TRenderPlace::useFont(int sizeTenths, unsigned char style) {
    QPainter& p = painter();
    int h = 0;
    const QFont font = listFont(sizeTenths, style, listPainterDpi(p), &h);
    // Truncated: a font 288 twips high gives a line height of 345 and a paragraph height of 414.
    lineHeight_ = static_cast<int>(1.2 * h);
    paragraphHeight_ = static_cast<int>(1.44 * h);
    p.setFont(font);
    return font;
}

// ---- TRenderText ----------------------------------------------------------------------------------

namespace {

// Words of text, greedily filled into lines no wider than width; a word wider than width keeps a
// line of its own.
void fillLines(const QPainter& p, const QFont& font, const std::string& text, int width,
               std::vector<std::string>& lines) {
    std::string line;
    size_t start = 0;
    // The condition uses <= so the word after the last space is still taken. The loop ends once
    // start passes the end.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        const std::string longer = line.empty() ? word : line + " " + word;
        // A word is never moved off an empty line, so a word wider than the width stays alone on
        // its line instead of looping.
        if (!line.empty() && listTextExtent(p, font, longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        start = end + 1;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
}

// A caption in lines that fit the width: as it is when it fits; else broken after the " / " between
// its two languages first, then between words.
std::vector<std::string> captionLines(const QPainter& p, const QFont& font, const std::string& text,
                                      int width) {
    // A width of 0 or below turns wrapping off.
    if (width <= 0 || listTextExtent(p, font, text) <= width) {
        return {text};
    }
    std::vector<std::string> lines;
    const size_t slash = text.find(" / ");
    if (slash != std::string::npos) {
        // The first part keeps the slash: "Men / Herren" splits into "Men /" and "Herren", and
        // each part is filled on its own.
        fillLines(p, font, text.substr(0, slash + 2), width, lines);
        fillLines(p, font, text.substr(slash + 3), width, lines);
    } else {
        fillLines(p, font, text, width, lines);
    }
    return lines;
}

}  // namespace

void TRenderText::draw(const TTextDataContainer& caption, bool paragraphAfter) {
    std::string text;
    caption.getText(text);
    if (text.empty()) {
        return;
    }
    QPainter& p = painter();
    const char alignment = caption.getAlignment();
    // save and restore bring back the caller's font. lineHeight_ and paragraphHeight_ keep the
    // caption's values, because they are members, not painter state.
    p.save();
    const QFont font = useFont(caption.getFontSize(), LIST_FONT_BOLD);
    // Called after useFont, so an override sees the caption's line heights.
    beforeDraw();

    // A caption wider than the page would run off both edges: it goes on as many lines as it needs.
    for (const std::string& line : captionLines(p, font, text, width_)) {
        const int extent = listTextExtent(p, font, line);
        int x = currentX_;
        if (alignment == TDC_ALIGN_RIGHT) {
            x = currentX_ + width_ - extent;
        } else if (alignment == TDC_ALIGN_CENTER) {
            // Centred in the width: a 2000-twip line in 8640 starts 3320 right of the current x.
            x = currentX_ + (width_ - extent) / 2;
        }
        p.drawText(QPoint(x, currentY_), fromAnsi(line));
        currentY_ += lineHeight_;
    }
    if (paragraphAfter) {
        // Two thirds of a paragraph, in integers: 414 gives 276.
        currentY_ += (2 * paragraphHeight_) / 3;
    }
    p.restore();
    afterDraw();
}

// ---- TRenderTable ---------------------------------------------------------------------------------

int TRenderTable::cellEdge(int x, int divisor, int width, int gap) const {
    if (width <= 0 || divisor <= 0) {
        return x;
    }
    // 1440 / divisor uses integers: a divisor of 10 gives 144 twips per unit, so width 20 with gap
    // 100 gives x + 2980.
    return x + width * (1440 / divisor) + gap;
}

int TRenderTable::columnsOf(const TTblDtaCntainr& table) const {
    // Keeps columns_ from being indexed past its size; a negative count gives no columns.
    return std::clamp(table.getColumnCount(), 0, kMaxColumns);
}

void TRenderTable::layoutColumns(const TTblDtaCntainr& table) {
    // Each column starts half a gap after the previous one's end plus a half gap. At origin 1440,
    // gap 100, widths 20 and 10, the first column runs 1490..4370 and the second 4470..5910. The
    // table width is then 4520.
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
        case TDC_ALIGN_CENTER:
            // A table wider than the width gets a negative offset and moves left. A 4520-wide
            // table in 8640 is shifted by 2060.
            tableOffset_ = (width_ - tableWidth_) / 2;
            break;
        case TDC_ALIGN_RIGHT:
            tableOffset_ = width_ - tableWidth_;
            break;
        default:
            tableOffset_ = 0;
            break;
    }
}

void TRenderTable::drawCellText(const std::string& text, char alignment, int y, int column) {
    if (text.empty() || column < 0 || column >= kMaxColumns) {
        return;
    }
    QPainter& p = painter();
    const ColumnPosition& position = columns_[column];
    int x = position.left;
    if (alignment == TDC_ALIGN_RIGHT || alignment == TDC_ALIGN_CENTER) {
        // Measured in the painter's current font: the band font from drawBand, or the body font
        // from draw.
        const int extent = listTextExtent(p, p.font(), text);
        x = alignment == TDC_ALIGN_RIGHT ? position.right - extent : position.centre - extent / 2;
    }
    // The offset is added only here, so columns_ and getColumnPosition hold the positions before
    // the shift.
    p.drawText(QPoint(x + tableOffset_, y), fromAnsi(text));
}

void TRenderTable::drawBand(const TTblDtaCntainr& table, Band band) {
    const bool header = band == Band::Header;
    QPainter& p = painter();
    p.save();
    useFont(header ? table.getHeaderFontSize() : table.getFooterFontSize(), LIST_FONT_BOLD);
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
    p.restore();
    // Advanced after restore, by the band font's paragraph height, which useFont left in the
    // member.
    currentY_ += paragraphHeight_;
}

void TRenderTable::drawHeader(const TTblDtaCntainr& table) {
    drawBand(table, Band::Header);
}
void TRenderTable::drawFooter(const TTblDtaCntainr& table) {
    drawBand(table, Band::Footer);
}

void TRenderTable::drawRow(const TTblDtaCntainr& table, int row) {
    // The tallest cell decides; a row never moves the line up (a row without cells stays put).
    int bottom = currentY_;
    const int count = columnsOf(table);
    for (int i = 0; i < count; i++) {
        const char alignment = table.getColumnAlignment(i);
        int y = currentY_;
        // Each cell stacks its lines from the row's top, one line height apart.
        const int lines = table.getCellLines(i, row);
        for (int line = 0; line < lines; line++) {
            std::string text;
            table.getCellData(text, i, row, line);
            drawCellText(text, alignment, y, i);
            y += lineHeight_;
        }
        bottom = std::max(bottom, y);
    }
    // With row spacing, the last line's advance becomes a paragraph. At 345 and 414, that adds 69
    // twips.
    currentY_ = table.hasRowSpacing() ? bottom + paragraphHeight_ - lineHeight_ : bottom;
}

void TRenderTable::draw(const TTblDtaCntainr& table) {
    const int rows = table.getRowCount();
    // Returns before layout, so a table without rows leaves positions, offset and current y as
    // they were.
    if (rows <= 0) {
        return;
    }
    QPainter& p = painter();
    // Columns are laid out before beforeRows, so an override already sees the positions and
    // offset.
    layoutColumns(table);
    beforeRows(table);
    if (table.hasHeader()) {
        drawHeader(table);
    }
    p.save();
    useFont(table.getBodyFontSize(), 0);
    for (int row = 0; row < rows; row++) {
        drawRow(table, row);
    }
    p.restore();
    if (table.hasFooter()) {
        drawFooter(table);
    }
    // Called before the space after is added, so it sees the y just below the last row or footer.
    afterDraw(table);
    if (table.hasSpaceAfter()) {
        // Scaled by the last font's paragraph height: the footer's when there is a footer,
        // otherwise the body's. A factor of 1 at 414 adds 414.
        currentY_ = static_cast<int>(table.getSpaceAfterFactor() * paragraphHeight_ + currentY_);
    }
}
