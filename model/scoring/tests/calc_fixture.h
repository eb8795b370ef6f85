/*
 * Holds a small competition in plain records for the scoring tests. The constructor fills the
 * competition record, add() numbers each new competitor from 1, and the set methods store valid
 * mark lines for one competitor. result() then recalculates every sum and computes one result type
 * into the owned result and victories records. competitor(n) maps the 1-based number onto the
 * array by n - 1, so a competitor should be added before its marks are set.
 */
#pragma once
// A small competition held in the plain records, for the scoring tests: marks in, results out.
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>

#include "model/scoring/calc.h"
#include "model/scoring/calcutil.h"

// (A, B) marks of one judge, in tenths.
using AB = std::pair<int, int>;

class CalcCompetition {
  public:
    CalcCompetition(int kind, int method, int judges, bool compulsory, bool shortPart, bool longPart)
        : kda(new tsKda()), tene(new tsTeilnehmer[TMaxTene]()), erg(new Erg()), tov(new Tov()) {
        kda->Wettbewerb = static_cast<byte>(kind);
        kda->CalcMethod = static_cast<byte>(method);
        kda->JudgeCount = static_cast<int16>(judges);
        kda->PartFlags[PART_COMPULSORY] = compulsory ? 1 : 0;
        kda->PartFlags[PART_SHORT] = shortPart ? 1 : 0;
        kda->PartFlags[PART_LONG] = longPart ? 1 : 0;
        for (int p = 0; p < PART_COUNT; p++) {
            // Each part that is present weighs 1/1 and each absent part 0/1 until setWeight
            // replaces it.
            kda->PartWeights[p] = tsPartWeight{static_cast<int16>(kda->PartFlags[p] ? 1 : 0), 1};
        }
    }

    // Adds a competitor without marks; returns its number.
    int add() { return ++kda->CompetitorCount; }

    void setShort(int n, std::initializer_list<AB> marks) { setProgramme(n, 4, marks); }
    void setLong(int n, std::initializer_list<AB> marks) { setProgramme(n, 6, marks); }
    void setFigure(int n, int figure, std::initializer_list<int> marks) {
        tsMarkLine line = markLine();
        int j = 0;
        for (int m : marks) {
            // One mark per judge in list order; judges beyond the list keep what clearMarkLine
            // left.
            line.Marks[j++] = static_cast<signed char>(m);
        }
        setFigureMarkLine(competitor(n), figure, &line);
    }
    void setWeight(int part, int numerator, int denominator) {
        kda->PartWeights[part] = tsPartWeight{static_cast<int16>(numerator), static_cast<int16>(denominator)};
    }
    tsTeilnehmer* competitor(int n) { return &tene[n - 1]; }

    // Brings every sum and valid flag up to date, as storing marks does.
    void sum() {
        if (kda->PartFlags[PART_COMPULSORY]) {
            RolCalcUtil::MakePflichtFlagGueltig(kda.get(), tene.get());
        }
        for (int i = 1; i <= calcCompetitorCount(kda.get()); i++) {
            // The part sums take the 0-based index, while the combination sum on the next lines
            // but one takes the 1-based number.
            RolCalcUtil::CalcSummenPflicht(kda.get(), tene.get(), i - 1);
            RolCalcUtil::CalcSummenKurzkuer(kda.get(), tene.get(), i - 1);
            RolCalcUtil::CalcSummenKuer(kda.get(), tene.get(), i - 1);
            RolCalcUtil::CalcSummenKombi(kda.get(), tene.get(), i);
        }
        // Runs once, after every competitor's part and combination sums are in place.
        RolCalcUtil::MakeKombiFlagGueltig(kda.get(), tene.get());
    }

    // Sums, then the result of one result type into erg and tov.
    const Erg& result(int ergNum, int figure = 0) {
        // Summing first makes marks set since the last call count.
        sum();
        CalcPartResult(kda.get(), tene.get(), erg.get(), tov.get(), ergNum, figure);
        return *erg;
    }
    // Points of i against j in the victories table.
    int victories(int i, int j) const { return tovCell(tov.get(), i, j); }

    std::unique_ptr<tsKda> kda;
    std::unique_ptr<tsTeilnehmer[]> tene;
    std::unique_ptr<Erg> erg;
    std::unique_ptr<Tov> tov;

  private:
    static tsMarkLine markLine() {
        tsMarkLine line;
        clearMarkLine(&line);
        // Lines built here are always marked valid.
        line.Valid = 1;
        return line;
    }
    void setProgramme(int n, int lineA, std::initializer_list<AB> marks) {
        tsMarkLine a = markLine();
        tsMarkLine b = markLine();
        int j = 0;
        for (const AB& m : marks) {
            a.Marks[j] = static_cast<signed char>(m.first);
            b.Marks[j] = static_cast<signed char>(m.second);
            j++;
        }
        setMarkLine(competitor(n), lineA, &a);
        setMarkLine(competitor(n), lineA + 1, &b);
    }
};
