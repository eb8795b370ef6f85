#pragma once
// The proposal of the mark-input form: the competitor (and, for the compulsory part, the figure or
// dance) whose marks are due next: the first in skating order who has no marks yet and was not called
// back. Both only read the competition's header and competitor records.
#include "model/records/types.h"

namespace RolInputUtil {

// Short (part 2) or long (part 3) programme: the proposed competitor number, or 0 when the order holds
// nobody. When every competitor is done, the competitor at the last counted position is proposed.
void NeuerLaeuferVorschlag(const tsKda* pKda, const tsTeilnehmer* pTene, int* piSkater, int part);

// Compulsory part, walked figure by figure through the rotated order: the competitor and the figure
// (1..compulsory count) whose marks are due. An empty order or a competition without compulsory
// figures proposes competitor 0 with figure 1.
void NeLfVor(const tsKda* pKda, const tsTeilnehmer* pTene, int* piSkater, int* piFigure);

}  // namespace RolInputUtil
