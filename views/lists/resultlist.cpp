/*
 * Builds a result page: a caption, then either the result table or the placement-marks table, then
 * the jury panel continued below. Page numbers that totalledResultTypeOfNumber maps to a result
 * type show that result; pages MAX_SUM_LINES+1 to MAX_SUM_LINES+CNT_MARKS_COMP show a single
 * compulsory figure. ResultPageContent works out the result and the per-judge placements once,
 * then gives pointers to both to its tables, which read them as cells are drawn. The tables must
 * therefore be set up in that order and must not outlive the content. TTDCResultRows builds both
 * result tables from a list of fixed columns, each tagged with a Show, followed by one column per
 * judge.
 */
#include "views/lists/resultlist.h"

#include <algorithm>

#include "model/competition/championship.h"
#include "model/scoring/calc.h"
#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"
#include "views/lists/jurylist.h"
#include "views/lists/listtext.h"

using namespace lists;

namespace {

// The first n characters of a nation field.
std::string nationPrefix(const char (&nation)[NATION_LEN], size_t n) {
    // substr stops at the field's end, so a shorter nation comes back whole.
    return readField(nation).substr(0, n);
}

}  // namespace

namespace lists {

std::optional<ResultType> resultTypeOfPage(int page) {
    return totalledResultTypeOfNumber(page);
}

int singleFigureOfPage(int page) {
    // Page MAX_SUM_LINES+1 is figure 1. Every page outside the figure range returns 0, which means
    // no figure.
    return page > MAX_SUM_LINES && page <= MAX_SUM_LINES + CNT_MARKS_COMP ? page - MAX_SUM_LINES : 0;
}

}  // namespace lists

namespace {

// The title offset of the page's result type; the first title for a single figure's page.
int pageTitleOffset(int page) {
    const std::optional<ResultType> type = resultTypeOfPage(page);
    return type ? resultTitleOffset(*type) : 0;
}

}  // namespace

void TXDCResList::getText(std::string& text) const {
    text = competitionCaption(
        pKda_, competitionReportTexts(pKda_, competitionKindOr(pKda_->Wettbewerb, CK_Single).texts.result,
                                      pageTitleOffset(page_)));
}

void TXDCPlacemList::getText(std::string& text) const {
    const int base = competitionKindOr(pKda_->Wettbewerb, CK_Single).texts.placeMarksList;
    std::string title;
    // A figure page uses the title at base+6 with the figure number added; other pages use the
    // result type's offset.
    if (const int figure = singleFigureOfPage(page_); figure != 0) {
        title = withNumber(competitionReportTexts(pKda_, base + 6, 0), figure);
    } else {
        title = competitionReportTexts(pKda_, base, pageTitleOffset(page_));
    }
    text = competitionCaption(pKda_, title);
}

// shows_ runs parallel to the fixed columns, so a column index below shows_.size() selects its
// Show. The judge columns follow the fixed ones.
TTDCResultRows::TTDCResultRows(_Competition* pComp, int page, const char* traceName,
                               std::initializer_list<Column> columns)
    : pComp_(pComp), page_(page), longNames_(getLongClubNames() != 0), traceName_(traceName) {
    pComp_->getKDA(&pKda_);
    pComp_->getCompetitorList(&pTene_);
    international_ = isInternational(pKda_);
    setHasHeader(true);
    setHasFooter(false);
    for (const Column& column : columns) {
        const bool association = column.show == Show::Association || column.show == Show::AssociationCode;
        // Under international rules the association column shrinks to nothing.
        addColumn(association && international_ ? 1 : column.width, column.alignment);
        shows_.push_back(column.show);
    }
    for (int k = 1; k <= judgeColumns(); k++) {
        addColumn(3, TDC_ALIGN_RIGHT);
    }
}

