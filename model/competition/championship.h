#pragma once
// The one championship of a program run: its home folder with the competition files "DATA%03dB.ROL",
// the competitions the operator has opened from it (one of them the current one), the marks event
// that the remote controller's workers pass to the main window, and a few program-wide view options.
//
// The list and the marks event are read by worker threads: every operation on them takes the
// championship's lock. No operation takes it together with a competition's lock.
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "model/records/types.h"

class _Competition;

// One competition file found in a folder.
struct sRolFileSearchRec {
    char szCompName[256];   // from the file's base header
    int iFileNumber;        // the three digits of the name when they give 0..998, else 0
    byte bVersion1;         // the file's texts are in code page 850
    char szFileName[260];   // as the folder lists it
    char szFullPath[1040];  // folder, '/', file name
};

// One loaded competition and its list id (unique for the run).
struct _competitionRecord {
    int iListId;
    std::unique_ptr<_Competition> pCompetition;
};

class _Championship {
  public:
    static constexpr size_t kPathSize = 1024;
    static constexpr int kFirstListId = 1000;

    _Championship();
    ~_Championship();
    _Championship(const _Championship&) = delete;
    _Championship& operator=(const _Championship&) = delete;

    // ---- Home folder --------------------------------------------------------------------------
    // Keeps at most kPathSize - 1 characters.
    void setChampHome(const char* pszHome);
    const char* getChampHomePtr() const { return home_; }
    // Clears size characters and copies the folder; throws the character string
    // "getChampHome: pszHome too small" when it has size characters or more.
    void getChampHome(char* pszHome, int size) const;

    // ---- Competition list ---------------------------------------------------------------------
    // Loads the file into a new competition. A competition whose calculation method is 0..10 is
    // listed and becomes the current one (*pbLoaded := 1); any other is dropped. Answers the index of
    // the last listed competition (-1 with an empty list).
    int loadCompetition(const char* pszFileName, byte* pbLoaded = nullptr);
    // Removes and destroys a listed competition; anything else does nothing.
    void removeCompetition(_Competition* pComp);
    // File names compare without regard to case.
    bool isCompetitionLoaded(const char* pszFileName) const;
    int findCompetition(const char* pszFileName) const;
    // Null when the index is beyond the list.
    void getCompetition(int iCompNdx, _Competition** ppCompetition) const;
    int getCompetitionCount() const;
    bool hasLoadedCompetitions() const;
    // False when the index is outside the list.
    bool setCurrentCompetition(int iCompNdx);
    void getCurrentCompetition(_Competition** ppCompetition) const;
    void getCompetitionByListId(_Competition** ppCompetition, int iListId) const;
    // Leaves *piListId alone for an index outside the list.
    void getCompetitionListId(int iCompNdx, int* piListId) const;
    bool isCompetitionValid(const _Competition* pComp) const;

    // ---- Folder -------------------------------------------------------------------------------
    int listCompetitionFiles(std::vector<sRolFileSearchRec>* pFiles = nullptr,
                             char* pszChampionship = nullptr, char* pszVenue = nullptr,
                             char* pszDate = nullptr) const;
    bool hasCompetitionFiles() const;
    void getMaxCompFileNumber(int* piNumber) const;
    // The home folder, '/', "DATA%03dB.ROL" of the number: at most size - 1 characters.
    void makeCompFileName(int iNumber, char* pszFileName, size_t size) const;
    void setCompToSwitchOrLoad(const char* pszFileName);
    // Throws the character string "getCompToSwitchOrLoad: pszFileName too small" when the name has
    // size characters or more.
    void getCompToSwitchOrLoad(char* pszFileName, int size) const;

    // ---- Marks event --------------------------------------------------------------------------
    // The competition and competitor whose remote marks were stored last; a later call replaces an
    // event nobody fetched.
    void setRemoteMarksEvent(_Competition* pComp, int iSkater);
    void clearRemoteMarksEvent();
    // True when an event is pending. An event whose competition is no longer listed is dropped.
    bool haveRemoteMarksEvent(_Competition** ppComp = nullptr, int* piSkater = nullptr);

  private:
    const _competitionRecord* recordAt(int iCompNdx) const;

    int nextListId_ = kFirstListId;
    int currentListId_ = 0;
    mutable std::recursive_mutex lock_;
    char home_[kPathSize] = {};
    std::vector<std::unique_ptr<_competitionRecord>> competitions_;
    char compToSwitchOrLoad_[kPathSize] = {};
    _Competition* pMarksEventComp_ = nullptr;
    int marksEventSkater_ = 0;
};

// The one championship, built on first use.
_Championship* getChampionship();

// Scans the folder for files "DATA???B.ROL" (letter case aside), in order of their names; appends a
// record per file to *pFiles when given, reading the competition names from the files, and the first
// file's championship, venue and date into the buffers that are given (256 characters each). Answers
// the number of files; a missing folder has none.
int scanCompetitionFolder(const char* pszPath, std::vector<sRolFileSearchRec>* pFiles = nullptr,
                          char* pszChampionship = nullptr, char* pszVenue = nullptr, char* pszDate = nullptr);
// The highest file number 0..998 in the folder, 0 when there is none.
void findMaxCompFileNumber(const char* pszPath, int* piNumber);

// Program-wide view options, not saved; all start 0.
byte getLongClubNames();
void setLongClubNames(byte value);
byte getDisplaySkatingOrderOnCompetitorReport();
void setDisplaySkatingOrderOnCompetitorReport(byte value);
byte getDisplayTechnicalDetailsOnCompetitorReport();
void setDisplayTechnicalDetailsOnCompetitorReport(byte value);
byte getEnableRemoteDataInterface();
void setEnableRemoteDataInterface(byte value);
