#pragma once
// Helpers of the tests that work on the records alone: the skating orders of a header.
#include <initializer_list>

#include "model/records/types.h"

// Writes a part's skating order from position 1 on.
inline void setOrder(tsKda* pKda, int part, std::initializer_list<int> skaters) {
    int position = 0;
    for (int skater : skaters) {
        pKda->SkatingOrder[part][position++] = static_cast<int16>(skater);
    }
}
