/*
 * Holds one part's competitors and its table of start positions for the order pages. A load takes
 * two steps, openPart then loadSkaters. loadSkaters also records the part, so that save later
 * writes to the same segment table. Competitor queries take 1-based indexes and end the program on
 * a bad one. Position edits go through CNLTryEnter, which checks with rolorder::canEnter and then
 * calls the subclass's CNLEnter.
 */
#include "forms/models/modorderbase.h"

#include <cstring>

#include "model/competition/competition.h"
#include "platform/sys/debug.h"

void cModOrderBase::clearModel() {
    cntSkater = 0;
    Wettbewerb = 0;
    std::memset(skaters, 0, sizeof skaters);
    std::memset(skord, 0, sizeof skord);
    std::memset(CNL, 0, sizeof CNL);
    // An iOrderIndex of 0 means no part is loaded; save asserts 1..3, so a save before any load
    // ends the program.
    iOrderIndex = 0;
    cntOptions = 0;
}

rolorder::SourceRecords cModOrderBase::openPart(OrderSource* pComp, int iIdx) {
    ROLMOD_ASSERT(pComp != NULL);
    ROLMOD_ASSERT(iIdx > 0 && iIdx <= 3);
    const rolorder::SourceRecords source = rolorder::openSource(pComp);
    // The count is clamped to the arrays, so every loop over cntSkater stays inside skaters and
    // skord.
    cntSkater = rolorder::competitorCount(source.pKda);
    Wettbewerb = source.pKda->Wettbewerb;
    return source;
}

void cModOrderBase::loadSkaters(const rolorder::SourceRecords& source, int iIdx) {
    const tsTeilnehmer* pTene = source.pTene;
    // Kinds that are not single-skater kinds show both names joined by " / ".
    const bool withPartner = !isSingleSkaterKind(Wettbewerb);
    for (int i = 0; i < cntSkater; ++i) {
        rolorder::makeDisplayName(&pTene[i], withPartner, skaters[i].name);
        // Nation and club codes are cut after 4 characters before they are stored.
        rolorder::copyCode(skaters[i].nation, pTene[i].Nations[0], 4);
        rolorder::copyCode(skaters[i].association, pTene[i].Club, 4);
    }
    // The part number picks the segment whose table of positions is read.
    rolorder::loadPositions(skord, source.pKda, *segmentOfNumber(iIdx), cntSkater);
    iOrderIndex = iIdx;
    // The option lists are left for the subclass to fill.
    cntOptions = 0;
}

const cModOrderBase::Skater& cModOrderBase::skaterAt(int iIdx) const {
    ROLMOD_ASSERT(iIdx > 0 && iIdx <= cntSkater);
    // Converts the 1-based index to an array element: competitor 1 is skaters[0].
    return skaters[iIdx - 1];
}

void cModOrderBase::save(OrderSource* pComp) {
    ROLMOD_ASSERT(pComp != NULL);
    ROLMOD_ASSERT(iOrderIndex > 0 && iOrderIndex <= 3);
    tsKda* pKda = pComp->getKDA();
    ROLMOD_ASSERT(pKda != NULL);
    DebugPrintf("cModOrder::save: iOrderIndex (Part) %d\n", iOrderIndex);
    rolorder::savePositions(skord, pKda, *segmentOfNumber(iOrderIndex), cntSkater);
}

bool cModOrderBase::isNumCollectComplete() const {
    return rolorder::isComplete(skord, cntSkater);
}

void cModOrderBase::clearOrder() {
    std::memset(skord, 0, sizeof skord);
}

void cModOrderBase::getSkaterName(int iIdx, char* pszName, size_t size) const {
    ROLMOD_ASSERT(pszName != NULL);
    rolorder::copyOut(pszName, size, skaterAt(iIdx).name, ORDER_NAME_LEN);
}

void cModOrderBase::getSkaterNation(int iIdx, char* pszNation, size_t size) const {
    ROLMOD_ASSERT(pszNation != NULL);
    rolorder::copyOut(pszNation, size, skaterAt(iIdx).nation, NATION_LEN);
}

int cModOrderBase::getStartNumber(int iIdx) const {
    ROLMOD_ASSERT(iIdx > 0 && iIdx <= cntSkater);
    return rolorder::startNumber(skord, iIdx);
}

bool cModOrderBase::CNLCanEnter(int iComp, int iNumber, int* pHolder) const {
    return rolorder::canEnter(skord, cntSkater, iComp, iNumber, pHolder);
}

bool cModOrderBase::CNLTryEnter(int iComp, int iNumber, int* pHolder) {
    if (!CNLCanEnter(iComp, iNumber, pHolder)) {
        return false;
    }
    // Virtual call: the subclass decides how the checked entry is made.
    CNLEnter(iComp, iNumber);
    return true;
}

void cModOrderBase::enterSkater(int iComp, int iNumber) {
    // A number outside 1..cntSkater gets an empty name; the name only reaches the trace.
    const char* name = iComp >= 1 && iComp <= cntSkater ? skaters[iComp - 1].name : "";
    rolorder::enter(skord, cntSkater, iComp, iNumber, name);
}

int cModOrderBase::getSkaterOfRow(int iRow, int iOpt) const {
    ROLMOD_ASSERT(iOpt >= 0 && iOpt < CN_MAX);
    ROLMOD_ASSERT(iRow >= 1 && iRow <= cntSkater);
    return CNL[iOpt].TeneNum[iRow - 1];
}
