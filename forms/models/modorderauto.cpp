/*
 * Builds the automatic group-draw order of one part. load opens the part through the base class,
 * sizes the group builder for the competition kind and copies the competitors. It then puts the
 * competitors of the previous part's stored ranking into option list 0, and gives the builder that
 * list's count, not the part's competitor count. drawGroups reads the builder's groups and fills
 * the start positions from the lottery wheel one group at a time, reporting a refusal through
 * lastError. load must run before drawGroups, and the group sizes must be set or built in between.
 */
#include "forms/models/modorderauto.h"

#include <cstring>

#include "model/competition/competition.h"
#include "model/draw/drawrules.h"
#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"

void cModOrderAuto::init() {
    clearModel();
    groupBuilder.reset();
    lastError.clear();
}

void cModOrderAuto::load(OrderSource* pComp, int iIdx) {
    init();
    const rolorder::SourceRecords source = openPart(pComp, iIdx);
    groupBuilder.reset();
    // The kind is taken from the header by openPart, so this step must follow it.
    groupBuilder.setMaxSkatersPerGroup(getMaxGroupSize(Wettbewerb));  // throws for an unknown kind
    loadSkaters(source, iIdx);
    // CNLPrepare limits the ranking to competitors 1..cntSkater, which openPart has just set.
    CNLPrepare(pComp, source.pKda);
    groupBuilder.setCntSkater(CNL[0].count);
}

void cModOrderAuto::CNLPrepare(OrderSource* pComp, const tsKda* pKda) {
    // Until a ranking is found, list 0 stays empty under its default title and the model offers no
    // option (cntOptions 0).
    std::memset(CNL, 0, sizeof CNL);
    copyTerminated(CNL[0].title, "Registration Order");
    cntOptions = 0;
    const DrawRanking choice = chooseDrawRanking(pKda);
    if (choice.resultType == 0) {
        DebugPrintf("cModOrderAuto::CNLPrepare: no ranking for kind %d\n", Wettbewerb);
        return;
    }
    Erg result;
    std::memset(&result, 0, sizeof result);
    pComp->loadResult(choice.resultType, &result);
    // A result type that was never stored reads back zero-filled, so an index of 0 means nothing
    // to rank.
    if (result.index == 0) {
        DebugPrintf("cModOrderAuto::CNLPrepare: result %d not stored\n", choice.resultType);
        return;
    }
    // Competitors the result does not hold are not listed and take no part in the draw.
    const std::vector<int> ranked = rolorder::rankedCompetitors(result, cntSkater);
    for (size_t row = 0; row < ranked.size(); ++row) {
        CNL[0].TeneNum[row] = ranked[row];
    }
    // The count never exceeds cntSkater, since rankedCompetitors keeps each number of 1..cntSkater
    // at most once.
    CNL[0].count = static_cast<int>(ranked.size());
    copyTerminated(CNL[0].title, choice.title);
    cntOptions = 1;
    DebugPrintf("[%d Skaters] %s\n", CNL[0].count, CNL[0].title);
}

int cModOrderAuto::getCntSkaterOfOption(int iOptIdx) const {
    ROLMOD_ASSERT(iOptIdx >= 0 && iOptIdx < CN_MAX);
    return CNL[iOptIdx].count;
}

void cModOrderAuto::getSkaterAssociation(int iIdx, char* pszAssoc, size_t size) const {
    ROLMOD_ASSERT(pszAssoc != NULL);
    rolorder::copyOut(pszAssoc, size, skaterAt(iIdx).association, NATION_LEN);
}

void cModOrderAuto::CNLEnter(int iComp, int iNumber) {
    DebugPrintf("cModOrderAuto::CNLEnter started\n");
    enterSkater(iComp, iNumber);
}

bool cModOrderAuto::drawGroups() {
    lastError.clear();
    clearOrder();
    if (CNL[0].count < 1) {
        lastError = "There are no ranked competitors to draw.";
        return false;
    }
    // An empty grouping, or any group of size 0, is refused here in addition to the
    // isGroupingValid check.
    bool sizesPositive = groupBuilder.getCntGroups() > 0;
    for (int g = 0; g < groupBuilder.getCntGroups(); ++g) {
        sizesPositive = sizesPositive && groupBuilder.getGroupSize(g) > 0;
    }
    if (!isGroupingValid() || !sizesPositive) {
        lastError = "The group sizes do not add up to the number of competitors.";
        return false;
    }
    // Positions are handed out in consecutive blocks: with group sizes 3 and 4, group 0 draws
    // among positions 1..3 and group 1 among 4..7.
    int first = 1;
    for (int g = 0; g < getCntGroups(); ++g) {
        const int size = getGroupSize(g);
        int r1 = 0;
        int r2 = 0;
        getGroupRowRange(g, &r1, &r2);
        // Clearing first keeps numbers left over from an earlier group or draw out of this group's
        // block.
        clearLotteryWheel();
        fillLotteryWheel(first, first + size - 1);
        for (int r = r1; r <= r2; ++r) {
            const int number = drawFromLotteryWheel();
            // The rows from getGroupRowRange are used as 0-based here, hence r + 1 for the 1-based
            // list row.
            CNLTryEnter(getSkaterOfRow(r + 1), number, nullptr);
        }
        first += size;
    }
    return true;
}
