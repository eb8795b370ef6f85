#pragma once
// Shared helpers of the lists, reports, mark input, draws and remote link: report texts by id in two
// languages, finding data files, fixed-point numbers, trimming, the "#" mark and result-code texts.
// Every text is Windows-1252 bytes; every out buffer is written with at most size - 1 characters and
// a terminator (size 0 writes nothing).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

// True for the calculation methods whose competitions are reported in the second language: 2, 4, 5,
// 6 and 9..255.
bool IsSecondLanguageCalcMethod(unsigned char calcMethod);

// For a competition with the given calculation method: both languages joined for methods 2 and 6,
// else the first language.
void GetCompetitionReportTexts(unsigned char calcMethod, int base, int offset, char* out, size_t size);

// For a competition with the given calculation method: one text, in the second language when
// IsSecondLanguageCalcMethod, with the fall-backs of GetReportText.
void GetCompetitionReportText(unsigned char calcMethod, int id, char* out, size_t size);

// ---- Data files -----------------------------------------------------------------------------------

// Finds a data file (such as ROLLER.INI or ROLABBRV.XML) and returns the path to open:
//  1. the current folder: the name as the folder lists it;
//  2. with search: the folder named by ROLLER_HOME (at most 255 characters of it, a '/' added unless
//     it is empty or ends in one);
//  3. with search: the data folder (GetDataDirectory: the documents folder's "roller");
//  4. the program's own folder;
//  5. with search: the current folder, then the folders of PATH, as a full path.
// In each folder an exact name wins; failing that, a regular file whose name differs only in letter
// case is taken (files copied from other systems). Nothing found: the name as given, and *found (when
// given) is false. Traces "LocateFile: %s\n".
std::string LocateFile(std::string_view name, bool search, bool* found = nullptr);
// The path of the regular file name in folder ("" for the current folder), the exact name first, else
// one differing only in letter case (the first in byte order); nothing when there is none.
std::optional<std::string> FindFileInFolder(const std::string& folder, std::string_view name);

// ---- Small text helpers ---------------------------------------------------------------------------

// Replaces every '#' of text by c; true when there was at least one.
bool ReplaceHashMark(char c, char* text);

// The fixed text of a result line's code (codes 1..8, 20, 22, 24, 26, 28, 39, 99, 200..207, 255), an
// empty text for every other code. The texts have at most 26 characters.
constexpr size_t kResultCodeTextSize = 27;
void GetResultCodeText(int code, char* out, size_t size);

// A value held in units of 10^-decimals (tenths, hundredths) as fixed-point text: the whole part
// right-aligned in width - decimals - 1 characters, a point, the fraction with leading zeros; a
// negative value carries a minus sign before its digits. With 0 decimals the whole number
// right-aligned in width characters, without a point. Empty when the digits after the point and the
// point fill the width.
void FormatFixed(int value, int width, int decimals, char* out, size_t size);

// Copies text without its leading and trailing white space; returns the number of characters copied.
int TrimCopy(char* out, size_t size, const char* text);
