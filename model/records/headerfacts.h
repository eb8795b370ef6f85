#pragma once
// What readers take from the competition header beyond its plain fields, read in one place: the
// competitor count kept inside the record arrays whatever the file said, and the option switches by
// name.
#include <algorithm>

#include "model/records/types.h"

// The option switches of the header (`Options`), by their byte.
enum KdaOption : int {
    KDA_OPTION_ASSOCIATION = 0,           // the lists show the competitors' association codes
    KDA_OPTION_COMBINATION_CRITERIA = 1,  // the combination breaks ties by criteria 6, 8, 6
    KDA_OPTION_CLOSING = 8,               // the starting order's document ends with one more paragraph
};
static_assert(KDA_OPTION_CLOSING < KDA_OPTIONS_LEN, "every option has its byte");

// The header's competitor count, 0..TMaxTene: a count beyond the records is read as the records.
inline int boundedCompetitorCount(const tsKda* pKda) {
    return std::clamp<int>(pKda->CompetitorCount, 0, TMaxTene);
}

inline bool isOptionSet(const tsKda* pKda, KdaOption option) {
    return pKda->Options[option] != 0;
}

// The competitors' association codes are shown on the lists.
inline bool showsAssociationOption(const tsKda* pKda) {
    return isOptionSet(pKda, KDA_OPTION_ASSOCIATION);
}

// The scoring breaks ties of the combination by the criteria 6, 8, 6.
inline bool usesCombinationCriteriaOption(const tsKda* pKda) {
    return isOptionSet(pKda, KDA_OPTION_COMBINATION_CRITERIA);
}
