// The result of one result type: table of victories, ranked competitors, comparison columns, placement.
#include "model/scoring/calc.h"

#include <cassert>
#include <cstdint>
#include <cstring>

#include "model/records/rulesets.h"
#include "model/scoring/calc_chain.h"
#include "model/scoring/calc_tiebreak.h"
#include "model/scoring/calcutil.h"
#include "platform/sys/debug.h"

namespace {

// The criteria of the result type; for one figure (result type 8) the figure's marks are the second
// criterion. False when the competition has no criteria for it.
bool criteriaFor(const tsKda* pKda, int iErgNum, int iFigure, tsCriteria* pCrit) {
    byte c4 = 0;
    if (!ReqSolveIndJudgesTies(pKda, iErgNum, &pCrit->c1, &pCrit->c2, &pCrit->c3, &c4)) {
        return false;
    }
    if (iErgNum == ERG_NUM_MAX) {
        pCrit->c2 = (iFigure >= 1 && iFigure <= CNT_MARKS_COMP)
                        ? static_cast<byte>(figureToMarkPosition(iFigure))
                        : 0;
    }
    return true;
}

// What the comparisons and the tie-break columns of one result type read, gathered once from the
// competitor records (competitor n at index n): whether he takes part, one key per judge, his B totals
// and his total for the result type.
struct tsGathered {
    int count;
    int judges;
    bool taking[TMaxTene + 1];
    // Orders two competitors for one judge as their sums of the first criterion do, then, where the sums
    // are equal, their marks of the second and then of the third: the sum fills the high bits and each
    // mark, offset to 0..255, one byte below it. A criterion that is absent adds the same to everyone.
    // Judge by judge, so that one competitor is compared with all the others in one sweep.
    int64_t keys[_COUNT_MAX_MARK_][TMaxTene + 1];
    int16 bLong[TMaxTene + 1];
    int16 bShort[TMaxTene + 1];
    int32 total[TMaxTene + 1];
};

int64_t judgeKey(const tsTeilnehmer* pTn, const tsCriteria& crit, int iJudge) {
    const int64_t sum = isValidSumPosition(crit.c1) ? getJudgeSum(pTn, crit.c1, iJudge) : 0;
    const int mark2 = isValidMarkPosition(crit.c2) ? getJudgeMark(pTn, crit.c2, iJudge) : 0;
    const int mark3 = isValidMarkPosition(crit.c3) ? getJudgeMark(pTn, crit.c3, iJudge) : 0;
    return sum * 65536 + (mark2 + 128) * 256 + (mark3 + 128);
}

void gather(const tsKda* pKda, const tsTeilnehmer* pTene, int iErgNum, const tsCriteria& crit,
            tsGathered* pG) {
    pG->count = calcCompetitorCount(pKda);
    pG->judges = calcJudgeCount(pKda);
    const bool shortPart = pKda->PartFlags[PART_SHORT] != 0;
    const bool longPart = pKda->PartFlags[PART_LONG] != 0;
    for (int i = 1; i <= pG->count; i++) {
        const tsTeilnehmer* pTn = &pTene[i - 1];
        pG->taking[i] = TakesPart(pKda, pTene, i, crit.c1, crit.c2, crit.c3);
        for (int j = 1; j <= pG->judges; j++) {
            pG->keys[j - 1][i] = judgeKey(pTn, crit, j);
        }
        pG->bLong[i] = static_cast<int16>(longPart ? sumLongMarksB(pTn, pG->judges) : 0);
        pG->bShort[i] = static_cast<int16>(shortPart ? sumShortMarksB(pTn, pG->judges) : 0);
        // The competitor record keeps totals for result types 1..6 only: one figure has no points.
        pG->total[i] = (iErgNum >= 1 && iErgNum <= MAX_SUM_LINES) ? pTn->Totals[iErgNum - 1] : 0;
    }
}

void clearTov(Tov* pTov, int iCount) {
    for (int i = 1; i <= iCount; i++) {
        std::memset(&tovCell(pTov, i, 1), 0, sizeof(int16) * iCount);
    }
}

// Judge by judge, as CompareCompetitors does: 10 to the one ahead, 5 each when nothing separates them,
// 0 in both cells of a pair in which someone does not take part. Every cell of the competitors' rows
// is written once, the diagonal with 0. The sweep over the later competitors compares four keys at once
// where the processor has AVX2.
__attribute__((target_clones("avx2", "default"))) void fillTov(const tsGathered& g, Tov* pTov) {
    const int all = 10 * g.judges;
    for (int i = 1; i <= g.count; i++) {
        tovCell(pTov, i, i) = 0;
        // Halves of a point for i against every later competitor: 2 per judge who has i ahead, 1 per
        // judge who sees no difference. Without branches, as who is ahead cannot be predicted.
        int32 halves[TMaxTene + 1] = {};
        if (g.taking[i]) {
            for (int j = 0; j < g.judges; j++) {
                const int64_t mine = g.keys[j][i];
                const int64_t* theirs = g.keys[j];
                for (int k = i + 1; k <= g.count; k++) {
                    halves[k] += static_cast<int32>(mine > theirs[k]) + static_cast<int32>(mine >= theirs[k]);
                }
            }
        }
        for (int k = i + 1; k <= g.count; k++) {
            const bool both = g.taking[i] && g.taking[k];
            tovCell(pTov, i, k) = static_cast<int16>(both ? 5 * halves[k] : 0);
            tovCell(pTov, k, i) = static_cast<int16>(both ? all - 5 * halves[k] : 0);
        }
    }
}

// The ranked entries with their majority scores, then the appended ones (MakeVerhaeltnis after its
// start trace).
void rankTakingPart(const tsKda* pKda, const tsTeilnehmer* pTene, Erg* pErg, const Tov* pTov, int iCount,
                    const bool* pTaking) {
    const bool trace = IsDebugOutputEnabled();
    const int ergNum = pErg->index;
    const int threshold = 5 * calcJudgeCount(pKda);
    pErg->AnzGewLf = 0;
    pErg->cntAppended = 0;
    for (int i = 1; i <= iCount; i++) {
        if (pTaking[i]) {
            pErg->AnzGewLf++;
            tsErgEntry& entry = ergEntry(pErg, pErg->AnzGewLf);
            entry.skater = static_cast<int16>(i);
            const int16* row = &pTov->cells[(i - 1) * TMaxTene];
            int score = 0;
            if (trace) {
                for (int j = 1; j <= iCount; j++) {
                    if (j != i && pTaking[j] && row[j - 1] >= threshold) {
                        DebugPrintf(row[j - 1] > threshold ? "+" : "=");
                    }
                }
            }
            // 10 for a majority won, 5 for one tied, counted without branches over every competitor
            // taking part (the outcome is random), then without the competitor himself.
            auto outcome = [threshold](int points) {
                return static_cast<int>(points > threshold) + static_cast<int>(points >= threshold);
            };
            for (int j = 1; j <= iCount; j++) {
                score += static_cast<int>(pTaking[j]) * outcome(row[j - 1]);
            }
            score = 5 * (score - outcome(row[i - 1]));
            entry.value[COL_MAJORITY] = static_cast<int16>(score);
        }
        DebugPrintf("\n");
    }
    if (ergNum >= 1 && ergNum <= MAX_SUM_LINES) {
        for (int i = 1; i <= iCount; i++) {
            const signed char status = pTene[i - 1].StatusCodes[ergNum - 1];
            // A competitor with a status code never takes part, so ranked and appended entries together
            // never exceed the competitors; the bound only guards the record.
            if (status == 0 || pErg->AnzGewLf + pErg->cntAppended >= TMaxTene) {
                continue;
            }
            pErg->cntAppended++;
            tsErgEntry& entry = ergEntry(pErg, pErg->AnzGewLf + pErg->cntAppended);
            entry.skater = static_cast<int16>(i);
            entry.place = 0;
            entry.code = status;
        }
    }
    DebugPrintf("FUNC: MakeVerhaeltnis ended\n");
}

// Columns 2 to 6 of every ranked entry.
void fillTieColumns(const tsGathered& g, Erg* pErg, const Tov* pTov) {
    const int ranked = pErg->AnzGewLf;
    for (int k = 1; k <= ranked; k++) {
        tsErgEntry& entry = ergEntry(pErg, k);
        const int s = entry.skater;
        const int16* row = &pTov->cells[(s - 1) * TMaxTene];
        int victories = 0;
        for (int t = 1; t <= ranked; t++) {
            victories += row[ergEntry(pErg, t).skater - 1];
        }
        entry.value[COL_TOTAL_VICTORIES] = static_cast<int16>(victories);
        entry.value[COL_B_LONG] = g.bLong[s];
        entry.value[COL_B_SHORT] = g.bShort[s];
        entry.value[COL_POINTS_1] = static_cast<int16>(g.total[s] / 1000);
        entry.value[COL_POINTS_2] = static_cast<int16>(g.total[s] % 1000);
    }
}

void traceNoCalculation() {
    DebugPrintf("Fehler bei der Festlegung der Art der Berechnung\n");
    DebugPrintf("des Ergebnis. Kein Ergebnis kann berechnet werden.\n");
}

}  // namespace

