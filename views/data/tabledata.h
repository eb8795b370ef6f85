#pragma once
// The table container: the base class of every list's table, through which the renderers (screen,
// printer, rich text) get the texts to draw. The renderers never read competition data themselves.
//
// How a list fills one:
//   - derive from TTblDtaCntainr and take the competition (and the part or result type, where the
//     list has them) in the constructor;
//   - in the constructor fetch what the list needs from the competition, declare the columns left to
//     right with addColumn(width, alignment) (width in tenths of an inch: every list uses the divisor
//     10, so one unit is 144 twips), set the number of body rows with setRowCount and switch the
//     header and footer rows on or off; change the row-spacing and space-after settings if the list
//     wants other ones;
//   - answer the pure operations cell by cell from the competition, on request: getCellLines and
//     getCellData for body rows 0..getRowCount()-1, getHeaderData / getFooterData per column, and
//     the font sizes and the table's placement.
// Columns are numbered 0..getColumnCount()-1, rows 0..getRowCount()-1 and the lines of a cell
// 0..getCellLines()-1. Texts are Windows-1252 bytes. A list may add operations of its own; the
// renderers use only the ones below.
//
// The container is built on the stack for one preview, print or copy and owns no memory: its column
// table is one fixed block, so a table of any length costs nothing beyond it.
#include <array>
#include <cstdint>
#include <string>

#include "views/data/textdata.h"

class TTblDtaCntainr {
  public:
    static constexpr int kMaxColumns = 100;
    static constexpr double kDefaultSpaceAfterFactor = 0.667;

    TTblDtaCntainr() = default;
    virtual ~TTblDtaCntainr() = default;

    // Stores the next column; a column beyond the hundredth is ignored.
    virtual void addColumn(int width, char alignment);
    virtual void setRowCount(int rows) { rowCount_ = rows; }
    // The renderers draw nothing when this is below 1.
    virtual int getRowCount() const { return rowCount_; }
    // 0 for a column outside 0..getColumnCount()-1.
    virtual int getColumnWidth(int column) const;
    virtual int getColumnCount() const { return columnCount_; }
    virtual void setHasHeader(bool hasHeader) { hasHeader_ = hasHeader; }
    virtual bool hasHeader() const { return hasHeader_; }
    virtual void setHasFooter(bool hasFooter) { hasFooter_ = hasFooter; }
    virtual bool hasFooter() const { return hasFooter_; }

    // Font sizes in tenths of a point; header and footer are bold, the body regular.
    virtual int getHeaderFontSize() const = 0;
    virtual int getFooterFontSize() const = 0;
    // Placement of the whole table: TDC_ALIGN_LEFT or TDC_ALIGN_CENTER.
    virtual char getTableAlignment() const = 0;
    virtual int getBodyFontSize() const = 0;

    // TDC_ALIGN_LEFT for a column outside 0..getColumnCount()-1.
    virtual char getColumnAlignment(int column) const;

    // Number of text lines of a body cell (for example 1 for a single skater, 2 for a pair).
    virtual int getCellLines(int column, int row) const = 0;
    // The text of one line of one body cell.
    virtual void getCellData(std::string& text, int column, int row, int line) const = 0;
    virtual void getHeaderData(int column, std::string& text) const = 0;
    virtual void getFooterData(int column, std::string& text) const = 0;

    // Used by the screen and printer renderers only: a body row ends with the paragraph height
    // instead of the line height; space after the table, scaled by the factor.
    virtual void setRowSpacing(bool rowSpacing) { rowSpacing_ = rowSpacing; }
    virtual bool hasRowSpacing() const { return rowSpacing_; }
    virtual void setSpaceAfter(bool spaceAfter) { spaceAfter_ = spaceAfter; }
    virtual bool hasSpaceAfter() const { return spaceAfter_; }
    virtual void setSpaceAfterFactor(double factor) { spaceAfterFactor_ = factor; }
    virtual double getSpaceAfterFactor() const { return spaceAfterFactor_; }

  private:
    struct Column {
        int32_t width = 0;
        char alignment = TDC_ALIGN_LEFT;
    };

    int32_t columnCount_ = 0;
    int32_t rowCount_ = 0;
    bool hasHeader_ = false;
    bool hasFooter_ = false;
    std::array<Column, kMaxColumns> columns_{};
    bool rowSpacing_ = true;
    bool spaceAfter_ = true;
    double spaceAfterFactor_ = kDefaultSpaceAfterFactor;
};
