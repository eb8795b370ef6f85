/*
 * Tests _Championship on a temporary folder of real competition files. The tests cover how loads
 * get list ids and become current, the lookups by index, list id and file name, the scan of
 * DATA###B.ROL names, the home and file-name buffers, the pending remote marks event (also under
 * several threads) and the view options. The ChampionshipFolder fixture points the championship's
 * home at its own temporary folder and writes files with createCompetitionFile, so each of those
 * tests starts with an empty list.
 */
#include "model/competition/championship.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "model/competition/competition.h"
#include "model/competition/tests/competition_fixture.h"
#include "platform/sys/debug.h"

namespace {

class ChampionshipFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        // A trailing slash is appended so that names in the folder join straight to the home.
        champ_.setChampHome((folder_.path() + "/").c_str());
    }

    // A competition file with the given number and calculation method, named as given.
    std::string create(const std::string& name, int number, int calcMethod = 6,
                       const char* compName = "Competition") {
        const std::string path = folder_.file(name);
        // EXPECT is used rather than ASSERT because gtest's ASSERT cannot stand in a function that
        // returns a value. The path comes back even when the create failed.
        EXPECT_TRUE(createCompetitionFile(path.c_str(), "Champ", "Venue", "Date", compName, number, CK_Single,
                                          calcMethod));
        return path;
    }

    // One byte is enough to make a normal file that is not a competition file.
    void touch(const std::string& name) { std::ofstream(folder_.file(name)) << "x"; }

    TempFolder folder_;
    _Championship champ_;
};

// ---- List -------------------------------------------------------------------------------------------

TEST_F(ChampionshipFolder, ListIdsCountFromAThousandAndAreNeverReused) {
    const std::string first = create("DATA001B.ROL", 1);
    const std::string second = create("DATA002B.ROL", 2);
    // loaded starts at 9 so that the test sees loadCompetition write both 1 and 0 into it.
    byte loaded = 9;
    // loadCompetition returns the new list index: 0 for the first load and 1 for the second.
    EXPECT_EQ(champ_.loadCompetition(first.c_str(), &loaded), 0);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(champ_.loadCompetition(second.c_str(), &loaded), 1);
    int id = 0;
    champ_.getCompetitionListId(0, &id);
    EXPECT_EQ(id, 1000);
    champ_.getCompetitionListId(1, &id);
    EXPECT_EQ(id, 1001);
    // getCompetitionListId leaves id alone for an index outside the list, so id still holds 1001.
    champ_.getCompetitionListId(2, &id);  // outside the list: left alone
    EXPECT_EQ(id, 1001);

    // The last one loaded is the current one.
    _Competition* current = nullptr;
    champ_.getCurrentCompetition(&current);
    _Competition* atIndex = nullptr;
    champ_.getCompetition(1, &atIndex);
    EXPECT_EQ(current, atIndex);

    _Competition* firstComp = nullptr;
    champ_.getCompetition(0, &firstComp);
    // After the first is removed, its reload is appended at index 1 and gets id 1002, not the
    // freed 1000.
    champ_.removeCompetition(firstComp);
    EXPECT_EQ(champ_.getCompetitionCount(), 1);
    EXPECT_EQ(champ_.loadCompetition(first.c_str()), 1);
    champ_.getCompetitionListId(1, &id);
    EXPECT_EQ(id, 1002);

    // An index past the end sets the output to nullptr rather than leaving it as it was.
    champ_.getCompetition(5, &atIndex);
    EXPECT_EQ(atIndex, nullptr);
}

