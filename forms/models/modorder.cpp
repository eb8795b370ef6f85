/*
 * cModOrder loads one part's competitors through its base class and then builds the option lists.
 * List 0 is registration order. Each further list follows a stored result of another part: the
 * ranked competitors come first, then every unranked one in registration order. setOption chooses
 * which list getSkaterOfRow reads, and getOption returns a list's title.
 */
#include "forms/models/modorder.h"

#include <cstring>

#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"

namespace {

// The title of the list that follows part k's result (k = 4: compulsory and short together).
const char* optionTitle(int k, byte kind) {
    // The wording depends only on the kind: old-rule dance, style dance, or anything else, which
    // gets the figure and programme titles.
    const bool oldDance = isDanceTill2015Kind(kind);
    const bool styleDance = isStyleDanceKind(kind);
    switch (k) {
        case 1:
            return oldDance || styleDance ? "Compulsory Dances" : "Compulsory Figures";
        case 2:
            return oldDance ? "O.D./O.S.P." : (styleDance ? "Style Dance" : "Short Programme");
        case 3:
            return oldDance || styleDance ? "Free Dance" : "Long Programme";
        default:
            return oldDance
                       ? "Compulsory Dances and O.D./O.S.P."
                       : (styleDance ? "Compulsory and Style Dances" : "Comp. Figures and Short Programme");
    }
}

// The result type behind part k's list, or 0 when the competition has no such result.
int optionResultType(int k, const tsKda* pKda) {
    const bool compulsory = pKda->PartFlags[PART_COMPULSORY] != 0;
    const bool shortPart = pKda->PartFlags[PART_SHORT] != 0;
    switch (k) {
        case 1:
            return compulsory ? 1 : 0;
        case 2:
            return shortPart ? 2 : 0;
        case 3:
            return pKda->PartFlags[PART_LONG] != 0 ? 3 : 0;
        default: {
            // The combined list needs a kind that skates its short part in compulsory order and
            // both parts switched on.
            return skatesShortInCompulsoryOrder(pKda->Wettbewerb) && compulsory && shortPart ? 4 : 0;
        }
    }
}

}  // namespace

bool isDanceTill2015Competition(const tsKda* pKda) {
    ROLMOD_ASSERT(pKda != NULL);
    return isDanceTill2015Kind(pKda->Wettbewerb);
}

bool isStyleDanceCompetition(const tsKda* pKda) {
    ROLMOD_ASSERT(pKda != NULL);
    return isStyleDanceKind(pKda->Wettbewerb);
}

void cModOrder::init() {
    clearModel();
    iOptionIndex = 0;
}

void cModOrder::load(OrderSource* pComp, int iIdx) {
    init();
    const rolorder::SourceRecords source = openPart(pComp, iIdx);
    loadSkaters(source, iIdx);
    // The lists are rebuilt below, so the selected list goes back to registration order.
    iOptionIndex = 0;
    CNLPrepare(pComp, source.pKda);
    DebugPrintf("cModOrder::load: part %d, %d skaters, %d option lists\n", iIdx, cntSkater, cntOptions);
}

void cModOrder::CNLPrepare(OrderSource* pComp, const tsKda* pKda) {
    // Zeroing first leaves every list past cntOptions with count 0 and an empty title.
    std::memset(CNL, 0, sizeof CNL);
    copyTerminated(CNL[0].title, "Registration Order");
    for (int i = 0; i < cntSkater; ++i) {
        CNL[0].TeneNum[i] = i + 1;
    }
    CNL[0].count = cntSkater;
    cntOptions = 1;

    Erg result;
    for (int k = 1; k <= 4; ++k) {
        // The list k equal to iOrderIndex is skipped, as is any result the header does not have.
        const int type = k == iOrderIndex ? 0 : optionResultType(k, pKda);
        if (type == 0) {
            continue;
        }
        std::memset(&result, 0, sizeof result);
        pComp->loadResult(type, &result);
        if (result.index == 0) {
            continue;  // nothing stored for this result type
        }
        tsCNL& list = CNL[cntOptions];
        // The flags are indexed by 1-based competitor number, so slot 0 is unused. For example,
        // with 5 competitors and a result ranking 3 then 1, the list becomes 3, 1, 2, 4, 5.
        std::vector<bool> listed(static_cast<size_t>(cntSkater) + 1, false);
        int rows = 0;
        for (int comp : rolorder::rankedCompetitors(result, cntSkater)) {
            list.TeneNum[rows++] = comp;
            listed[static_cast<size_t>(comp)] = true;
        }
        for (int comp = 1; comp <= cntSkater; ++comp) {
            if (!listed[static_cast<size_t>(comp)]) {
                list.TeneNum[rows++] = comp;
            }
        }
        // Every list holds all competitors, whatever the result ranked.
        list.count = cntSkater;
        copyTerminated(list.title, optionTitle(k, Wettbewerb));
        ++cntOptions;
    }
}

void cModOrder::CNLEnter(int iComp, int iNumber) {
    ROLMOD_ASSERT(iOptionIndex >= 0 && iOptionIndex < CN_MAX);
    enterSkater(iComp, iNumber);
}

// The buffer is zeroed first, so an invalid index yields an empty string.
void cModOrder::getOption(int a, char* pszOption, size_t size) const {
    ROLMOD_ASSERT(pszOption != NULL);
    std::memset(pszOption, 0, size);
    if (a >= 0 && a < cntOptions) {
        rolorder::copyOut(pszOption, size, CNL[a].title, ORDER_TITLE_LEN);
    }
}

// An index outside the built lists keeps the previous selection.
void cModOrder::setOption(int a) {
    if (a >= 0 && a < cntOptions) {
        iOptionIndex = a;
    }
}
