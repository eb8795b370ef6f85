/*
 * Creates a competition file in a temporary folder and loads it into comp. It then writes the
 * panel, parts, figures, officials and competitors through the loaded header and competitor
 * records, and saves. Only after that are marks entered and calculated. Marks go in per competitor
 * and part through the set and save methods of _Competition, and each part present is calculated
 * once every competitor has been marked in it. Both classes tie a folder's lifetime to the object:
 * SampleCompetition keeps its file there, and InTempFolder also makes the folder the current
 * directory until it is destroyed.
 */
#pragma once
// Competitions for the rich-text tests, built, marked and calculated through the model in a
// competition file of their own, so that every number the documents show comes from the scoring.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "model/competition/competition.h"
#include "model/competition/tests/competition_fixture.h"
#include "model/file/driver.h"
#include "model/text/vocabulary.h"
#include "platform/text/fixedfield.h"

// Each name and nation is written into the slot of the same index, so the vector sizes decide how
// many slots get filled.
struct SampleSkater {
    std::vector<std::string> names;  // Windows-1252
    std::vector<std::string> nations;
    std::string club;
};

// Defaults: a pairs competition under method 7 with five judges, short and long parts and no
// compulsory part.
struct SampleSpec {
    int kind = CK_Pairs;
    int method = 7;
    int judges = 5;
    bool compulsory = false;
    bool shortPart = true;
    bool longPart = true;
    // Number of compulsory figures. Figure f gets id 3 + 5f, so three figures are 3, 8 and 13,
    // each on foot letter 'r'.
    int figures = 0;
    std::vector<SampleSkater> skaters;
};

// Marks in tenths that differ from competitor to competitor and judge to judge, with a few ties.
inline int sampleMark(int n, int judge, int salt) {
    // The remainder lies in 0..40, so marks run from 30 to 70 tenths. For example, competitor 1,
    // judge 1 and salt 5 give 7 + 3 + 55 = 65, and 65 % 41 = 24, so the mark is 54.
    return 30 + (n * 7 + judge * 3 + salt * 11) % 41;
}

class SampleCompetition {
    // Declared before comp, so the folder exists before the competition object is built and is
    // destroyed only after it.
    TempFolder folder_;

  public:
    explicit SampleCompetition(const SampleSpec& spec) {
        const std::string path = folder_.file("DATA001B.ROL");
        EXPECT_TRUE(createCompetitionFile(path.c_str(), "Spring Cup \xB7 2024", "Freiburg",
                                          "5.-7. April 2024", "Senioren K\xFCr", 1, spec.kind, spec.method));
        comp.setCompFileName(path.c_str());
        EXPECT_EQ(comp.load(), ROLDRV_OK);
        // Edits through this pointer change the loaded data; the save further down writes them to
        // the file.
        tsKda* kda = kdaOf(comp);
        kda->JudgeCount = static_cast<int16>(spec.judges);
        kda->PartFlags[PART_COMPULSORY] = spec.compulsory ? 1 : 0;
        kda->PartFlags[PART_SHORT] = spec.shortPart ? 1 : 0;
        kda->PartFlags[PART_LONG] = spec.longPart ? 1 : 0;
        kda->CompulsoryCount = static_cast<int16>(spec.figures);
        for (int f = 0; f < spec.figures; ++f) {
            kda->CompulsoryIds[f] = static_cast<int16>(3 + f * 5);
            kda->FootLetters[f] = 'r';
        }
        // Each part's weight takes the part's flag as its first value and 1 as its second, so a
        // part left out gets 0.
        for (int p = 0; p < PART_COUNT; p++) {
            kda->PartWeights[p] = tsPartWeight{static_cast<int16>(kda->PartFlags[p]), 1};
        }
        kda->Options[0] = 1;  // association column
        writeField(kda->Referee.Name, "Hilde M\xFCller");
        writeField(kda->Referee.Nation, "GER     ");
        writeField(kda->AssistantReferee.Name,
                   "Jos\xE9 {P} Pe\xF1"
                   "a");
        writeField(kda->AssistantReferee.Nation, "ESP");
        for (int j = 1; j <= spec.judges; ++j) {
            writeField(kda->Judges[j - 1].Name, "Judge \\" + std::to_string(j) + " \x80");
            writeField(kda->Judges[j - 1].Nation, j % 2 ? "ITALIA" : "FRA");
        }
        // With a panel smaller than the judge slots, the last slot still gets a name of its own. A
        // full panel keeps the last judge's name there.
        if (spec.judges < _COUNT_MAX_MARK_) {
            writeField(kda->Judges[_COUNT_MAX_MARK_ - 1].Name, "Rechner");
        }
        const int count = static_cast<int>(spec.skaters.size());
        for (int n = 1; n <= count; ++n) {
            const SampleSkater& s = spec.skaters[n - 1];
            // Competitor numbers start at 1 and map to array entry n - 1.
            tsTeilnehmer& tn = competitorsOf(comp)[n - 1];
            for (size_t k = 0; k < s.names.size(); ++k) {
                writeField(tn.Names[k], s.names[k]);
            }
            for (size_t k = 0; k < s.nations.size(); ++k) {
                writeField(tn.Nations[k], s.nations[k]);
            }
            writeField(tn.Club, s.club);
            for (int p = 0; p < PART_COUNT; p++) {
                tn.PartFlags[p] = kda->PartFlags[p];
                // Reversed orders, so that order position and competitor number differ.
                if (kda->PartFlags[p]) {
                    // With three competitors, positions 1, 2 and 3 hold competitors 3, 2 and 1.
                    kda->SkatingOrder[p][n - 1] = static_cast<int16>(count + 1 - n);
                }
            }
        }
        kda->CompetitorCount = static_cast<int16>(count);
        EXPECT_EQ(comp.save(), ROLDRV_OK);
        // Marks are entered only after the header and the competitors have been saved.
        mark(spec, count);
    }

