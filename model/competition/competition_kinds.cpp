// The questions about competition kinds, answered from the table of kinds.
#include <cassert>
#include <stdexcept>

#include "model/competition/competition.h"
#include "model/file/driver.h"

namespace {

const char kNotSupported[] = "Competition type is not supported!";

// The row of the header's kind, or the runtime error for a kind that no competition has.
const CompetitionKindInfo& knownKind(const tsKda* pKda) {
    const CompetitionKindInfo* info = findCompetitionKind(pKda->Wettbewerb);
    if (info == nullptr) {
        throw std::runtime_error(kNotSupported);
    }
    return *info;
}

// The answer for the kind's row; false for a code that is no kind.
template <typename Question>
bool askKind(byte kind, Question question) {
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    return info != nullptr && question(*info);
}

}  // namespace

bool isSingleSkaterKind(byte kind) {
    return askKind(kind, [](const CompetitionKindInfo& k) { return k.entry == KindEntry::SingleSkater; });
}

bool isDanceKind(byte kind) {
    return askKind(kind,
                   [](const CompetitionKindInfo& k) { return k.discipline != KindDiscipline::FreeSkating; });
}

bool isDanceTill2015Kind(byte kind) {
    return askKind(
        kind, [](const CompetitionKindInfo& k) { return k.discipline == KindDiscipline::DanceTill2015; });
}

bool isStyleDanceKind(byte kind) {
    return askKind(kind,
                   [](const CompetitionKindInfo& k) { return k.discipline == KindDiscipline::StyleDance; });
}

bool isCoupleDanceKind(byte kind) {
    return isDanceKind(kind) && isCoupleKind(kind);
}

bool isFreeSkatingKind(byte kind) {
    return askKind(kind,
                   [](const CompetitionKindInfo& k) { return k.discipline == KindDiscipline::FreeSkating; });
}

bool isCoupleKind(byte kind) {
    return askKind(kind, [](const CompetitionKindInfo& k) { return k.entry == KindEntry::Couple; });
}

bool skatesShortInCompulsoryOrder(byte kind) {
    return askKind(kind, [](const CompetitionKindInfo& k) { return k.shortInCompulsoryOrder; });
}

bool entersPartsByCompetitor(byte kind) {
    return askKind(kind, [](const CompetitionKindInfo& k) { return k.partsByCompetitor; });
}

bool isSingleSkaterCompetition(const tsKda* pKda) {
    assert(pKda != NULL);
    return isSingleSkaterKind(pKda->Wettbewerb);
}

bool isCoupleDanceCompetition(const tsKda* pKda) {
    assert(pKda != NULL);
    return isCoupleDanceKind(pKda->Wettbewerb);
}

bool isDanceCompetition(const tsKda* pKda) {
    assert(pKda != NULL);
    return isDanceKind(pKda->Wettbewerb);
}

bool isInternationalCalcMethod(byte calcMethod) {
    return calcMethod == 2 || calcMethod == 6;
}

int memberLinesOfKind(int kind) {
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    return info != nullptr ? info->memberLines : 1;
}

int getMaxGroupSize(int kind) {
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    if (info == nullptr) {
        throw std::invalid_argument("Unknown competition kind!");
    }
    return info->maxGroupSize;
}

// A new competitor is entered for the compulsory part where the kind has compulsory elements.
void getDefaultCompetitorParts(int kind, byte* pCompulsory, byte* pFree) {
    assert(pCompulsory != NULL && pFree != NULL);
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    if (info == nullptr) {
        throw std::invalid_argument("competition kind is unknown");
    }
    if (info->compulsory != CompulsoryElements::None) {
        *pCompulsory = 1;
    }
    *pFree = 1;
}

bool _Competition::isInternationalRules() const {
    return isInternationalCalcMethod(pKDA_->CalcMethod);
}

bool _Competition::hasSkaterInfo() const {
    return IsExtendedVersion(pKDA_);
}

bool _Competition::hasTopTeams() const {
    return knownKind(pKDA_).topTeams != TopTeams::None;
}

bool _Competition::isSingles() const {
    return knownKind(pKDA_).kind == CK_Single;
}

bool _Competition::hasCompulsoryFigures() const {
    return knownKind(pKDA_).compulsory == CompulsoryElements::Figures &&
           pKDA_->PartFlags[PART_COMPULSORY] != 0;
}

// Where each competitor enters his own parts, a competition may hold the compulsory part alone; every
// other free-skating kind skates free.
bool _Competition::hasFreeSkating() const {
    const CompetitionKindInfo& info = knownKind(pKDA_);
    if (info.partsByCompetitor) {
        return pKDA_->PartFlags[PART_SHORT] != 0 || pKDA_->PartFlags[PART_LONG] != 0;
    }
    return info.discipline == KindDiscipline::FreeSkating;
}
