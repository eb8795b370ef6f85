#pragma once
// The edit model of the competition components page: which parts a competition has, how many
// compulsory figures or dances, and each part's factor in the combined results.
#include "model/records/types.h"

class _Competition;

class cModCompParts {
  public:
    cModCompParts() { reset(); }

    // All parts off, factors 0/1, no figures, unchanged (top sums keep their values).
    void reset();
    void load(_Competition* pComp);
    // Writes the parts, the number of figures and the factors into the header; the caller saves.
    void save(_Competition* pComp);

    int getNumberOfFigures() const;
    // Only 1..4: stores the number and switches the compulsory part on.
    void setNumberOfFigures(int n);
    void setPartActive(int part, bool on);
    bool isPartActive(int part) const;
    // 0/1 for a part that is off.
    void getFactor(int part, int* pMultiplier, int* pDivisor) const;
    void setFactor(int part, int multiplier, int divisor);
    int getTopSum(int part) const;
    void setTopSum(int part, int value);
    int countActiveParts() const;
    bool isChanged() const { return changed_ != 0; }
    void setChanged(bool changed) { changed_ = changed ? 1 : 0; }
    // Figures 1..4 when the compulsory part is on, else at least one part on; a valid multiplier for
    // every part that is on, a valid divisor for every part.
    bool isValid() const;

  private:
    byte active_[PART_COUNT];
    int topSums_[PART_COUNT] = {};
    int multipliers_[PART_COUNT];
    int divisors_[PART_COUNT];
    int figures_;
    byte changed_;
};

// The text the page shows for a factor: "0", "inf." for a divisor of 0, "%d" or "%d/%d".
void FormatFactor(int multiplier, int divisor, char* out, int size);

// The most compulsory figures or dances the page offers: a dance kind with a short part keeps its
// short dance in the fourth compulsory slot of the header, so it offers three.
int MaxCompulsoryItems(byte kind, bool shortActive);