void MakeVerhaeltnis(const tsKda* pKda, const tsTeilnehmer* pTene, Erg* pErg, const Tov* pTov, int iFigure) {
    assert(pKda != NULL);
    assert(pTene != NULL);
    assert(pErg != NULL);
    assert(pTov != NULL);
    DebugPrintf("FUNC: MakeVerhaeltnis gestartet\n");
    tsCriteria crit{};
    criteriaFor(pKda, pErg->index, iFigure, &crit);
    const int count = calcCompetitorCount(pKda);
    bool taking[TMaxTene + 1] = {};
    for (int i = 1; i <= count; i++) {
        taking[i] = TakesPart(pKda, pTene, i, crit.c1, crit.c2, crit.c3);
    }
    rankTakingPart(pKda, pTene, pErg, pTov, count, taking);
}

void CalcPartResult(const tsKda* pKda, const tsTeilnehmer* pTene, Erg* pErg, Tov* pTov, int iErgNum,
                    int iFigure) {
    assert(pKda != NULL);
    assert(pTene != NULL);
    assert(pErg != NULL);
    assert(pTov != NULL);
    if (iErgNum < 1 || iErgNum > ERG_NUM_MAX) {
        DebugPrintf("Error %d\n", 560);
        return;
    }
    ResetErg(pErg, iErgNum);
    const Placement placement = ruleSetOf(pKda->CalcMethod).placement;
    if (placement == Placement::NotCalculated) {
        return;
    }
    tsCriteria crit{};
    const bool haveCriteria = criteriaFor(pKda, iErgNum, iFigure, &crit);
    if (!haveCriteria) {
        // Nothing to compare by: an empty result, and no victories left over from an earlier result.
        clearTov(pTov, calcCompetitorCount(pKda));
        traceNoCalculation();
        return;
    }
    tsGathered gathered;
    gather(pKda, pTene, iErgNum, crit, &gathered);
    fillTov(gathered, pTov);
    DebugPrintf("FUNC: MakeVerhaeltnis gestartet\n");
    rankTakingPart(pKda, pTene, pErg, pTov, gathered.count, gathered.taking);
    if (pErg->AnzGewLf == 0) {
        DebugPrintf("Kein Ergebnis ist zu berechnen\n");
        return;
    }
    fillTieColumns(gathered, pErg, pTov);
    switch (placement) {
        case Placement::RuleTable:
            MakePlacementCIPANew(pKda, pErg, pTov, pKda->Wettbewerb);
            return;
        case Placement::MajorityChain:
        case Placement::SeparateMajority:
            SortByScore(pErg);
            NumberPlaces(pErg, 1, pErg->AnzGewLf);
            if (placement == Placement::MajorityChain) {
                MakePlacementMD(pKda, pErg, pTov);
            } else {
                MakePlacementSMD(pKda, pErg, pTov);
            }
            return;
        case Placement::None:
        case Placement::NotCalculated:
            // A rule set without a placement step has no criteria either; kept so that one with
            // criteria but no placement still yields an empty result.
            traceNoCalculation();
            ResetErg(pErg, iErgNum);
            return;
    }
}
