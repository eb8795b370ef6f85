#pragma once
// The nation wheel of the whole-competition draw: the distinct nation (or association) codes of a
// competition, sorted, each of which draws its position in the order in which the nations' competitors
// then draw their start numbers.
#include <cstddef>
#include <vector>

#include "model/draw/random.h"
#include "model/records/types.h"

// One nation: its code (not necessarily terminated) and the position it drew, 0 before the draw.
struct cNationItem {
    char code[NATION_LEN];
    byte flag;  // always 0
    int position;
    int reserved;  // always 0
};

class cModelNationLotteryWheel {
  public:
    // Empties the nation list.
    void clear() { nations.clear(); }
    // Enters a code (trimmed, its first 8 characters) at its sorted place unless it is there already.
    // An empty code is a nation like any other. out_of_range for a text longer than 128 characters.
    void enterNation(const char* pszNation);
    // Every nation draws a distinct position 1..N, in sorted order. With no nation the wheel's
    // runtime_error "lowest 1 <= highest 0".
    void draw();
    int getCntNations() const { return static_cast<int>(nations.size()); }
    // Nation index 0..N-1 in sorted order (out_of_range otherwise); pPosition may be null.
    void getNationItem(int index, char* pszNation, size_t size, int* pPosition) const;
    // The nation holding the position; false when none does.
    bool getNationAtPosition(int position, char* pszNation, size_t size) const;

  private:
    std::vector<cNationItem> nations;  // ascending by code, without duplicates
    tcLotteryWheel lotteryWheel;
};
