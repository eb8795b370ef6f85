/*
 * load copies, from the competitor records, each competitor's name, nation or association key,
 * part entries and top-team level. The draw runs collectNations, then drawNations for the optional
 * predraw, then drawOrderOfSkaters, isDrawComplete and finally save. Drawing counts the
 * competitors taking part per level, gives each level a consecutive range of start numbers, and
 * draws each member's number from a lottery wheel filled with that range. With the predraw on,
 * competitors are visited in the drawn nation order. save inverts the numbers into the selected
 * part's skating-order table.
 */
#include "forms/models/modorderallauto.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "model/competition/competition.h"
#include "model/draw/drawrules.h"
#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"
#include "platform/text/texthelpers.h"

namespace {

const char* const kNoCompetitors = "There are no competitors to draw.";
const char* const kNoNations = "There are no nations to draw.";

// Part titles by the kind's short part; kinds above 8 have none.
const char* partTitle(int kind, int part) {
    static const char* const figures[PART_COUNT] = {"Compulsory Figures", "Short Programme",
                                                    "Long Programme"};
    static const char* const oldDance[PART_COUNT] = {"Compulsory Dances", "Original Dance", "Free Dance"};
    static const char* const oldSolo[PART_COUNT] = {"Compulsory Dances", "Original Set Pattern Dance",
                                                    "Free Dance"};
    static const char* const styleDance[PART_COUNT] = {"Compulsory Dances", "Style Dance", "Free Dance"};
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    if (info == nullptr) {
        return "";
    }
    switch (info->shortPart) {
        case ShortPart::Programme:
            return figures[part];
        case ShortPart::OriginalDance:
            return oldDance[part];
        case ShortPart::OriginalSetPattern:
            return oldSolo[part];
        case ShortPart::CouplesStyleDance:
        case ShortPart::SoloStyleDance:
            return styleDance[part];
    }
    return "";
}

}  // namespace

void cModOrderAutoAll::clear() {
    cntSkater = 0;
    Wettbewerb = 0;
    CalcMethod = 0;
    // The nation wheel is left as it is here; collectNations empties it.
    std::memset(skaters, 0, sizeof skaters);
    std::memset(partPresent, 0, sizeof partPresent);
    std::memset(partTitles, 0, sizeof partTitles);
    std::memset(drawnNumbers, 0, sizeof drawnNumbers);
    std::memset(levelGroups, 0, sizeof levelGroups);
    byNation = true;
    withPredraw = true;
    usePreselectedSkaters = false;
    useTopGroup = false;
    lastError.clear();
}

void cModOrderAutoAll::load(OrderSource* pComp) {
    ROLMOD_ASSERT(pComp != NULL);
    clear();
    const rolorder::SourceRecords source = rolorder::openSource(pComp);
    const tsKda* pKda = source.pKda;
    const tsTeilnehmer* pTene = source.pTene;

    cntSkater = rolorder::competitorCount(pKda);
    Wettbewerb = pKda->Wettbewerb;
    CalcMethod = pKda->CalcMethod;
    const PredrawKeys keys = predrawKeysOf(CalcMethod);
    bool anyPartFlag = false;
    bool anyTopTeam = false;
    for (int i = 0; i < cntSkater; ++i) {
        Skater& skater = skaters[i];
        // For an unknown kind the name stays zeroed. The second argument is true for kinds that
        // are not single-skater kinds.
        if (isKnownKind(Wettbewerb)) {
            rolorder::makeDisplayName(&pTene[i], !isSingleSkaterKind(Wettbewerb), skater.name);
        }
        std::memcpy(skater.nation, pTene[i].Nations[0], NATION_LEN);
        // The association is copied only when the calc method's predraw keys use associations;
        // otherwise it stays zeroed.
        if (keys.associations) {
            std::memcpy(skater.association, pTene[i].Club, NATION_LEN);
        }
        for (int p = 0; p < PART_COUNT; ++p) {
            skater.parts[p] = pTene[i].PartFlags[p] != 0 ? 1 : 0;
            anyPartFlag = anyPartFlag || skater.parts[p] != 0;
        }
        skater.level = pTene[i].TopTeamLevel;
        anyTopTeam = anyTopTeam || skater.level != 0;
    }
    for (int p = 0; p < PART_COUNT; ++p) {
        partPresent[p] = pKda->PartFlags[p];
        copyTerminated(partTitles[p], partTitle(Wettbewerb, p));
    }
    byNation = keys.byNation;
    withPredraw = true;
    // The preselection is offered only if some competitor has a part flag. Without one, takesPart
    // would drop every competitor.
    usePreselectedSkaters = entersPartsByCompetitor(Wettbewerb) && anyPartFlag;
    useTopGroup = anyTopTeam;
}

void cModOrderAutoAll::getPartItem(int part, char* pszTitle, byte* pPresent) const {
    if (part < 0 || part >= PART_COUNT) {
        return;
    }
    if (pszTitle != nullptr) {
        rolorder::copyOut(pszTitle, ORDER_NAME_LEN, partTitles[part], ORDER_NAME_LEN);
    }
    if (pPresent != nullptr) {
        *pPresent = partPresent[part];
    }
}