// Ranked entries come first and appended (withdrawn) entries after them; the row count covers
// both. Only the pointer is kept, so the result must outlive the table.
void TTDCResultRows::setResult(const Erg* pResult) {
    pResult_ = pResult;
    const int ranked = rankedCount(*pResult);
    const int withdrawn = appendedCount(*pResult);
    DebugPrintf("%s::setResult: iAnzGewLf=%d  iAnzZurLf=%d  anzLf=%d\n", traceName_, ranked, withdrawn,
                ranked + withdrawn);
    setRowCount(ranked + withdrawn);
}

int TTDCResultRows::getCellLines(int, int) const {
    return isSingleSkaterCompetition(pKda_) ? 1 : 2;
}

int TTDCResultRows::judgeColumns() const {
    const int judges = judgeCount(pKda_);
    // An odd panel is used whole and an even one drops a judge: 9 gives 9, 8 gives 7, 1 gives 1, 0
    // gives 0.
    return judges == 0 ? 0 : judges - (judges + 1) % 2;
}

const tsErgEntry* TTDCResultRows::entryOfRow(int row) const {
    if (pResult_ == nullptr || row < 0 || row >= getRowCount()) {
        return nullptr;
    }
    const tsErgEntry* entry = resultEntry(*pResult_, row + 1);
    // An entry whose skater is not a valid competitor number gives null and a blank row.
    return entry != nullptr && isCompetitorNumber(pKda_, entry->skater) ? entry : nullptr;
}

int TTDCResultRows::pointsOf(const tsErgEntry& entry) const {
    const tsTeilnehmer* tn = competitorAt(pKda_, pTene_, entry.skater);
    // A figure page multiplies the figure's mark sum by 100 (57 becomes 5700) before it goes
    // through the same format as a total. A page with neither a figure nor a result type gives 0.
    if (const int figure = singleFigureOfPage(page_); figure != 0) {
        long sum = 0;
        getFigureMarkSum(tn, figure, &sum);
        return static_cast<int>(sum * 100);
    }
    const std::optional<ResultType> type = resultTypeOfPage(page_);
    return type ? tn->Totals[totalsIndex(*type)] : 0;
}

namespace {

// The tie-break columns: the value column of the result line and the rule bit that shows it.
struct TieColumn {
    int value;
    int flag;
    const char* header;
};
// Indexed by show - Show::SeparateMajority, so these entries must keep the order of those four
// Show values. The flag is a bit tested in value[COL_RULE_MARKS].
constexpr TieColumn kTieColumns[] = {{COL_SEPARATE, 2, "SMV"},
                                     {COL_B_LONG, 4, "B-L"},
                                     {COL_B_SHORT, 8, "B-S"},
                                     {COL_TOTAL_VICTORIES, 16, "7c"}};

}  // namespace

void TTDCResultRows::lineCell(std::string& text, Show show, const tsErgEntry& entry, bool ranked) const {
    const tsTeilnehmer& tn = *competitorAt(pKda_, pTene_, entry.skater);
    switch (show) {
        case Show::Place:
            // Unranked (appended) rows show "*" in place of a place.
            text = ranked ? number(entry.place) : "*";
            break;
        case Show::Association:
        case Show::AssociationCode:
            // The association follows the header's flag; long names only show the name for the code.
            if (!international_ && showsAssociation(pKda_)) {
                text = show == Show::Association ? clubText(tn.Club, longNames_, international_)
                                                 : readField(tn.Club);
            }
            break;
        case Show::Points:
            if (ranked) {
                // Only ranked rows show points.
                text = fixed(pointsOf(entry), 8, 3);
            }
            break;
        case Show::MajorityValue:
            if (isRuleCode(entry)) {
                text = fixed(entry.value[COL_MAJORITY], 5, 1);
            }
            break;
        case Show::Rule:
            if (isRuleCode(entry)) {
                text = resultCodeText(entry.code);
            }
            break;
        case Show::SeparateMajority:
        case Show::BTotalLong:
        case Show::BTotalShort:
        case Show::TotalVictories: {
            const TieColumn& tie =
                kTieColumns[static_cast<int>(show) - static_cast<int>(Show::SeparateMajority)];
            // A rule-marks value of 10 (bits 2 and 8) fills only the SMV and B-S columns.
            if ((entry.value[COL_RULE_MARKS] & tie.flag) != 0) {
                text = fixed(entry.value[tie.value], 3, 1);
            }
            break;
        }
        default:
            break;
    }
}

