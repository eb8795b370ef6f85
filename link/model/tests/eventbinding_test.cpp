// Building the map of a championship folder and binding its events to loaded competitions.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "link/model/eventmap.h"
#include "link/model/tests/championshipfixture.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "platform/text/fixedfield.h"

namespace {

class EventBinding : public ::testing::Test {
  protected:
    // The championship's home is set to the temporary folder after the reset, for each test.
    void SetUp() override {
        resetRemoteState();
        getChampionship()->setChampHome(folder_.path().c_str());
    }
    void TearDown() override { resetRemoteState(); }

    // Loads the file and answers its list id.
    int load(const std::string& path, _Competition** comp = nullptr) {
        // A failed load is recorded without stopping the test; the list id is what activateEvents
        // binds by.
        const int index = loadIntoChampionship(path);
        EXPECT_GE(index, 0);
        int listId = 0;
        getChampionship()->getCompetitionListId(index, &listId);
        if (comp != nullptr) {
            getChampionship()->getCompetition(index, comp);
        }
        return listId;
    }

    // The controller number of every event, in map order.
    std::vector<int> controllers() const {
        std::vector<int> numbers;
        // getEventRec takes a 0-based index, unlike getEvent's 1-based event numbers; an unbound
        // event reports controller 0.
        for (int i = 0; i < manager_->getEventCount(); ++i) {
            int n = -1;
            manager_->getEventRec(i)->getControllerNo(&n);
            numbers.push_back(n);
        }
        return numbers;
    }

