#include <gtest/gtest.h>

#include "link/rollart/rollartrecords.h"

namespace {

struct LineCase {
    RollartCompetition competition;
    const char* line;
};

// The columns are counted in bytes: a UTF-8 name is padded with fewer blanks than it has letters.
TEST(RollartRecords, CompetitionLineHasFixedColumnsThatWideFieldsPushRight) {
    const LineCase cases[] = {
        {{7, "abc", "abcd", 2}, "0007 abc                      abcd                 02"},
        {{12345, "Senior", "Calais", 3}, "12345 Senior                   Calais               03"},
        {{1, "Championnat Régional Juniors", "Villeneuve-sur-Lot Sud", 1},
         "0001 Championnat Régional Juniors Villeneuve-sur-Lot Sud 01"},
        {{2, "Kür Damen", "Göttingen", 0}, "0002 Kür Damen               Göttingen           00"},
        {{5, "", "", 123}, "0005                                               123"},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(formatRollartCompetition(c.competition), c.line) << c.competition.name;
    }
}

}  // namespace
