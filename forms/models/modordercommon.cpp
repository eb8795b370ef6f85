/*
 * Implements the helpers the order models share: the assertion handler, copying records and
 * display texts out of the competition, the ranked list from a stored result, and edits of a table
 * of start positions. The table functions take the competitor count and read or write only the
 * first cntSkater positions. savePositions is the exception on writing: it also clears the rest of
 * the stored table. startNumber is the exception on reading: it scans the whole array. canEnter
 * and enter are meant to run as a pair, first the check, then the move.
 */
#include "forms/models/modordercommon.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/records/headerfacts.h"
#include "platform/sys/debug.h"
#include "platform/sys/fatal.h"
#include "platform/text/fixedfield.h"

void rolModAssertFailed(const char* condition, const char* file, int line) {
    // Ends the program with exit code 1; the message names the failed condition, its file and its
    // line.
    FatalExitf(1, "Assertion failed: %s, file %s, line %d\n", condition, file, line);
}

namespace rolorder {

SourceRecords openSource(OrderSource* pComp) {
    ROLMOD_ASSERT(pComp != NULL);
    tsKda* pKda = pComp->getKDA();
    tsTeilnehmer* pTene = pComp->getCompetitorList();
    ROLMOD_ASSERT(pKda != NULL);
    ROLMOD_ASSERT(pTene != NULL);
    return {pKda, pTene};
}

int competitorCount(const tsKda* pKda) {
    return boundedCompetitorCount(pKda);
}

void makeDisplayName(const tsTeilnehmer* pTene, bool withPartner, char (&name)[ORDER_NAME_LEN]) {
    std::string text = readField(pTene->Names[0]);
    if (withPartner) {
        text += " / ";
        text += readField(pTene->Names[1]);
    }
    std::memset(name, 0, sizeof name);
    copyTerminated(name, text);  // at most 83 characters
}

void copyCode(char (&out)[NATION_LEN], const char (&code)[NATION_LEN], size_t maxChars) {
    std::string text = readField(code);
    if (text.size() > maxChars) {
        text.resize(maxChars);
    }
    writeField(out, text);
}

void copyOut(char* out, size_t size, const char* field, size_t width) {
    std::memset(out, 0, size);
    copyTerminated(out, size, readField(field, width));
}

std::vector<int> rankedCompetitors(const Erg& result, int cntSkater) {
    std::vector<int> list;
    if (result.index == 0) {  // a result type never stored reads as a cleared record
        return list;
    }
    // Ranked entries come first, then appended ones; the total is clamped to 0..TMaxTene so that
    // the loop never reads beyond the entries array.
    int entries = result.AnzGewLf + result.cntAppended;
    entries = entries < 0 ? 0 : (entries > TMaxTene ? TMaxTene : entries);
    // Indexed by competitor number, so it has cntSkater + 1 slots and slot 0 is unused.
    std::vector<bool> seen(static_cast<size_t>(cntSkater) + 1, false);
    for (int e = 0; e < entries; ++e) {
        const int skater = result.entries[e].skater;
        // Example: with cntSkater 4 and stored skaters 2, 5, 2, 1, the list is 2, 1, because 5 is
        // out of range and the second 2 is a repeat.
        if (skater < 1 || skater > cntSkater || seen[static_cast<size_t>(skater)]) {
            DebugPrintf("rankedCompetitors: result %d entry %d names skater %d, skipped\n", result.index,
                        e + 1, skater);
            continue;
        }
        seen[static_cast<size_t>(skater)] = true;
        list.push_back(skater);
    }
    return list;
}

void loadPositions(int (&skord)[TMaxTene], const tsKda* pKda, Segment segment, int cntSkater) {
    for (int p = 0; p < cntSkater; ++p) {
        const int comp = pKda->SkatingOrder[segment][p];
        // A stored number outside 1..cntSkater loads as an empty position.
        skord[p] = comp >= 1 && comp <= cntSkater ? comp : 0;
    }
}

void savePositions(const int (&skord)[TMaxTene], tsKda* pKda, Segment segment, int cntSkater) {
    // All TMaxTene entries are written, so positions left over from a larger field do not survive.
    for (int p = 0; p < TMaxTene; ++p) {
        pKda->SkatingOrder[segment][p] = static_cast<int16>(p < cntSkater ? skord[p] : 0);
    }
}

int startNumber(const int (&skord)[TMaxTene], int iComp) {
    for (int p = 0; p < TMaxTene; ++p) {
        if (skord[p] == iComp) {
            return p + 1;
        }
    }
    return 0;
}

bool canEnter(const int (&skord)[TMaxTene], int cntSkater, int iComp, int iNumber, int* pHolder) {
    // Cleared first, so the caller reads 0 whenever the entry is allowed.
    if (pHolder != nullptr) {
        *pHolder = 0;
    }
    if (iNumber < 0) {
        return false;
    }
    if (iNumber == 0 || iNumber > cntSkater) {
        return true;
    }
    const int holder = skord[iNumber - 1];
    // A competitor re-entering the position he already holds is allowed.
    if (holder == 0 || holder == iComp) {
        return true;
    }
    if (pHolder != nullptr) {
        *pHolder = holder;
    }
    return false;
}

void enter(int (&skord)[TMaxTene], int cntSkater, int iComp, int iNumber, const char* pszName) {
    const char* name = pszName != nullptr ? pszName : "";
    for (int p = 0; p < cntSkater; ++p) {
        // Only the first old position is cleared, since the loop stops there.
        if (skord[p] == iComp) {
            DebugPrintf("cModOrder:CNLEnter: Skater %d %s has old start number %d! Resetting it!\n", iComp,
                        name, p + 1);
            skord[p] = 0;
            break;
        }
    }
    if (iNumber >= 1 && iNumber <= cntSkater) {
        DebugPrintf("cModOrder:CNLEnter: Set number %d for skater %i %s\n", iNumber, iComp, name);
        skord[iNumber - 1] = iComp;
    }
}

bool isComplete(const int (&skord)[TMaxTene], int cntSkater) {
    int filled = 0;
    for (int p = 0; p < cntSkater; ++p) {
        if (skord[p] != 0) {
            ++filled;
        }
    }
    // At least one position must be filled, and the filled ones must be the first ones. Example
    // with cntSkater 5: 3 1 2 0 0 is complete, but 3 1 0 2 0 is not, since its 3 filled positions
    // are not 1..3.
    bool complete = filled >= 1;
    for (int p = filled; complete && p < cntSkater; ++p) {
        complete = skord[p] == 0;
    }
    DebugPrintf("tNumCollectIsComplete %s\n", complete ? "true" : "false");
    return complete;
}

}  // namespace rolorder
