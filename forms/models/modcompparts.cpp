/*
 * Holds an editable copy of which parts a competition has, each part's weight as multiplier and
 * divisor, the compulsory figure count and the top sums. load reads the header and computes the
 * top sums, and the setters change the copy and raise the modified flag. isValid checks the copy,
 * and save writes flags, weights and figure count back. The getters report an inactive part as
 * weight 0/1 and top sum 0, whatever is stored for it.
 */
#include "forms/models/modcompparts.h"

#include <cassert>
#include <cstdio>

#include "forms/models/competitionrecords.h"
#include "model/competition/competition.h"
#include "model/scoring/relations.h"

namespace {

bool validPart(int part) {
    return part >= 0 && part < PART_COUNT;
}

// A top sum of a stored relation. A divisor of 0 (typed into the relation dialog by an older version)
// gives 0 instead of a division by zero.
int topSum(int marks, int multiplier, int divisor) {
    return divisor == 0 ? 0 : marks * multiplier / divisor;
}

}  // namespace

void cModCompParts::reset() {
    for (int part = 0; part < PART_COUNT; ++part) {
        active_[part] = 0;
        multipliers_[part] = 0;
        divisors_[part] = 1;
    }
    figures_ = 0;
    changed_ = 0;
}

void cModCompParts::load(_Competition* pComp) {
    const tsKda* pKda = headerOf(pComp);
    for (int part = 0; part < PART_COUNT; ++part) {
        active_[part] = pKda->PartFlags[part] != 0 ? 1 : 0;
        multipliers_[part] = active_[part] ? pKda->PartWeights[part].Numerator : 0;
        divisors_[part] = active_[part] ? pKda->PartWeights[part].Denominator : 1;
    }
    figures_ = active_[PART_COMPULSORY] ? pKda->CompulsoryCount : 0;
    // Top sums scale the part's marks by its weight with integer division. Four figures weighted
    // 1/2 give 40 * 1 / 2 = 20, and a short part weighted 2/3 gives 20 * 2 / 3 = 13.
    topSums_[PART_COMPULSORY] =
        topSum(figures_ * 10, multipliers_[PART_COMPULSORY], divisors_[PART_COMPULSORY]);
    topSums_[PART_SHORT] = topSum(10 * 2, multipliers_[PART_SHORT], divisors_[PART_SHORT]);
    topSums_[PART_LONG] = topSum(10 * 2, multipliers_[PART_LONG], divisors_[PART_LONG]);
    changed_ = 0;
}

void cModCompParts::save(_Competition* pComp) {
    tsKda* pKda = headerOf(pComp);
    for (int part = 0; part < PART_COUNT; ++part) {
        pKda->PartFlags[part] = active_[part];
        pKda->PartWeights[part].Numerator = static_cast<int16>(active_[part] ? multipliers_[part] : 0);
        pKda->PartWeights[part].Denominator = static_cast<int16>(active_[part] ? divisors_[part] : 1);
    }
    pKda->CompulsoryCount = static_cast<int16>(active_[PART_COMPULSORY] ? figures_ : 0);
    const byte kind = pKda->Wettbewerb;
    const bool dance = isDanceKind(kind);
    // The kind comes from the header, not from this model, so a changed kind counts here only once
    // it has been written into the header.
    pKda->AdditionalCompulsoryItems = dance && active_[PART_COMPULSORY] && active_[PART_SHORT] ? 1 : 0;
    changed_ = 0;
}

int cModCompParts::getNumberOfFigures() const {
    return active_[PART_COMPULSORY] ? figures_ : 0;
}

// A count outside 1..CNT_MARKS_COMP is ignored, and a valid count also turns the compulsory part
// on.
void cModCompParts::setNumberOfFigures(int n) {
    if (n < 1 || n > CNT_MARKS_COMP) {
        return;
    }
    figures_ = n;
    active_[PART_COMPULSORY] = 1;
    changed_ = 1;
}

void cModCompParts::setPartActive(int part, bool on) {
    if (!validPart(part)) {
        return;
    }
    active_[part] = on ? 1 : 0;
    // Turning compulsory off drops the figure count. Turning it on again therefore leaves 0
    // figures, which isValid refuses until a count is set.
    if (part == PART_COMPULSORY && !on) {
        figures_ = 0;
    }
    changed_ = 1;
}

bool cModCompParts::isPartActive(int part) const {
    return validPart(part) && active_[part] != 0;
}

void cModCompParts::getFactor(int part, int* pMultiplier, int* pDivisor) const {
    assert(pMultiplier != NULL && pDivisor != NULL);
    *pMultiplier = isPartActive(part) ? multipliers_[part] : 0;
    *pDivisor = isPartActive(part) ? divisors_[part] : 1;
}

// Nothing is checked here; isValid tests the values. getFactor hides an inactive part's values,
// and save writes them as 0/1.
void cModCompParts::setFactor(int part, int multiplier, int divisor) {
    if (!validPart(part)) {
        return;
    }
    multipliers_[part] = multiplier;
    divisors_[part] = divisor;
    changed_ = 1;
}

int cModCompParts::getTopSum(int part) const {
    return isPartActive(part) ? topSums_[part] : 0;
}

void cModCompParts::setTopSum(int part, int value) {
    if (!validPart(part)) {
        return;
    }
    topSums_[part] = value;
    changed_ = 1;
}

int cModCompParts::countActiveParts() const {
    return active_[0] + active_[1] + active_[2];
}

bool cModCompParts::isValid() const {
    if (active_[PART_COMPULSORY]) {
        if (figures_ < 1 || figures_ > CNT_MARKS_COMP) {
            return false;
        }
    } else if (countActiveParts() == 0) {
        return false;
    }
    // Divisors are checked for every part, active or not, while multipliers are checked only for
    // active parts.
    for (int part = 0; part < PART_COUNT; ++part) {
        if (active_[part] && !isValidRelationMultiplier(multipliers_[part])) {
            return false;
        }
        if (!isValidRelationDivisor(divisors_[part])) {
            return false;
        }
    }
    return true;
}

// Examples: 0/5 gives "0", 3/0 gives "inf.", 3/1 gives "3" and 2/3 gives "2/3". snprintf cuts the
// output to size.
void FormatFactor(int multiplier, int divisor, char* out, int size) {
    if (multiplier == 0) {
        std::snprintf(out, static_cast<size_t>(size), "0");
    } else if (divisor == 0) {
        std::snprintf(out, static_cast<size_t>(size), "inf.");
    } else if (divisor == 1) {
        std::snprintf(out, static_cast<size_t>(size), "%d", multiplier);
    } else {
        std::snprintf(out, static_cast<size_t>(size), "%d/%d", multiplier, divisor);
    }
}

int MaxCompulsoryItems(byte kind, bool shortActive) {
    const bool dance = isDanceKind(kind);
    // Allows one item fewer for a dance kind with the short part active, which is the same case in
    // which save sets AdditionalCompulsoryItems.
    return dance && shortActive ? CNT_MARKS_COMP - 1 : CNT_MARKS_COMP;
}
