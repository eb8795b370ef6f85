/*
 * Builds the panel list: a caption and a table whose rows hold the referee, the assistant referee
 * and the judges, each with role, name and nation. The constructor fixes where the judges begin,
 * and getCellData derives the official and role for each row from that. judgeRoleText numbers the
 * judge's role text, and canSelectJury decides whether the page is offered at all.
 */
#include "views/lists/jurylist.h"

#include "platform/text/fixedfield.h"
#include "views/lists/listtext.h"

using namespace lists;

void TXDCJuryList::getText(std::string& text) const {
    text = competitionCaption(pKda_, competitionReportTexts(pKda_, 3, 0));
}

TTDCJuryList::TTDCJuryList(_Competition* pComp) {
    pComp->getKDA(&pKda_);
    international_ = isInternational(pKda_);
    // Example: five judges and a named referee give firstJudgeRow_ 3 and 8 rows. The judges fill
    // rows 3 to 7, and row 2 stays empty.
    const bool officials = pKda_->Referee.Name[0] != '\0' || pKda_->AssistantReferee.Name[0] != '\0';
    firstJudgeRow_ = officials ? 3 : 2;
    setRowCount(judgeCount(pKda_) + firstJudgeRow_);
    setHasHeader(true);
    setHasFooter(false);
    addColumn(15, TDC_ALIGN_LEFT);
    addColumn(20, TDC_ALIGN_LEFT);
    addColumn(20, TDC_ALIGN_LEFT);
}

void TTDCJuryList::getCellData(std::string& text, int column, int row, int /*line*/) const {
    text.clear();
    const tsOfficial* official = nullptr;
    std::string role;
    if (row == 0 || row == 1) {
        official = row == 0 ? &pKda_->Referee : &pKda_->AssistantReferee;
        if (official->Name[0] == '\0') {
            return;
        }
        role = reportText(row == 0 ? 176 : 177, international_);
    } else if (row >= firstJudgeRow_ && row - firstJudgeRow_ < judgeCount(pKda_)) {
        const int judge = row - firstJudgeRow_ + 1;
        official = &pKda_->Judges[judge - 1];
        role = judgeRoleText(judge, international_);
    } else {
        return;
    }
    if (column == 0) {
        text = role;
    } else if (column == 1) {
        text = readField(official->Name);
    } else if (column == 2) {
        text = readField(official->Nation);
    }
}

namespace lists {

std::string judgeRoleText(int judge, bool international) {
    return numberedReportText(179, international, judge);
}

bool canSelectJury(_Competition* pComp) {
    if (!isListableCompetition(pComp)) {
        return false;
    }
    _Competition::CriticalSection lock(pComp);
    tsKda* pKda = nullptr;
    pComp->getKDA(&pKda);
    const int judges = pKda->JudgeCount;
    // Only odd panels of 1, 3, 5, 7 or 9 judges pass.
    return judges >= 1 && judges <= 9 && judges % 2 == 1;
}

JuryListContent::JuryListContent(_Competition* pComp) : ListContent(pComp), caption_(pComp), table_(pComp) {
    addCaption(caption_);
    addTable(table_);
}

}  // namespace lists
