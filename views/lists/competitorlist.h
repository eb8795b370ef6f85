#pragma once
// All competitors in the order of their numbers: name, nation or club, association and, with the
// program-wide options, the start positions in the three parts and a column of technical details.
#include "views/lists/listcontent.h"

// "<competition> · List of Competitors".
class TTXDCCompList : public lists::CompetitionCaption {
  public:
    explicit TTXDCCompList(_Competition* pComp) : CompetitionCaption(pComp) {}
    void getText(std::string& text) const override;
};

class TTDCCompList : public lists::ListTable {
  public:
    explicit TTDCCompList(_Competition* pComp);
    int getHeaderFontSize() const override { return 120; }
    int getFooterFontSize() const override { return 0; }
    char getTableAlignment() const override { return TDC_ALIGN_CENTER; }
    // Smaller as the list grows: 12 pt up to 44 competitors down to 8 pt above 60.
    int getBodyFontSize() const override;
    int getCellLines(int column, int row) const override;
    void getCellData(std::string& text, int column, int row, int line) const override;
    void getHeaderData(int column, std::string& text) const override;

  private:
    _Competition* pComp_;
    tsKda* pKda_ = nullptr;
    tsTeilnehmer* pTene_ = nullptr;
    bool international_;
    bool longNames_;
};

namespace lists {

class CompetitorListContent : public ListContent {
  public:
    explicit CompetitorListContent(_Competition* pComp);

  private:
    TTXDCCompList caption_;
    TTDCCompList table_;
};

}  // namespace lists
