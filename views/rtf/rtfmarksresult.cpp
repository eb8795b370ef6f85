/*
 * Builds the place-marks document for one result: the result table with the majority-value
 * breakdown per line, then a statistics table with one row per panel row. MarksResultDoc holds the
 * output string, an RtfResultSource for the chosen result and that source's competition data.
 * build passes headerRow and resultRow as callbacks to RtfResultTable, which drives the result
 * rows, and then writes the statistics rows itself. Every statistics row repeats the same row
 * definition, since a rich-text table row carries its own cell layout.
 */
#include "views/rtf/rtfresult.h"

#include <vector>

#include "model/competition/competition.h"
#include "model/scoring/calc.h"
#include "platform/text/fixedfield.h"
#include "platform/text/texthelpers.h"
#include "views/rtf/rtfresultdata.h"
#include "views/rtf/rtftext.h"
#include "views/rtf/rtfutil.h"

namespace {

constexpr int kDivisor = 16;
constexpr int kGap = 30;
constexpr int kResultWidths[] = {3, 1, 26, 8, 6, 8, 5, 5, 5, 5, 10, 1};
constexpr int kJudgeWidth = 3;
constexpr int kStatisticsWidths[] = {20, 8, 2, 15, 1, 20, 8, 3, 3, 3, 6, 5, 4};

const char kTextCell[] = "\\pard \\ql \\intbl \\f3\\fs22 ";
const char kStatisticsCell[] = "\\pard \\qc \\intbl \\f3\\fs18 ";

// The breakdown columns of a result line and the bit of its rule marks that says the value was used.
struct Breakdown {
    int column;
    int bit;
};
constexpr Breakdown kBreakdown[] = {
    {COL_SEPARATE, 2}, {COL_B_LONG, 4}, {COL_B_SHORT, 8}, {COL_TOTAL_VICTORIES, 16}};

// Each kind's own place-marks titles.
int titleBase(byte kind) {
    // An unknown kind throws through RtfThrowUnknownKind, so no title index is returned for it.
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    if (info == nullptr) {
        RtfThrowUnknownKind();
    }
    return info->texts.placeMarks;
}

class MarksResultDoc {
  public:
    MarksResultDoc(std::string& doc, _Competition* pComp, int resultNumber)
        : doc_(doc), src_(pComp, resultNumber), pKda_(src_.kda()) {}

    void build(int resultNumber) {
        // The order matters: the opening, then the result table, then a closing paragraph before
        // the statistics rows, which keeps the two tables apart.
        RtfResultDocumentOpening(doc_, src_, titleBase(pKda_->Wettbewerb), resultNumber);
        RtfResultTable(
            doc_, src_, {kResultWidths, kJudgeWidth, kDivisor, kGap}, [this] { headerRow(); },
            [this](const tsErgEntry& line) { resultRow(line); });
        RtfParagraphFont(doc_, 80);
        RtfParagraphEnd(doc_);

        const std::string statisticsDef =
            RtfRowDefinition(kStatisticsWidths, kDivisor, kGap, RTF_ROW_CENTRED);
        doc_ += statisticsDef;
        statisticsHeaderRow();
        for (int j = 1; j <= RtfJuryRowCount(pKda_); ++j) {
            doc_ += statisticsDef;
            statisticsRow(j);
        }
        RtfParagraphFont(doc_, 80);
        RtfParagraphEnd(doc_);
        RtfEndDocumentPar(doc_);
    }

  private:
    void headerRow() {
        const bool intl = src_.international();
        const byte kind = pKda_->Wettbewerb;
        RtfResultHeaderStart(doc_, intl);
        RtfHeaderCell(doc_, "\\qc ", RtfReportText(165, intl));
        RtfHeaderCell(doc_, "\\qc ", RtfReportText(175, intl));
        // The four breakdown headers are written inline in a smaller bold font. The long-programme
        // header reads B-FD for dance competitions and B-L otherwise.
        doc_ += "\\pard \\qc \\intbl {\\f3\\fs15\\b S.M.V.}\\cell ";
        doc_ += isDanceCompetition(pKda_) ? "\\pard \\qc \\intbl {\\f3\\fs15\\b B-FD}\\cell "
                                          : "\\pard \\qc \\intbl {\\f3\\fs15\\b B-L}\\cell ";
        doc_ += "\\pard \\qc \\intbl {\\f3\\fs15\\b B-";
        // shortPartAbbreviation supplies the kind's short-part letters, with "S" passed as the
        // fallback text.
        doc_ += shortPartAbbreviation(kind, "S");
        doc_ += "}\\cell ";
        doc_ += "\\pard \\qc \\intbl {\\f3\\fs15\\b Tot. V}\\cell ";
        RtfHeaderCell(doc_, "\\qc ", RtfReportText(173, intl));
        RtfHeaderCell(doc_, "\\qc ", {});
        RtfJudgeHeaderCells(doc_, src_.judges());
    }

