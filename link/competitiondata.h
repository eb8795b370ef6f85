#pragma once
// The seam between the remote controller's line protocol and the competition data: every request of
// a remote judging server becomes calls of this interface, and every reply is built from what they
// hand back. Texts are Windows-1252 bytes, as the competitions hold them, except the skater
// information, which is UTF-16. Outputs are pointers; a null pointer means the output is not wanted.
// Two controllers' workers may call an implementation at the same time.

#include <string>

class _Competition;

// The marks of one judge panel, in tenths of a point (5.5 is 55), in judge order. The count is the
// number of marks the command carried and may exceed the nine values that fit.
struct sRemoteMarkLine {
    static constexpr int kMaxMarks = 9;
    int count = 0;
    int marks[kMaxMarks] = {};
};

class ICompetitionData {
  public:
    // The first argument of every operation is the controller number (1 or 2), the second the
    // event number (1-based position in the event mapping). The result says whether the operation
    // could answer.
    virtual bool getNumberOfEvents(int controllerNo, int* count) = 0;
    virtual bool getChampionshipItem(int controllerNo, int event, std::string* text) = 0;
    virtual bool getEvent(int controllerNo, int event, std::string* name, int* skaters, int* items,
                          int* marks, int* judges, bool* supportsOrderAndMarkInput, bool* supportsResult,
                          std::string* typeCode) = 0;
    virtual bool getItem(int controllerNo, int event, int item, std::string* name, int* startPosition,
                         bool* rulesFlag) = 0;
    virtual bool getJury(int controllerNo, int event, int* judges, std::string* refereeName,
                         std::string* refereeNation, std::string* assistantName,
                         std::string* assistantNation) = 0;
    virtual bool getJudge(int controllerNo, int event, int judge, std::string* name, std::string* nation) = 0;
    virtual bool getSkater(int controllerNo, int event, int position, std::string* name, std::string* nation,
                           std::string* association, bool* hasSkaterInfo, bool* calledBack) = 0;
    virtual bool getOrderCount(int controllerNo, int event, int* count) = 0;
    virtual bool getOrderItem(int controllerNo, int event, int position, std::string* name,
                              std::string* nation, std::string* association) = 0;
    virtual bool getResultCount(int controllerNo, int event, int* count) = 0;
    virtual bool getResultName(int controllerNo, int event, int* count, std::string* title) = 0;
    virtual bool getResultItem(int controllerNo, int event, int row, int* place, std::string* name,
                               std::string* nation, std::string* association, std::string* text) = 0;
    // Store received marks; true when they were valid and stored. The competition and skater outputs
    // name whose marks changed, the place is echoed to the server.
    virtual bool putMarksA(int controllerNo, int event, int item, int position, const sRemoteMarkLine& marks,
                           int* unused, int* place, _Competition** competition, int* skater) = 0;
    virtual bool putMarksB(int controllerNo, int event, int item, int position, const sRemoteMarkLine& marks,
                           int* unused, int* place, _Competition** competition, int* skater) = 0;
    // Fills `text` with a zero-terminated UTF-16 text of at most `size` units, terminator included.
    virtual bool getSkaterInfo(int controllerNo, int event, int position, char16_t* text, int size) = 0;
    virtual bool checkEvent(int controllerNo, int event) = 0;

  protected:
    // Implementations are not deleted through the interface.
    ~ICompetitionData() = default;
};
