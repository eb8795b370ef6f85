#pragma once
// The panel of officials: referee, assistant and judges, each with role, name and nation.
#include "views/lists/listcontent.h"

// "<competition> · Panel".
class TXDCJuryList : public lists::CompetitionCaption {
  public:
    explicit TXDCJuryList(_Competition* pComp) : CompetitionCaption(pComp) {}
    void getText(std::string& text) const override;
};

// Referee (row 0) and assistant (row 1) when they have names, one empty row, then the judges; without
// referee and assistant two empty rows and the judges.
class TTDCJuryList : public lists::ListTable {
  public:
    explicit TTDCJuryList(_Competition* pComp);
    int getHeaderFontSize() const override { return 120; }
    int getFooterFontSize() const override { return 0; }
    char getTableAlignment() const override { return TDC_ALIGN_CENTER; }
    int getBodyFontSize() const override { return 120; }
    int getCellLines(int, int) const override { return 1; }
    void getCellData(std::string& text, int column, int row, int line) const override;

  private:
    tsKda* pKda_ = nullptr;
    bool international_;
    int firstJudgeRow_;
};

namespace lists {

// "Judge #" (or its translation) with the judge's number in place of every "#".
std::string judgeRoleText(int judge, bool international);

// The jury node shows a page for a panel of 1, 3, 5, 7 or 9 judges.
bool canSelectJury(_Competition* pComp);

class JuryListContent : public ListContent {
  public:
    explicit JuryListContent(_Competition* pComp);

  private:
    TXDCJuryList caption_;
    TTDCJuryList table_;
};

}  // namespace lists
