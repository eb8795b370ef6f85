#pragma once
// The competition header and the competitor record, and the small accessor layer over the competitor's
// mark lines and sum lines.
//
// Both records are plain fixed-size structures: no constructors, no virtual operations, no pointers,
// so that a zero-filled record is a valid empty one. Character fields hold Windows-1252 text,
// zero-padded; a text that fills its whole field has no terminating zero, so read them with the
// bounded copies of platform/text/fixedfield.h. The file driver (model/file/driver.h) moves them to and from
// the competition file field by field; their memory layout is nobody's contract.
#include <cstddef>
#include <cstdint>

#include "model/records/segment.h"

typedef unsigned char byte;
typedef int16_t int16;
typedef int32_t int32;
typedef uint16_t uint16;
typedef uint32_t uint32;

// Limits shared by the whole program.
constexpr int TMaxTene = 96;         // competitors per competition; positions per skating order
constexpr int _COUNT_MAX_MARK_ = 9;  // judges
constexpr int MAX_MARK_LINES = 10;   // mark lines per competitor
constexpr int CNT_MARKS_COMP = 4;    // compulsory figures or compulsory dances per competition
constexpr int MAX_SUM_LINES = 6;     // sum lines per competitor

// Sizes of the fixed fields.
constexpr int KDA_CHAMPIONSHIP_LEN = 80;
constexpr int KDA_TEXT_LEN = 40;  // venue, date, competition name
constexpr int NAME_LEN = 40;      // names of officials and skaters
constexpr int NATION_LEN = 8;     // nation codes, club abbreviation
constexpr int MEMBERS_MAX = 5;    // skaters of one competitor (a quartet has four)
constexpr int KDA_RESERVED_LEN = 20;
constexpr int KDA_OPTIONS_LEN = 16;
constexpr int SKATER_INFO_LEN = 512;  // UTF-16 units, terminating zero included

// Competition kinds (`Wettbewerb`).
enum CompetitionKind {
    CK_Single = 0,
    CK_Pairs = 1,
    CK_Dance_till_2015 = 2,
    CK_Quartets = 3,
    CK_Precision = 4,
    CK_Show = 5,
    CK_SoloDance_till_2015 = 6,
    CK_Dance_new = 7,
    CK_SoloDance_new = 8,
};

// A referee, assistant referee or judge.
struct tsOfficial {
    char Name[NAME_LEN];
    char Nation[NATION_LEN];
};

// Weight of a part in the combined results: numerator / denominator (0 / 1 for a missing part).
struct tsPartWeight {
    int16 Numerator;
    int16 Denominator;
};

// The competition header.
struct tsKda {
    int16 TypeWord;  // file version as two ASCII letters, low byte first ("CD", "DE", "EF", "FG"), or 0
    char Championship[KDA_CHAMPIONSHIP_LEN];
    char Venue[KDA_TEXT_LEN];
    char Date[KDA_TEXT_LEN];  // free text
    char CompetitionName[KDA_TEXT_LEN];
    byte Wettbewerb;   // CompetitionKind
    byte CalcMethod;   // rule set 0..10
    byte CarriedByte;  // no meaning of its own; kept between memory and file
    byte PartFlags[PART_COUNT];
    int16 CompulsoryCount;            // 0..CNT_MARKS_COMP
    int16 AdditionalCompulsoryItems;  // 1 for a dance kind with compulsory part and short programme
    int16 CompetitorCount;            // 0..TMaxTene; competitor n is element n-1 of the competitor array
    tsOfficial Referee;
    tsOfficial AssistantReferee;
    int16 JudgeCount;  // 0.._COUNT_MAX_MARK_
    // Judges 1..9; with fewer than nine judges the ninth entry holds the calculator.
    tsOfficial Judges[_COUNT_MAX_MARK_];
    // Per part: element p-1 holds the competitor number skating at position p, 0 when empty.
    int16 SkatingOrder[PART_COUNT][TMaxTene];
    byte Reserved[KDA_RESERVED_LEN];  // kept between memory and file
    tsPartWeight PartWeights[PART_COUNT];
    int16 CompulsoryIds[CNT_MARKS_COMP];  // figure or dance ids in the name stores
    char FootLetters[CNT_MARKS_COMP];     // put in place of "#" in the figure's name
    byte CompetitionId;                   // 0..99, first number of the event id
    byte Options[KDA_OPTIONS_LEN];        // option switches of the rule set
};

// One mark line as the competitor record holds it: marks in tenths, judge j at element j-1.
struct tsCompMarkLine {
    byte Valid;  // non-zero once the line's marks have been entered
    signed char Marks[_COUNT_MAX_MARK_];
    int16 Sum;  // tenths
};

// One sum line: per-judge sums (marks in tenths, added, times 100), judge j at element j-1. The tenth
// element is kept with the line but has no use of its own.
struct tsSumLine {
    byte Valid;
    int32 JudgeSums[_COUNT_MAX_MARK_ + 1];
};

