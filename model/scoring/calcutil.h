#pragma once
// Utilities of the calculation: which sums and marks decide when two competitors are compared for one
// judge (the criteria of a rule set), the judge-by-judge comparison that fills the table of victories,
// the taking-part test, the per-judge part and combined sums with their valid flags, and the helpers
// that sort, swap and place the entries of a result record for the tie steps.
//
// Everything works on the plain records: the competition header, the competitor array (competitor n is
// element n-1) and the result record. The header's counts are read through calcCompetitorCount and
// calcJudgeCount, which keep a damaged file from steering the calculation outside the fixed arrays.
#include <functional>

#include "model/records/result.h"
#include "model/records/types.h"

// The competitor, judge and compulsory-figure counts of the header, limited to the sizes of the records.
int calcCompetitorCount(const tsKda* pKda);
int calcJudgeCount(const tsKda* pKda);
int calcFigureCount(const tsKda* pKda);

// True when the competition has the parts of result type 1..6 (1 compulsory, 2 short, 3 long,
// 4 compulsory and short, 5 short and long, 6 compulsory and long).
bool kdaHasResultType(const tsKda* pKda, int iErgNum);

// --- Criteria --------------------------------------------------------------------------------------

// The criteria of one result type: c1 a sum position, c2 and c3 mark positions (0 when absent).
struct tsCriteria {
    byte c1;
    byte c2;
    byte c3;
};

// The criteria tables of the rule sets: rows are result types 1..8 (row 0 unused).
struct tsVglzTable {
    tsCriteria row[ERG_NUM_MAX + 1];
};

// Each fills the table of its rule set for the competition kind; false (and a trace) for a kind the rule
// set has no table for.
bool SetUpVGLZ_WOKOLD(int iWettbewerb, tsVglzTable* pTable);
bool SetUpVGLZ_CIPA_OLD(int iWettbewerb, tsVglzTable* pTable);
bool SetUpVGLZ_ISU(int iWettbewerb, tsVglzTable* pTable);
bool SetUpVGLZ_CIPA(int iWettbewerb, tsVglzTable* pTable);
bool SetUpVGLZ_WOK(int iWettbewerb, tsVglzTable* pTable);
bool SetUpVGLZ_WOK99(int iWettbewerb, tsVglzTable* pTable);

// Writes c1, c2, c3 of the result type into the out bytes that are given; the fourth is always 0.
// Returns false, with every given out byte 0, when the rule set, the kind or the result type has no
// criteria (a rule set without a criteria table, kinds above 8, result type 7 or outside 1..8):
// a calculation that asks then has nothing to compare by.
bool ReqSolveIndJudgesTies(const tsKda* pKda, int iErgNum, byte* pC1, byte* pC2, byte* pC3, byte* pC4);

// --- Comparison ----------------------------------------------------------------------------------------

// Competitor iTn (1-based) takes part in a result with these criteria.
bool TakesPart(const tsKda* pKda, const tsTeilnehmer* pTene, int iTn, int c1, int c2, int c3);

// Judge-by-judge comparison of competitors A and B (1-based): for each judge the one ahead by c1, then
// c2, then c3 gets 10 points, both get 5 when nothing separates them. 0 and 0 when either does not take
// part.
void CompareCompetitors(const tsKda* pKda, const tsTeilnehmer* pTene, int16* pPointsA, int16* pPointsB,
                        int iTnA, int iTnB, int c1, int c2, int c3);

// --- Entries of the result record ----------------------------------------------------------------------

// Entry k of the result record (1-based).
inline tsErgEntry& ergEntry(Erg* pErg, int k) {
    return pErg->entries[k - 1];
}
inline const tsErgEntry& ergEntry(const Erg* pErg, int k) {
    return pErg->entries[k - 1];
}

// Stable bubble sort of entries iFirst..iLast by the column (0..9; any other column does nothing),
// highest first when bDescending. Only entries within 1..iBound move.
void SortByColumn(Erg* pErg, bool bDescending, int iColumn, int iFirst, int iLast, int iBound);

// The first run of equal values of the column in iFirst..iLast: true with *pGlVon..*pGlBis and
// *pNext = *pGlBis + 1; false with *pGlVon = 0 and *pNext = iLast + 1 when every value differs from its
// neighbour.
bool FindTieRun(const Erg* pErg, int iFirst, int iLast, int* pGlVon, int* pGlBis, int* pNext, int iColumn);

// Entry k gets place k for k = iFirst..iLast.
void NumberPlaces(Erg* pErg, int iFirst, int iLast);

// Every entry iFirst..iLast gets the smallest place found among them.
void SamePlace(Erg* pErg, int iFirst, int iLast);

namespace RolCalcUtil {

// Swaps all fields of entries k and m when both lie within 1..iBound; otherwise nothing.
void Tausche(Erg* pErg, int k, int m, int iBound);

// --- Part sums of one competitor (0-based index) ---

void CalcSummenPflicht(const tsKda* pKda, tsTeilnehmer* pTene, int iIndex);
void CalcSummenKurzkuer(const tsKda* pKda, tsTeilnehmer* pTene, int iIndex);
void CalcSummenKuer(const tsKda* pKda, tsTeilnehmer* pTene, int iIndex);

// Combined sums of competitor iTn (1-based) with the weights of the header. A weight whose denominator
// is 0 contributes nothing.
void CalcSummenKombi(const tsKda* pKda, tsTeilnehmer* pTene, int iTn);

// Valid flags of the compulsory sum line of every competitor. Throws std::runtime_error
// "ERR: Proc RolCalcUtil::MakePflichtFlagGueltig: Index Err" (changing nothing) when the header's number
// of compulsory figures is outside 1..4.
void MakePflichtFlagGueltig(const tsKda* pKda, tsTeilnehmer* pTene);

// Valid flags of the combined sum lines of every competitor.
void MakeKombiFlagGueltig(const tsKda* pKda, tsTeilnehmer* pTene);

// Recalculates every sum, flag and result of a competition held in these records: the compulsory flags
// (when the part exists), the sums of every competitor, the combined flags, then every result type the
// competition has, in the order 1..6; each result goes to saveResult as soon as it is computed (the
// competition saves it as its result block). pResult and pTov are the competition's own records and
// hold the last result type afterwards. Throws what MakePflichtFlagGueltig throws.
using SaveResultFn = std::function<void(int iErgNum, const Erg* pResult, const Tov* pTov)>;
void CalcCallResults(const tsKda* pKda, tsTeilnehmer* pTene, Erg* pResult, Tov* pTov,
                     const SaveResultFn& saveResult);

}  // namespace RolCalcUtil
