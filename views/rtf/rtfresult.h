#pragma once
// The result of a part, a combination or one compulsory figure or dance as rich-text documents.
//
// Result numbers: 1 compulsory, 2 short, 3 long, 4 compulsory and short, 5 short and long,
// 6 combined (the stored results, as last computed); 7..10 compulsory figure or dance 1..4 (computed
// from the marks when the document is built, nothing stored).
#include <string>

class _Competition;

// The result list: place, names, nations, association, points, majority value, rule and every
// judge's place, then the panel. Built into doc (emptied first); the caller hands it on. Throws
// std::runtime_error "Unknown competition kind!" for a kind above 8.
void RtfResultList(std::string& doc, _Competition* pComp, int resultNumber);

// The place-marks document: the result with the majority-value breakdown instead of the association,
// and a panel with each judge's agreement with the official result. Nation cells show the codes.
// Throws std::runtime_error "Unknown competition kind!" for a kind above 8.
void RtfMarksResultList(std::string& doc, _Competition* pComp, int resultNumber);
