/*
 * Serves scripted competition data to tests through the same calls the program makes. sampleEvents
 * builds three fixed events, and each getter reaches its event through enter, which honours a
 * one-shot throw switch, counts calls with out-of-range arguments and gives the event or null.
 * Getters fill only the output pointers that are not null and return false for an unknown event or
 * index. putMarksA and putMarksB store accepted mark lines under the mutex, and stored and
 * outOfRangeCalls let a test read that state from another thread.
 */
#include "link/tests/fakecompetitiondata.h"

#include <algorithm>
#include <stdexcept>

// Event 1 puts commas, semicolons and non-ASCII bytes into its names, has a judge with an empty
// name and a tie at place 2 in its results; event 2 has five judges, three items, one mark and
// result and rules turned off; event 3 has only names, no mark count and order and mark input
// turned off.
std::vector<FakeEvent> FakeCompetitionData::sampleEvents() {
    std::vector<FakeEvent> events;
    FakeEvent longProgram;
    longProgram.championshipItem = "Damen, K\xFCr";
    longProgram.name = "Damen; K\xFCr";
    longProgram.type = "SINGLES_LONG";
    longProgram.items = {{"Long, Program", 1}};
    longProgram.judges = {{"Anna Berg", "GER"}, {"Zo\xEB Li", "CHN"}, {"", "F\xC4R"}};
    longProgram.referee = "Ref R\xF6hl";
    longProgram.assistant = "Asst Mo";
    // The first skater's info text holds a CRLF and ends in a character outside the BMP, which
    // takes two char16_t units, so its length in units is one more than in characters.
    longProgram.order = {{"M\xFCller, Eva", "GER", "BAY", true, false, u"Line 1\r\nA,B;C \U0001F600"},
                         {"Rossi", "ITA", "", false, true, u""},
                         {"Ng", "CAN", "ONT", false, false, u""}};
    longProgram.resultTitle = "K\xFCr, Damen";
    longProgram.results = {
        {1, "Ng", "CAN", "ONT"}, {2, "M\xFCller, Eva", "GER", "BAY"}, {2, "Rossi", "ITA", ""}};
    events.push_back(longProgram);

    FakeEvent figures;
    figures.championshipItem = "Figures";
    figures.name = "Figures";
    figures.type = "FIGURES";
    figures.marks = 1;
    figures.supportsResult = false;
    figures.rulesFlag = false;
    figures.items = {{"Circle", 1}, {"Eight", 2}, {"Loop; \xC4", 3}};
    figures.judges = {{"A", "AUT"}, {"B", "BEL"}, {"C", "CZE"}, {"D", "DEN"}, {"E", "ESP"}};
    figures.order = {{"Kim", "KOR", "", false, false, u""}, {"Lee", "KOR", "SEO", false, false, u""}};
    events.push_back(figures);

    FakeEvent combined;
    combined.championshipItem = "Combined";
    combined.name = "Combined";
    combined.marks = 0;
    combined.supportsOrderAndMarks = false;
    events.push_back(combined);
    return events;
}

// The address of a static byte, used as an opaque _Competition pointer: the same non-null value on
// every call, fit only for comparing, since no _Competition lives there.
_Competition* FakeCompetitionData::competitionToken() {
    static char token;
    return reinterpret_cast<_Competition*>(&token);
}

// Copies under the lock, so a test gets a consistent snapshot while another thread may still be
// storing marks.
std::vector<StoredMarks> FakeCompetitionData::stored() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return stored_;
}

int FakeCompetitionData::outOfRangeCalls() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return outOfRange_;
}

// Counts a violated range without failing the call, so a test can assert afterwards that the
// caller kept every argument in range.
void FakeCompetitionData::checkRange(bool inRange) {
    if (!inRange) {
        std::lock_guard<std::mutex> guard(mutex_);
        ++outOfRange_;
    }
}

// The throw switch is checked and cleared under the lock, so only the next call throws. The lock
// is released before checkRange, which takes the non-recursive mutex again. Events count from 1:
// with three events, 0 and 4 give null and are counted; a controller number other than 1 or 2 is
// counted but still served.
const FakeEvent* FakeCompetitionData::enter(int controllerNo, int event) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (throwNext_) {
            throwNext_ = false;
            throw std::runtime_error("competition data failed");
        }
    }
    const bool known = event >= 1 && event <= static_cast<int>(events.size());
    checkRange(known && (controllerNo == 1 || controllerNo == 2));
    return known ? &events[event - 1] : nullptr;
}

