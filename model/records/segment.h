#pragma once
// The three segments of a competition: the compulsory, the short and the long part. The records index
// their part flags, skating orders and weights by the segment itself; the event ids ("E07S2"), the
// judging servers' events and the next-skater proposal count the segments 1..3, and the numbers and
// indexes are turned into segments and back only here.
#include <optional>

enum Segment : int { PART_COMPULSORY = 0, PART_SHORT = 1, PART_LONG = 2 };

constexpr int PART_COUNT = 3;

// The segment's number 1..3.
constexpr int segmentNumber(Segment segment) {
    return segment + 1;
}

// The segment at index 0..2 of the records' arrays; nothing for any other index.
constexpr std::optional<Segment> segmentOfIndex(int index) {
    if (index < 0 || index >= PART_COUNT) {
        return std::nullopt;
    }
    return static_cast<Segment>(index);
}

// The segment numbered 1..3; nothing for any other number.
constexpr std::optional<Segment> segmentOfNumber(int number) {
    if (number < 1 || number > PART_COUNT) {
        return std::nullopt;
    }
    return static_cast<Segment>(number - 1);
}
