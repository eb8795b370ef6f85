#pragma once
// The report texts by id in two languages: the list titles and headings of every list and report.
// Every text is Windows-1252 bytes; every out buffer is written with at most size - 1 characters and
// a terminator (size 0 writes nothing).
#include <cstddef>

// ---- Report texts ---------------------------------------------------------------------------------
// Ids 1..700 (slots of the report-text stores). An id outside that range ends the program with the
// stores' range message; an id that not even the default store holds ends it after the "Fatal Error"
// box. A text missing only in the first or the second language falls back, it is no error.

// Language bits of GetReportTexts.
constexpr int kFirstLanguage = 1;
constexpr int kSecondLanguage = 2;

// The text of id: the second language when second is set and it has the text, else the first
// language, else the default store.
void GetReportText(int id, char* out, size_t size, bool second);

// The text of id = base + offset in the languages of bits: with both, the second language's text,
// " / " and the first language's text; a language without the text is left out of the join. No text
// in the asked languages: the default store's.
void GetReportTexts(int base, int offset, int bits, char* out, size_t size);

// The texts of a competition take their languages from its rule set, which the caller reads from the
// table of rule sets (model/records/rulesets.h): the text library stands beside that table and does
// not know it.

// Both languages joined for a competition under international rules, else the first language.
void GetCompetitionReportTexts(bool international, int base, int offset, char* out, size_t size);

// One text, in the second language where the competition's rule set reports in it, with the
// fall-backs of GetReportText.
void GetCompetitionReportText(bool secondLanguage, int id, char* out, size_t size);
