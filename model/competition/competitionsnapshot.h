#pragma once
// A copy of a competition's header and competitor records, taken under the competition's lock so that
// a remote controller storing marks meanwhile is never seen half done. Readers work on the copy
// without holding the lock (while they fill a window or write a file). A page that writes goes through
// _Competition::saveEdit instead: a copy put back later would take back what others stored meanwhile.
#include <memory>

#include "model/records/types.h"

class _Competition;

class CompetitionSnapshot {
  public:
    explicit CompetitionSnapshot(_Competition* pComp);
    ~CompetitionSnapshot();
    CompetitionSnapshot(const CompetitionSnapshot&) = delete;
    CompetitionSnapshot& operator=(const CompetitionSnapshot&) = delete;

    const tsKda& header() const { return kda_; }
    // All TMaxTene competitor records, in file order.
    const tsTeilnehmer* competitors() const { return competitors_.get(); }

  private:
    _Competition* pComp_;
    tsKda kda_;
    std::unique_ptr<tsTeilnehmer[]> competitors_;
};
