/*
 * Holds one competition that the list tests read through `_Competition` and through the file on
 * disk, so the order of calls matters. The constructor creates and loads the file, overwrites the
 * loaded `tsKda` and competitor records in memory, repairs the skating orders and saves.
 * `skateAndCalculate` must run before any test reads a result, because only it stores marks and
 * calculates. The free helpers read one header or body cell of any table and turn a fixed-point
 * cell into an integer.
 */
#pragma once
// Competitions for the list tests, built and calculated through the model as an operator's marks
// would be: a competition file in a temporary folder, competitors, panel and skating orders, marks
// stored and summed competitor by competitor, then every part's results recalculated and saved.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/competition/competition.h"
#include "model/competition/tests/competition_fixture.h"
#include "model/file/driver.h"
#include "model/text/vocabulary.h"
#include "platform/text/fixedfield.h"
#include "views/data/tabledata.h"

// `figures` counts only when `compulsory` is set; `judges` above nine still sets the judge count,
// but only the first nine judges get a name and nation.
struct CompetitionSetup {
    int kind;
    int method;
    int judges;
    bool compulsory;
    bool shortPart;
    bool longPart;
    int competitors;
    int figures;  // compulsory figures or dances
};

class ListCompetition {
  public:
    // `load` follows the file's creation, so the fields written next overwrite what the file holds
    // in memory until the save at the end of the constructor.
    explicit ListCompetition(const CompetitionSetup& setup) : setup_(setup) {
        InitBuiltInTables();
        path_ = folder_.file("DATA001B.ROL");
        EXPECT_TRUE(createCompetitionFile(path_.c_str(), "Spring Cup", "Arena", "May 2026", "Free Skating", 1,
                                          setup.kind, setup.method));
        comp_.setCompFileName(path_.c_str());
        EXPECT_EQ(comp_.load(), ROLDRV_OK);
        tsKda* kda = this->kda();
        kda->Wettbewerb = static_cast<byte>(setup.kind);
        kda->CalcMethod = static_cast<byte>(setup.method);
        kda->JudgeCount = static_cast<int16>(setup.judges);
        kda->PartFlags[PART_COMPULSORY] = setup.compulsory ? 1 : 0;
        kda->PartFlags[PART_SHORT] = setup.shortPart ? 1 : 0;
        kda->PartFlags[PART_LONG] = setup.longPart ? 1 : 0;
        // No compulsory figures are counted when the competition has no compulsory part, whatever
        // `figures` says.
        kda->CompulsoryCount = static_cast<int16>(setup.compulsory ? setup.figures : 0);
        // The extra item is set only for a dance kind that has both the compulsory and the short
        // part.
        kda->AdditionalCompulsoryItems =
            static_cast<int16>(isDanceKind(kda->Wettbewerb) && setup.compulsory && setup.shortPart ? 1 : 0);
        // Every one of the `CNT_MARKS_COMP` slots gets an id (3, 4, 5, ...) and foot letter, not
        // only the `figures` used.
        for (int f = 0; f < CNT_MARKS_COMP; f++) {
            kda->CompulsoryIds[f] = static_cast<int16>(f + 3);
            kda->FootLetters[f] = 'r';
        }
        for (int p = 0; p < PART_COUNT; p++) {
            // The first field is the part's own flag, 1 or 0, and the second is always 1.
            kda->PartWeights[p] = tsPartWeight{static_cast<int16>(kda->PartFlags[p]), 1};
        }
        writeField(kda->Referee.Name, "Rita Referee");
        writeField(kda->Referee.Nation, "AUT");
        for (int j = 0; j < setup.judges && j < 9; j++) {
            writeField(kda->Judges[j].Name, "Judge " + std::to_string(j + 1));
            writeField(kda->Judges[j].Nation, "NAT" + std::to_string(j + 1));
        }
        // Competitor n sits in slot n - 1, and every competitor is entered in exactly the parts
        // the competition has.
        for (int n = 1; n <= setup.competitors; n++) {
            tsTeilnehmer& tn = competitors()[n - 1];
            writeField(tn.Names[0], "Skater " + std::to_string(n));
            writeField(tn.Nations[0], "N" + std::to_string(n));
            if (!isSingleSkaterKind(kda->Wettbewerb)) {
                writeField(tn.Names[1], "Partner " + std::to_string(n));
                writeField(tn.Nations[1], "P" + std::to_string(n));
            }
            writeField(tn.Club, "CLUB" + std::to_string(n));
            for (int p = 0; p < PART_COUNT; p++) {
                tn.PartFlags[p] = kda->PartFlags[p];
            }
        }
        kda->CompetitorCount = static_cast<int16>(setup.competitors);
        // Every part's order a different permutation of the competitors.
        for (int part = 0; part < PART_COUNT; part++) {
            for (int q = 1; q <= setup.competitors; q++) {
                // The values always fall in 1..competitors but may repeat. With three competitors,
                // part 0 gives (3, 6, 9) % 3 + 1 = 1, 1, 1, while part 1 gives 1, 3, 2.
                kda->SkatingOrder[part][q - 1] =
                    static_cast<int16>((q * (2 * part + 3) + part) % setup.competitors + 1);
            }
        }
        fixPermutations();
        // `list_dump` reads the saved file, not this object, so everything set above must reach
        // the disk here.
        EXPECT_EQ(comp_.save(), ROLDRV_OK);
    }

