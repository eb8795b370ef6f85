/*
 * Builds the skating-order page of one part: a caption, then a table whose rows are start
 * positions. For the compulsory part it also adds a table of the compulsory figures or dances and
 * a caption with the start position of each element. TTDCOrderList turns each row into a start
 * position, looks up the skater there with skaterAtStartPosition and competitorAt, and leaves the
 * row blank when no competitor fills it. canSelectOrder decides whether the part's node has a page
 * at all.
 */
#include "views/lists/orderlist.h"

#include <optional>

#include "model/competition/championship.h"
#include "model/draw/orderutil.h"
#include "model/records/kinds.h"
#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"
#include "views/lists/listtext.h"

using namespace lists;

void TXDCOrderList::getText(std::string& text) const {
    // The kind's text base (with CK_Single as the alternative given to competitionKindOr) and the
    // segment together choose the caption text.
    const int base = competitionKindOr(pKda_->Wettbewerb, CK_Single).texts.order;
    text = competitionCaption(pKda_, competitionReportTexts(pKda_, base, segment_));
}

TTDCOrderList::TTDCOrderList(_Competition* pComp, Segment segment)
    : pComp_(pComp), segment_(segment), longNames_(getLongClubNames() != 0) {
    pComp_->getKDA(&pKda_);
    pComp_->getCompetitorList(&pTene_);
    international_ = isInternational(pKda_);
    setHasHeader(true);
    setHasFooter(false);
    // One row for each position of the start list, so positions with no competitor show as blank
    // rows.
    setRowCount(startListLength(pComp_, segment_));
    addColumn(3, TDC_ALIGN_RIGHT);
    addColumn(30, TDC_ALIGN_LEFT);
    addColumn(25, TDC_ALIGN_LEFT);
    addColumn(8, TDC_ALIGN_LEFT);
}

int TTDCOrderList::getCellLines(int, int) const {
    return isSingleSkaterCompetition(pKda_) ? 1 : 2;
}

void TTDCOrderList::getCellData(std::string& text, int column, int row, int line) const {
    text.clear();
    // Row 0 is start position 1.
    const tsTeilnehmer* tn = competitorAt(pKda_, pTene_, skaterAtStartPosition(pComp_, segment_, row + 1));
    if (tn == nullptr || line < 0 || line > 1) {
        return;
    }
    switch (column) {
        case 0:
            // The position number appears only on the first line of a pair.
            if (line == 0) {
                text = number(row + 1);
            }
            break;
        case 1:
            text = readField(tn->Names[line]);
            break;
        case 2:
            text = clubText(tn->Nations[line], longNames_, international_);
            break;
        case 3:
            // The same condition guards the header at column 3, so the column and its header are
            // filled or left empty together.
            if (line == 0 && !international_ && showsAssociation(pKda_)) {
                text = clubText(tn->Club, longNames_, international_);
            }
            break;
        default:
            break;
    }
}

void TTDCOrderList::getHeaderData(int column, std::string& text) const {
    text.clear();
    if (column == 1) {
        text = reportText(150, international_);
    } else if (column == 2) {
        text = reportText(152, international_);
    } else if (column == 3 && !international_ && showsAssociation(pKda_)) {
        text = reportText(153, international_);
    }
}

// Three columns: the element label, its number and its name.
TTDCElementList::TTDCElementList(_Competition* pComp) {
    pComp->getKDA(&pKda_);
    international_ = isInternational(pKda_);
    setHasHeader(false);
    setHasFooter(false);
    addColumn(10, TDC_ALIGN_LEFT);
    addColumn(3, TDC_ALIGN_RIGHT);
    addColumn(10, TDC_ALIGN_LEFT);
}

TTDCFigsList::TTDCFigsList(_Competition* pComp) : TTDCElementList(pComp) {
    setRowCount(compulsoryCount(pKda_));
}

void TTDCFigsList::getCellData(std::string& text, int column, int row, int /*line*/) const {
    text.clear();
    // The check is against the size of CompulsoryIds, not the row count.
    if (row < 0 || row >= CNT_MARKS_COMP) {
        return;
    }
    const int id = pKda_->CompulsoryIds[row];
    if (column == 0) {
        text = numberedReportText(180, international_, row + 1);
    } else if (column == 1 && id > 0) {
        text = number(id);
    } else if (column == 2 && id > 0) {
        char name[256] = {};
        // The buffer starts zeroed, so the text stays empty if nothing is written into it.
        getSingleFigureName(id, pKda_->FootLetters[row], name, sizeof name);
        text = name;
    }
}

TTDCDanceList::TTDCDanceList(_Competition* pComp) : TTDCElementList(pComp) {
    // Rows run from the compulsory dances to the short dance; rotationLength gives the total.
    setRowCount(rotationLength(pKda_));
}