// Skips enter, so neither the throw switch nor the range counter is touched, and always succeeds
// whatever the controller.
bool FakeCompetitionData::getNumberOfEvents(int, int* count) {
    if (count != nullptr) {
        *count = static_cast<int>(events.size());
    }
    return true;
}

bool FakeCompetitionData::getChampionshipItem(int controllerNo, int event, std::string* text) {
    const FakeEvent* e = enter(controllerNo, event);
    if (e == nullptr) {
        return false;
    }
    if (text != nullptr) {
        *text = e->championshipItem;
    }
    return true;
}

bool FakeCompetitionData::getEvent(int controllerNo, int event, std::string* name, int* skaters, int* items,
                                   int* marks, int* judges, bool* supportsOrderAndMarkInput,
                                   bool* supportsResult, std::string* typeCode) {
    const FakeEvent* e = enter(controllerNo, event);
    if (e == nullptr) {
        return false;
    }
    if (name != nullptr)
        *name = e->name;
    if (skaters != nullptr)
        *skaters = static_cast<int>(e->order.size());
    if (items != nullptr)
        *items = static_cast<int>(e->items.size());
    if (marks != nullptr)
        *marks = e->marks;
    if (judges != nullptr)
        *judges = static_cast<int>(e->judges.size());
    if (supportsOrderAndMarkInput != nullptr)
        *supportsOrderAndMarkInput = e->supportsOrderAndMarks;
    if (supportsResult != nullptr)
        *supportsResult = e->supportsResult;
    if (typeCode != nullptr)
        *typeCode = e->type;
    return true;
}

// Items count from 1; an item outside the event's list fails without being counted.
bool FakeCompetitionData::getItem(int controllerNo, int event, int item, std::string* name,
                                  int* startPosition, bool* rulesFlag) {
    const FakeEvent* e = enter(controllerNo, event);
    if (e == nullptr || item < 1 || item > static_cast<int>(e->items.size())) {
        return false;
    }
    if (name != nullptr)
        *name = e->items[item - 1].name;
    if (startPosition != nullptr)
        *startPosition = e->items[item - 1].start;
    if (rulesFlag != nullptr)
        *rulesFlag = e->rulesFlag;
    return true;
}

bool FakeCompetitionData::getJury(int controllerNo, int event, int* judges, std::string* refereeName,
                                  std::string* refereeNation, std::string* assistantName,
                                  std::string* assistantNation) {
    const FakeEvent* e = enter(controllerNo, event);
    if (e == nullptr) {
        return false;
    }
    if (judges != nullptr)
        *judges = static_cast<int>(e->judges.size());
    if (refereeName != nullptr)
        *refereeName = e->referee;
    if (refereeNation != nullptr)
        *refereeNation = "REF";
    if (assistantName != nullptr)
        *assistantName = e->assistant;
    if (assistantNation != nullptr)
        *assistantNation = "ASS";
    return true;
}

bool FakeCompetitionData::getJudge(int controllerNo, int event, int judge, std::string* name,
                                   std::string* nation) {
    const FakeEvent* e = enter(controllerNo, event);
    if (e == nullptr || judge < 1 || judge > static_cast<int>(e->judges.size())) {
        return false;
    }
    if (name != nullptr)
        *name = e->judges[judge - 1].name;
    if (nation != nullptr)
        *nation = e->judges[judge - 1].nation;
    return true;
}

// The position is counted against the fixed range 1 to 96 before it is compared with the event's
// order, so position 50 in a three-skater event fails uncounted, while 97 fails and is counted.
bool FakeCompetitionData::getSkater(int controllerNo, int event, int position, std::string* name,
                                    std::string* nation, std::string* association, bool* hasSkaterInfo,
                                    bool* calledBack) {
    const FakeEvent* e = enter(controllerNo, event);
    checkRange(position >= 1 && position <= 96);
    if (e == nullptr || position < 1 || position > static_cast<int>(e->order.size())) {
        return false;
    }
    const FakeSkater& s = e->order[position - 1];
    if (name != nullptr)
        *name = s.name;
    if (nation != nullptr)
        *nation = s.nation;
    if (association != nullptr)
        *association = s.association;
    if (hasSkaterInfo != nullptr)
        *hasSkaterInfo = s.hasInfo;
    if (calledBack != nullptr)
        *calledBack = s.calledBack;
    return true;
}

bool FakeCompetitionData::getOrderCount(int controllerNo, int event, int* count) {
    const FakeEvent* e = enter(controllerNo, event);
    if (e == nullptr) {
        return false;
    }
    if (count != nullptr)
        *count = static_cast<int>(e->order.size());
    return true;
}

