// Skating-order and result-type queries, titles and event ids of a competition.
#include <cassert>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "model/competition/competition.h"
#include "model/draw/orderutil.h"
#include "model/records/headerfacts.h"
#include "model/scoring/calcutil.h"
#include "platform/text/fixedfield.h"

namespace {

// prefix + "- " + the competition name (at most the header's 40 characters) into a cleared buffer.
void makeTitle(const char* prefix, const char* compName, char* psz, size_t size) {
    assert(psz != NULL);
    // The whole buffer is zeroed first, so every byte after the copied title is a terminator.
    std::memset(psz, 0, size);
    std::string title = std::string(prefix) + "- ";
    // readField reads the name as a fixed field of KDA_TEXT_LEN characters and appends it after
    // the prefix and "- ".
    title += readField(compName, KDA_TEXT_LEN);
    copyTerminated(psz, size, title);
}

}  // namespace

void _Competition::getSkatingOrderPosition(int iPart, int iSkater, int* piPosition) const {
    const int cntSkater = pKDA_->CompetitorCount;
    assert(iSkater > 0 && cntSkater);
    assert(iPart >= 0 && iPart < 3);
    if (piPosition == nullptr) {
        return;
    }
    *piPosition = 0;
    // Positions are 1-based and the search covers only boundedCompetitorCount places. A skater
    // found at index 2 of the part's order gets position 3, and one not found keeps position 0.
    const int places = boundedCompetitorCount(pKDA_);
    for (int q = 0; q < places; ++q) {
        if (pKDA_->SkatingOrder[iPart][q] == iSkater) {
            *piPosition = q + 1;
            return;
        }
    }
}

bool _Competition::hasSkatingOrder() const {
    for (int part = 0; part < PART_COUNT; ++part) {
        // A part counts only when its flag is set and at least one skater stands in its order.
        if (pKDA_->PartFlags[part] != 0 && CountSkatersInOrder(pKDA_, part) > 0) {
            return true;
        }
    }
    return false;
}

bool _Competition::hasSegmentSkatingOrder(int iSegment) const {
    // Segments 0 to 2 are the valid ones, and any number of 3 or more throws.
    if (iSegment >= 3) {
        throw std::invalid_argument("No valid segment number given");
    }
    return CountSkatersInOrder(pKDA_, iSegment) > 0;
}

bool _Competition::hasResultType(int iType) const {
    return kdaHasResultType(pKDA_, iType);
}

// The part is ignored, so every result title is "Result - " followed by the competition name.
void _Competition::getResultTitle(char* psz, size_t size, int /*iPart*/) const {
    makeTitle("Result ", compName_, psz, size);
}

void _Competition::getCeremonyTitle(char* psz, size_t size, int /*iResultType*/) const {
    makeTitle("Awards Ceremony ", compName_, psz, size);
}

void _Competition::getCompetitionId(int* piCompetitionId) const {
    assert(piCompetitionId != NULL);
    *piCompetitionId = pKDA_->CompetitionId;
}

void _Competition::getEventId(char* pszEventId, size_t size, int iSegment) const {
    assert(pszEventId != NULL);
    // Seven bytes hold a three-digit competition id, for example "E123S1" and its terminator.
    assert(size > 6);
    int id = 0;
    // The event id is built from the header's CompetitionId.
    getCompetitionId(&id);
    formatEventId(pszEventId, size, id, iSegment);
}

void formatEventId(char* psz, size_t size, int event, int segment) {
    if (psz != nullptr && size > 0) {
        // The event gets at least two digits and the segment at least one: competition 7, segment
        // 2 gives "E07S2". snprintf cuts anything longer to size - 1 characters.
        std::snprintf(psz, size, "E%02dS%01d", event, segment);
    }
}
