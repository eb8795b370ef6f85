/*
 * Builds a sample competition file for tests. It creates the file, loads it back as a
 * _Competition, fills the header and six competitor records for the short part, and saves them.
 * Only after that save are each skater's two mark sets stored and saved under the competition's
 * lock, and the short-part results computed once at the end. A failure to create, load or save
 * throws std::runtime_error naming the path.
 */
#include "link/dataserver/tests/samplechampionship.h"

#include <stdexcept>

#include "model/competition/competition.h"
#include "model/file/driver.h"
#include "platform/text/fixedfield.h"

namespace {

// One sample row: the name and nation go into the competitor's fixed fields, and a and b become
// its short-part A and B marks.
struct SampleSkater {
    const char* name;
    const char* nation;
    int a[5];  // marks in tenths, judges 1..5
    int b[5];
};

// A name with a Windows-1252 letter, so that the bytes reach the scoreboard as they are stored.
const SampleSkater kSkaters[] = {
    {"Anna Brandt", "GER", {52, 53, 51, 54, 52}, {55, 54, 56, 55, 53}},
    {"Chlo\xe9 Martin", "FRA", {58, 57, 59, 58, 57}, {57, 58, 58, 59, 58}},
    {"Giulia Rossi", "ITA", {56, 55, 57, 56, 56}, {56, 57, 55, 56, 57}},
    {"Lucia Moreno", "ESP", {49, 50, 48, 51, 50}, {50, 51, 49, 50, 52}},
    {"Mia Keller", "SUI", {54, 54, 55, 53, 54}, {53, 52, 54, 54, 53}},
    {"Sara Lind", "SWE", {47, 46, 48, 47, 45}, {48, 47, 46, 49, 47}},
};
// Serves both as the header's judge count and as the number of marks passed per set, so it must
// equal the length of a and b.
constexpr int kJudges = 5;

}  // namespace

void writeSampleCompetition(const std::string& folder, const std::string& fileName) {
    const std::string path = folder + "/" + fileName;
    if (!createCompetitionFile(path.c_str(), "Sample Cup", "Rink", "Today", "Free Skating Ladies", 1,
                               CK_Single, 6)) {
        throw std::runtime_error("Can't write the sample competition " + path);
    }
    _Competition comp;
    comp.setCompFileName(path.c_str());
    tsKda* kda = nullptr;
    tsTeilnehmer* tene = nullptr;
    if (comp.load() != ROLDRV_OK) {
        throw std::runtime_error("Can't read the sample competition back " + path);
    }
    comp.getKDA(&kda);
    comp.getCompetitorList(&tene);
    kda->JudgeCount = kJudges;
    kda->CompetitionId = 3;
    kda->PartFlags[PART_SHORT] = 1;
    kda->PartWeights[PART_SHORT] = tsPartWeight{1, 1};
    int n = 0;
    for (const SampleSkater& skater : kSkaters) {
        // Row n (0-based) becomes competitor n + 1 and fills order slot 5 - n, so with six skaters
        // position 1 holds competitor 6 and position 6 holds competitor 1.
        tsTeilnehmer& tn = tene[n];
        writeField(tn.Names[0], skater.name);
        writeField(tn.Nations[0], skater.nation);
        tn.PartFlags[PART_SHORT] = 1;
        // The skating order is the list from the last to the first.
        kda->SkatingOrder[PART_SHORT][std::size(kSkaters) - 1 - static_cast<size_t>(n)] =
            static_cast<int16>(n + 1);
        n++;
    }
    kda->CompetitorCount = static_cast<int16>(n);
    if (comp.save() != ROLDRV_OK) {
        throw std::runtime_error("Can't write the sample competition " + path);
    }
    // Competitor numbers are 1-based, so competitor s takes row s - 1 of kSkaters.
    for (int s = 1; s <= n; s++) {
        _Competition::CriticalSection lock(&comp);
        comp.setShortMarksA(s, kJudges, kSkaters[s - 1].a);
        comp.setShortMarksB(s, kJudges, kSkaters[s - 1].b);
        comp.saveShortMarks(s);
    }
    comp.calcShortResults(0);
}
