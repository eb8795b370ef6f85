#pragma once
// The skating order of one part (1 compulsory, 2 short, 3 long): position, name, nation or club and
// association of every skater; part 1 of Singles adds the compulsory figures with the position at
// which each starts, part 1 of a dance competition the compulsory dances and the short dance.
#include <memory>

#include "views/lists/listcontent.h"

// "<competition> · Skating Order ..." of the part.
class TXDCOrderList : public lists::SegmentCaption {
  public:
    using SegmentCaption::SegmentCaption;
    void getText(std::string& text) const override;
};

// Rows run to the highest filled position of the order the part is skated in.
class TTDCOrderList : public lists::ListTable {
  public:
    TTDCOrderList(_Competition* pComp, Segment segment);
    int getHeaderFontSize() const override { return 120; }
    int getFooterFontSize() const override { return 0; }
    char getTableAlignment() const override { return TDC_ALIGN_CENTER; }
    int getBodyFontSize() const override { return 120; }
    int getCellLines(int column, int row) const override;
    void getCellData(std::string& text, int column, int row, int line) const override;
    void getHeaderData(int column, std::string& text) const override;

  private:
    _Competition* pComp_;
    tsKda* pKda_ = nullptr;
    tsTeilnehmer* pTene_ = nullptr;
    Segment segment_;
    bool international_;
    bool longNames_;
};

// The compulsory figures (part 1 of Singles) or dances (part 1 of kinds 2, 6, 7, 8), one a row.
class TTDCElementList : public lists::ListTable {
  public:
    int getHeaderFontSize() const override { return 80; }
    int getFooterFontSize() const override { return 80; }
    char getTableAlignment() const override { return TDC_ALIGN_CENTER; }
    int getBodyFontSize() const override { return 80; }
    int getCellLines(int, int) const override { return 1; }

  protected:
    explicit TTDCElementList(_Competition* pComp);
    tsKda* pKda_ = nullptr;
    bool international_;
};

class TTDCFigsList : public TTDCElementList {
  public:
    explicit TTDCFigsList(_Competition* pComp);
    void getCellData(std::string& text, int column, int row, int line) const override;
};

class TTDCDanceList : public TTDCElementList {
  public:
    explicit TTDCDanceList(_Competition* pComp);
    void getCellData(std::string& text, int column, int row, int line) const override;
};

// "Start of the figures" (or dances), then " : " and the start position of every element, drawn below
// the element table.
class TXDCElementStartList : public lists::SegmentCaption {
  public:
    TXDCElementStartList(_Competition* pComp, Segment segment, bool dances);
    char getAlignment() const override { return TDC_ALIGN_CENTER; }
    int getFontSize() const override { return 80; }
    void getText(std::string& text) const override;

  private:
    bool dances_;
};

class TXDCFigsStartList : public TXDCElementStartList {
  public:
    TXDCFigsStartList(_Competition* pComp, Segment segment) : TXDCElementStartList(pComp, segment, false) {}
};

class TXDCDanceStartList : public TXDCElementStartList {
  public:
    TXDCDanceStartList(_Competition* pComp, Segment segment) : TXDCElementStartList(pComp, segment, true) {}
};

namespace lists {

// Whether the skating-order node of the part (1..3) shows a page: the part is skated and its order
// (or the compulsory order it shares) holds skaters. False for a null competition, a part outside 1..3
// and a kind the program does not know.
bool canSelectOrder(_Competition* pComp, int part);

class OrderListContent : public ListContent {
  public:
    OrderListContent(_Competition* pComp, Segment segment);

  private:
    TXDCOrderList caption_;
    TTDCOrderList table_;
    std::unique_ptr<TTDCElementList> elements_;
    std::unique_ptr<TXDCElementStartList> starts_;
};

}  // namespace lists
