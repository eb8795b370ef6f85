#pragma once
// The rules of the automatic draws: which stored ranking a draw by groups follows, and what the
// all-parts draw keys its competitors by. The page models draw; these say by what.
#include "model/records/types.h"

// The stored ranking a draw by groups follows: its result type (0 for none) and the title the draw
// shows it under.
struct DrawRanking {
    int resultType;
    const char* title;
};

// The latest ranking before the long part that the competition has and the kind follows: the
// compulsory and short parts together where the kind combines them, else the short part, else the
// compulsory part. Nothing for a kind of 9 and above.
DrawRanking chooseDrawRanking(const tsKda* pKda);

// What the all-parts draw reads and keys its competitors by under a calculation method.
struct PredrawKeys {
    bool byNation;      // the predraw goes by nation, else by association
    bool associations;  // the club field is read as each competitor's association
};

// By nation under international rules; else by the associations where the rule set has them, and
// where it has none every competitor carries the same empty key.
PredrawKeys predrawKeysOf(int calcMethod);
