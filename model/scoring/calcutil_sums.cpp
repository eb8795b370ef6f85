// Part sums, combined sums and their valid flags, and the recalculation of a whole competition.
#include <cassert>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>

#include "model/scoring/calc.h"
#include "model/scoring/calcutil.h"
#include "platform/sys/debug.h"

namespace {

// Takes a 0-based index; the asserts hold it to 0..TMaxTene-1.
tsTeilnehmer* competitorAt(tsTeilnehmer* pTene, int iIndex) {
    assert(pTene != NULL);
    assert(iIndex >= 0 && iIndex < TMaxTene);
    return &pTene[iIndex];
}

// One weighted term, truncated on its own. A part weighted with denominator 0 (which the relation form
// refuses) counts nothing rather than dividing by zero.
int64_t weighted(int32 value, const tsPartWeight& weight) {
    if (weight.Denominator == 0) {
        return 0;
    }
    return static_cast<int64_t>(value) * weight.Numerator / weight.Denominator;
}

// No competitor 1..iCount has sum line iLine (index) valid.
bool sumLineWithoutAnyone(const tsTeilnehmer* pTene, int iCount, int iLine) {
    for (int i = 0; i < iCount; i++) {
        if (pTene[i].SumLines[iLine].Valid != 0) {
            return false;
        }
    }
    return true;
}

// A combined line is valid when every part line it combines is valid or nobody has that part, and not
// every one of those parts is without anyone.
byte combinedValid(const tsTeilnehmer& tn, const bool* pWithoutAnyone, std::initializer_list<int> lines) {
    bool allWithout = true;
    for (int line : lines) {
        if (tn.SumLines[line].Valid == 0 && !pWithoutAnyone[line]) {
            return 0;
        }
        allWithout = allWithout && pWithoutAnyone[line];
    }
    return allWithout ? 0 : 1;
}

// One result type to compute and the trace text logged before it.
struct tsResultStep {
    int iErgNum;
    const char* pszTrace;
};

// CalcCallResults walks these in order, so result types 1 to 6 are computed one after another.
constexpr tsResultStep kResultSteps[] = {
    {1, "Ergebnis Pflicht berechnen\n"},
    {2, "Ergebnis Kurzkuer bzw. O.S.P. berechnen\n"},
    {3, "Ergebnis Kuer berechnen\n"},
    {4, "Ergebnis Pflicht und Kurzkuer bzw. Pflichttaenze berechnen\n"},
    {5, "Ergebnis Kurzkuer und Kuer berechnen\n"},
    {6, "Ergebnis Kombination berechnen\n"},
};

}  // namespace

