// The result of one result type: table of victories, ranked competitors, comparison columns, placement.
#include "rolcalc.h"

#include <cassert>
#include <cstring>

#include "platform/sys/debug.h"
#include "rolcalcutil.h"

namespace {

// The criteria of the result type; for one figure (result type 8) the figure's marks are the second
// criterion. False when the competition has no criteria for it.
bool criteriaFor(const tsKda* pKda, int iErgNum, int iFigure, tsCriteria* pCrit) {
    // The fourth criterion is filled by the call but not used here.
    byte c4 = 0;
    if (!ReqSolveIndJudgesTies(pKda, iErgNum, &pCrit->c1, &pCrit->c2, &pCrit->c3, &c4)) {
        return false;
    }
    // For the one-figure result type the figure's mark position replaces the second criterion; a
    // figure outside 1..CNT_MARKS_COMP sets it to 0.
    if (iErgNum == ERG_NUM_MAX) {
        pCrit->c2 = (iFigure >= 1 && iFigure <= CNT_MARKS_COMP)
                        ? static_cast<byte>(figureToMarkPosition(iFigure))
                        : 0;
    }
    return true;
}

bool takesPart(const tsKda* pKda, const tsTeilnehmer* pTene, int iTn, const tsCriteria& crit) {
    return TakesPart(pKda, pTene, iTn, crit.c1, crit.c2, crit.c3);
}

void clearTov(Tov* pTov, int iCount) {
    for (int i = 1; i <= iCount; i++) {
        // Only the count-by-count corner starting at cell (1,1) is cleared, one row at a time;
        // cells beyond count keep their values.
        std::memset(&tovCell(pTov, i, 1), 0, sizeof(int16) * iCount);
    }
}

void fillTov(const tsKda* pKda, const tsTeilnehmer* pTene, Tov* pTov, const tsCriteria& crit) {
    const int count = calcCompetitorCount(pKda);
    clearTov(pTov, count);
    for (int i = 1; i <= count; i++) {
        // Each unordered pair is compared once, and the call writes both directions. The diagonal
        // stays zero from clearTov.
        for (int j = i + 1; j <= count; j++) {
            CompareCompetitors(pKda, pTene, &tovCell(pTov, i, j), &tovCell(pTov, j, i), i, j, crit.c1,
                               crit.c2, crit.c3);
        }
    }
}

// Columns 2 to 6 of every ranked entry.
void fillTieColumns(const tsKda* pKda, const tsTeilnehmer* pTene, Erg* pErg, const Tov* pTov) {
    const int judges = calcJudgeCount(pKda);
    const bool shortPart = pKda->PartFlags[PART_SHORT] != 0;
    const bool longPart = pKda->PartFlags[PART_LONG] != 0;
    const int ergNum = pErg->index;
    for (int k = 1; k <= pErg->AnzGewLf; k++) {
        tsErgEntry& entry = ergEntry(pErg, k);
        const tsTeilnehmer* pTn = &pTene[entry.skater - 1];
        int victories = 0;
        // The row sum includes the entry itself, which adds nothing because the diagonal is zero.
        for (int t = 1; t <= pErg->AnzGewLf; t++) {
            victories += tovCell(pTov, entry.skater, ergEntry(pErg, t).skater);
        }
        entry.value[COL_TOTAL_VICTORIES] = static_cast<int16>(victories);
        entry.value[COL_B_LONG] = static_cast<int16>(longPart ? sumLongMarksB(pTn, judges) : 0);
        entry.value[COL_B_SHORT] = static_cast<int16>(shortPart ? sumShortMarksB(pTn, judges) : 0);
        // The competitor record keeps totals for result types 1..6 only: one figure has no points.
        const int32 total = (ergNum >= 1 && ergNum <= MAX_SUM_LINES) ? pTn->Totals[ergNum - 1] : 0;
        entry.value[COL_POINTS_1] = static_cast<int16>(total / 1000);
        entry.value[COL_POINTS_2] = static_cast<int16>(total % 1000);
    }
}

void traceNoCalculation() {
    DebugPrintf("Fehler bei der Festlegung der Art der Berechnung\n");
    DebugPrintf("des Ergebnis. Kein Ergebnis kann berechnet werden.\n");
}

}  // namespace

void ResetErg(Erg* pErg, int iErgNum) {
    assert(pErg != NULL);
    std::memset(pErg, 0, sizeof *pErg);
    pErg->index = static_cast<int16>(iErgNum);
}

void SortByScore(Erg* pErg) {
    assert(pErg != NULL);
    const int count = pErg->AnzGewLf < TMaxTene ? pErg->AnzGewLf : TMaxTene;
    // This is a bubble sort on the majority column, highest first. It swaps only on a strict
    // less-than, so entries with equal scores keep their competitor-number order from
    // MakeVerhaeltnis.
    for (int i = count - 1; i >= 1; i--) {
        for (int j = 1; j <= i; j++) {
            if (ergEntry(pErg, j).value[COL_MAJORITY] < ergEntry(pErg, j + 1).value[COL_MAJORITY]) {
                RolCalcUtil::Tausche(pErg, j, j + 1, TMaxTene);
            }
        }
    }
    pErg->sorted = 1;
}

