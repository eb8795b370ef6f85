#pragma once
// The header and the competitor array of a competition, as the edit models of the set-up pages copy
// them. Both exist for every competition: a null one is a programming error and stops the program.
#include "model/records/types.h"

class _Competition;

void getCompetitionRecords(_Competition* pComp, tsKda** ppKda, tsTeilnehmer** ppTene);
// The header alone.
tsKda* headerOf(_Competition* pComp);