namespace RolCalcUtil {

// Takes a 0-based competitor index, like the two functions below.
void CalcSummenPflicht(const tsKda* pKda, tsTeilnehmer* pTene, int iIndex) {
    assert(pKda != NULL);
    sumFigureMarks(competitorAt(pTene, iIndex), calcJudgeCount(pKda), calcFigureCount(pKda));
}

void CalcSummenKurzkuer(const tsKda* pKda, tsTeilnehmer* pTene, int iIndex) {
    assert(pKda != NULL);
    sumShortMarks(competitorAt(pTene, iIndex), calcJudgeCount(pKda));
}

void CalcSummenKuer(const tsKda* pKda, tsTeilnehmer* pTene, int iIndex) {
    assert(pKda != NULL);
    sumLongMarks(competitorAt(pTene, iIndex), calcJudgeCount(pKda));
}

void CalcSummenKombi(const tsKda* pKda, tsTeilnehmer* pTene, int iTn) {
    assert(pKda != NULL);
    tsTeilnehmer* pTn = competitorAt(pTene, iTn - 1);
    const bool compulsory = pKda->PartFlags[PART_COMPULSORY] != 0;
    const bool shortPart = pKda->PartFlags[PART_SHORT] != 0;
    const bool longPart = pKda->PartFlags[PART_LONG] != 0;
    const tsPartWeight* w = pKda->PartWeights;
    const int judges = calcJudgeCount(pKda);
    int64_t total4 = 0;
    int64_t total5 = 0;
    int64_t total6 = 0;
    // Each term is truncated before adding, so two sums of 15 weighted 1/2 give 7 + 7 = 14, not
    // 15.
    for (int j = 0; j < judges; j++) {
        const int64_t c = weighted(pTn->SumLines[0].JudgeSums[j], w[PART_COMPULSORY]);
        const int64_t s = weighted(pTn->SumLines[1].JudgeSums[j], w[PART_SHORT]);
        const int64_t l = weighted(pTn->SumLines[2].JudgeSums[j], w[PART_LONG]);
        if (compulsory && longPart) {
            pTn->SumLines[5].JudgeSums[j] = static_cast<int32>(c + s + l);
            // Totals add the stored int32 judge sums, not the 64-bit terms.
            total6 += pTn->SumLines[5].JudgeSums[j];
        }
        if (compulsory && shortPart) {
            pTn->SumLines[3].JudgeSums[j] = static_cast<int32>(c + s);
            total4 += pTn->SumLines[3].JudgeSums[j];
        }
        if (shortPart && longPart) {
            pTn->SumLines[4].JudgeSums[j] = static_cast<int32>(s + l);
            total5 += pTn->SumLines[4].JudgeSums[j];
        }
    }
    if (compulsory && longPart) {
        pTn->Totals[5] = static_cast<int32>(total6);
    }
    if (compulsory && shortPart) {
        pTn->Totals[3] = static_cast<int32>(total4);
    }
    if (shortPart && longPart) {
        pTn->Totals[4] = static_cast<int32>(total5);
    }
}

void MakePflichtFlagGueltig(const tsKda* pKda, tsTeilnehmer* pTene) {
    assert(pKda != NULL);
    assert(pTene != NULL);
    // Logs and throws std::runtime_error when the compulsory count is outside 1..CNT_MARKS_COMP.
    if (pKda->CompulsoryCount < 1 || pKda->CompulsoryCount > CNT_MARKS_COMP) {
        DebugPrintf("ERR: Proc RolCalcUtil::MakePflichtFlagGueltig: Index Err\n");
        throw std::runtime_error("ERR: Proc RolCalcUtil::MakePflichtFlagGueltig: Index Err");
    }
    const int count = calcCompetitorCount(pKda);
    // For every mark line, not only the first CompulsoryCount, whether no competitor has it valid.
    bool nobody[CNT_MARKS_COMP];
    for (int f = 0; f < CNT_MARKS_COMP; f++) {
        nobody[f] = true;
        for (int i = 0; i < count; i++) {
            if (pTene[i].MarkLines[f].Valid != 0) {
                nobody[f] = false;
                break;
            }
        }
    }
    for (int i = 0; i < count; i++) {
        byte valid = 1;
        for (int f = 0; f < CNT_MARKS_COMP; f++) {
            if (pTene[i].MarkLines[f].Valid == 0 && !nobody[f]) {
                valid = 0;
            }
        }
        pTene[i].SumLines[0].Valid = valid;
    }
}

void MakeKombiFlagGueltig(const tsKda* pKda, tsTeilnehmer* pTene) {
    assert(pKda != NULL);
    assert(pTene != NULL);
    const bool compulsory = pKda->PartFlags[PART_COMPULSORY] != 0;
    const bool shortPart = pKda->PartFlags[PART_SHORT] != 0;
    const bool longPart = pKda->PartFlags[PART_LONG] != 0;
    const int count = calcCompetitorCount(pKda);
    const bool without[3] = {sumLineWithoutAnyone(pTene, count, 0), sumLineWithoutAnyone(pTene, count, 1),
                             sumLineWithoutAnyone(pTene, count, 2)};
    for (int i = 0; i < count; i++) {
        tsTeilnehmer& tn = pTene[i];
        if (compulsory && shortPart) {
            tn.SumLines[3].Valid = combinedValid(tn, without, {0, 1});
        }
        if (shortPart && longPart) {
            tn.SumLines[4].Valid = combinedValid(tn, without, {1, 2});
        }
        if (compulsory && longPart) {
            tn.SumLines[5].Valid = combinedValid(tn, without, {0, 1, 2});
        }
    }
}

// Recomputes in a fixed order: compulsory flags, then each competitor's part sums before his
// combined sums, then the combined flags, and only then the result types.
void CalcCallResults(const tsKda* pKda, tsTeilnehmer* pTene, Erg* pResult, Tov* pTov,
                     const SaveResultFn& saveResult) {
    assert(pKda != NULL);
    assert(pTene != NULL);
    assert(pResult != NULL);
    assert(pTov != NULL);
    // Bounded by KDA_TEXT_LEN so a name filling the whole field without a terminating zero is
    // still printed by length.
    const int nameLength = static_cast<int>(strnlen(pKda->CompetitionName, KDA_TEXT_LEN));
    DebugPrintf("RolCalcUtil::CalcCallResults: Alle Ergebnisse neu berechnen %.*s\n", nameLength,
                pKda->CompetitionName);
    DebugPrintf("Summen berechnen\n");
    if (pKda->PartFlags[PART_COMPULSORY] != 0) {
        DebugPrintf("Pflicht Flags berechnen\n");
        MakePflichtFlagGueltig(pKda, pTene);
    }
    const int count = calcCompetitorCount(pKda);
    // i is 1-based: the part sums take i - 1, CalcSummenKombi takes i itself.
    for (int i = 1; i <= count; i++) {
        CalcSummenPflicht(pKda, pTene, i - 1);
        CalcSummenKurzkuer(pKda, pTene, i - 1);
        CalcSummenKuer(pKda, pTene, i - 1);
        CalcSummenKombi(pKda, pTene, i);
    }
    MakeKombiFlagGueltig(pKda, pTene);
    for (const tsResultStep& step : kResultSteps) {
        if (!kdaHasResultType(pKda, step.iErgNum)) {
            continue;
        }
        DebugPrintf("%s", step.pszTrace);
        // Every step gets the same pResult and pTov; saveResult, when set, runs right after the
        // step that filled them and before the next step is computed.
        CalcPartResult(pKda, pTene, pResult, pTov, step.iErgNum, 0);
        if (saveResult) {
            saveResult(step.iErgNum, pResult, pTov);
        }
    }
}

}  // namespace RolCalcUtil
