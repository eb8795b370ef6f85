/*
 * Builds and holds the list of relations offered for a competition, where each entry pairs the
 * three parts' top sums with one factor fraction per part. buildRelationCandidates clears the list
 * and picks table rows by kind and active parts. Each row then passes through Builder, which
 * reduces the fractions and drops a row whose active-part factors fall outside the savable
 * multipliers and divisors. cRolRelation::add then drops rows whose top sums are already listed,
 * and stops adding at kMaxEntries. Callers read entries back by index, or look up saved factors
 * with findFactors.
 */
#include "model/scoring/relations.h"

#include <cassert>

#include "model/records/kinds.h"
#include "model/records/rulesets.h"

bool isValidRelationMultiplier(int value) {
    return value >= 1 && value <= 19;
}

bool isValidRelationDivisor(int value) {
    return value == 1 || value == 2 || value == 4 || value == 5 || value == 10;
}

// Euclid's algorithm on the remainders: 6/4 goes 6 % 4 = 2, then 4 % 2 = 0, so the common divisor
// is 2 and the result 3/2.
void reduceFraction(int* pMultiplier, int* pDivisor) {
    assert(pMultiplier != NULL && pDivisor != NULL);
    if (*pDivisor == 0) {
        return;
    }
    int x = *pMultiplier;
    int y = *pDivisor;
    int r = x % y;
    while (r != 0) {
        x = y;
        y = r;
        r = x % y;
    }
    // With negative input the last remainder can be negative; taking its magnitude keeps the
    // signs, so -6/4 becomes -3/2, not 3/-2.
    if (y < 0) {
        y = -y;
    }
    *pMultiplier /= y;
    *pDivisor /= y;
}

// Every slot, used or not, goes back to top sums 0 and factor 0/1.
void cRolRelation::clear() {
    count_ = 0;
    for (RelationEntry& entry : entries_) {
        for (int part = 0; part < PART_COUNT; ++part) {
            entry.topSums[part] = 0;
            entry.multipliers[part] = 0;
            entry.divisors[part] = 1;
        }
    }
}

void cRolRelation::add(const int topSums[PART_COUNT], const int multipliers[PART_COUNT],
                       const int divisors[PART_COUNT]) {
    // Identity is the top sums alone: a later row with the same top sums but other factors is
    // dropped and the first one kept.
    for (int k = 0; k < count_; ++k) {
        const int* listed = entries_[k].topSums;
        if (listed[0] == topSums[0] && listed[1] == topSums[1] && listed[2] == topSums[2]) {
            return;
        }
    }
    if (count_ >= kMaxEntries) {
        return;
    }
    RelationEntry& entry = entries_[count_++];
    for (int part = 0; part < PART_COUNT; ++part) {
        entry.topSums[part] = topSums[part];
        entry.multipliers[part] = multipliers[part];
        entry.divisors[part] = divisors[part];
        reduceFraction(&entry.multipliers[part], &entry.divisors[part]);
    }
}

void cRolRelation::getTopSums(int k, int topSums[PART_COUNT]) const {
    if (k < 0 || k >= count_) {
        return;
    }
    for (int part = 0; part < PART_COUNT; ++part) {
        topSums[part] = entries_[k].topSums[part];
    }
}

void cRolRelation::getFactor(int k, int part, int* pMultiplier, int* pDivisor) const {
    if (k < 0 || k >= count_ || part < 0 || part >= PART_COUNT) {
        return;
    }
    *pMultiplier = entries_[k].multipliers[part];
    *pDivisor = entries_[k].divisors[part];
}

// Compares against the stored, reduced fractions, so an unreduced 2/4 never matches a stored 1/2.
int cRolRelation::findFactors(int mulC, int divC, int mulS, int divS, int mulL, int divL) const {
    for (int k = 0; k < count_; ++k) {
        const RelationEntry& e = entries_[k];
        if (e.multipliers[0] == mulC && e.divisors[0] == divC && e.multipliers[1] == mulS &&
            e.divisors[1] == divS && e.multipliers[2] == mulL && e.divisors[2] == divL) {
            return k;
        }
    }
    return -1;
}

namespace {

// One candidate as the tables write it: top sums and factors as fractions.
struct Candidate {
    int top[PART_COUNT];
    int mul[PART_COUNT];
    int div[PART_COUNT];
};

class Builder {
  public:
    Builder(cRolRelation* list, const bool active[PART_COUNT]) : list_(list), active_(active) {}

    // Reduces each fraction before checking it; an inactive part is never checked, so its 0
    // multiplier passes.
    void add(Candidate c) {
        for (int part = 0; part < PART_COUNT; ++part) {
            reduceFraction(&c.mul[part], &c.div[part]);
            if (active_[part] &&
                (!isValidRelationMultiplier(c.mul[part]) || !isValidRelationDivisor(c.div[part]))) {
                return;
            }
        }
        list_->add(c.top, c.mul, c.div);
    }

  private:
    cRolRelation* list_;
    const bool* active_;
};

// Dance kinds take the rule set's highest dance mark, every other kind 10.
int highestMark(byte kind, byte calcMethod) {
    return isDanceKind(kind) ? ruleSetOf(calcMethod).highestDanceMark : 10;
}

}  // namespace

