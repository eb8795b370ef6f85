#pragma once
// Helpers of the competition, championship and time-log tests: a temporary folder that is
// removed again, and competitions set up in memory or in a real file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "model/competition/competition.h"
#include "model/records/tests/records_fixture.h"
#include "platform/sys/tests/tempfolder.h"

inline tsKda* kdaOf(_Competition& comp) {
    tsKda* pKda = nullptr;
    comp.getKDA(&pKda);
    return pKda;
}

inline tsTeilnehmer* competitorsOf(_Competition& comp) {
    tsTeilnehmer* pTene = nullptr;
    comp.getCompetitorList(&pTene);
    return pTene;
}
