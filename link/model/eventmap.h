#pragma once
// The event map of the open championship folder: the numbered events a remote judging server knows
// (event n is the record at index n - 1), built from the competition files when there is no map yet,
// kept in the file "remctrl.xml" of the folder, and bound to a loaded competition and a controller
// when the operator connects a remote controller.
//
// One program-wide manager exists. The list is changed on the GUI thread and read by the controllers'
// workers, which take a copy at the start of each request; the copies share the records, which live as
// long as any copy refers to them. The manager's lock is held while the list is replaced or bound and
// while a copy is taken.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/model/eventrec.h"

class _Competition;

class ModelRemoteMgmr {
  public:
    static constexpr const char* kFileName = "remctrl.xml";

    ModelRemoteMgmr() = default;
    // Copies list, flag and folder under the other's lock.
    ModelRemoteMgmr(const ModelRemoteMgmr& other);
    ModelRemoteMgmr& operator=(const ModelRemoteMgmr&) = delete;

    void setDirectory(const std::string& folder);
    // Letter case aside; a null folder is never the same.
    bool isSameDirectory(const char* folder) const;
    // The map is read afresh each time the remote controller is opened.
    bool isDirectoryValid() const { return false; }
    // The folder, '/', and the map's file name: a file in the folder whose name differs from
    // "remctrl.xml" only in letter case is taken as it is named there.
    std::string getRmteCntrlFilePath() const;
    bool existsRmteCntrlFile() const;
    // Reads the map file (LoadEventMapFile) and sets the mapping flag whatever the outcome; false with
    // the reason in *errorText when the file is refused.
    bool readRmteCntrlFile(std::string* errorText);
    // Writes the map file in one piece; false (and any old file untouched) when the list is empty or
    // the file cannot be written.
    bool writeRmteCntrlFile() const;
    // Builds the events of every competition file of the folder, writes the file, sets the flag.
    void createCompetitionMapping();

    void setHaveMapping(bool value);
    bool haveMapping() const;

    int getEventCount() const;
    // Index 0..count - 1 (asserted).
    cEventRec* getEventRec(int index) const;
    // The record of event number n (1..count), shared; null for any other n.
    std::shared_ptr<cEventRec> getEvent(int n) const;
    void addEventRec(std::shared_ptr<cEventRec> rec);
    void clearEventRecs();
    // Replaces the list in one step, so that no worker sees it half built.
    void replaceEventRecs(std::vector<std::shared_ptr<cEventRec>> recs);

    // Binds the events whose competition name and data file are those of the loaded competition with
    // that list id to the controller; answers how many. Names compare as the map's file holds them
    // (XmlStorableText), so a name with a character XML cannot hold binds after a restart too.
    int activateEvents(int listId, int controllerNo);
    void clrCompetitionByControllerNo(int controllerNo);
    // The number of events bound to the controller; *competition is the competition they all share,
    // or null.
    int queryActiveEvent(_Competition** competition, int controllerNo) const;

  private:
    mutable std::recursive_mutex mutex_;
    std::vector<std::shared_ptr<cEventRec>> vEventRec_;
    bool haveMapping_ = false;
    std::string directory_;
};

// The program-wide manager.
ModelRemoteMgmr* getModelRemoteMgmr();

// What the "Remote Controller..." command does before it shows the window: the manager takes the
// championship folder, reads its map or, when there is none, builds and writes one. False with the
// reason in *errorText when the map file was refused (it is then left as it is).
bool PrepareEventMap(ModelRemoteMgmr& manager, const std::string& folder, std::string* errorText);

// Reads the event map file at path into the manager's list (emptied first; the events read before a
// failure stay). A missing file is an empty map. False, with the reason in *errorText when given, when
// the file cannot be opened or read, is not well-formed UTF-8 XML, declares another encoding, or holds
// more than kMaxEvents events.
constexpr int kMaxEvents = 4000;
bool LoadEventMapFile(const std::string& path, ModelRemoteMgmr& manager, std::string* errorText = nullptr);

// The file's bytes for a list of events.
std::string FormatEventMapFile(const std::vector<std::shared_ptr<cEventRec>>& events);

// Appends the events of one loaded competition, by its kind; fileName is its file name without folder.
void buildCompetitionEvents(_Competition* competition, const std::string& fileName,
                            std::vector<std::shared_ptr<cEventRec>>& events);
