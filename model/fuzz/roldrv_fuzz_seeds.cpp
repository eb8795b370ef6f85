// Writes a small seed corpus for roldrv_fuzz into the folder given: a new file, a version-3
// competition with competitors and a result, and a version-1 competition.
#include <cstdio>
#include <cstring>
#include <string>

#include "model/file/driver.h"

namespace {

// Shared by both competition() calls, which fill them one after another; the header and competitor
// records are reloaded from each new file before they are changed.
tsToc g_toc;
tsKda g_kda;
tsTeilnehmer g_tene[TMaxTene];
// Not reset between calls: after the v3 call entries[2] stays filled, but the v1 call's AnzGewLf
// of 2 leaves it outside the ranked entries.
Erg g_result;
Tov g_tov;

// Creates a pairs competition and loads it back. It sets the caller's type word and competitor
// count, gives each competitor a name, one valid mark and a skating-order place, and saves. It
// then stores a result for block 2. Returns true only if every call returns 0; with no competitors
// no result block is written.
bool competition(const std::string& file, int16 typeWord, int competitors) {
    toFileInformation fi;
    fi.SetFile(file);
    if (CreateCompetition(file, "Seed championship", "Hall", "Today", "Seed", 1, CK_Pairs, 8) != 0 ||
        LoadCompetition(&fi, &g_toc, &g_kda, g_tene) != 0) {
        return false;
    }
    g_kda.TypeWord = typeWord;
    g_kda.CompetitorCount = static_cast<int16>(competitors);
    g_kda.JudgeCount = 3;
    // competitors must stay within TMaxTene, the size of g_tene and of the result entries.
    for (int i = 0; i < competitors; i++) {
        std::snprintf(g_tene[i].Names[0], sizeof g_tene[i].Names[0], "Skater %d", i + 1);
        g_tene[i].MarkLines[4].Valid = 1;
        g_tene[i].MarkLines[4].Marks[0] = 50;
        g_tene[i].SkaterInfo[0] = u'x';
        g_kda.SkatingOrder[1][i] = static_cast<int16>(i + 1);
    }
    if (SaveCompetition(&fi, &g_toc, &g_kda, g_tene) != 0) {
        return false;
    }
    // Each place equals the competitor number, so the result ranks 1..competitors with no ties.
    g_result.AnzGewLf = static_cast<int16>(competitors);
    g_result.index = 2;
    for (int i = 0; i < competitors; i++) {
        g_result.entries[i].skater = static_cast<int16>(i + 1);
        g_result.entries[i].place = static_cast<int16>(i + 1);
    }
    return competitors == 0 || SaveResultBlock(&fi, &g_toc, 2, &g_result, &g_tov) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // The first file is left as CreateCompetition writes it, with 0 where competition() passes
    // CK_Pairs. && stops at the first failure, so later files are not written.
    const bool ok = CreateCompetition(dir + "/new.rol", "C", "V", "D", "N", 0, 0, 6) == 0 &&
                    competition(dir + "/v3.rol", TYPE_WORD_V3, 3) &&
                    competition(dir + "/v1.rol", TYPE_WORD_V1, 2);
    // Exit 0 only when all three files were written, 1 otherwise, 2 for a wrong argument count.
    return ok ? 0 : 1;
}
