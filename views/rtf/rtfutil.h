#pragma once
// The pieces every rich-text list document is built from: document frame, font table, information
// block, paragraphs, the centred title line, table row definitions, the cells with a competitor's
// names, nations and association, and roller.rtf.
//
// Every piece appends to a document held in a growing std::string, so no list is ever cut. Fonts are
// referred to by number: f0 Times New Roman, f1 Arial, f2 Courier New, f3 Arial Narrow; every list
// text is set in f3. Data texts are escaped (rtftext.h); control words are written as they are.
#include <span>
#include <string>
#include <string_view>

#include "model/records/types.h"

// The author of the information block of every document that writes one.
extern const char kRtfAuthor[];

// Placement codes of RtfRowDefinition (not those of the table containers).
enum : char { RTF_ROW_LEFT = 0, RTF_ROW_RIGHT = 1, RTF_ROW_CENTRED = 2 };

void RtfClearBuffer(std::string& doc);
void RtfBeginDocument(std::string& doc);    // default font 0
void RtfBeginDocumentF3(std::string& doc);  // default font 3
void RtfFontTable(std::string& doc);
void RtfFontTableAndParagraph(std::string& doc);
// "{\info ... }" with the author when one is given.
void RtfInfoBlock(std::string& doc, std::string_view author);
// A new plain paragraph in f3; fontSize in tenths of a point.
void RtfParagraphFont(std::string& doc, int fontSize);
void RtfParagraphEnd(std::string& doc);
void RtfEndDocumentPar(std::string& doc);
void RtfEndDocument(std::string& doc);

// One centred, bold 12-point paragraph "a * b * c" (bullets only between texts that are there), then
// an empty paragraph. An empty c is left out, as a missing one.
void RtfTitleLine(std::string& doc, std::string_view a, std::string_view b, std::string_view c = {});

// The right edge in twips of the cell after the one ending at x: x itself for a width of 0 or below.
int RtfCellEdge(int x, int divisor, int width, int gap);
// The row definition that opens every row of a table: "\trowd", the gap, the placement and the right
// edge of each column (widths in 1/divisor inch), ended by a line feed.
std::string RtfRowDefinition(std::span<const int> widths, int divisor, int gap, char placement);

// The cells of competitor n (1..pKda->CompetitorCount; the caller checks the number): the prefix
// (the cell's paragraph, alignment and font controls), then the texts, lines separated by "\line ".
// Names: member 1; a quartet's members 2..5 always (five lines); a pair's or couple's partner when
// named; nothing more for single skaters.
void RtfCellNames(std::string& doc, std::string_view prefix, const tsKda* pKda, const tsTeilnehmer* pTene,
                  int n);
// Nation codes (long club names from the abbreviation table with longNames): member 1; the partner
// of pairs and couple dances; members 2..5 of a quartet.
void RtfCellNations(std::string& doc, std::string_view prefix, bool longNames, const tsKda* pKda,
                    const tsTeilnehmer* pTene, int n);
// The association code (or its long name) when show is set; the prefix alone otherwise.
void RtfCellAssociation(std::string& doc, std::string_view prefix, const tsKda* pKda,
                        const tsTeilnehmer* pTene, int n, bool show, bool longNames);

// The three cells of competitor n: names, nations and association (shown when showAssociation).
// A number that is no competitor (see RtfIsCompetitor) gets the prefix and `missing` in each.
void RtfCompetitorCells(std::string& doc, std::string_view prefix, const tsKda* pKda,
                        const tsTeilnehmer* pTene, int n, bool longNames, bool showAssociation,
                        std::string_view missing);

// True when n is a competitor of the competition: numbers read from stored orders and results are
// used only within 1..competitor count.
bool RtfIsCompetitor(const tsKda* pKda, int n);

// Writes the document to "roller.rtf" in the current folder with CR LF line ends, replacing the file
// whole; a failure is traced and nothing else happens.
void RtfWriteFile(const std::string& doc);
// The document with every line feed written as CR LF, as it goes to the file.
std::string RtfFileText(const std::string& doc);

// ---- Texts the writers take from the competition -------------------------------------------------

// Report text id in the second language when international (calculation methods 2 and 6).
std::string RtfReportText(int id, bool international);
// The same with every '#' replaced by the digit of number (1..9).
std::string RtfReportTextNumbered(int id, bool international, int number);
// Report text base + offset in the competition's languages (both for methods 2 and 6).
std::string RtfCompetitionTexts(const tsKda* pKda, int base, int offset);
// At most the first 4 characters of a nation field, as the jury tables show them.
std::string RtfShortNation(const char (&nation)[NATION_LEN]);
// Thrown by the writers for a competition kind they do not know (above 8), so that the copy command
// can tell the operator instead of the program ending.
[[noreturn]] void RtfThrowUnknownKind();

// One table cell: the prefix (paragraph, alignment, font controls), the escaped text, "\cell ".
void RtfCell(std::string& doc, std::string_view prefix, std::string_view text);
// A bold 8-point header cell: "\pard", the alignment, "\intbl {\f3\fs16\b ", the escaped text,
// "}\cell ".
void RtfHeaderCell(std::string& doc, std::string_view alignment, std::string_view text);
