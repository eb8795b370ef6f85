#pragma once
// The result page of one result type (parts 1..6) or of one single compulsory figure or dance (parts
// 7..10, the place-mark list only): the ranked competitors with places, points, majority victories,
// the deciding rule and every judge's own place, then the withdrawn competitors, and under the table
// the panel of officials. The place-mark page shows the tie-break values in place of nothing more and
// adds six agreement figures per judge to the panel.
#include <initializer_list>
#include <optional>
#include <vector>

#include "model/records/result.h"
#include "model/scoring/judgesplacement.h"
#include "views/lists/listcontent.h"

namespace lists {

// The result pages are numbered as the result nodes number them: a result type with part totals by its
// number 1..6, the single compulsory figure or dance f (1..4, place marks only) as page 6 + f.
std::optional<ResultType> resultTypeOfPage(int page);
// The single figure or dance 1..4 of a page; 0 for every other page.
int singleFigureOfPage(int page);

// The caption of a result page.
class ResultPageCaption : public CompetitionCaption {
  public:
    ResultPageCaption(_Competition* pComp, int page) : CompetitionCaption(pComp), page_(page) {}

  protected:
    int page_;
};

}  // namespace lists

// "<competition> · Result ..." of the result type.
class TXDCResList : public lists::ResultPageCaption {
  public:
    using ResultPageCaption::ResultPageCaption;
    void getText(std::string& text) const override;
};

// "<competition> · Placemarks ..."; for a single figure or dance the figure's digit in place of "#".
class TXDCPlacemList : public lists::ResultPageCaption {
  public:
    using ResultPageCaption::ResultPageCaption;
    void getText(std::string& text) const override;
};

// The rows shared by the result and the place-mark table: result line r + 1 in row r, ranked lines
// first, withdrawn ones after them. A line whose competitor number is not one of the competition's
// competitors is shown as an empty row. The two tables differ only in their columns, each of which
// shows one thing of the line; every judge column follows them.
class TTDCResultRows : public lists::ListTable {
  public:
    // Stores the record and sets the row count to its ranked and withdrawn lines.
    virtual void setResult(const Erg* pResult);
    void setJudgesPlacement(const cJudgesPlacement* pPlacement) { pPlacement_ = pPlacement; }
    int getHeaderFontSize() const override { return 90; }
    int getFooterFontSize() const override { return 90; }
    char getTableAlignment() const override { return TDC_ALIGN_CENTER; }
    int getBodyFontSize() const override { return 100; }
    int getCellLines(int column, int row) const override;
    void getCellData(std::string& text, int column, int row, int line) const override;
    void getHeaderData(int column, std::string& text) const override;
    // The number of judge columns: the largest odd number not above the number of judges.
    int judgeColumns() const;

  protected:
    enum class Show {
        Place,
        Name,
        Nation,
        Association,      // the long name with long club names
        AssociationCode,  // always the code
        Points,
        MajorityValue,
        Rule,
        SeparateMajority,
        BTotalLong,
        BTotalShort,
        TotalVictories,
    };
    struct Column {
        Show show;
        int width;
        char alignment;
    };
    TTDCResultRows(_Competition* pComp, int page, const char* traceName,
                   std::initializer_list<Column> columns);

  private:
    // The line of row r with a competitor of the competition, or nullptr.
    const tsErgEntry* entryOfRow(int row) const;
    // The competitor's points of the result type, or of the single figure times 100.
    int pointsOf(const tsErgEntry& entry) const;
    void lineCell(std::string& text, Show show, const tsErgEntry& entry, bool ranked) const;

    _Competition* pComp_;
    tsKda* pKda_ = nullptr;
    tsTeilnehmer* pTene_ = nullptr;
    const Erg* pResult_ = nullptr;
    const cJudgesPlacement* pPlacement_ = nullptr;
    int page_;
    bool international_;
    bool longNames_;
    const char* traceName_;
    std::vector<Show> shows_;
};

class TTDCResultList : public TTDCResultRows {
  public:
    TTDCResultList(_Competition* pComp, int page);
};

class TTDCPlacemList : public TTDCResultRows {
  public:
    TTDCPlacemList(_Competition* pComp, int page);
};

// The panel under the result: referee and assistant on the left, the judges on the right, at least
// five rows; with the judge check six agreement figures per judge.
class TTDCJuryExtList : public lists::ListTable {
  public:
    TTDCJuryExtList(_Competition* pComp, int page, bool withJudgeCheck);
    void setJudgesPlacement(const cJudgesPlacement* pPlacement) { pPlacement_ = pPlacement; }
    int getHeaderFontSize() const override { return 80; }
    int getFooterFontSize() const override { return 80; }
    char getTableAlignment() const override { return TDC_ALIGN_CENTER; }
    int getBodyFontSize() const override { return 80; }
    int getCellLines(int, int) const override { return 1; }
    void getCellData(std::string& text, int column, int row, int line) const override;
    void getHeaderData(int column, std::string& text) const override;

  private:
    tsKda* pKda_ = nullptr;
    const cJudgesPlacement* pPlacement_ = nullptr;
    int page_;
    bool international_;
    bool withJudgeCheck_;
};

namespace lists {

// Whether the competition has the result of the page: result types 1..6 by the part flags, single
// figures (pages 7..10) when the compulsory result exists with at least that many figures. False for a
// null competition and any other page.
bool hasResultList(_Competition* pComp, int page);

// The result (or place-mark) page: the stored result of result type 1..6, or for pages 7..10 the
// single figure's result computed from the marks and kept nowhere; every judge's own places.
class ResultPageContent : public ListContent {
  public:
    ResultPageContent(_Competition* pComp, int page, bool placemarks);

    const Erg& result() const { return result_; }
    const cJudgesPlacement& placement() const { return placement_; }
    const TTDCJuryExtList& juryPanel() const { return jury_; }

  private:
    Erg result_{};
    Tov tov_{};
    cJudgesPlacement placement_;
    TXDCResList resCaption_;
    TXDCPlacemList placemCaption_;
    TTDCResultList resTable_;
    TTDCPlacemList placemTable_;
    TTDCJuryExtList jury_;
};

}  // namespace lists
