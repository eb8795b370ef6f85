/*
 * Builds the table of points for one result type: its caption, then one row for each competitor in
 * number order, with the competitor columns, each judge's sum and the total, taken from the result
 * type's totals index. Result types without part totals give empty rows.
 */
#include "views/lists/pointslist.h"

#include "platform/text/fixedfield.h"
#include "views/lists/listtext.h"

using namespace lists;

void TXDCPointsList::getText(std::string& text) const {
    text = competitionCaption(
        pKda_, competitionReportTexts(pKda_, competitionKindOr(pKda_->Wettbewerb, CK_Single).texts.points,
                                      resultTitleOffset(resultType_)));
}

// Three competitor columns, then one column per judge, then the total. kFirstJudgeColumn (3) must
// match the three columns added first.
TTDCPointsList::TTDCPointsList(_Competition* pComp, ResultType resultType) : resultType_(resultType) {
    pComp->getKDA(&pKda_);
    pComp->getCompetitorList(&pTene_);
    international_ = isInternational(pKda_);
    judges_ = judgeCount(pKda_);
    setHasHeader(true);
    setHasFooter(false);
    setRowCount(competitorCount(pKda_));
    addColumn(2, TDC_ALIGN_RIGHT);
    addColumn(18, TDC_ALIGN_LEFT);
    addColumn(5, TDC_ALIGN_LEFT);
    for (int k = 1; k <= judges_; k++) {
        addColumn(4, TDC_ALIGN_RIGHT);
    }
    addColumn(6, TDC_ALIGN_RIGHT);
}

int TTDCPointsList::getCellLines(int, int) const {
    return isSingleSkaterCompetition(pKda_) ? 1 : 2;
}

void TTDCPointsList::getCellData(std::string& text, int column, int row, int line) const {
    text.clear();
    const tsTeilnehmer* tn = competitorAt(pKda_, pTene_, row + 1);
    // Row 0 is competitor 1. Result types without part totals have nothing to index, so the whole
    // row stays empty.
    if (tn == nullptr || line < 0 || line > 1 || !hasPartTotals(resultType_)) {
        return;
    }
    // competitorColumnsCell handles the competitor columns; when it reports a column as handled,
    // nothing else is added.
    if (competitorColumnsCell(text, *tn, row + 1, column, line)) {
        return;
    }
    if (column >= kFirstJudgeColumn && column < kFirstJudgeColumn + judges_) {
        // With 5 judges, columns 3..7 are judges 1..5 (JudgeSums[0..4]) and column 8 is the total.
        text = fixed(tn->SumLines[totalsIndex(resultType_)].JudgeSums[column - kFirstJudgeColumn], 6, 3);
    } else if (column == kFirstJudgeColumn + judges_) {
        text = fixed(tn->Totals[totalsIndex(resultType_)], 7, 3);
    }
}

void TTDCPointsList::getHeaderData(int column, std::string& text) const {
    text.clear();
    if (competitorColumnsHeader(text, column, international_)) {
        return;
    }
    if (column >= kFirstJudgeColumn && column < kFirstJudgeColumn + judges_) {
        // The first four characters of the judge's nation.
        text = readField(pKda_->Judges[column - kFirstJudgeColumn].Nation).substr(0, 4);
    } else if (column == kFirstJudgeColumn + judges_) {
        text = reportText(173, international_);
    }
}

namespace lists {

PointsListContent::PointsListContent(_Competition* pComp, ResultType resultType)
    : ListContent(pComp), caption_(pComp, resultType), table_(pComp, resultType) {
    addCaption(caption_);
    addTable(table_);
}

}  // namespace lists
