#pragma once
// The table of victories of one result type: one row and one column per competitor, in each cell
// the points of the row's competitor against the column's, then each competitor's M.V. Rows and
// columns follow the skating order of the part the result type was skated in.
#include <array>

#include "model/records/result.h"
#include "views/lists/listcontent.h"

// The competitors of the table in display order.
class TOVSortingOrder {
  public:
    // The skating-order part 1..3 whose order the table of the result type follows; 0 for a result type
    // outside 1..6 or a kind the program does not know.
    static int IdxOfSkatingOrder(const tsKda* pKda, int ergNum);
    // Stores that part in *pPart and answers the rows of its start list (the order the part is skated
    // in, up to its highest filled position).
    static int getCntSkater(_Competition* pComp, int ergNum, int* pPart);
    // Row i: the competitor at position i of the part's order; for the compulsory result the order in
    // which the last compulsory element was skated, for result 4 of a couple dance the order of the
    // last rotated element.
    void setOrder(_Competition* pComp, int ergNum, int part, int count);
    // The competitor of row 1..96, 0 outside or for an empty position.
    int getSkater(int row) const;
    int getCount() const { return count_; }

  private:
    int count_ = 0;
    std::array<int, TMaxTene> skaters_{};
};

// "<competition> · Table of Victories ..." of the result type.
class TXDCTovList : public lists::ResultTypeCaption {
  public:
    using ResultTypeCaption::ResultTypeCaption;
    void getText(std::string& text) const override;
};

class TTDCTovList : public lists::ListTable {
  public:
    TTDCTovList(_Competition* pComp, ResultType resultType, int varCols);
    // The record, the table of victories, the order and the competitor number of each row (row 0
    // first, varCols of them).
    void setResult(const Erg* pResult, const Tov* pTov, const TOVSortingOrder* pOrder, const int* pRowMap);
    int getHeaderFontSize() const override { return 90; }
    int getFooterFontSize() const override { return 90; }
    char getTableAlignment() const override { return TDC_ALIGN_LEFT; }
    int getBodyFontSize() const override { return 100; }
    int getCellLines(int column, int row) const override;
    void getCellData(std::string& text, int column, int row, int line) const override;
    void getHeaderData(int column, std::string& text) const override;

  private:
    static constexpr int kFirstSkaterColumn = 3;
    tsKda* pKda_ = nullptr;
    tsTeilnehmer* pTene_ = nullptr;
    const Erg* pResult_ = nullptr;
    const Tov* pTov_ = nullptr;
    const TOVSortingOrder* pOrder_ = nullptr;
    const int* pRowMap_ = nullptr;
    ResultType resultType_;
    int varCols_;
    bool international_;
};

namespace lists {

// The stored result and table of victories of result type 1..6; rows for the competitors of the
// order with a valid sum line of the result type, also one withdrawn after his marks were entered.
class TovListContent : public ListContent {
  public:
    TovListContent(_Competition* pComp, ResultType resultType);
    const std::array<int, TMaxTene>& rowMap() const { return rowMap_; }
    int rows() const { return rows_; }
    const Erg& result() const { return result_; }
    const Tov& tov() const { return tov_; }

  private:
    int buildRows(_Competition* pComp, ResultType resultType);

    Erg result_{};
    Tov tov_{};
    TOVSortingOrder order_;
    std::array<int, TMaxTene> rowMap_{};
    int rows_;
    TXDCTovList caption_;
    TTDCTovList table_;
};

}  // namespace lists
