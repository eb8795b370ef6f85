#pragma once
// One loaded competition: its header, its competitor records, its result record and table of
// victories, the table of contents and file information of its file, and the flags that the main
// window and the remote controller need.
//
// The header and the competitor records are handed out by pointer and changed in place by the pages
// and lists; the competition saves its file on request. Guard words around the fields must stay 0;
// every accessor checks them on entry and exit and tells the operator when one was overwritten.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "model/records/kinds.h"
#include "model/records/result.h"
#include "model/records/types.h"

struct tsToc;
class toFileInformation;
class FileReplacement;
class toRolStrStore;

// The fields of one time-log line, taken while the competition's lock is held; written without it (the
// write waits for the log's lock). An entry without a file name writes nothing.
struct TimeLogEntry {
    std::string fileName;
    std::string championship;
    std::string competition;
    std::string part;
    std::string elementNo;
    std::string element;
    std::string competitor;
    int judges = 0;

    // Appends the line through writeTimeLogLine.
    void write() const;
};

class _Competition {
  public:
    static constexpr size_t kNameSize = 1024;  // file name, competition name, time-log file name
    static constexpr int kGuardCount = 19;

    _Competition();
    ~_Competition();
    _Competition(const _Competition&) = delete;
    _Competition& operator=(const _Competition&) = delete;

    // RAII form of enterCriticalSection / leaveCriticalSection: the lock is left however the scope
    // ends.
    class CriticalSection {
      public:
        explicit CriticalSection(_Competition* pComp);
        ~CriticalSection();
        CriticalSection(const CriticalSection&) = delete;
        CriticalSection& operator=(const CriticalSection&) = delete;

      private:
        _Competition* pComp_;
    };

    // Makes every save of the competition's file in its scope part of one replacement of the file,
    // under the competition's lock: commit() puts them on disk together. When a save inside failed,
    // the file cannot be written, or the scope ends without commit(), the file stays exactly as it was,
    // and the header, competitor records, result record, table of victories and table of contents in
    // memory are put back as they were when the scope began. What is registered with afterCommit
    // inside runs only once the file holds it. A scope opened inside another of the same competition
    // joins it: its commit only reports the status so far.
    class SaveScope {
      public:
        explicit SaveScope(_Competition* pComp);
        ~SaveScope();
        SaveScope(const SaveScope&) = delete;
        SaveScope& operator=(const SaveScope&) = delete;

        // The driver's status: ROLDRV_OK when every save inside is on disk.
        int commit();

      private:
        friend class _Competition;
        struct Records;
        void fail(int status);
        void restore();

        _Competition* pComp_;
        CriticalSection lock_;
        SaveScope* outer_;
        std::unique_ptr<FileReplacement> file_;
        std::unique_ptr<Records> before_;
        std::vector<std::function<void()>> afterCommit_;
        int status_ = 0;
        bool done_ = false;
    };

    // Runs what at once, or, inside a SaveScope, once the scope's saves are on disk.
    void afterCommit(std::function<void()> what);

    // A page's write into the records: edit writes them and saves what it wrote, answering the driver's
    // status of that save; all of it runs in one hold of the lock and one SaveScope, as the judging
    // link's marks do. When the save or the scope's commit fails, the records go back to what they were
    // when edit began: since nobody else could write in between, that takes back the edit alone, and
    // marks another writer stored before stay. Answers ROLDRV_OK when the file holds the edit, else the
    // failed status.
    int saveEdit(const std::function<int()>& edit);

    // Shows "Information" boxes for every guard that is not 0; the operation goes on.
    void checkGuard(const char* label) const;

