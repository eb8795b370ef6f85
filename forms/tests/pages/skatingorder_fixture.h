/*
 * Builds one competition file in a temporary folder with the part flags and competitors a test
 * gives, optionally stores a short programme ranking as result 2, then loads it through the
 * championship and returns the current competition. savedOrder reads a part's skating order from a
 * fresh load of the same file, and blockTheFile makes the next write fail; both use the path that
 * open sets, so open must come first. TearDown removes every loaded competition, so each test
 * starts with none.
 */
#pragma once
// A championship folder with one competition file whose header and competitors a test sets up, then
// loaded as the championship's current competition, and the file read back after a page saved it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTableWidget>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/competition/championship.h"
#include "model/competition/tests/competition_fixture.h"
#include "model/file/driver.h"
#include "platform/text/fixedfield.h"
#include "ui/scripteduiservices.h"
#include "ui/testing/recordingshell.h"

struct TestSkater {
    std::string name;
    std::string nation;
    std::string club;
    // Letters C, S and L stand for the compulsory, short and long parts.
    std::string parts = "CSL";  // the parts he is entered for
    int topTeamLevel = 0;
};

class SkatingOrderPage : public ::testing::Test {
  protected:
    void TearDown() override {
        _Championship* champ = getChampionship();
        // Takes the first competition each time until the count reaches zero.
        while (champ->getCompetitionCount() > 0) {
            _Competition* pComp = nullptr;
            champ->getCompetition(0, &pComp);
            champ->removeCompetition(pComp);
        }
    }

    // Writes the file (parts spelt "CSL"), stores the short programme's ranking when one is given,
    // and loads it as the current competition.
    _Competition* open(byte kind, const std::string& parts, const std::vector<TestSkater>& skaters,
                       const std::vector<int>& shortRanking = {}, int calcMethod = 6) {
        // The championship's home is set to the temporary folder before the file is created there.
        getChampionship()->setChampHome(folder_.path().c_str());
        path_ = folder_.file("DATA001B.ROL");
        EXPECT_TRUE(createCompetitionFile(path_.c_str(), "Championship", "Venue", "Date", "Men", 1, kind,
                                          calcMethod));
        {
            // The local competition is saved and destroyed at the end of this block, before the
            // championship loads the file.
            _Competition comp;
            comp.setCompFileName(path_.c_str());
            EXPECT_EQ(comp.load(), ROLDRV_OK);
            tsKda* kda = kdaOf(comp);
            kda->PartFlags[PART_COMPULSORY] = parts.find('C') != std::string::npos;
            kda->PartFlags[PART_SHORT] = parts.find('S') != std::string::npos;
            kda->PartFlags[PART_LONG] = parts.find('L') != std::string::npos;
            tsTeilnehmer* tene = competitorsOf(comp);
            for (size_t i = 0; i < skaters.size(); ++i) {
                const TestSkater& s = skaters[i];
                writeField(tene[i].Names[0], s.name);
                writeField(tene[i].Nations[0], s.nation);
                writeField(tene[i].Club, s.club);
                for (int p = 0; p < PART_COUNT; ++p) {
                    // Part p is looked up as the p-th letter of "CSL", so index 0 checks for 'C'.
                    tene[i].PartFlags[p] = s.parts.find("CSL"[p]) != std::string::npos;
                }
                tene[i].TopTeamLevel = static_cast<byte>(s.topTeamLevel);
            }
            kda->CompetitorCount = static_cast<int16>(skaters.size());
            EXPECT_EQ(comp.save(), ROLDRV_OK);
            // Each ranked competitor gets places 1, 2, … in list order. Example: {3, 7, 1} gives
            // competitor 3 place 1, competitor 7 place 2 and competitor 1 place 3.
            if (!shortRanking.empty()) {
                Erg result{};
                result.sorted = 1;
                result.index = 2;
                result.AnzGewLf = static_cast<int16>(shortRanking.size());
                for (size_t e = 0; e < shortRanking.size(); ++e) {
                    result.entries[e].skater = static_cast<int16>(shortRanking[e]);
                    result.entries[e].place = static_cast<int16>(e + 1);
                }
                Tov tov{};
                comp.saveResult(2, &result, &tov);
            }
        }
        byte loaded = 0;
        getChampionship()->loadCompetition(path_.c_str(), &loaded);
        // 1 means the file was loaded; the returned pointer is checked by the callers.
        EXPECT_EQ(loaded, 1);
        _Competition* pComp = nullptr;
        getChampionship()->getCurrentCompetition(&pComp);
        return pComp;
    }

    // The part's skating order as the file holds it, up to the last filled position.
    std::vector<int> savedOrder(int part) const {
        _Competition again;
        again.setCompFileName(path_.c_str());
        EXPECT_EQ(again.load(), ROLDRV_OK);
        const int16* order = kdaOf(again)->SkatingOrder[part];
        std::vector<int> result(order, order + TMaxTene);
        // Trims only trailing zeros: {2, 1, 3, 0, 0, …} becomes {2, 1, 3}, and a zero inside
        // stays.
        while (!result.empty() && result.back() == 0) {
            result.pop_back();
        }
        return result;
    }

    // Puts a directory where the file was, so that writing it fails.
    void blockTheFile() {
        std::filesystem::remove(path_);
        std::filesystem::create_directory(path_);
    }

    TempFolder folder_;
    std::string path_;
    TScriptedUiServices ui_;
    TRecordingShell shell_;
};

template <class T>
T* child(QWidget& parent, const QString& name) {
    T* found = parent.findChild<T*>(name);
    // A non-fatal check, so a missing widget logs its name and nullptr is returned to the caller.
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

inline std::vector<QString> columnOf(const QTableWidget* grid, int column) {
    std::vector<QString> texts;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* item = grid->item(row, column);
        // A cell without an item counts as empty text, so the result has one entry per row.
        texts.push_back(item != nullptr ? item->text() : QString());
    }
    return texts;
}

inline void releaseKey(QWidget* widget, int key, bool autoRepeat = false) {
    // A release event with no text, sent synchronously to the widget.
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(widget, &release);
}
