#include "forms/models/competitionsnapshot.h"

#include <cassert>
#include <cstring>

#include "model/src/rolcompetition.h"

tcCompetitionSnapshot::tcCompetitionSnapshot(_Competition* pComp)
    : pComp_(pComp), kda_(), competitors_(new tsTeilnehmer[TMaxTene]) {
    assert(pComp != NULL);
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    pComp->getKDA(&pKda);
    pComp->getCompetitorList(&pTene);
    std::memcpy(static_cast<void*>(&kda_), pKda, sizeof kda_);
    std::memcpy(static_cast<void*>(competitors_.get()), pTene, sizeof(tsTeilnehmer) * TMaxTene);
}

tcCompetitionSnapshot::~tcCompetitionSnapshot() = default;

void tcCompetitionSnapshot::restore() {
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    pComp_->getKDA(&pKda);
    pComp_->getCompetitorList(&pTene);
    std::memcpy(static_cast<void*>(pKda), &kda_, sizeof kda_);
    std::memcpy(static_cast<void*>(pTene), competitors_.get(), sizeof(tsTeilnehmer) * TMaxTene);
}

int saveOrRestore(_Competition* pComp, tcCompetitionSnapshot& before) {
    const int status = pComp->save();
    if (status != 0) {
        before.restore();
    }
    return status;
}