void TTDCDanceList::getCellData(std::string& text, int column, int row, int /*line*/) const {
    text.clear();
    if (row < 0 || row >= rotationLength(pKda_)) {
        return;
    }
    const byte kind = pKda_->Wettbewerb;
    const CompetitionKindInfo& danceKind = shortDanceKindOf(kind);
    // Rows past the compulsory count take the short dance id from the last CompulsoryIds slot.
    // With 2 compulsory dances and a rotation length of 3, row 2 is the short dance.
    const bool compulsory = row < compulsoryCount(pKda_);
    const int id = compulsory ? pKda_->CompulsoryIds[row] : pKda_->CompulsoryIds[CNT_MARKS_COMP - 1];
    if (column == 0) {
        if (compulsory) {
            text = numberedReportText(181, international_, row + 1);
        } else {
            text = reportText(danceKind.texts.shortDance, international_);
        }
    } else if (column == 1 && id > 0) {
        text = number(id);
    } else if (column == 2 && id > 0) {
        char name[256] = {};
        if (compulsory) {
            if (isCoupleDanceKind(kind)) {
                getCoupleCompulsoryDanceName(id, name, sizeof name);
            } else {
                getCompulsoryDanceName(id, name, sizeof name);
            }
        } else {
            getShortDanceName(danceKind.kind, id, name, sizeof name);
        }
        text = name;
    }
}

TXDCElementStartList::TXDCElementStartList(_Competition* pComp, Segment segment, bool dances)
    : SegmentCaption(pComp, segment), dances_(dances) {}

void TXDCElementStartList::getText(std::string& text) const {
    // The text is the heading followed by " : <position>" for each element. Figures count
    // compulsoryCount elements and dances count rotationLength, while m is always the rotation
    // length.
    text = reportText(dances_ ? 183 : 184, isInternational(pKda_));
    const int elements = dances_ ? rotationLength(pKda_) : compulsoryCount(pKda_);
    const int n = CountSkatersInOrder(pKda_, segment_);
    const int m = rotationLength(pKda_);
    for (int i = 1; i <= elements; i++) {
        text += " : " + number(RotatedOrderPositionFor(pKda_->CalcMethod, 1, i, n, m));
    }
}

namespace lists {

// A part number that maps to no segment, or a competition that cannot be listed, is refused before
// the lock is taken.
bool canSelectOrder(_Competition* pComp, int part) {
    const std::optional<Segment> segment = segmentOfNumber(part);
    if (!isListableCompetition(pComp) || !segment) {
        return false;
    }
    _Competition::CriticalSection lock(pComp);
    tsKda* pKda = nullptr;
    pComp->getKDA(&pKda);
    // The skaters of the order the part is skated in: its own, or the compulsory order it shares.
    int skaters = 0;
    // An empty start list leaves skaters at 0. When the part's own order counts none, the
    // compulsory order counts instead.
    if (startListLength(pComp, *segment) > 0) {
        skaters = CountSkatersInOrder(pKda, *segment);
        if (skaters == 0) {
            skaters = CountSkatersInOrder(pKda, PART_COMPULSORY);
        }
    }
    DebugPrintf("TTVHFormViewBitmapOrder::canSelect: total number of skaters %d\n", pKda->CompetitorCount);
    DebugPrintf("TTVHFormViewBitmapOrder::canSelect: Part %d  Number of skaters %d\n", part, skaters);
    DebugPrintf("TTVHFormViewBitmapOrder::canSelect: WTeiln[%d] = %s\n", static_cast<int>(*segment),
                hasPart(pKda, *segment) ? "true" : "false");
    return skaters != 0 && hasPart(pKda, *segment);
}

// The caption and order table come first. Only the compulsory segment adds the element table and
// then its start caption below it, and the None kind returns before either is created.
OrderListContent::OrderListContent(_Competition* pComp, Segment segment)
    : ListContent(pComp), caption_(pComp, segment), table_(pComp, segment) {
    addCaption(caption_);
    addTable(table_);
    tsKda* pKda = nullptr;
    pComp->getKDA(&pKda);
    if (segment != PART_COMPULSORY) {
        return;
    }
    switch (compulsoryElementsOf(pKda->Wettbewerb)) {
        case CompulsoryElements::Figures:
            elements_ = std::make_unique<TTDCFigsList>(pComp);
            starts_ = std::make_unique<TXDCFigsStartList>(pComp, segment);
            break;
        case CompulsoryElements::Dances:
            elements_ = std::make_unique<TTDCDanceList>(pComp);
            starts_ = std::make_unique<TXDCDanceStartList>(pComp, segment);
            break;
        case CompulsoryElements::None:
            return;
    }
    addTable(*elements_);
    addCaption(*starts_);
}

}  // namespace lists