TEST_F(ChampionshipFolder, CurrentCompetitionAndLookups) {
    const std::string first = create("DATA001B.ROL", 1);
    const std::string second = create("DATA002B.ROL", 2);
    EXPECT_FALSE(champ_.hasLoadedCompetitions());
    // current starts as a non-null dummy to prove that getCurrentCompetition writes nullptr when
    // nothing is loaded.
    _Competition* current = reinterpret_cast<_Competition*>(&champ_);
    champ_.getCurrentCompetition(&current);
    EXPECT_EQ(current, nullptr);

    champ_.loadCompetition(first.c_str());
    champ_.loadCompetition(second.c_str());
    EXPECT_TRUE(champ_.hasLoadedCompetitions());
    // Only indexes 0 and 1 of the two loads are accepted; 2 and -1 return false.
    EXPECT_TRUE(champ_.setCurrentCompetition(0));
    EXPECT_FALSE(champ_.setCurrentCompetition(2));
    EXPECT_FALSE(champ_.setCurrentCompetition(-1));
    _Competition* firstComp = nullptr;
    champ_.getCompetition(0, &firstComp);
    champ_.getCurrentCompetition(&current);
    EXPECT_EQ(current, firstComp);
    // List id 1001 belongs to the second load, so the first competition is not found. An unknown
    // id gives nullptr, and a null output pointer is taken without harm.
    champ_.getCompetitionByListId(&current, 1001);
    EXPECT_NE(current, firstComp);
    champ_.getCompetitionByListId(&current, 999);
    EXPECT_EQ(current, nullptr);
    champ_.getCompetitionByListId(nullptr, 1000);

    // File names compare without regard to case.
    std::string upper = second;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // findCompetition gives the list index, here 1, or -1 when the file is not loaded.
    EXPECT_EQ(champ_.findCompetition(upper.c_str()), 1);
    EXPECT_TRUE(champ_.isCompetitionLoaded(first.c_str()));
    EXPECT_FALSE(champ_.isCompetitionLoaded(folder_.file("DATA003B.ROL").c_str()));
    EXPECT_EQ(champ_.findCompetition("DATA003B.ROL"), -1);

    // isCompetitionValid holds only for a pointer that is still in the list.
    EXPECT_TRUE(champ_.isCompetitionValid(firstComp));
    champ_.removeCompetition(firstComp);
    EXPECT_FALSE(champ_.isCompetitionValid(firstComp));
    EXPECT_FALSE(champ_.isCompetitionValid(nullptr));
    // The current one was closed: no current competition until another is chosen.
    champ_.getCurrentCompetition(&current);
    EXPECT_EQ(current, nullptr);
    champ_.removeCompetition(nullptr);  // not listed: nothing happens
    EXPECT_EQ(champ_.getCompetitionCount(), 1);
}

