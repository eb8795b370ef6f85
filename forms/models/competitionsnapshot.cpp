/*
 * Copies a competition's header and its whole competitor array of TMaxTene records at
 * construction. restore() copies both back over the live records byte for byte. Only the
 * competition pointer is kept, so the competition must still exist when restore() runs.
 */
#include "forms/models/competitionsnapshot.h"

#include <cstring>

#include "forms/models/competitionrecords.h"
#include "model/competition/competition.h"

tcCompetitionSnapshot::tcCompetitionSnapshot(_Competition* pComp)
    : pComp_(pComp), kda_(), competitors_(new tsTeilnehmer[TMaxTene]) {
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    getCompetitionRecords(pComp, &pKda, &pTene);
    std::memcpy(static_cast<void*>(&kda_), pKda, sizeof kda_);
    std::memcpy(static_cast<void*>(competitors_.get()), pTene, sizeof(tsTeilnehmer) * TMaxTene);
}

tcCompetitionSnapshot::~tcCompetitionSnapshot() = default;

void tcCompetitionSnapshot::restore() {
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    getCompetitionRecords(pComp_, &pKda, &pTene);
    std::memcpy(static_cast<void*>(pKda), &kda_, sizeof kda_);
    std::memcpy(static_cast<void*>(pTene), competitors_.get(), sizeof(tsTeilnehmer) * TMaxTene);
}
