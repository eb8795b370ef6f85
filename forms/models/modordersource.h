#pragma once
// What the skating-order models need of a loaded competition: its header, its competitor records and
// the stored results of the other parts. The competition hands out its own records, so the models
// read and write them in place; saving the competition file stays with the page that called save.
#include "model/records/result.h"
#include "model/records/types.h"

class OrderSource {
  public:
    virtual ~OrderSource() = default;

    virtual tsKda* getKDA() = 0;
    // The competitor array: competitor n is element n-1.
    virtual tsTeilnehmer* getCompetitorList() = 0;
    // The stored result of one result type 1..8; a type never stored comes back zero-filled.
    virtual void loadResult(int resultType, Erg* pErg) = 0;
};
