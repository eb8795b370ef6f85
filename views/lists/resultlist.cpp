#include "views/lists/resultlist.h"

#include <algorithm>

#include "model/src/rolcalc.h"
#include "model/src/rolchampionship.h"
#include "model/src/rolutil.h"
#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"
#include "views/lists/jurylist.h"
#include "views/lists/listtext.h"

using namespace lists;

namespace {

bool isSingleFigurePart(int part) { return part >= 7 && part <= 10; }

int resultCaptionBase(byte kind) {
    switch (kind) {
        case CK_Dance_till_2015:
            return 70;
        case CK_SoloDance_till_2015:
            return 280;
        case CK_Dance_new:
            return 380;
        case CK_SoloDance_new:
            return 460;
        default:
            return 20;
    }
}

int placemarkCaptionBase(byte kind) {
    if (isCoupleDanceKind(kind)) {
        return 90;
    }
    return kind == CK_SoloDance_till_2015 || kind == CK_SoloDance_new ? 300 : 40;
}

std::string ruleText(int code) {
    char text[kResultCodeTextSize] = {};
    GetResultCodeText(code, text, sizeof text);
    return text;
}

// The first n characters of a nation field.
std::string nationPrefix(const char (&nation)[NATION_LEN], size_t n) { return readField(nation).substr(0, n); }

}  // namespace

void TXDCResList::getText(std::string& text) const {
    const int offset = part_ >= 1 && part_ <= 6 ? part_ - 1 : 0;
    text = competitionCaption(pKda_, competitionReportTexts(pKda_, resultCaptionBase(pKda_->Wettbewerb), offset));
}

void TXDCPlacemList::getText(std::string& text) const {
    const int base = placemarkCaptionBase(pKda_->Wettbewerb);
    std::string title;
    if (isSingleFigurePart(part_)) {
        title = competitionReportTexts(pKda_, base + 6, 0);
        for (char& c : title) {
            if (c == '#') {
                c = static_cast<char>('0' + part_ - 6);
            }
        }
    } else {
        title = competitionReportTexts(pKda_, base, part_ >= 1 && part_ <= 6 ? part_ - 1 : 0);
    }
    text = competitionCaption(pKda_, title);
}

TTDCResultRows::TTDCResultRows(_Competition* pComp, int part, const char* traceName)
    : pComp_(pComp), part_(part), longNames_(getLongClubNames() != 0), traceName_(traceName) {
    pComp_->getKDA(&pKda_);
    pComp_->getCompetitorList(&pTene_);
    international_ = isInternational(pKda_);
    setHasHeader(true);
    setHasFooter(false);
}

void TTDCResultRows::setResult(const Erg* pResult) {
    pResult_ = pResult;
    const int ranked = rankedCount(*pResult);
    const int withdrawn = appendedCount(*pResult);
    DebugPrintf("%s::setResult: iAnzGewLf=%d  iAnzZurLf=%d  anzLf=%d\n", traceName_, ranked, withdrawn,
                ranked + withdrawn);
    setRowCount(ranked + withdrawn);
}

int TTDCResultRows::getCellLines(int, int) const { return isSingleSkaterCompetition(pKda_) ? 1 : 2; }

int TTDCResultRows::judgeColumns() const {
    const int judges = judgeCount(pKda_);
    return judges == 0 ? 0 : judges - (judges + 1) % 2;
}

const tsErgEntry* TTDCResultRows::entryOfRow(int row) const {
    if (pResult_ == nullptr || row < 0 || row >= getRowCount()) {
        return nullptr;
    }
    const tsErgEntry* entry = resultEntry(*pResult_, row + 1);
    return entry != nullptr && isCompetitorNumber(pKda_, entry->skater) ? entry : nullptr;
}

bool TTDCResultRows::isRankedRow(int row) const { return pResult_ != nullptr && row < rankedCount(*pResult_); }

const tsTeilnehmer* TTDCResultRows::competitorOf(const tsErgEntry& entry) const {
    return competitorAt(pKda_, pTene_, entry.skater);
}

