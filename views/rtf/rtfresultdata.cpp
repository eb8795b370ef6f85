#include "views/rtf/rtfresultdata.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <vector>

#include "model/competition/competition.h"
#include "model/records/rulesets.h"
#include "model/scoring/calc.h"
#include "model/scoring/resultcode.h"
#include "platform/text/fixedfield.h"
#include "platform/text/texthelpers.h"
#include "views/rtf/rtftext.h"
#include "views/rtf/rtfutil.h"

RtfResultSource::RtfResultSource(_Competition* pComp, int resultNumber) : result_(std::make_unique<Erg>()) {
    assert(pComp != nullptr);
    assert(resultNumber >= 1 && resultNumber <= kLastFigureResult);
    pComp->getKDA(&pKda_);
    pComp->getCompetitorList(&pTene_);
    international_ = isInternationalCalcMethod(pKda_->CalcMethod);
    // The count is kept within 0.._COUNT_MAX_MARK_, so loops over judges stay inside the mark
    // arrays even when the header holds a bad count.
    judges_ = std::clamp<int>(pKda_->JudgeCount, 0, _COUNT_MAX_MARK_);
    if (resultNumber >= kFirstFigureResult) {
        // Result 7 maps to figure 1 and 10 to figure 4; for example 9 - 7 + 1 = 3.
        figure_ = resultNumber - kFirstFigureResult + 1;
        // The Tov filled alongside the part result is not kept; it is freed when the constructor
        // returns.
        auto tov = std::make_unique<Tov>();
        CalcPartResult(pKda_, pTene_, result_.get(), tov.get(), ERG_NUM_MAX, figureToMarkPosition(figure_));
        // Figure results are placed as ERG_NUM_MAX together with the figure number; stored results
        // pass their own number and figure 0.
        placement_.calcAllJudgePlacements(pKda_, pTene_, result_.get(), ERG_NUM_MAX, figure_);
    } else {
        pComp->loadResult(resultNumber, result_.get(), nullptr);
        placement_.calcAllJudgePlacements(pKda_, pTene_, result_.get(), resultNumber, 0);
    }
}

int RtfResultSource::rankedCount() const {
    // Guards line(i) against a stored count below zero or above the record's capacity.
    return std::clamp<int>(result_->AnzGewLf, 0, TMaxTene);
}

std::string RtfResultSource::pointsText(const tsErgEntry& line) const {
    char text[64] = "";
    // For figure results the points come from the competitor's mark sum for that figure, not from
    // the line; a line whose skater number is no competitor gets an empty text.
    if (figure_ > 0) {
        if (RtfIsCompetitor(pKda_, line.skater)) {
            long sum = 0;
            getFigureMarkSum(&pTene_[line.skater - 1], figure_, &sum);
            FormatFixed(static_cast<int>(sum), 4, 1, text, sizeof text);
        }
    } else {
        // The two point columns combine into one number, with the second supplying the three low
        // digits: 12 and 345 give 12345 before formatting.
        FormatFixed(line.value[COL_POINTS_1] * 1000 + line.value[COL_POINTS_2], 8, 3, text, sizeof text);
    }
    return text;
}

namespace {
// Below 200 the code names the rule that decided the place; from 200 on it is a withdrawal reason.
bool decidedByRule(const tsErgEntry& line) {
    // Only the low byte is compared, so higher bits of code do not affect the test: 0x1C8 has low
    // byte 200 and counts as a withdrawal.
    return (line.code & 0xff) < 200;
}
}  // namespace

std::string RtfResultSource::majorityText(const tsErgEntry& line) {
    char text[64] = "";
    if (decidedByRule(line)) {
        FormatFixed(line.value[COL_MAJORITY], 5, 1, text, sizeof text);
    }
    return text;
}

std::string RtfResultSource::ruleText(const tsErgEntry& line) {
    char text[kResultCodeTextSize] = "";
    if (decidedByRule(line)) {
        GetResultCodeText(line.code, text, sizeof text);
    }
    return text;
}

std::string RtfResultSource::judgePlaceText(int judge, const tsErgEntry& line) const {
    // Numbers outside the competitor range never reach the placement lookup.
    if (!RtfIsCompetitor(pKda_, line.skater)) {
        return {};
    }
    return std::to_string(placement_.placeOfSkaterByJudge(judge, line.skater));
}

void RtfResultDocumentOpening(std::string& doc, const RtfResultSource& src, int titleBase, int resultNumber) {
    const tsKda* pKda = src.kda();
    RtfClearBuffer(doc);
    RtfBeginDocumentF3(doc);
    RtfFontTable(doc);
    RtfInfoBlock(doc, kRtfAuthor);
    const bool figureResult = src.figure() > 0;
    // A stored result n takes the text at titleBase + n - 1 (result 3 gives offset 2); a figure
    // result always takes offset 0 and names the figure in the subtitle instead.
    const std::string title = RtfCompetitionTexts(pKda, titleBase, figureResult ? 0 : resultNumber - 1);
    std::string subtitle;
    if (figureResult) {
        subtitle = (isDanceCompetition(pKda) ? "Dance " : "Figure ") + std::to_string(src.figure());
    }
    RtfTitleLine(doc, readField(pKda->CompetitionName), title, subtitle);
    // 80 tenths of a point gives an 8-point empty paragraph between the title and the table.
    RtfParagraphFont(doc, 80);
    RtfParagraphEnd(doc);
}

