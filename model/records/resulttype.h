#pragma once
// The result types (`ErgNum`): which parts a result ranks. The files, the lists and the event ids
// store a result type as its number 1..8; the numbers are turned into result types and back only
// here. Result types 1..6 have part totals: a sum line, a total and a status code of their own in every
// competitor record, at the totals' index.
#include <optional>

#include "model/records/result.h"
#include "model/records/types.h"

enum class ResultType : int {
    Compulsory = 1,       // the compulsory part
    Short = 2,            // the short part
    Long = 3,             // the long part
    CompulsoryShort = 4,  // compulsory and short part
    ShortLong = 5,        // short and long part
    Combination = 6,      // every part
    Elimination = 7,      // never calculated
    SingleFigure = 8,     // one compulsory figure or dance
};

constexpr int RESULT_TYPE_COUNT = 8;
static_assert(RESULT_TYPE_COUNT == ERG_NUM_MAX, "a result record for every result type");

// The result type's number 1..8.
constexpr int resultTypeNumber(ResultType type) {
    return static_cast<int>(type);
}

// The result type numbered 1..8; nothing for any other number.
constexpr std::optional<ResultType> resultTypeOfNumber(int number) {
    if (number < 1 || number > RESULT_TYPE_COUNT) {
        return std::nullopt;
    }
    return static_cast<ResultType>(number);
}

// Result types 1..6 have a sum line, a total and a status code in the competitor record.
constexpr bool hasPartTotals(ResultType type) {
    return resultTypeNumber(type) <= MAX_SUM_LINES;
}

// The result type numbered 1..6, the ones with part totals; nothing for any other number.
constexpr std::optional<ResultType> totalledResultTypeOfNumber(int number) {
    const std::optional<ResultType> type = resultTypeOfNumber(number);
    if (!type || !hasPartTotals(*type)) {
        return std::nullopt;
    }
    return type;
}

// The result of one segment alone.
constexpr ResultType resultTypeOfSegment(Segment segment) {
    return static_cast<ResultType>(segmentNumber(segment));
}

// The index 0..5 of a result type with part totals into the competitor's sum lines, totals and status
// codes, and into the kinds' tables of list titles.
constexpr int totalsIndex(ResultType type) {
    return resultTypeNumber(type) - 1;
}
