#pragma once
// The points of one result type: every competitor in registration order with each judge's sum and
// the total, the numbers the placement starts from.
#include "views/lists/listcontent.h"

// "<competition> · Table of Points ..." of the result type.
class TXDCPointsList : public lists::ResultTypeCaption {
  public:
    using ResultTypeCaption::ResultTypeCaption;
    void getText(std::string& text) const override;
};

class TTDCPointsList : public lists::ListTable {
  public:
    TTDCPointsList(_Competition* pComp, ResultType resultType);
    int getHeaderFontSize() const override { return 100; }
    int getFooterFontSize() const override { return 0; }
    char getTableAlignment() const override { return TDC_ALIGN_CENTER; }
    int getBodyFontSize() const override { return 100; }
    int getCellLines(int column, int row) const override;
    void getCellData(std::string& text, int column, int row, int line) const override;
    void getHeaderData(int column, std::string& text) const override;

  private:
    static constexpr int kFirstJudgeColumn = 3;
    tsKda* pKda_ = nullptr;
    tsTeilnehmer* pTene_ = nullptr;
    ResultType resultType_;
    bool international_;
    int judges_;
};

namespace lists {

class PointsListContent : public ListContent {
  public:
    PointsListContent(_Competition* pComp, ResultType resultType);

  private:
    TXDCPointsList caption_;
    TTDCPointsList table_;
};

}  // namespace lists
