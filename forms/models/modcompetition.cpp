/*
 * Keeps an editable copy of the competition header's general data: four texts in 256-byte buffers,
 * plus the kind, the rule set and the id. load clears the copy and reads the header through
 * readField. The setters change a value only when it differs and then raise the modified flag.
 * save writes every value back through writeField and leaves the flag alone, so only clear, load
 * and setModified lower it.
 */
#include "forms/models/modcompetition.h"

#include <cassert>
#include <cctype>
#include <cstring>

#include "forms/models/competitionrecords.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"

namespace {

// Stores text into a model field when it differs; true when it did.
bool store(char (&field)[256], const char* text) {
    // The text is cut to the buffer before comparing, so a long text that matches the stored one
    // once cut counts as no change. The whole buffer is copied, bytes after the terminator
    // included.
    char cut[256];
    copyTerminated(cut, text);
    if (std::strcmp(field, cut) == 0) {
        return false;
    }
    std::memcpy(field, cut, sizeof cut);
    return true;
}

}  // namespace

// The size getters report these constants, and clear also drops the modified flag.
void cModCompetition::clear() {
    std::memset(championship_, 0, sizeof championship_);
    std::memset(venue_, 0, sizeof venue_);
    std::memset(date_, 0, sizeof date_);
    std::memset(competition_, 0, sizeof competition_);
    kind_ = 0;
    calcMethod_ = 6;
    championshipSize_ = KDA_CHAMPIONSHIP_LEN;
    venueSize_ = KDA_TEXT_LEN;
    dateSize_ = KDA_TEXT_LEN;
    competitionSize_ = KDA_TEXT_LEN;
    changed_ = 0;
    competitionId_ = 0;
}

void cModCompetition::load(_Competition* pComp) {
    const tsKda* pKda = headerOf(pComp);
    clear();
    copyTerminated(championship_, readField(pKda->Championship));
    copyTerminated(venue_, readField(pKda->Venue));
    copyTerminated(date_, readField(pKda->Date));
    copyTerminated(competition_, readField(pKda->CompetitionName));
    kind_ = pKda->Wettbewerb;
    calcMethod_ = pKda->CalcMethod;
    competitionId_ = pKda->CompetitionId;
}

void cModCompetition::save(_Competition* pComp) const {
    tsKda* pKda = headerOf(pComp);
    writeField(pKda->Championship, championship_);
    writeField(pKda->Venue, venue_);
    writeField(pKda->Date, date_);
    writeField(pKda->CompetitionName, competition_);
    pKda->Wettbewerb = kind_;
    pKda->CalcMethod = calcMethod_;
    // Only the low byte of the id is stored, so 300 would be written as 44. Ids from
    // ParseCompetitionId (0..99) pass unchanged.
    pKda->CompetitionId = static_cast<byte>(competitionId_ & 0xFF);
}

void cModCompetition::getChampionship(char* pszChamp, size_t size) const {
    assert(pszChamp != NULL);
    copyTerminated(pszChamp, size, championship_);
}
void cModCompetition::getVenue(char* pszVenue, size_t size) const {
    assert(pszVenue != NULL);
    copyTerminated(pszVenue, size, venue_);
}
void cModCompetition::getDate(char* pszDate, size_t size) const {
    assert(pszDate != NULL);
    copyTerminated(pszDate, size, date_);
}
void cModCompetition::getCompetition(char* pszComp, size_t size) const {
    assert(pszComp != NULL);
    copyTerminated(pszComp, size, competition_);
}

void cModCompetition::setChampionship(const char* pszChamp) {
    assert(pszChamp != NULL);
    if (store(championship_, pszChamp)) {
        DebugPrintf("cModCompetition::setChampionship: %s\n", championship_);
        changed_ = 1;
    }
}
void cModCompetition::setVenue(const char* pszVenue) {
    assert(pszVenue != NULL);
    if (store(venue_, pszVenue)) {
        DebugPrintf("cModCompetition::setVenue: %s\n", venue_);
        changed_ = 1;
    }
}
void cModCompetition::setDate(const char* pszDate) {
    assert(pszDate != NULL);
    if (store(date_, pszDate)) {
        DebugPrintf("cModCompetition::setDate: %s\n", date_);
        changed_ = 1;
    }
}
void cModCompetition::setCompetition(const char* pszComp) {
    assert(pszComp != NULL);
    if (store(competition_, pszComp)) {
        DebugPrintf("cModCompetition::setCompetition: %s\n", competition_);
        changed_ = 1;
    }
}

void cModCompetition::getCompKind(byte* peCK) const {
    assert(peCK != NULL);
    *peCK = kind_;
}
void cModCompetition::setCompKind(byte kind) {
    if (kind != kind_) {
        kind_ = kind;
        changed_ = 1;
    }
}
void cModCompetition::getCalcMethod(byte* peCM) const {
    assert(peCM != NULL);
    *peCM = calcMethod_;
}
void cModCompetition::setCalcMethod(byte method) {
    if (method != calcMethod_) {
        DebugPrintf("cModCompetition::setCalcMethod: %d\n", method);
        calcMethod_ = method;
        changed_ = 1;
    }
}
void cModCompetition::setCompetitionId(int id) {
    if (id != competitionId_) {
        competitionId_ = id;
        changed_ = 1;
    }
}

// Leading spaces and tabs are skipped and at most four digits are read. "  12ab" gives 12, while
// "123" and "12345" (read as 1234) give 0 because they are above 99. Text with no digit gives 0.
int ParseCompetitionId(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    int value = 0;
    int digits = 0;
    // Two digits at most reach the field; more would only overflow.
    while (std::isdigit(static_cast<unsigned char>(*text)) && digits < 4) {
        value = value * 10 + (*text - '0');
        ++text;
        ++digits;
    }
    return value >= 0 && value <= 99 ? value : 0;
}
