#include "views/data/headlines.h"

#include "model/competition/competition.h"
#include "platform/text/fixedfield.h"

TTXDCHeadline::TTXDCHeadline(_Competition* pComp) : pComp_(pComp) {
    pComp_->getKDA(&pKda_);
}

// A field filled to its full width has no terminating zero: read it bounded.
void TTXDCHeadlineChamp::getText(std::string& text) const {
    text = readField(pKda_->Championship);
}

void TTXDCHeadlineVenue::getText(std::string& text) const {
    text = readField(pKda_->Venue);
}

void TTXDCHeadlineDate::getText(std::string& text) const {
    text = readField(pKda_->Date);
}
