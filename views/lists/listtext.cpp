/*
 * Reads counts, competitors, start orders and result entries from a competition's records,
 * clamping every count and index to what the records hold so that list code can index arrays
 * directly. The text helpers wrap fixed-size C buffer calls into std::string and compose the
 * caption, numbered role texts and nation or club texts shared by the lists.
 */
#include "views/lists/listtext.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "clubabbrev/abbrevtable.h"
#include "model/competition/competition.h"
#include "model/draw/orderutil.h"
#include "model/records/headerfacts.h"
#include "model/records/rulesets.h"
#include "model/scoring/resultcode.h"
#include "model/text/reporttexts.h"
#include "platform/text/fixedfield.h"
#include "platform/text/texthelpers.h"

namespace lists {

int competitorCount(const tsKda* pKda) {
    return boundedCompetitorCount(pKda);
}

int judgeCount(const tsKda* pKda) {
    // Clamped to the array sizes, so a corrupt count never drives a loop past the Judges records.
    return std::clamp<int>(pKda->JudgeCount, 0, _COUNT_MAX_MARK_);
}

int compulsoryCount(const tsKda* pKda) {
    return std::clamp<int>(pKda->CompulsoryCount, 0, CNT_MARKS_COMP);
}

int rotationLength(const tsKda* pKda) {
    // Example: 3 compulsory figures plus 1 additional item give 4; a sum above CNT_MARKS_COMP is
    // cut to it.
    return std::clamp<int>(pKda->CompulsoryCount + pKda->AdditionalCompulsoryItems, 0, CNT_MARKS_COMP);
}

bool isInternational(const tsKda* pKda) {
    return isInternationalCalcMethod(pKda->CalcMethod);
}

bool showsAssociation(const tsKda* pKda) {
    return showsAssociationOption(pKda);
}

bool hasPart(const tsKda* pKda, Segment segment) {
    return pKda->PartFlags[segment] != 0;
}

bool isCompetitorNumber(const tsKda* pKda, int n) {
    return n >= 1 && n <= competitorCount(pKda);
}

const tsTeilnehmer* competitorAt(const tsKda* pKda, const tsTeilnehmer* pTene, int n) {
    // Competitor numbers are 1-based, so number n is record n - 1.
    return isCompetitorNumber(pKda, n) ? &pTene[n - 1] : nullptr;
}

int skaterAtStartPosition(_Competition* pComp, Segment segment, int position) {
    tsKda* pKda = nullptr;
    pComp->getKDA(&pKda);
    if (!isKnownKind(pKda->Wettbewerb)) {
        return 0;
    }
    int skater = 0;
    bool hasOrder = false;
    GetSkaterByStartPosition(pKda, segment, position, &skater, &hasOrder);
    // The hasOrder flag is not used; any number outside 1..competitor count is reported as 0.
    return isCompetitorNumber(pKda, skater) ? skater : 0;
}

int startListLength(_Competition* pComp, Segment segment) {
    tsKda* pKda = nullptr;
    pComp->getKDA(&pKda);
    return isKnownKind(pKda->Wettbewerb) ? GetStartListLength(pKda, segment) : 0;
}

int rankedCount(const Erg& result) {
    return std::clamp<int>(result.AnzGewLf, 0, TMaxTene);
}

int appendedCount(const Erg& result) {
    // The appended entries follow the ranked ones in the same array. Example: 90 ranked and 10
    // appended give 6, as only 96 entries exist.
    return std::clamp<int>(result.cntAppended, 0, TMaxTene - rankedCount(result));
}

const tsErgEntry* resultEntry(const Erg& result, int k) {
    return k >= 1 && k <= TMaxTene ? &result.entries[k - 1] : nullptr;
}

const tsErgEntry* findEntryOf(const Erg& result, int n) {
    for (const tsErgEntry& entry : result.entries) {
        // Scans all 96 entries, not only the ranked ones, so appended competitors are found too.
        if (entry.skater == n) {
            return &entry;
        }
    }
    return nullptr;
}

bool isRuleCode(const tsErgEntry& entry) {
    // Only the low byte counts; higher bits of the code are ignored by this test.
    return (entry.code & 0xFF) < 200;
}

void loadResultOrEmpty(_Competition* pComp, ResultType type, Erg* pResult, Tov* pTov) {
    *pResult = Erg{};
    if (pTov != nullptr) {
        *pTov = Tov{};
    }
    if (hasPartTotals(type)) {
        pComp->loadResult(resultTypeNumber(type), pResult, pTov);
    }
}

std::string reportText(int id, bool secondLanguage) {
    char text[256] = {};
    GetReportText(id, text, sizeof text, secondLanguage);
    return text;
}

std::string withNumber(std::string text, int n) {
    for (char& c : text) {
        if (c == '#') {
            // One character replaces each '#', so n gives a proper digit only when it is 0..9.
            c = static_cast<char>('0' + n);
        }
    }
    return text;
}

std::string numberedReportText(int id, bool secondLanguage, int n) {
    return withNumber(reportText(id, secondLanguage), n);
}

std::string resultCodeText(int code) {
    char text[kResultCodeTextSize] = {};
    GetResultCodeText(code, text, sizeof text);
    return text;
}

std::string competitionReportTexts(const tsKda* pKda, int base, int offset) {
    char text[256] = {};
    GetCompetitionReportTexts(isInternational(pKda), base, offset, text, sizeof text);
    return text;
}

int resultTitleOffset(ResultType type) {
    // Types without part totals use the first title, offset 0.
    return hasPartTotals(type) ? totalsIndex(type) : 0;
}

std::string competitionReportText(const tsKda* pKda, int id) {
    char text[256] = {};
    GetCompetitionReportText(ruleSetOf(pKda->CalcMethod).secondLanguage, id, text, sizeof text);
    return text;
}

std::string competitionName(const tsKda* pKda) {
    return readField(pKda->CompetitionName);
}

std::string competitionCaption(const tsKda* pKda, const std::string& text) {
    // The byte 0xB7 is the middle dot in Windows-1252, the encoding the record texts use.
    return competitionName(pKda) + " \xB7 " + text;
}

std::string clubText(const char (&code)[NATION_LEN], bool longNames, bool international) {
    const std::string raw = readField(code);
    if (!longNames) {
        return raw;
    }
    char name[256] = {};
    LookupClubAbbreviation(name, sizeof name, nullptr, 0, raw, international);
    // An empty lookup falls back to the raw code, so the cell is never blank when a code exists.
    return name[0] != '\0' ? std::string(name) : raw;
}

std::string fixed(int value, int width, int decimals) {
    char text[64] = {};
    FormatFixed(value, width, decimals, text, sizeof text);
    return text;
}

std::string number(int value) {
    return std::to_string(value);
}

bool competitorColumnsCell(std::string& text, const tsTeilnehmer& tn, int shownNumber, int column, int line) {
    if (column == 1) {
        text = readField(tn.Names[line]);
    } else if (column == 2) {
        text = readField(tn.Nations[line]);
    } else if (line != 0) {
        text.clear();
    } else if (column == 0) {
        text = number(shownNumber);
    } else {
        return false;
    }
    return true;
}

bool competitorColumnsHeader(std::string& text, int column, bool international) {
    if (column == 1) {
        text = reportText(150, international);
    } else if (column == 2) {
        text = reportText(152, international);
    } else if (column == 0) {
        // The number column is answered with an empty title, so callers do not fill it themselves.
        text.clear();
    } else {
        return false;
    }
    return true;
}

}  // namespace lists
