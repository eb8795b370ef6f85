#pragma once
// What every slot of the championship adaptor starts from: the event's record, taken from the
// program-wide map, and, when the event is bound to the requesting controller, its competition with
// header and competitors.
#include <memory>
#include <optional>
#include <string>

#include "link/model/eventrec.h"
#include "model/records/resulttype.h"
#include "model/records/types.h"

class _Competition;

struct AdaptorEvent {
    std::shared_ptr<cEventRec> rec;  // null: no such event
    _Competition* competition = nullptr;
    tsKda* kda = nullptr;
    tsTeilnehmer* competitors = nullptr;

    // Looks event n up for the controller.
    AdaptorEvent(int controllerNo, int event);

    explicit operator bool() const { return rec != nullptr; }
    bool bound() const { return competition != nullptr; }

    // The record's fields, held to their ranges.
    int part() const;  // index-event
    // The event's part number names the result the event shows as well: result types 1..6.
    std::optional<ResultType> partResultType() const { return totalledResultTypeOfNumber(part()); }
    std::optional<ResultType> resultType() const;  // index-result; nothing for 0
    // The segment of an event of part 1..3 of the bound competition; nothing otherwise.
    std::optional<Segment> segment() const { return bound() ? segmentOfNumber(part()) : std::nullopt; }
    bool orderPart() const { return segment().has_value(); }
    // The number of skaters in the segment's order (0 for any other event).
    int orderCount() const;
    // The competitor number at position p (1..96) of the part's order, 0 outside it.
    int skaterAt(int position) const;
    // True for a position among the first orderCount() places of the order.
    bool inOrder(int position) const;
    bool skaterValid(int skater) const;
    int competitorCount() const;
    int judgeCount() const;
    const tsTeilnehmer& competitor(int skater) const { return competitors[skater - 1]; }
    bool singleSkater() const;
};

// A competition's header and competitors.
void competitionRecords(_Competition* competition, tsKda** kda, tsTeilnehmer** competitors);
// The competitor at position p (1..count) of part 1..3's order, 0 for any other position or part.
int skaterInOrder(const tsKda* kda, int part, int position);

// Texts of a competitor (Windows-1252, as the records hold them).
std::string competitorName(const tsTeilnehmer& tn);
std::string partnerName(const tsTeilnehmer& tn);
// The name alone for single-skater kinds, else "%s / %s"; with partnerOnlyWhenPresent an empty
// partner leaves the name alone.
std::string displayName(const tsKda* kda, const tsTeilnehmer& tn, bool partnerOnlyWhenPresent);
