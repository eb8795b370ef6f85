/*
 * Supplies the building blocks that every rich-text list writer appends to one std::string: frame,
 * font table, information block, paragraphs, title line, row definitions with edges in twips,
 * competitor cells, report texts and the final write. A document starts with RtfClearBuffer, a
 * begin function and RtfFontTable. It is filled through row definitions and cells and closed by an
 * end function. RtfWriteFile then converts its line ends and replaces the file. Every data text
 * passes through RtfAppendText, and competitor numbers are range-checked before the competitor
 * array is indexed.
 */
#include "views/rtf/rtfutil.h"

#include <cstdint>
#include <stdexcept>

#include "clubabbrev/abbrevtable.h"
#include "model/competition/competition.h"
#include "model/records/rulesets.h"
#include "model/text/reporttexts.h"
#include "platform/save/filereplace.h"
#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"
#include "platform/text/texthelpers.h"
#include "views/rtf/rtftext.h"

const char kRtfAuthor[] = "Scorvane";

void RtfClearBuffer(std::string& doc) {
    doc.clear();
}

void RtfBeginDocument(std::string& doc) {
    // Code page 1252 matches the \'hh escapes written by RtfAppendText; the two begin functions
    // differ only in the default font, f0 or f3.
    doc += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031\n";
}

void RtfBeginDocumentF3(std::string& doc) {
    doc += "{\\rtf1\\ansi\\ansicpg1252\\deff3\\deflang1031\n";
}

void RtfFontTable(std::string& doc) {
    doc += "{\\fonttbl\n";
    doc += "{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}\n";
    doc += "{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}\n";
    doc += "{\\f2\\fmodern\\fprq1\\fcharset0 Courier New;}\n";
    // The final extra brace closes the font table group.
    doc += "{\\f3\\fswiss\\fprq2\\fcharset0 Arial Narrow;}}\n";
}

void RtfFontTableAndParagraph(std::string& doc) {
    RtfFontTable(doc);
    doc += "\\pard\\f0\\fs20\\par\n";
}

void RtfInfoBlock(std::string& doc, std::string_view author) {
    doc += "{\\info\n";
    if (!author.empty()) {
        doc += "{\\author ";
        RtfAppendText(doc, author);
        doc += "}\n";
    }
    doc += "}\n";
}

void RtfParagraphFont(std::string& doc, int fontSize) {
    // RTF's \fs counts half-points, so the tenths are divided by 5: 80 gives \fs16, which is 8
    // point, and 85 gives \fs17 after integer division.
    RtfAppendf(doc, "\\pard\\plain\\f3\\fs%d ", fontSize / 5);
}

void RtfParagraphEnd(std::string& doc) {
    doc += "\\par\n";
}

void RtfEndDocumentPar(std::string& doc) {
    doc += "\\par\\pard\\ql}\n\n";
}

void RtfEndDocument(std::string& doc) {
    doc += "}\n\n";
}

void RtfTitleLine(std::string& doc, std::string_view a, std::string_view b, std::string_view c) {
    doc += "\\par\\qc{\\f3\\fs24\\b ";
    RtfAppendText(doc, a);
    // The first bullet needs both a and b, but the second needs only c, so c is set off by a
    // bullet even when a and b are empty.
    if (!a.empty() && !b.empty()) {
        doc += " \\bullet{} ";
    }
    RtfAppendText(doc, b);
    if (!c.empty()) {
        doc += " \\bullet{} ";
        RtfAppendText(doc, c);
    }
    // The closing brace ends the bold 12-point group; the two \par then give the empty paragraph
    // after the title.
    doc += "}\\par\\par\n";
}

int RtfCellEdge(int x, int divisor, int width, int gap) {
    if (width <= 0) {
        return x;
    }
    // A 1440-twip inch is divided as integers: divisor 16 gives 90 twips per unit, so width 30
    // adds 2700 plus the gap.
    return x + width * (1440 / divisor) + gap;
}

std::string RtfRowDefinition(std::span<const int> widths, int divisor, int gap, char placement) {
    std::string def;
    switch (placement) {
        case RTF_ROW_RIGHT:
            // The row starts gap twips left of the margin, offsetting the \trgaph space inside the
            // first cell.
            RtfAppendf(def, "\\trowd \\trgaph%d\\trqr\\trleft-%d", gap, gap);
            break;
        case RTF_ROW_CENTRED:
            RtfAppendf(def, "\\trowd \\trgaph%d\\trqc\\trleft-%d", gap, gap);
            break;
        default:
            RtfAppendf(def, "\\trowd \\trgaph%d\\trleft-%d", gap, gap);
            break;
    }
    int x = 0;
    // Each width moves the edge on; a width of 0 or below repeats the previous edge and gives a
    // cell of no width.
    for (const int width : widths) {
        x = RtfCellEdge(x, divisor, width, gap);
        RtfAppendf(def, "\\cellx%d", x);
    }
    def += "\n";
    return def;
}

bool RtfIsCompetitor(const tsKda* pKda, int n) {
    // Both bounds apply: the header's competitor count and the array capacity TMaxTene.
    return n >= 1 && n <= pKda->CompetitorCount && n <= TMaxTene;
}