// The competitor record.
struct tsTeilnehmer {
    char Names[MEMBERS_MAX][NAME_LEN];  // the skater, the partner, further members of a quartet
    char Nations[MEMBERS_MAX][NATION_LEN];
    char Club[NATION_LEN];
    byte PartFlags[PART_COUNT];   // the competitor skates the compulsory, short, long part
    byte CalledBack[PART_COUNT];  // called back from that part
    // Per result type 1..6: 0 ranked normally, non-zero not ranked (the code tells why).
    signed char StatusCodes[MAX_SUM_LINES];
    byte TopTeamLevel;  // 0 none, 1 or 2 a top team
    // Mark lines by index: 0..3 compulsory 1..4, 4/5 short A/B, 6/7 long A/B; 8 and 9 are not stored.
    tsCompMarkLine MarkLines[MAX_MARK_LINES];
    // Sum lines by index: result types 1..6.
    tsSumLine SumLines[MAX_SUM_LINES];
    int32 Totals[MAX_SUM_LINES];  // total of sum line 1..6
    // Free text with a terminating zero (at most SKATER_INFO_LEN - 1 units); files of version 3 and 4
    // store it.
    char16_t SkaterInfo[SKATER_INFO_LEN];
};

// One mark line as the accessors hand it in and out. The two int fields are never copied by
// setMarkLine / getMarkLine; clearMarkLine zeroes them with the rest.
struct tsMarkLine {
    char Valid;
    signed char Marks[_COUNT_MAX_MARK_];
    int16 Sum;
    int Extra1;
    int Extra2;
};

// Position codes of mark lines (1..8, 0 none) and sum lines (1..6 = result types, 0 none).
typedef int MarkPosition;
typedef int SumPosition;

// --- Mark lines --------------------------------------------------------------------------------------

void clearMarkLine(tsMarkLine* pMarkLine);
void setMarkLine(tsTeilnehmer* pTene, int iIndex, const tsMarkLine* pMarkLine);
void getMarkLine(const tsTeilnehmer* pTene, int iIndex, tsMarkLine* pMarkLine);
void setFigureMarkLine(tsTeilnehmer* pTene, int iFigureNumber, const tsMarkLine* pMarkLine);
void getFigureMarkLine(const tsTeilnehmer* pTene, int iFigureNumber, tsMarkLine* pMarkLine);
void setShortMarkLineA(tsTeilnehmer* pTene, const tsMarkLine* pMarkLine);
void getShortMarkLineA(const tsTeilnehmer* pTene, tsMarkLine* pMarkLine);
void setShortMarkLineB(tsTeilnehmer* pTene, const tsMarkLine* pMarkLine);
void getShortMarkLineB(const tsTeilnehmer* pTene, tsMarkLine* pMarkLine);
void setLongMarkLineA(tsTeilnehmer* pTene, const tsMarkLine* pMarkLine);
void getLongMarkLineA(const tsTeilnehmer* pTene, tsMarkLine* pMarkLine);
void setLongMarkLineB(tsTeilnehmer* pTene, const tsMarkLine* pMarkLine);
void getLongMarkLineB(const tsTeilnehmer* pTene, tsMarkLine* pMarkLine);
void clearFigureMarkLines(tsTeilnehmer* pTene);
void clearShortMarkLines(tsTeilnehmer* pTene);
void clearLongMarkLines(tsTeilnehmer* pTene);
bool hasFigureMarks(const tsTeilnehmer* pTene, int iFigNum);
void getFigureMarkSum(const tsTeilnehmer* pTene, int iFigNum, long* pLong);
void getCompulsoryTotal(const tsTeilnehmer* pTene, long* pLong);
bool isFigureDoneOrCalledBack(const tsTeilnehmer* pTene, int noFigure);

// --- Sums ----------------------------------------------------------------------------------------------

void sumFigureMarks(tsTeilnehmer* pTene, int cntJudges, int cntFigures);
bool sumShortMarks(tsTeilnehmer* pTene, int cntJudges);
bool sumLongMarks(tsTeilnehmer* pTene, int cntJudges);
int sumShortMarksB(const tsTeilnehmer* pTene, int cntJudges);
int sumLongMarksB(const tsTeilnehmer* pTene, int cntJudges);

// --- Positions -------------------------------------------------------------------------------------
// The mappings and classifications throw std::range_error ("<operation>: ") for a position out of
// range.

bool isValidMarkPosition(int pos);
bool isValidSumPosition(int pos);
int mapMarkPositionToArray(MarkPosition pos);
int mapSumPositionToArray(SumPosition pos);
int markLineNumber(MarkPosition pos);
int sumLineNumber(SumPosition pos);
MarkPosition figureToMarkPosition(int iFigNum);
bool isFigureMarkPosition(MarkPosition pos);
bool isShortMarkPosition(MarkPosition pos);
bool isLongMarkPosition(MarkPosition pos);
bool hasMarksAtPosition(const tsTeilnehmer* pTene, MarkPosition pos);
bool hasSumAtPosition(const tsTeilnehmer* pTene, SumPosition pos);
// The judge's mark at the position; 0 for a judge outside 1..9 (a bad position still throws).
int getJudgeMark(const tsTeilnehmer* pTene, MarkPosition pos, int judge);
// The judge's sum in sum line 1..6; 0 for a judge outside 1..9 or any other position.
int getJudgeSum(const tsTeilnehmer* pTene, SumPosition pos, int judge);

// --- Texts of the technical-details column ---------------------------------------------------------

// "w" / "c" per called-back flag, in part order; needs size > 3.
void callBackFlagsToText(const tsTeilnehmer* pTene, char* buffer, size_t size);
// "c", "s", "l" for a part the competitor skates, "*" otherwise; needs size > 3.
void partFlagsToText(const tsTeilnehmer* pTene, char* buffer, size_t size);
// One character per status code of result types 1..6: 0..9, A..Z for 10..35, "!" above; needs
// size > MAX_SUM_LINES.
void resultCodesToText(const tsTeilnehmer* pTene, char* buffer, size_t size);
