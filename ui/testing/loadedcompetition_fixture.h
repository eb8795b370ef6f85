#pragma once
// A competition in a real file, loaded into the championship as the current one, with the scripted UI
// services answering every box and dialog and model messages routed into them as in the program.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "model/competition/championship.h"
#include "model/competition/tests/markcompetition_fixture.h"
#include "ui/scripteduiservices.h"
#include "ui/uinotifier.h"

class LoadedCompetitionFixture : public MarkCompetitionFixture {
  protected:
    void load(int kind, int judges, std::initializer_list<std::pair<const char*, const char*>> names,
              bool compulsory = false) {
        setUp(kind, judges, names, compulsory);
        byte loaded = 0;
        const int index = getChampionship()->loadCompetition(path_.c_str(), &loaded);
        ASSERT_EQ(loaded, 1);
        getChampionship()->setCurrentCompetition(index);
        getChampionship()->getCurrentCompetition(&pc_);
        ASSERT_NE(pc_, nullptr);
    }

    void TearDown() override {
        if (pc_ != nullptr) {
            getChampionship()->removeCompetition(pc_);
        }
    }

    tsKda* kda() { return kdaOf(*pc_); }
    tsTeilnehmer* competitors() { return competitorsOf(*pc_); }

    TScriptedUiServices ui_;
    TUiNotifier notifier_;
    _Competition* pc_ = nullptr;
};
