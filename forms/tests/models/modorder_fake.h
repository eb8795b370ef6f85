#pragma once
// A competition in memory for the skating-order models: a header, up to 96 competitors and the
// stored results by type, with the result types the model asked for.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "forms/models/modordersource.h"
#include "platform/text/fixedfield.h"

class FakeOrderSource : public OrderSource {
  public:
    FakeOrderSource(int kind, bool compulsory, bool shortPart, bool longPart) : tene(TMaxTene) {
        std::memset(&kda, 0, sizeof kda);
        std::memset(tene.data(), 0, tene.size() * sizeof(tsTeilnehmer));
        kda.Wettbewerb = static_cast<byte>(kind);
        kda.PartFlags[PART_COMPULSORY] = compulsory ? 1 : 0;
        kda.PartFlags[PART_SHORT] = shortPart ? 1 : 0;
        kda.PartFlags[PART_LONG] = longPart ? 1 : 0;
    }

    tsKda* getKDA() override { return &kda; }
    tsTeilnehmer* getCompetitorList() override { return tene.data(); }
    void loadResult(int resultType, Erg* pErg) override {
        asked.push_back(resultType);
        const auto it = results.find(resultType);
        if (it == results.end()) {
            std::memset(pErg, 0, sizeof *pErg);
        } else {
            *pErg = it->second;
        }
    }

    // Returns the competitor's 1-based index.
    int add(const std::string& name, const std::string& nation = "", const std::string& club = "",
            const std::string& partner = "") {
        tsTeilnehmer& t = tene[static_cast<size_t>(kda.CompetitorCount)];
        writeField(t.Names[0], name);
        writeField(t.Names[1], partner);
        writeField(t.Nations[0], nation);
        writeField(t.Club, club);
        return ++kda.CompetitorCount;
    }
    tsTeilnehmer& competitor(int i) { return tene[static_cast<size_t>(i - 1)]; }

    // Stores a result of the type: the ranked competitors, then the appended ones.
    void storeResult(int type, const std::vector<int>& ranked, const std::vector<int>& appended = {}) {
        Erg erg;
        std::memset(&erg, 0, sizeof erg);
        erg.sorted = 1;
        erg.index = static_cast<int16>(type);
        erg.AnzGewLf = static_cast<int16>(ranked.size());
        erg.cntAppended = static_cast<int16>(appended.size());
        int e = 0;
        for (int skater : ranked) {
            erg.entries[e].skater = static_cast<int16>(skater);
            erg.entries[e].place = static_cast<int16>(e + 1);
            ++e;
        }
        for (int skater : appended) {
            erg.entries[e++].skater = static_cast<int16>(skater);
        }
        results[type] = erg;
    }

    std::vector<int> order(int part) const {  // positions 1..96 of the part's table
        return std::vector<int>(kda.SkatingOrder[part - 1], kda.SkatingOrder[part - 1] + TMaxTene);
    }

    tsKda kda;
    std::vector<tsTeilnehmer> tene;
    std::map<int, Erg> results;
    std::vector<int> asked;
};

// A table of 96 positions holding the given competitors at positions 1..n.
inline std::vector<int> positions(const std::vector<int>& first) {
    std::vector<int> table(first);
    table.resize(TMaxTene, 0);
    return table;
}