// Shares getSkater's range counting; only the info flags are left out.
bool FakeCompetitionData::getOrderItem(int controllerNo, int event, int position, std::string* name,
                                       std::string* nation, std::string* association) {
    return getSkater(controllerNo, event, position, name, nation, association, nullptr, nullptr);
}

bool FakeCompetitionData::getResultCount(int controllerNo, int event, int* count) {
    const FakeEvent* e = enter(controllerNo, event);
    if (e == nullptr) {
        return false;
    }
    if (count != nullptr)
        *count = static_cast<int>(e->results.size());
    return true;
}

// Indexes events directly only after getResultCount has accepted the event, which bounds event -
// 1; when it fails, count and title are left untouched.
bool FakeCompetitionData::getResultName(int controllerNo, int event, int* count, std::string* title) {
    if (!getResultCount(controllerNo, event, count)) {
        return false;
    }
    if (title != nullptr)
        *title = events[event - 1].resultTitle;
    return true;
}

bool FakeCompetitionData::getResultItem(int controllerNo, int event, int row, int* place, std::string* name,
                                        std::string* nation, std::string* association, std::string* text) {
    const FakeEvent* e = enter(controllerNo, event);
    if (e == nullptr || row < 1 || row > static_cast<int>(e->results.size())) {
        return false;
    }
    const FakeResultRow& r = e->results[row - 1];
    if (place != nullptr)
        *place = r.place;
    if (name != nullptr)
        *name = r.name;
    if (nation != nullptr)
        *nation = r.nation;
    if (association != nullptr)
        *association = r.association;
    // The result text is emptied on every success and never filled.
    if (text != nullptr)
        text->clear();
    return true;
}

// Every range is counted before any is acted on: position 1 to 96, item 1 to 4, count 0 to
// kMaxMarks and each mark 0 to 100, with the loop capped at kMaxMarks so that a bad count never
// reads beyond marks. The call succeeds only when count equals the event's number of judges, so
// event 1 takes 3 marks and event 2 takes 5. Unlike the getters, it writes place, competition and
// skater without a null check; skater is position + 100, so position 2 gives 102.
bool FakeCompetitionData::putMarks(bool aMarks, int controllerNo, int event, int item, int position,
                                   const sRemoteMarkLine& marks, int* place, _Competition** competition,
                                   int* skater) {
    const FakeEvent* e = enter(controllerNo, event);
    checkRange(position >= 1 && position <= 96 && item >= 1 && item <= 4);
    checkRange(marks.count >= 0 && marks.count <= sRemoteMarkLine::kMaxMarks);
    for (int i = 0; i < marks.count && i < sRemoteMarkLine::kMaxMarks; ++i) {
        checkRange(marks.marks[i] >= 0 && marks.marks[i] <= 100);
    }
    if (e == nullptr || position < 1 || item < 1 || position > static_cast<int>(e->order.size()) ||
        marks.count != static_cast<int>(e->judges.size()) || item > static_cast<int>(e->items.size())) {
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // Only accepted lines are stored, in the order of the calls, with the A or B flag and the
        // mark line.
        stored_.push_back({aMarks, controllerNo, event, item, position, marks});
    }
    *place = placeForMarks;
    *competition = competitionToken();
    *skater = position + 100;
    return true;
}

// The int* before place is ignored, as it is in putMarksB.
bool FakeCompetitionData::putMarksA(int controllerNo, int event, int item, int position,
                                    const sRemoteMarkLine& marks, int*, int* place,
                                    _Competition** competition, int* skater) {
    return putMarks(true, controllerNo, event, item, position, marks, place, competition, skater);
}

bool FakeCompetitionData::putMarksB(int controllerNo, int event, int item, int position,
                                    const sRemoteMarkLine& marks, int*, int* place,
                                    _Competition** competition, int* skater) {
    return putMarks(false, controllerNo, event, item, position, marks, place, competition, skater);
}

bool FakeCompetitionData::getSkaterInfo(int controllerNo, int event, int position, char16_t* text, int size) {
    const FakeEvent* e = enter(controllerNo, event);
    checkRange(position >= 1 && position <= 96);
    if (e == nullptr || position < 1 || position > static_cast<int>(e->order.size()) || size < 1) {
        return false;
    }
    const std::u16string& info = e->order[position - 1].info;
    const size_t n = std::min(info.size(), static_cast<size_t>(size - 1));
    info.copy(text, n);
    text[n] = 0;
    return true;
}

// Runs enter only for the throw switch and the range counting, and returns false for every event.
bool FakeCompetitionData::checkEvent(int controllerNo, int event) {
    enter(controllerNo, event);
    return false;
}