void buildRelationCandidates(cRolRelation* pList, byte kind, byte calcMethod, const bool active[PART_COUNT],
                             int figures) {
    assert(pList != NULL);
    // Cleared first, so an unknown kind or a competition without parts leaves the list empty.
    pList->clear();
    if (!isKnownKind(kind)) {
        return;
    }
    const bool c = active[PART_COMPULSORY];
    const bool s = active[PART_SHORT];
    const bool l = active[PART_LONG];
    // Figures count only when the compulsory part is active.
    const int n = c ? figures : 0;
    const int b = highestMark(kind, calcMethod);
    Builder add(pList, active);
    const int parts = int(c) + int(s) + int(l);
    if (parts == 0) {
        return;
    }
    if (parts == 1) {
        // A single part gets one row with factor 1/1 on it: compulsory alone with n = 2 and b = 10
        // gives top sums 20, 0, 0.
        Candidate one{
            {c ? n * b : 0, s ? 2 * b : 0, l ? 2 * b : 0}, {c ? 1 : 0, s ? 1 : 0, l ? 1 : 0}, {1, 1, 1}};
        add.add(one);
        return;
    }
    switch (kind) {
        case CK_Single:
            if (c && s && l) {
                // With n = 2 and b = 10 this row has top sums 40, 10, 30 and factors 2/1, 1/2 and
                // 3/2 once 2/4 and 6/4 are reduced.
                add.add({{2 * n * b, n * b / 2, 3 * n * b / 2}, {2, n, 3 * n}, {1, 4, 4}});
                add.add({{n * b, 2 * b, (n + 2) * b}, {1, 1, n + 2}, {1, 1, 2}});
                add.add({{n * b, b, (n + 1) * b}, {1, 1, n + 1}, {1, 2, 2}});
                add.add({{n * b, n * b / 2, n * b}, {1, n, n}, {1, 4, 2}});
            } else if (c && s) {
                add.add({{n * b, n * b, 0}, {1, n, 0}, {1, 2, 1}});
            } else if (c && l) {
                add.add({{n * b, 0, n * b}, {1, 0, n}, {1, 1, 2}});
                if (n == 1) {
                    add.add({{b, 0, 2 * b}, {1, 0, 1}, {1, 1, 1}});
                }
            } else {
                add.add({{0, 2 * b, 6 * b}, {0, 1, 3}, {1, 1, 1}});
            }
            break;
        case CK_Pairs:
        case CK_Quartets:
        case CK_Precision:
        case CK_Show:
            // Each row here has multiplier 0 for the compulsory part, which Builder rejects when
            // that part is active, so only short and long together yield a row.
            if (parts == 2) {
                add.add({{0, 2 * b, 6 * b}, {0, 1, 3}, {1, 1, 1}});
            }
            break;
        case CK_Dance_till_2015:
        case CK_SoloDance_till_2015:
            if (c && s && l) {
                add.add({{n * b, 2 * b, (n + 2) * b}, {1, 1, n + 2}, {1, 1, 2}});
                add.add({{n * b, b, (n + 1) * b}, {1, 1, n + 1}, {1, 2, 2}});
                add.add({{n * b, 2 * b, n * b}, {1, 1, n}, {1, 1, 2}});
                add.add({{n * b, n * b, n * b}, {1, n, n}, {1, 2, 2}});
            } else if (c && s) {
                add.add({{n * b, n * b, 0}, {1, n, 0}, {1, 2, 1}});
            } else if (c && l) {
                add.add({{n * b, 0, n * b}, {1, 0, n}, {1, 1, 2}});
            } else {
                add.add({{0, 2 * b, 2 * b}, {0, 1, 1}, {1, 1, 1}});
            }
            break;
        default:  // CK_Dance_new, CK_SoloDance_new
            if (c && s && l) {
                // With n = 3 the short factor 21/10 exceeds multiplier 19 and the row is dropped;
                // with n = 2 it reduces to 7/5 and stays.
                add.add({{n * b, 14 * n * b / 10, 16 * n * b / 10}, {1, 7 * n, 8 * n}, {1, 10, 10}});
                add.add({{5 * n * b / 2, 7 * n * b / 2, 4 * n * b}, {5 * n, 7 * n, 2 * n}, {2, 4, 1}});
                add.add({{n * b, 2 * b, 2 * b}, {1, 1, 1}, {1, 1, 1}});
                add.add({{n * b, 20, (n + 2) * b}, {1, 1, n + 2}, {1, 1, 2}});
            } else if (c && s) {
                add.add({{n * b, n * b, 0}, {1, n, 0}, {1, 2, 1}});
            } else if (c && l) {
                add.add({{n * b, 0, n * b}, {1, 0, n}, {1, 1, 2}});
            } else {
                add.add({{0, 2 * b, 3 * b}, {0, 1, 3}, {1, 1, 2}});
                add.add({{0, 2 * b, 2 * b}, {0, 1, 1}, {1, 1, 1}});
            }
            break;
    }
}
