#include "forms/models/competitionrecords.h"

#include <cassert>

#include "model/competition/competition.h"

void getCompetitionRecords(_Competition* pComp, tsKda** ppKda, tsTeilnehmer** ppTene) {
    assert(pComp != NULL);
    pComp->getKDA(ppKda);
    pComp->getCompetitorList(ppTene);
    assert(*ppKda != NULL);
    assert(*ppTene != NULL);
}

tsKda* headerOf(_Competition* pComp) {
    assert(pComp != NULL);
    tsKda* pKda = nullptr;
    pComp->getKDA(&pKda);
    assert(pKda != NULL);
    return pKda;
}
