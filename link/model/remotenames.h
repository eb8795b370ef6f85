#pragma once
// Small rules shared by the event builders and the championship adaptor.
#include <algorithm>

#include "model/records/rulesets.h"
#include "model/records/types.h"

// Names that go to remote judging servers and scoreboards are English under international rules and
// German under every other rule set. (This is not the report language's rule.)
inline bool isEnglishCalcMethod(byte calcMethod) {
    return isInternationalCalcMethod(calcMethod);
}

// The counts an event hands out, each held to what the protocol and the records allow, so that no
// file and no damaged header can make a reply line grow without end.
constexpr int kMaxEventItems = CNT_MARKS_COMP;
constexpr int kMaxEventMarks = 2;
constexpr int kMaxEventJudges = _COUNT_MAX_MARK_;
constexpr int kMaxEventSkaters = TMaxTene;
constexpr int kMaxEventIndex = 6;

inline int clampCount(int value, int highest) {
    return std::clamp(value, 0, highest);
}
