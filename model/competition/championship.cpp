/*
 * Implements the one championship: the home folder and the file to switch to or load are kept in
 * fixed buffers, the loaded competitions in a list of owned records, the current competition by
 * its list id rather than its index, and the pending remote marks event. Every list and event
 * operation holds the recursive lock, so haveRemoteMarksEvent can call isCompetitionValid while
 * already holding it. The view options are atomics and take no lock.
 */
#include "model/competition/championship.h"

#include <strings.h>

#include <atomic>
#include <cassert>
#include <cstring>

#include "model/competition/competition.h"
#include "model/file/driver.h"
#include "model/records/rulesets.h"
#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Atomics, so any thread may read or set an option without the championship's lock; each starts 0.
std::atomic<byte> longClubNames{0};
std::atomic<byte> displaySkatingOrderOnCompetitorReport{0};
std::atomic<byte> displayTechnicalDetailsOnCompetitorReport{0};
std::atomic<byte> enableRemoteDataInterface{0};

// Copies a held text into a caller's cleared buffer, or throws the caller's text when it does not fit.
void copyOrThrow(const char* text, char* buffer, int size, const char* tooSmall) {
    // The buffer is cleared before the length check, so after a throw the caller holds an empty
    // string. A text as long as the buffer throws, since the terminator needs a place: size 8 with
    // an 8-character text throws, and size 0 throws even for an empty text. What is thrown is a
    // const char*.
    assert(size >= 0);
    std::memset(buffer, 0, static_cast<size_t>(size));
    const size_t length = std::strlen(text);
    if (length >= static_cast<size_t>(size)) {
        throw tooSmall;
    }
    std::memcpy(buffer, text, length);
}

// strcasecmp makes "data001b.rol" match "DATA001B.ROL".
bool sameFileName(_Competition* pComp, const char* pszFileName) {
    char name[_Competition::kNameSize] = {};
    pComp->getCompFileName(name, sizeof name);
    return strcasecmp(name, pszFileName) == 0;
}

}  // namespace

_Championship* getChampionship() {
    // A function-local static, built on the first call; C++ makes that first construction
    // thread-safe.
    static _Championship championship;
    return &championship;
}

_Championship::_Championship() = default;

// Nothing is saved at exit; the competitions still listed are only freed.
_Championship::~_Championship() = default;

// ---- Home folder ------------------------------------------------------------------------------------

void _Championship::setChampHome(const char* pszHome) {
    assert(pszHome != NULL);
    copyTerminated(home_, pszHome);
}

void _Championship::getChampHome(char* pszHome, int size) const {
    assert(pszHome != NULL);
    assert(size >= 0);
    copyOrThrow(home_, pszHome, size, "getChampHome: pszHome too small");
}

void _Championship::setCompToSwitchOrLoad(const char* pszFileName) {
    assert(pszFileName != NULL);
    copyTerminated(compToSwitchOrLoad_, pszFileName);
}

void _Championship::getCompToSwitchOrLoad(char* pszFileName, int size) const {
    assert(pszFileName != NULL);
    assert(size >= 0);
    copyOrThrow(compToSwitchOrLoad_, pszFileName, size, "getCompToSwitchOrLoad: pszFileName too small");
}

// ---- Competition list -------------------------------------------------------------------------------

int _Championship::loadCompetition(const char* pszFileName, byte* pbLoaded) {
    // The list id is taken before loading, so a refused file still uses one up: ids stay unique
    // but are not contiguous.
    Guard guard(lock_);
    if (pbLoaded != nullptr) {
        *pbLoaded = 0;
    }
    auto record = std::make_unique<_competitionRecord>();
    record->iListId = nextListId_++;
    record->pCompetition = std::make_unique<_Competition>();
    assert(pszFileName != NULL);
    record->pCompetition->setCompFileName(pszFileName);
    const int status = record->pCompetition->load();
    // pKda is read only when the load succeeded, since the && checks the status first.
    tsKda* pKda = nullptr;
    record->pCompetition->getKDA(&pKda);
    // A file that could not be read would open as an empty competition that can never be saved:
    // it is refused like a rule set this program does not know.
    if (status == ROLDRV_OK && isKnownRuleSet(pKda->CalcMethod)) {
        currentListId_ = record->iListId;
        competitions_.push_back(std::move(record));
        if (pbLoaded != nullptr) {
            *pbLoaded = 1;
        }
    }
    // Without *pbLoaded the caller cannot tell a refusal: with two competitions listed, a refused
    // load answers 1, the index of the older last one, just as a successful third load answers 2.
    return static_cast<int>(competitions_.size()) - 1;
}

void _Championship::removeCompetition(_Competition* pComp) {
    Guard guard(lock_);
    // Erasing destroys the competition and shifts the later indices down by one. The current
    // competition is held by list id, so it stays right; if the removed one was current,
    // getCurrentCompetition then yields null.
    for (auto it = competitions_.begin(); it != competitions_.end(); ++it) {
        if ((*it)->pCompetition.get() == pComp) {
            // A pending event must not outlive its competition: a competition loaded later may be
            // given the same address.
            if (pMarksEventComp_ == pComp) {
                pMarksEventComp_ = nullptr;
                marksEventSkater_ = 0;
            }
            competitions_.erase(it);
            return;
        }
    }
}

