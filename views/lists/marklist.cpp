/*
 * Builds the paged list of marks. A page holds a run of competitors; for each one,
 * MarkListPageContent creates a skater table and then one mark table for each part the competition
 * has, and points them all at that competitor with setCompetitor. TTDCMarkListMarks holds the cell
 * logic shared by the compulsory, short and long tables, and each subclass supplies only the row
 * labels and the way a mark line is read. getMarkListPaging estimates the lines one competitor
 * takes and divides the page lines by it. MarkListPaging keeps the page on show and keeps moves
 * inside 0..pageCount-1.
 */
#include "views/lists/marklist.h"

#include <algorithm>

#include "model/competition/championship.h"
#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"
#include "views/lists/listtext.h"

using namespace lists;

TTDCMarkListTable::TTDCMarkListTable(_Competition* pComp) {
    pComp->getKDA(&pKda_);
    setHasHeader(false);
    setHasFooter(false);
}

// longNames_ is read once here, so this table keeps the club-name setting that held when it was
// built.
TTDCMarkListSkater::TTDCMarkListSkater(_Competition* pComp)
    : TTDCMarkListTable(pComp), longNames_(getLongClubNames() != 0) {
    addColumn(36, TDC_ALIGN_LEFT);
    addColumn(21, TDC_ALIGN_LEFT);
    addColumn(8, TDC_ALIGN_LEFT);
    setRowCount(1);
    setRowSpacing(true);
    setSpaceAfterFactor(0.25);
}

// Pairs fill two lines (Names[0] and Names[1]); competitions of single skaters fill one.
int TTDCMarkListSkater::getCellLines(int, int) const {
    return isSingleSkaterCompetition(pKda_) ? 1 : 2;
}

void TTDCMarkListSkater::getCellData(std::string& text, int column, int row, int line) const {
    text.clear();
    // The table has a single row, and the line indexes the two-entry name and nation fields, so
    // any other row or line gives empty text, as does a table with no competitor set yet.
    if (pOneTene_ == nullptr || row != 0 || line < 0 || line > 1) {
        return;
    }
    if (column == 0) {
        text = readField(pOneTene_->Names[line]);
    } else if (column == 1) {
        text = clubText(pOneTene_->Nations[line], longNames_, isInternational(pKda_));
    } else if (column == 2 && line == 0 && showsAssociation(pKda_)) {
        text = readField(pOneTene_->Club);
    }
}

// Column layout: 0 is the label, 1 the valid sign, 2.._COUNT_MAX_MARK_+1 the judges and
// _COUNT_MAX_MARK_+2 the sum. The last of the rows is the part's sum row.
TTDCMarkListMarks::TTDCMarkListMarks(_Competition* pComp, int sumLine, int rows)
    : TTDCMarkListTable(pComp), sumLine_(sumLine) {
    addColumn(14, TDC_ALIGN_LEFT);
    addColumn(3, TDC_ALIGN_CENTER);
    for (int j = 0; j < _COUNT_MAX_MARK_; j++) {
        addColumn(8, TDC_ALIGN_RIGHT);
    }
    addColumn(9, TDC_ALIGN_RIGHT);
    setRowCount(rows);
    setRowSpacing(false);
}

void TTDCMarkListMarks::getCellData(std::string& text, int column, int row, int /*line*/) const {
    text.clear();
    if (pOneTene_ == nullptr || row < 0 || row >= getRowCount()) {
        return;
    }
    if (column == 0) {
        text = label(row);
        return;
    }
    const bool sumRow = row == getRowCount() - 1;
    const tsSumLine& sums = pOneTene_->SumLines[sumLine_ - 1];
    tsMarkLine line;
    clearMarkLine(&line);
    if (!sumRow) {
        markLine(row, &line);
    }
    // Column 2 is judge 1 and reads Marks[0]. Judge columns beyond the competition's judge count
    // stay blank.
    const int judge = column - 1;
    if (column == 1) {
        text = (sumRow ? sums.Valid != 0 : line.Valid != 0) ? "+" : "-";
    } else if (judge >= 1 && judge <= _COUNT_MAX_MARK_) {
        if (judge <= judgeCount(pKda_)) {
            // On the sum row the judge sum is divided by 100 with integer division (1234 becomes
            // 12) before it gets the same format as a single mark.
            text = fixed(sumRow ? sums.JudgeSums[judge - 1] / 100 : line.Marks[judge - 1], 4, 1);
        }
    } else if (column == _COUNT_MAX_MARK_ + 2) {
        text = fixed(sumRow ? pOneTene_->Totals[sumLine_ - 1] / 100 : line.Sum, 4, 1);
    }
}

