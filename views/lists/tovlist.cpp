/*
 * Builds the table of victories for one totalled result. TovListContent loads the stored result
 * and pairwise table, picks the skating order the rows follow, and keeps the competitors in that
 * order whose totals line is valid. It hands this row map to TTDCTovList, which shows number, name
 * and nation columns, then one column per kept competitor with the pairwise value against that
 * competitor, then the majority value from the result. Rows and pairwise columns use the same row
 * map, so the table is square and cells (r, c) and (c, r) describe the same pair.
 */
#include "views/lists/tovlist.h"

#include <algorithm>
#include <optional>

#include "model/draw/orderutil.h"
#include "model/scoring/calc.h"
#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"
#include "views/lists/listtext.h"

using namespace lists;

// Maps a result number to the skating-order part whose order the table follows, returning 0 for an
// unknown kind or a number that is not a totalled type. Combination follows the long part when
// that part has skaters, otherwise compulsory. Without a long part it follows short for non-dance
// kinds that skate one, else compulsory.
int TOVSortingOrder::IdxOfSkatingOrder(const tsKda* pKda, int ergNum) {
    const std::optional<ResultType> type = totalledResultTypeOfNumber(ergNum);
    const byte kind = pKda->Wettbewerb;
    if (!isKnownKind(kind) || !type) {
        return 0;
    }
    const bool coupleDance = isCoupleDanceKind(kind);
    const bool hasLong = hasPart(pKda, PART_LONG);
    const Segment firstAfterCompulsory = coupleDance ? PART_COMPULSORY : PART_SHORT;
    switch (*type) {
        case ResultType::CompulsoryShort:
            return segmentNumber(firstAfterCompulsory);
        case ResultType::ShortLong:
            return segmentNumber(hasLong ? PART_LONG : firstAfterCompulsory);
        case ResultType::Combination:
            if (hasLong) {
                return segmentNumber(CountSkatersInOrder(pKda, PART_LONG) > 0 ? PART_LONG : PART_COMPULSORY);
            }
            return segmentNumber(!coupleDance && hasPart(pKda, PART_SHORT) ? PART_SHORT : PART_COMPULSORY);
        default:
            // The result of one segment follows that segment's order.
            return ergNum;
    }
}

// Writes the chosen part into *pPart and returns the start-list length of that part, or 0 when the
// part number names no segment.
int TOVSortingOrder::getCntSkater(_Competition* pComp, int ergNum, int* pPart) {
    tsKda* pKda = nullptr;
    pComp->getKDA(&pKda);
    *pPart = IdxOfSkatingOrder(pKda, ergNum);
    const std::optional<Segment> segment = segmentOfNumber(*pPart);
    return segment ? startListLength(pComp, *segment) : 0;
}

void TOVSortingOrder::setOrder(_Competition* pComp, int ergNum, int part, int count) {
    const std::optional<ResultType> type = resultTypeOfNumber(ergNum);
    const std::optional<Segment> segment = segmentOfNumber(part);
    tsKda* pKda = nullptr;
    pComp->getKDA(&pKda);
    // The count is clamped to 0..TMaxTene to fit skaters_, and stale entries are cleared so
    // getSkater reads 0 past the count.
    count_ = std::clamp(count, 0, TMaxTene);
    skaters_.fill(0);
    const int figures = compulsoryCount(pKda);
    const int elements = rotationLength(pKda);
    for (int i = 1; i <= count_ && segment; i++) {
        int p = i;
        // Compulsory results remap position i through the figure rotation, and couple-dance
        // compulsory-short results through the element rotation, before the skater at that start
        // position is looked up. All other results take position i as it stands.
        if (type == ResultType::Compulsory) {
            p = RotatedOrderPositionFor(pKda->CalcMethod, i, figures, count_, elements);
        } else if (type == ResultType::CompulsoryShort && isCoupleDanceCompetition(pKda)) {
            p = RotatedOrderPositionFor(pKda->CalcMethod, i, elements, count_, elements);
        }
        skaters_[i - 1] = skaterAtStartPosition(pComp, *segment, p);
    }
}

// Rows are 1-based; 0 outside 1..count also stands for an empty start position.
int TOVSortingOrder::getSkater(int row) const {
    return row >= 1 && row <= count_ ? skaters_[row - 1] : 0;
}

void TXDCTovList::getText(std::string& text) const {
    const int base = competitionKindOr(pKda_->Wettbewerb, CK_Single).texts.victories;
    text = competitionCaption(pKda_, competitionReportTexts(pKda_, base, resultTitleOffset(resultType_)));
}

