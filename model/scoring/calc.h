#pragma once
// The scoring engine: the result of one result type from the judges' marks.
//
// CalcPartResult fills the table of victories (the judge-points of every competitor against every other),
// picks the ranked competitors with their majority scores, fills the columns the placement rules
// compare, and places the entries by the rules of the competition's calculation method: the rule-table
// tie breaker for methods 6, 7 and 8, the classic majority rules for 0, 1 and 2. Method 5 places
// nothing; methods without criteria (3, 4, 9, 10 and above), kinds above 8 and result type 7 give an
// empty result. Nothing is kept between calls; the caller owns the result record and the table.
#include "model/scoring/result.h"
#include "model/competition/types.h"

// Columns of the result entries' value array.
enum ErgColumn {
    COL_MAJORITY = 0,         // majority score: 10 per majority won, 5 per majority tied
    COL_SEPARATE = 1,         // victories among the members of the tie group being resolved
    COL_B_LONG = 2,           // B total of the long programme
    COL_B_SHORT = 3,          // B total of the short programme
    COL_TOTAL_VICTORIES = 4,  // victories against all ranked competitors
    COL_POINTS_1 = 5,         // total of the result type / 1000
    COL_POINTS_2 = 6,         // total of the result type % 1000
    COL_RULE_MARKS = 9,       // bits of the tie-breaker rules that handled the entry
};

// Computes the result of result type iErgNum (1..8; iFigure 1..4 is read only for 8). A result type
// outside 1..8 leaves both records untouched.
void CalcPartResult(const tsKda* pKda, const tsTeilnehmer* pTene, Erg* pErg, Tov* pTov, int iErgNum,
                    int iFigure);

// Picks the competitors that take part in the result type of pErg (its index) as the ranked entries with
// their majority scores, then appends the competitors whose status code for that result type is set.
void MakeVerhaeltnis(const tsKda* pKda, const tsTeilnehmer* pTene, Erg* pErg, const Tov* pTov, int iFigure);

// Head fields 0, index = iErgNum, every entry 0.
void ResetErg(Erg* pErg, int iErgNum);

// Stable bubble sort of the ranked entries by majority score, highest first; sets sorted.
void SortByScore(Erg* pErg);

// Column iColumn of every entry iFirst..iLast := its victories against the other entries of the range.
void CalcTiesSmd(Erg* pErg, const Tov* pTov, int iFirst, int iLast, int iColumn);

// Placement of calculation methods 6, 7 and 8 by the rule-table tie breaker (rolcalc_tiebreak.h).
void MakePlacementCIPANew(const tsKda* pKda, Erg* pErg, const Tov* pTov, int iWettbewerb);

// Placement of the classic methods: the ranked entries arrive ordered by majority score and numbered
// 1..AnzGewLf with columns 2..6 filled; these resolve the runs of equal majority scores, by the majority
// chain (method 0) or the separate-majority chain (methods 1 and 2).
void MakePlacementMD(const tsKda* pKda, Erg* pErg, const Tov* pTov);
void MakePlacementSMD(const tsKda* pKda, Erg* pErg, const Tov* pTov);
