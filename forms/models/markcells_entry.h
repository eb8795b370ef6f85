#pragma once
// What the mark-input page needs of a competition, without widgets: whether a part's page can be
// offered, the proposal of the competitor (and figure) due next, a copy of what the page shows of one
// competitor, and storing a competitor's marks with the file's status.
//
// Everything that reads or writes the competitor records holds the competition's lock, since a remote
// controller may be storing marks at the same time.
#include <string>
#include <vector>

#include "model/records/types.h"

class _Competition;

// The page's copy of one competitor of one part. Texts are Windows-1252, as the records hold them.
struct MarkEntryView {
    int kind = 0;
    int judges = 0;
    int competitorCount = 0;
    int figureCount = 0;  // compulsory figures or dances of the competition, 0..4
    int competitor = 0;
    int figure = 0;
    bool known = false;       // competitor within 1..competitorCount
    bool hasPartner = false;  // kinds with a second name and nation
    bool enabled = true;      // false for a compulsory figure outside 1..figureCount
    std::string names[2];
    std::string nations[2];
    std::string club;
    // Line 0 holds the A marks (or the figure's), line 1 the B marks; a line not valid is shown cleared.
    bool lineValid[2] = {false, false};
    signed char marks[2][_COUNT_MAX_MARK_] = {};
    std::string judgeCaptions[_COUNT_MAX_MARK_];  // first four characters of the judge's nation
    std::string judgeHints[_COUNT_MAX_MARK_];     // the judge's name
    std::vector<std::string> figureItems;         // "%d: [%d] %s" per compulsory element
};

// True when the part's page can be shown: the competition has the part, competitors, judges and a
// skating order holding someone (a couple or style dance's short part may use the compulsory order).
bool canEnterMarks(_Competition* pComp, Segment part);

// The competitor (and, for the compulsory part, the figure) whose marks are due next.
void proposeMarkEntry(_Competition* pComp, Segment part, int* piCompetitor, int* piFigure);

// The page's copy of competitor (1-based) for the part; figure counts only for the compulsory part.
MarkEntryView readMarkEntry(_Competition* pComp, Segment part, int competitor, int figure);

// Stores the judges' marks of competitor for the part (lineB only for short and long), sums them and
// writes the file, all in one hold of the competition's lock (_Competition::saveEdit), then writes the
// time-log line. Returns the file driver's status: 0 when the file was written; otherwise the records
// are as the file holds them (the marks are not kept) and nothing is logged. A part outside 0..2
// throws std::invalid_argument; marks the competition refuses throw std::out_of_range.
int storeMarkEntry(_Competition* pComp, Segment part, int competitor, int figure, int judges,
                   const int* piLineA, const int* piLineB);

// Notes that the part's marks input is in progress (recomputed when the operator leaves the page).
void markEntryInProgress(_Competition* pComp, Segment part);