// Column layout: number, name and nation, then varCols pairwise columns of width 2, then the
// majority column. varCols is clamped to TMaxTene to fit the row map.
TTDCTovList::TTDCTovList(_Competition* pComp, ResultType resultType, int varCols)
    : resultType_(resultType), varCols_(std::clamp(varCols, 0, TMaxTene)) {
    pComp->getKDA(&pKda_);
    pComp->getCompetitorList(&pTene_);
    international_ = isInternational(pKda_);
    setHasHeader(true);
    setHasFooter(false);
    addColumn(2, TDC_ALIGN_RIGHT);
    addColumn(18, TDC_ALIGN_LEFT);
    addColumn(6, TDC_ALIGN_LEFT);
    for (int k = 0; k < varCols_; k++) {
        addColumn(2, TDC_ALIGN_RIGHT);
    }
    addColumn(4, TDC_ALIGN_RIGHT);
}

void TTDCTovList::setResult(const Erg* pResult, const Tov* pTov, const TOVSortingOrder* pOrder,
                            const int* pRowMap) {
    pResult_ = pResult;
    pTov_ = pTov;
    pOrder_ = pOrder;
    pRowMap_ = pRowMap;
    DebugPrintf("TTDCTovList::setResult: iVarCols=%d\n", varCols_);
    // One row per pairwise column, which keeps the table square.
    setRowCount(varCols_);
}

int TTDCTovList::getCellLines(int column, int) const {
    // Name and nation take two lines, one per partner, except in single-skater competitions.
    return (column == 1 || column == 2) && !isSingleSkaterCompetition(pKda_) ? 2 : 1;
}

void TTDCTovList::getCellData(std::string& text, int column, int row, int line) const {
    text.clear();
    // Before setResult the row map is null and every cell stays empty; lines other than 0 and 1
    // are empty too.
    if (pRowMap_ == nullptr || row < 0 || row >= varCols_ || line < 0 || line > 1) {
        return;
    }
    const int r = pRowMap_[row];
    const tsTeilnehmer* tn = competitorAt(pKda_, pTene_, r);
    if (tn == nullptr) {
        return;
    }
    if (competitorColumnsCell(text, *tn, r, column, line)) {
        return;
    }
    if (column >= kFirstSkaterColumn && column < kFirstSkaterColumn + varCols_) {
        const int c = pRowMap_[column - kFirstSkaterColumn];
        // The diagonal pairs a competitor with itself and shows "-" instead of a value.
        if (c == r) {
            text = "-";
        } else if (isCompetitorNumber(pKda_, c) && pTov_ != nullptr) {
            text = number(tovCell(pTov_, r, c));
        }
    } else if (column == kFirstSkaterColumn + varCols_ && pResult_ != nullptr) {
        // A competitor withdrawn after his marks has a line with a withdrawal code, or none at all.
        const tsErgEntry* entry = findEntryOf(*pResult_, r);
        if (entry != nullptr && isRuleCode(*entry)) {
            text = fixed(entry->value[COL_MAJORITY], 5, 1);
        }
    }
}

void TTDCTovList::getHeaderData(int column, std::string& text) const {
    text.clear();
    if (competitorColumnsHeader(text, column, international_)) {
        return;
    }
    // Each pairwise column is headed by the competitor number that the row map gives at the same
    // index as its row.
    if (column >= kFirstSkaterColumn && column < kFirstSkaterColumn + varCols_ && pRowMap_ != nullptr) {
        text = number(pRowMap_[column - kFirstSkaterColumn]);
    } else if (column == kFirstSkaterColumn + varCols_) {
        text = reportText(165, international_);
    }
}

namespace lists {

TovListContent::TovListContent(_Competition* pComp, ResultType resultType)
    : ListContent(pComp),
      rows_(buildRows(pComp, resultType)),
      caption_(pComp, resultType),
      table_(pComp, resultType, rows_) {
    // The table gets pointers into this object's members, so the members must stay in place for as
    // long as the table is drawn.
    table_.setResult(&result_, &tov_, &order_, rowMap_.data());
    addCaption(caption_);
    addTable(table_);
}

// Keeps only the competitors, taken in skating order, whose totals line for this result is valid;
// for a result type without part totals no row is kept. The number of rows kept becomes the
// table's pairwise column count.
int TovListContent::buildRows(_Competition* pComp, ResultType resultType) {
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    pComp->getKDA(&pKda);
    pComp->getCompetitorList(&pTene);
    loadResultOrEmpty(pComp, resultType, &result_, &tov_);
    int orderPart = 0;
    const int count = TOVSortingOrder::getCntSkater(pComp, resultTypeNumber(resultType), &orderPart);
    order_.setOrder(pComp, resultTypeNumber(resultType), orderPart, count);
    int rows = 0;
    for (int j = 1; j <= order_.getCount() && hasPartTotals(resultType); j++) {
        const int c = order_.getSkater(j);
        // c > 0 skips empty start positions before c - 1 is used to index the competitor list.
        if (c > 0 && pTene[c - 1].SumLines[totalsIndex(resultType)].Valid != 0) {
            rowMap_[rows++] = c;
        }
    }
    DebugPrintf("TTVHFormViewBitmapTov::doBefore: Count Result Lines %d\n", rows);
    return rows;
}

}  // namespace lists
