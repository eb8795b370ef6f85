#pragma once
// The three headline captions that every printed list starts with: championship, venue and date,
// centred at 14.4 pt. Each keeps the competition and its header record for one draw.
#include <string>

#include "views/data/textdata.h"

class _Competition;
struct tsKda;

class TTXDCHeadline : public TTextDataContainer {
  public:
    explicit TTXDCHeadline(_Competition* pComp);
    char getAlignment() const override { return TDC_ALIGN_CENTER; }
    int getFontSize() const override { return 144; }

  protected:
    _Competition* pComp_;
    tsKda* pKda_ = nullptr;
};

// The championship name (at most 80 characters).
class TTXDCHeadlineChamp : public TTXDCHeadline {
  public:
    using TTXDCHeadline::TTXDCHeadline;
    void getText(std::string& text) const override;
};

// The venue (at most 40 characters).
class TTXDCHeadlineVenue : public TTXDCHeadline {
  public:
    using TTXDCHeadline::TTXDCHeadline;
    void getText(std::string& text) const override;
};

// The date, free text (at most 40 characters).
class TTXDCHeadlineDate : public TTXDCHeadline {
  public:
    using TTXDCHeadline::TTXDCHeadline;
    void getText(std::string& text) const override;
};
