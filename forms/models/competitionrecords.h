#pragma once
// The header and the competitor array of a competition, as the edit models of the set-up pages copy
// them. Both exist for every competition: a null one is a programming error and stops the program.
// And the one road by which a page writes into them.
#include <functional>

#include "model/records/types.h"

class _Competition;

void getCompetitionRecords(_Competition* pComp, tsKda** ppKda, tsTeilnehmer** ppTene);
// The header alone.
tsKda* headerOf(_Competition* pComp);

// How a page's edit reaches the file: the competition's own save, answering the driver's status. Tests
// hold or fail a save here.
using RecordsSave = std::function<int(_Competition*)>;

// Writes a page's edit into the records and saves it (through save, else the competition's own save) in
// one hold of the competition's lock (_Competition::saveEdit): a judging link storing marks meanwhile
// waits for it and never sees half of it, and a save that fails takes back the edit alone. Answers the
// driver's status, ROLDRV_OK when the file holds the edit. Nothing here shows a box: the page tells the
// operator once the lock is left.
int storePageEdit(_Competition* pComp, const std::function<void()>& edit, const RecordsSave& save = {});
