#pragma once
// The edit model of the manual skating order: one part's competitors and start positions, copied out
// of a competition, changed entry by entry and written back into the part's skating-order table.
// To help the operator type positions in a sensible sequence the competitors can be listed in
// registration order and in the order of the stored results of the other parts (the option lists).
//
// Competitor indexes are 1-based positions in the competition's competitor array; positions are
// 1-based start positions. GUI thread only.
#include <cstddef>

#include "forms/models/modorderbase.h"

// The header's kind is dance or solo dance under the rules until 2015 (2 or 6).
bool isDanceTill2015Competition(const tsKda* pKda);
// The header's kind is dance or solo dance with a style dance (7 or 8).
bool isStyleDanceCompetition(const tsKda* pKda);

class cModOrder : public cModOrderBase {
  public:
    cModOrder() { init(); }

    void init();
    // Copies part iIdx (1..3) of the competition and prepares the option lists.
    void load(OrderSource* pComp, int iIdx);

    using cModOrderBase::getStartNumber;
    void getStartNumber(int iIdx, int* pNumber) const { *pNumber = getStartNumber(iIdx); }

    using cModOrderBase::CNLCanEnter;
    void CNLEnter(int iComp, int iNumber) override;

    void getOption(int a, char* pszOption, size_t size) const;
    void setOption(int a);
    using cModOrderBase::getSkaterOfRow;
    int getSkaterOfRow(int iRow) const { return getSkaterOfRow(iRow, iOptionIndex); }

  private:
    void CNLPrepare(OrderSource* pComp, const tsKda* pKda);

    int iOptionIndex;
};
