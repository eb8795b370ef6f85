/*
 * Connects the mark cells page to the competition data. canEnterMarks decides whether a segment
 * can take marks at all, and proposeMarkEntry suggests the next competitor (and figure for
 * compulsories). readMarkEntry copies names, judges, figure items and any stored marks into a
 * MarkEntryView. storeMarkEntry writes one entry through saveEdit and adds a time-log line only
 * when that returns 0. The functions that read the records hold the competition's CriticalSection
 * for their whole body.
 */
#include "forms/models/markcells_entry.h"

#include <cassert>
#include <cstdio>
#include <stdexcept>

#include "model/competition/competition.h"
#include "model/draw/nextskater.h"
#include "model/draw/orderutil.h"
#include "model/scoring/calcutil.h"
#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"

namespace {

constexpr int kJudgeCaptionLength = 4;

// Fetches the competition header and competitor array that the lookups below index.
void records(_Competition* pComp, tsKda** ppKda, tsTeilnehmer** ppTene) {
    pComp->getKDA(ppKda);
    pComp->getCompetitorList(ppTene);
}

// Builds the figure list item, e.g. "2: [7] " followed by the name. Single figures are looked up
// with their foot letter; for dances, an id of 0 leaves the name empty. snprintf truncates
// anything longer than the buffer.
std::string figureName(const tsKda* pKda, int f) {
    const int id = pKda->CompulsoryIds[f - 1];
    char name[128] = {};
    if (!isDanceCompetition(pKda)) {
        getSingleFigureName(id, pKda->FootLetters[f - 1], name, sizeof name);
    } else if (id != 0 && isCoupleDanceCompetition(pKda)) {
        getCoupleCompulsoryDanceName(id, name, sizeof name);
    } else if (id != 0) {
        getCompulsoryDanceName(id, name, sizeof name);
    }
    char item[192] = {};
    std::snprintf(item, sizeof item, "%d: [%d] %s", f, id, name);
    return item;
}

void copyLine(MarkEntryView& v, int line, const tsMarkLine& marks) {
    // A line without valid marks shows zeros rather than whatever the record holds.
    v.lineValid[line] = marks.Valid != 0;
    for (int j = 0; j < _COUNT_MAX_MARK_; j++) {
        v.marks[line][j] = v.lineValid[line] ? marks.Marks[j] : 0;
    }
}

}  // namespace

bool canEnterMarks(_Competition* pComp, Segment part) {
    // No competition, or a part outside compulsory..long, means no marks; the records are not
    // read.
    if (pComp == nullptr || part < PART_COMPULSORY || part > PART_LONG) {
        return false;
    }
    _Competition::CriticalSection lock(pComp);
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    records(pComp, &pKda, &pTene);
    // A part not flagged for this competition, or one with no competitors or judges, cannot take
    // marks.
    if (pKda->PartFlags[part] == 0 || calcCompetitorCount(pKda) < 1 || calcJudgeCount(pKda) < 1) {
        return false;
    }
    if (CountSkatersInOrder(pKda, part) > 0) {
        return true;
    }
    // The dances may skate their short part in the compulsory order.
    return part == PART_SHORT && isDanceCompetition(pKda) && CountSkatersInOrder(pKda, PART_COMPULSORY) > 0;
}

void proposeMarkEntry(_Competition* pComp, Segment part, int* piCompetitor, int* piFigure) {
    assert(pComp != NULL);
    _Competition::CriticalSection lock(pComp);
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    pComp->getKDA(&pKda);
    pComp->getCompetitorList(&pTene);
    switch (part) {
        case PART_COMPULSORY:
            // The compulsory proposal sets both competitor and figure; short and long proposals
            // leave *piFigure untouched, and an unknown part leaves both.
            RolInputUtil::NeLfVor(pKda, pTene, piCompetitor, piFigure);
            break;
        case PART_SHORT:
        case PART_LONG:
            RolInputUtil::NeuerLaeuferVorschlag(pKda, pTene, piCompetitor, segmentNumber(part));
            break;
        default:
            DebugPrintf("TFormMarkInput::fillForm: unknown competition part\n");
    }
}

