/*
 * Tests the rules that decide whether a part's skating order can be set by hand, drawn by groups,
 * or drawn for the whole competition. Each case builds a header and competitor entries with make,
 * where the letters C, S and L switch the compulsory, short and long part flags on. The tests then
 * check the answer of each rule.
 */
#include "forms/models/skatingorder_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both members are value-initialised, so every flag and count that make does not set is zero,
// including the records past the entries.
struct Competition {
    tsKda kda{};
    std::vector<tsTeilnehmer> competitors = std::vector<tsTeilnehmer>(TMaxTene);
};

// A header with the parts "CSL" spells (compulsory, short, long) and one entry of parts per
// competitor, spelt the same way.
Competition make(byte kind, const std::string& parts, const std::vector<std::string>& entries) {
    Competition c;
    c.kda.Wettbewerb = kind;
    c.kda.PartFlags[PART_COMPULSORY] = parts.find('C') != std::string::npos;
    c.kda.PartFlags[PART_SHORT] = parts.find('S') != std::string::npos;
    c.kda.PartFlags[PART_LONG] = parts.find('L') != std::string::npos;
    // The count follows the number of entries given, so an empty list gives a competition with
    // nobody in it.
    c.kda.CompetitorCount = static_cast<int16>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        c.competitors[i].PartFlags[PART_COMPULSORY] = entries[i].find('C') != std::string::npos;
        c.competitors[i].PartFlags[PART_SHORT] = entries[i].find('S') != std::string::npos;
        c.competitors[i].PartFlags[PART_LONG] = entries[i].find('L') != std::string::npos;
    }
    return c;
}

// With short and long set, parts 2 and 3 are accepted and part 1 is refused because the compulsory
// part is missing; 0 and 4 are refused as well. A count of zero, or a negative one, refuses even a
// present part.
TEST(SkatingOrderRules, ManualOrderNeedsThePartAndACompetitor) {
    Competition c = make(CK_Single, "SL", {"", ""});
    EXPECT_TRUE(canOrderPartManually(&c.kda, 2));
    EXPECT_TRUE(canOrderPartManually(&c.kda, 3));
    EXPECT_FALSE(canOrderPartManually(&c.kda, 1)) << "no compulsory part";
    EXPECT_FALSE(canOrderPartManually(&c.kda, 0));
    EXPECT_FALSE(canOrderPartManually(&c.kda, 4));
    c.kda.CompetitorCount = 0;
    EXPECT_FALSE(canOrderPartManually(&c.kda, 3)) << "nobody to order";
    c.kda.CompetitorCount = -3;
    EXPECT_FALSE(canOrderPartManually(&c.kda, 3)) << "a damaged count is no competitor";
}

// A group draw of part 3 needs an earlier part, so long alone is refused. For singles with
// compulsory and long only, each entry must take both parts or neither, and one taking just one of
// them refuses the draw. Pairs, and headers with all three parts, accept whatever the entries
// hold.
TEST(SkatingOrderRules, GroupDrawNeedsAnEarlierPartAndConsistentEntries) {
    struct Case {
        const char* what;
        byte kind;
        const char* parts;
        std::vector<std::string> entries;
        int part;
        bool available;
    };
    const Case cases[] = {
        {"short and long", CK_Single, "SL", {"SL", "SL"}, 3, true},
        {"long only", CK_Single, "L", {"L", "L"}, 3, false},
        {"part not present", CK_Single, "CS", {"CS"}, 3, false},
        {"nobody", CK_Single, "SL", {}, 3, false},
        {"compulsory and long, everyone both", CK_Single, "CL", {"CL", "CL"}, 3, true},
        {"compulsory and long, someone neither", CK_Single, "CL", {"CL", ""}, 3, true},
        {"compulsory and long, someone long only", CK_Single, "CL", {"CL", "L"}, 3, false},
        {"compulsory and long, someone compulsory only", CK_Single, "CL", {"C", "CL"}, 3, false},
        {"pairs are not checked entry by entry", CK_Pairs, "CL", {"CL", "L"}, 3, true},
        {"three parts are not checked entry by entry", CK_Single, "CSL", {"CSL", "L"}, 3, true},
    };
    for (const Case& c : cases) {
        Competition comp = make(c.kind, c.parts, c.entries);
        EXPECT_EQ(canDrawPartByGroups(&comp.kda, comp.competitors.data(), c.part), c.available) << c.what;
    }
}

// The whole draw needs at least one part flag in the header; no competitor entries are needed, as
// the cases with an empty list show.
TEST(SkatingOrderRules, WholeDrawNeedsAnyPart) {
    Competition none = make(CK_Single, "", {"", ""});
    EXPECT_FALSE(canDrawWholeCompetition(&none.kda));
    for (const char* parts : {"C", "S", "L"}) {
        Competition one = make(CK_Single, parts, {});
        EXPECT_TRUE(canDrawWholeCompetition(&one.kda)) << parts;
    }
}

}  // namespace
