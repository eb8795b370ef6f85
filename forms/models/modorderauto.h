#pragma once
// The edit model of the automatic skating order by groups: the competitors ranked by the previous
// part are cut into groups of nearly equal size; the group of the lowest ranked skates first, the
// group of the best ranked last, and within each group the positions are drawn with the lottery
// wheel. GUI thread only.
#include <cstddef>
#include <string>
#include <vector>

#include "forms/models/modorderbase.h"
#include "model/draw/random.h"

class cModOrderAuto : public cModOrderBase {
  public:
    cModOrderAuto() { init(); }

    // Empties the model and resets the group builder; the wheel keeps its numbers.
    void init();
    // Copies part iIdx (1..3) of the competition and lists the competitors of the previous part's
    // stored ranking, best first. invalid_argument "Unknown competition kind!" for a kind outside 0..8.
    void load(OrderSource* pComp, int iIdx);

    int getCntSkaterOfOption(int iOptIdx) const;
    void getSkaterAssociation(int iIdx, char* pszAssoc, size_t size) const;
    using cModOrderBase::getSkaterOfRow;
    int getSkaterOfRow(int iRow) const { return getSkaterOfRow(iRow, 0); }

    int getMaxSkatersPerGroup() const { return groupBuilder.getMaxSkatersPerGroup(); }
    void setMaxSkatersPerGroup(int n) { groupBuilder.setMaxSkatersPerGroup(n); }
    int getCntSkaterInGroups() const { return groupBuilder.getCntSkater(); }
    void buildGroups() { groupBuilder.build(); }
    int getCntGroups() const { return groupBuilder.getCntGroups(); }
    int getGroupSize(int group) const { return groupBuilder.getGroupSize(group); }
    void setGroupSizes(const std::vector<int>& sizes) { groupBuilder.setGroupSizes(sizes); }
    bool isGroupingValid() const { return groupBuilder.isValid(); }
    void getGroupRowRange(int group, int* pFirst, int* pLast) const {
        groupBuilder.getGroupRowRange(group, pFirst, pLast);
    }

    void clearLotteryWheel() { lotteryWheel.clear(); }
    void fillLotteryWheel(int lowest, int highest) { lotteryWheel.fill(lowest, highest); }
    int drawFromLotteryWheel() { return lotteryWheel.draw(); }

    // The draw by groups: the order is cleared, then group i draws the next getGroupSize(i) positions
    // among the rows getGroupRowRange(i) of the ranked list. False, with the reason in getLastError()
    // and the order left empty, when there is nobody to draw or the grouping is not valid.
    bool drawGroups();
    const std::string& getLastError() const { return lastError; }

  private:
    void CNLPrepare(OrderSource* pComp, const tsKda* pKda);
    void CNLEnter(int iComp, int iNumber) override;

    tcGroupBuilder groupBuilder;
    tcLotteryWheel lotteryWheel;
    std::string lastError;
};
