#pragma once
// The list of marks, competitor by competitor in the order of their numbers: names and nation codes,
// then every part's mark lines with their valid sign and sum, and each part's per-judge sums and
// total. It is paged: a page holds a fixed number of competitors, computed from the part flags.
#include <memory>
#include <vector>

#include "views/lists/listcontent.h"

// "List of Marks".
class TXDCMarkList : public TTextDataContainer {
  public:
    char getAlignment() const override { return TDC_ALIGN_CENTER; }
    void getText(std::string& text) const override { text = "List of Marks"; }
    int getFontSize() const override { return 144; }
};

// The tables of one competitor; each shows the competitor set last, nothing before one is set.
class TTDCMarkListTable : public lists::ListTable {
  public:
    virtual void setCompetitor(const tsTeilnehmer* pTene) { pOneTene_ = pTene; }
    virtual void getCompetitor(const tsTeilnehmer** ppTene) const { *ppTene = pOneTene_; }
    int getHeaderFontSize() const override { return 0; }
    int getFooterFontSize() const override { return 0; }
    char getTableAlignment() const override { return TDC_ALIGN_LEFT; }
    int getBodyFontSize() const override { return 144; }

  protected:
    explicit TTDCMarkListTable(_Competition* pComp);
    tsKda* pKda_ = nullptr;
    const tsTeilnehmer* pOneTene_ = nullptr;
};

// Name, nation or club, association.
class TTDCMarkListSkater : public TTDCMarkListTable {
  public:
    explicit TTDCMarkListSkater(_Competition* pComp);
    int getCellLines(int column, int row) const override;
    void getCellData(std::string& text, int column, int row, int line) const override;

  private:
    bool longNames_;
};

// Mark lines and the part's sum line: label, valid sign, the nine judges, the sum.
class TTDCMarkListMarks : public TTDCMarkListTable {
  public:
    int getCellLines(int, int) const override { return 1; }
    void getCellData(std::string& text, int column, int row, int line) const override;

  protected:
    // sumLine 1 compulsory, 2 short, 3 long; rows - 1 mark lines, then the sum line.
    TTDCMarkListMarks(_Competition* pComp, int sumLine, int rows);
    virtual std::string label(int row) const = 0;
    // Reads the mark line of row r (below the sum row).
    virtual void markLine(int row, tsMarkLine* pLine) const = 0;

  private:
    int sumLine_;
};

class TTDCMarkListFigures : public TTDCMarkListMarks {
  public:
    explicit TTDCMarkListFigures(_Competition* pComp);

  protected:
    std::string label(int row) const override;
    void markLine(int row, tsMarkLine* pLine) const override;
};

class TTDCMarkListShort : public TTDCMarkListMarks {
  public:
    explicit TTDCMarkListShort(_Competition* pComp);

  protected:
    std::string label(int row) const override;
    void markLine(int row, tsMarkLine* pLine) const override;
};

class TTDCMarkListLong : public TTDCMarkListMarks {
  public:
    explicit TTDCMarkListLong(_Competition* pComp);

  protected:
    std::string label(int row) const override;
    void markLine(int row, tsMarkLine* pLine) const override;
};

// Lines a page: the preview's and the printer's.
constexpr int kMarkListPreviewLines = 52;
constexpr int kMarkListPrintLines = 48;

// The competitors a page holds and the number of pages, for a page of linesPerPage lines.
void getMarkListPaging(_Competition* pComp, int linesPerPage, int* pSkatersPerPage, int* pPageCount);

// The page on show and the moves between pages.
class MarkListPaging {
  public:
    MarkListPaging() { resetPaging(); }
    // Page 0, no pages, one competitor a page.
    void resetPaging();
    // Starts again at page 0 with the pages of the competition for linesPerPage lines.
    void paginate(_Competition* pComp, int linesPerPage);
    // Each answers whether the page on show changed or must be drawn again.
    bool doMoveFirst();
    bool doMovePrevious();
    bool doMoveNext();
    bool doMoveLast();

    int currentPage() const { return currentPage_; }
    int pageCount() const { return pageCount_; }
    int skatersPerPage() const { return skatersPerPage_; }

  private:
    int currentPage_ = 0;
    int pageCount_ = 0;
    int skatersPerPage_ = 1;
};

namespace lists {

// One page: the caption, then per competitor of the page his skater table and the mark tables of the
// parts the competition has.
class MarkListPageContent : public ListContent {
  public:
    MarkListPageContent(_Competition* pComp, int page, int skatersPerPage);
    // The competitor numbers on the page.
    const std::vector<int>& competitors() const { return competitors_; }

  private:
    TXDCMarkList caption_;
    std::vector<int> competitors_;
    std::vector<std::unique_ptr<TTDCMarkListTable>> tables_;
};

}  // namespace lists
