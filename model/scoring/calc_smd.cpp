// Placement of calculation methods 1 and 2: the separate-majority chain.
//
// Every run of equal majority scores is first ordered by the victories its members won against each
// other. Those are counted afresh each time a leader or a tied group at the top has been placed, so the
// rest are compared among themselves only. What stays tied goes on to the B totals, the total victories and
// the points, in an order that depends on the result type and the kind; what is equal in all of them shares
// the best place of the run.
#include <cassert>

#include "model/scoring/calc_chain.h"
#include "model/scoring/calcutil.h"
#include "platform/sys/debug.h"

namespace {

// Decision codes written into the entries.
constexpr int CODE_MAJORITY_RUN = 20;
constexpr int CODE_LONG_B = 22;
constexpr int CODE_SHORT_B = 24;
constexpr int CODE_TOTAL_VICTORIES = 26;
constexpr int CODE_POINTS = 28;
constexpr int CODE_TIED_AFTER_POINTS = 39;
constexpr int CODE_SAME_PLACE = 99;

using majority_chain::setCode;

class SmdChain : private majority_chain::Chain {
  public:
    SmdChain(const tsKda* pKda, Erg* pErg, const Tov* pTov) : Chain(pKda, pErg, pTov) {}

    void run() {
        forEachMajorityRun(false, [this](int von, int bis) {
            setCode(erg_, von, bis, CODE_MAJORITY_RUN);
            step(Smd, von, bis);
        });
    }

  private:
    enum Step { Smd, LongB, ShortB, Victories, Points1, Points2, TiedAfterPoints, NoFollowUp };

    struct StepDef {
        const char* name;
        int column;
    };

    struct FollowUp {
        Step step;
        int code;
    };

    static const StepDef& def(Step s) {
        static const StepDef defs[] = {
            {"SMD", COL_SEPARATE},        {"Bkk", COL_B_LONG},   {"Bkk", COL_B_SHORT},
            {"P7c", COL_TOTAL_VICTORIES}, {"PkG", COL_POINTS_1}, {"PkR", COL_POINTS_2},
        };
        return defs[s];
    }

    bool kind(int k) const { return kda_->Wettbewerb == k; }
    bool singlesOrDance() const { return kind(CK_Single) || kind(CK_Dance_till_2015); }

    FollowUp followUp(Step s) const {
        constexpr FollowUp longB{LongB, CODE_LONG_B};
        constexpr FollowUp shortB{ShortB, CODE_SHORT_B};
        constexpr FollowUp victories{Victories, CODE_TOTAL_VICTORIES};
        const bool dance = kind(CK_Dance_till_2015);
        switch (s) {
            case Smd:
                switch (erg_->index) {
                    case 1:
                        return victories;
                    case 2:
                        return shortB;
                    case 3:
                        return longB;
                    case 4:
                        return dance ? shortB : victories;
                    case 5:
                        return dance ? victories : longB;
                    case 6:
                        return singlesOrDance() ? victories : shortB;
                    default:
                        // One figure has neither B marks nor points to go on with.
                        return {NoFollowUp, CODE_SAME_PLACE};
                }
            case LongB:
                switch (erg_->index) {
                    case 4:
                        return dance ? shortB : victories;
                    case 5:
                        return !dance && kda_->PartFlags[PART_SHORT] != 0 ? shortB : victories;
                    case 6:
                        return singlesOrDance() ? victories : shortB;
                    default:
                        return victories;
                }
            case ShortB:
                return victories;
            case Victories:
                return {Points1, CODE_POINTS};
            case Points1:
                return {Points2, CODE_POINTS};
            default:
                return {TiedAfterPoints, CODE_TIED_AFTER_POINTS};
        }
    }

    void apply(const FollowUp& f, int a, int b) {
        setCode(erg_, a, b, f.code);
        if (f.step == NoFollowUp) {
            DebugPrintf("Error %d\n", 100);
            SamePlace(erg_, a, b);
        } else if (f.step == TiedAfterPoints) {
            SamePlace(erg_, a, b);
        } else {
            step(f.step, a, b);
        }
    }

    // The victories within the run, counted afresh on every pass over what is still unplaced: a leader
    // who stands alone is placed and the rest are compared among themselves only, so nobody is put
    // ahead of a rival who beat him just because he beat someone already placed. A tie at the top goes
    // to the follow-up as a whole and the count starts again after it. The last entry left is placed by
    // the pass before and keeps the column 1 of that pass.
    void separateMajority(int a, int b) {
        const StepDef& d = def(Smd);
        int s = a;
        while (s < b) {
            CalcTiesSmd(erg_, tov_, s, b, d.column);
            sortAndNumber(d.column, s, b);
            int von = 0, bis = 0, next = 0;
            if (!FindTieRun(erg_, s, b, &von, &bis, &next, d.column) || von > s) {
                s++;
                continue;
            }
            DebugPrintf("%s: Gleichheit gefunden %d %d\n", d.name, von, bis);
            apply(followUp(Smd), von, bis);
            s = next;
        }
    }

    void step(Step s, int a, int b) {
        if (s == Smd) {
            separateMajority(a, b);
            return;
        }
        const StepDef& d = def(s);
        int from = a;
        while (from < b) {
            sortAndNumber(d.column, from, b);
            int von = 0, bis = 0, next = 0;
            if (!FindTieRun(erg_, from, b, &von, &bis, &next, d.column)) {
                return;
            }
            DebugPrintf("%s: Gleichheit gefunden %d %d\n", d.name, von, bis);
            apply(followUp(s), von, bis);
            from = next;
        }
    }
};

}  // namespace

void MakePlacementSMD(const tsKda* pKda, Erg* pErg, const Tov* pTov) {
    assert(pKda != NULL && pErg != NULL && pTov != NULL);
    SmdChain(pKda, pErg, pTov).run();
}
