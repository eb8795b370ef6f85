/*
 * Builds the result list for one result number. ResultDoc wraps an RtfResultSource for that result
 * and the long-names setting, and hands headerRow and resultRow to RtfResultTable as callbacks. It
 * then appends the panel as a seven-column table, one row per panel row. The panel rows follow a
 * closing paragraph, so they form a separate table.
 */
#include "views/rtf/rtfresult.h"

#include <vector>

#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/records/headerfacts.h"
#include "platform/text/fixedfield.h"
#include "views/rtf/rtfresultdata.h"
#include "views/rtf/rtftext.h"
#include "views/rtf/rtfutil.h"

namespace {

constexpr int kDivisor = 16;
constexpr int kGap = 30;
constexpr int kResultWidths[] = {3, 1, 26, 19, 8, 10, 6, 8, 1};
constexpr int kJudgeWidth = 3;
constexpr int kJuryWidths[] = {20, 8, 2, 15, 1, 20, 8};

const char kTextCell[] = "\\pard \\ql \\intbl \\f3\\fs22 ";

// Each kind's own result texts; the result of a single compulsory dance takes the kind's place-marks
// titles.
int titleBase(byte kind, bool figureResult) {
    // An unknown kind throws through RtfThrowUnknownKind.
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    if (info == nullptr) {
        RtfThrowUnknownKind();
    }
    const bool dance = info->discipline != KindDiscipline::FreeSkating;
    // Example: for a kind whose discipline is not free skating, a figure result takes the
    // place-marks titles. For free skating, or for a result with no figure, the result titles are
    // used.
    return figureResult && dance ? info->texts.placeMarks : info->texts.result;
}

class ResultDoc {
  public:
    ResultDoc(std::string& doc, _Competition* pComp, int resultNumber, bool longNames)
        : doc_(doc), src_(pComp, resultNumber), pKda_(src_.kda()), longNames_(longNames) {}

    void build(int resultNumber) {
        // A positive figure marks a result of one compulsory figure or dance.
        RtfResultDocumentOpening(doc_, src_, titleBase(pKda_->Wettbewerb, src_.figure() > 0), resultNumber);
        RtfResultTable(
            doc_, src_, {kResultWidths, kJudgeWidth, kDivisor, kGap}, [this] { headerRow(); },
            [this](const tsErgEntry& line) { resultRow(line); });
        RtfParagraphFont(doc_, 100);
        RtfParagraphEnd(doc_);

        const std::string juryDef = RtfRowDefinition(kJuryWidths, kDivisor, kGap, RTF_ROW_CENTRED);
        for (int i = 1; i <= RtfJuryRowCount(pKda_); ++i) {
            doc_ += juryDef;
            juryRow(i);
        }
        RtfEndDocumentPar(doc_);
    }

  private:
    void headerRow() {
        const bool intl = src_.international();
        RtfResultHeaderStart(doc_, intl);
        // The first header text is left empty for international calculation and set to report text
        // 153 otherwise.
        RtfHeaderCell(doc_, "\\ql ", intl ? std::string() : RtfReportText(153, intl));
        RtfHeaderCell(doc_, "\\qc ", RtfReportText(173, intl));
        RtfHeaderCell(doc_, "\\qc ", RtfReportText(165, intl));
        RtfHeaderCell(doc_, "\\qc ", RtfReportText(175, intl));
        RtfHeaderCell(doc_, "\\qc ", {});
        RtfJudgeHeaderCells(doc_, src_.judges());
    }

    void resultRow(const tsErgEntry& line) {
        RtfAppendf(doc_, "\\pard \\qr \\intbl \\f3\\fs22 %d\\cell ", line.place);
        doc_ += "\\pard \\ql \\intbl \\f3\\fs16 \\cell ";
        // The shared competitor cells take the long-names choice and whether the competition shows
        // the association.
        RtfCompetitorCells(doc_, kTextCell, pKda_, src_.competitors(), line.skater, longNames_,
                           showsAssociationOption(pKda_), {});
        RtfCell(doc_, "\\pard \\qr \\intbl \\f3\\fs22 ", src_.pointsText(line));
        RtfCell(doc_, "\\pard \\qc \\intbl \\f3\\fs22 ", RtfResultSource::majorityText(line));
        RtfCell(doc_, "\\pard \\qc \\intbl \\f3\\fs22 ", RtfResultSource::ruleText(line));
        RtfJudgePlaceCells(doc_, src_, line);
    }

    void juryRow(int i) {
        // Seven cells match the seven widths of kJuryWidths; the fourth is right-aligned.
        const auto texts = RtfJuryRowTexts(pKda_, src_.international(), i);
        RtfCell(doc_, "\\pard \\ql \\intbl \\f3\\fs18 ", texts[0]);
        RtfCell(doc_, "\\pard \\ql \\f3\\fs18 ", texts[1]);
        RtfCell(doc_, "\\pard \\ql \\f3\\fs18 ", texts[2]);
        RtfCell(doc_, "\\pard \\qr \\f3\\fs18 ", texts[3]);
        RtfCell(doc_, "\\pard \\ql \\f3\\fs18 ", texts[4]);
        RtfCell(doc_, "\\pard \\ql \\f3\\fs18 ", texts[5]);
        RtfCell(doc_, "\\pard \\ql \\f3\\fs18 ", texts[6]);
        doc_ += "\\row\n";
    }

    std::string& doc_;
    RtfResultSource src_;
    const tsKda* pKda_;
    bool longNames_;
};

}  // namespace

void RtfResultList(std::string& doc, _Competition* pComp, int resultNumber) {
    // The long-names setting is read once per document.
    const bool longNames = getLongClubNames() != 0;
    ResultDoc(doc, pComp, resultNumber, longNames).build(resultNumber);
}