void TTDCResultRows::getCellData(std::string& text, int column, int row, int line) const {
    text.clear();
    const tsErgEntry* entry = entryOfRow(row);
    if (entry == nullptr || line < 0 || line > 1 || column < 0) {
        return;
    }
    const tsTeilnehmer& tn = *competitorAt(pKda_, pTene_, entry->skater);
    // Ranked entries precede the appended ones, so the row index alone tells them apart.
    const bool ranked = row < rankedCount(*pResult_);
    const int fixedColumns = static_cast<int>(shows_.size());
    if (column >= fixedColumns) {
        // Judge k's own place; "*" for a judge beyond the panel; nothing for withdrawn rows.
        const int judge = column - fixedColumns + 1;
        if (line == 0 && ranked && judge <= judgeColumns()) {
            text =
                pPlacement_ != nullptr ? number(pPlacement_->placeOfSkaterByJudge(judge, entry->skater)) : "";
        }
        return;
    }
    const Show show = shows_[static_cast<size_t>(column)];
    // Name and nation fill both lines of a pair; every other column fills only the first line.
    if (show == Show::Name) {
        text = readField(tn.Names[line]);
    } else if (show == Show::Nation) {
        text = clubText(tn.Nations[line], longNames_, international_);
    } else if (line == 0) {
        lineCell(text, show, *entry, ranked);
    }
}

void TTDCResultRows::getHeaderData(int column, std::string& text) const {
    text.clear();
    const int fixedColumns = static_cast<int>(shows_.size());
    if (column < 0) {
        return;
    }
    // Judge headers are numbered 1..judgeColumns() from the first column after the fixed ones.
    if (column >= fixedColumns) {
        if (column - fixedColumns < judgeColumns()) {
            text = number(column - fixedColumns + 1);
        }
        return;
    }
    switch (shows_[static_cast<size_t>(column)]) {
        case Show::Name:
            text = reportText(150, international_);
            break;
        case Show::Nation:
            text = reportText(152, international_);
            break;
        case Show::Association:
        case Show::AssociationCode:
            if (!international_ && showsAssociation(pKda_)) {
                text = reportText(153, international_);
            }
            break;
        case Show::Points:
            text = reportText(173, international_);
            break;
        case Show::MajorityValue:
            text = reportText(165, international_);
            break;
        case Show::Rule:
            text = reportText(175, international_);
            break;
        case Show::SeparateMajority:
        case Show::BTotalLong:
        case Show::BTotalShort:
        case Show::TotalVictories:
            text = kTieColumns[static_cast<int>(shows_[static_cast<size_t>(column)]) -
                               static_cast<int>(Show::SeparateMajority)]
                       .header;
            break;
        default:
            break;
    }
}

TTDCResultList::TTDCResultList(_Competition* pComp, int page)
    : TTDCResultRows(pComp, page, "TTDCResultList",
                     {{Show::Place, 3, TDC_ALIGN_RIGHT},
                      {Show::Name, 28, TDC_ALIGN_LEFT},
                      {Show::Nation, 21, TDC_ALIGN_LEFT},
                      {Show::Association, 8, TDC_ALIGN_LEFT},
                      {Show::Points, 10, TDC_ALIGN_LEFT},
                      {Show::MajorityValue, 6, TDC_ALIGN_LEFT},
                      {Show::Rule, 8, TDC_ALIGN_LEFT}}) {}

