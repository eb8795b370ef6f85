#pragma once
// Competition data for the protocol's tests and fuzz target: a fixed set of events held in plain
// structs, every call recorded. It also counts calls whose event, position or item lies outside
// what the protocol may hand on, which must never happen.
#include <mutex>
#include <string>
#include <vector>

#include "link/competitiondata.h"

struct FakeSkater {
    std::string name, nation, association;
    bool hasInfo = false;
    bool calledBack = false;
    std::u16string info;
};

struct FakeJudge {
    std::string name, nation;
};

struct FakeItem {
    std::string name;
    int start = 1;
};

struct FakeResultRow {
    int place = 0;
    std::string name, nation, association;
};

struct FakeEvent {
    std::string championshipItem, name, type;
    int marks = 2;
    bool supportsOrderAndMarks = true;
    bool supportsResult = true;
    bool rulesFlag = true;  // handed back by getItem: false under international rules
    std::vector<FakeItem> items;
    std::vector<FakeJudge> judges;
    std::string referee, assistant;
    std::vector<FakeSkater> order;
    std::string resultTitle;
    std::vector<FakeResultRow> results;
};

struct StoredMarks {
    bool aMarks = false;
    int controllerNo = 0, event = 0, item = 0, position = 0;
    sRemoteMarkLine marks;
};

class FakeCompetitionData : public ICompetitionData {
  public:
    // Three events: 1 a long programme with three skaters, three judges and texts that need the
    // options (Windows-1252 umlauts, commas and semicolons); 2 three compulsory figures under
    // international rules (the third one's name needs the options too) with two skaters, five judges
    // and no result; 3 a combined event with nothing in it.
    static std::vector<FakeEvent> sampleEvents();

    FakeCompetitionData() : events(sampleEvents()) {}

    std::vector<FakeEvent> events;
    int placeForMarks = 2;  // the place putMarks hands back

    // What the fake stands for as the competition whose marks were stored; never dereferenced.
    static _Competition* competitionToken();

    std::vector<StoredMarks> stored() const;
    int outOfRangeCalls() const;
    void throwOnNextCall() { throwNext_ = true; }

    bool getNumberOfEvents(int controllerNo, int* count) override;
    bool getChampionshipItem(int controllerNo, int event, std::string* text) override;
    bool getEvent(int controllerNo, int event, std::string* name, int* skaters, int* items, int* marks,
                  int* judges, bool* supportsOrderAndMarkInput, bool* supportsResult,
                  std::string* typeCode) override;
    bool getItem(int controllerNo, int event, int item, std::string* name, int* startPosition,
                 bool* rulesFlag) override;
    bool getJury(int controllerNo, int event, int* judges, std::string* refereeName,
                 std::string* refereeNation, std::string* assistantName,
                 std::string* assistantNation) override;
    bool getJudge(int controllerNo, int event, int judge, std::string* name, std::string* nation) override;
    bool getSkater(int controllerNo, int event, int position, std::string* name, std::string* nation,
                   std::string* association, bool* hasSkaterInfo, bool* calledBack) override;
    bool getOrderCount(int controllerNo, int event, int* count) override;
    bool getOrderItem(int controllerNo, int event, int position, std::string* name, std::string* nation,
                      std::string* association) override;
    bool getResultCount(int controllerNo, int event, int* count) override;
    bool getResultName(int controllerNo, int event, int* count, std::string* title) override;
    bool getResultItem(int controllerNo, int event, int row, int* place, std::string* name,
                       std::string* nation, std::string* association, std::string* text) override;
    bool putMarksA(int controllerNo, int event, int item, int position, const sRemoteMarkLine& marks,
                   int* unused, int* place, _Competition** competition, int* skater) override;
    bool putMarksB(int controllerNo, int event, int item, int position, const sRemoteMarkLine& marks,
                   int* unused, int* place, _Competition** competition, int* skater) override;
    bool getSkaterInfo(int controllerNo, int event, int position, char16_t* text, int size) override;
    bool checkEvent(int controllerNo, int event) override;

  private:
    // Records the call and answers the event, or nullptr when the number names none.
    const FakeEvent* enter(int controllerNo, int event);
    void checkRange(bool inRange);
    bool putMarks(bool aMarks, int controllerNo, int event, int item, int position,
                  const sRemoteMarkLine& marks, int* place, _Competition** competition, int* skater);

    mutable std::mutex mutex_;
    std::vector<StoredMarks> stored_;
    int outOfRange_ = 0;
    bool throwNext_ = false;
};
