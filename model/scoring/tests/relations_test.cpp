// The relations of a competition's parts: the factors' limits, the list of candidates and the
// candidates each kind, rule set and set of parts is offered.
#include "model/scoring/relations.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

// The sweep from -1 to 25 crosses both multiplier bounds (1 and 19) and shows that zero and
// negative values fail both checks.
TEST(Relation, Validators) {
    for (int value = -1; value <= 25; ++value) {
        EXPECT_EQ(isValidRelationMultiplier(value), value >= 1 && value <= 19) << value;
        // Only these five divisors are accepted; 3, 6, 7, 8 and 9 are refused even though they lie
        // inside the range.
        const bool divisor = value == 1 || value == 2 || value == 4 || value == 5 || value == 10;
        EXPECT_EQ(isValidRelationDivisor(value), divisor) << value;
    }
}

// Each row is input multiplier, input divisor, expected multiplier, expected divisor. 6/4 becomes
// 3/2, a zero numerator becomes 0/1, and a zero divisor leaves 3/0 as it is.
TEST(Relation, ReduceFraction) {
    const int cases[][4] = {{6, 4, 3, 2},   {4, 6, 2, 3}, {0, 5, 0, 1},
                            {7, 10, 7, 10}, {2, 2, 1, 1}, {3, 0, 3, 0}};
    for (const auto& c : cases) {
        int m = c[0];
        int d = c[1];
        reduceFraction(&m, &d);
        EXPECT_EQ(m, c[2]) << c[0] << "/" << c[1];
        EXPECT_EQ(d, c[3]) << c[0] << "/" << c[1];
    }
}

// Both adds use the top sums 40, 20, 60, so the second add is dropped although its factors differ.
TEST(Relation, EntriesAreKnownByTheirTopSums) {
    cRolRelation list;
    const int top[] = {40, 20, 60};
    // The std::array temporaries live until the end of the full expression, so the pointers stay
    // valid for the whole add call.
    list.add(top, std::array{2, 2, 6}.data(), std::array{2, 2, 2}.data());
    list.add(top, std::array{1, 1, 1}.data(), std::array{1, 1, 1}.data());
    ASSERT_EQ(list.getCount(), 1);
    // The factors 2/2, 2/2 and 6/2 were kept as 1/1, 1/1 and 3/1, so only the reduced form is
    // found, at index 0.
    EXPECT_EQ(list.findFactors(1, 1, 1, 1, 3, 1), 0);
    EXPECT_EQ(list.findFactors(2, 2, 2, 2, 6, 2), -1) << "stored reduced";
    int m = -5;
    int d = -5;
    // Index 1 is past the single entry and part 3 is past the three printed parts; both calls must
    // leave m and d at -5.
    list.getFactor(1, 0, &m, &d);
    list.getFactor(0, 3, &m, &d);
    EXPECT_EQ(m, -5) << "nothing written outside the list";
}

namespace {

// The candidates as "top sums | factors" lines.
std::vector<std::string> candidates(byte kind, byte method, bool c, bool s, bool l, int n) {
    cRolRelation list;
    // The flags follow the part order in which top sums and factors are printed: compulsory,
    // short, long.
    const bool active[PART_COUNT] = {c, s, l};
    buildRelationCandidates(&list, kind, method, active, n);
    std::vector<std::string> lines;
    for (int k = 0; k < list.getCount(); ++k) {
        int top[PART_COUNT] = {};
        list.getTopSums(k, top);
        std::string line =
            std::to_string(top[0]) + "," + std::to_string(top[1]) + "," + std::to_string(top[2]) + " |";
        for (int part = 0; part < PART_COUNT; ++part) {
            int m = 0;
            int d = 0;
            list.getFactor(k, part, &m, &d);
            // A factor over 1 prints as just its multiplier, such as " 3", and any other prints as
            // " 5/2".
            line += " " + std::to_string(m) + (d == 1 ? "" : "/" + std::to_string(d));
        }
        lines.push_back(line);
    }
    return lines;
}

using Lines = std::vector<std::string>;

}  // namespace