MarkEntryView readMarkEntry(_Competition* pComp, Segment part, int competitor, int figure) {
    assert(pComp != NULL);
    MarkEntryView v;
    _Competition::CriticalSection lock(pComp);
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    records(pComp, &pKda, &pTene);
    v.kind = pKda->Wettbewerb;
    v.judges = calcJudgeCount(pKda);
    v.competitorCount = calcCompetitorCount(pKda);
    v.figureCount = calcFigureCount(pKda);
    v.competitor = competitor;
    v.figure = figure;
    // Competitor numbers are 1-based; the record read is pTene[competitor - 1].
    v.known = competitor >= 1 && competitor <= v.competitorCount;
    v.hasPartner = !isSingleSkaterCompetition(pKda);
    for (int f = 1; f <= v.figureCount; f++) {
        v.figureItems.push_back(figureName(pKda, f));
    }
    for (int j = 0; j < v.judges; j++) {
        // The caption is the judge's nation, cut to four characters; the full name goes to the
        // hint.
        v.judgeCaptions[j] = readField(pKda->Judges[j].Nation).substr(0, kJudgeCaptionLength);
        v.judgeHints[j] = readField(pKda->Judges[j].Name);
    }
    if (!v.known) {
        v.enabled = false;  // nobody to store marks for; the operator may still pick a competitor
        return v;
    }
    const tsTeilnehmer& tn = pTene[competitor - 1];
    v.names[0] = readField(tn.Names[0]);
    v.nations[0] = readField(tn.Nations[0]);
    v.club = readField(tn.Club);
    if (v.hasPartner) {
        v.names[1] = readField(tn.Names[1]);
        v.nations[1] = readField(tn.Nations[1]);
    }
    tsMarkLine a;
    tsMarkLine b;
    switch (part) {
        case PART_COMPULSORY:
            // Compulsory marks are shown only for a figure in 1..figureCount; otherwise entry
            // stays disabled.
            v.enabled = figure >= 1 && figure <= v.figureCount;
            if (v.enabled) {
                getFigureMarkLine(&tn, figure, &a);
                copyLine(v, 0, a);
            }
            break;
        case PART_SHORT:
        case PART_LONG:
            if (part == PART_SHORT) {
                getShortMarkLineA(&tn, &a);
                getShortMarkLineB(&tn, &b);
            } else {
                getLongMarkLineA(&tn, &a);
                getLongMarkLineB(&tn, &b);
            }
            // A and B marks are stored together: without the B marks the pair is not entered yet.
            if (b.Valid != 0) {
                copyLine(v, 0, a);
                copyLine(v, 1, b);
            }
            break;
        default:
            DebugPrintf("TFormMarkInput::fillForm: unknown competition part\n");
    }
    return v;
}

int storeMarkEntry(_Competition* pComp, Segment part, int competitor, int figure, int judges,
                   const int* piLineA, const int* piLineB) {
    assert(pComp != NULL);
    assert(piLineA != NULL);
    // Checked before anything is written, so an unknown part throws with the competition
    // unchanged.
    if (part < PART_COMPULSORY || part > PART_LONG) {
        DebugPrintf("TFormMarkInput::saveMarks: Unknown competition part!\n");
        throw std::invalid_argument("TFormMarkInput::saveMarks: Competition Part is not known");
    }
    // Marks the file does not take are not kept in memory either: the page still shows them, and
    // nothing saved later carries them into the file behind the operator's back.
    const int rc = pComp->saveEdit([&] {
        switch (part) {
            case PART_COMPULSORY:
                // Each branch sets the marks in memory and then saves that competitor's part; the
                // save's result becomes rc.
                pComp->setFigureMarks(competitor, figure, judges, piLineA);
                return pComp->saveCompulsoryMarks(competitor);
            case PART_SHORT:
                assert(piLineB != NULL);
                pComp->setShortMarksA(competitor, judges, piLineA);
                pComp->setShortMarksB(competitor, judges, piLineB);
                return pComp->saveShortMarks(competitor);
            default:
                assert(piLineB != NULL);
                pComp->setLongMarksA(competitor, judges, piLineA);
                pComp->setLongMarksB(competitor, judges, piLineB);
                return pComp->saveLongMarks(competitor);
        }
    });
    DebugPrintf("TFormMarkInput::saveMarks: competitor %d part %d [rc=%d]\n", competitor, part, rc);
    if (rc != 0) {
        return rc;  // the file does not hold these marks: no time-log line claims it does
    }
    // Reached only when rc is 0; the time-log line names the figure only for compulsories.
    switch (part) {
        case PART_COMPULSORY:
            pComp->timeLogCompulsoryMarks(competitor, figure);
            break;
        case PART_SHORT:
            pComp->timeLogShortMarks(competitor);
            break;
        default:
            pComp->timeLogLongMarks(competitor);
    }
    return rc;
}

void markEntryInProgress(_Competition* pComp, Segment part) {
    assert(pComp != NULL);
    // An unknown part is only logged; setMII is not called.
    if (part < PART_COMPULSORY || part > PART_LONG) {
        DebugPrintf("TFormMarkInput::updateView: Unknown competition part!\n");
        return;
    }
    pComp->setMII(part);
}
