// Judges' own placements and their agreement with the official result.
#include "model/scoring/judgesplacement.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "model/scoring/calcutil.h"

namespace {

// Weights of official positions 1 to 10 in the weighted deviation: a difference of 2 at position 1
// counts 20, at position 6 counts 2.
constexpr int kWeights[JUDGE_CHECK_WEIGHTS] = {10, 8, 6, 4, 2, 1, 1, 1, 1, 1};

// A competitor's 1-based number and the three-part key this judge's values give; keys compare part
// by part.
struct tsJudgeKey {
    int skater;
    int k[3];
};

// Compares only the key, not the competitor.
bool sameKey(const tsJudgeKey& a, const tsJudgeKey& b) {
    return a.k[0] == b.k[0] && a.k[1] == b.k[1] && a.k[2] == b.k[2];
}

bool keyBelow(const tsJudgeKey& a, const tsJudgeKey& b) {
    for (int i = 0; i < 3; i++) {
        if (a.k[i] != b.k[i]) {
            return a.k[i] < b.k[i];
        }
    }
    return false;
}

// A mark criterion counts when it names a mark line of a part the competition has.
bool markCriterionApplies(const tsKda* pKda, int pos) {
    if (!isValidMarkPosition(pos)) {
        return false;
    }
    if (isFigureMarkPosition(pos)) {
        return pKda->PartFlags[PART_COMPULSORY] != 0;
    }
    if (isShortMarkPosition(pos)) {
        return pKda->PartFlags[PART_SHORT] != 0;
    }
    // A valid position that is neither a figure nor a short mark counts as a long-part mark.
    return pKda->PartFlags[PART_LONG] != 0;
}

}  // namespace

namespace JudgesPlacement {

// Builds one key per competitor from this judge's values, sorts the keys highest first and writes
// the places into this judge's row of places_.
void calcJudgePlacement(cJudgesPlacement* pPlacement, const tsKda* pKda, const tsTeilnehmer* pTene,
                        int iJudge, int iPartKind, int c1, int c2, int c3) {
    assert(pPlacement != NULL);
    assert(pKda != NULL);
    assert(pTene != NULL);
    assert(iJudge >= 1 && iJudge <= MaxJudges);
    if (iPartKind < 1 || iPartKind > MAX_SUM_LINES) {
        throw std::out_of_range("JudgesPlacement::calcJudgePlacement: art");
    }
    const bool useC1 = isValidSumPosition(c1);
    const bool useC2 = markCriterionApplies(pKda, c2);
    const bool useC3 = markCriterionApplies(pKda, c3);
    const int count = calcCompetitorCount(pKda);
    tsJudgeKey keys[TMaxTene];
    for (int i = 1; i <= count; i++) {
        const tsTeilnehmer* pTn = &pTene[i - 1];
        tsJudgeKey& key = keys[i - 1];
        key = tsJudgeKey{i, {0, 0, 0}};
        bool complete = true;
        if (useC1) {
            if (hasSumAtPosition(pTn, c1)) {
                const int v = getJudgeSum(pTn, c1, iJudge);
                // A sum of 12345 gives key parts 12 and 345; for non-negative sums this orders
                // exactly as the sum itself.
                key.k[0] = v / 1000;
                key.k[1] = v % 1000;
            } else {
                complete = false;
            }
        }
        if (useC2) {
            if (hasMarksAtPosition(pTn, c2)) {
                // The c2 mark weighs 101 times the c3 mark, so c2 decides while c3 marks stay
                // within 0..100: 8 and 9 give 817, 9 and 0 give 909.
                key.k[2] += getJudgeMark(pTn, c2, iJudge) * 101;
            } else {
                complete = false;
            }
        }
        if (useC3) {
            if (hasMarksAtPosition(pTn, c3)) {
                key.k[2] += getJudgeMark(pTn, c3, iJudge);
            } else {
                complete = false;
            }
        }
        if (!complete) {
            // -1 in every part lies below each key built from non-negative values, so incomplete
            // competitors sort last and, being equal, share one place.
            key.k[0] = key.k[1] = key.k[2] = -1;
        }
    }
    // Highest key first; equal keys keep competitor-number order. Each key goes behind every key not
    // below it among those already placed, found by halving.
    for (int i = 1; i < count; i++) {
        const tsJudgeKey moving = keys[i];
        // The comparator means a ranks above b, so upper_bound finds the first key below moving
        // and moving goes after its equals; the memmove then shifts keys p..i-1 up one slot after
        // moving was copied out.
        const tsJudgeKey* at = std::upper_bound(
            keys, keys + i, moving, [](const tsJudgeKey& a, const tsJudgeKey& b) { return keyBelow(b, a); });
        const int p = static_cast<int>(at - keys);
        std::memmove(&keys[p + 1], &keys[p], sizeof(tsJudgeKey) * (i - p));
        keys[p] = moving;
    }
    int place = 1;
    for (int p = 0; p < count; p++) {
        // A new place starts only where the key changes: keys 30, 25, 25, 20 give places 1, 2, 2,
        // 4.
        if (p == 0 || !sameKey(keys[p], keys[p - 1])) {
            place = p + 1;
        }
        pPlacement->places_[iJudge - 1][keys[p].skater - 1] = place;
    }
}

}  // namespace JudgesPlacement