    _Competition comp;

  private:
    void mark(const SampleSpec& spec, int count) {
        // Two mark sets per judge. b uses the next salt, so it differs from a; figures use only a.
        std::vector<int> a(spec.judges);
        std::vector<int> b(spec.judges);
        auto fill = [&](int n, int salt) {
            for (int j = 0; j < spec.judges; ++j) {
                a[j] = sampleMark(n, j + 1, salt);
                b[j] = sampleMark(n, j + 1, salt + 1);
            }
        };
        // Salts: figure f uses f, the short part 5 and the long part 7.
        for (int n = 1; n <= count; ++n) {
            // The compulsory flag is part of the loop condition, so figures given without it get
            // no marks.
            for (int f = 1; f <= spec.figures && spec.compulsory; ++f) {
                fill(n, f);
                comp.setFigureMarks(n, f, spec.judges, a.data());
                comp.saveCompulsoryMarks(n);
            }
            if (spec.shortPart) {
                fill(n, 5);
                comp.setShortMarksA(n, spec.judges, a.data());
                comp.setShortMarksB(n, spec.judges, b.data());
                comp.saveShortMarks(n);
            }
            if (spec.longPart) {
                fill(n, 7);
                comp.setLongMarksA(n, spec.judges, a.data());
                comp.setLongMarksB(n, spec.judges, b.data());
                comp.saveLongMarks(n);
            }
        }
        // Each part is calculated only after every competitor has been marked in it.
        if (spec.compulsory) {
            comp.calcCompulsoryResults(0);
        }
        if (spec.shortPart) {
            comp.calcShortResults(0);
        }
        if (spec.longPart) {
            comp.calcLongResults(0);
        }
    }
};

// Runs the test in a folder of its own, since the writers put roller.rtf into the current folder.
class InTempFolder {
  public:
    // previous_ is read before the body changes the directory.
    InTempFolder() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.path());
    }
    // The directory is restored in the destructor body, which runs before folder_ is destroyed, so
    // the process has left the folder by then.
    ~InTempFolder() { std::filesystem::current_path(previous_); }
    std::string file(const std::string& name) const { return folder_.file(name); }

  private:
    TempFolder folder_;
    std::filesystem::path previous_;
};