TTDCMarkListFigures::TTDCMarkListFigures(_Competition* pComp) : TTDCMarkListMarks(pComp, 1, 5) {
    setSpaceAfterFactor(0.15);
}

std::string TTDCMarkListFigures::label(int row) const {
    if (row == 4) {
        return "Sum";
    }
    // Rows count from 1 in the label, so row 0 becomes "Fig 1", or "Dance 1" for dance kinds.
    return (isDanceKind(pKda_->Wettbewerb) ? "Dance " : "Fig ") + number(row + 1);
}

void TTDCMarkListFigures::markLine(int row, tsMarkLine* pLine) const {
    // Figure numbers are 1-based, so row 0 reads figure 1.
    getFigureMarkLine(pOneTene_, row + 1, pLine);
}

TTDCMarkListShort::TTDCMarkListShort(_Competition* pComp) : TTDCMarkListMarks(pComp, 2, 3) {
    setSpaceAfterFactor(0.15);
}

std::string TTDCMarkListShort::label(int row) const {
    // Indexed by row. getCellData checks the row against the row count of 3 before it asks for a
    // label, so only 0..2 arrive here.
    static const char* const kSuffix[] = {" A", " B", " Sum"};
    return shortPartAbbreviation(pKda_->Wettbewerb, "Shrt") + std::string(kSuffix[row]);
}

void TTDCMarkListShort::markLine(int row, tsMarkLine* pLine) const {
    // Row 0 reads line A and every other row reads line B. The sum row never reaches markLine.
    if (row == 0) {
        getShortMarkLineA(pOneTene_, pLine);
    } else {
        getShortMarkLineB(pOneTene_, pLine);
    }
}

TTDCMarkListLong::TTDCMarkListLong(_Competition* pComp) : TTDCMarkListMarks(pComp, 3, 3) {}

std::string TTDCMarkListLong::label(int row) const {
    const bool dance = isDanceKind(pKda_->Wettbewerb);
    static const char* const kDance[] = {"Free D. A", "Free D. B", "FD Sum"};
    static const char* const kFree[] = {"Long A", "Long B", "Long Sum"};
    return dance ? kDance[row] : kFree[row];
}

void TTDCMarkListLong::markLine(int row, tsMarkLine* pLine) const {
    if (row == 0) {
        getLongMarkLineA(pOneTene_, pLine);
    } else {
        getLongMarkLineB(pOneTene_, pLine);
    }
}

// Lines per competitor: 1 or 2 name lines, plus 6 for compulsory, 4 for short and 4 for long, plus
// 2. A pairs event with short and long parts needs 2+4+4+2 = 12 lines, so 48 lines hold 4
// competitors, and 10 competitors take 10/4 = 2 pages plus 1 for the remainder, 3 in all. At least
// one competitor goes on a page even when one needs more lines than the page has. No competitors
// gives 0 pages.
void getMarkListPaging(_Competition* pComp, int linesPerPage, int* pSkatersPerPage, int* pPageCount) {
    _Competition::CriticalSection lock(pComp);
    tsKda* pKda = nullptr;
    pComp->getKDA(&pKda);
    const int lines = (isSingleSkaterCompetition(pKda) ? 1 : 2) + (hasPart(pKda, PART_COMPULSORY) ? 6 : 0) +
                      (hasPart(pKda, PART_SHORT) ? 4 : 0) + (hasPart(pKda, PART_LONG) ? 4 : 0) + 2;
    const int perPage = std::max(1, linesPerPage / lines);
    const int competitors = competitorCount(pKda);
    *pSkatersPerPage = perPage;
    *pPageCount = competitors / perPage + (competitors % perPage != 0 ? 1 : 0);
}

