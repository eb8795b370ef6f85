// The championship adaptor's reading slots: events, items, jury, skaters, orders and results.
#include "link/model/adaptor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "link/model/adaptorevent.h"
#include "link/model/eventmap.h"
#include "link/model/remotenames.h"
#include "link/remotecommandloop.h"
#include "model/competition/competition.h"
#include "model/draw/orderutil.h"
#include "model/records/headerfacts.h"
#include "platform/sys/debug.h"
#include "platform/text/codepage.h"
#include "platform/text/fixedfield.h"

// The line protocol and its seam state the records' limits without the model; they must stay the same.
static_assert(RemoteCommandLoop::kMaxPosition == TMaxTene, "a command names any position of a skating order");
static_assert(RemoteCommandLoop::kMaxItem == CNT_MARKS_COMP,
              "a command names any compulsory figure or dance");
static_assert(RemoteCommandLoop::kSkaterInfoUnits == SKATER_INFO_LEN, "the skater information fits whole");
static_assert(sRemoteMarkLine::kMaxMarks == _COUNT_MAX_MARK_, "a mark line holds every judge's mark");

// ---- The event of a request ---------------------------------------------------------------------------

AdaptorEvent::AdaptorEvent(int controllerNo, int event) : rec(getModelRemoteMgmr()->getEvent(event)) {
    // Without a record, nothing else is read, and competition, kda and competitors keep their
    // defaults.
    if (!rec) {
        return;
    }
    // The record's controller and competition must both match before the competition is taken, so
    // a competition bound for another controller stays unreachable through this request.
    int boundTo = 0;
    rec->getControllerNo(&boundTo);
    _Competition* found = nullptr;
    rec->getCompetition(&found);
    if (found == nullptr || boundTo != controllerNo) {
        return;
    }
    competition = found;
    // kda and competitors point into the competition's loaded records; the slots read them under
    // the competition's CriticalSection.
    competitionRecords(competition, &kda, &competitors);
}

// The record's event index is limited by clampCount to kMaxEventIndex and then used as the part
// number that segmentOfNumber maps.
int AdaptorEvent::part() const {
    int value = 0;
    rec->getIndexEvent(&value);
    return clampCount(value, kMaxEventIndex);
}

// Clamped the same way and mapped to a totalled result type; an index without a type gives no
// value, and the result slots then refuse.
std::optional<ResultType> AdaptorEvent::resultType() const {
    int value = 0;
    rec->getIndexResult(&value);
    return totalledResultTypeOfNumber(clampCount(value, kMaxEventIndex));
}

// Gives 0 when the part maps to no segment, which also makes inOrder fail for every position.
int AdaptorEvent::orderCount() const {
    const std::optional<Segment> orderSegment = segment();
    return orderSegment ? CountSkatersInOrder(kda, *orderSegment) : 0;
}

int AdaptorEvent::skaterAt(int position) const {
    const std::optional<Segment> orderSegment = segment();
    // The bound here is the array capacity TMaxTene, not the filled count; callers that need the
    // filled part check inOrder, and skaterValid rejects any number outside 1..competitorCount.
    if (!orderSegment || position < 1 || position > TMaxTene) {
        return 0;
    }
    return kda->SkatingOrder[*orderSegment][position - 1];
}

bool AdaptorEvent::inOrder(int position) const {
    return position >= 1 && position <= orderCount();
}

// Shared by AdaptorEvent and the register fillers, so all of them reach the header and the
// competitor list through the same two getters.
void competitionRecords(_Competition* competition, tsKda** kda, tsTeilnehmer** competitors) {
    competition->getKDA(kda);
    competition->getCompetitorList(competitors);
}

// Unlike skaterAt, this is bounded by the order's filled count, so position 4 of a three-skater
// order gives 0; a part number without a segment also gives 0.
int skaterInOrder(const tsKda* kda, int part, int position) {
    const std::optional<Segment> segment = segmentOfNumber(part);
    if (!segment || position < 1 || position > CountSkatersInOrder(kda, *segment)) {
        return 0;
    }
    return kda->SkatingOrder[*segment][position - 1];
}