cJudgesPlacement::cJudgesPlacement() {
    clear();
}

cJudgesPlacement::~cJudgesPlacement() {
    clear();
}

// Also zeroes weights_, so the weights must be copied in again after every clear.
void cJudgesPlacement::clear() {
    std::memset(checks_, 0, sizeof checks_);
    std::memset(places_, 0, sizeof places_);
    std::memset(weights_, 0, sizeof weights_);
}

void cJudgesPlacement::calcAllJudgePlacements(const tsKda* pKda, const tsTeilnehmer* pTene,
                                              const Erg* pResult, int iErgNum, int iFigure) {
    assert(pKda != NULL);
    assert(pTene != NULL);
    assert(pResult != NULL);
    clear();
    // The weights are needed by the agreement step below.
    std::memcpy(weights_, kWeights, sizeof weights_);
    byte c1 = 0;
    byte c2 = 0;
    byte c3 = 0;
    byte c4 = 0;
    // Without tie-resolution criteria for this result type, nothing more is computed and places
    // and checks stay zero.
    if (!ReqSolveIndJudgesTies(pKda, iErgNum, &c1, &c2, &c3, &c4)) {
        return;
    }
    int partKind = iErgNum;
    // For result type ERG_NUM_MAX the placement uses part kind 1 and replaces c2 by the mark
    // position of figure iFigure, or 0 for a figure outside 1..CNT_MARKS_COMP.
    if (iErgNum == ERG_NUM_MAX) {
        partKind = 1;
        c2 = static_cast<byte>((iFigure >= 1 && iFigure <= CNT_MARKS_COMP) ? figureToMarkPosition(iFigure)
                                                                           : 0);
    }
    const int judges = calcJudgeCount(pKda);
    for (int j = 1; j <= judges; j++) {
        JudgesPlacement::calcJudgePlacement(this, pKda, pTene, j, partKind, c1, c2, c3);
    }
    for (int j = 1; j <= judges; j++) {
        checkAgreement(j, pResult);
    }
}

void cJudgesPlacement::checkAgreement(int iJudge, const Erg* pResult) {
    // A negative ranked count counts as 0; then nothing is compared and every item keeps the zero
    // clear gave it.
    const int ranked = pResult->AnzGewLf < 0 ? 0 : pResult->AnzGewLf;
    const int m = ranked < 3 ? ranked : 3;
    const int n = ranked < JUDGE_CHECK_WEIGHTS ? ranked : JUDGE_CHECK_WEIGHTS;
    // The judge's place of the competitor of official entry k; 0 for an entry without a competitor.
    auto judgesPlace = [&](int k) {
        const int skater = pResult->entries[k - 1].skater;
        return (skater >= 1 && skater <= TMaxTene) ? places_[iJudge - 1][skater - 1] : 0;
    };
    JudgeCheck& check = checks_[iJudge - 1];
    for (int k = 1; k <= m; k++) {
        const int b = judgesPlace(k);
        if (b >= 1 && b <= m) {
            check.item[JC_TOP3_HITS]++;
        }
    }
    int points = 0;
    int deviationSum = 0;
    int weightedSum = 0;
    int differing = 0;
    for (int k = 1; k <= n; k++) {
        const int b = judgesPlace(k);
        // An entry with no competitor, or one this judge has no place for, compares against 0, so
        // its difference is its whole official place.
        const int d = std::abs(pResult->entries[k - 1].place - b);
        if (d == 0) {
            points += 2;
        } else if (d == 1) {
            points += 1;
        }
        deviationSum += d;
        weightedSum += d * weights_[k - 1];
        if (d > 0) {
            differing++;
        }
        if (b >= 1 && b <= n) {
            check.item[JC_TOP10_HITS]++;
        }
    }
    if (n > 0) {
        // Each entry earns at most 2 points, so the result runs 0..100: exact, exact, one off,
        // three off over n = 4 gives 5 * 50 / 4 = 62.
        check.item[JC_ACCURACY] = points * 50 / n;
    }
    check.item[JC_DEVIATION_SUM] = deviationSum;
    check.item[JC_DIFFERING] = differing;
    if (differing > 0) {
        // Scaled by 10 for one decimal: differences 1 at position 3 and 3 at position 4 give mean
        // 4 * 10 / 2 = 20 and weighted (6 + 12) * 10 / 2 = 90.
        check.item[JC_MEAN_DEVIATION] = deviationSum * 10 / differing;
        check.item[JC_WEIGHTED_DEVIATION] = weightedSum * 10 / differing;
    }
}

int cJudgesPlacement::placeOfSkaterByJudge(int iJudgeNo, int iSkater) const {
    assert(iJudgeNo >= 1 && iJudgeNo <= MaxJudges);
    assert(iSkater >= 1 && iSkater <= TMaxTene);
    return places_[iJudgeNo - 1][iSkater - 1];
}

void cJudgesPlacement::getJudgeCheck(int iJudgeNo, JudgeCheck* pJC) const {
    assert(pJC != NULL);
    assert(iJudgeNo >= 1 && iJudgeNo <= MaxJudges);
    *pJC = checks_[iJudgeNo - 1];
}
