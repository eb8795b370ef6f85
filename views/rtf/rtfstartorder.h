#pragma once
// The skating order of one part as a rich-text document: the competition name and the order's title,
// one row per start position with the competitor's names, nations and association, and for the
// compulsory part the figures or dances with the start position at which each of them begins.
#include <string>

class _Competition;

// Builds the document of part 1..3 into doc (emptied first) and writes it to roller.rtf. Throws
// std::runtime_error "Unknown competition kind!" for a kind above 8.
void RtfStartingOrder(std::string& doc, _Competition* pComp, int part);