int AdaptorEvent::competitorCount() const {
    return boundedCompetitorCount(kda);
}

// The header's JudgeCount is clamped to the mark array's capacity, so an oversized count cannot
// index past a mark line or the Judges table.
int AdaptorEvent::judgeCount() const {
    return clampCount(kda->JudgeCount, _COUNT_MAX_MARK_);
}

// Skater numbers are 1-based indices into the competitor list; 0, which skaterAt and skaterInOrder
// return for a bad position, always fails.
bool AdaptorEvent::skaterValid(int skater) const {
    return skater >= 1 && skater <= competitorCount();
}

bool AdaptorEvent::singleSkater() const {
    return isSingleSkaterCompetition(kda);
}

std::string competitorName(const tsTeilnehmer& tn) {
    return readField(tn.Names[0]);
}

std::string partnerName(const tsTeilnehmer& tn) {
    return readField(tn.Names[1]);
}

// Single-skater kinds give the name alone. Otherwise partnerOnlyWhenPresent decides: for name "X"
// with an empty partner, true gives "X" and false gives "X / ".
std::string displayName(const tsKda* kda, const tsTeilnehmer& tn, bool partnerOnlyWhenPresent) {
    const std::string partner = partnerName(tn);
    if (isSingleSkaterCompetition(kda) || (partnerOnlyWhenPresent && partner.empty())) {
        return competitorName(tn);
    }
    return competitorName(tn) + " / " + partner;
}

