#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "model/text/rolstores.h"
#include "model/text/vocabulary.h"
#include "platform/sys/notifier.h"
#include "platform/sys/testing/timezone.h"
#include "views/sodnames.h"
#include "views/sodwriter.h"
#include "views/tests/sodfixture.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SodFile : public testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("sodfile-" + std::to_string(getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        f_.kda.PartFlags[PART_SHORT] = 1;
        f_.competitor(1, {"Anna", "Ben"});
        f_.order(PART_SHORT, {1});
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
    SodFixture f_{CK_Pairs, "Cup", "Pairs"};
    RecordingNotifier notifier_;
};

TEST_F(SodFile, WritesTheScriptWithCrLfLineEnds) {
    const std::string path = sodScriptPath(folder_.string());
    EXPECT_EQ(path, (folder_ / "roller.sod").string());
    ASSERT_TRUE(writeSodFile(f_.competition(), 22, path, kSodTestTime));

    EXPECT_EQ(readAll(path),
              std::regex_replace(kSodCommentBlock + "\npendrel          = cers_2016_senior_pairs_short;"
                                                    "\n\nevent             = \"Cup\";"
                                                    "\n\ncompetition       = \"Pairs\";\n"
                                                    "\n\n"
                                                    "skater   0  = { 1, \"Anna\", \"Ben\"};\n"
                                                    "\n\ntypeset page;\n\n"
                                                    "\n\nend .\n\n",
                                 std::regex("\n"), "\r\n"));
    EXPECT_EQ(folderNames(), std::vector<std::string>{"roller.sod"});  // no temporary file left
    EXPECT_TRUE(notifier_.messages().empty());
}

// A script copied from a system that ignores letter case must not stay beside the new one.
TEST_F(SodFile, ReplacesTheScriptInAnyLetterCase) {
    std::ofstream(folder_ / "ROLLER.SOD") << "old";
    std::ofstream(folder_ / "roller.sod") << "older";
    std::ofstream(folder_ / "roller.sod.bak") << "kept";

    ASSERT_TRUE(writeSodFile(f_.competition(), 22, sodScriptPath(folder_.string()), kSodTestTime));
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"roller.sod", "roller.sod.bak"}));
    EXPECT_NE(readAll(folder_ / "roller.sod").find("pendrel          = cers_2016_senior_pairs_short;"),
              std::string::npos);
}

// A folder where the script's name is a link to another spelling of it: the link's file is the one
// written, and only a stale spelling beside them goes.
TEST_F(SodFile, ALinkToAnotherSpellingIsTheScriptNotAStaleCopy) {
    std::ofstream(folder_ / "ROLLER.SOD") << "old";
    fs::create_symlink("ROLLER.SOD", folder_ / "roller.sod");
    std::ofstream(folder_ / "Roller.Sod") << "stale";

    ASSERT_TRUE(writeSodFile(f_.competition(), 22, sodScriptPath(folder_.string()), kSodTestTime));
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"ROLLER.SOD", "roller.sod"}));
    EXPECT_TRUE(fs::is_symlink(folder_ / "roller.sod"));
    EXPECT_NE(readAll(folder_ / "roller.sod").find("pendrel          = cers_2016_senior_pairs_short;"),
              std::string::npos);
    EXPECT_TRUE(notifier_.messages().empty());
}

TEST_F(SodFile, RefusalLeavesAnEarlierScriptAlone) {
    const fs::path path = folder_ / "roller.sod";
    std::ofstream(path) << "earlier";
    EXPECT_FALSE(writeSodFile(f_.competition(), 7, path.string(), kSodTestTime));
    f_.kda.SkatingOrder[PART_SHORT][0] = 0;
    EXPECT_FALSE(writeSodFile(f_.competition(), 22, path.string(), kSodTestTime));
    EXPECT_EQ(readAll(path), "earlier");
    EXPECT_EQ(notifier_.messages().size(), 1u);  // the unsupported type only
}

