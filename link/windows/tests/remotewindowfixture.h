#pragma once
// A championship folder with loaded competitions and an event map, for the remote controller's
// window tests; and a bounded wait that lets the GUI thread take what the workers posted.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "link/model/tests/championshipfixture.h"

// Processes events until the condition holds; false when it did not within the time.
bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = std::chrono::seconds(5));

class RemoteChampionship {
  public:
    // Writes the competitions, builds the folder's event map and loads them.
    explicit RemoteChampionship(const std::vector<CompetitionSetup>& specs);
    ~RemoteChampionship();

    _Competition* competition(int index) const;
    const std::string& folder() const { return folder_.path(); }

  private:
    TempFolder folder_;
};
