#pragma once
// Competition relations: the factor (multiplier / divisor) by which each part's marks weigh in the
// combined results, and the candidates the components page offers for a competition's parts.
#include "model/records/types.h"

// Relation multipliers 1..19; divisors 1, 2, 4, 5 and 10.
bool isValidRelationMultiplier(int value);
bool isValidRelationDivisor(int value);

// Divides multiplier and divisor by their greatest common divisor (0/b becomes 0/1). A divisor of 0
// is left as it is: nothing can be reduced against it.
void reduceFraction(int* pMultiplier, int* pDivisor);

struct RelationEntry {
    int topSums[PART_COUNT];
    int multipliers[PART_COUNT];
    int divisors[PART_COUNT];
};

class cRolRelation {
  public:
    static constexpr int kMaxEntries = 8;

    cRolRelation() { clear(); }
    void clear();
    // Appends the entry with its fractions reduced, unless an entry with the same three top sums is
    // already listed (the top sums are an entry's identity) or the list is full.
    void add(const int topSums[PART_COUNT], const int multipliers[PART_COUNT],
             const int divisors[PART_COUNT]);
    int getCount() const { return count_; }
    // Nothing is written for k outside 0..count-1.
    void getTopSums(int k, int topSums[PART_COUNT]) const;
    // Nothing is written for k outside 0..count-1 or part outside 0..2.
    void getFactor(int k, int part, int* pMultiplier, int* pDivisor) const;
    // The first entry whose six numbers equal these exactly, or -1.
    int findFactors(int mulC, int divC, int mulS, int divS, int mulL, int divL) const;

  private:
    RelationEntry entries_[kMaxEntries];
    int count_;
};

// Fills the list with the relations that fit a competition: its kind, rule set, the parts it has
// (compulsory, short, long) and its number of compulsory figures or dances (0..4). Relations whose
// factors the components page could never save (a multiplier outside 1..19 or a divisor other than
// 1, 2, 4, 5 or 10 for a part the competition has) are left out.
void buildRelationCandidates(cRolRelation* pList, byte kind, byte calcMethod, const bool active[PART_COUNT],
                             int figures);