int TTDCResultRows::pointsOf(const tsErgEntry& entry) const {
    const tsTeilnehmer* tn = competitorOf(entry);
    if (isSingleFigurePart(part_)) {
        long sum = 0;
        getFigureMarkSum(tn, part_ - 6, &sum);
        return static_cast<int>(sum * 100);
    }
    return part_ >= 1 && part_ <= 6 ? tn->Totals[part_ - 1] : 0;
}

std::string TTDCResultRows::judgePlace(int judge, const tsErgEntry& entry) const {
    if (judge > judgeCount(pKda_)) {
        return "*";
    }
    return pPlacement_ != nullptr ? number(pPlacement_->placeOfSkaterByJudge(judge, entry.skater)) : "";
}

std::string TTDCResultRows::nationText(const tsTeilnehmer& tn, int line) const {
    return clubText(tn.Nations[line], longNames_, international_);
}

void TTDCResultRows::addJudgeColumns() {
    for (int k = 1; k <= judgeColumns(); k++) {
        addColumn(3, TDC_ALIGN_RIGHT);
    }
}

void TTDCResultRows::judgeHeader(int judge, std::string& text) const {
    if (judge >= 1 && judge <= judgeColumns()) {
        text = number(judge);
    }
}

// ---- Result table -----------------------------------------------------------------------------------

namespace {
enum ResultColumn { RC_PLACE, RC_NAME, RC_NATION, RC_ASSOC, RC_POINTS, RC_MV, RC_RULE, RC_JUDGE1 };
}

TTDCResultList::TTDCResultList(_Competition* pComp, int part) : TTDCResultRows(pComp, part, "TTDCResultList") {
    addColumn(3, TDC_ALIGN_RIGHT);
    addColumn(28, TDC_ALIGN_LEFT);
    addColumn(21, TDC_ALIGN_LEFT);
    addColumn(international_ ? 1 : 8, TDC_ALIGN_LEFT);
    addColumn(10, TDC_ALIGN_LEFT);
    addColumn(6, TDC_ALIGN_LEFT);
    addColumn(8, TDC_ALIGN_LEFT);
    addJudgeColumns();
}

void TTDCResultList::getCellData(std::string& text, int column, int row, int line) const {
    text.clear();
    const tsErgEntry* entry = entryOfRow(row);
    if (entry == nullptr || line < 0 || line > 1) {
        return;
    }
    const tsTeilnehmer& tn = *competitorOf(*entry);
    const bool ranked = isRankedRow(row);
    if (column == RC_NAME) {
        text = readField(tn.Names[line]);
    } else if (column == RC_NATION) {
        text = nationText(tn, line);
    } else if (line != 0) {
        return;
    } else if (column == RC_PLACE) {
        text = ranked ? number(entry->place) : "*";
    } else if (column == RC_ASSOC) {
        // The association follows the header's flag; long names only show the name for the code.
        if (!international_ && showsAssociation(pKda_)) {
            text = clubText(tn.Club, longNames_, international_);
        }
    } else if (column == RC_POINTS) {
        if (ranked) {
            text = fixed(pointsOf(*entry), 8, 3);
        }
    } else if (column == RC_MV) {
        if (isRuleCode(*entry)) {
            text = fixed(entry->value[COL_MAJORITY], 5, 1);
        }
    } else if (column == RC_RULE) {
        if (isRuleCode(*entry)) {
            text = ruleText(entry->code);
        }
    } else if (column >= RC_JUDGE1 && ranked) {
        text = judgePlace(column - RC_JUDGE1 + 1, *entry);
    }
}