void CalcTiesSmd(Erg* pErg, const Tov* pTov, int iFirst, int iLast, int iColumn) {
    assert(pErg != NULL);
    assert(pTov != NULL);
    assert(iColumn >= 0 && iColumn < ERG_VALUE_COLUMNS);
    DebugPrintf("\nCalcTiesSmd von %d bis %d pos %d\n", iFirst, iLast, iColumn);
    // Each entry in the range sums its points against the other entries of the same range only;
    // with three tied entries, two cells are added.
    for (int k = iFirst; k <= iLast; k++) {
        tsErgEntry& entry = ergEntry(pErg, k);
        int ties = 0;
        for (int m = iFirst; m <= iLast; m++) {
            if (m != k) {
                ties += tovCell(pTov, entry.skater, ergEntry(pErg, m).skater);
            }
        }
        entry.value[iColumn] = static_cast<int16>(ties);
        DebugPrintf("%d  %d  Ties: %d\n", k, entry.skater, ties);
    }
}

void MakeVerhaeltnis(const tsKda* pKda, const tsTeilnehmer* pTene, Erg* pErg, const Tov* pTov, int iFigure) {
    assert(pKda != NULL);
    assert(pTene != NULL);
    assert(pErg != NULL);
    assert(pTov != NULL);
    DebugPrintf("FUNC: MakeVerhaeltnis gestartet\n");
    const int ergNum = pErg->index;
    tsCriteria crit{};
    // When the competition has no criteria, crit stays zeroed.
    criteriaFor(pKda, ergNum, iFigure, &crit);
    const int count = calcCompetitorCount(pKda);
    // With 3 judges the threshold is 15: 16 points against a rival add 10 to the majority column,
    // and 15 add 5.
    const int threshold = 5 * calcJudgeCount(pKda);
    bool taking[TMaxTene + 1] = {};
    for (int i = 1; i <= count; i++) {
        taking[i] = takesPart(pKda, pTene, i, crit);
    }
    pErg->AnzGewLf = 0;
    pErg->cntAppended = 0;
    // Ranked entries are appended in competitor-number order, and only rivals that also take part
    // are counted.
    for (int i = 1; i <= count; i++) {
        if (taking[i]) {
            pErg->AnzGewLf++;
            tsErgEntry& entry = ergEntry(pErg, pErg->AnzGewLf);
            entry.skater = static_cast<int16>(i);
            entry.value[COL_MAJORITY] = 0;
            for (int j = 1; j <= count; j++) {
                if (j == i || !taking[j]) {
                    continue;
                }
                const int points = tovCell(pTov, i, j);
                if (points > threshold) {
                    entry.value[COL_MAJORITY] += 10;
                    DebugPrintf("+");
                } else if (points == threshold) {
                    entry.value[COL_MAJORITY] += 5;
                    DebugPrintf("=");
                }
            }
        }
        DebugPrintf("\n");
    }
    // Status codes exist only for result types 1..MAX_SUM_LINES. Competitors with a nonzero code
    // follow the ranked entries with place 0 and their code.
    if (ergNum >= 1 && ergNum <= MAX_SUM_LINES) {
        for (int i = 1; i <= count; i++) {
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

void CalcPartResult(const tsKda* pKda, const tsTeilnehmer* pTene, Erg* pErg, Tov* pTov, int iErgNum,
                    int iFigure) {
    assert(pKda != NULL);
    assert(pTene != NULL);
    assert(pErg != NULL);
    assert(pTov != NULL);
    // An out-of-range result type returns before the reset, so the result keeps its earlier
    // contents.
    if (iErgNum < 1 || iErgNum > ERG_NUM_MAX) {
        DebugPrintf("Error %d\n", 560);
        return;
    }
    // Resetting first means every early return below leaves an empty result that carries its
    // index.
    ResetErg(pErg, iErgNum);
    // Method 5 gives an empty result and leaves the victory table as it was.
    if (pKda->CalcMethod == 5) {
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
    fillTov(pKda, pTene, pTov, crit);
    MakeVerhaeltnis(pKda, pTene, pErg, pTov, iFigure);
    // With no entrant the victory table is filled but the result stays empty.
    if (pErg->AnzGewLf == 0) {
        DebugPrintf("Kein Ergebnis ist zu berechnen\n");
        return;
    }
    // The comparison columns are filled before any placement step runs.
    fillTieColumns(pKda, pTene, pErg, pTov);
    switch (pKda->CalcMethod) {
        case 6:
        case 7:
        case 8:
            MakePlacementCIPANew(pKda, pErg, pTov, pKda->Wettbewerb);
            return;
        case 0:
        case 1:
        case 2:
            // Methods 0 to 2 first rank by majority and number the places 1..AnzGewLf. Method 0
            // then places by MakePlacementMD, and methods 1 and 2 by MakePlacementSMD.
            SortByScore(pErg);
            NumberPlaces(pErg, 1, pErg->AnzGewLf);
            if (pKda->CalcMethod == 0) {
                MakePlacementMD(pKda, pErg, pTov);
            } else {
                MakePlacementSMD(pKda, pErg, pTov);
            }
            return;
        default:
            // Every other method already has no criteria; kept so that a new rule set without a
            // placement step still yields an empty result.
            traceNoCalculation();
            // The second reset clears the entries written by MakeVerhaeltnis and fillTieColumns
            // and keeps the index.
            ResetErg(pErg, iErgNum);
            return;
    }
}
