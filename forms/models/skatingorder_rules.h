#pragma once
// When the three skating-order pages may be shown for the current competition. Plain checks on the
// competition's header and competitor records, so the navigation and the tests can ask them without
// widgets.
#include "model/records/types.h"

// The manual order of part 1..3: the part is present and there is at least one competitor.
bool canOrderPartManually(const tsKda* pKda, int partNum);

// The draw by groups of part 1..3 follows the ranking of an earlier part, so besides what the manual
// order needs at least two parts must be present. A singles competition with just the compulsory and
// the long part draws only when every competitor skates both or neither: someone entered for one of
// them alone has no place in a draw that follows the other's ranking.
bool canDrawPartByGroups(const tsKda* pKda, const tsTeilnehmer* pTene, int partNum);

// The whole-competition draw: at least one part is present.
bool canDrawWholeCompetition(const tsKda* pKda);
