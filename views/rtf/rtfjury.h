#pragma once
// The panel of a competition as a rich-text document: the competition name and "Panel", then a
// three-column table of referee, assistant, judges and calculator with names and nations.
#include <string>

#include "model/records/types.h"

class _Competition;

// Builds the document into doc (emptied first) and writes it to roller.rtf, for a panel of 1, 3, 5,
// 7 or 9 judges; with any other number doc stays empty and no file is written.
void RtfJuryList(std::string& doc, _Competition* pComp);

// Appends the panel table, its cells in halfPoints; the calculator (judge slot 9) is listed when
// asked for and the panel has fewer than 9 judges.
void RtfJuryTable(std::string& doc, const tsKda* pKda, int halfPoints, bool withCalculator);
