#pragma once
// The screen and printer renderers of the list containers. Both draw with a QPainter that is set up
// so that one logical unit is one twip (listpage.h): on the preview image and on the printer, so
// one list has the same layout on both. Texts are set in the list face (listfont.h), its size made
// for the painter's device.
//
// A page stacks captions and tables by drawing them in order: setOrigin, setWidth and setDC first,
// then draw; getHeightUsed tells how far down the page the renderer has come since its origin.
#include <array>
#include <string>

#include "views/data/tablerenderer.h"
#include "views/data/textdata.h"

class QFont;
class QPainter;

// What both renderers keep: the painter, the width they draw in, where they started (the origin),
// the baseline of the next line, and the line and paragraph heights of the last font they used.
class TRenderPlace {
  public:
    virtual ~TRenderPlace() = default;
    virtual void setOrigin(int x, int y);
    virtual void setWidth(int width) { width_ = width; }
    virtual void setDC(QPainter* painter) { painter_ = painter; }
    virtual int getHeightUsed() const { return currentY_ - originY_; }
    int getLineHeight() const { return lineHeight_; }
    int getParagraphHeight() const { return paragraphHeight_; }

  protected:
    QPainter& painter() const;
    // The list font at sizeTenths, made for the painter's device: line height 1.2 and paragraph
    // height 1.44 times its height, truncated, from now on.
    QFont useFont(int sizeTenths, unsigned char style);

    int width_ = 0;
    int lineHeight_ = 0;
    int paragraphHeight_ = 0;
    int originY_ = 0;
    int originX_ = 0;
    int currentY_ = 0;
    int currentX_ = 0;

  private:
    QPainter* painter_ = nullptr;
};

// One caption line after another, each on its baseline.
class TRenderText : public TRenderPlace {
  public:
    virtual void beforeDraw() {}
    virtual void afterDraw() {}
    // The caption in bold at its size and alignment, its baseline at the current y, which then moves
    // one line down, and two thirds of a paragraph more when paragraphAfter is set. A caption wider
    // than the width takes as many lines as it needs (broken after " / ", then between words). A
    // caption with an empty text draws nothing and leaves the current y.
    virtual void draw(const TTextDataContainer& caption, bool paragraphAfter);
};

// A whole table: header row (bold), body rows (regular), footer row (bold), placed left or centred in
// the width and followed by some space.
class TRenderTable : public TIRenderTable, public TRenderPlace {
  public:
    static constexpr int kMaxColumns = TTblDtaCntainr::kMaxColumns;

    // Nothing for a table without rows, not even its header.
    void draw(const TTblDtaCntainr& table) override;
    // The right edge of the cell after one ending at x (x itself for a width of 0 or below).
    virtual int cellEdge(int x, int divisor, int width, int gap) const;
    // Column width units per inch (10 in every list) and twips between columns.
    virtual void setUnitDivisor(int divisor) { unitDivisor_ = divisor; }
    virtual void setColumnGap(int gap) { columnGap_ = gap; }
    virtual void layoutColumns(const TTblDtaCntainr& table);
    virtual void beforeRows(const TTblDtaCntainr&) {}
    // The text at the column's left edge, right edge or centre (by alignment), its baseline at y; the
    // whole table shifted by its offset. An empty text draws nothing.
    virtual void drawCellText(const std::string& text, char alignment, int y, int column);
    virtual void drawHeader(const TTblDtaCntainr& table);
    virtual void drawRow(const TTblDtaCntainr& table, int row);
    virtual void drawFooter(const TTblDtaCntainr& table);
    virtual void afterDraw(const TTblDtaCntainr&) {}

    int getTableWidth() const { return tableWidth_; }
    int getTableOffset() const { return tableOffset_; }
    const ColumnPosition& getColumnPosition(int column) const { return columns_.at(column); }

  private:
    enum class Band { Header, Footer };
    void drawBand(const TTblDtaCntainr& table, Band band);
    int columnsOf(const TTblDtaCntainr& table) const;

    int unitDivisor_ = 10;
    int columnGap_ = 60;
    int tableOffset_ = 0;
    int tableWidth_ = 0;
    std::array<ColumnPosition, kMaxColumns> columns_{};
};

// The device resolution (pixels per inch, vertical) the list fonts are made for on this painter.
double listPainterDpi(const QPainter& painter);
// The advance width in twips of a Windows-1252 text in the font, rounded to a whole twip as the
// device measures it.
int listTextExtent(const QPainter& painter, const QFont& font, const std::string& text);
