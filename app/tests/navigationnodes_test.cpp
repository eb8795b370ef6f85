/*
 * Builds the navigation tree for every competition kind and file version, compares its dump with a
 * stored golden file, and checks that no node id repeats within a tree; a tree with no competition
 * and trees for kinds outside 0..8 hold only the root.
 */
#include "app/navigationnodes.h"

#include <set>

#include <gtest/gtest.h>

#include "golden.h"
#include "model/competition/competition.h"
#include "model/file/driver.h"

TEST(NavigationTree, EveryKindAndFileVersionAgainstItsGoldenDump) {
    // Indexed by version minus one.
    const int16 typeWords[] = {TYPE_WORD_V1, TYPE_WORD_V2, TYPE_WORD_V3, TYPE_WORD_V4};
    // Kinds 0..8 in order; the trees they share.
    const char* shapes[] = {"singles", "pairs",           "dance_till_2015", "pairs", "pairs",
                            "pairs",   "dance_till_2015", "dance",           "dance"};
    for (int kind = 0; kind <= 8; ++kind) {
        for (int version = 1; version <= 4; ++version) {
            _Competition comp;
            tsKda* kda = nullptr;
            comp.getKDA(&kda);
            kda->Wettbewerb = static_cast<byte>(kind);
            kda->TypeWord = typeWords[version - 1];
            // Versions 3 and 4 read the _skaterinfo golden of the same shape; for example, kind 7
            // with version 3 reads "dance_skaterinfo".
            const std::string name = std::string(shapes[kind]) + (version >= 3 ? "_skaterinfo" : "");
            const TNavNode tree = NavigationTreeOf(comp);
            EXPECT_EQ(DumpNavigationTree(tree), golden(name)) << "kind " << kind << " version " << version;
            const std::vector<int> list = NavigationIds(tree);
            // A multiset keeps duplicates, so an id that appears twice gives a count of 2.
            const std::multiset<int> ids(list.begin(), list.end());
            for (int id : ids) {
                EXPECT_EQ(ids.count(id), 1u) << "id " << id << " twice in kind " << kind;
            }
        }
    }
}

TEST(NavigationTree, RootOnlyWithoutACompetitionOrForAnUnknownKind) {
    EXPECT_EQ(DumpNavigationTree(NavigationRootOnly()), "Scorvane (1)\n");
    // Kind 9 is one past the last kind tested above, and 255 is the largest byte value; both give
    // only the root, whatever the flag.
    EXPECT_EQ(DumpNavigationTree(NavigationTreeOfKind(9, true)), "Scorvane (1)\n");
    EXPECT_EQ(DumpNavigationTree(NavigationTreeOfKind(255, false)), "Scorvane (1)\n");
}
