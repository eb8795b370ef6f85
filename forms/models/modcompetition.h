#pragma once
// The edit model of the competition details page: a copy of the header's general data (championship,
// venue, date, name, kind, rule set, id) that the page edits and writes back on Save.
#include <cstddef>

#include "model/records/types.h"

class _Competition;

class cModCompetition {
  public:
    cModCompetition() { clear(); }

    void clear();
    // Copies the header of the competition; load also clears first.
    void load(_Competition* pComp);
    // Writes every field into the header, each text field filled to its width (a text of full width
    // has no terminator). The caller saves the file.
    void save(_Competition* pComp) const;

    void getChampionship(char* pszChamp, size_t size) const;
    void getVenue(char* pszVenue, size_t size) const;
    void getDate(char* pszDate, size_t size) const;
    void getCompetition(char* pszComp, size_t size) const;
    // A text that differs from the stored one replaces it (at most 255 characters) and marks a change.
    void setChampionship(const char* pszChamp);
    void setVenue(const char* pszVenue);
    void setDate(const char* pszDate);
    void setCompetition(const char* pszComp);

    void getCompKind(byte* peCK) const;
    void setCompKind(byte kind);
    void getCalcMethod(byte* peCM) const;
    void setCalcMethod(byte method);
    int getCompetitionId() const { return competitionId_; }
    void setCompetitionId(int id);

    void setModified(bool modified) { changed_ = modified ? 1 : 0; }
    bool isModified() const { return changed_ != 0; }

    int getChampionshipSize() const { return championshipSize_; }
    int getVenueSize() const { return venueSize_; }
    int getDateSize() const { return dateSize_; }
    int getCompetitionSize() const { return competitionSize_; }

  private:
    static constexpr size_t kTextSize = 256;

    char championship_[kTextSize];
    char venue_[kTextSize];
    char date_[kTextSize];
    char competition_[kTextSize];
    byte kind_;
    byte calcMethod_;
    int championshipSize_;
    int venueSize_;
    int dateSize_;
    int competitionSize_;
    byte changed_;
    int competitionId_;
};

// The competition id typed into the details page: a decimal number after leading blanks, 0..99, else 0.
int ParseCompetitionId(const char* text);
