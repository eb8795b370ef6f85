// The championship adaptor's marks road and the two registers it fills on request.
//
// Marks are stored, saved and recomputed under the competition's lock, which is left however the
// road ends, in one SaveScope: the file takes the marks and the results they change together or not at
// all. Anything the competition refuses (an exception) or a file that cannot be saved makes the slot
// answer false, so that the server hears REJECT and the worker goes on, with the competition in memory
// and on disk as it was before the command. The time-log line of stored marks is taken in that same hold
// of the lock, so that it names what the file holds, and written once the lock is left.
#include <algorithm>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/model/adaptor.h"
#include "link/model/adaptorevent.h"
#include "model/competition/competition.h"
#include "model/draw/orderutil.h"
#include "model/file/driver.h"
#include "model/records/headerfacts.h"
#include "model/registers/registers.h"
#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"

namespace {

std::mutex marksLogHookMutex;
std::function<void()> marksLogHook;

// Writes the line of marks just stored, the competition's lock left; a test's hook runs first.
void writeMarksLog(const TimeLogEntry& line) {
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> guard(marksLogHookMutex);
        hook = marksLogHook;
    }
    if (hook) {
        hook();
    }
    line.write();
}

// The skater whose marks arrive for a position of a bound event's part, when every check passes. Asked
// inside the SaveScope that stores the marks: a page changing the skating order or deleting a competitor
// cannot come between, so the marks reach the skater who stands at the position when they are stored.
bool marksTarget(const AdaptorEvent& ev, int position, int* skater) {
    if (ev.orderCount() <= 0 || position < 1 || position > TMaxTene) {
        return false;
    }
    *skater = ev.skaterAt(position);
    return ev.skaterValid(*skater);
}

// The status of the scope's saves, traced when they did not reach the file.
bool saved(const char* slot, int status) {
    if (status != ROLDRV_OK) {
        DebugPrintf("AdaptorScorvaneExt::%s: the competition file was not saved [rc=%d]\n", slot, status);
        return false;
    }
    return true;
}

// Compulsory marks of item `item` for the skater at position: stored, summed, saved, recomputed; the
// place in result 1 once the last item is in, except for the dance kinds whose short part follows the
// compulsory dances.
bool storeCompulsoryMarks(const AdaptorEvent& ev, int position, int item, const sRemoteMarkLine& marks,
                          int* skaterOut, int* place) {
    _Competition* comp = ev.competition;
    int place1 = 0;
    int skater = 0;
    TimeLogEntry line;
    {
        _Competition::SaveScope scope(comp);
        if (!marksTarget(ev, position, &skater)) {
            return false;
        }
        const int figures = ev.kda->CompulsoryCount;
        if (item < 1 || item > figures || marks.count != ev.judgeCount()) {
            return false;
        }
        comp->setFigureMarks(skater, item, marks.count, marks.marks);
        comp->saveCompulsoryMarks(skater);
        comp->calcCompulsoryResults(skater, &place1);
        if (!saved("putMarksA", scope.commit())) {
            return false;
        }
        line = comp->compulsoryMarksLogEntry(skater, item);
        const bool danceBeforeShort =
            skatesShortInCompulsoryOrder(ev.kda->Wettbewerb) && ev.kda->PartFlags[PART_SHORT] != 0;
        if (item != figures || danceBeforeShort) {
            place1 = 0;
        }
    }
    getQueueDataInterface()->pushIndividualResult();
    writeMarksLog(line);
    *skaterOut = skater;
    *place = place1;
    return true;
}

// A marks of the short or long part: stored and saved at once, so that an accepted set is never lost;
// nothing is recomputed or published before the B marks come.
bool storeMarksA(const AdaptorEvent& ev, int position, const sRemoteMarkLine& marks, int* skaterOut) {
    _Competition* comp = ev.competition;
    const bool shortPart = ev.segment() == PART_SHORT;
    int skater = 0;
    TimeLogEntry line;
    {
        _Competition::SaveScope scope(comp);
        if (!marksTarget(ev, position, &skater)) {
            return false;
        }
        if (marks.count != ev.judgeCount()) {
            return false;
        }
        if (shortPart) {
            comp->setShortMarksA(skater, marks.count, marks.marks);
        } else {
            comp->setLongMarksA(skater, marks.count, marks.marks);
        }
        comp->save();
        if (!saved("putMarksA", scope.commit())) {
            return false;
        }
        line = shortPart ? comp->shortMarksLogEntry(skater) : comp->longMarksLogEntry(skater);
    }
    writeMarksLog(line);
    *skaterOut = skater;
    return true;
}

bool storeMarksB(const AdaptorEvent& ev, int position, const sRemoteMarkLine& marks, int* skaterOut,
                 int* place) {
    _Competition* comp = ev.competition;
    const bool shortPart = ev.segment() == PART_SHORT;
    int partPlace = 0;
    int combinedPlace = 0;
    int skater = 0;
    TimeLogEntry line;
    {
        _Competition::SaveScope scope(comp);
        if (!marksTarget(ev, position, &skater)) {
            return false;
        }
        if (marks.count != ev.judgeCount()) {
            return false;
        }
        const bool danceWithCompulsory =
            isDanceCompetition(ev.kda) && ev.kda->PartFlags[PART_COMPULSORY] != 0;
        if (shortPart) {
            comp->setShortMarksB(skater, marks.count, marks.marks);
            comp->saveShortMarks(skater);
            comp->calcShortResults(skater, &partPlace, &combinedPlace);
        } else {
            comp->setLongMarksB(skater, marks.count, marks.marks);
            comp->saveLongMarks(skater);
            comp->calcLongResults(skater, &partPlace, &combinedPlace);
        }
        if (!saved("putMarksB", scope.commit())) {
            return false;
        }
        *place = danceWithCompulsory ? combinedPlace : partPlace;
        line = shortPart ? comp->shortMarksLogEntry(skater) : comp->longMarksLogEntry(skater);
    }
    getQueueDataInterface()->pushIndividualResult();
    writeMarksLog(line);
    *skaterOut = skater;
    return true;
}

