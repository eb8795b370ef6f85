#pragma once
// A competition in a real file in a temporary folder, for the tests of the set-up pages and their
// models: made by the file driver, loaded as the program loads it, and read back by a second load.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/competition/tests/competition_fixture.h"

class CompetitionFile {
  public:
    CompetitionFile(int kind, int calcMethod, const char* name = "Test Competition") {
        path_ = folder_.file("DATA001B.ROL");
        EXPECT_TRUE(
            createCompetitionFile(path_.c_str(), "Championship", "Venue", "Date", name, 1, kind, calcMethod));
        comp_ = reload();
    }

    _Competition& comp() { return *comp_; }
    tsKda* kda() { return kdaOf(*comp_); }
    tsTeilnehmer* competitors() { return competitorsOf(*comp_); }
    const std::string& path() const { return path_; }
    const TempFolder& folder() const { return folder_; }

    // A fresh competition read from the file: what the driver really stored.
    std::unique_ptr<_Competition> reload() const {
        auto comp = std::make_unique<_Competition>();
        comp->setCompFileName(path_.c_str());
        EXPECT_EQ(comp->load(), 0);
        return comp;
    }

  private:
    TempFolder folder_;
    std::string path_;
    std::unique_ptr<_Competition> comp_;
};

// The competition file loaded into the program's championship as its current competition while the
// object lives, as the pages find it.
class CurrentCompetition {
  public:
    CurrentCompetition(int kind, int calcMethod) : file_(kind, calcMethod) {
        byte loaded = 0;
        getChampionship()->loadCompetition(file_.path().c_str(), &loaded);
        EXPECT_EQ(loaded, 1);
        getChampionship()->getCurrentCompetition(&comp_);
    }
    ~CurrentCompetition() { getChampionship()->removeCompetition(comp_); }
    CurrentCompetition(const CurrentCompetition&) = delete;
    CurrentCompetition& operator=(const CurrentCompetition&) = delete;

    _Competition& comp() { return *comp_; }
    tsKda* kda() { return kdaOf(*comp_); }
    tsTeilnehmer* competitors() { return competitorsOf(*comp_); }
    const CompetitionFile& file() const { return file_; }
    std::unique_ptr<_Competition> reload() const { return file_.reload(); }

  private:
    CompetitionFile file_;
    _Competition* comp_ = nullptr;
};
