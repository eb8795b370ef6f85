/*
 * Implements cEventRec's out-of-line members: copying two of its texts into fixed-size UTF-16
 * buffers, finding the competition it is bound to by list id, and loading and copying the result
 * buffer, which is touched only under resultMutex_.
 */
#include "link/model/eventrec.h"

#include <algorithm>
#include <cstring>

#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"

namespace {

// Zeroes every whole unit of the buffer, then copies at most one unit fewer, so a terminator
// always stays: 10 bytes give 5 units and take "abcd" of "abcdef"; with 9 bytes only 4 units are
// cleared.
void copyUnits(const std::u16string& text, char16_t* buffer, size_t sizeBytes) {
    if (buffer == nullptr) {
        return;
    }
    const size_t units = sizeBytes / sizeof(char16_t);
    std::memset(buffer, 0, units * sizeof(char16_t));
    if (units == 0) {
        return;
    }
    const size_t n = std::min(text.size(), units - 1);
    std::copy_n(text.data(), n, buffer);
}

}  // namespace

void cEventRec::copyCompetitionName(char16_t* buffer, size_t sizeBytes) const {
    copyUnits(competitionName_, buffer, sizeBytes);
}

void cEventRec::copyCompetitionDataFile(char16_t* buffer, size_t sizeBytes) const {
    copyUnits(competitionDataFile_, buffer, sizeBytes);
}

void cEventRec::getCompetition(_Competition** competition) const {
    if (competition == nullptr) {
        return;
    }
    // The championship's list is searched under its own lock (inside the call); list id 0 is never
    // given to a competition, so an unbound record finds none.
    getChampionship()->getCompetitionByListId(competition, competitionListId_);
    if (*competition == nullptr) {
        DebugPrintf("cEventRec::getCompetition pComp==NULL!!!\n");
    }
}

void cEventRec::loadResult(_Competition* competition, int iType) {
    _Competition::CriticalSection lock(competition);
    // Taken after the competition's lock; loadResult writes straight into result_, so
    // getResultBuffer never copies a half-loaded block.
    std::lock_guard<std::mutex> guard(resultMutex_);
    competition->loadResult(iType, &result_, nullptr);
}

Erg cEventRec::getResultBuffer() const {
    std::lock_guard<std::mutex> guard(resultMutex_);
    return result_;
}
