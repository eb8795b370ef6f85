// Criteria of the rule sets, the taking-part test and the judge-by-judge comparison.
#include "model/scoring/calcutil.h"

#include <cassert>

#include "model/records/headerfacts.h"
#include "model/records/kinds.h"
#include "model/records/rulesets.h"
#include "platform/sys/debug.h"

namespace {

// The four criteria tables; rows are result types 1..8, row 0 is unused.
// clang-format off
constexpr tsVglzTable kTableA = {{{0, 0, 0},
    {1, 0, 0}, {2, 6, 0}, {3, 8, 0}, {4, 0, 0}, {5, 8, 6}, {6, 0, 0}, {7, 0, 0}, {0, 0, 0}}};
constexpr tsVglzTable kTableB = {{{0, 0, 0},
    {1, 0, 0}, {2, 6, 0}, {3, 8, 0}, {4, 6, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}, {0, 0, 0}}};
constexpr tsVglzTable kTableC = {{{0, 0, 0},
    {1, 0, 0}, {2, 6, 0}, {3, 8, 0}, {4, 6, 0}, {5, 8, 6}, {6, 8, 6}, {7, 0, 0}, {0, 0, 0}}};
constexpr tsVglzTable kTableD = {{{0, 0, 0},
    {1, 0, 0}, {2, 5, 0}, {3, 8, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
// clang-format on

// Fills the table a rule set gives for the kind's discipline; nullptr in a slot means none.
bool setUpTable(const char* pszName, int iWettbewerb, const tsVglzTable* pStandard,
                const tsVglzTable* pOldDance, const tsVglzTable* pNewDance, tsVglzTable* pTable) {
    // Picks the slot for the kind's discipline. An unknown kind, or a discipline whose slot is
    // nullptr, returns false and leaves *pTable untouched. Example: SetUpVGLZ_WOK for a
    // style-dance kind returns false.
    const tsVglzTable* pChosen = nullptr;
    if (const CompetitionKindInfo* info = findCompetitionKind(iWettbewerb)) {
        switch (info->discipline) {
            case KindDiscipline::FreeSkating:
                pChosen = pStandard;
                break;
            case KindDiscipline::DanceTill2015:
                pChosen = pOldDance;
                break;
            case KindDiscipline::StyleDance:
                pChosen = pNewDance;
                break;
        }
    }
    if (pChosen == nullptr) {
        DebugPrintf("%s: Wrong Wettbewerb tag\n", pszName);
        return false;
    }
    *pTable = *pChosen;
    return true;
}

bool markApplies(int pos) {
    return isValidMarkPosition(pos);
}

// Limits a header count to 0..max. For example, clampCount(-3, 9) gives 0 and clampCount(12, 9)
// gives 9.
int clampCount(int value, int max) {
    return value < 0 ? 0 : (value > max ? max : value);
}

}  // namespace

int calcCompetitorCount(const tsKda* pKda) {
    return boundedCompetitorCount(pKda);
}
int calcJudgeCount(const tsKda* pKda) {
    return clampCount(pKda->JudgeCount, _COUNT_MAX_MARK_);
}
int calcFigureCount(const tsKda* pKda) {
    return clampCount(pKda->CompulsoryCount, CNT_MARKS_COMP);
}

// Only result types 1..6 depend on the part flags; 7, 8 and any other number return false.
bool kdaHasResultType(const tsKda* pKda, int iErgNum) {
    const bool compulsory = pKda->PartFlags[PART_COMPULSORY] != 0;
    const bool shortPart = pKda->PartFlags[PART_SHORT] != 0;
    const bool longPart = pKda->PartFlags[PART_LONG] != 0;
    switch (iErgNum) {
        case 1:
            return compulsory;
        case 2:
            return shortPart;
        case 3:
            return longPart;
        case 4:
            return compulsory && shortPart;
        case 5:
            return shortPart && longPart;
        case 6:
            return compulsory && longPart;
        default:
            return false;
    }
}

// The six set-ups differ only in which table goes into each discipline slot. The WOKOLD and
// CIPA_OLD set-ups pass the same tables, and the ISU set-up uses table D for both free skating and
// old dance.
bool SetUpVGLZ_WOKOLD(int iWettbewerb, tsVglzTable* pTable) {
    return setUpTable("SetUpVGLZ_WOKOLD", iWettbewerb, &kTableA, &kTableB, nullptr, pTable);
}
bool SetUpVGLZ_CIPA_OLD(int iWettbewerb, tsVglzTable* pTable) {
    return setUpTable("SetUpVGLZ_CIPA_OLD", iWettbewerb, &kTableA, &kTableB, nullptr, pTable);
}
bool SetUpVGLZ_ISU(int iWettbewerb, tsVglzTable* pTable) {
    return setUpTable("SetUpVGLZ_ISU", iWettbewerb, &kTableD, &kTableD, nullptr, pTable);
}
bool SetUpVGLZ_CIPA(int iWettbewerb, tsVglzTable* pTable) {
    return setUpTable("SetUpVGLZ_CIPA", iWettbewerb, &kTableA, &kTableC, &kTableC, pTable);
}
bool SetUpVGLZ_WOK(int iWettbewerb, tsVglzTable* pTable) {
    return setUpTable("SetUpVGLZ_WOK", iWettbewerb, &kTableA, &kTableC, nullptr, pTable);
}
bool SetUpVGLZ_WOK99(int iWettbewerb, tsVglzTable* pTable) {
    return setUpTable("SetUpVGLZ_WOK99", iWettbewerb, &kTableA, &kTableC, &kTableC, pTable);
}

bool ReqSolveIndJudgesTies(const tsKda* pKda, int iErgNum, byte* pC1, byte* pC2, byte* pC3, byte* pC4) {
    assert(pKda != NULL);
    // Every given out byte is cleared first, so each early return below leaves them 0. pC4 is
    // never written after this.
    for (byte* p : {pC1, pC2, pC3, pC4}) {
        if (p != nullptr) {
            *p = 0;
        }
    }
    tsVglzTable table{};
    bool found = false;
    switch (ruleSetOf(pKda->CalcMethod).criteria) {
        case CriteriaTable::WokOld:
            found = SetUpVGLZ_WOKOLD(pKda->Wettbewerb, &table);
            break;
        case CriteriaTable::CipaOld:
            found = SetUpVGLZ_CIPA_OLD(pKda->Wettbewerb, &table);
            break;
        case CriteriaTable::Isu:
            found = SetUpVGLZ_ISU(pKda->Wettbewerb, &table);
            break;
        case CriteriaTable::Cipa:
            found = SetUpVGLZ_CIPA(pKda->Wettbewerb, &table);
            break;
        case CriteriaTable::Wok:
            found = SetUpVGLZ_WOK(pKda->Wettbewerb, &table);
            break;
        case CriteriaTable::Wok99:
            found = SetUpVGLZ_WOK99(pKda->Wettbewerb, &table);
            break;
        case CriteriaTable::None:
            // No rule set: named like a kind without a table.
            DebugPrintf("ReqSolveIndJudgesTies: Wrong Wettbewerb tag\n");
            break;
    }
    if (!found) {
        return false;
    }
    // The combination option replaces row 6 after the table has been copied, so it applies
    // whatever rule set was chosen.
    if (usesCombinationCriteriaOption(pKda)) {
        table.row[6] = tsCriteria{6, 8, 6};
    }
    // Result type 7 is rejected even when the table has criteria for it.
    if (iErgNum == 7) {
        DebugPrintf("ReqSolveIndJudgesTies: Ausscheidung not implemented\n");
        return false;
    }
    if (iErgNum < 1 || iErgNum > ERG_NUM_MAX) {
        DebugPrintf("ReqSolveIndJudgesTies: Wrong Wettbewerb tag\n");
        return false;
    }
    const tsCriteria& row = table.row[iErgNum];
    if (pC1 != nullptr) {
        *pC1 = row.c1;
    }
    if (pC2 != nullptr) {
        *pC2 = row.c2;
    }
    if (pC3 != nullptr) {
        *pC3 = row.c3;
    }
    return true;
}

bool TakesPart(const tsKda* pKda, const tsTeilnehmer* pTene, int iTn, int c1, int c2, int c3) {
    assert(pKda != NULL);
    assert(pTene != NULL);
    assert(iTn >= 1 && iTn <= TMaxTene);
    const tsTeilnehmer* pTn = &pTene[iTn - 1];
    // When c1 is given, only the sum decides: its position must be valid, the sum present and the
    // status code at c1 - 1 zero. An invalid nonzero c1 returns false and does not fall back to
    // the marks.
    if (c1 != 0) {
        return isValidSumPosition(c1) && hasSumAtPosition(pTn, c1) && pTn->StatusCodes[c1 - 1] == 0;
    }
    // Without c1, a present mark at either valid mark position is enough.
    return (markApplies(c2) && hasMarksAtPosition(pTn, c2)) ||
           (markApplies(c3) && hasMarksAtPosition(pTn, c3));
}

void CompareCompetitors(const tsKda* pKda, const tsTeilnehmer* pTene, int16* pPointsA, int16* pPointsB,
                        int iTnA, int iTnB, int c1, int c2, int c3) {
    assert(pPointsA != NULL);
    assert(pPointsB != NULL);
    *pPointsA = 0;
    *pPointsB = 0;
    if (!TakesPart(pKda, pTene, iTnA, c1, c2, c3) || !TakesPart(pKda, pTene, iTnB, c1, c2, c3)) {
        return;
    }
    const tsTeilnehmer* pA = &pTene[iTnA - 1];
    const tsTeilnehmer* pB = &pTene[iTnB - 1];
    // The three validity tests are made once, outside the judge loop.
    const bool useSum = isValidSumPosition(c1);
    const bool useMark2 = markApplies(c2);
    const bool useMark3 = markApplies(c3);
    int pointsA = 0;
    int pointsB = 0;
    // The clamped judge count keeps j within the mark arrays whatever the header holds.
    const int judges = calcJudgeCount(pKda);
    for (int j = 1; j <= judges; j++) {
        int a = 0;
        int b = 0;
        if (useSum) {
            a = getJudgeSum(pA, c1, j);
            b = getJudgeSum(pB, c1, j);
        }
        // c2 is consulted only when the sum gave equal values, and c3 only when c2 did too. An
        // invalid position leaves a and b unchanged.
        if (a == b && useMark2) {
            a = getJudgeMark(pA, c2, j);
            b = getJudgeMark(pB, c2, j);
        }
        if (a == b && useMark3) {
            a = getJudgeMark(pA, c3, j);
            b = getJudgeMark(pB, c3, j);
        }
        // Each judge hands out 10 points in total. With three judges, A ahead with two and equal
        // with one, A gets 25 and B gets 5.
        if (a > b) {
            pointsA += 10;
        } else if (b > a) {
            pointsB += 10;
        } else {
            pointsA += 5;
            pointsB += 5;
        }
    }
    *pPointsA = static_cast<int16>(pointsA);
    *pPointsB = static_cast<int16>(pointsB);
}