void TTDCResultList::getHeaderData(int column, std::string& text) const {
    text.clear();
    switch (column) {
        case RC_NAME:
            text = reportText(150, international_);
            break;
        case RC_NATION:
            text = reportText(152, international_);
            break;
        case RC_ASSOC:
            if (!international_ && showsAssociation(pKda_)) {
                text = reportText(153, international_);
            }
            break;
        case RC_POINTS:
            text = reportText(173, international_);
            break;
        case RC_MV:
            text = reportText(165, international_);
            break;
        case RC_RULE:
            text = reportText(175, international_);
            break;
        default:
            judgeHeader(column - RC_JUDGE1 + 1, text);
            break;
    }
}

// ---- Place-mark table -------------------------------------------------------------------------------

namespace {
enum PlacemColumn {
    PC_PLACE,
    PC_NAME,
    PC_NATION,
    PC_ASSOC,
    PC_MV,
    PC_RULE,
    PC_SMV,
    PC_BL,
    PC_BS,
    PC_7C,
    PC_POINTS,
    PC_JUDGE1
};

// The tie-break columns: the value column of the result line and the rule bit that shows it.
struct TieColumn {
    int value;
    int flag;
    const char* header;
};
constexpr TieColumn kTieColumns[] = {
    {COL_SEPARATE, 2, "SMV"}, {COL_B_LONG, 4, "B-L"}, {COL_B_SHORT, 8, "B-S"}, {COL_TOTAL_VICTORIES, 16, "7c"}};
}  // namespace

TTDCPlacemList::TTDCPlacemList(_Competition* pComp, int part) : TTDCResultRows(pComp, part, "TTDCPlacemList") {
    addColumn(3, TDC_ALIGN_RIGHT);
    addColumn(28, TDC_ALIGN_LEFT);
    addColumn(21, TDC_ALIGN_LEFT);
    addColumn(international_ ? 1 : 8, TDC_ALIGN_LEFT);
    addColumn(6, TDC_ALIGN_LEFT);
    addColumn(8, TDC_ALIGN_LEFT);
    for (int k = 0; k < 4; k++) {
        addColumn(5, TDC_ALIGN_LEFT);
    }
    addColumn(10, TDC_ALIGN_LEFT);
    addJudgeColumns();
}

void TTDCPlacemList::getCellData(std::string& text, int column, int row, int line) const {
    text.clear();
    const tsErgEntry* entry = entryOfRow(row);
    if (entry == nullptr || line < 0 || line > 1) {
        return;
    }
    const tsTeilnehmer& tn = *competitorOf(*entry);
    const bool ranked = isRankedRow(row);
    if (column == PC_NAME) {
        text = readField(tn.Names[line]);
    } else if (column == PC_NATION) {
        text = nationText(tn, line);
    } else if (line != 0) {
        return;
    } else if (column == PC_PLACE) {
        text = ranked ? number(entry->place) : "*";
    } else if (column == PC_ASSOC) {
        if (!international_ && showsAssociation(pKda_)) {
            text = readField(tn.Club);
        }
    } else if (column == PC_MV) {
        if (isRuleCode(*entry)) {
            text = fixed(entry->value[COL_MAJORITY], 5, 1);
        }
    } else if (column == PC_RULE) {
        if (isRuleCode(*entry)) {
            text = ruleText(entry->code);
        }
    } else if (column >= PC_SMV && column <= PC_7C) {
        const TieColumn& tie = kTieColumns[column - PC_SMV];
        if ((entry->value[COL_RULE_MARKS] & tie.flag) != 0) {
            text = fixed(entry->value[tie.value], 3, 1);
        }
    } else if (column == PC_POINTS) {
        if (ranked) {
            text = fixed(pointsOf(*entry), 8, 3);
        }
    } else if (column >= PC_JUDGE1 && ranked) {
        text = judgePlace(column - PC_JUDGE1 + 1, *entry);
    }
}

