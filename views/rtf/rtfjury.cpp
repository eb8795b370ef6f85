/*
 * Writes the panel of a competition as rich text. RtfJuryList empties the document and rejects
 * panels that are not 1, 3, 5, 7 or 9 judges. It then writes the opening, the font table, the
 * title line and the table from RtfJuryTable, and finally writes the file. RtfJuryTable appends
 * one three-column row per official, each preceded by its own row definition.
 */
#include "views/rtf/rtfjury.h"

#include <cassert>

#include "model/competition/competition.h"
#include "model/records/rulesets.h"
#include "platform/text/fixedfield.h"
#include "views/rtf/rtftext.h"
#include "views/rtf/rtfutil.h"

namespace {

constexpr int kWidths[] = {20, 30, 25};
constexpr int kDivisor = 16;
constexpr int kGap = 30;
constexpr int kHalfPoints = 22;

// Only odd panel sizes from 1 to 9 are accepted.
bool isPanelSize(int judges) {
    return judges == 1 || judges == 3 || judges == 5 || judges == 7 || judges == 9;
}

}  // namespace

void RtfJuryTable(std::string& doc, const tsKda* pKda, int halfPoints, bool withCalculator) {
    assert(pKda != nullptr);
    const bool international = isInternationalCalcMethod(pKda->CalcMethod);
    const std::string rowDef = RtfRowDefinition(kWidths, kDivisor, kGap, RTF_ROW_CENTRED);
    std::string prefix;
    RtfAppendf(prefix, "\\pard \\ql \\intbl \\f3\\fs%d ", halfPoints);

    auto row = [&](const std::string& label, const std::string& name, const std::string& nation) {
        doc += rowDef;
        RtfCell(doc, prefix, label);
        RtfCell(doc, prefix, name);
        RtfCell(doc, prefix, nation);
        doc += "\\row\n";
    };
    auto official = [&](int labelId, const tsOfficial& who) {
        row(RtfReportText(labelId, international), readField(who.Name), RtfShortNation(who.Nation));
    };

    doc += "{\n";
    // Counts the rows written so far, so a blank separator row is written only when something
    // stands above it.
    int rows = 0;
    if (fieldLength(pKda->Referee.Name, NAME_LEN) > 0) {
        official(176, pKda->Referee);
        ++rows;
    }
    if (fieldLength(pKda->AssistantReferee.Name, NAME_LEN) > 0) {
        official(177, pKda->AssistantReferee);
        ++rows;
    }
    if (rows > 0) {
        row({}, {}, {});
    }
    // The count is capped at _COUNT_MAX_MARK_ so a larger stored value never reads past the judges
    // array.
    const int judges = pKda->JudgeCount < _COUNT_MAX_MARK_ ? pKda->JudgeCount : _COUNT_MAX_MARK_;
    for (int j = 1; j <= judges; ++j) {
        const tsOfficial& judge = pKda->Judges[j - 1];
        row(RtfReportTextNumbered(179, international, j), readField(judge.Name),
            RtfShortNation(judge.Nation));
        ++rows;
    }
    // With fewer than nine judges the ninth slot holds the calculator.
    const tsOfficial& calculator = pKda->Judges[_COUNT_MAX_MARK_ - 1];
    // Example: a named referee and five judges give the referee, a blank row, judges 1 to 5, a
    // blank row, then the calculator if slot nine holds a name. With nine judges that slot is a
    // judge and no calculator row follows.
    if (withCalculator && judges < _COUNT_MAX_MARK_ && fieldLength(calculator.Name, NAME_LEN) > 0) {
        if (rows > 0) {
            row({}, {}, {});
        }
        official(178, calculator);
    }
    doc += "}\\par\\pard";
}

void RtfJuryList(std::string& doc, _Competition* pComp) {
    assert(pComp != nullptr);
    tsKda* pKda = nullptr;
    pComp->getKDA(&pKda);
    assert(pKda != nullptr);
    // The document is emptied before the panel check, so a rejected panel returns an empty
    // document and no file is written.
    RtfClearBuffer(doc);
    if (!isPanelSize(pKda->JudgeCount)) {
        return;
    }
    const std::string title = RtfCompetitionTexts(pKda, 3, 0);
    RtfBeginDocument(doc);
    RtfFontTableAndParagraph(doc);
    RtfTitleLine(doc, readField(pKda->CompetitionName), title);
    RtfJuryTable(doc, pKda, kHalfPoints, true);
    RtfEndDocumentPar(doc);
    RtfWriteFile(doc);
}
