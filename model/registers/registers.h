#pragma once
// The program-wide registers that scoreboard and timing clients are served from, and the queue of
// notification codes that tells the data-interface server what to push next.
//
// The registers are filled at the moments that matter to a scoreboard: the skating order a remote judging
// server asked for, the skater it called up, the result of the part whose marks were just stored and that
// skater's own line of it. Every writer clears a register and refills it completely in one go, so a
// register always describes one part of one competition. Texts are Windows-1252, zero-terminated, every
// copy bounded by the field width.
//
// Locks: the four registers share one lock. Every method takes it for itself; a writer that clears and
// refills, or a reader that copies several rows, holds a RegistersLock around the whole sequence. It may
// be taken inside a competition's lock, never the other way round. The queue has a lock of its own.
#include <cstddef>
#include <deque>
#include <mutex>

#include "model/records/types.h"

constexpr int REGISTER_ROWS = TMaxTene;
constexpr int REGISTER_JUDGES = _COUNT_MAX_MARK_;
constexpr size_t REGISTER_NAME_SIZE = 128;
constexpr size_t REGISTER_NATION_SIZE = 12;
constexpr size_t REGISTER_TEXT_SIZE = 64;
constexpr size_t REGISTER_EVENT_ID_SIZE = 128;
// A result row keeps at most this many characters of the display name.
constexpr size_t REGISTER_RESULT_NAME_CHARS = 64;

// Holds the registers' shared lock for a whole clear-and-refill or a copy of several rows.
class RegistersLock {
  public:
    RegistersLock();
    RegistersLock(const RegistersLock&) = delete;
    RegistersLock& operator=(const RegistersLock&) = delete;

  private:
    std::lock_guard<std::recursive_mutex> guard_;
};

// The score values of a result row or of the individual result.
struct RegisterScores {
    int place;
    int tenths;  // majority score
    int points;  // thousandths
    int sumA;    // thousandths
    int sumB;    // thousandths
    char text[REGISTER_TEXT_SIZE];
};

// The skating order of one part.
class RegisterSkatingOrder {
  public:
    RegisterSkatingOrder();
    void clear();
    // Ignored when every row is in use.
    void add(int skater, const char* name, const char* nation, int startPosition);
    int getCount() const;
    // Row i (0-based); nothing when i is not below the count. Null outs are skipped.
    void getEntry(int i, int* pSkater, char* pszName, size_t nameSize, char* pszNation, size_t nationSize,
                  int* pStartPosition) const;

  private:
    struct Row {
        int skater;
        char name[REGISTER_NAME_SIZE];
        char nation[REGISTER_NATION_SIZE];
        int startPosition;
    };
    int count_;
    Row rows_[REGISTER_ROWS];
};

// The result of one part.
class RegisterResult {
  public:
    RegisterResult();
    // Rows zeroed, count 0, number of judges 0.
    void clear();
    void setNumberOfJudges(int count);
    int getNumberOfJudges() const;
    // Ignored when every row is in use; the name is cut to REGISTER_RESULT_NAME_CHARS characters.
    void add(int skater, const char* name, const char* nation);
    // Index of the first row in use with that skater number, REGISTER_ROWS when none.
    int findSkater(int skater) const;
    // Both do nothing for a skater without a row.
    void setScores(int skater, int place, int tenths, int points, int sumA, int sumB, const char* text);
    void setPlaces(int skater, const int* pPlaces);  // judges 1..9
    int getCount() const;
    // The getters of row i do nothing when i is not below the count and skip null outs. The judges-valid
    // flag is true for a jury of 3, 5, 7 or 9.
    void getEntry(int i, int* pSkater, char* pszName, size_t nameSize, char* pszNation,
                  size_t nationSize) const;
    void getScores(int i, int* pPlace, int* pTenths, int* pPoints, int* pSumA, int* pSumB, char* pszText,
                   size_t textSize, bool* pJudgesValid) const;
    void getPlaces(int i, int* pPlaces) const;  // nine places

  private:
    struct Row {
        int skater;
        char name[REGISTER_NAME_SIZE];
        char nation[REGISTER_NATION_SIZE];
        RegisterScores scores;
        int places[REGISTER_JUDGES];
    };
    int count_;
    int judges_;
    Row rows_[REGISTER_ROWS];
};

// The individual result of the skater whose marks were stored last.
class RegisterResultSkater {
  public:
    RegisterResultSkater();
    // Everything but the event id zeroed.
    void clear();
    void setNumberOfJudges(int count);
    int getNumberOfJudges() const;
    void setSkater(int skater, const char* name, const char* nation);
    void setScores(int place, int tenths, int points, int sumA, int sumB, const char* text);
    void setPlaces(const int* pPlaces);  // judges 1..9
    void setEventId(const char* pszEventId);
    // Null outs are skipped.
    void getSkater(int* pSkater, char* pszName, size_t nameSize, char* pszNation, size_t nationSize) const;
    void getScores(int* pPlace, int* pTenths, int* pPoints, int* pSumA, int* pSumB, char* pszText,
                   size_t textSize, bool* pJudgesValid) const;
    void getPlaces(int* pPlaces) const;
    void getEventId(char* pszEventId, size_t size) const;

  private:
    int judges_;
    char eventId_[REGISTER_EVENT_ID_SIZE];
    int skater_;
    char name_[REGISTER_NAME_SIZE];
    char nation_[REGISTER_NATION_SIZE];
    RegisterScores scores_;
    int places_[REGISTER_JUDGES];
};

// The skater a remote judging server called up last.
class RegisterSkater {
  public:
    RegisterSkater();
    void clear();
    void setSkater(int skater, const char* name, const char* nation, int startPosition);
    void setEventId(const char* pszEventId);
    void getSkater(int* pSkater, char* pszName, size_t nameSize, char* pszNation, size_t nationSize,
                   int* pStartPosition) const;
    void getEventId(char* pszEventId, size_t size) const;

  private:
    int skater_;
    char name_[REGISTER_NAME_SIZE];
    char nation_[REGISTER_NATION_SIZE];
    int startPosition_;
    char eventId_[REGISTER_EVENT_ID_SIZE];
};

// Notification codes for the data-interface server.
enum NotifyCode {
    NotifyCurrentSkater = 1,     // send RegisterSkater
    NotifyIndividualResult = 2,  // send RegisterResultSkater
};

// First in, first out. With no client connected the codes pile up; beyond kLimit the oldest is dropped
// (and traced), so that a program running for days without a scoreboard does not grow without end.
class _QueueDataInterface {
  public:
    static constexpr size_t kLimit = 10000;

    void pushCurrentSkater();
    void pushIndividualResult();
    bool isEmpty() const;
    // The oldest code, removed; 0 when the queue is empty.
    int pop();
    size_t size() const;

  private:
    void push(int code);

    mutable std::mutex mutex_;
    std::deque<int> codes_;
};

// The single objects, made on first use (thread safe) and living until the program ends.
RegisterSkatingOrder* getRegisterSkatingOrder();
RegisterResult* getRegisterResult();
RegisterResultSkater* getRegisterResultSkater();
RegisterSkater* getRegisterSkater();
_QueueDataInterface* getQueueDataInterface();
