// Placement of calculation method 0: the majority chain.
//
// Every run of equal majority scores is handed to a chain of steps: the victories within the run
// (separate majority), then the total victories, then by the kind either the B totals (long, then
// short) or the points (the two halves of the total). Each step orders its range by its column and hands
// every run it still finds to the next step; a run of exactly two inside a larger range goes to the pair
// rule instead, which looks at the two competitors' own result against each other first. What stays
// tied at the end shares the best place of the run.
#include <cassert>

#include "model/scoring/calc_chain.h"
#include "model/scoring/calcutil.h"
#include "platform/sys/debug.h"

namespace {

// Decision codes written into the entries.
constexpr int CODE_SEPARATE = 1;
constexpr int CODE_PAIR_HEAD_TO_HEAD = 2;
constexpr int CODE_TOTAL_VICTORIES = 3;
constexpr int CODE_PAIR_VICTORIES = 4;
constexpr int CODE_POINTS = 5;
constexpr int CODE_PAIR_POINTS = 6;
constexpr int CODE_B_NOTE = 7;
constexpr int CODE_PAIR_B_TOTALS = 8;
constexpr int CODE_SAME_PLACE = 99;

// Pairs and quartets settle equal victories by the B marks; singles only where the long programme
// weighs in without compulsory figures (short and long, or the combination without compulsory part);
// every other kind by the points.
bool bMarksDecide(const tsKda* pKda, int iErgNum) {
    switch (pKda->Wettbewerb) {
        case CK_Pairs:
        case CK_Quartets:
            return true;
        case CK_Single:
            return iErgNum == 5 || (iErgNum == 6 && pKda->PartFlags[PART_COMPULSORY] == 0);
        default:
            return false;
    }
}

using majority_chain::setCode;

class MdChain : private majority_chain::Chain {
  public:
    MdChain(const tsKda* pKda, Erg* pErg, const Tov* pTov) : Chain(pKda, pErg, pTov) {}

    void run() {
        forEachMajorityRun(true, [this](int von, int bis) { step(Smd, von, bis); });
    }

  private:
    enum Step { Smd, P7c, Gpz, Pkt, BNoteLong, BNoteShort, SharePlace };

    struct StepDef {
        const char* name;
        const char* handOver;  // the name in the trace of a hand-over to the pair rule
        int column;
        int code;
    };

    static const StepDef& def(Step s) {
        static const StepDef defs[] = {
            {"SMD", "SMD", COL_SEPARATE, CODE_SEPARATE},
            {"P7c", "P7C", COL_TOTAL_VICTORIES, CODE_TOTAL_VICTORIES},
            {"GPZ", "GPZ", COL_POINTS_1, CODE_POINTS},
            {"Pkt", "PKT", COL_POINTS_2, CODE_POINTS},
            {"B-Note Kuer", "B-NOTE KUER", COL_B_LONG, CODE_B_NOTE},
            {"B-Note Kurzkuer", "B-NOTE KURZKUER", COL_B_SHORT, CODE_B_NOTE},
        };
        return defs[s];
    }

    Step followUp(Step s) const {
        switch (s) {
            case Smd:
                return P7c;
            case P7c:
                return bMarksDecide(kda_, erg_->index) ? BNoteLong : Gpz;
            case Gpz:
                return Pkt;
            case BNoteLong:
                return BNoteShort;
            default:
                return SharePlace;
        }
    }

    void sharePlace(int a, int b) {
        SamePlace(erg_, a, b);
        setCode(erg_, a, b, CODE_SAME_PLACE);
    }

    void apply(Step s, int a, int b) {
        if (s == SharePlace) {
            sharePlace(a, b);
        } else {
            step(s, a, b);
        }
    }

    void step(Step s, int a, int b) {
        const StepDef& d = def(s);
        if (s == Smd) {
            CalcTiesSmd(erg_, tov_, a, b, COL_SEPARATE);
        }
        sortAndNumber(d.column, a, b);
        int from = a;
        while (from <= b) {
            setCode(erg_, from, b, d.code);
            int von = 0, bis = 0, next = 0;
            if (FindTieRun(erg_, from, b, &von, &bis, &next, d.column)) {
                DebugPrintf("%s Gleichheit gefunden %d %d\n", d.name, von, bis);
                if (bis - von == 1 && b - from + 1 >= 3) {
                    DebugPrintf("%s Auswert. zw. Lf. Gleich %d %d\n", d.handOver, von, bis);
                    pairRule(von, bis);
                } else {
                    apply(followUp(s), von, bis);
                }
            } else {
                DebugPrintf("%s keine Gleichheit %d %d\n", d.name, from, b);
            }
            DebugPrintf("%s NEXT Parameter / Term. %d %d\n", d.name, next, b);
            from = next;
        }
    }

    // Orders the two entries by the column when they differ there.
    bool decides(int a, int b, int iColumn, int iCode) {
        if (ergEntry(erg_, a).value[iColumn] == ergEntry(erg_, b).value[iColumn]) {
            return false;
        }
        setCode(erg_, a, b, iCode);
        sortAndNumber(iColumn, a, b);
        return true;
    }

    // A tie of exactly two: their result against each other, then all their victories, then B totals
    // or points by the kind.
    void pairRule(int a, int b) {
        if (b != a + 1) {
            DebugPrintf("Error: %d\n", 24);
            return;
        }
        CalcTiesSmd(erg_, tov_, a, b, COL_SEPARATE);
        if (decides(a, b, COL_SEPARATE, CODE_PAIR_HEAD_TO_HEAD) ||
            decides(a, b, COL_TOTAL_VICTORIES, CODE_PAIR_VICTORIES)) {
            return;
        }
        const bool decided = bMarksDecide(kda_, erg_->index)
                                 ? decides(a, b, COL_B_LONG, CODE_PAIR_B_TOTALS) ||
                                       decides(a, b, COL_B_SHORT, CODE_PAIR_B_TOTALS)
                                 : decides(a, b, COL_POINTS_1, CODE_PAIR_POINTS) ||
                                       decides(a, b, COL_POINTS_2, CODE_PAIR_POINTS);
        if (!decided) {
            sharePlace(a, b);
        }
    }
};

}  // namespace

void MakePlacementMD(const tsKda* pKda, Erg* pErg, const Tov* pTov) {
    assert(pKda != NULL && pErg != NULL && pTov != NULL);
    MdChain(pKda, pErg, pTov).run();
}
