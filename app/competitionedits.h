#pragma once
// The record work behind the main window's competition commands, on the plain records so that it is
// tested without a window: sorting the competitors by nation, setting the part flags from the skating
// orders, and the file names the commands build.
#include <string>

#include "model/records/types.h"

// Sorts competitors 1..count (whole records) by the nation code of their first member, byte by byte
// unsigned over at most the field's 8 bytes; competitors of one nation keep their order.
void SortCompetitorsByNation(const tsKda* pKda, tsTeilnehmer* pTene);

// For every part the competition has, sets the part flag of each competitor who has a place in that
// part's skating order.
void TransferSkatingOrderToPartFlags(const tsKda* pKda, tsTeilnehmer* pTene);

// The folder and a bare file name with exactly one '/' between them (none after an empty folder).
std::string JoinFolderAndFile(const std::string& folder, const std::string& fileName);

// A text made fit to be (part of) a file name: folder separators and control characters become '_',
// leading dots and blanks go, so neither a folder nor ".." can come out of it.
std::string SafeFileNamePart(const std::string& text);
