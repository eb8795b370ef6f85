#pragma once
// The skating-order models' view of a loaded competition: its own header and competitor records,
// changed in place, and the stored results read from its file.
#include <memory>

#include "forms/models/modordersource.h"

class _Competition;

class CompetitionOrderSource : public OrderSource {
  public:
    explicit CompetitionOrderSource(_Competition* pComp);

    tsKda* getKDA() override;
    tsTeilnehmer* getCompetitorList() override;
    // Reads under the competition's lock, so that a save of the marks from the remote link does not
    // change the file halfway through the read. A result the file cannot give comes back zero-filled.
    void loadResult(int resultType, Erg* pErg) override;

  private:
    _Competition* pComp_;
    // The table of victories is read with the result but no order model looks at it.
    std::unique_ptr<Tov> scratchTov_;
};
