#pragma once
// Judges' own placements: for one result type, the place every judge on his own gave every competitor,
// and how far each judge's order agrees with the official result. Users make one on the stack, fill it
// with calcAllJudgePlacements from a result that CalcPartResult computed, read it and discard it.
#include "model/records/result.h"
#include "model/records/types.h"

constexpr int MaxJudges = _COUNT_MAX_MARK_;
// Official positions whose agreement is weighed.
constexpr int JUDGE_CHECK_WEIGHTS = 10;

// The agreement of one judge with the official result; item[] by these indexes.
enum JudgeCheckItem {
    JC_TOP3_HITS = 0,           // official first min(n, 3) the judge placed within places 1..min(n, 3)
    JC_TOP10_HITS = 1,          // the same with min(n, 10)
    JC_ACCURACY = 2,            // percent: 2 points per exact place, 1 per place one off, over the first 10
    JC_MEAN_DEVIATION = 3,      // sum of the place differences x 10 / number of differing entries
    JC_DEVIATION_SUM = 4,       // sum of the place differences
    JC_WEIGHTED_DEVIATION = 5,  // sum of difference x weight of the official position x 10 / differing
    JC_DIFFERING = 6,           // entries with a difference among the first 10
    JC_ITEMS = 7,
};

struct JudgeCheck {
    int item[JC_ITEMS];
};

class cJudgesPlacement;

namespace JudgesPlacement {
// One judge's places of all competitors 1..N, ranked or not, ordered by the judge's value of c1, then
// his mark at c2 and c3 (criteria whose part the competition lacks are skipped); a competitor without
// valid lines for the criteria shares the last place. Throws std::out_of_range
// "JudgesPlacement::calcJudgePlacement: art" for a part kind outside 1..6.
void calcJudgePlacement(cJudgesPlacement* pPlacement, const tsKda* pKda, const tsTeilnehmer* pTene,
                        int iJudge, int iPartKind, int c1, int c2, int c3);
}  // namespace JudgesPlacement

class cJudgesPlacement {
  public:
    cJudgesPlacement();
    ~cJudgesPlacement();

    // Starts from zero, computes the places of every judge 1..J of the result type (iFigure 1..4 for
    // result type 8), then every judge's agreement with pResult. A result type without criteria leaves
    // everything zero.
    void calcAllJudgePlacements(const tsKda* pKda, const tsTeilnehmer* pTene, const Erg* pResult, int iErgNum,
                                int iFigure);
    // The place judge 1..9 gave competitor 1..96; 0 when not computed.
    int placeOfSkaterByJudge(int iJudgeNo, int iSkater) const;
    void getJudgeCheck(int iJudgeNo, JudgeCheck* pJC) const;

  private:
    friend void JudgesPlacement::calcJudgePlacement(cJudgesPlacement*, const tsKda*, const tsTeilnehmer*, int,
                                                    int, int, int, int);
    void clear();
    void checkAgreement(int iJudge, const Erg* pResult);

    JudgeCheck checks_[MaxJudges];
    int places_[MaxJudges][TMaxTene];
    int weights_[JUDGE_CHECK_WEIGHTS];
};