    TempFolder folder_;
    ModelRemoteMgmr* manager_ = getModelRemoteMgmr();
    std::string error_;
};

TEST_F(EventBinding, OnlyTheEventsOfTheSameNameAndFileAreBound) {
    CompetitionSetup cup;  // short and long part: two events each
    cup.name = "Cup";
    CompetitionSetup other = cup;
    other.name = "Other";
    // File 0 and file 1 both hold "Cup"; with two events per file the map has six.
    writeCompetitionFile(folder_.path(), 0, cup);
    const std::string second = writeCompetitionFile(folder_.path(), 1, cup);
    const std::string third = writeCompetitionFile(folder_.path(), 2, other);
    ASSERT_TRUE(PrepareEventMap(*manager_, folder_.path(), &error_));
    ASSERT_EQ(manager_->getEventCount(), 6);
    EXPECT_TRUE(std::ifstream(folder_.file("remctrl.xml")).good());

    _Competition* comp = nullptr;
    const int listId = load(second, &comp);
    // Only the two events of file 1 are bound, at map indexes 2 and 3; file 0's events share the
    // name but not the file and stay at 0.
    EXPECT_EQ(manager_->activateEvents(listId, 2), 2);
    EXPECT_EQ(controllers(), (std::vector<int>{0, 0, 2, 2, 0, 0}));
    _Competition* bound = nullptr;
    manager_->getEventRec(2)->getCompetition(&bound);
    EXPECT_EQ(bound, comp);
    // queryActiveEvent gives the number of events bound to controller 2 and, while they share one
    // competition, that competition.
    EXPECT_EQ(manager_->queryActiveEvent(&bound, 2), 2);
    EXPECT_EQ(bound, comp);

    // A second competition on the same controller: the events no longer share one.
    EXPECT_EQ(manager_->activateEvents(load(third), 2), 2);
    EXPECT_EQ(manager_->queryActiveEvent(&bound, 2), 4);
    EXPECT_EQ(bound, nullptr);

    // Clearing controller 2 unbinds every event, setting both the controller number and the list
    // id to 0.
    manager_->clrCompetitionByControllerNo(2);
    EXPECT_EQ(controllers(), (std::vector<int>(6, 0)));
    EXPECT_EQ(manager_->queryActiveEvent(&bound, 2), 0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(manager_->getEventRec(i)->getCompetitionListId(), 0);
    }
}

TEST_F(EventBinding, ACompetitionRenamedAfterTheMapWasWrittenBindsNothing) {
    CompetitionSetup cup;
    const std::string path = writeCompetitionFile(folder_.path(), 0, cup);
    ASSERT_TRUE(PrepareEventMap(*manager_, folder_.path(), &error_));
    _Competition* comp = nullptr;
    const int listId = load(path, &comp);
    tsKda* kda = kdaOf(*comp);
    // The name is changed and saved after the map was written, so the map's names no longer match
    // and activateEvents binds none.
    writeField(kda->CompetitionName, "Renamed Cup");
    ASSERT_EQ(comp->save(), 0);
    EXPECT_EQ(manager_->activateEvents(listId, 1), 0);
    EXPECT_EQ(controllers(), (std::vector<int>{0, 0}));
}

TEST_F(EventBinding, NamesWithControlsAndMarkupBindAgainAfterARestart) {
    struct Case {
        std::string name;         // Windows-1252, as the competition holds it
        std::u16string readBack;  // the competition name the map's file gives back
    };
    const std::vector<Case> cases = {
        {"Men\rFree", u"Men\rFree"},
        {"Ladies\nShort", u"Ladies\nShort"},
        {"Tab\tCup", u"Tab\tCup"},
        {"CR LF\r\nCup", u"CR LF\r\nCup"},
        {"Ctl\x01"
         "Cup",
         u"CtlCup"},  // no XML document can hold it
        {"R&B <Cup> \"Open\"", u"R&B <Cup> \"Open\""},
    };
    std::vector<std::string> paths;
    for (size_t i = 0; i < cases.size(); ++i) {
        CompetitionSetup setup;
        setup.name = cases[i].name;
        paths.push_back(writeCompetitionFile(folder_.path(), static_cast<int>(i), setup));
    }
    ASSERT_TRUE(PrepareEventMap(*manager_, folder_.path(), &error_));
    ASSERT_EQ(manager_->getEventCount(), static_cast<int>(2 * cases.size()));

    // A restart: the map now comes from its file.
    resetRemoteState();
    ASSERT_TRUE(PrepareEventMap(*manager_, folder_.path(), &error_)) << error_;
    ASSERT_EQ(manager_->getEventCount(), static_cast<int>(2 * cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        std::u16string name;
        manager_->getEventRec(static_cast<int>(2 * i))->getCompetitionName(&name);
        EXPECT_EQ(name, cases[i].readBack);
        // Each file binds both its events, so the names read back still match the competitions.
        EXPECT_EQ(manager_->activateEvents(load(paths[i]), 1), 2);
    }
}

TEST_F(EventBinding, AFolderWithoutCompetitionsGivesAnEmptyMapAndNoFile) {
    ASSERT_TRUE(PrepareEventMap(*manager_, folder_.path(), &error_));
    EXPECT_EQ(manager_->getEventCount(), 0);
    EXPECT_TRUE(manager_->haveMapping());
    // No file is written for an empty map, although the mapping counts as prepared.
    EXPECT_FALSE(manager_->writeRmteCntrlFile());
    EXPECT_FALSE(std::ifstream(folder_.file("remctrl.xml")).good());
}

TEST_F(EventBinding, AnotherFolderWithoutAMapGetsOnlyItsOwnEvents) {
    CompetitionSetup cup;
    cup.name = "First Folder Cup";
    writeCompetitionFile(folder_.path(), 0, cup);
    ASSERT_TRUE(PrepareEventMap(*manager_, folder_.path(), &error_));
    ASSERT_EQ(manager_->getEventCount(), 2);
    // The map now read from its file.
    ASSERT_TRUE(PrepareEventMap(*manager_, folder_.path(), &error_));
    ASSERT_EQ(manager_->getEventCount(), 2);

    TempFolder second;
    CompetitionSetup dance;
    dance.name = "Second Folder Dance";
    dance.kind = CK_Dance_new;
    dance.longPart = false;
    writeCompetitionFile(second.path(), 4, dance);
    // A folder without a map gets a new one holding only its own competition: a dance without a
    // long part, one event.
    ASSERT_TRUE(PrepareEventMap(*manager_, second.path(), &error_));
    ASSERT_EQ(manager_->getEventCount(), 1);
    std::u16string name;
    manager_->getEventRec(0)->getCompetitionName(&name);
    EXPECT_EQ(name, u"Second Folder Dance");
    EXPECT_TRUE(manager_->isSameDirectory(second.path().c_str()));
    // A null folder is never the same directory.
    EXPECT_FALSE(manager_->isSameDirectory(nullptr));
    EXPECT_NE(fileBytes(second.file("remctrl.xml")).find("Second Folder Dance"), std::string::npos);
}

TEST_F(EventBinding, ACopyOfTheMapKeepsItsRecordsWhenTheMapIsReplaced) {
    CompetitionSetup cup;
    const std::string path = writeCompetitionFile(folder_.path(), 0, cup);
    ASSERT_TRUE(PrepareEventMap(*manager_, folder_.path(), &error_));
    // The copy shares the event records, so clearing the program-wide map leaves the copy's
    // records alive.
    const ModelRemoteMgmr copy(*manager_);
    const std::shared_ptr<cEventRec> first = copy.getEvent(1);
    manager_->clearEventRecs();
    ASSERT_NE(first, nullptr);
    std::u16string name;
    first->getDisplayName(&name);
    EXPECT_EQ(name, u"Spring Cup Freeskating");
    EXPECT_EQ(copy.getEventCount(), 2);
    // A binding made on the program-wide map is seen through every copy sharing the record.
    manager_->replaceEventRecs({first});
    EXPECT_EQ(manager_->activateEvents(load(path), 1), 1);
    int controller = 0;
    copy.getEventRec(0)->getControllerNo(&controller);
    EXPECT_EQ(controller, 1);
}

}  // namespace
