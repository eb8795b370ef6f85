#include "app/competitionedits.h"

#include <algorithm>
#include <cstring>

#include "model/draw/orderutil.h"
#include "model/scoring/calcutil.h"

void SortCompetitorsByNation(const tsKda* pKda, tsTeilnehmer* pTene) {
    const int count = calcCompetitorCount(pKda);
    // strncmp compares as unsigned char and stops at the terminator, so the bytes behind a shorter
    // code and anything past the 8-byte field never count.
    std::stable_sort(pTene, pTene + count, [](const tsTeilnehmer& a, const tsTeilnehmer& b) {
        return std::strncmp(a.Nations[0], b.Nations[0], NATION_LEN) < 0;
    });
}

void TransferSkatingOrderToPartFlags(const tsKda* pKda, tsTeilnehmer* pTene) {
    const int count = calcCompetitorCount(pKda);
    for (Segment segment : {PART_COMPULSORY, PART_SHORT, PART_LONG}) {
        if (pKda->PartFlags[segment] == 0) {
            continue;
        }
        // Up to the last filled place, not the number of filled places: a gap in the order must not
        // drop the skaters after it.
        const int last = HighestFilledPosition(pKda, segment);
        for (int position = 1; position <= last; ++position) {
            const int skater = pKda->SkatingOrder[segment][position - 1];
            if (skater >= 1 && skater <= count) {
                pTene[skater - 1].PartFlags[segment] = 1;
            }
        }
    }
}

std::string JoinFolderAndFile(const std::string& folder, const std::string& fileName) {
    if (folder.empty() || folder.back() == '/') {
        return folder + fileName;
    }
    return folder + "/" + fileName;
}

std::string SafeFileNamePart(const std::string& text) {
    std::string name;
    for (const char c : text) {
        name += (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
    }
    const size_t first = name.find_first_not_of(". ");
    return first == std::string::npos ? std::string() : name.substr(first);
}