namespace {

const tsTeilnehmer& competitor(const tsTeilnehmer* pTene, int n) {
    // Only the array capacity is checked here, not the competition's count; RtfCompetitorCells
    // tests the count before it calls the cell writers.
    if (n < 1 || n > TMaxTene) {
        throw std::out_of_range("RtfCell: competitor number out of range");
    }
    return pTene[n - 1];
}

void appendLine(std::string& doc, std::string_view text) {
    doc += "\\line ";
    RtfAppendText(doc, text);
}

// The code itself, or with longNames its long name from the abbreviation table when it has one.
std::string codeText(const char (&code)[NATION_LEN], bool longNames, const tsKda* pKda) {
    const std::string plain = readField(code);
    if (!longNames) {
        return plain;
    }
    char name[256];
    LookupClubAbbreviation(name, sizeof name, nullptr, 0, plain, isInternationalCalcMethod(pKda->CalcMethod));
    // An empty lookup result falls back to the plain code.
    return name[0] != '\0' ? std::string(name) : plain;
}

}  // namespace

void RtfCellNames(std::string& doc, std::string_view prefix, const tsKda* pKda, const tsTeilnehmer* pTene,
                  int n) {
    const tsTeilnehmer& tn = competitor(pTene, n);
    doc += prefix;
    RtfAppendText(doc, readField(tn.Names[0]));
    // A second line only when it holds a name; the quartet's lines all.
    const int lines = memberLinesOfKind(pKda->Wettbewerb);
    if (lines == 2) {
        if (fieldLength(tn.Names[1], NAME_LEN) > 0) {
            appendLine(doc, readField(tn.Names[1]));
        }
    } else {
        for (int k = 1; k < lines; ++k) {
            appendLine(doc, readField(tn.Names[k]));
        }
    }
}

void RtfCellNations(std::string& doc, std::string_view prefix, bool longNames, const tsKda* pKda,
                    const tsTeilnehmer* pTene, int n) {
    const tsTeilnehmer& tn = competitor(pTene, n);
    doc += prefix;
    RtfAppendText(doc, codeText(tn.Nations[0], longNames, pKda));
    const CompetitionKindInfo* info = findCompetitionKind(pKda->Wettbewerb);
    // Without kind information only the first nation is written.
    for (int k = 1; info != nullptr && k < info->nationLines; ++k) {
        appendLine(doc, codeText(tn.Nations[k], longNames, pKda));
    }
}

void RtfCellAssociation(std::string& doc, std::string_view prefix, const tsKda* pKda,
                        const tsTeilnehmer* pTene, int n, bool show, bool longNames) {
    const tsTeilnehmer& tn = competitor(pTene, n);
    doc += prefix;
    if (show) {
        RtfAppendText(doc, codeText(tn.Club, longNames, pKda));
    }
}

void RtfCompetitorCells(std::string& doc, std::string_view prefix, const tsKda* pKda,
                        const tsTeilnehmer* pTene, int n, bool longNames, bool showAssociation,
                        std::string_view missing) {
    if (!RtfIsCompetitor(pKda, n)) {
        // Three cells, each made of the prefix, the missing text and \cell, keep the row aligned
        // with its definition.
        for (int cell = 0; cell < 3; ++cell) {
            RtfCell(doc, prefix, missing);
        }
        return;
    }
    RtfCellNames(doc, prefix, pKda, pTene, n);
    doc += "\\cell ";
    RtfCellNations(doc, prefix, longNames, pKda, pTene, n);
    doc += "\\cell ";
    RtfCellAssociation(doc, prefix, pKda, pTene, n, showAssociation, longNames);
    doc += "\\cell ";
}

std::string RtfFileText(const std::string& doc) {
    std::string text;
    // Reserves one sixteenth more than the document's size for the added CR bytes.
    text.reserve(doc.size() + doc.size() / 16);
    for (const char ch : doc) {
        if (ch == '\n') {
            // Each LF becomes CR LF: "a\nb" turns into "a\r\nb".
            text += '\r';
        }
        text += ch;
    }
    return text;
}

void RtfWriteFile(const std::string& doc) {
    const std::string text = RtfFileText(doc);
    // Only std::exception is caught; the failure is traced and the caller is not told.
    try {
        WriteFileReplacing("roller.rtf",
                           std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const std::exception& e) {
        DebugPrintf("RtfWriteFile: %s\n", e.what());
    }
}

namespace {
constexpr size_t kReportTextSize = 256;
}

std::string RtfReportText(int id, bool international) {
    char text[kReportTextSize];
    GetReportText(id, text, sizeof text, international);
    return text;
}

std::string RtfReportTextNumbered(int id, bool international, int number) {
    char text[kReportTextSize];
    GetReportText(id, text, sizeof text, international);
    // The digit is '0' + number, so number 3 replaces each # with '3'.
    ReplaceHashMark(static_cast<char>('0' + number), text);
    return text;
}

std::string RtfCompetitionTexts(const tsKda* pKda, int base, int offset) {
    char text[kReportTextSize];
    GetCompetitionReportTexts(isInternationalCalcMethod(pKda->CalcMethod), base, offset, text, sizeof text);
    return text;
}

std::string RtfShortNation(const char (&nation)[NATION_LEN]) {
    // A limit of 4 keeps at most four characters of the field.
    return readField(nation, 4);
}

void RtfThrowUnknownKind() {
    throw std::runtime_error("Unknown competition kind!");
}

void RtfCell(std::string& doc, std::string_view prefix, std::string_view text) {
    doc += prefix;
    RtfAppendText(doc, text);
    doc += "\\cell ";
}

void RtfHeaderCell(std::string& doc, std::string_view alignment, std::string_view text) {
    doc += "\\pard ";
    doc += alignment;
    doc += "\\intbl {\\f3\\fs16\\b ";
    RtfAppendText(doc, text);
    doc += "}\\cell ";
}