bool _Championship::isCompetitionLoaded(const char* pszFileName) const {
    return findCompetition(pszFileName) >= 0;
}

int _Championship::findCompetition(const char* pszFileName) const {
    assert(pszFileName != NULL);
    Guard guard(lock_);
    for (size_t i = 0; i < competitions_.size(); ++i) {
        if (sameFileName(competitions_[i]->pCompetition.get(), pszFileName)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const _competitionRecord* _Championship::recordAt(int iCompNdx) const {
    // Takes no lock itself; every caller holds lock_.
    if (iCompNdx < 0 || static_cast<size_t>(iCompNdx) >= competitions_.size()) {
        return nullptr;
    }
    return competitions_[static_cast<size_t>(iCompNdx)].get();
}

void _Championship::getCompetition(int iCompNdx, _Competition** ppCompetition) const {
    assert(ppCompetition != NULL);
    // The assert only acts in debug builds; recordAt still turns a negative index into null.
    assert(iCompNdx >= 0);
    Guard guard(lock_);
    const _competitionRecord* record = recordAt(iCompNdx);
    *ppCompetition = record != nullptr ? record->pCompetition.get() : nullptr;
}

int _Championship::getCompetitionCount() const {
    Guard guard(lock_);
    return static_cast<int>(competitions_.size());
}

bool _Championship::hasLoadedCompetitions() const {
    Guard guard(lock_);
    return !competitions_.empty();
}

bool _Championship::setCurrentCompetition(int iCompNdx) {
    Guard guard(lock_);
    const _competitionRecord* record = recordAt(iCompNdx);
    if (record == nullptr) {
        return false;
    }
    currentListId_ = record->iListId;
    return true;
}

void _Championship::getCurrentCompetition(_Competition** ppCompetition) const {
    Guard guard(lock_);
    getCompetitionByListId(ppCompetition, currentListId_);
}

// *ppCompetition is cleared first, so an unknown id yields null. currentListId_ starts at 0, below
// kFirstListId, so there is no current competition before the first successful load.
void _Championship::getCompetitionByListId(_Competition** ppCompetition, int iListId) const {
    if (ppCompetition == nullptr) {
        return;
    }
    Guard guard(lock_);
    *ppCompetition = nullptr;
    for (const auto& record : competitions_) {
        if (record->iListId == iListId) {
            *ppCompetition = record->pCompetition.get();
            return;
        }
    }
}

void _Championship::getCompetitionListId(int iCompNdx, int* piListId) const {
    Guard guard(lock_);
    const _competitionRecord* record = recordAt(iCompNdx);
    if (record != nullptr && piListId != nullptr) {
        *piListId = record->iListId;
    }
}

// Compares addresses only; a null pointer is never valid.
bool _Championship::isCompetitionValid(const _Competition* pComp) const {
    Guard guard(lock_);
    for (const auto& record : competitions_) {
        if (record->pCompetition.get() == pComp) {
            return pComp != nullptr;
        }
    }
    return false;
}

// ---- Marks event ------------------------------------------------------------------------------------

void _Championship::setRemoteMarksEvent(_Competition* pComp, int iSkater) {
    Guard guard(lock_);
    pMarksEventComp_ = pComp;
    marksEventSkater_ = iSkater;
}

void _Championship::clearRemoteMarksEvent() {
    Guard guard(lock_);
    pMarksEventComp_ = nullptr;
    marksEventSkater_ = 0;
}

// A stale competition is checked for, and dropped, only when ppComp is given; marksEventSkater_ is
// kept even then. The nested call to isCompetitionValid locks lock_ again, which the recursive
// mutex allows.
bool _Championship::haveRemoteMarksEvent(_Competition** ppComp, int* piSkater) {
    Guard guard(lock_);
    bool answer = pMarksEventComp_ != nullptr && marksEventSkater_ > 0;
    if (ppComp != nullptr) {
        if (pMarksEventComp_ != nullptr && !isCompetitionValid(pMarksEventComp_)) {
            DebugPrintf("_Championship::haveRemoteMarksEvent: pCompRemoteEvent is invalid!!!\n");
            pMarksEventComp_ = nullptr;
            answer = false;
        }
        *ppComp = pMarksEventComp_;
    }
    if (piSkater != nullptr) {
        *piSkater = marksEventSkater_;
    }
    return answer;
}

// ---- Options and validators -------------------------------------------------------------------------

byte getLongClubNames() {
    return longClubNames;
}
void setLongClubNames(byte value) {
    longClubNames = value;
}
byte getDisplaySkatingOrderOnCompetitorReport() {
    return displaySkatingOrderOnCompetitorReport;
}
void setDisplaySkatingOrderOnCompetitorReport(byte value) {
    displaySkatingOrderOnCompetitorReport = value;
}
byte getDisplayTechnicalDetailsOnCompetitorReport() {
    return displayTechnicalDetailsOnCompetitorReport;
}
void setDisplayTechnicalDetailsOnCompetitorReport(byte value) {
    displayTechnicalDetailsOnCompetitorReport = value;
}
byte getEnableRemoteDataInterface() {
    return enableRemoteDataInterface;
}
void setEnableRemoteDataInterface(byte value) {
    enableRemoteDataInterface = value;
}
