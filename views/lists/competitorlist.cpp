/*
 * Builds the competitor list: a caption naming the competition and a table with one row per
 * competitor number, answered cell by cell on request. The constructor reads the header and
 * competitor records once and declares the columns: number, name, nation or club, association, one
 * start-position column per part, then the entry, top-team and technical-detail columns.
 * getCellData and getHeaderData use the same column numbering. Both map columns 4 to 6 to a
 * segment through orderColumnSegment, so a position column and its header are shown or hidden by
 * the same option and part flag.
 */
#include "views/lists/competitorlist.h"

#include <optional>

#include "model/competition/championship.h"
#include "platform/text/fixedfield.h"
#include "views/lists/listtext.h"

using namespace lists;

namespace {

// The segment whose skating order columns 4, 5 and 6 show the start positions of; nothing for the others.
std::optional<Segment> orderColumnSegment(int column) {
    // Callers dereference the result only inside their case 4, 5 and 6 branches, so each of those
    // columns must keep a segment here.
    switch (column) {
        case 4:
            return PART_COMPULSORY;
        case 5:
            return PART_SHORT;
        case 6:
            return PART_LONG;
        default:
            return std::nullopt;
    }
}

}  // namespace

void TTXDCCompList::getText(std::string& text) const {
    text = competitionCaption(pKda_, competitionReportTexts(pKda_, 1, 0));
}

// The long-names option is read once, so a change takes effect only in a newly built list.
TTDCCompList::TTDCCompList(_Competition* pComp) : pComp_(pComp), longNames_(getLongClubNames() != 0) {
    pComp_->getKDA(&pKda_);
    pComp_->getCompetitorList(&pTene_);
    international_ = isInternational(pKda_);
    // Row r shows competitor number r + 1, and the clamped count keeps every row within the
    // competitor records.
    setRowCount(competitorCount(pKda_));
    setHasHeader(true);
    setHasFooter(false);
    addColumn(3, TDC_ALIGN_RIGHT);
    addColumn(20, TDC_ALIGN_LEFT);
    addColumn(14, TDC_ALIGN_LEFT);
    addColumn(7, TDC_ALIGN_LEFT);
    // The part columns begin at index 4, right after number, name, nation and association, which
    // is where orderColumnSegment expects them.
    for (int part = 0; part < PART_COUNT; part++) {
        addColumn(3, TDC_ALIGN_RIGHT);
    }
    addColumn(3, TDC_ALIGN_LEFT);
    addColumn(6, TDC_ALIGN_LEFT);
    addColumn(3, TDC_ALIGN_LEFT);
}

// Example: 47 competitors pass the first test and stop at the second, giving 110 (11 pt).
int TTDCCompList::getBodyFontSize() const {
    const int n = competitorCount(pKda_);
    if (n <= 44) {
        return 120;
    }
    if (n <= 48) {
        return 110;
    }
    if (n <= 52) {
        return 100;
    }
    return n <= 60 ? 90 : 80;
}

int TTDCCompList::getCellLines(int, int) const {
    // Two lines per cell otherwise, one for each entry of Names and Nations that the name and
    // nation columns read by line.
    return isSingleSkaterCompetition(pKda_) ? 1 : 2;
}

namespace {

// "both", "Figures", "Free" or nothing, by the parts a competitor of a figure-skating kind is entered
// for; nothing for the dance kinds and for kinds the program does not know.
std::string entryText(byte kind, const tsTeilnehmer& tn) {
    // Only figure-skating kinds report an entry, because only they split into figures and free
    // parts.
    if (!isFreeSkatingKind(kind)) {
        return "";
    }
    const bool figures = tn.PartFlags[PART_COMPULSORY] != 0;
    const bool free = tn.PartFlags[PART_SHORT] != 0 || tn.PartFlags[PART_LONG] != 0;
    // Example: the compulsory flag plus either the short or the long flag gives "both"; only the
    // long flag gives "Free"; no flag gives nothing.
    return figures && free ? "both" : figures ? "Figures" : free ? "Free" : "";
}

}  // namespace

void TTDCCompList::getCellData(std::string& text, int column, int row, int line) const {
    text.clear();
    const int n = row + 1;
    const tsTeilnehmer* tn = competitorAt(pKda_, pTene_, n);
    if (tn == nullptr || line < 0 || line > 1) {
        return;
    }
    if (column == 1) {
        text = readField(tn->Names[line]);
        return;
    }
    if (column == 2) {
        text = clubText(tn->Nations[line], longNames_, international_);
        return;
    }
    // Every column except name and nation holds its text on the first line, leaving the second
    // line blank.
    if (line != 0) {
        return;
    }
    switch (column) {
        case 0:
            text = number(n);
            break;
        case 3:
            if (showsAssociation(pKda_)) {
                text = readField(tn->Club);
            }
            break;
        case 4:
        case 5:
        case 6:
            if (getDisplaySkatingOrderOnCompetitorReport() != 0 &&
                hasPart(pKda_, *orderColumnSegment(column))) {
                int position = 0;
                // A position of 0 or less means the competitor has no place in that order, and the
                // cell stays empty.
                pComp_->getSkatingOrderPosition(*orderColumnSegment(column), n, &position);
                if (position > 0) {
                    text = number(position);
                }
            }
            break;
        case 7:
            text = entryText(pKda_->Wettbewerb, *tn);
            break;
        case 8:
            if (isKnownKind(pKda_->Wettbewerb) && pComp_->hasTopTeams() && tn->TopTeamLevel != 0) {
                text = "Top Team " + number(tn->TopTeamLevel);
            }
            break;
        case 9:
            if (getDisplayTechnicalDetailsOnCompetitorReport() != 0) {
                // The buffers start zeroed, so a helper that writes nothing leaves an empty string
                // rather than stray bytes.
                char called[8] = {};
                char parts[8] = {};
                char codes[16] = {};
                callBackFlagsToText(tn, called, sizeof called);
                partFlagsToText(tn, parts, sizeof parts);
                resultCodesToText(tn, codes, sizeof codes);
                // The three parts are always joined with two spaces, so an empty part still leaves
                // its separator.
                text = std::string(called) + " " + parts + " " + codes;
            }
            break;
        default:
            break;
    }
}

void TTDCCompList::getHeaderData(int column, std::string& text) const {
    text.clear();
    const byte kind = pKda_->Wettbewerb;
    const bool dance = isDanceKind(kind);
    switch (column) {
        case 1:
            text = reportText(150, international_);
            break;
        case 2:
            text = reportText(152, international_);
            break;
        case 3:
            if (showsAssociation(pKda_)) {
                text = reportText(153, international_);
            }
            break;
        case 4:
        case 5:
        case 6:
            // Uses the same test as the cell, so a hidden position column also gets no header.
            if (getDisplaySkatingOrderOnCompetitorReport() == 0 ||
                !hasPart(pKda_, *orderColumnSegment(column))) {
                break;
            }
            if (column == 4) {
                text = dance ? "CD" : "CF";
            } else if (column == 5) {
                text = shortPartAbbreviation(kind, "SP");
            } else {
                text = dance ? "FD" : "LP";
            }
            break;
        default:
            break;
    }
}

namespace lists {

CompetitorListContent::CompetitorListContent(_Competition* pComp)
    : ListContent(pComp), caption_(pComp), table_(pComp) {
    // The caption must be added first: ListContent::caption() returns the front item.
    addCaption(caption_);
    addTable(table_);
}

}  // namespace lists