    // Stores marks for everyone in every part the competition has (competitor `twin` gets the same
    // marks as competitor 1 so that places tie), then recalculates every result.
    void skateAndCalculate(int twin = 0) {
        for (int n = 1; n <= setup_.competitors; n++) {
            // `twin` 0 matches no competitor because n starts at 1, and `twin` 1 changes nothing.
            const int source = n == twin ? 1 : n;
            if (setup_.compulsory) {
                for (int f = 1; f <= setup_.figures; f++) {
                    // Each element gets its own salt: 10·f per figure, 100 and 200 for the short
                    // part's A and B marks, 300 and 400 for the long part's. This keeps the
                    // element marks apart.
                    std::vector<int> m = marks(source, 10 * f);
                    comp_.setFigureMarks(n, f, setup_.judges, m.data());
                }
                // The competitor's compulsory marks are saved once, after all of their figures are
                // set.
                comp_.saveCompulsoryMarks(n);
            }
            if (setup_.shortPart) {
                comp_.setShortMarksA(n, setup_.judges, marks(source, 100).data());
                comp_.setShortMarksB(n, setup_.judges, marks(source, 200).data());
                comp_.saveShortMarks(n);
            }
            if (setup_.longPart) {
                comp_.setLongMarksA(n, setup_.judges, marks(source, 300).data());
                comp_.setLongMarksB(n, setup_.judges, marks(source, 400).data());
                comp_.saveLongMarks(n);
            }
        }
        // The results are calculated only after every competitor's marks are stored, so each
        // calculation sees the whole field.
        if (setup_.compulsory) {
            comp_.calcCompulsoryResults(0);
        }
        if (setup_.shortPart) {
            comp_.calcShortResults(0);
        }
        if (setup_.longPart) {
            comp_.calcLongResults(0);
        }
    }

    _Competition* comp() { return &comp_; }
    tsKda* kda() { return kdaOf(comp_); }
    tsTeilnehmer* competitors() { return competitorsOf(comp_); }
    const std::string& folder() const { return folder_.path(); }
    const std::string& path() const { return path_; }

  private:
    // Marks 30..69 tenths, a different spread per competitor, judge and element.
    std::vector<int> marks(int n, int salt) const {
        std::vector<int> m;
        for (int j = 1; j <= setup_.judges; j++) {
            // The mixing is deterministic, so every run yields the same marks and places. x % 40
            // is 0..39, giving 30..69.
            std::uint32_t x = static_cast<std::uint32_t>(n * 7919 + j * 104729 + salt * 31);
            x ^= x >> 13;
            x *= 0x5bd1e995u;
            x ^= x >> 15;
            m.push_back(30 + static_cast<int>(x % 40));
        }
        return m;
    }

    // The formula above is a permutation only for some counts; make each order one by construction.
    void fixPermutations() {
        tsKda* kda = this->kda();
        for (int part = 0; part < PART_COUNT; part++) {
            // `used` is indexed 1..competitors, which the formula's range guarantees. Taking part
            // 0's 1, 1, 1 as an example, the first 1 is kept, the repeats are dropped and the
            // missing 2 and 3 are appended in ascending order.
            std::vector<bool> used(setup_.competitors + 1, false);
            std::vector<int> order;
            for (int q = 0; q < setup_.competitors; q++) {
                const int s = kda->SkatingOrder[part][q];
                if (!used[s]) {
                    used[s] = true;
                    order.push_back(s);
                }
            }
            for (int s = 1; s <= setup_.competitors; s++) {
                if (!used[s]) {
                    order.push_back(s);
                }
            }
            for (int q = 0; q < setup_.competitors; q++) {
                kda->SkatingOrder[part][q] = static_cast<int16>(order[q]);
            }
        }
    }

    CompetitionSetup setup_;
    TempFolder folder_;
    std::string path_;
    _Competition comp_;
};

// The text of one line of a body cell.
inline std::string cell(const TTblDtaCntainr& table, int column, int row, int line = 0) {
    // `line` 0 is the cell's first line, which is the only one for single-line cells.
    std::string text;
    table.getCellData(text, column, row, line);
    return text;
}

inline std::string header(const TTblDtaCntainr& table, int column) {
    std::string text;
    table.getHeaderData(column, text);
    return text;
}

// A fixed-point cell ("  12.345") as the integer it shows in its smallest unit (12345).
inline int fixedValue(const std::string& text) {
    // Only spaces and points are removed, so a minus sign survives: "-1.50" gives -150. A blank
    // cell gives 0, and other text makes `std::stoi` stop at it or throw.
    std::string digits;
    for (char c : text) {
        if (c != ' ' && c != '.') {
            digits += c;
        }
    }
    return digits.empty() ? 0 : std::stoi(digits);
}
