#pragma once
// The edit model of the manual skating order: one part's competitors and start positions, copied out
// of a competition, changed entry by entry and written back into the part's skating-order table.
// To help the operator type positions in a sensible sequence the competitors can be listed in
// registration order and in the order of the stored results of the other parts (the option lists).
//
// Competitor indexes are 1-based positions in the competition's competitor array; positions are
// 1-based start positions. GUI thread only.
#include <cstddef>

#include "model/src/rolmodordercommon.h"
#include "model/src/rolmodordersource.h"

// The header's kind is dance or solo dance under the rules until 2015 (2 or 6).
bool isDanceTill2015Competition(const tsKda* pKda);
// The header's kind is dance or solo dance with a style dance (7 or 8).
bool isStyleDanceCompetition(const tsKda* pKda);

class cModOrder {
  public:
    cModOrder() { init(); }

    void init();
    // Copies part iIdx (1..3) of the competition and prepares the option lists.
    void load(OrderSource* pComp, int iIdx);
    // Writes the positions into the part's table; positions above the competitor count are cleared.
    // The caller saves the competition file.
    void save(OrderSource* pComp);

    bool isComplete() const { return isNumCollectComplete(); }
    // The filled positions are exactly 1..n with n >= 1; competitors without a position do not count.
    bool isNumCollectComplete() const;
    void clearOrder();

    int getCntSkater() const { return cntSkater; }
    void getSkaterName(int iIdx, char* pszName, size_t size) const;
    void getSkaterNation(int iIdx, char* pszNation, size_t size) const;
    int getStartNumber(int iIdx) const;
    void getStartNumber(int iIdx, int* pNumber) const { *pNumber = getStartNumber(iIdx); }

    // Whether competitor iComp may take position iNumber: false for a negative number, and for a
    // position another competitor holds (his index in *pHolder, which may be null). 0 and numbers
    // above the competitor count name no position and are allowed.
    bool CNLCanEnter(int iComp, int iNumber, int* pHolder) const;
    // Takes iComp out of his old position and puts him at iNumber when it names a position (0 or a
    // number above the count only take him out). Does not check the position: use CNLTryEnter.
    void CNLEnter(int iComp, int iNumber);
    // CNLCanEnter, then CNLEnter when allowed.
    bool CNLTryEnter(int iComp, int iNumber, int* pHolder);

    int getCntOptions() const { return cntOptions; }
    void getOption(int a, char* pszOption, size_t size) const;
    void setOption(int a);
    int getSkaterOfRow(int iRow) const { return getSkaterOfRow(iRow, iOptionIndex); }
    int getSkaterOfRow(int iRow, int iOpt) const;

  private:
    struct Skater {
        char name[ORDER_NAME_LEN];
        char nation[NATION_LEN];
    };

    void CNLPrepare(OrderSource* pComp, const tsKda* pKda);

    int cntSkater;
    byte Wettbewerb;
    Skater skaters[TMaxTene];
    int skord[TMaxTene];
    tsCNL CNL[CN_MAX];
    int iOrderIndex;
    int iOptionIndex;
    int cntOptions;
};
