/*
 * Wraps the record-level CalcCallResults in a SaveScope. It passes in the competition's own record
 * pointers, saves each result block the calculation hands back through saveResult, and sends the
 * scope's commit status to reportResultsNotSaved.
 */
#include "model/competition/recalculation.h"

#include <cassert>

#include "model/competition/competition.h"
#include "model/scoring/calcutil.h"

namespace RolCalcUtil {

void CalcCallResults(_Competition* pComp) {
    assert(pComp != NULL);
    _Competition::SaveScope scope(pComp);
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    Erg* pResult = nullptr;
    Tov* pTov = nullptr;
    pComp->getKDA(&pKda);
    pComp->getCompetitorList(&pTene);
    pComp->getResultRecords(&pResult, &pTov);
    assert(pKda != NULL);
    assert(pTene != NULL);
    CalcCallResults(pKda, pTene, pResult, pTov, [pComp](int iErgNum, const Erg* pErg, const Tov* pTable) {
        pComp->saveResult(iErgNum, pErg, pTable);
    });
    reportResultsNotSaved(pComp, scope.commit());
}

}  // namespace RolCalcUtil