// The same rows as the result list, with a coded association, the four tie-break columns, and
// points last.
TTDCPlacemList::TTDCPlacemList(_Competition* pComp, int page)
    : TTDCResultRows(pComp, page, "TTDCPlacemList",
                     {{Show::Place, 3, TDC_ALIGN_RIGHT},
                      {Show::Name, 28, TDC_ALIGN_LEFT},
                      {Show::Nation, 21, TDC_ALIGN_LEFT},
                      {Show::AssociationCode, 8, TDC_ALIGN_LEFT},
                      {Show::MajorityValue, 6, TDC_ALIGN_LEFT},
                      {Show::Rule, 8, TDC_ALIGN_LEFT},
                      {Show::SeparateMajority, 5, TDC_ALIGN_LEFT},
                      {Show::BTotalLong, 5, TDC_ALIGN_LEFT},
                      {Show::BTotalShort, 5, TDC_ALIGN_LEFT},
                      {Show::TotalVictories, 5, TDC_ALIGN_LEFT},
                      {Show::Points, 10, TDC_ALIGN_LEFT}}) {}

// ---- Jury panel -------------------------------------------------------------------------------------

namespace {
// Seven jury columns, 0..6. Columns 2 and 4 have no case in getCellData and stay empty. The check
// columns start at kFirstCheckColumn (7), right after them.
constexpr int kJuryColumnWidths[] = {20, 8, 2, 15, 1, 20, 8};
struct CheckColumn {
    int width;
    const char* header;
    int item;
};
constexpr CheckColumn kCheckColumns[] = {{3, "3", JC_TOP3_HITS},        {3, "10", JC_TOP10_HITS},
                                         {3, "MS", JC_DIFFERING},       {5, "AC", JC_ACCURACY},
                                         {5, "avg", JC_MEAN_DEVIATION}, {4, "CM", JC_DEVIATION_SUM}};
constexpr int kFirstCheckColumn = 7;
}  // namespace

TTDCJuryExtList::TTDCJuryExtList(_Competition* pComp, int page, bool withJudgeCheck)
    : page_(page), withJudgeCheck_(withJudgeCheck) {
    pComp->getKDA(&pKda_);
    international_ = isInternational(pKda_);
    // At least 5 rows, so the referee rows (0, 1) and the assistant rows (3, 4) exist even with a
    // smaller panel.
    setRowCount(std::max(judgeCount(pKda_), 5));
    setHasHeader(true);
    setHasFooter(false);
    for (int width : kJuryColumnWidths) {
        addColumn(width, TDC_ALIGN_LEFT);
    }
    if (withJudgeCheck_) {
        for (const CheckColumn& check : kCheckColumns) {
            addColumn(check.width, TDC_ALIGN_RIGHT);
        }
    }
}

void TTDCJuryExtList::getCellData(std::string& text, int column, int row, int /*line*/) const {
    text.clear();
    // A referee or assistant counts as present when the first character of the name is not NUL.
    const bool referee = pKda_->Referee.Name[0] != '\0';
    const bool assistant = pKda_->AssistantReferee.Name[0] != '\0';
    const bool judgeRow = row >= 0 && row < judgeCount(pKda_);
    const tsOfficial* judge = judgeRow ? &pKda_->Judges[row] : nullptr;
    switch (column) {
        case 0:
            if (row == 0 && referee) {
                text = reportText(176, international_);
            } else if (row == 1) {
                text = readField(pKda_->Referee.Name);
            } else if (row == 3 && assistant) {
                text = reportText(177, international_);
            } else if (row == 4) {
                text = readField(pKda_->AssistantReferee.Name);
            }
            break;
        case 1:
            if (row == 1 && referee) {
                text = readField(pKda_->Referee.Nation);
            } else if (row == 4 && assistant) {
                text = nationPrefix(pKda_->AssistantReferee.Nation, 4);
            }
            break;
        case 3:
            if (judgeRow) {
                text = judgeRoleText(row + 1, international_);
            }
            break;
        case 5:
            if (judgeRow) {
                text = readField(judge->Name);
            }
            break;
        case 6:
            if (judgeRow) {
                text = nationPrefix(judge->Nation, 4);
            }
            break;
        default:
            // Check columns 7..12 map to kCheckColumns in order. Each cell asks the placement for
            // judge row+1's check values.
            if (withJudgeCheck_ && judgeRow && pPlacement_ != nullptr && column >= kFirstCheckColumn &&
                column < kFirstCheckColumn + 6) {
                JudgeCheck check{};
                pPlacement_->getJudgeCheck(row + 1, &check);
                const CheckColumn& c = kCheckColumns[column - kFirstCheckColumn];
                const int value = check.item[c.item];
                // Accuracy gets " %" appended and the mean deviation goes through fixed(value, 3,
                // 1); the other items are plain numbers.
                if (c.item == JC_ACCURACY) {
                    text = number(value) + " %";
                } else if (c.item == JC_MEAN_DEVIATION) {
                    text = fixed(value, 3, 1);
                } else {
                    text = number(value);
                }
            }
            break;
    }
}

