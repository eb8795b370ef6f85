/*
 * Builds the competition files and the program-wide state the remote controller's model tests
 * share. writeCompetitionFile creates a file, loads it, overwrites its header and competitors from
 * a CompetitionSetup through applySetup, and saves it; loadIntoChampionship then puts it in the
 * championship's list and gives its index. resetRemoteState undoes all of that between tests:
 * competitions, event map, registers and queued notifications. The remaining helpers read and
 * write whole files as bytes and drive a loopback judging server through its identification.
 */
#include "link/model/tests/championshipfixture.h"

#include <fstream>
#include <iterator>

#include "link/model/eventmap.h"
#include "link/model/remotecontroller.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/file/driver.h"
#include "model/registers/registers.h"
#include "platform/net/tests/loopbackpeer.h"
#include "platform/text/fixedfield.h"

// Works on the in-memory competition only; the caller saves. CompetitionId is always 7, and the
// competitor count is written last from the number of skaters filled.
void applySetup(_Competition& comp, const CompetitionSetup& setup) {
    tsKda* kda = kdaOf(comp);
    writeField(kda->CompetitionName, setup.name);
    kda->Wettbewerb = static_cast<byte>(setup.kind);
    kda->CalcMethod = static_cast<byte>(setup.calcMethod);
    kda->JudgeCount = static_cast<int16>(setup.judges);
    kda->CompetitionId = 7;
    kda->PartFlags[PART_COMPULSORY] = setup.compulsory ? 1 : 0;
    kda->PartFlags[PART_SHORT] = setup.shortPart ? 1 : 0;
    kda->PartFlags[PART_LONG] = setup.longPart ? 1 : 0;
    kda->CompulsoryCount = static_cast<int16>(setup.compulsory ? setup.figures : 0);
    for (int p = 0; p < PART_COUNT; p++) {
        // A present part gets weight 1 and an absent part 0.
        kda->PartWeights[p] = tsPartWeight{static_cast<int16>(kda->PartFlags[p]), 1};
    }
    for (int j = 0; j < setup.judges; j++) {
        writeField(kda->Judges[j].Name, "Judge " + std::string(1, static_cast<char>('A' + j)));
        writeField(kda->Judges[j].Nation, "GER");
    }
    int n = 0;
    for (const auto& skater : setup.skaters) {
        tsTeilnehmer& tn = competitorsOf(comp)[n++];
        writeField(tn.Names[0], skater.first);
        writeField(tn.Names[1], skater.second);
        writeField(tn.Nations[0], "GER");
        for (int p = 0; p < PART_COUNT; p++) {
            tn.PartFlags[p] = kda->PartFlags[p];
            if (kda->PartFlags[p] != 0) {
                // Competitor n takes place n in each present part, so three skaters give the order
                // 1, 2, 3.
                kda->SkatingOrder[p][n - 1] = static_cast<int16>(n);
            }
        }
    }
    kda->CompetitorCount = static_cast<int16>(n);
}

std::string writeCompetitionFile(const std::string& folder, int number, const CompetitionSetup& setup) {
    char name[32];
    // Number 0 gives DATA000B.ROL.
    std::snprintf(name, sizeof name, "DATA%03dB.ROL", number);
    const std::string path = folder + "/" + name;
    if (!createCompetitionFile(path.c_str(), "Championship", "Venue", "Date", setup.name.c_str(), number,
                               setup.kind, setup.calcMethod)) {
        // The path is still returned, so a caller's later steps fail on their own checks.
        ADD_FAILURE() << "cannot create " << path;
        return path;
    }
    // The new file is loaded back so the set-up is written over the values the file was created
    // with.
    _Competition comp;
    comp.setCompFileName(path.c_str());
    EXPECT_EQ(comp.load(), ROLDRV_OK);
    applySetup(comp, setup);
    EXPECT_EQ(comp.save(), ROLDRV_OK);
    return path;
}

int loadIntoChampionship(const std::string& path) {
    byte loaded = 0;
    getChampionship()->loadCompetition(path.c_str(), &loaded);
    // A failed load gives -1; otherwise the list index is looked up by the same path.
    return loaded ? getChampionship()->findCompetition(path.c_str()) : -1;
}

void resetRemoteState() {
    _Championship* championship = getChampionship();
    // Always removes index 0 until the list is empty, so indexes never shift under the loop.
    while (championship->getCompetitionCount() > 0) {
        _Competition* comp = nullptr;
        championship->getCompetition(0, &comp);
        championship->removeCompetition(comp);
    }
    championship->clearRemoteMarksEvent();
    ModelRemoteMgmr* manager = getModelRemoteMgmr();
    manager->clearEventRecs();
    manager->setDirectory("");
    manager->setHaveMapping(false);
    // The lock is held until the function returns, covering every register clear and the queue
    // drain.
    RegistersLock registers;
    getRegisterSkatingOrder()->clear();
    getRegisterSkater()->clear();
    getRegisterResult()->clear();
    getRegisterResultSkater()->clear();
    while (!getQueueDataInterface()->isEmpty()) {
        getQueueDataInterface()->pop();
    }
}

std::string fileBytes(const std::string& path) {
    // Read in binary so bytes compare exactly; a missing file gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void connectJudgingServer(RemoteController& controller, int controllerNo, int index, LoopbackPeer& server) {
    controller.connect(controllerNo, index, "127.0.0.1", server.port(), 3000);
    ASSERT_TRUE(server.accept());
    server.sendLine("WHO?");
    ASSERT_EQ(server.readLine(), "ID-SCVN");
}

std::string askWorker(LoopbackPeer& server, const std::string& command) {
    server.sendLine(command);
    // Without a reply line the result is "(no reply)", so callers compare strings without checking
    // for a missing value.
    return server.readLine().value_or("(no reply)");
}
