#pragma once
// One event a remote judging server can drive: one part of one competition (compulsory figures or
// dances, short part, long part, or the combined result), with what the server needs to show it and
// the result it belongs to. Records are made by the event builders and by the event-map reader, kept
// by ModelRemoteMgmr and shared by every copy of it.
//
// Everything but the binding (controller number and competition list id) and the result buffer is set
// once, before the record is handed to the manager. The binding is changed by the GUI thread while
// worker threads read it, so both are atomic; the result buffer has a lock of its own, since two
// controllers may load and read the same event's result at once.
#include <atomic>
#include <mutex>
#include <string>

#include "model/records/result.h"

class _Competition;

class cEventRec {
  public:
    cEventRec() = default;
    cEventRec(const cEventRec&) = delete;
    cEventRec& operator=(const cEventRec&) = delete;

    void setDisplayName(const std::u16string& text) { displayName_ = text; }
    void getDisplayName(std::u16string* text) const { copyOut(displayName_, text); }
    void setCompetitionName(const std::u16string& text) { competitionName_ = text; }
    void getCompetitionName(std::u16string* text) const { copyOut(competitionName_, text); }
    void setCompetitionDataFile(const std::u16string& text) { competitionDataFile_ = text; }
    void getCompetitionDataFile(std::u16string* text) const { copyOut(competitionDataFile_, text); }
    void setNameFirstItem(const std::u16string& text) { nameFirstItem_ = text; }
    void getNameFirstItem(std::u16string* text) const { copyOut(nameFirstItem_, text); }

    void setNumberOfItems(int value) { numberOfItems_ = value; }
    void getNumberOfItems(int* value) const { copyOut(numberOfItems_, value); }
    void setNumberOfMarks(int value) { numberOfMarks_ = value; }
    void getNumberOfMarks(int* value) const { copyOut(numberOfMarks_, value); }
    void setNumberOfJudges(int value) { numberOfJudges_ = value; }
    void getNumberOfJudges(int* value) const { copyOut(numberOfJudges_, value); }
    void setNumberOfSkaters(int value) { numberOfSkaters_ = value; }
    void getNumberOfSkaters(int* value) const { copyOut(numberOfSkaters_, value); }
    void setSupportMarkInputAndOrder(bool value) { supportMarkInputAndOrder_ = value; }
    void getSupportMarkInputAndOrder(bool* value) const { copyOut(supportMarkInputAndOrder_, value); }
    void setSupportResult(bool value) { supportResult_ = value; }
    void getSupportResult(bool* value) const { copyOut(supportResult_, value); }
    void setIndexEvent(int value) { indexEvent_ = value; }
    void getIndexEvent(int* value) const { copyOut(indexEvent_, value); }
    void setIndexResult(int value) { indexResult_ = value; }
    void getIndexResult(int* value) const { copyOut(indexResult_, value); }

    // The binding: 0 is none.
    void setControllerNo(int value) { controllerNo_ = value; }
    void getControllerNo(int* value) const { copyOut(controllerNo_.load(), value); }
    void setCompetitionListId(int value) { competitionListId_ = value; }
    int getCompetitionListId() const { return competitionListId_; }

    // Clear the buffer (size in bytes) and copy the text into it, always leaving room for the
    // terminator.
    void copyCompetitionName(char16_t* buffer, size_t sizeBytes) const;
    void copyCompetitionDataFile(char16_t* buffer, size_t sizeBytes) const;

    // The loaded competition the record is bound to, or null (also for an unbound record, traced).
    void getCompetition(_Competition** competition) const;

    // The result buffer: the result block last loaded for this event.
    // Loads result type iType of the competition's file into it, under the competition's lock.
    void loadResult(_Competition* competition, int iType);
    // A copy of the buffer as last loaded (zeroed before any load).
    Erg getResultBuffer() const;

  private:
    template <typename T>
    static void copyOut(const T& value, T* out) {
        if (out != nullptr) {
            *out = value;
        }
    }

    std::atomic<int> controllerNo_{0};
    std::u16string displayName_;
    std::u16string competitionName_;
    std::u16string competitionDataFile_;
    std::u16string nameFirstItem_;
    int numberOfItems_ = 0;
    int numberOfMarks_ = 0;
    int numberOfJudges_ = 0;
    int numberOfSkaters_ = 0;
    bool supportMarkInputAndOrder_ = false;
    bool supportResult_ = false;
    std::atomic<int> competitionListId_{0};
    int indexEvent_ = 0;
    int indexResult_ = 0;
    mutable std::mutex resultMutex_;
    Erg result_{};
};
