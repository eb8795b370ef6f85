#pragma once
// The result record of one result type and the table of victories, as the calculation fills them and
// the competition file stores them. Plain records: zero-filled is empty.
#include "model/records/types.h"

// Result types (`ErgNum`): 1 compulsory, 2 short, 3 long, 4 compulsory + short, 5 short + long,
// 6 combination, 7 elimination (not implemented), 8 one compulsory figure or dance.
constexpr int ERG_NUM_MAX = 8;

constexpr int ERG_VALUE_COLUMNS = 10;

// One entry of the result record.
struct tsErgEntry {
    int16 skater;  // competitor number, 1-based
    int16 place;   // 1 = best; tied entries share the smallest place; appended entries 0
    int16 code;    // decision code of the last tie step, or the status code of an appended entry
    int16 value[ERG_VALUE_COLUMNS];  // the columns that the placement steps compare
};

// The result record of one result type.
struct Erg {
    byte sorted;        // 1 once a placement step has ordered the entries
    int16 AnzGewLf;     // ranked entries, 0..TMaxTene; they are entries 1..AnzGewLf
    int16 index;        // the result type 1..8
    int16 cntAppended;  // entries after the ranked ones for competitors with a status code
    // Entries addressed 1..TMaxTene: entry k is entries[k - 1].
    tsErgEntry entries[TMaxTene];
};

// The table of victories: the judge-points of competitor i against competitor j (numbers from 1) in
// cells[(i - 1) * TMaxTene + (j - 1)].
struct Tov {
    int16 cells[TMaxTene * TMaxTene];
};

inline int16& tovCell(Tov* pTov, int i, int j) {
    return pTov->cells[(i - 1) * TMaxTene + (j - 1)];
}
inline int16 tovCell(const Tov* pTov, int i, int j) {
    return pTov->cells[(i - 1) * TMaxTene + (j - 1)];
}
