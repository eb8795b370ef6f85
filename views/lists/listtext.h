#pragma once
// What every list reads from a competition, read defensively: counts clamped to what the records
// hold, competitor numbers taken from orders and results only within 1..competitor count, result
// entries only within the record, and the few texts every list formats the same way. Texts are
// Windows-1252 bytes, as the records hold them.
#include <string>

#include "model/records/result.h"
#include "model/records/resulttype.h"
#include "model/records/types.h"

class _Competition;

namespace lists {

// The counts of the header, clamped to the records: competitors 0..96, judges 0..9, compulsory
// figures or dances 0..4 and the rotated elements (figures plus the short dance) 0..4.
int competitorCount(const tsKda* pKda);
int judgeCount(const tsKda* pKda);
int compulsoryCount(const tsKda* pKda);
int rotationLength(const tsKda* pKda);

// Calculation methods 2 and 6: second-language texts, no association column.
bool isInternational(const tsKda* pKda);
// The competitors' association codes are shown (the header's association flag).
bool showsAssociation(const tsKda* pKda);
bool hasPart(const tsKda* pKda, Segment segment);

// Competitor number n when it is one of the competition's competitors, else nullptr.
const tsTeilnehmer* competitorAt(const tsKda* pKda, const tsTeilnehmer* pTene, int n);
bool isCompetitorNumber(const tsKda* pKda, int n);

// The competitor at a start position of a segment as the lists show it: 0 for anything that is not one
// of the competition's competitors, and for a kind the program does not know.
int skaterAtStartPosition(_Competition* pComp, Segment segment, int position);
// Rows of the segment's start list (GetStartListLength); 0 for a kind the program does not know.
int startListLength(_Competition* pComp, Segment segment);

// The entries of a result record as far as the record holds them: ranked 0..96, appended (withdrawn)
// 0..96 - ranked.
int rankedCount(const Erg& result);
int appendedCount(const Erg& result);
// Entry k (1..96) of the record; nullptr outside.
const tsErgEntry* resultEntry(const Erg& result, int k);
// The first entry 1..96 whose competitor number is n, or nullptr.
const tsErgEntry* findEntryOf(const Erg& result, int n);
// The rule code of the entry decided a place (its low byte below 200), rather than telling why the
// competitor was not ranked.
bool isRuleCode(const tsErgEntry& entry);
// Reads a result type with part totals (1..6) of the competition into result. A record that cannot be
// read, or a type without part totals, leaves result empty (both counts 0) rather than unfilled.
void loadResultOrEmpty(_Competition* pComp, ResultType type, Erg* pResult, Tov* pTov = nullptr);

// Report texts as std::string (GetReportText, GetCompetitionReportTexts, GetCompetitionReportText).
std::string reportText(int id, bool secondLanguage);
// The text of id with every "#" replaced by the digit of n (judge, figure or dance 1..9).
std::string numberedReportText(int id, bool secondLanguage, int n);
// Every "#" of text replaced by the digit of n.
std::string withNumber(std::string text, int n);
// The fixed text of a result line's rule code (GetResultCodeText).
std::string resultCodeText(int code);
std::string competitionReportTexts(const tsKda* pKda, int base, int offset);
// The offset of a result type's title among its kind's list titles (competitionReportTexts): the
// totals' index, the first title for a result type without part totals.
int resultTitleOffset(ResultType type);
std::string competitionReportText(const tsKda* pKda, int id);
// "<competition name> · <text>", the middle dot the byte 0xB7.
std::string competitionCaption(const tsKda* pKda, const std::string& text);
// The 40-character competition name.
std::string competitionName(const tsKda* pKda);

// A nation or club code as a list shows it: with long names the abbreviation table's full name (the
// code itself when the table has none), else the code.
std::string clubText(const char (&code)[NATION_LEN], bool longNames, bool international);

// FormatFixed as a string; "%d" as a string.
std::string fixed(int value, int width, int decimals);
std::string number(int value);

// The three columns the tables of points and of victories begin with, one competitor a row: the
// number shown, the name lines and the nation lines. The other columns hold one line, so a second
// line of any column is answered here too, empty. True when the cell was answered.
bool competitorColumnsCell(std::string& text, const tsTeilnehmer& tn, int shownNumber, int column, int line);
// Their headers: the number stands untitled. True for these columns.
bool competitorColumnsHeader(std::string& text, int column, bool international);

}  // namespace lists