TEST_F(ChampionshipFolder, CalculationMethodAboveTenIsRefused) {
    // Method 11 is refused: the load returns -1, sets loaded to 0 and lists nothing.
    const std::string refused = create("DATA003B.ROL", 3, 11);
    byte loaded = 9;
    EXPECT_EQ(champ_.loadCompetition(refused.c_str(), &loaded), -1);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(champ_.getCompetitionCount(), 0);

    const std::string accepted = create("DATA004B.ROL", 4, 10);
    EXPECT_EQ(champ_.loadCompetition(accepted.c_str(), &loaded), 0);
    EXPECT_EQ(loaded, 1);
    // Once something is listed, a refused load returns 0 rather than -1, and loaded = 0 tells it
    // apart from a real load.
    EXPECT_EQ(champ_.loadCompetition(refused.c_str(), &loaded), 0);
    EXPECT_EQ(loaded, 0);
    int id = 0;
    champ_.getCompetitionListId(0, &id);
    EXPECT_EQ(id, 1001);  // the refused load used up 1000
    _Competition* current = nullptr;
    champ_.getCurrentCompetition(&current);
    EXPECT_NE(current, nullptr);

    // A file that cannot be read (missing, or not a competition file) gives a cleared header whose
    // method 0 would pass; it is refused all the same, so no empty, unsaveable tab stands for it.
    EXPECT_EQ(champ_.loadCompetition(folder_.file("DATA009B.ROL").c_str(), &loaded), 0);
    EXPECT_EQ(loaded, 0);
    const std::string garbage = folder_.file("DATA010B.ROL");
    std::FILE* f = std::fopen(garbage.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a competition file, though named like one", f);
    std::fclose(f);
    EXPECT_EQ(champ_.loadCompetition(garbage.c_str(), &loaded), 0);
    EXPECT_EQ(loaded, 0);
    // None of the refused loads added an entry, so only DATA004B.ROL is listed.
    EXPECT_EQ(champ_.getCompetitionCount(), 1);
}

// ---- Folder -----------------------------------------------------------------------------------------

TEST_F(ChampionshipFolder, ScanFindsCompetitionFilesInNameOrder) {
    // The files are created out of order, one with a lower-case name, to show that the scan sorts
    // them.
    create("DATA999B.ROL", 999, 6, "Last");
    create("data005b.rol", 5, 6, "Five");
    create("DATA000B.ROL", 0, 6, "Zero");
    touch("DATA01XB.ROL");   // matches the pattern: digits 0 and 1 give 1
    touch("DATA0001B.ROL");  // too long
    touch("DATA001A.ROL");   // wrong letter
    touch("XDATA001B.ROL");
    std::filesystem::create_directory(folder_.file("DATA002B.ROL"));  // not a normal file

    std::vector<sRolFileSearchRec> files;
    // champ, venue and date start as "old" so that the test sees the scan overwrite them with the
    // header texts that create wrote.
    char champ[256] = "old", venue[256] = "old", date[256] = "old";
    // The four matches are the three competition files and DATA01XB.ROL. The too-long name, the
    // wrong letter, the prefixed name and the directory are left out.
    ASSERT_EQ(champ_.listCompetitionFiles(&files, champ, venue, date), 4);
    ASSERT_EQ(files.size(), 4u);
    // The order is by character code: upper-case "DATA" names come before "data005b.rol", and
    // "DATA01XB" comes between "DATA000B" and "DATA999B".
    EXPECT_STREQ(files[0].szFileName, "DATA000B.ROL");
    EXPECT_STREQ(files[1].szFileName, "DATA01XB.ROL");
    EXPECT_STREQ(files[2].szFileName, "DATA999B.ROL");
    EXPECT_STREQ(files[3].szFileName, "data005b.rol");
    EXPECT_EQ(files[0].iFileNumber, 0);
    EXPECT_EQ(files[1].iFileNumber, 1);
    EXPECT_EQ(files[2].iFileNumber, 0);  // 999 is no file number
    EXPECT_EQ(files[3].iFileNumber, 5);
    // The full path joins the home folder and the name as found, keeping its case.
    EXPECT_EQ(std::string(files[3].szFullPath), folder_.path() + "/data005b.rol");
    EXPECT_STREQ(files[0].szCompName, "Zero");
    EXPECT_STREQ(files[2].szCompName, "Last");
    EXPECT_STREQ(files[3].szCompName, "Five");
    EXPECT_EQ(files[1].szCompName[0], '\0');  // not a competition file
    EXPECT_STREQ(champ, "Champ");
    EXPECT_STREQ(venue, "Venue");
    EXPECT_STREQ(date, "Date");

    // The free function scans the folder without the championship object and finds the same four
    // files.
    EXPECT_EQ(scanCompetitionFolder(folder_.path().c_str()), 4);
    EXPECT_TRUE(champ_.hasCompetitionFiles());
    int highest = -1;
    // The file numbers are 0, 1, 0 and 5, so the highest is 5.
    champ_.getMaxCompFileNumber(&highest);
    EXPECT_EQ(highest, 5);
}

TEST_F(ChampionshipFolder, EmptyOrMissingFolderHasNoFiles) {
    EXPECT_FALSE(champ_.hasCompetitionFiles());
    int highest = -1;
    champ_.getMaxCompFileNumber(&highest);
    // With no files in the home, the highest number is 0, not the -1 it started with.
    EXPECT_EQ(highest, 0);
    std::vector<sRolFileSearchRec> files;
    const std::string missing = folder_.file("missing");
    // A folder that does not exist scans as zero files rather than failing.
    EXPECT_EQ(scanCompetitionFolder(missing.c_str(), &files), 0);
    EXPECT_TRUE(files.empty());
    findMaxCompFileNumber(missing.c_str(), &highest);
    EXPECT_EQ(highest, 0);
}

TEST(Championship, MakesFileNamesInTheHomeFolder) {
    _Championship champ;
    char name[64];
    // Homes with and without a trailing slash give the same name.
    for (const char* home : {"/champ/", "/champ"}) {
        champ.setChampHome(home);
        champ.makeCompFileName(7, name, sizeof name);
        EXPECT_STREQ(name, "/champ/DATA007B.ROL") << home;
    }
    // A 12-byte buffer keeps 11 characters and the terminator, so the name is cut to
    // "/champ/DATA".
    champ.makeCompFileName(123, name, 12);
    EXPECT_STREQ(name, "/champ/DATA");
}

TEST(Championship, HomeAndSelectedFileNeedRoomForTheTerminator) {
    _Championship champ;
    champ.setChampHome("/home/champ");
    EXPECT_STREQ(champ.getChampHomePtr(), "/home/champ");
    char buffer[16];
    try {
        // "/home/champ" has 11 characters, so an 11-byte buffer leaves no room for the terminator
        // and the getter throws a const char*. Twelve bytes fit.
        champ.getChampHome(buffer, 11);
        FAIL() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, "getChampHome: pszHome too small");
    }
    champ.getChampHome(buffer, 12);
    EXPECT_STREQ(buffer, "/home/champ");

    champ.setCompToSwitchOrLoad("/a/DATA001B.ROL");
    try {
        // "/a/DATA001B.ROL" has 15 characters, so 15 bytes throw and 16 fit.
        champ.getCompToSwitchOrLoad(buffer, 15);
        FAIL() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, "getCompToSwitchOrLoad: pszFileName too small");
    }
    champ.getCompToSwitchOrLoad(buffer, 16);
    EXPECT_STREQ(buffer, "/a/DATA001B.ROL");

    const std::string tooLong(2000, 'h');
    champ.setChampHome(tooLong.c_str());
    // A home longer than kPathSize is cut to kPathSize - 1 characters, not refused.
    EXPECT_EQ(std::strlen(champ.getChampHomePtr()), _Championship::kPathSize - 1);
}