    // ---- Names and records --------------------------------------------------------------------
    // Stores the file name (it must be shorter than kNameSize, else std::invalid_argument) and sets
    // the time-log file name to "roller.tlg" in the same folder when the name holds a folder.
    void setCompFileName(const char* pszCompFileName);
    // Copies the name when it is shorter than size; otherwise throws the character string
    // "_Competition::getCompFileName: ".
    void getCompFileName(char* pszFileName, size_t size) const;
    // UTF-16 form: the buffer (size in bytes) is cleared and receives at most size / 2 - 1
    // characters and a terminator; a null buffer gets nothing.
    void getCompFileName(char16_t* pwszFileName, size_t sizeBytes) const;
    // The same for the competition name; throws "_Competition::getCompName: ".
    void getCompName(char* pszCompName, size_t size) const;
    void getCompName(char16_t* pwszCompName, size_t sizeBytes) const;
    // Copies the time-log file name when it is shorter than size, else leaves the buffer alone.
    void getTimeLogFilename(char* pszFileName, size_t size) const;
    // Stores the name; a name that does not fit clears it (no line is logged rather than one in a
    // wrong file).
    void setTimeLogFilename(const char* szTimeLogFileName);
    void getKDA(tsKda** ppKDA);
    void getCompetitorList(tsTeilnehmer** ppCompetitorList);

    // ---- File ---------------------------------------------------------------------------------
    // Reads the file named by setCompFileName. Returns the driver's status (only traced by callers
    // of old); after a failure the competition refuses to save over its file.
    int load();
    // Writes the header and the competitor records. Returns the driver's status; a competition
    // whose load failed is not written (ROLDRV_BAD_FORMAT) and the operator is told.
    int save();
    // Result record and table of victories of result type 1..8 (each may be null). saveResult returns
    // the driver's status.
    void loadResult(int iResultType, Erg* pResult, Tov* pTov);
    int saveResult(int iResultType, const Erg* pResult, const Tov* pTov);
    // File, load, save and results take the competition's lock: a save gathered by another thread's
    // SaveScope is never seen half done.
    // A failed save's status as every message about it shows it: "3", or "3: Permission denied" with
    // the system's reason when the last failed save of the file ended with this status and had one.
    std::string saveStatusText(int status);

    // ---- Editing state ------------------------------------------------------------------------
    byte queryAllowChange() const;
    void setAllowChange(byte bAllowChange);
    void setCurrentForm(int id) { currentForm_ = id; }
    void getCurrentForm(int* pId) const;
    // Held by the remote controller: set and read from different threads.
    void lock() { locked_ = 1; }
    void unlock() { locked_ = 0; }
    byte isLocked() const { return locked_; }
    void setRemoteSkater(int iSkater);
    bool haveRemoteSkater(int* piSkater) const;
    // The lock around marks storing. Prefer CriticalSection, which cannot leave it taken.
    void enterCriticalSection() { criticalSection_.lock(); }
    void leaveCriticalSection() { criticalSection_.unlock(); }
    // Takes the lock only when that needs no wait; true when taken (leave it with leaveCriticalSection).
    bool tryEnterCriticalSection() { return criticalSection_.try_lock(); }

    // ---- Clearing and deleting ----------------------------------------------------------------
    // For competitor n (1..TMaxTene), or all records when n is 0; any other n does nothing.
    void clearCompulsoryMarks(int n);
    void clearShortMarks(int n);
    void clearLongMarks(int n);
    void clearMarks(int n);
    void clearJury();
    void clearSkatingOrder();
    // Removes competitor n (1..count): the skating orders close up and are renumbered, the later
    // competitors move down one number, the vacated last record is cleared. False for any other n.
    bool deleteCompetitor(int n);

    // ---- Queries ------------------------------------------------------------------------------
    void getSkatingOrderPosition(int iPart, int iSkater, int* piPosition) const;
    bool hasSkatingOrder() const;
    // Throws std::invalid_argument "No valid segment number given" for a segment of 3 or above.
    bool hasSegmentSkatingOrder(int iSegment) const;
    bool hasResultType(int iType) const;
    // "Result - <name>" / "Awards Ceremony - <name>", at most size - 1 characters. The last argument
    // (part number, result type) does not change the title.
    void getResultTitle(char* psz, size_t size, int iPart = 0) const;
    void getCeremonyTitle(char* psz, size_t size, int iResultType = 0) const;
    void getCompetitionId(int* piCompetitionId) const;
    void getEventId(char* pszEventId, size_t size, int iSegment) const;

