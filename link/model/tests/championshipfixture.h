#pragma once
// Competition files and program-wide state for the remote controller's model tests.
#include <string>
#include <utility>
#include <vector>

#include "model/competition/tests/competition_fixture.h"
#include "model/records/types.h"

class LoopbackPeer;
class RemoteController;

struct CompetitionSetup {
    std::string name = "Spring Cup";
    int kind = CK_Single;
    int calcMethod = 6;
    int judges = 3;
    bool compulsory = false;
    bool shortPart = true;
    bool longPart = true;
    int figures = 0;
    // Name and partner of each competitor; every present part's order is 1..n.
    std::vector<std::pair<std::string, std::string>> skaters = {{"Alma", ""}, {"Bruno", ""}, {"Carla", ""}};
};

// Fills a competition's header and competitors from the set-up (in memory).
void applySetup(_Competition& comp, const CompetitionSetup& setup);
// Writes "DATA%03dB.ROL" of the number into the folder; returns its path.
std::string writeCompetitionFile(const std::string& folder, int number, const CompetitionSetup& setup);
// Loads the file into the championship; returns its list index (-1 when it did not load).
int loadIntoChampionship(const std::string& path);
// Empties the championship's list, the event map, the registers and the notification queue.
void resetRemoteState();
// The whole file.
std::string fileBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
// Connects the controller's connection controllerNo to the judging server for the competition at the
// list index and runs the identification.
void connectJudgingServer(RemoteController& controller, int controllerNo, int index, LoopbackPeer& server);
// Sends a command to the worker and answers the reply line.
std::string askWorker(LoopbackPeer& server, const std::string& command);
