#include "views/lists/tovlist.h"

#include <algorithm>

#include "model/draw/orderutil.h"
#include "model/scoring/calc.h"
#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"
#include "views/lists/listtext.h"

using namespace lists;

int TOVSortingOrder::IdxOfSkatingOrder(const tsKda* pKda, int ergNum) {
    const byte kind = pKda->Wettbewerb;
    if (!isKnownKind(kind) || ergNum < 1 || ergNum > 6) {
        return 0;
    }
    const bool coupleDance = isCoupleDanceKind(kind);
    const bool hasLong = hasPart(pKda, PART_LONG);
    switch (ergNum) {
        case 4:
            return coupleDance ? 1 : 2;
        case 5:
            return hasLong ? 3 : (coupleDance ? 1 : 2);
        case 6:
            if (hasLong) {
                return CountSkatersInOrder(pKda, PART_LONG) > 0 ? 3 : 1;
            }
            return !coupleDance && hasPart(pKda, PART_SHORT) ? 2 : 1;
        default:
            return ergNum;
    }
}

int TOVSortingOrder::getCntSkater(_Competition* pComp, int ergNum, int* pPart) {
    tsKda* pKda = nullptr;
    pComp->getKDA(&pKda);
    *pPart = IdxOfSkatingOrder(pKda, ergNum);
    return *pPart == 0 ? 0 : startListLength(pComp, *pPart - 1);
}

void TOVSortingOrder::setOrder(_Competition* pComp, int ergNum, int part, int count) {
    tsKda* pKda = nullptr;
    pComp->getKDA(&pKda);
    count_ = std::clamp(count, 0, TMaxTene);
    skaters_.fill(0);
    const int figures = compulsoryCount(pKda);
    const int elements = rotationLength(pKda);
    for (int i = 1; i <= count_; i++) {
        int p = i;
        if (ergNum == 1) {
            p = RotatedOrderPositionFor(pKda->CalcMethod, i, figures, count_, elements);
        } else if (ergNum == 4 && isCoupleDanceCompetition(pKda)) {
            p = RotatedOrderPositionFor(pKda->CalcMethod, i, elements, count_, elements);
        }
        skaters_[i - 1] = skaterAtStartPosition(pComp, part - 1, p);
    }
}

int TOVSortingOrder::getSkater(int row) const {
    return row >= 1 && row <= count_ ? skaters_[row - 1] : 0;
}

void TXDCTovList::getText(std::string& text) const {
    const int offset = part_ >= 1 && part_ <= 6 ? part_ - 1 : 0;
    const int base = competitionKindOr(pKda_->Wettbewerb, CK_Single).texts.victories;
    text = competitionCaption(pKda_, competitionReportTexts(pKda_, base, offset));
}

TTDCTovList::TTDCTovList(_Competition* pComp, int part, int varCols)
    : part_(part), varCols_(std::clamp(varCols, 0, TMaxTene)) {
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
    setRowCount(varCols_);
}

int TTDCTovList::getCellLines(int column, int) const {
    return (column == 1 || column == 2) && !isSingleSkaterCompetition(pKda_) ? 2 : 1;
}

void TTDCTovList::getCellData(std::string& text, int column, int row, int line) const {
    text.clear();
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
    if (column >= kFirstSkaterColumn && column < kFirstSkaterColumn + varCols_ && pRowMap_ != nullptr) {
        text = number(pRowMap_[column - kFirstSkaterColumn]);
    } else if (column == kFirstSkaterColumn + varCols_) {
        text = reportText(165, international_);
    }
}

namespace lists {

TovListContent::TovListContent(_Competition* pComp, int part)
    : ListContent(pComp), rows_(buildRows(pComp, part)), caption_(pComp, part), table_(pComp, part, rows_) {
    table_.setResult(&result_, &tov_, &order_, rowMap_.data());
    addCaption(caption_);
    addTable(table_);
}

int TovListContent::buildRows(_Competition* pComp, int part) {
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    pComp->getKDA(&pKda);
    pComp->getCompetitorList(&pTene);
    loadResultOrEmpty(pComp, part, &result_, &tov_);
    int orderPart = 0;
    const int count = TOVSortingOrder::getCntSkater(pComp, part, &orderPart);
    order_.setOrder(pComp, part, orderPart, count);
    int rows = 0;
    for (int j = 1; j <= order_.getCount() && part >= 1 && part <= MAX_SUM_LINES; j++) {
        const int c = order_.getSkater(j);
        if (c > 0 && pTene[c - 1].SumLines[part - 1].Valid != 0) {
            rowMap_[rows++] = c;
        }
    }
    DebugPrintf("TTVHFormViewBitmapTov::doBefore: Count Result Lines %d\n", rows);
    return rows;
}

}  // namespace lists
