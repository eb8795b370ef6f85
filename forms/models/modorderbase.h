#pragma once
// What the manual and the group-draw skating-order models share: one part's competitors with their
// display texts, the part's table of start positions and the option lists, and the queries and edits
// on them that work the same in both.
//
// Competitor indexes are 1-based positions in the competition's competitor array; positions are
// 1-based start positions. GUI thread only.
#include <cstddef>

#include "forms/models/modordercommon.h"
#include "forms/models/modordersource.h"

class cModOrderBase {
  public:
    virtual ~cModOrderBase() = default;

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

    // Refused, with the holder, when another competitor holds the position (see CNLCanEnter); else
    // entered with CNLEnter.
    bool CNLTryEnter(int iComp, int iNumber, int* pHolder);

    int getCntOptions() const { return cntOptions; }
    int getSkaterOfRow(int iRow, int iOpt) const;

  protected:
    struct Skater {
        char name[ORDER_NAME_LEN];
        char nation[NATION_LEN];
        char association[NATION_LEN];
    };

    cModOrderBase() { clearModel(); }

    // Empties the competitors, the positions and the option lists.
    void clearModel();
    // The first step of a load of part iIdx (1..3): the competition's records, with the competitor
    // count and the kind taken from its header.
    rolorder::SourceRecords openPart(OrderSource* pComp, int iIdx);
    // The second step: copies the competitors and the positions of part iIdx; the option lists stay
    // empty.
    void loadSkaters(const rolorder::SourceRecords& source, int iIdx);
    // Competitor iIdx (1..cntSkater).
    const Skater& skaterAt(int iIdx) const;

    // Whether competitor iComp may take position iNumber: false for a negative number, and for a
    // position another competitor holds (his index in *pHolder, which may be null). 0 and numbers
    // above the competitor count name no position and are allowed.
    bool CNLCanEnter(int iComp, int iNumber, int* pHolder) const;
    // Takes iComp out of his old position and puts him at iNumber when it names a position (0 or a
    // number above the count only take him out). Does not check the position: use CNLTryEnter.
    virtual void CNLEnter(int iComp, int iNumber) = 0;
    // The entry itself, with the competitor's name in the trace.
    void enterSkater(int iComp, int iNumber);

    int cntSkater;
    byte Wettbewerb;
    Skater skaters[TMaxTene];
    int skord[TMaxTene];
    tsCNL CNL[CN_MAX];
    int iOrderIndex;
    int cntOptions;
};