void TTDCPlacemList::getHeaderData(int column, std::string& text) const {
    text.clear();
    switch (column) {
        case PC_NAME:
            text = reportText(150, international_);
            break;
        case PC_NATION:
            text = reportText(152, international_);
            break;
        case PC_ASSOC:
            if (!international_ && showsAssociation(pKda_)) {
                text = reportText(153, international_);
            }
            break;
        case PC_MV:
            text = reportText(165, international_);
            break;
        case PC_RULE:
            text = reportText(175, international_);
            break;
        case PC_POINTS:
            text = reportText(173, international_);
            break;
        default:
            if (column >= PC_SMV && column <= PC_7C) {
                text = kTieColumns[column - PC_SMV].header;
            } else {
                judgeHeader(column - PC_JUDGE1 + 1, text);
            }
            break;
    }
}

// ---- Jury panel -------------------------------------------------------------------------------------

namespace {
constexpr int kJuryColumnWidths[] = {20, 8, 2, 15, 1, 20, 8};
struct CheckColumn {
    int width;
    const char* header;
    int item;
};
constexpr CheckColumn kCheckColumns[] = {{3, "3", JC_TOP3_HITS},     {3, "10", JC_TOP10_HITS},
                                         {3, "MS", JC_DIFFERING},    {5, "AC", JC_ACCURACY},
                                         {5, "avg", JC_MEAN_DEVIATION}, {4, "CM", JC_DEVIATION_SUM}};
constexpr int kFirstCheckColumn = 7;
}  // namespace

TTDCJuryExtList::TTDCJuryExtList(_Competition* pComp, int part, bool withJudgeCheck)
    : part_(part), withJudgeCheck_(withJudgeCheck) {
    pComp->getKDA(&pKda_);
    international_ = isInternational(pKda_);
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
            if (withJudgeCheck_ && judgeRow && pPlacement_ != nullptr && column >= kFirstCheckColumn &&
                column < kFirstCheckColumn + 6) {
                JudgeCheck check{};
                pPlacement_->getJudgeCheck(row + 1, &check);
                const CheckColumn& c = kCheckColumns[column - kFirstCheckColumn];
                const int value = check.item[c.item];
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
        text = competitionReportTexts(pKda_, 3, 0);
    } else if (withJudgeCheck_ && column >= kFirstCheckColumn && column < kFirstCheckColumn + 6) {
        text = kCheckColumns[column - kFirstCheckColumn].header;
    }
}

namespace lists {

bool hasResultList(_Competition* pComp, int part) {
    if (pComp == nullptr) {
        return false;
    }
    _Competition::CriticalSection lock(pComp);
    if (isSingleFigurePart(part)) {
        tsKda* pKda = nullptr;
        pComp->getKDA(&pKda);
        return pComp->hasResultType(1) && pKda->CompulsoryCount >= part - 6;
    }
    return pComp->hasResultType(part);
}

ResultPageContent::ResultPageContent(_Competition* pComp, int part, bool placemarks)
    : ListContent(pComp),
      resCaption_(pComp, part),
      placemCaption_(pComp, part),
      resTable_(pComp, part),
      placemTable_(pComp, part),
      jury_(pComp, part, placemarks) {
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    pComp->getKDA(&pKda);
    pComp->getCompetitorList(&pTene);
    if (isSingleFigurePart(part)) {
        const int position = figureToMarkPosition(part - 6);
        CalcPartResult(pKda, pTene, &result_, &tov_, ERG_NUM_MAX, position);
        placement_.calcAllJudgePlacements(pKda, pTene, &result_, ERG_NUM_MAX, position);
    } else {
        loadResultOrEmpty(pComp, part, &result_);
        placement_.calcAllJudgePlacements(pKda, pTene, &result_, part, 0);
    }
    resTable_.setJudgesPlacement(&placement_);
    placemTable_.setJudgesPlacement(&placement_);
    jury_.setJudgesPlacement(&placement_);
    resTable_.setResult(&result_);
    placemTable_.setResult(&result_);
    addCaption(placemarks ? static_cast<const TTextDataContainer&>(placemCaption_) : resCaption_);
    addTable(placemarks ? static_cast<const TTblDtaCntainr&>(placemTable_) : resTable_);
    addTableContinued(jury_);
}

}  // namespace lists