int cModOrderAutoAll::findPart(const char* pszName) const {
    for (int p = 0; p < PART_COUNT; ++p) {
        if (pszName != nullptr && readField(partTitles[p]) == pszName) {
            return p;
        }
    }
    return -1;
}

void cModOrderAutoAll::checkItem(int iItemNo, const char* operation) const {
    if (iItemNo < 0 || iItemNo >= cntSkater) {
        throw std::out_of_range(std::string("cModOrderAutoAll::") + operation +
                                ": iItemNo has an invalid value!");
    }
}

void cModOrderAutoAll::getSkaterItem(int iItemNo, char* pszName, size_t size, int* pDrawn) const {
    checkItem(iItemNo, "getSkaterItem");
    if (pszName != nullptr) {
        rolorder::copyOut(pszName, size, skaters[iItemNo].name, ORDER_NAME_LEN);
    }
    if (pDrawn != nullptr) {
        *pDrawn = drawnNumbers[iItemNo];
    }
}

void cModOrderAutoAll::getSkaterNation(int iItemNo, char* pszNation, size_t size) const {
    checkItem(iItemNo, "getSkaterNation");
    if (pszNation != nullptr) {
        rolorder::copyOut(pszNation, size, skaters[iItemNo].nation, NATION_LEN);
    }
}

void cModOrderAutoAll::getSkaterAssociation(int iItemNo, char* pszAssoc, size_t size) const {
    checkItem(iItemNo, "getSkaterAssociation");
    if (pszAssoc != nullptr) {
        rolorder::copyOut(pszAssoc, size, skaters[iItemNo].association, NATION_LEN);
    }
}

void cModOrderAutoAll::keyOf(int iItemNo, char (&key)[NATION_LEN + 1]) const {
    const Skater& skater = skaters[iItemNo];
    // collectNations and drawGroup both build keys here, so the wheel's codes and the compared
    // keys always use the same field, as chosen by byNation from the calc method.
    const std::string field = readField(byNation ? skater.nation : skater.association, NATION_LEN);
    TrimCopy(key, sizeof key, field.c_str());
}

void cModOrderAutoAll::collectNations() {
    nationWheel.clear();
    char key[NATION_LEN + 1];
    for (int i = 0; i < cntSkater; ++i) {
        keyOf(i, key);
        nationWheel.enterNation(key);
    }
}

void cModOrderAutoAll::getNationItem(int index, char* pszNation, size_t size, int* pPosition) const {
    char code[NATION_LEN + 1];
    nationWheel.getNationItem(index, code, sizeof code, pPosition);
    if (pszNation != nullptr) {
        rolorder::copyOut(pszNation, size, code, sizeof code);
    }
}

bool cModOrderAutoAll::drawNations() {
    lastError.clear();
    // When both counts are zero, the missing competitors are reported.
    if (cntSkater == 0 || nationWheel.getCntNations() == 0) {
        lastError = cntSkater == 0 ? kNoCompetitors : kNoNations;
        DebugPrintf("cModOrderAutoAll::drawNations: %s\n", lastError.c_str());
        return false;
    }
    nationWheel.draw();
    return true;
}

bool cModOrderAutoAll::takesPart(int iItemNo) const {
    if (selectedPart < 0 || selectedPart >= PART_COUNT) {
        // This runtime_error is caught by drawOrderOfSkaters and reported there; isDrawComplete
        // does not catch it.
        throw std::runtime_error("No valid segment given!");
    }
    if (iItemNo < 0 || iItemNo >= cntSkater) {
        throw std::runtime_error("No valid skater number given!");
    }
    return !usePreselectedSkaters || skaters[iItemNo].parts[selectedPart] != 0;
}

void cModOrderAutoAll::countAllGroups() {
    for (int i = 0; i < cntSkater; ++i) {
        if (!useTopGroup) {
            skaters[i].level = 0;  // back only with the next load
        }
        if (!takesPart(i)) {
            continue;
        }
        if (skaters[i].level > MAX_TOPTEAMS) {
            throw std::out_of_range("value is outside 0 and MAX_TOPTEAMS");
        }
        ++levelGroups[skaters[i].level].count;
    }
}

void cModOrderAutoAll::buildAllGroups() {
    // The others first, then the top teams from level 3 down, so that level 1 skates last.
    static const int order[MAX_TOPTEAMS + 1] = {0, 3, 2, 1};
    // Example: 10 competitors take part, 2 at level 1, 1 at level 3 and 7 at level 0. Level 0 gets
    // 1..7, level 3 gets 8..8 and level 1 gets 9..10. Level 2 has no members and keeps from and to
    // at 0.
    int next = 1;
    for (int level : order) {
        LevelGroup& group = levelGroups[level];
        if (group.count > 0) {
            group.from = next;
            group.to = next + group.count - 1;
            next = group.to + 1;
        }
    }
}