void TTDCJuryExtList::getHeaderData(int column, std::string& text) const {
    text.clear();
    if (column == 0) {
        // Only column 0 and the check columns have headers; the rest stay empty.
        text = competitionReportTexts(pKda_, 3, 0);
    } else if (withJudgeCheck_ && column >= kFirstCheckColumn && column < kFirstCheckColumn + 6) {
        text = kCheckColumns[column - kFirstCheckColumn].header;
    }
}

namespace lists {

// A figure page needs the compulsory result type and at least as many compulsories as its figure
// number, so figure 3 with CompulsoryCount 2 is false.
bool hasResultList(_Competition* pComp, int page) {
    if (!isListableCompetition(pComp)) {
        return false;
    }
    _Competition::CriticalSection lock(pComp);
    if (const int figure = singleFigureOfPage(page); figure != 0) {
        tsKda* pKda = nullptr;
        pComp->getKDA(&pKda);
        return pComp->hasResultType(resultTypeNumber(ResultType::Compulsory)) &&
               pKda->CompulsoryCount >= figure;
    }
    return pComp->hasResultType(page);  // the other pages are numbered as their result types
}

ResultPageContent::ResultPageContent(_Competition* pComp, int page, bool placemarks)
    : ListContent(pComp),
      resCaption_(pComp, page),
      placemCaption_(pComp, page),
      resTable_(pComp, page),
      placemTable_(pComp, page),
      jury_(pComp, page, placemarks) {
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    pComp->getKDA(&pKda);
    pComp->getCompetitorList(&pTene);
    // A figure page works out the part result now for that figure's mark position. A result-type
    // page loads the stored result (or an empty one). Any other page only works out placements
    // over result_ as it was constructed.
    if (const int figure = singleFigureOfPage(page); figure != 0) {
        const int position = figureToMarkPosition(figure);
        const int singleFigure = resultTypeNumber(ResultType::SingleFigure);
        CalcPartResult(pKda, pTene, &result_, &tov_, singleFigure, position);
        placement_.calcAllJudgePlacements(pKda, pTene, &result_, singleFigure, position);
    } else if (const std::optional<ResultType> type = resultTypeOfPage(page)) {
        loadResultOrEmpty(pComp, *type, &result_);
        placement_.calcAllJudgePlacements(pKda, pTene, &result_, page, 0);
    } else {
        placement_.calcAllJudgePlacements(pKda, pTene, &result_, page, 0);
    }
    // The placement is handed over before setResult, and setResult sets the row counts last.
    resTable_.setJudgesPlacement(&placement_);
    placemTable_.setJudgesPlacement(&placement_);
    jury_.setJudgesPlacement(&placement_);
    resTable_.setResult(&result_);
    placemTable_.setResult(&result_);
    // The cast gives both branches of the conditional one common type, since the two captions (and
    // below, the two tables) are different classes.
    addCaption(placemarks ? static_cast<const TTextDataContainer&>(placemCaption_) : resCaption_);
    addTable(placemarks ? static_cast<const TTblDtaCntainr&>(placemTable_) : resTable_);
    // The jury panel always follows whichever result table was chosen.
    addTableContinued(jury_);
}

}  // namespace lists
