#pragma once
// The competition data that the remote controller's protocol answers from: every request of a judging
// server is answered through the program-wide event map and the loaded competitions, and received
// marks are stored, saved and recomputed under the competition's lock.
//
// An event is *bound* for a request when it is bound to a loaded competition and to the requesting
// controller; an unbound event answers from its record alone, with placeholders. The adaptor keeps
// nothing of its own between calls.
#include <functional>

#include "link/competitiondata.h"

class AdaptorScorvaneExt : public ICompetitionData {
  public:
    // The name getSkater gives for an event that is not bound.
    static constexpr const char* kPlaceholderSkater = "Remote Skater";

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
    // Store, save and recompute; false (nothing accepted) when the marks do not fit the event, when
    // the competition refuses them or when its file cannot be saved.
    bool putMarksA(int controllerNo, int event, int item, int position, const sRemoteMarkLine& marks,
                   int* unused, int* place, _Competition** competition, int* skater) override;
    bool putMarksB(int controllerNo, int event, int item, int position, const sRemoteMarkLine& marks,
                   int* unused, int* place, _Competition** competition, int* skater) override;
    bool getSkaterInfo(int controllerNo, int event, int position, char16_t* text, int size) override;
    bool checkEvent(int controllerNo, int event) override;
};

// The program-wide adaptor.
AdaptorScorvaneExt* getAdaptorScorvaneExt();
// What the remote controller talks to: the program-wide adaptor.
ICompetitionData* getCompetitionData();

// The skating-order register from the part (1..3) of the competition, and the current-skater register
// from the skater at a position of it (which also queues a current-skater notification).
void fillSkatingOrderRegister(_Competition* competition, int part);
void fillSkaterRegister(_Competition* competition, int part, int position);

// For tests: runs on the worker after a set of marks is stored and the competition's lock left, just
// before the set's time-log line is written. Answers the hook before; an empty one runs nothing.
std::function<void()> SetMarksLogHookForTesting(std::function<void()> hook);
