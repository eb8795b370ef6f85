/*
 * Adapts a loaded competition to the order models' source interface: it hands out the
 * competition's own records through its out-parameters and reads results under the competition's
 * lock.
 */
#include "forms/models/modordersource_competition.h"

#include <cassert>

#include "model/competition/competition.h"

CompetitionOrderSource::CompetitionOrderSource(_Competition* pComp)
    : pComp_(pComp), scratchTov_(std::make_unique<Tov>()) {
    assert(pComp != NULL);
}

tsKda* CompetitionOrderSource::getKDA() {
    tsKda* pKda = nullptr;
    pComp_->getKDA(&pKda);
    return pKda;
}

tsTeilnehmer* CompetitionOrderSource::getCompetitorList() {
    tsTeilnehmer* pTene = nullptr;
    pComp_->getCompetitorList(&pTene);
    return pTene;
}

void CompetitionOrderSource::loadResult(int resultType, Erg* pErg) {
    assert(pErg != NULL);
    // The lock is held until the function returns, covering the whole read.
    _Competition::CriticalSection lock(pComp_);
    pComp_->loadResult(resultType, pErg, scratchTov_.get());
}
