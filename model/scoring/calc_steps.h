#pragma once
// The steps of a calculation that the dispatcher (calc.cpp) and the placement chains (the classic
// majority chains and the rule-table tie breaker) share: the columns of the result entries, clearing a
// result, ordering it by majority score and counting victories inside a tie group. They live apart from
// both so that neither calls back into the other.
#include "model/records/result.h"
#include "model/records/types.h"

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

// Head fields 0, index = iErgNum, every entry 0.
void ResetErg(Erg* pErg, int iErgNum);

// Stable bubble sort of the ranked entries by majority score, highest first; sets sorted.
void SortByScore(Erg* pErg);

// Column iColumn of every entry iFirst..iLast := its victories against the other entries of the range.
void CalcTiesSmd(Erg* pErg, const Tov* pTov, int iFirst, int iLast, int iColumn);
