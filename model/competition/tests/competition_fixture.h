#pragma once
// Helpers of the competition, championship, time-log and proposal tests: a temporary folder that is
// removed again, and competitions set up in memory or in a real file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "model/competition/competition.h"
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

// Writes a part's skating order from position 1 on.
inline void setOrder(tsKda* pKda, int part, std::initializer_list<int> skaters) {
    int position = 0;
    for (int skater : skaters) {
        pKda->SkatingOrder[part][position++] = static_cast<int16>(skater);
    }
}
