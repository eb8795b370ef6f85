/*
 * Renders caption and table containers as rich-text paragraphs and table rows, appended to the
 * document set with setBuffer. Table draw lays out the column positions first, because every row
 * definition reads their right edges. It then writes the header, body and footer rows, each opened
 * by its own row definition. The style structs fixed at construction are the only difference
 * between the two renderer families.
 */
#include "views/rtf/rtfrender.h"

#include <algorithm>
#include <cassert>

#include "views/rtf/rtftext.h"

namespace {

// Font sizes in tenths of a point as rich-text half-points.
int halfPoints(int tenths) {
    // Integer division truncates: 110 tenths (11 points) give 22, while 105 give 21.
    return tenths * 2 / 10;
}

const char* paragraphAlignment(char alignment) {
    switch (alignment) {
        case TDC_ALIGN_LEFT:
            return "\\ql";
        case TDC_ALIGN_RIGHT:
            return "\\qr";
        case TDC_ALIGN_CENTER:
            return "\\qc";
        default:
            // An unknown alignment adds nothing, leaving whatever alignment the style's opening
            // set.
            return "";
    }
}

const char* cellAlignment(char alignment) {
    switch (alignment) {
        case TDC_ALIGN_RIGHT:
            return "\\qr ";
        case TDC_ALIGN_CENTER:
            return "\\qc ";
        default:
            return "\\ql ";
    }
}

}  // namespace

void TRenderTextRtf::draw(const TTextDataContainer& caption, bool paragraphAfter) {
    assert(doc_ != nullptr);
    std::string text;
    caption.getText(text);
    // An empty caption returns before beforeDraw, so neither hook runs.
    if (text.empty()) {
        return;
    }
    const int h = halfPoints(caption.getFontSize());
    beforeDraw();
    *doc_ += style_.opening;
    *doc_ += paragraphAlignment(caption.getAlignment());
    RtfAppendf(*doc_, style_.fontFormat, h);
    RtfAppendText(*doc_, text);
    *doc_ += "}\\par\n";
    if (paragraphAfter) {
        *doc_ += style_.paragraphAfter;
    }
    afterDraw();
}

int TRenderTableRtf::columnsOf(const TTblDtaCntainr& table) const {
    // Clamping keeps a negative or oversized column count from indexing past columns_.
    return std::clamp(table.getColumnCount(), 0, kMaxColumns);
}

void TRenderTableRtf::layoutColumns(const TTblDtaCntainr& table) {
    // Example with the default divisor 10 and gap 60: one width unit is 144 twips. Widths 10 and 5
    // give column 0 at 60..1500 and column 1 at 1560..2280, and a table width of 2280.
    const int unit = 1440 / unitDivisor_;
    const int halfGap = columnGap_ / 2;
    int sum = 0;
    // Resetting clears positions left over from an earlier, wider table.
    columns_.fill(ColumnPosition{});
    for (int i = 0; i < columnsOf(table); ++i) {
        ColumnPosition& col = columns_[i];
        col.width = unit * table.getColumnWidth(i);
        col.left = sum + 2 * halfGap;
        col.right = col.left + col.width;
        col.centre = col.left + col.width / 2;
        sum += col.width + columnGap_;
    }
    tableWidth_ = std::max(sum, 0);
}

void TRenderTableRtf::writeRowDefinition(const TTblDtaCntainr& table) {
    assert(doc_ != nullptr);
    switch (table.getTableAlignment()) {
        case TDC_ALIGN_RIGHT:
            RtfAppendf(*doc_, "\\trowd \\trgaph%d\\trqr\\trleft-%d", columnGap_, columnGap_);
            break;
        case TDC_ALIGN_CENTER:
            RtfAppendf(*doc_, "\\trowd \\trgaph%d\\trqc\\trleft-%d", columnGap_, columnGap_);
            break;
        default:
            RtfAppendf(*doc_, "\\trowd \\trgaph%d\\trleft-%d", columnGap_, columnGap_);
            break;
    }
    for (int i = 0; i < columnsOf(table); ++i) {
        // The right edges come from layoutColumns, which must have run for this table first, as
        // draw ensures.
        RtfAppendf(*doc_, "\\cellx%d", columns_[i].right);
    }
    *doc_ += "\n";
}

void TRenderTableRtf::writeCellStart(const TTblDtaCntainr& table, int column, int h) {
    *doc_ += "\\pard ";
    *doc_ += cellAlignment(table.getColumnAlignment(column));
    // One family marks every cell as in a table; the other marks only the first cell of each row.
    if (style_.intblInEveryCell || column == 0) {
        *doc_ += "\\intbl ";
    }
    RtfAppendf(*doc_, "\\f3\\fs%d ", h);
}

void TRenderTableRtf::writeBand(const TTblDtaCntainr& table, Band band) {
    assert(doc_ != nullptr);
    const int h = halfPoints(band == Band::Header ? table.getHeaderFontSize() : table.getFooterFontSize());
    for (int c = 0; c < columnsOf(table); ++c) {
        writeCellStart(table, c, h);
        std::string text;
        if (band == Band::Header) {
            table.getHeaderData(c, text);
        } else {
            table.getFooterData(c, text);
        }
        RtfAppendText(*doc_, text);
        *doc_ += "\\cell ";
    }
    *doc_ += "\\row\n";
}

void TRenderTableRtf::writeHeader(const TTblDtaCntainr& table) {
    writeBand(table, Band::Header);
}

void TRenderTableRtf::writeFooter(const TTblDtaCntainr& table) {
    writeBand(table, Band::Footer);
}

void TRenderTableRtf::writeRow(const TTblDtaCntainr& table, int row) {
    assert(doc_ != nullptr);
    const int h = halfPoints(table.getBodyFontSize());
    for (int c = 0; c < columnsOf(table); ++c) {
        writeCellStart(table, c, h);
        const int lines = table.getCellLines(c, row);
        // Lines after the first are preceded by the style's line separator.
        for (int line = 0; line < lines; ++line) {
            if (line > 0) {
                *doc_ += style_.lineSeparator;
            }
            std::string text;
            table.getCellData(text, c, row, line);
            RtfAppendText(*doc_, text);
        }
        *doc_ += "\\cell ";
    }
    *doc_ += "\\row\n";
}

void TRenderTableRtf::draw(const TTblDtaCntainr& table) {
    const int rows = table.getRowCount();
    // A table without body rows writes nothing, header and footer included.
    if (rows < 1) {
        return;
    }
    layoutColumns(table);
    beforeRows(table);
    if (table.hasHeader()) {
        writeRowDefinition(table);
        writeHeader(table);
    }
    for (int row = 0; row < rows; ++row) {
        writeRowDefinition(table);
        writeRow(table, row);
    }
    if (table.hasFooter()) {
        writeRowDefinition(table);
        writeFooter(table);
    }
    afterDraw(table);
}
