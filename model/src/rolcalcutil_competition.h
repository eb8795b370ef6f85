#pragma once
// The recalculation of a whole loaded competition.
class _Competition;

namespace RolCalcUtil {

// Every sum, flag and result of the competition, each result saved as its result block, under the
// competition's lock. Publishes nothing and does not save the competition file. Throws what
// MakePflichtFlagGueltig throws (the lock is left).
void CalcCallResults(_Competition* pComp);

}  // namespace RolCalcUtil
