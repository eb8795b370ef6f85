/*
 * Converts between the jury page's tsJury and the officials of the competition header, and maps
 * the items of the judge-count list. storeJury checks the count, takes the competition's lock,
 * clears the jury and writes the new one. saveJury runs that write inside storePageEdit, so the
 * write and the file save share one lock hold.
 */
#include "forms/models/jury_model.h"

#include <cassert>

#include "model/competition/competition.h"
#include "platform/text/fixedfield.h"

namespace {

// Item i gives kCountOfItem[i] and is shown as kItemText[i]; for example, item 4 is a jury of one
// judge.
constexpr int kCountOfItem[kJudgeCountItems] = {3, 5, 7, 9, 1};
const char* const kItemText[kJudgeCountItems] = {"3", "5", "7", "9", "1"};

tsJuryMember memberOf(const tsOfficial& official) {
    return tsJuryMember{readField(official.Name), readField(official.Nation)};
}

void writeMember(tsOfficial& official, const tsJuryMember& member) {
    writeField(official.Name, member.name);
    writeField(official.Nation, member.nation);
}

}  // namespace

const char* judgeCountItemText(int item) {
    // An item out of range gives an empty text rather than reading past the table.
    return item >= 0 && item < kJudgeCountItems ? kItemText[item] : "";
}

int judgeCountOfItem(int item) {
    return item >= 0 && item < kJudgeCountItems ? kCountOfItem[item] : 0;
}

int itemOfJudgeCount(int count) {
    // Each count appears once in the table, so the item found is unique; counts such as 0 or 2
    // give -1.
    for (int item = 0; item < kJudgeCountItems; ++item) {
        if (kCountOfItem[item] == count) {
            return item;
        }
    }
    return -1;
}

bool isValidJudgeCount(int count) {
    return itemOfJudgeCount(count) >= 0;
}

bool isJudgeUsed(int judge, int count) {
    // Judge numbers start at 1; with a count of 5, judges 1 to 5 sit and 6 to 9 do not, and the
    // cap at _COUNT_MAX_MARK_ keeps the index inside Judges.
    return judge >= 1 && judge <= _COUNT_MAX_MARK_ && judge <= count;
}

tsJury juryOfKda(const tsKda& kda) {
    tsJury jury;
    jury.judgeCount = kda.JudgeCount;
    jury.referee = memberOf(kda.Referee);
    jury.assistant = memberOf(kda.AssistantReferee);
    for (int k = 1; k <= _COUNT_MAX_MARK_; ++k) {
        if (isJudgeUsed(k, jury.judgeCount)) {
            // Judges beyond the stored count keep an empty name and nation in the returned jury.
            jury.judges[k - 1] = memberOf(kda.Judges[k - 1]);
        }
    }
    return jury;
}

bool storeJury(_Competition* pComp, const tsJury& jury) {
    assert(pComp != NULL);
    // The count is checked before the lock is taken, so an invalid jury leaves the header
    // unchanged.
    if (!isValidJudgeCount(jury.judgeCount)) {
        return false;
    }
    _Competition::CriticalSection lock(pComp);
    tsKda* pKda = nullptr;
    pComp->getKDA(&pKda);
    assert(pKda != NULL);
    pComp->clearJury();
    pKda->JudgeCount = static_cast<int16>(jury.judgeCount);
    writeMember(pKda->Referee, jury.referee);
    writeMember(pKda->AssistantReferee, jury.assistant);
    // Only the judges the count uses are written; a count of 3 writes Judges[0] to Judges[2].
    for (int k = 1; k <= jury.judgeCount; ++k) {
        writeMember(pKda->Judges[k - 1], jury.judges[k - 1]);
    }
    return true;
}

int saveJury(_Competition* pComp, const tsJury& jury, const RecordsSave& save) {
    return storePageEdit(
        pComp, [&] { storeJury(pComp, jury); }, save);
}

// The officials offered in the name boxes. The names are placeholders of this installation; an
// association replaces them with its own panel.
const std::vector<tsPredefinedOfficial>& predefinedJudges(bool international) {
    static const std::vector<tsPredefinedOfficial> kInternational = {
        {"Aldina Brescoli", "ITA"},  {"Bernard Vauclin", "FRA"}, {"Carmen Ortiguera", "ESP"},
        {"Dieter Halmbrunn", "GER"}, {"Elke Sonnwald", "AUT"},   {"Fabio Castellan", "ITA"},
        {"Greta Lindqvar", "SWE"},   {"Henri Delacourt", "BEL"}, {"Ines Marvalho", "POR"},
        {"Joris van Deelen", "NED"}, {"Karin Mostbauer", "SUI"}, {"Lucia Beredo", "ARG"},
        {"Marta Kovelski", "POL"},   {"Nadia Fontemare", "ITA"}, {"Oscar Trevanni", "BRA"},
        {"Paula Grenwick", "GBR"},   {"Rafael Quintero", "COL"}, {"Sofia Andrelli", "ITA"},
        {"Tomas Varella", "CHI"},    {"Ursula Brennholt", "GER"}};
    static const std::vector<tsPredefinedOfficial> kNational = {
        {"Anja Feldmoser", "BY"},    {"Bernd Kalweit", "NRW"},  {"Claudia Strehl", "BW"},
        {"Dirk Wennemann", "NRW"},   {"Eva Lohrbach", "HE"},    {"Frank Oberwinkel", "NDS"},
        {"Gisela Rautmann", "SH"},   {"Heiko Brammert", "BRB"}, {"Ilse Quandtner", "BY"},
        {"Jens Mittelhaus", "SACH"}, {"Katrin Oltmanns", "HH"}, {"Lars Wiebking", "BW"}};
    // Both lists are function-local statics, built on first use and kept for the rest of the
    // program, so the returned reference stays valid.
    return international ? kInternational : kNational;
}

const std::vector<tsPredefinedOfficial>& predefinedReferees(bool international) {
    static const std::vector<tsPredefinedOfficial> kInternational = {{"Helena Marcovi", "INTL"},
                                                                     {"Pietro Galvani", "INTL"},
                                                                     {"Simone Achterberg", "EURO"},
                                                                     {"Victor Almansa", "EURO"}};
    static const std::vector<tsPredefinedOfficial> kNational = {
        {"Gerhard Pfannholz", "NATL"}, {"Monika Treuling", "NATL"}, {"Rainer Oestmann", "NATL"}};
    return international ? kInternational : kNational;
}

const char* findPredefinedCode(const std::vector<tsPredefinedOfficial>& list, std::string_view name) {
    for (const tsPredefinedOfficial& official : list) {
        // The comparison is exact and case-sensitive; the first matching entry gives the code.
        if (name == official.name) {
            return official.code;
        }
    }
    return nullptr;
}
