// The competition's questions about its kind and rules, answered from the tables of kinds and rule
// sets.
#include <stdexcept>

#include "model/competition/competition.h"
#include "model/file/driver.h"
#include "model/records/kinds.h"
#include "model/records/rulesets.h"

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

}  // namespace

bool _Competition::isInternationalRules() const {
    return isInternationalCalcMethod(pKDA_->CalcMethod);
}

bool _Competition::hasSkaterInfo() const {
    return IsExtendedVersion(pKDA_);
}

bool _Competition::hasTopTeams() const {
    return knownKind(pKDA_).topTeams != TopTeams::None;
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