// ---- Marks event ------------------------------------------------------------------------------------

TEST_F(ChampionshipFolder, MarksEventOfAClosedCompetitionIsDropped) {
    const std::string path = create("DATA001B.ROL", 1);
    champ_.loadCompetition(path.c_str());
    _Competition* comp = nullptr;
    champ_.getCompetition(0, &comp);

    EXPECT_FALSE(champ_.haveRemoteMarksEvent());
    champ_.setRemoteMarksEvent(comp, 0);
    EXPECT_FALSE(champ_.haveRemoteMarksEvent());  // competitor 0 is no event
    champ_.setRemoteMarksEvent(comp, 4);
    _Competition* eventComp = nullptr;
    int skater = 0;
    // The event gives back the competition and skater that were set together.
    EXPECT_TRUE(champ_.haveRemoteMarksEvent(&eventComp, &skater));
    EXPECT_EQ(eventComp, comp);
    EXPECT_EQ(skater, 4);
    champ_.clearRemoteMarksEvent();
    // Clearing also resets the outputs to nullptr and 0.
    EXPECT_FALSE(champ_.haveRemoteMarksEvent(&eventComp, &skater));
    EXPECT_EQ(eventComp, nullptr);
    EXPECT_EQ(skater, 0);

    // A competition that is not listed, given by a worker: traced and dropped.
    _Competition stranger;
    // stranger is a local competition that was never loaded into the championship.
    champ_.setRemoteMarksEvent(&stranger, 2);
    EXPECT_TRUE(champ_.haveRemoteMarksEvent());  // without asking for the competition
    EXPECT_FALSE(champ_.haveRemoteMarksEvent(&eventComp, nullptr));
    EXPECT_EQ(eventComp, nullptr);
    // Asking with a competition output found the stranger unlisted and dropped the event, so later
    // asks find nothing either.
    EXPECT_FALSE(champ_.haveRemoteMarksEvent());

    // Closing the competition drops its pending event, so that a competition loaded later at the
    // same address does not inherit it.
    champ_.setRemoteMarksEvent(comp, 4);
    champ_.removeCompetition(comp);
    champ_.loadCompetition(path.c_str());
    EXPECT_FALSE(champ_.haveRemoteMarksEvent(&eventComp, &skater));
    EXPECT_EQ(eventComp, nullptr);
}

