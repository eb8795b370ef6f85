/*
 * Fetches a competition's header and competitor records, asserting that both exist, and runs a
 * page's edit followed by a save as one saveEdit call.
 */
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

int storePageEdit(_Competition* pComp, const std::function<void()>& edit, const RecordsSave& save) {
    assert(pComp != NULL);
    return pComp->saveEdit([&] {
        edit();
        // An empty save falls back to the competition's own save.
        return save ? save(pComp) : pComp->save();
    });
}
