// The rules of the automatic draws: the ranking a draw by groups follows with its title, and what the
// all-parts draw keys its competitors by.
#include "model/draw/drawrules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

namespace {

struct Expected {
    int resultType;
    const char* title;
};

}  // namespace

// The combined ranking only where the kind has one, the short part's only where the kind follows it;
// the team kinds and the solo dance till 2015 always go by the compulsory part.
TEST(DrawRanking, FollowsTheKindAndTheParts) {
    const Expected none{0, ""};
    const Expected figures{1, "Compulsory Figures"};
    const Expected dances{1, "Compulsory Dances"};
    const Expected programme{2, "Short Programme"};
    const Expected original{2, "O.D./O.S.P."};
    const Expected style{2, "Style Dance"};
    struct Case {
        int kind;
        Expected compulsoryOnly;
        Expected shortOnly;
        Expected both;
    };
    const Case cases[] = {
        {CK_Single, figures, programme, programme},
        {CK_Pairs, figures, programme, programme},
        {CK_Dance_till_2015, dances, original, {4, "Compulsory Dances and O.D./O.S.P."}},
        {CK_Quartets, dances, none, dances},
        {CK_Precision, dances, none, dances},
        {CK_Show, dances, none, dances},
        {CK_SoloDance_till_2015, dances, none, dances},
        {CK_Dance_new, dances, style, {4, "Compulsory and Style Dances"}},
        {CK_SoloDance_new, dances, style, {4, "Compulsory and Style Dances"}},
        {9, none, none, none},
    };
    auto header = std::make_unique<tsKda>();
    for (const Case& c : cases) {
        header->Wettbewerb = static_cast<byte>(c.kind);
        for (const auto& [compulsory, shortPart, want] :
             {std::tuple{true, false, c.compulsoryOnly}, std::tuple{false, true, c.shortOnly},
              std::tuple{true, true, c.both}, std::tuple{false, false, none}}) {
            header->PartFlags[PART_COMPULSORY] = compulsory ? 1 : 0;
            header->PartFlags[PART_SHORT] = shortPart ? 1 : 0;
            header->PartFlags[PART_LONG] = 1;
            const DrawRanking got = chooseDrawRanking(header.get());
            SCOPED_TRACE(testing::Message()
                         << "kind " << c.kind << " compulsory " << compulsory << " short " << shortPart);
            EXPECT_EQ(got.resultType, want.resultType);
            EXPECT_EQ(std::string(got.title), want.title);
        }
    }
}

// Under international rules the predraw goes by nation; the national rule sets read associations,
// and the others have neither, so that everybody draws under one empty key.
TEST(PredrawKeys, FollowTheRuleSet) {
    for (int method = 0; method <= 11; ++method) {
        const PredrawKeys keys = predrawKeysOf(method);
        const bool international = method == 2 || method == 6;
        const bool associations = method == 0 || method == 1 || method == 3 || method == 7 || method == 8;
        EXPECT_EQ(keys.byNation, international) << method;
        EXPECT_EQ(keys.associations, associations) << method;
    }
}