TEST_F(ChampionshipFolder, MarksEventFromSeveralThreads) {
    // Two workers store events while the GUI timer fetches and clears them and a third thread opens
    // and closes competitions: a fetched event is always a pair that one worker set together, and its
    // competition is listed.
    const std::string path = create("DATA001B.ROL", 1);
    champ_.loadCompetition(path.c_str());
    // The same file is loaded twice to get two listed competitions, at indexes 0 and 1.
    champ_.loadCompetition(path.c_str());
    _Competition* comps[2] = {};
    champ_.getCompetition(0, &comps[0]);
    champ_.getCompetition(1, &comps[1]);

    constexpr int kRounds = 2000;
    std::atomic<int> workersDone{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < 2; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 1; i <= kRounds; ++i) {
                // Each worker encodes itself in the skater number: worker 1's round 5 is 10005.
                // The fetcher uses this to tell which competition must come with it.
                champ_.setRemoteMarksEvent(comps[w], w * 10000 + i);
                _Competition* listed = nullptr;
                // The loads and removals of the third thread must never move the workers'
                // competitions away from indexes 0 and 1.
                champ_.getCompetition(w, &listed);
                EXPECT_EQ(listed, comps[w]);
            }
            ++workersDone;
        });
    }
    threads.emplace_back([&] {
        while (workersDone < 2) {
            const int index = champ_.loadCompetition(path.c_str());
            _Competition* extra = nullptr;
            champ_.getCompetition(index, &extra);
            int id = 0;
            champ_.getCompetitionListId(index, &id);
            // Ids 1000 and 1001 went to the first two loads, so every extra load gets 1002 or
            // more.
            EXPECT_GE(id, 1002);
            champ_.removeCompetition(extra);
        }
    });
    // The main window's timer.
    int fetched = 0;
    auto fetch = [&] {
        _Competition* comp = nullptr;
        int skater = 0;
        if (champ_.haveRemoteMarksEvent(&comp, &skater)) {
            // Dividing by 10000 gives back the worker: 10005 / 10000 = 1, and worker 0's rounds,
            // at most 2000, give 0.
            const int worker = skater / 10000;
            ASSERT_TRUE(worker == 0 || worker == 1) << skater;
            EXPECT_EQ(comp, comps[worker]) << skater;
            // The fetched competition must still be listed, even while the third thread removes
            // its own loads.
            EXPECT_TRUE(champ_.isCompetitionValid(comp));
            champ_.clearRemoteMarksEvent();
            ++fetched;
        }
    };
    while (workersDone < 2) {
        fetch();
    }
    for (std::thread& t : threads) {
        t.join();
    }
    // The last event stays until it is fetched.
    fetch();
    EXPECT_GT(fetched, 0);
    // The last fetch cleared the final event, and no worker sets any more.
    EXPECT_FALSE(champ_.haveRemoteMarksEvent());
    // Only the two loads from the start remain, because every extra load was removed again.
    EXPECT_EQ(champ_.getCompetitionCount(), 2);
}

// ---- Options -------------------------------------------------------------------------------------

TEST(Championship, ViewOptionsStartClearAndKeepTheirValue) {
    struct Option {
        // Each option is a pair of free getter and setter functions.
        byte (*get)();
        void (*set)(byte);
    };
    const Option options[] = {
        {&getLongClubNames, &setLongClubNames},
        {&getDisplaySkatingOrderOnCompetitorReport, &setDisplaySkatingOrderOnCompetitorReport},
        {&getDisplayTechnicalDetailsOnCompetitorReport, &setDisplayTechnicalDetailsOnCompetitorReport},
        {&getEnableRemoteDataInterface, &setEnableRemoteDataInterface},
    };
    for (const Option& option : options) {
        // All four options start at 0.
        EXPECT_EQ(option.get(), 0);
    }
    for (const Option& option : options) {
        option.set(1);
        EXPECT_EQ(option.get(), 1);
        for (const Option& other : options) {
            // Setting one option leaves every other at 0, so no two options share one value.
            EXPECT_EQ(other.get(), &other == &option ? 1 : 0);
        }
        // Each option is set back to 0, so the next one starts with all of them clear.
        option.set(0);
    }
}

TEST(Championship, OneObjectForTheRun) {
    _Championship* champ = getChampionship();
    ASSERT_NE(champ, nullptr);
    // getChampionship returns the same object on every call.
    EXPECT_EQ(getChampionship(), champ);
}

}  // namespace