    // ---- Kind queries (throw std::runtime_error "Competition type is not supported!" for a kind
    // above 8) --------------------------------------------------------------------------------
    bool isInternationalRules() const;
    bool hasSkaterInfo() const;
    bool hasTopTeams() const;
    bool hasCompulsoryFigures() const;
    bool hasFreeSkating() const;

    // ---- Marks storing and recalculation ------------------------------------------------------
    // Every operation here holds the competition's lock while it works. A competitor outside
    // 1..count, a judge count outside 1..9, a mark outside 0..100 tenths or a figure outside 1..4
    // throws std::out_of_range before anything changes.
    //
    // Store the judges' marks (tenths, judge order) of competitor iSkater as a valid line, its sum
    // left 0 until the save step.
    bool setFigureMarks(int iSkater, int iFigure, int cntMarks, const int* piMarks);
    bool setShortMarksA(int iSkater, int cntMarks, const int* piMarks);
    bool setShortMarksB(int iSkater, int cntMarks, const int* piMarks);
    bool setLongMarksA(int iSkater, int cntMarks, const int* piMarks);
    bool setLongMarksB(int iSkater, int cntMarks, const int* piMarks);
    // Sum the part and the combined lines of iSkater, bring the valid flags up to date, save the file.
    // Return the driver's status of the save (0 when the file was written).
    int saveCompulsoryMarks(int iSkater);
    int saveShortMarks(int iSkater);
    int saveLongMarks(int iSkater);
    // Recalculate and save the results that depend on the part, publish the part's result to the
    // registers, and give iSkater's places (0 when not placed); iSkater 0 asks for no place and no
    // individual result.
    void calcCompulsoryResults(int iSkater, int* piPlace1 = nullptr, int* piPlace4 = nullptr,
                               int* piPlace6 = nullptr);
    void calcShortResults(int iSkater, int* piPlace2 = nullptr, int* piPlace4 = nullptr);
    void calcLongResults(int iSkater, int* piPlace3 = nullptr, int* piPlace6 = nullptr);
    // The segment whose marks input is open; clearMII recalculates that segment's results for everyone
    // and closes it.
    void setMII(Segment segment);
    void clearMII();
    // The time-log line for marks just stored: its fields are taken from the records under the lock, so
    // that a page writing the header meanwhile is never seen half done; write() them once the lock is
    // left. The road that stored the marks takes them in the same hold of the lock as the store, so the
    // line names what the file holds.
    TimeLogEntry compulsoryMarksLogEntry(int iSkater, int iPosition);
    TimeLogEntry shortMarksLogEntry(int iSkater);
    TimeLogEntry longMarksLogEntry(int iSkater);
    // The same, written at once.
    void timeLogCompulsoryMarks(int iSkater, int iPosition);
    void timeLogShortMarks(int iSkater);
    void timeLogLongMarks(int iSkater);
    // The competition's own result record and table of victories.
    void getResultRecords(Erg** ppResult, Tov** ppTov);

  private:
    friend struct CompetitionTestAccess;

    void clearPartMarks(int n, int firstLine, int lineCount, const int* sumIndexes, int sumCount);
    int* guardAt(int number);
    const int* guardAt(int number) const;
    void storeCompName();
    // Keeps a save's status that is not ROLDRV_OK, and the reason for it, for saveStatusText.
    void noteSaveStatus(int status, const std::string& reason);