void RtfResultTable(std::string& doc, const RtfResultSource& src, const RtfResultColumns& columns,
                    const std::function<void()>& headerRow,
                    const std::function<void(const tsErgEntry&)>& resultRow) {
    // Fixed columns come first, then one column of judgeWidth per judge: 4 fixed widths and 5
    // judges give 9 column edges.
    std::vector<int> widths(columns.fixedWidths.begin(), columns.fixedWidths.end());
    widths.insert(widths.end(), src.judges(), columns.judgeWidth);
    const std::string rowDef = RtfRowDefinition(widths, columns.divisor, columns.gap, RTF_ROW_LEFT);
    // An RTF table needs a row definition before every row, so it is built once and appended
    // before the header and before each result line.
    doc += rowDef;
    headerRow();
    // Lines are fetched 1-based, and rankedCount() keeps i within the result record.
    for (int i = 1; i <= src.rankedCount(); ++i) {
        doc += rowDef;
        resultRow(src.line(i));
    }
}

void RtfResultHeaderStart(std::string& doc, bool international) {
    // Two empty right-aligned cells open the header before the first two titled cells.
    doc += "\\pard \\qr \\intbl {\\f3\\fs16 }\\cell ";
    doc += "\\pard \\qr \\intbl {\\f3\\fs16 }\\cell ";
    RtfHeaderCell(doc, "\\ql ", RtfReportText(150, international));
    RtfHeaderCell(doc, "\\ql ", RtfReportText(152, international));
}

void RtfJudgeHeaderCells(std::string& doc, int judges) {
    for (int j = 1; j <= judges; ++j) {
        RtfAppendf(doc, "\\pard \\qc \\intbl {\\f3\\fs16\\b %d}\\cell ", j);
    }
    // This ends the header row, so the judge numbers must be the last cells the header callback
    // writes.
    doc += "\\row\n";
}

void RtfJudgePlaceCells(std::string& doc, const RtfResultSource& src, const tsErgEntry& line) {
    // An empty cell precedes the places, then one centred cell follows for each judge 1..judges().
    RtfCell(doc, "\\pard \\ql \\intbl \\f3\\fs20 ", {});
    for (int j = 1; j <= src.judges(); ++j) {
        RtfCell(doc, "\\pard \\qc \\intbl \\f3\\fs20 ", src.judgePlaceText(j, line));
    }
    doc += "\\row\n";
}

int RtfJuryRowCount(const tsKda* pKda) {
    // At least three rows leave room for the referee's label, the referee's name and a blank row;
    // a named assistant needs rows 4 and 5 as well. For example, 2 judges and no assistant give 3
    // rows, 4 judges with an assistant give 5, and 7 judges give 7.
    int rows = std::max<int>(pKda->JudgeCount, 3);
    if (fieldLength(pKda->AssistantReferee.Name, NAME_LEN) > 0) {
        rows = std::max(rows, 5);
    }
    return rows;
}

std::array<std::string, 7> RtfJuryRowTexts(const tsKda* pKda, bool international, int row) {
    std::array<std::string, 7> cells;
    const bool referee = fieldLength(pKda->Referee.Name, NAME_LEN) > 0;
    const bool assistant = fieldLength(pKda->AssistantReferee.Name, NAME_LEN) > 0;
    // Row 3 of the left block stays empty between referee and assistant; each label and name
    // appears only when that official's name field is not empty.
    if (row == 1 && referee) {
        cells[0] = RtfReportText(176, international);
    } else if (row == 2 && referee) {
        cells[0] = readField(pKda->Referee.Name);
        cells[1] = RtfShortNation(pKda->Referee.Nation);
    } else if (row == 4 && assistant) {
        cells[0] = RtfReportText(177, international);
    } else if (row == 5 && assistant) {
        cells[0] = readField(pKda->AssistantReferee.Name);
        cells[1] = RtfShortNation(pKda->AssistantReferee.Nation);
    }
    // Judges fill rows 1..JudgeCount (capped at _COUNT_MAX_MARK_) independently of the left block,
    // so one row can carry both an official and a judge; cells[2] and cells[4] stay empty.
    if (row >= 1 && row <= std::min<int>(pKda->JudgeCount, _COUNT_MAX_MARK_)) {
        const tsOfficial& judge = pKda->Judges[row - 1];
        cells[3] = RtfReportTextNumbered(179, international, row);
        cells[5] = readField(judge.Name);
        cells[6] = RtfShortNation(judge.Nation);
    }
    return cells;
}
