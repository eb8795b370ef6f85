#pragma once
// The rich-text renderers: captions and tables of the list containers written as paragraphs and
// table rows into a document (the document frame and font table come from rtfutil.h, whose font 3,
// Arial Narrow, every text here is set in). They work on text only: no page positions, and the
// spacing settings of the table containers are not used.
//
// TRenderTextRtf / TRenderTableRtf serve the competitor, points, table-of-victories and marks lists;
// TRenderTextRtf3 / TRenderTableRtf3 the award-ceremony lists. All append to the one document given
// to setBuffer, in call order; the texts the containers answer are escaped.
#include <array>
#include <string>

#include "views/data/tablerenderer.h"
#include "views/data/textdata.h"

class TRenderTextRtf {
  public:
    TRenderTextRtf() : style_{"\\par", "{\\f3\\fs%d\\b ", "\\par\n"} {}
    virtual ~TRenderTextRtf() = default;
    virtual void setBuffer(std::string& doc) { doc_ = &doc; }
    virtual void beforeDraw() {}
    virtual void afterDraw() {}
    // One bold paragraph with the caption's text, alignment and size, then an empty paragraph when
    // paragraphAfter is set. A caption with an empty text writes nothing.
    virtual void draw(const TTextDataContainer& caption, bool paragraphAfter);

  protected:
    // The two families differ only in the paragraph that opens a caption, where the font size goes
    // and the paragraph written after it.
    struct CaptionStyle {
        const char* opening;
        const char* fontFormat;
        const char* paragraphAfter;
    };
    explicit TRenderTextRtf(CaptionStyle style) : style_(style) {}

    std::string* doc_ = nullptr;

  private:
    CaptionStyle style_;
};

class TRenderTextRtf3 : public TRenderTextRtf {
  public:
    TRenderTextRtf3()
        : TRenderTextRtf(CaptionStyle{"\\pard\\plain\\f0\\fs12", "\\f3\\fs%d{\\b ", "\\pard\\plain\\par\n"}) {
    }
};

class TRenderTableRtf : public TIRenderTable {
  public:
    static constexpr int kMaxColumns = TTblDtaCntainr::kMaxColumns;

    TRenderTableRtf() : style_{true, "\\par\\pard\\intbl "} {}

    // Nothing when the table has no row; else header row, body rows and footer row, each opened by
    // the row definition.
    void draw(const TTblDtaCntainr& table) override;
    virtual void setBuffer(std::string& doc) { doc_ = &doc; }
    // Column width units per inch (10) and twips between columns (60).
    virtual void setUnitDivisor(int divisor) { unitDivisor_ = divisor; }
    virtual void setColumnGap(int gap) { columnGap_ = gap; }
    virtual int getHeightUsed() const { return 0; }
    // Column positions in twips from the row's left edge; a rich-text table is placed by its row
    // definition, so every table starts at 0.
    virtual void layoutColumns(const TTblDtaCntainr& table);
    virtual void beforeRows(const TTblDtaCntainr&) {}
    virtual void writeHeader(const TTblDtaCntainr& table);
    virtual void writeRow(const TTblDtaCntainr& table, int row);
    virtual void writeFooter(const TTblDtaCntainr& table);
    virtual void afterDraw(const TTblDtaCntainr&) {}
    void writeRowDefinition(const TTblDtaCntainr& table);

    int getTableWidth() const { return tableWidth_; }
    const ColumnPosition& getColumnPosition(int column) const { return columns_.at(column); }

  protected:
    // The two families differ only in where "\intbl" goes and how the lines of a cell are parted.
    struct CellStyle {
        bool intblInEveryCell;
        const char* lineSeparator;
    };
    explicit TRenderTableRtf(CellStyle style) : style_(style) {}

  private:
    enum class Band { Header, Footer };
    void writeBand(const TTblDtaCntainr& table, Band band);
    void writeCellStart(const TTblDtaCntainr& table, int column, int halfPoints);
    int columnsOf(const TTblDtaCntainr& table) const;

    CellStyle style_;
    int unitDivisor_ = 10;
    int columnGap_ = 60;
    int tableWidth_ = 0;
    std::string* doc_ = nullptr;
    std::array<ColumnPosition, kMaxColumns> columns_{};
};

class TRenderTableRtf3 : public TRenderTableRtf {
  public:
    TRenderTableRtf3() : TRenderTableRtf(CellStyle{false, "\\line "}) {}
};