bool putMarks(bool aMarks, int controllerNo, int event, int item, int position, const sRemoteMarkLine& marks,
              int* place, _Competition** competition, int* skater) {
    if (competition != nullptr) {
        *competition = nullptr;
    }
    if (skater != nullptr) {
        *skater = 0;
    }
    const char* slot = aMarks ? "putMarksA" : "putMarksB";
    try {
        const AdaptorEvent ev(controllerNo, event);
        if (!ev || !ev.orderPart()) {
            return false;
        }
        int target = 0;
        int stored = 0;
        bool accepted = false;
        if (ev.segment() == PART_COMPULSORY) {
            accepted = aMarks && storeCompulsoryMarks(ev, position, item, marks, &target, &stored);
        } else if (item == 1) {
            accepted = aMarks ? storeMarksA(ev, position, marks, &target)
                              : storeMarksB(ev, position, marks, &target, &stored);
        }
        if (!accepted) {
            return false;
        }
        if (place != nullptr) {
            *place = stored;
        }
        if (competition != nullptr) {
            *competition = ev.competition;
        }
        if (skater != nullptr) {
            *skater = target;
        }
        return true;
    } catch (const std::exception& e) {
        DebugPrintf("AdaptorScorvaneExt::%s: %s\n", slot, e.what());
        return false;
    }
}

}  // namespace

std::function<void()> SetMarksLogHookForTesting(std::function<void()> hook) {
    std::lock_guard<std::mutex> guard(marksLogHookMutex);
    return std::exchange(marksLogHook, std::move(hook));
}

bool AdaptorScorvaneExt::putMarksA(int controllerNo, int event, int item, int position,
                                   const sRemoteMarkLine& marks, int*, int* place, _Competition** competition,
                                   int* skater) {
    return putMarks(true, controllerNo, event, item, position, marks, place, competition, skater);
}

bool AdaptorScorvaneExt::putMarksB(int controllerNo, int event, int item, int position,
                                   const sRemoteMarkLine& marks, int*, int* place, _Competition** competition,
                                   int* skater) {
    return putMarks(false, controllerNo, event, item, position, marks, place, competition, skater);
}

// ---- Registers ------------------------------------------------------------------------------------------

void fillSkatingOrderRegister(_Competition* competition, int part) {
    const std::optional<Segment> segment = segmentOfNumber(part);
    if (competition == nullptr || !segment) {
        return;
    }
    struct Row {
        int skater;
        std::string name;
        std::string nation;
    };
    _Competition::CriticalSection lock(competition);
    tsKda* kda = nullptr;
    tsTeilnehmer* competitors = nullptr;
    competitionRecords(competition, &kda, &competitors);
    const int count = CountSkatersInOrder(kda, *segment);
    if (count <= 0) {
        return;
    }
    const int competitorCount = boundedCompetitorCount(kda);
    const bool single = isSingleSkaterCompetition(kda);
    std::vector<Row> rows;
    for (int position = 1; position <= count; ++position) {
        const int skater = kda->SkatingOrder[*segment][position - 1];
        const bool valid = skater >= 1 && skater <= competitorCount;
        const tsTeilnehmer* tn = valid ? &competitors[skater - 1] : nullptr;
        const std::string name = valid ? competitorName(*tn) : "";
        std::string display = single ? name : name + " / " + (valid ? partnerName(*tn) : "");
        if (valid && tn->CalledBack[*segment] != 0) {
            display = "+++ " + display + " +++";
        }
        rows.push_back({skater, display.substr(0, 127), valid ? readField(tn->Nations[0]) : ""});
    }
    RegistersLock registers;
    RegisterSkatingOrder* order = getRegisterSkatingOrder();
    order->clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        order->add(rows[i].skater, rows[i].name.c_str(), rows[i].nation.c_str(), static_cast<int>(i) + 1);
    }
}

void fillSkaterRegister(_Competition* competition, int part, int position) {
    if (competition == nullptr || !segmentOfNumber(part)) {
        return;
    }
    {
        _Competition::CriticalSection lock(competition);
        tsKda* kda = nullptr;
        tsTeilnehmer* competitors = nullptr;
        competitionRecords(competition, &kda, &competitors);
        const int skater = skaterInOrder(kda, part, position);
        if (skater < 1 || skater > boundedCompetitorCount(kda)) {
            return;
        }
        const tsTeilnehmer& tn = competitors[skater - 1];
        const std::string display = displayName(kda, tn, true).substr(0, 127);
        char eventId[REGISTER_EVENT_ID_SIZE] = {};
        competition->getEventId(eventId, sizeof eventId, part);
        RegistersLock registers;
        RegisterSkater* current = getRegisterSkater();
        current->clear();
        current->setSkater(skater, display.c_str(), readField(tn.Nations[0]).c_str(), position);
        current->setEventId(eventId);
    }
    getQueueDataInterface()->pushCurrentSkater();
}
