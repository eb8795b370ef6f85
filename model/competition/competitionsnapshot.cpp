/*
 * Takes the competition's critical section for the whole constructor, copies the header and all
 * TMaxTene competitor records through the getters, and releases the lock on return. The destructor
 * only frees the copy.
 */
#include "model/competition/competitionsnapshot.h"

#include <algorithm>
#include <cassert>

#include "model/competition/competition.h"

CompetitionSnapshot::CompetitionSnapshot(_Competition* pComp)
    : pComp_(pComp), kda_(), competitors_(new tsTeilnehmer[TMaxTene]) {
    assert(pComp_ != NULL);
    _Competition::CriticalSection lock(pComp_);
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    pComp_->getKDA(&pKda);
    pComp_->getCompetitorList(&pTene);
    kda_ = *pKda;
    std::copy(pTene, pTene + TMaxTene, competitors_.get());
}

CompetitionSnapshot::~CompetitionSnapshot() = default;