// Kind, rule set, active parts and the last argument n all feed buildRelationCandidates; each
// expected vector lists the lines in list order.
TEST(Relation, CandidatesPerKindRuleSetPartsAndCount) {
    struct Case {
        const char* name;
        byte kind;
        byte method;
        bool c, s, l;
        int n;
        Lines expected;
    };
    // Four cases expect no candidate at all: pairs with all three parts, quartets with compulsory
    // and long, no active part, and the unknown kind 9. For the old dance, rule sets 6 and 8 give
    // the same lines, and 9 and 11 give the same lines with 12 where the others have 20.
    const Case cases[] = {
        {"singles C S L n=4",
         CK_Single,
         6,
         true,
         true,
         true,
         4,
         {"80,20,60 | 2 1 3", "40,20,60 | 1 1 3", "40,10,50 | 1 1/2 5/2", "40,20,40 | 1 1 2"}},
        {"singles C L n=1", CK_Single, 6, true, false, true, 1, {"10,0,10 | 1 0 1/2", "10,0,20 | 1 0 1"}},
        {"singles S L", CK_Single, 8, false, true, true, 0, {"0,20,60 | 0 1 3"}},
        {"pairs C S L", CK_Pairs, 6, true, true, true, 2, {}},
        {"quartets S L", CK_Quartets, 6, false, true, true, 0, {"0,20,60 | 0 1 3"}},
        // The one candidate gives the compulsory part the factor 0, which it could not save.
        {"quartets C L", CK_Quartets, 6, true, false, true, 2, {}},
        {"pairs long only", CK_Pairs, 6, false, false, true, 0, {"0,0,20 | 0 0 1"}},
        {"dance till 2015 n=2 B=10",
         CK_Dance_till_2015,
         6,
         true,
         true,
         true,
         2,
         {"20,20,40 | 1 1 2", "20,10,30 | 1 1/2 3/2", "20,20,20 | 1 1 1"}},
        {"dance till 2015 n=2 B=6",
         CK_Dance_till_2015,
         9,
         true,
         true,
         true,
         2,
         {"12,12,24 | 1 1 2", "12,6,18 | 1 1/2 3/2", "12,12,12 | 1 1 1"}},
        // The highest dance mark is the rule set's own: 10 under the German rules, which are not
        // international, and 6 under a rule set this program does not know.
        {"dance till 2015 n=2 German B=10",
         CK_Dance_till_2015,
         8,
         true,
         true,
         true,
         2,
         {"20,20,40 | 1 1 2", "20,10,30 | 1 1/2 3/2", "20,20,20 | 1 1 1"}},
        {"dance till 2015 n=2 unknown rule set B=6",
         CK_Dance_till_2015,
         11,
         true,
         true,
         true,
         2,
         {"12,12,24 | 1 1 2", "12,6,18 | 1 1/2 3/2", "12,12,12 | 1 1 1"}},
        // 7n/10 = 21/10 and 7n/4 = 21/4 need a multiplier of 21, which cannot be saved.
        {"dance n=3 refuses 21",
         CK_Dance_new,
         6,
         true,
         true,
         true,
         3,
         {"30,20,20 | 1 1 1", "30,20,50 | 1 1 5/2"}},
        {"dance n=2",
         CK_Dance_new,
         6,
         true,
         true,
         true,
         2,
         {"20,28,32 | 1 7/5 8/5", "50,70,80 | 5 7/2 4", "20,20,20 | 1 1 1", "20,20,40 | 1 1 2"}},
        {"solo dance S L",
         CK_SoloDance_new,
         6,
         false,
         true,
         true,
         0,
         {"0,20,30 | 0 1 3/2", "0,20,20 | 0 1 1"}},
        {"no part", CK_Single, 6, false, false, false, 0, {}},
        {"kind 9", 9, 6, true, true, true, 2, {}},
    };
    // The whole vector is compared, so a wrong order, a missing line or an extra line each fail
    // the case.
    for (const Case& c : cases) {
        EXPECT_EQ(candidates(c.kind, c.method, c.c, c.s, c.l, c.n), c.expected) << c.name;
    }
}
