#pragma once
// The scoring engine: the result of one result type from the judges' marks.
//
// CalcPartResult fills the table of victories (the judge-points of every competitor against every other),
// picks the ranked competitors with their majority scores, fills the columns the placement rules
// compare, and places the entries as the placement of the competition's rule set says (the rule-table
// tie breaker or one of the classic majority chains). A rule set that is not calculated leaves the
// result empty and the table as it was; rule sets without criteria, kinds above 8 and result type 7
// give an empty result. Nothing is kept between calls; the caller owns the result record and the table.
#include "model/records/result.h"
#include "model/records/types.h"
#include "model/scoring/calc_steps.h"

// Computes the result of result type iErgNum (1..8; iFigure 1..4 is read only for 8). A result type
// outside 1..8 leaves both records untouched.
void CalcPartResult(const tsKda* pKda, const tsTeilnehmer* pTene, Erg* pErg, Tov* pTov, int iErgNum,
                    int iFigure);

// Picks the competitors that take part in the result type of pErg (its index) as the ranked entries with
// their majority scores, then appends the competitors whose status code for that result type is set.
void MakeVerhaeltnis(const tsKda* pKda, const tsTeilnehmer* pTene, Erg* pErg, const Tov* pTov, int iFigure);
