/*
 * Implements the shared parts of every list: a caption that reads the competition header, empty
 * header and footer texts for tables, lookup of a list's main table, and the tests that decide
 * whether a list page is offered for a competition.
 */
#include "views/lists/listcontent.h"

#include <stdexcept>

namespace lists {

CompetitionCaption::CompetitionCaption(_Competition* pComp) : pComp_(pComp) {
    pComp_->getKDA(&pKda_);
}

void ListTable::getHeaderData(int /*column*/, std::string& text) const {
    text.clear();
}

void ListTable::getFooterData(int /*column*/, std::string& text) const {
    text.clear();
}

const TTblDtaCntainr& ListContent::table() const {
    // A TableContinued item also carries a table, so the first item with any table is returned.
    for (const ListItem& item : items_) {
        if (item.table != nullptr) {
            return *item.table;
        }
    }
    throw std::logic_error("The list has no table");
}

bool isListableCompetition(_Competition* pComp) {
    if (pComp == nullptr) {
        return false;
    }
    // The header is read under the competition's lock, as every read in the lists is.
    _Competition::CriticalSection lock(pComp);
    tsKda* pKda = nullptr;
    pComp->getKDA(&pKda);
    return isKnownKind(pKda->Wettbewerb);
}

bool canSelectResultType(_Competition* pComp, ResultType type) {
    if (!isListableCompetition(pComp)) {
        return false;
    }
    _Competition::CriticalSection lock(pComp);
    return pComp->hasResultType(resultTypeNumber(type));
}

bool canSelectAlways(_Competition* pComp) {
    return isListableCompetition(pComp);
}

std::string textOf(const TTextDataContainer& caption) {
    std::string text;
    caption.getText(text);
    return text;
}

}  // namespace lists