    int guard1_ = 0;
    int guard2_ = 0;
    tsKda* pKDA_;
    int guard3_ = 0;
    tsToc* pToc_;
    int guard4_ = 0;
    tsTeilnehmer* pCompetitors_;
    int guard5_ = 0;
    Erg* pResult_;
    int guard6_ = 0;
    Tov* pTov_;
    int guard7_ = 0;
    toFileInformation* pFileInformation_;
    int guard8_ = 0;
    byte allowChange_ = 1;
    int guard9_ = 0;
    char compFileName_[kNameSize] = {};
    int guard10_ = 0;
    char compName_[kNameSize] = {};
    int guard11_ = 0;
    int guard12_ = 0;
    char timeLogFileName_[kNameSize] = {};
    int guard13_ = 0;
    std::optional<Segment> marksInputSegment_;
    int guard14_ = 0;
    int currentForm_ = -1;
    int guard15_ = 0;
    std::recursive_mutex criticalSection_;
    int guard16_ = 0;
    std::atomic<byte> locked_{0};
    int guard17_ = 0;
    int guard18_ = 0;
    std::atomic<int> remoteSkater_{0};
    int guard19_ = 0;
    // Memory only: false until a load succeeded, so that a failed load is never saved over the file.
    bool loaded_ = false;
    SaveScope* saveScope_ = nullptr;  // the outermost open scope, under the lock
    // Memory only, under the lock: the last failed save's status and the system's reason for it.
    int failedSaveStatus_ = 0;
    std::string failedSaveReason_;
};

// Tells the operator in an "Error" box that a calculation's results could not be saved to the
// competition's file (status is the driver's); nothing for ROLDRV_OK.
void reportResultsNotSaved(_Competition* pComp, int status);

// ---- Time log ---------------------------------------------------------------------------------
// The time-log line for a competition: its time-log file, its championship and competition names (taken
// under its lock) and the given texts. A competition without a time-log file name logs nothing.
TimeLogEntry timeLogEntry(_Competition* pComp, const char* pszPart, const char* pszElementNo,
                          const char* pszElement, const char* pszCompetitor, int judges);
// The same, written at once.
void timeLog(_Competition* pComp, const char* pszPart, const char* pszElementNo, const char* pszElement,
             const char* pszCompetitor, int judges);

// ---- Figure and dance names -------------------------------------------------------------------
// Each clears the buffer to its size and copies the stored name, cut to size - 1 characters; an id
// below 1 or above the store's highest id gives an empty text.
void getSingleFigureName(int id, char foot, char* psz, size_t size);  // "#" := the foot in upper case
void getCompulsoryDanceName(int id, char* psz, size_t size);
void getCoupleCompulsoryDanceName(int id, char* psz, size_t size);
void getOriginalSetPatternName(int id, char* psz, size_t size);
void getCouplesStyleDanceName(int id, char* psz, size_t size);
void getSoloStyleDanceName(int id, char* psz, size_t size);
int getMaxSingleFigureId();
int getMaxCompulsoryDanceId();
int getMaxOriginalSetPatternId();
int getMaxCouplesStyleDanceId();
int getMaxSoloStyleDanceId();
// The store a dance kind's short dance takes its names from: the set patterns for the original dance and
// the O.S.P., the couples' or the solo skaters' style dances; nullptr for the other kinds.
const toRolStrStore* shortDanceNameStore(int kind);
// The short dance of a dance kind (its fourth compulsory slot), from that store; empty for the other
// kinds. The highest id of that store, 0 for the other kinds.
void getShortDanceName(int kind, int id, char* psz, size_t size);
int getMaxShortDanceId(int kind);

// ---- Results ----------------------------------------------------------------------------------
// *piPlace := the place of competitor n among the ranked entries of the result, 0 when he is not
// among them. A null piPlace does nothing.
void findResultPlace(const Erg* pResult, int n, int* piPlace);
// Refills RegisterResult with every entry of the result and RegisterResultSkater with competitor
// n's (left cleared when n has no entry), names, places and the judges' own places included.
void publishResultRegisters(const tsKda* pKda, const tsTeilnehmer* pTene, const Erg* pResult, int n,
                            int iCompetitionId, int iSegment);

// ---- Event ids and new files ------------------------------------------------------------------
// "E%02dS%01d" of event and segment, at most size - 1 characters and a terminator.
void formatEventId(char* psz, size_t size, int event, int segment);
// Creates a new competition file; true when the driver reports success.
bool createCompetitionFile(const char* pszFileName, const char* pszChampionship, const char* pszVenue,
                           const char* pszDate, const char* pszCompetitionName, int fileNumber, int kind,
                           int calcMethod);