    void resultRow(const tsErgEntry& line) {
        const int c = line.skater;
        RtfAppendf(doc_, "\\pard \\qr \\intbl \\f3\\fs22 %d\\cell ", line.place);
        doc_ += "\\pard \\qr \\intbl {\\f3\\fs16 }\\cell ";
        // Lines that are not a competitor still get two empty cells, so the later cells stay under
        // their headers.
        if (RtfIsCompetitor(pKda_, c)) {
            RtfCellNames(doc_, kTextCell, pKda_, src_.competitors(), c);
            doc_ += "\\cell ";
            RtfCellNations(doc_, kTextCell, false, pKda_, src_.competitors(), c);
            doc_ += "\\cell ";
        } else {
            RtfCell(doc_, kTextCell, {});
            RtfCell(doc_, kTextCell, {});
        }
        RtfCell(doc_, "\\pard \\qc \\intbl \\f3\\fs22 ", RtfResultSource::majorityText(line));
        RtfCell(doc_, "\\pard \\qc \\intbl \\f3\\fs22 ", RtfResultSource::ruleText(line));
        // Each breakdown value is shown only when its bit is set in the COL_RULE_MARKS value, for
        // example bit 4 for COL_B_LONG. Otherwise the cell is written empty, so every row has the
        // same number of cells.
        for (const Breakdown& b : kBreakdown) {
            char text[64] = "";
            if (line.value[COL_RULE_MARKS] & b.bit) {
                FormatFixed(line.value[b.column], 3, 1, text, sizeof text);
            }
            RtfCell(doc_, "\\pard \\qc \\intbl \\f3\\fs16 ", text);
        }
        RtfCell(doc_, "\\pard \\qr \\intbl \\f3\\fs22 ", src_.pointsText(line));
        RtfJudgePlaceCells(doc_, src_, line);
    }

    void statisticsHeaderRow() {
        RtfHeaderCell(doc_, "\\ql ", RtfCompetitionTexts(pKda_, 3, 0));
        doc_ += "\\pard \\ql \\intbl {\\f3\\fs16\\b }\\cell ";
        doc_ += "\\pard \\ql \\intbl {\\f3\\fs16\\b }\\cell ";
        doc_ += "\\pard \\qr \\intbl {\\f3\\fs16\\b }\\cell ";
        // The header cell, three bold empty cells, three plain empty cells and six labels make
        // thirteen cells, one per entry of kStatisticsWidths.
        for (int k = 0; k < 3; ++k) {
            doc_ += "\\pard \\ql \\intbl {\\f3\\fs16 }\\cell ";
        }
        for (const char* label : {"3", "10", "MS", "AC", "avg", "CM"}) {
            RtfAppendf(doc_, "\\pard \\qc \\intbl {\\f3\\fs16\\b %s}\\cell ", label);
        }
        doc_ += "\\row\n";
    }

    void statisticsRow(int j) {
        const auto texts = RtfJuryRowTexts(pKda_, src_.international(), j);
        // Seven panel text cells, the fourth right-aligned, are followed by six value cells, again
        // thirteen in all.
        for (int k = 0; k < 7; ++k) {
            RtfCell(doc_, k == 3 ? "\\pard \\qr \\intbl \\f3\\fs18 " : "\\pard \\ql \\intbl \\f3\\fs18 ",
                    texts[k]);
        }
        std::string values[6];
        // Only rows numbered within the judge count get judge statistics; other panel rows keep
        // six empty cells.
        if (j >= 1 && j <= src_.judges()) {
            JudgeCheck check;
            src_.placement().getJudgeCheck(j, &check);
            char average[64] = "";
            // The mean deviation is formatted with FormatFixed into a local buffer. The other five
            // items are whole numbers, and the accuracy is followed by a percent sign.
            FormatFixed(check.item[JC_MEAN_DEVIATION], 3, 1, average, sizeof average);
            values[0] = std::to_string(check.item[JC_TOP3_HITS]);
            values[1] = std::to_string(check.item[JC_TOP10_HITS]);
            values[2] = std::to_string(check.item[JC_DIFFERING]);
            values[3] = std::to_string(check.item[JC_ACCURACY]) + " %";
            values[4] = average;
            values[5] = std::to_string(check.item[JC_DEVIATION_SUM]);
        }
        for (const std::string& value : values) {
            RtfCell(doc_, kStatisticsCell, value);
        }
        doc_ += "\\row\n";
    }

    std::string& doc_;
    RtfResultSource src_;
    const tsKda* pKda_;
};

}  // namespace

// The builder is a temporary, so its reference to doc lives only for this call.
void RtfMarksResultList(std::string& doc, _Competition* pComp, int resultNumber) {
    MarksResultDoc(doc, pComp, resultNumber).build(resultNumber);
}
