// The classification of competition kinds.
#include <cassert>
#include <stdexcept>

#include "model/competition/competition.h"
#include "model/file/driver.h"

namespace {

const char kNotSupported[] = "Competition type is not supported!";

// The header's kind, or the runtime error for a kind that no competition has.
byte knownKind(const tsKda* pKda) {
    if (pKda->Wettbewerb > CK_SoloDance_new) {
        throw std::runtime_error(kNotSupported);
    }
    return pKda->Wettbewerb;
}

}  // namespace

bool isSingleSkaterKind(byte kind) {
    return kind == CK_Single || kind == CK_SoloDance_till_2015 || kind == CK_SoloDance_new;
}

bool isDanceKind(byte kind) {
    return kind == CK_Dance_till_2015 || kind == CK_SoloDance_till_2015 || isStyleDanceKind(kind);
}

bool isDanceTill2015Kind(byte kind) {
    return kind == CK_Dance_till_2015 || kind == CK_SoloDance_till_2015;
}

bool isStyleDanceKind(byte kind) {
    return kind == CK_Dance_new || kind == CK_SoloDance_new;
}

bool isCoupleDanceKind(byte kind) {
    return kind == CK_Dance_till_2015 || kind == CK_Dance_new;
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

int getMaxGroupSize(int kind) {
    switch (kind) {
        case CK_Single:
        case CK_SoloDance_till_2015:
        case CK_SoloDance_new:
            return 6;
        case CK_Pairs:
        case CK_Dance_till_2015:
        case CK_Quartets:
        case CK_Dance_new:
            return 3;
        case CK_Precision:
        case CK_Show:
            return 1;
        default:
            throw std::invalid_argument("Unknown competition kind!");
    }
}

void getDefaultCompetitorParts(int kind, byte* pCompulsory, byte* pFree) {
    assert(pCompulsory != NULL && pFree != NULL);
    switch (kind) {
        case CK_Single:
        case CK_Dance_till_2015:
        case CK_SoloDance_till_2015:
        case CK_Dance_new:
        case CK_SoloDance_new:
            *pCompulsory = 1;
            *pFree = 1;
            return;
        case CK_Pairs:
        case CK_Quartets:
        case CK_Precision:
        case CK_Show:
            *pFree = 1;
            return;
        default:
            throw std::invalid_argument("competition kind is unknown");
    }
}

bool _Competition::isInternationalRules() const {
    return isInternationalCalcMethod(pKDA_->CalcMethod);
}

bool _Competition::hasSkaterInfo() const {
    return IsExtendedVersion(pKDA_);
}

bool _Competition::hasTopTeams() const {
    const byte kind = knownKind(pKDA_);
    return kind != CK_Dance_till_2015 && kind != CK_SoloDance_till_2015;
}

bool _Competition::isSingles() const {
    return knownKind(pKDA_) == CK_Single;
}

bool _Competition::hasCompulsoryFigures() const {
    return knownKind(pKDA_) == CK_Single && pKDA_->PartFlags[PART_COMPULSORY] != 0;
}

bool _Competition::hasFreeSkating() const {
    switch (knownKind(pKDA_)) {
        case CK_Single:
            return pKDA_->PartFlags[PART_SHORT] != 0 || pKDA_->PartFlags[PART_LONG] != 0;
        case CK_Pairs:
        case CK_Quartets:
        case CK_Precision:
        case CK_Show:
            return true;
        default:
            return false;
    }
}
