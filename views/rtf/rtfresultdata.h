#pragma once
// What the two result documents share: the result shown with each judge's own placement, the texts
// of a result line's number cells, and the rows of the panel below the table.
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "model/records/result.h"
#include "model/records/types.h"
#include "model/scoring/judgesplacement.h"

class _Competition;

class RtfResultSource {
  public:
    // Loads stored result 1..6, or computes figure 1..4's result for 7..10, and every judge's
    // placement of it.
    RtfResultSource(_Competition* pComp, int resultNumber);

    const tsKda* kda() const { return pKda_; }
    const tsTeilnehmer* competitors() const { return pTene_; }
    bool international() const { return international_; }
    // 1..4 for the result of one compulsory figure or dance, else 0.
    int figure() const { return figure_; }
    int judges() const { return judges_; }
    // Ranked lines 1..rankedCount(), within the record whatever the file held.
    int rankedCount() const;
    const tsErgEntry& line(int i) const { return result_->entries[i - 1]; }

    // The points: the figure's mark sum of the competitor for 7..10, else the line's points.
    std::string pointsText(const tsErgEntry& line) const;
    // Majority value and rule text; empty when the line's code is a withdrawal reason.
    static std::string majorityText(const tsErgEntry& line);
    static std::string ruleText(const tsErgEntry& line);
    // The place judge 1..judges() gave the line's competitor; empty for a number that is no
    // competitor.
    std::string judgePlaceText(int judge, const tsErgEntry& line) const;
    const cJudgesPlacement& placement() const { return placement_; }

  private:
    tsKda* pKda_ = nullptr;
    tsTeilnehmer* pTene_ = nullptr;
    bool international_ = false;
    int figure_ = 0;
    int judges_ = 0;
    std::unique_ptr<Erg> result_;
    cJudgesPlacement placement_;
};

// Empties doc and writes the opening of a result document: frame, font table, information block,
// the title line (competition name; report text titleBase + result number - 1, or titleBase itself
// and "Dance n" / "Figure n" for a single figure) and an empty paragraph.
void RtfResultDocumentOpening(std::string& doc, const RtfResultSource& src, int titleBase, int resultNumber);

// The columns of a result table: the fixed ones, then one a judge; widths in units of the divisor,
// with the gap between the cells.
struct RtfResultColumns {
    std::span<const int> fixedWidths;
    int judgeWidth;
    int divisor;
    int gap;
};

// The result table, set at the left: the row definition before the header row and before each ranked
// line.
void RtfResultTable(std::string& doc, const RtfResultSource& src, const RtfResultColumns& columns,
                    const std::function<void()>& headerRow,
                    const std::function<void(const tsErgEntry&)>& resultRow);
// The header cells a result table begins with: place and an empty cell untitled, then name and nation.
void RtfResultHeaderStart(std::string& doc, bool international);
// The cells a result table's rows end with, the row's end included: in the header each judge's
// number; in a result line an empty cell, then the place each judge gave the competitor.
void RtfJudgeHeaderCells(std::string& doc, int judges);
void RtfJudgePlaceCells(std::string& doc, const RtfResultSource& src, const tsErgEntry& line);

// The panel below a result table: the number of rows (the judges, at least 3, at least 5 when an
// assistant is named) and the seven texts of row i: referee and assistant label, name and nation in
// the first two cells, then the judge's label, name and nation in cells 4, 6 and 7.
int RtfJuryRowCount(const tsKda* pKda);
std::array<std::string, 7> RtfJuryRowTexts(const tsKda* pKda, bool international, int row);

// Result numbers 7..10 stand for the compulsory figure or dance 1..4.
constexpr int kFirstFigureResult = 7;
constexpr int kLastFigureResult = 10;
