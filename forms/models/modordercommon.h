#pragma once
// Pieces shared by the skating-order models: the precondition check, the option-list record, the
// display texts of a competitor, and the operations on a part's table of start positions.
//
// A table of start positions is int[TMaxTene]: element p-1 holds the competitor (1-based) skating at
// position p, 0 for an empty position.
#include <cstddef>
#include <vector>

#include "forms/models/modordersource.h"
#include "model/records/result.h"
#include "model/records/types.h"

// A precondition that only a programming error can break: ends the program naming the condition,
// the source and the line.
#define ROLMOD_ASSERT(cond)                                \
    do {                                                   \
        if (!(cond)) {                                     \
            rolModAssertFailed(#cond, __FILE__, __LINE__); \
        }                                                  \
    } while (0)

[[noreturn]] void rolModAssertFailed(const char* condition, const char* file, int line);

constexpr int CN_MAX = 5;  // option lists of a model
constexpr int ORDER_NAME_LEN = 84;
constexpr int ORDER_TITLE_LEN = 64;

// One option list: the competitor shown in row r is TeneNum[r-1].
struct tsCNL {
    int count;
    int TeneNum[TMaxTene];
    int reserved;
    char title[ORDER_TITLE_LEN];
};

namespace rolorder {

// The header and the competitor array of a loaded competition.
struct SourceRecords {
    tsKda* pKda;
    tsTeilnehmer* pTene;
};
// The source's records; ends the program when the source or either record is missing.
SourceRecords openSource(OrderSource* pComp);

// The header's competitor count, limited to 0..TMaxTene so that a damaged header cannot take a model
// beyond its arrays.
int competitorCount(const tsKda* pKda);

// The competitor's own name, or "%s / %s" of his name and his partner's name.
void makeDisplayName(const tsTeilnehmer* pTene, bool withPartner, char (&name)[ORDER_NAME_LEN]);

// A code of the competitor record (nation, club) cut after maxChars characters, zero-padded.
void copyCode(char (&out)[NATION_LEN], const char (&code)[NATION_LEN], size_t maxChars);

// Clears size bytes of out, then copies the field's text (bounded by its width), always terminated.
void copyOut(char* out, size_t size, const char* field, size_t width);

// The competitors of a stored result in their stored order (ranked, then appended entries), each
// once; numbers outside 1..cntSkater are skipped. Empty when nothing of the type is stored.
std::vector<int> rankedCompetitors(const Erg& result, int cntSkater);

// Positions 1..cntSkater of the segment's table; an entry naming no competitor of 1..cntSkater loads as
// an empty position.
void loadPositions(int (&skord)[TMaxTene], const tsKda* pKda, Segment segment, int cntSkater);
// Positions 1..cntSkater into the segment's table, every position above cntSkater cleared.
void savePositions(const int (&skord)[TMaxTene], tsKda* pKda, Segment segment, int cntSkater);

// The first position (1-based) holding iComp, else 0.
int startNumber(const int (&skord)[TMaxTene], int iComp);
// Whether iComp may take position iNumber; *pHolder (may be null) is set to the other competitor
// holding it, else 0. A number that names no position (0 or above cntSkater) is always allowed.
bool canEnter(const int (&skord)[TMaxTene], int cntSkater, int iComp, int iNumber, int* pHolder);
// Takes iComp out of its old position, then puts him at iNumber when that is 1..cntSkater. The name
// only goes into the trace.
void enter(int (&skord)[TMaxTene], int cntSkater, int iComp, int iNumber, const char* pszName);
// The filled positions are exactly 1..n with n >= 1.
bool isComplete(const int (&skord)[TMaxTene], int cntSkater);

}  // namespace rolorder
