#pragma once
// The header and competitor records of a competition as they were before a page wrote its edits
// into them. When the file cannot be written, restore() puts them back, so that the competition in
// memory still matches its file and throwing the page's edits away really throws them away.
#include <memory>

#include "model/records/types.h"

class _Competition;

class tcCompetitionSnapshot {
  public:
    explicit tcCompetitionSnapshot(_Competition* pComp);
    ~tcCompetitionSnapshot();
    tcCompetitionSnapshot(const tcCompetitionSnapshot&) = delete;
    tcCompetitionSnapshot& operator=(const tcCompetitionSnapshot&) = delete;

    void restore();

  private:
    _Competition* pComp_;
    tsKda kda_;
    std::unique_ptr<tsTeilnehmer[]> competitors_;
};
