/*
 * Answers, from the header and competitor records, whether the manual order, the group draw and
 * the whole-competition draw may be offered. The group draw first requires everything the manual
 * order does and then adds its own checks, and all three checks read part presence from the
 * header's PartFlags.
 */
#include "forms/models/skatingorder_rules.h"

#include <optional>

#include "forms/models/modordercommon.h"
#include "model/records/kinds.h"

namespace {

bool partPresent(const tsKda* pKda, Segment segment) {
    return pKda->PartFlags[segment] != 0;
}

// Only these three segments are counted; a part number that segmentOfNumber does not map makes
// both per-part checks false.
constexpr Segment kSegments[] = {PART_COMPULSORY, PART_SHORT, PART_LONG};

}  // namespace

bool canOrderPartManually(const tsKda* pKda, int partNum) {
    ROLMOD_ASSERT(pKda != NULL);
    const std::optional<Segment> segment = segmentOfNumber(partNum);
    return segment && partPresent(pKda, *segment) && rolorder::competitorCount(pKda) > 0;
}

bool canDrawPartByGroups(const tsKda* pKda, const tsTeilnehmer* pTene, int partNum) {
    ROLMOD_ASSERT(pKda != NULL);
    ROLMOD_ASSERT(pTene != NULL);
    if (!canOrderPartManually(pKda, partNum)) {
        return false;
    }
    int present = 0;
    for (Segment segment : kSegments) {
        present += partPresent(pKda, segment) ? 1 : 0;
    }
    // With a single present part there is no earlier ranking for the draw to follow.
    if (present < 2) {
        return false;
    }
    const bool compulsoryAndLongOnly =
        present == 2 && partPresent(pKda, PART_COMPULSORY) && partPresent(pKda, PART_LONG);
    if (entersPartsByCompetitor(pKda->Wettbewerb) && compulsoryAndLongOnly) {
        // Each competitor's own flags are checked: the short or the long part counts as free
        // skating, and entry for exactly one of compulsory and free blocks the draw.
        for (int i = 0; i < rolorder::competitorCount(pKda); ++i) {
            const bool compulsory = pTene[i].PartFlags[PART_COMPULSORY] != 0;
            const bool freeSkating =
                pTene[i].PartFlags[PART_SHORT] != 0 || pTene[i].PartFlags[PART_LONG] != 0;
            if (compulsory != freeSkating) {
                return false;
            }
        }
    }
    return true;
}

bool canDrawWholeCompetition(const tsKda* pKda) {
    ROLMOD_ASSERT(pKda != NULL);
    for (Segment segment : kSegments) {
        if (partPresent(pKda, segment)) {
            return true;
        }
    }
    return false;
}
