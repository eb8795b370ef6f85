/*
 * Runs cModOrderAuto on a real competition file through CompetitionOrderSource. That source lets
 * the model read stored results from a _Competition and write the drawn order into its header. The
 * fixture creates and saves a singles file with short and long parts and 14 named competitors. The
 * tests then store a short-programme result, draw with a fixed seed and check the long-part order
 * in the header, or they check what loadResult gives once the file is gone.
 */
#include "forms/models/modordersource_competition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "forms/models/modorderauto.h"
#include "model/competition/tests/competition_fixture.h"
#include "model/draw/random.h"
#include "model/file/driver.h"
#include "platform/text/fixedfield.h"

namespace {

// A singles competition file with short and long parts and 14 competitors, loaded.
class CompetitionOrder : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        path_ = folder_.file("DATA001B.ROL");
        ASSERT_TRUE(
            createCompetitionFile(path_.c_str(), "Championship", "Venue", "Date", "Men", 1, CK_Single, 6));
        comp_.setCompFileName(path_.c_str());
        ASSERT_EQ(comp_.load(), ROLDRV_OK);
        tsKda* kda = kdaOf(comp_);
        kda->PartFlags[PART_SHORT] = 1;
        kda->PartFlags[PART_LONG] = 1;
        for (int i = 0; i < 14; ++i) {
            writeField(competitorsOf(comp_)[i].Names[0], "Skater " + std::to_string(i + 1));
        }
        // All 14 records are named before the count is set and the file is saved, so a reload sees
        // 14 competitors.
        kda->CompetitorCount = 14;
        ASSERT_EQ(comp_.save(), ROLDRV_OK);
    }

    TempFolder folder_;
    std::string path_;
    _Competition comp_;
};

TEST_F(CompetitionOrder, GroupDrawFollowsTheStoredRankingIntoTheHeader) {
    const std::vector<int> ranking{3, 7, 1, 12, 5, 14, 9, 2, 11, 6, 13, 4, 10, 8};  // short programme
    // Value-initialised so entries past the 14 ranked ones stay zero; index 2 matches the type
    // passed to saveResult.
    Erg result{};
    result.sorted = 1;
    result.index = 2;
    result.AnzGewLf = static_cast<int16>(ranking.size());
    for (size_t e = 0; e < ranking.size(); ++e) {
        result.entries[e].skater = static_cast<int16>(ranking[e]);
        result.entries[e].place = static_cast<int16>(e + 1);
    }
    Tov tov{};
    comp_.saveResult(2, &result, &tov);

    CompetitionOrderSource source(&comp_);
    cModOrderAuto model;
    model.load(&source, 3);
    ASSERT_EQ(model.getCntSkaterOfOption(0), 14);
    EXPECT_EQ(model.getSkaterOfRow(1), 3);  // the winner of the short programme heads the list
    model.buildGroups();
    seedRandom(5489);
    ASSERT_TRUE(model.drawGroups()) << model.getLastError();
    model.save(&source);

    // The lowest ranked group (6 13 4 10 8) skates first, the best ranked (3 7 1 12) last.
    const int expected[] = {8, 10, 6, 13, 4, 11, 2, 9, 14, 5, 12, 7, 3, 1};
    const int16* order = kdaOf(comp_)->SkatingOrder[PART_LONG];
    // Seed and ranking are those of the fake-source draw, so the file must hold the same
    // lowest-group-first order.
    EXPECT_EQ(std::vector<int>(order, order + 14),
              std::vector<int>(std::begin(expected), std::end(expected)));
    // The entry after the last competitor stays zero.
    EXPECT_EQ(order[14], 0);
    const int16* shortOrder = kdaOf(comp_)->SkatingOrder[PART_SHORT];
    // Only the part that was loaded is written; the short order keeps its zeros.
    EXPECT_EQ(std::vector<int>(shortOrder, shortOrder + 14), std::vector<int>(14, 0));  // untouched
}

TEST_F(CompetitionOrder, AResultTheFileCannotGiveReadsAsCleared) {
    std::filesystem::remove(path_);
    CompetitionOrderSource source(&comp_);
    Erg result;
    // Filling with 0x5A first shows that loadResult writes every byte of the result, not just some
    // fields.
    std::memset(&result, 0x5A, sizeof result);
    source.loadResult(2, &result);
    const std::vector<unsigned char> cleared(sizeof result, 0);
    EXPECT_EQ(std::memcmp(&result, cleared.data(), sizeof result), 0);
}

}  // namespace