void cModOrderAutoAll::drawGroup(int g) {
    const LevelGroup& group = levelGroups[g];
    if (group.count < 1 || group.to < group.from) {
        return;
    }
    tcLotteryWheel wheel;
    // The wheel holds exactly one number per group member. A member visited after the wheel is
    // empty fails the draw.
    wheel.fill(group.from, group.to);
    const auto visit = [&](int i) {
        if (!takesPart(i) || skaters[i].level != g) {
            return;
        }
        if (wheel.isEmpty()) {
            throw std::runtime_error("Lottery wheel is empty!");
        }
        drawnNumbers[i] = wheel.draw();
    };
    if (withPredraw) {
        char code[NATION_LEN + 1];
        char key[NATION_LEN + 1];
        // Nation positions run from 1 upward. At each position, the competitors with that key are
        // visited in index order. A competitor whose key is at no drawn position is never visited,
        // and its number is left on the wheel.
        for (int p = 1; p <= nationWheel.getCntNations(); ++p) {
            if (!nationWheel.getNationAtPosition(p, code, sizeof code)) {
                continue;
            }
            for (int i = 0; i < cntSkater; ++i) {
                keyOf(i, key);
                // Both keys are trimmed, so leading and trailing blanks in the stored fields do
                // not affect the match.
                if (std::strncmp(key, code, NATION_LEN) == 0) {
                    visit(i);
                }
            }
        }
    } else {
        for (int i = 0; i < cntSkater; ++i) {
            visit(i);
        }
    }
    // Numbers left over mean some group members were not visited, for example because nations were
    // not collected or drawn with the predraw on. The leftovers go to the debug output and the
    // draw fails.
    if (!wheel.isEmpty()) {
        std::string left;
        int number = 0;
        while (wheel.tryDraw(&number)) {
            left += " " + std::to_string(number);
        }
        DebugPrintf("cModOrderAutoAll::drawOrderOfSkaters: group %d left over:%s\n", g, left.c_str());
        throw std::runtime_error("cModOrderAutoAll::drawOrderOfSkaters: lotteryWheel is not empty!");
    }
}

bool cModOrderAutoAll::drawOrderOfSkaters() {
    DebugPrintf("cModOrderAutoAll::drawOrderOfSkaters started\n");
    lastError.clear();
    // Clearing the numbers and groups first keeps numbers from an earlier draw out of this one.
    std::memset(drawnNumbers, 0, sizeof drawnNumbers);
    std::memset(levelGroups, 0, sizeof levelGroups);
    if (cntSkater == 0) {
        lastError = kNoCompetitors;
        return false;
    }
    try {  // the out_of_range of a damaged top-team level is no runtime_error: it passes
        countAllGroups();
        buildAllGroups();
        // The groups' ranges do not overlap, so the order in which the groups are drawn does not
        // change any result.
        for (int g = 0; g <= MAX_TOPTEAMS; ++g) {
            drawGroup(g);
        }
    } catch (const std::runtime_error& e) {
        DebugPrintf("cModOrderAutoAll::drawOrderOfSkaters execption %s\n", e.what());
        lastError = e.what();
        return false;
    }
    return true;
}

bool cModOrderAutoAll::isDrawComplete() const {
    int holding = 0;
    int taking = 0;
    bool held[TMaxTene + 1] = {};
    for (int i = 0; i < cntSkater; ++i) {
        const int number = drawnNumbers[i];
        if (number >= 1 && number <= cntSkater) {
            ++holding;
            held[number] = true;
        }
        if (takesPart(i)) {
            ++taking;
        }
    }
    // Example with 5 competitors: 3 take part and hold 1, 2 and 4. Then holding equals taking (3),
    // but held[3] is false, so the draw is not complete.
    bool complete = taking == holding;
    for (int n = 1; complete && n <= taking; ++n) {
        complete = held[n];
    }
    return complete;
}

void cModOrderAutoAll::save(OrderSource* pComp) {
    ROLMOD_ASSERT(pComp != NULL);
    tsKda* pKda = pComp->getKDA();
    ROLMOD_ASSERT(pKda != NULL);
    ROLMOD_ASSERT(this->selectedPart >= 0 && this->selectedPart < 3);
    int table[TMaxTene] = {};
    int highest = 0;
    for (int i = 0; i < cntSkater; ++i) {
        const int number = drawnNumbers[i];
        if (number >= 1 && number <= cntSkater) {
            // Position number - 1 receives the 1-based competitor index.
            table[number - 1] = i + 1;  // a later competitor with the same number wins
            highest = number > highest ? number : highest;
        }
    }
    // Gaps are looked for only below the highest drawn number. The positions above it stay 0.
    for (int p = 0; p < highest; ++p) {
        if (table[p] == 0) {
            throw std::runtime_error("cModOrderAutoAll::save: skating order has been mixed up!");
        }
    }
    // All TMaxTene positions are written, so entries from an earlier order are overwritten.
    for (int p = 0; p < TMaxTene; ++p) {
        pKda->SkatingOrder[selectedPart][p] = static_cast<int16>(table[p]);
    }
}
