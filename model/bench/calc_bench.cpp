// Every result type of a full competition: 96 competitors, 9 judges, four compulsory figures, short and
// long programme.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "model/scoring/calc.h"
#include "model/scoring/calcutil.h"
#include "model/scoring/judgesplacement.h"

namespace {

struct FullCompetition {
    FullCompetition() : kda(new tsKda()), tene(new tsTeilnehmer[TMaxTene]()), erg(new Erg()), tov(new Tov()) {
        kda->Wettbewerb = CK_Single;
        kda->CalcMethod = 8;
        kda->JudgeCount = _COUNT_MAX_MARK_;
        kda->CompetitorCount = TMaxTene;
        kda->CompulsoryCount = CNT_MARKS_COMP;
        for (int p = 0; p < PART_COUNT; p++) {
            kda->PartFlags[p] = 1;
            kda->PartWeights[p] = tsPartWeight{1, 1};
        }
        // Marks 3.0 to 9.9 from a fixed linear congruential sequence, so that there are ties to break.
        uint32_t seed = 12345;
        for (int i = 0; i < TMaxTene; i++) {
            for (int line = 0; line < 8; line++) {
                tsCompMarkLine& ml = tene[i].MarkLines[line];
                ml.Valid = 1;
                for (int j = 0; j < _COUNT_MAX_MARK_; j++) {
                    seed = seed * 1103515245u + 12345u;
                    ml.Marks[j] = static_cast<signed char>(30 + (seed >> 16) % 70);
                }
            }
        }
    }
    std::unique_ptr<tsKda> kda;
    std::unique_ptr<tsTeilnehmer[]> tene;
    std::unique_ptr<Erg> erg;
    std::unique_ptr<Tov> tov;
};

// Sums, flags and result types 1..6, then the four single figures, with the judges' placements of each.
void AllResultTypes(benchmark::State& state) {
    FullCompetition c;
    for (auto _ : state) {
        RolCalcUtil::CalcCallResults(c.kda.get(), c.tene.get(), c.erg.get(), c.tov.get(), nullptr);
        for (int figure = 1; figure <= CNT_MARKS_COMP; figure++) {
            CalcPartResult(c.kda.get(), c.tene.get(), c.erg.get(), c.tov.get(), 8, figure);
            benchmark::DoNotOptimize(c.erg->entries[0].place);
        }
    }
}
BENCHMARK(AllResultTypes)->Unit(benchmark::kMillisecond);

// One result type at a time, with the judges' own placements as the result lists compute them.
void OneResultType(benchmark::State& state) {
    FullCompetition c;
    RolCalcUtil::CalcCallResults(c.kda.get(), c.tene.get(), c.erg.get(), c.tov.get(), nullptr);
    const int ergNum = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CalcPartResult(c.kda.get(), c.tene.get(), c.erg.get(), c.tov.get(), ergNum, 1);
        cJudgesPlacement placement;
        placement.calcAllJudgePlacements(c.kda.get(), c.tene.get(), c.erg.get(), ergNum, 1);
        benchmark::DoNotOptimize(placement.placeOfSkaterByJudge(1, 1));
    }
}
BENCHMARK(OneResultType)->DenseRange(1, 6)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