void MarkListPaging::resetPaging() {
    currentPage_ = 0;
    pageCount_ = 0;
    skatersPerPage_ = 1;
}

// The reset comes first, so the page on show returns to 0 before the counts are recomputed.
void MarkListPaging::paginate(_Competition* pComp, int linesPerPage) {
    resetPaging();
    _Competition::CriticalSection lock(pComp);
    getMarkListPaging(pComp, linesPerPage, &skatersPerPage_, &pageCount_);
    DebugPrintf("TTVHFormViewBitmapMarkList::doBefore: iSkaterPerPage %d\n", skatersPerPage_);
    DebugPrintf("TTVHFormViewBitmapMarkList::doBefore: iLastPage      %d\n", pageCount_);
}

// Always true, so the first page is drawn again even when it is already on show.
bool MarkListPaging::doMoveFirst() {
    currentPage_ = 0;
    return true;
}

bool MarkListPaging::doMovePrevious() {
    if (currentPage_ < 1) {
        return false;
    }
    --currentPage_;
    return true;
}

// With no pages, pageCount_-1 is -1 and page 0 is already past it, so the move is refused.
bool MarkListPaging::doMoveNext() {
    if (currentPage_ >= pageCount_ - 1) {
        return false;
    }
    ++currentPage_;
    return true;
}

// Clamped to 0 when there are no pages.
bool MarkListPaging::doMoveLast() {
    currentPage_ = std::max(0, pageCount_ - 1);
    return true;
}

namespace lists {

// A negative page counts as 0 and fewer than one competitor per page counts as 1. Example: page 2
// with 4 per page and 10 competitors gives first 8 and end min(12, 10) = 10, so competitors 9 and
// 10 are stored, as 1-based numbers.
MarkListPageContent::MarkListPageContent(_Competition* pComp, int page, int skatersPerPage)
    : ListContent(pComp) {
    addCaption(caption_);
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    pComp->getKDA(&pKda);
    pComp->getCompetitorList(&pTene);
    const int perPage = std::max(1, skatersPerPage);
    const int first = std::max(0, page) * perPage;
    const int end = std::min(first + perPage, competitorCount(pKda));
    for (int i = first; i < end; i++) {
        competitors_.push_back(i + 1);
        // Every competitor gets the same set of tables because the part flags belong to the
        // competition. The second loop relies on this when it divides the table count evenly.
        tables_.push_back(std::make_unique<TTDCMarkListSkater>(pComp));
        if (hasPart(pKda, PART_COMPULSORY)) {
            tables_.push_back(std::make_unique<TTDCMarkListFigures>(pComp));
        }
        if (hasPart(pKda, PART_SHORT)) {
            tables_.push_back(std::make_unique<TTDCMarkListShort>(pComp));
        }
        if (hasPart(pKda, PART_LONG)) {
            tables_.push_back(std::make_unique<TTDCMarkListLong>(pComp));
        }
    }
    // The tables of each competitor follow one another; every one continues below the previous.
    size_t t = 0;
    for (int n : competitors_) {
        // This only runs when competitors_ is not empty, so the division never has a zero divisor.
        const size_t tablesPerCompetitor = tables_.size() / competitors_.size();
        for (size_t k = 0; k < tablesPerCompetitor; k++, t++) {
            // n is 1-based, so competitor n sits at index n-1 of the list.
            tables_[t]->setCompetitor(&pTene[n - 1]);
            // The page's first table starts the layout, and every later table is added as a
            // continuation below the one before it.
            if (t == 0) {
                addTable(*tables_[t]);
            } else {
                addTableContinued(*tables_[t]);
            }
        }
    }
}

}  // namespace lists
