#pragma once
// The recalculation of a whole loaded competition.
class _Competition;

namespace RolCalcUtil {

// Every sum, flag and result of the competition, the results saved as their result blocks in one
// replacement of the file, under the competition's lock. When they cannot be saved the operator is told
// (reportResultsNotSaved) and the records in memory stay as they were. Publishes nothing and does not
// save the header or competitor records. Throws what MakePflichtFlagGueltig throws (the lock is left,
// nothing saved).
void CalcCallResults(_Competition* pComp);

}  // namespace RolCalcUtil