namespace {

// Writes only through a non-null out-pointer, so every slot accepts null for the outputs a caller
// does not want.
template <typename T>
void put(T* out, const T& value) {
    if (out != nullptr) {
        *out = value;
    }
}

// Record names are UTF-16; the slots answer with byte strings converted by utf16ToCp1252.
std::string ansi(const std::u16string& text) {
    return utf16ToCp1252(text);
}

// snprintf truncates to the 32-byte buffer instead of overrunning it, and the formats used here
// fit any int.
std::string numbered(const char* format, int n) {
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// A part number without a segment gives false, as does a segment whose header flag is zero.
bool partPresent(const tsKda* kda, int part) {
    const std::optional<Segment> segment = segmentOfNumber(part);
    return segment && kda->PartFlags[*segment] != 0;
}

// Parts 1..3 follow their own flag; 4..6 are combined results that need both joined parts flagged:
// 4 compulsory and short, 5 short and long, 6 compulsory and long. A competition with only the
// short flag therefore supports none of 4..6.
bool resultSupported(const tsKda* kda, int part) {
    const bool c = kda->PartFlags[PART_COMPULSORY] != 0;
    const bool s = kda->PartFlags[PART_SHORT] != 0;
    const bool l = kda->PartFlags[PART_LONG] != 0;
    switch (part) {
        case 1:
        case 2:
        case 3:
            return partPresent(kda, part);
        case 4:
            return c && s;
        case 5:
            return s && l;
        case 6:
            return c && l;
        default:
            return false;
    }
}

// An unknown kind gives an empty code; a part that maps to no segment reads entry 3 of the kind's
// typeCodes.
std::string typeCode(int kind, int part) {
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    if (info == nullptr) {
        return "";
    }
    const std::optional<Segment> segment = segmentOfNumber(part);
    return info->typeCodes[segment ? *segment : 3];
}

// The short dance of the dance kinds: the fourth entry of the element table, named from the kind's store.
std::string shortDanceName(const tsKda* kda) {
    // An unset id (0 or below) gives an empty name without asking the store, and the zeroed buffer
    // stays terminated if getShortDanceName writes nothing.
    char name[128] = {};
    const int id = kda->CompulsoryIds[3];
    if (id <= 0) {
        return "";
    }
    getShortDanceName(kda->Wettbewerb, id, name, sizeof name);
    return name;
}

// Results 2..6 of the free-skating kinds, English / German; empty for the compulsory result.
const char* freePartName(ResultType type, bool english) {
    // Rows are indexed by totalsIndex, with the English column first and the German second;
    // hasPartTotals keeps types without totals from indexing the table.
    static const char* const kNames[MAX_SUM_LINES][2] = {
        {"", ""},
        {"Short Program", "Kurzk\xFCr"},
        {"Long Program", "K\xFCr"},
        {"Figures and Short", "Pflicht und Kurzk\xFCr"},
        {"Free (Short and Long)", "K\xFCrlaufen (Kurzk\xFCr und K\xFCr)"},
        {"Combined", "Kombination"},
    };
    return hasPartTotals(type) ? kNames[totalsIndex(type)][english ? 0 : 1] : "";
}

// The start position of compulsory item i: the place in the base order of the skater who starts it.
int compulsoryStart(const tsKda* kda, int item) {
    // With no skaters in the compulsory order, every item starts at position 1. Otherwise the
    // rotation counts the regular and the additional compulsory items together.
    const int skaters = CountSkatersInOrder(kda, PART_COMPULSORY);
    if (skaters == 0) {
        return 1;
    }
    const int elements = kda->CompulsoryCount + kda->AdditionalCompulsoryItems;
    return RotatedOrderPositionFor(kda->CalcMethod, 1, item, skaters, elements);
}

// The item name of a bound event; *start only changes for compulsory items.
void boundItemName(const AdaptorEvent& ev, int item, std::string* name, int* start) {
    const tsKda* kda = ev.kda;
    const byte kind = kda->Wettbewerb;
    const std::optional<ResultType> partResult = ev.partResultType();
    const bool english = isEnglishCalcMethod(kda->CalcMethod);
    // The item must lie within both the header's CompulsoryCount and CNT_MARKS_COMP, so
    // CompulsoryIds and FootLetters are indexed in range.
    const bool compulsoryItem = ev.segment() == PART_COMPULSORY && item >= 1 &&
                                item <= std::min<int>(kda->CompulsoryCount, CNT_MARKS_COMP);
    char text[128] = {};
    // Dance kinds name a compulsory item by its dance and any other item by the part's result
    // type; a missing type falls to Compulsory, which names nothing.
    if (isDanceKind(kind)) {
        const std::string shortDance = findCompetitionKind(kind)->shortAbbreviation;
        if (compulsoryItem) {
            if (kda->CompulsoryIds[item - 1] > 0) {
                getCompulsoryDanceName(kda->CompulsoryIds[item - 1], text, sizeof text);
            }
            put(name, std::string(text));
            put(start, compulsoryStart(kda, item));
            return;
        }
        switch (partResult.value_or(ResultType::Compulsory)) {
            case ResultType::Short:
                put(name, shortDanceName(kda));
                break;
            case ResultType::Long:
                put(name, std::string("Free Dance"));
                break;
            case ResultType::CompulsoryShort:
                // For a kind whose shortAbbreviation is "OD", this gives the same "Compulsory
                // (Dances and OD)" that getResultName writes as a fixed text.
                put(name, "Compulsory (Dances and " + shortDance + ")");
                break;
            case ResultType::ShortLong:
                put(name, shortDance + " and Free Dance");
                break;
            case ResultType::Combination:
                put(name, std::string("Final"));
                break;
            default:
                break;
        }
        return;
    }
    // Free-skating kinds name a figure by its id and foot letter, and other items by the part's
    // title in the calc method's language. Kinds that are neither dance nor free skating leave
    // name untouched.
    if (isFreeSkatingKind(kind)) {
        if (compulsoryItem) {
            const int id = kda->CompulsoryIds[item - 1];
            if (id > 0) {
                getSingleFigureName(id, kda->FootLetters[item - 1], text, sizeof text);
            }
            put(name, std::string(text));
            put(start, compulsoryStart(kda, item));
        } else if (partResult && *partResult != ResultType::Compulsory) {
            put(name, std::string(freePartName(*partResult, english)));
        }
    }
}

}  // namespace

// ---- Slots --------------------------------------------------------------------------------------------

bool AdaptorScorvaneExt::getNumberOfEvents(int, int* count) {
    // Counts every event in the map, bound or not, whatever the controller.
    put(count, getModelRemoteMgmr()->getEventCount());
    return true;
}

// Reads the record directly, without AdaptorEvent, so any controller gets the name. An event with
// exactly one item has that item appended, for example "Ladies" with item "Free" gives "Ladies
// Free".
bool AdaptorScorvaneExt::getChampionshipItem(int controllerNo, int event, std::string* text) {
    const std::shared_ptr<cEventRec> rec = getModelRemoteMgmr()->getEvent(event);
    DebugPrintf("AdaptorScorvaneExt::getChampionshipItem: iEvent %i\n", event);
    DebugPrintf("AdaptorScorvaneExt::getChampionshipItem: ControllerNo %i\n", controllerNo);
    if (!rec) {
        return false;
    }
    std::u16string name;
    std::u16string first;
    int items = 0;
    rec->getDisplayName(&name);
    rec->getNumberOfItems(&items);
    rec->getNameFirstItem(&first);
    DebugPrintf("AdaptorScorvaneExt::getChampionshipItem: EventName %s\n", utf16ToUtf8(name).c_str());
    DebugPrintf("AdaptorScorvaneExt::getChampionshipItem: NumItems %i\n", items);
    DebugPrintf("AdaptorScorvaneExt::getChampionshipItem: FirstItem %s\n", utf16ToUtf8(first).c_str());
    if (items == 1) {
        name += u" " + first;
    }
    put(text, ansi(name));
    return true;
}

bool AdaptorScorvaneExt::getEvent(int controllerNo, int event, std::string* name, int* skaters, int* items,
                                  int* marks, int* judges, bool* supportsOrderAndMarkInput,
                                  bool* supportsResult, std::string* code) {
    const AdaptorEvent ev(controllerNo, event);
    if (!ev) {
        return false;
    }
    std::u16string display;
    ev.rec->getDisplayName(&display);
    put(name, ansi(display));
    // An unbound event reports its record's own counts, each clamped to the protocol's limits,
    // with no mark lines and an empty type code.
    if (!ev.bound()) {
        int value = 0;
        bool flag = false;
        ev.rec->getNumberOfSkaters(&value);
        put(skaters, clampCount(value, kMaxEventSkaters));
        ev.rec->getNumberOfItems(&value);
        put(items, clampCount(value, kMaxEventItems));
        ev.rec->getNumberOfJudges(&value);
        put(judges, clampCount(value, kMaxEventJudges));
        put(marks, 0);
        ev.rec->getSupportMarkInputAndOrder(&flag);
        put(supportsOrderAndMarkInput, flag);
        ev.rec->getSupportResult(&flag);
        put(supportsResult, flag);
        put(code, std::string());
        return true;
    }
    const int part = ev.part();
    const std::optional<Segment> segment = ev.segment();
    int count = 0;
    {
        _Competition::CriticalSection lock(ev.competition);
        count = segment ? ev.orderCount() : ev.competitorCount();
        // A part with a result type has one item. A flagged compulsory part with figures reports
        // its figure count instead, clamped to kMaxEventItems.
        int itemCount = ev.partResultType() ? 1 : 0;
        const bool compulsory = segment == PART_COMPULSORY;
        // The skater count comes from the segment's order, or from the competitor count when the
        // part maps to no segment.
        if (compulsory && ev.kda->PartFlags[PART_COMPULSORY] != 0 && ev.kda->CompulsoryCount > 0) {
            itemCount = clampCount(ev.kda->CompulsoryCount, kMaxEventItems);
        }
        put(skaters, count);
        put(items, itemCount);
        // The compulsory items bring one line of marks, the short and long parts two.
        put(marks, !segment || count == 0 ? 0 : (compulsory ? 1 : 2));
        put(judges, ev.judgeCount());
        put(supportsOrderAndMarkInput, partPresent(ev.kda, part));
        put(supportsResult, resultSupported(ev.kda, part));
        put(code, typeCode(ev.kda->Wettbewerb, part));
    }
    // Filled after the lock's scope ends; fillSkatingOrderRegister takes the competition's lock
    // itself.
    fillSkatingOrderRegister(ev.competition, part);
    return true;
}

bool AdaptorScorvaneExt::getItem(int controllerNo, int event, int item, std::string* name, int* startPosition,
                                 bool* rulesFlag) {
    const AdaptorEvent ev(controllerNo, event);
    if (!ev) {
        return false;
    }
    // Unbound events know only their first item's name, and every unbound item starts at position
    // 1.
    if (!ev.bound()) {
        std::u16string first;
        ev.rec->getNameFirstItem(&first);
        put(name, item == 1 ? ansi(first) : std::string("Unknown Item"));
        put(startPosition, 1);
        return true;
    }
    _Competition::CriticalSection lock(ev.competition);
    put(rulesFlag, !ev.competition->isInternationalRules());
    // Defaults to 1; boundItemName overwrites it only for compulsory items and leaves name unset
    // for kinds or types it does not handle.
    put(startPosition, 1);
    boundItemName(ev, item, name, startPosition);
    return true;
}

bool AdaptorScorvaneExt::getJury(int controllerNo, int event, int* judges, std::string* refereeName,
                                 std::string* refereeNation, std::string* assistantName,
                                 std::string* assistantNation) {
    const AdaptorEvent ev(controllerNo, event);
    if (!ev) {
        return false;
    }
    // Unbound events report only the judge count; the referee strings keep whatever the caller had
    // in them.
    if (!ev.bound()) {
        int value = 0;
        ev.rec->getNumberOfJudges(&value);
        put(judges, clampCount(value, kMaxEventJudges));
        return true;
    }
    _Competition::CriticalSection lock(ev.competition);
    put(judges, ev.judgeCount());
    put(refereeName, readField(ev.kda->Referee.Name));
    put(refereeNation, readField(ev.kda->Referee.Nation));
    put(assistantName, readField(ev.kda->AssistantReferee.Name));
    put(assistantNation, readField(ev.kda->AssistantReferee.Nation));
    return true;
}

bool AdaptorScorvaneExt::getJudge(int controllerNo, int event, int judge, std::string* name,
                                  std::string* nation) {
    const AdaptorEvent ev(controllerNo, event);
    if (!ev) {
        return false;
    }
    // Unbound events give placeholders without checking the number, for example "J3" as both the
    // name and the nation of judge 3.
    if (!ev.bound()) {
        put(name, numbered("J%d", judge));
        put(nation, numbered("J%d", judge));
        return true;
    }
    _Competition::CriticalSection lock(ev.competition);
    // Bound events refuse numbers beyond the clamped judge count. Empty fields fall back, so judge
    // 2 without a name reads "Judge 2" and without a nation "J2".
    if (judge < 1 || judge > ev.judgeCount()) {
        return false;
    }
    const tsOfficial& official = ev.kda->Judges[judge - 1];
    const std::string judgeName = readField(official.Name);
    const std::string judgeNation = readField(official.Nation);
    put(name, judgeName.empty() ? numbered("Judge %d", judge) : judgeName);
    put(nation, judgeNation.empty() ? numbered("J%d", judge) : judgeNation);
    return true;
}

bool AdaptorScorvaneExt::getSkater(int controllerNo, int event, int position, std::string* name,
                                   std::string* nation, std::string* association, bool* hasSkaterInfo,
                                   bool* calledBack) {
    // Both flags are cleared before any return, so a refused request leaves no stale flags.
    put(hasSkaterInfo, false);
    put(calledBack, false);
    const AdaptorEvent ev(controllerNo, event);
    if (!ev) {
        return false;
    }
    if (!ev.bound()) {
        put(name, std::string(kPlaceholderSkater));
        put(nation, std::string("FIRS"));
        put(association, std::string());
        return true;
    }
    {
        _Competition::CriticalSection lock(ev.competition);
        if (!ev.inOrder(position)) {
            return false;
        }
        const int skater = ev.skaterAt(position);
        // A position inside the order whose slot holds no valid skater still answers true, with
        // empty strings.
        if (ev.skaterValid(skater)) {
            const tsTeilnehmer& tn = ev.competitor(skater);
            put(name, displayName(ev.kda, tn, true));
            put(nation, readField(tn.Nations[0]));
            put(association, readField(tn.Club));
            // segment() has a value here, because inOrder already failed when it had none
            // (orderCount is then 0).
            put(calledBack, tn.CalledBack[*ev.segment()] != 0);
            // Skater information counts only for known kinds whose competition keeps it, and only
            // when its first unit is non-zero.
            const bool keepsInfo = isKnownKind(ev.kda->Wettbewerb) && ev.competition->hasSkaterInfo();
            put(hasSkaterInfo, keepsInfo && tn.SkaterInfo[0] != 0);
        } else {
            put(name, std::string());
            put(nation, std::string());
            put(association, std::string());
        }
    }
    // Runs after the lock is left, including for a position without a valid skater;
    // fillSkaterRegister then returns without filling or queueing.
    fillSkaterRegister(ev.competition, ev.part(), position);
    return true;
}

bool AdaptorScorvaneExt::getOrderCount(int controllerNo, int event, int* count) {
    const AdaptorEvent ev(controllerNo, event);
    if (!ev || !ev.orderPart()) {
        return false;
    }
    _Competition::CriticalSection lock(ev.competition);
    put(count, ev.orderCount());
    return true;
}

bool AdaptorScorvaneExt::getOrderItem(int controllerNo, int event, int position, std::string* name,
                                      std::string* nation, std::string* association) {
    const AdaptorEvent ev(controllerNo, event);
    if (!ev || !ev.orderPart()) {
        return false;
    }
    _Competition::CriticalSection lock(ev.competition);
    // An empty order is refused; beyond that, the position is bounded by the capacity TMaxTene
    // rather than by the filled count.
    if (ev.orderCount() <= 0 || position < 1 || position > TMaxTene) {
        return false;
    }
    const int skater = ev.skaterAt(position);
    // An invalid skater still answers true: an empty name for single kinds and " / " for others,
    // matching the shape of a two-name display.
    if (!ev.skaterValid(skater)) {
        put(name, std::string(ev.singleSkater() ? "" : " / "));
        put(nation, std::string());
        put(association, std::string());
        return true;
    }
    const tsTeilnehmer& tn = ev.competitor(skater);
    const std::string display = displayName(ev.kda, tn, false);
    // A called-back skater is framed, so "X / Y" reads "+++ X / Y +++".
    put(name, tn.CalledBack[*ev.segment()] != 0 ? "+++ " + display + " +++" : display);
    put(nation, readField(tn.Nations[0]));
    put(association, readField(tn.Club));
    return true;
}

namespace {

// The result of a bound event's result type, loaded into the event's buffer; its ranked count.
bool loadEventResult(const AdaptorEvent& ev, int* count) {
    // Loads the bound event's result into the record's own buffer; the ranked count AnzGewLf is
    // clamped to TMaxTene.
    if (!ev || !ev.bound() || !ev.resultType()) {
        return false;
    }
    ev.rec->loadResult(ev.competition, resultTypeNumber(*ev.resultType()));
    put(count, clampCount(ev.rec->getResultBuffer().AnzGewLf, TMaxTene));
    return true;
}

}  // namespace

bool AdaptorScorvaneExt::getResultCount(int controllerNo, int event, int* count) {
    return loadEventResult(AdaptorEvent(controllerNo, event), count);
}

bool AdaptorScorvaneExt::getResultName(int controllerNo, int event, int* count, std::string* title) {
    const AdaptorEvent ev(controllerNo, event);
    if (!loadEventResult(ev, count)) {
        return false;
    }
    _Competition::CriticalSection lock(ev.competition);
    const byte kind = ev.kda->Wettbewerb;
    // loadEventResult already answered false when there was no result type, so the optional holds
    // a value here.
    const ResultType type = *ev.resultType();
    // Dance titles here use the fixed "OD" where boundItemName uses the kind's abbreviation.
    // Free-skating titles follow the calc method's language, and other kinds leave title unset.
    if (isDanceKind(kind)) {
        switch (type) {
            case ResultType::Short:
                put(title, shortDanceName(ev.kda));
                break;
            case ResultType::Long:
                put(title, std::string("Free Dance"));
                break;
            case ResultType::CompulsoryShort:
                put(title, std::string("Compulsory (Dances and OD)"));
                break;
            case ResultType::ShortLong:
                put(title, std::string("OD and Free Dance"));
                break;
            case ResultType::Combination:
                put(title, std::string("Final"));
                break;
            default:
                break;
        }
    } else if (isFreeSkatingKind(kind) && type != ResultType::Compulsory) {
        put(title, std::string(freePartName(type, isEnglishCalcMethod(ev.kda->CalcMethod))));
    }
    return true;
}

bool AdaptorScorvaneExt::getResultItem(int controllerNo, int event, int row, int* place, std::string* name,
                                       std::string* nation, std::string* association, std::string* text) {
    const AdaptorEvent ev(controllerNo, event);
    if (!ev || !ev.bound() || !ev.resultType()) {
        return false;
    }
    _Competition::CriticalSection lock(ev.competition);
    // Rows outside 1..competitorCount answer true with nothing written, so a caller reading past
    // the end keeps its outputs unchanged.
    if (row < 1 || row > ev.competitorCount()) {
        return true;
    }
    // Copies the buffer filled by the last loadResult on this record, so getResultCount or
    // getResultName must run first for the rows to match the current result.
    const Erg result = ev.rec->getResultBuffer();
    const tsErgEntry& entry = result.entries[row - 1];
    put(place, static_cast<int>(entry.place));
    // place is written even when the entry's skater number is invalid; the name, nation,
    // association and text then stay unset.
    if (!ev.skaterValid(entry.skater)) {
        return true;
    }
    const tsTeilnehmer& tn = ev.competitor(entry.skater);
    put(name, displayName(ev.kda, tn, false));
    put(nation, readField(tn.Nations[0]));
    put(association, readField(tn.Club));
    put(text, std::string());
    return true;
}

bool AdaptorScorvaneExt::getSkaterInfo(int controllerNo, int event, int position, char16_t* text, int size) {
    // Zeroing the whole buffer first means every failing path returns an empty, terminated string.
    if (text != nullptr && size > 0) {
        std::fill_n(text, size, u'\0');
    }
    const AdaptorEvent ev(controllerNo, event);
    if (!ev || !ev.orderPart()) {
        return false;
    }
    _Competition::CriticalSection lock(ev.competition);
    if (!ev.inOrder(position)) {
        return false;
    }
    const int skater = ev.skaterAt(position);
    if (ev.skaterValid(skater) && text != nullptr && size > 0) {
        const char16_t* info = ev.competitor(skater).SkaterInfo;
        size_t length = 0;
        // The length stops at the first zero or at SKATER_INFO_LEN, since the field may fill its
        // array without a terminator. The copy leaves room for one, so size 4 copies at most 3
        // units.
        while (length < SKATER_INFO_LEN && info[length] != u'\0') {
            ++length;
        }
        std::copy_n(info, std::min(length, static_cast<size_t>(size - 1)), text);
    }
    return true;
}

bool AdaptorScorvaneExt::checkEvent(int, int) {
    return false;
}

// A function-local static: created on the first call and shared by every caller afterwards.
AdaptorScorvaneExt* getAdaptorScorvaneExt() {
    static AdaptorScorvaneExt adaptor;
    return &adaptor;
}

// Hands out the same adaptor through its interface.
ICompetitionData* getCompetitionData() {
    return getAdaptorScorvaneExt();
}