TEST_F(SodFile, FolderThatCannotBeWrittenGivesTheMessage) {
    const fs::path path = folder_ / "missing" / "roller.sod";
    EXPECT_FALSE(writeSodFile(f_.competition(), 22, path.string(), kSodTestTime));
    ASSERT_EQ(notifier_.messages().size(), 1u);
    EXPECT_EQ(notifier_.messages()[0].caption, "Error");
    EXPECT_EQ(notifier_.messages()[0].text, "Can't create the file ROLLER.SOD");
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

// The form dialog's call: the program's name stores and the local time of the clock's moment.
TEST_F(SodFile, ProgramCallUsesTheNameStoresAndTheClock) {
    InitCompulsoryFigureNames();
    SodFixture singles(CK_Single, "Cup", "Ladies");
    singles.kda.PartFlags[PART_COMPULSORY] = 1;
    singles.figures({1, 99}, "rl");
    singles.competitor(1, {"Ann"});
    singles.order(PART_COMPULSORY, {1});
    const std::string path = sodScriptPath(folder_.string());
    const struct {
        const char* zone;
        std::time_t now;
        const char* stamp;
    } cases[] = {
        // 2024-03-04 21:07:02 UTC, five hours later: the next day.
        {kZoneFiveHoursEast, 1709586422, "   Date:     2024/03/05\r\n   Time:     02:07:02\r\n"},
        // 2024-07-01 01:30:00 UTC, two hours earlier in summer: the day before.
        {kZoneWithSummerTime, 1719797400, "   Date:     2024/06/30\r\n   Time:     23:30:00\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const ScopedTimeZone zone(c.zone);
        ASSERT_TRUE(writeSodFile(&singles.kda, singles.competitors.data(), 1, path.c_str(), c.now));
        const std::string text = readAll(path);
        EXPECT_NE(text.find("\r\n\r\n" + std::string(c.stamp) + "   Creator:"), std::string::npos) << text;
        EXPECT_NE(text.find("\r\nfigure  0        = { 1, \"Eights RFO\"};"), std::string::npos);
        EXPECT_NE(text.find("\r\nfigure  1        = {99, \"\"};"), std::string::npos);  // beyond the store
    }
}

TEST(VocabularySodNames, LooksNamesUpInTheStores) {
    InitSetPatternDanceNames();
    const VocabularySodNames names;
    EXPECT_EQ(names.shortDanceName(CK_SoloDance_till_2015, 0), "");
    EXPECT_NE(names.shortDanceName(CK_SoloDance_till_2015, 1), "");
    EXPECT_EQ(names.shortDanceName(CK_SoloDance_till_2015, 17), "");
    EXPECT_EQ(names.shortDanceName(CK_SoloDance_till_2015, 1000), "");  // beyond the store's slots
}

// Each name store holds its own name at one id beyond the built-in ones, so that a lookup in the
// wrong store shows: the original dance and the O.S.P. are named from the set patterns, the style
// dances from the couples' or the solo skaters' store, and the free-skating kinds name none.
TEST(VocabularySodNames, ShortDanceReadsItsKindsStore) {
    constexpr int kId = 40;
    InitBuiltInTables();
    OriginalSetPatternNames.PutString(kId, "set pattern");
    OriginalDanceNames.PutString(kId, "original dance store");
    CouplesStyleDanceNames.PutString(kId, "couples style");
    SoloStyleDanceNames.PutString(kId, "solo style");
    const struct {
        int kind;
        const char* name;
    } cases[] = {
        {CK_Single, ""},
        {CK_Pairs, ""},
        {CK_Dance_till_2015, "set pattern"},
        {CK_Quartets, ""},
        {CK_Precision, ""},
        {CK_Show, ""},
        {CK_SoloDance_till_2015, "set pattern"},
        {CK_Dance_new, "couples style"},
        {CK_SoloDance_new, "solo style"},
        {9, ""},
    };
    const VocabularySodNames names;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(names.shortDanceName(c.kind, kId), c.name);
        EXPECT_EQ(names.shortDanceName(c.kind, kId + 1), "");
    }
    InitBuiltInTables();
}

}  // namespace
