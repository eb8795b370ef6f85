// The table of competition kinds against what the program has always said about each kind, written
// out here by hand, and the codes that are no kind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/competition/competition.h"
#include "model/text/rolstores.h"
#include "model/text/vocabulary.h"

namespace {

constexpr int kNotKinds[] = {-1, 9, 10, 255, 256};

TEST(KindTable, RowsHoldEachKindsFacts) {
    using D = KindDiscipline;
    using E = KindEntry;
    using C = CompulsoryElements;
    using S = ShortPart;
    using T = TopTeams;
    struct Facts {
        int kind;
        D discipline;
        E entry;
        int memberLines, nationLines;
        C compulsory;
        S shortPart;
        const char* abbreviation;
        bool shortInCompulsoryOrder;
        int groupSize;
        T topTeams;
    };
    const Facts facts[] = {
        {0, D::FreeSkating, E::SingleSkater, 1, 1, C::Figures, S::Programme, "", false, 6, T::Levels},
        {1, D::FreeSkating, E::Couple, 2, 2, C::None, S::Programme, "", false, 3, T::Levels},
        {2, D::DanceTill2015, E::Couple, 2, 2, C::Dances, S::OriginalDance, "OD", true, 3, T::None},
        {3, D::FreeSkating, E::Quartet, 5, 5, C::None, S::Programme, "", false, 3, T::YesNo},
        {4, D::FreeSkating, E::Team, 2, 1, C::None, S::Programme, "", false, 1, T::YesNo},
        {5, D::FreeSkating, E::Team, 2, 1, C::None, S::Programme, "", false, 1, T::YesNo},
        {6, D::DanceTill2015, E::SingleSkater, 1, 1, C::Dances, S::OriginalSetPattern, "OSP", false, 6,
         T::None},
        {7, D::StyleDance, E::Couple, 2, 2, C::Dances, S::CouplesStyleDance, "SD", true, 3, T::Levels},
        {8, D::StyleDance, E::SingleSkater, 1, 1, C::Dances, S::SoloStyleDance, "SD", true, 6, T::Levels},
    };
    ASSERT_EQ(kCompetitionKindCount, 9);
    for (const Facts& f : facts) {
        SCOPED_TRACE(f.kind);
        const CompetitionKindInfo* row = findCompetitionKind(f.kind);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->kind, f.kind);
        EXPECT_EQ(row->discipline, f.discipline);
        EXPECT_EQ(row->entry, f.entry);
        EXPECT_EQ(row->memberLines, f.memberLines);
        EXPECT_EQ(row->nationLines, f.nationLines);
        EXPECT_EQ(row->compulsory, f.compulsory);
        EXPECT_EQ(row->shortPart, f.shortPart);
        EXPECT_STREQ(row->shortAbbreviation, f.abbreviation);
        EXPECT_EQ(row->shortInCompulsoryOrder, f.shortInCompulsoryOrder);
        EXPECT_EQ(row->maxGroupSize, f.groupSize);
        EXPECT_EQ(row->topTeams, f.topTeams);
    }
}

TEST(KindTable, ListTitlesOfEachKind) {
    // The first report-text id of each list's titles. The table of points of the solo dance till 2015
    // has always taken the couple dance's titles (80), and the place-marks list of the style dances the
    // till-2015 titles (90, 300) where their rich text takes their own (400, 480).
    struct Titles {
        int kind;
        int order, result, points, placeMarks, placeMarksList, victories, ceremony, partNames, shortDance;
    };
    // clang-format off
    const Titles titles[] = {
        {0,  10,  20,  30,  40,  40,  50, 250, 340,   0},
        {1,  10,  20,  30,  40,  40,  50, 250, 340,   0},
        {2,  60,  70,  80,  90,  90, 100, 260, 350, 221},
        {3,  10,  20,  30,  40,  40,  50, 250, 340,   0},
        {4,  10,  20,  30,  40,  40,  50, 250, 340,   0},
        {5,  10,  20,  30,  40,  40,  50, 250, 340,   0},
        {6, 270, 280,  80, 300, 300, 310, 330, 360, 182},
        {7, 370, 380, 390, 400,  90, 410, 430, 440, 224},
        {8, 450, 460, 470, 480, 300, 490, 510, 520, 224},
    };
    // clang-format on
    for (const Titles& t : titles) {
        SCOPED_TRACE(t.kind);
        const KindReportTexts& texts = findCompetitionKind(t.kind)->texts;
        EXPECT_EQ(texts.order, t.order);
        EXPECT_EQ(texts.result, t.result);
        EXPECT_EQ(texts.points, t.points);
        EXPECT_EQ(texts.placeMarks, t.placeMarks);
        EXPECT_EQ(texts.placeMarksList, t.placeMarksList);
        EXPECT_EQ(texts.victories, t.victories);
        EXPECT_EQ(texts.ceremony, t.ceremony);
        EXPECT_EQ(texts.partNames, t.partNames);
        EXPECT_EQ(texts.shortDance, t.shortDance);
    }
}

TEST(KindTable, JudgingServerTypesAndExportNames) {
    struct Names {
        int kind;
        const char* types[4];
        const char* exportName;
    };
    const Names names[] = {
        {0, {"FIGURES", "SINGLES_SHORT", "SINGLES_LONG", ""}, "SINGLES"},
        {1, {"", "PAIRS_SHORT", "PAIRS_LONG", ""}, "PAIRS"},
        {2, {"DANCE_COMP", "DANCE_OD", "DANCE_FD", ""}, "COUPLES_DANCE"},
        {3, {"SHOW", "SHOW", "SHOW", "SHOW"}, "QUARTETS"},
        {4, {"PRECISION", "PRECISION", "PRECISION", "PRECISION"}, "PRECISION"},
        {5, {"SHOW", "SHOW", "SHOW", "SHOW"}, "SHOW"},
        {6, {"SOLO_COMP", "SOLO_FD", "SOLO_FD", ""}, "SOLO_DANCE"},
        {7, {"DANCE_COMP", "DANCE_SD", "DANCE_FD", ""}, "COUPLES_DANCE"},
        {8, {"SOLO_COMP", "SOLO_SD", "SOLO_FD", ""}, "SOLO_DANCE"},
    };
    for (const Names& n : names) {
        SCOPED_TRACE(n.kind);
        const CompetitionKindInfo* row = findCompetitionKind(n.kind);
        for (int i = 0; i < 4; ++i) {
            EXPECT_STREQ(row->typeCodes[i], n.types[i]) << i;
        }
        EXPECT_STREQ(row->exportName, n.exportName);
    }
}

TEST(KindTable, QuestionsOfEachKind) {
    struct Answers {
        int kind;
        bool freeSkating, couple, shortInCompulsoryOrder;
        int memberLines;
        CompulsoryElements compulsory;
        const char* shortWord;  // with "Short" for the short programme
        int shortDanceKind;     // whose short dance a list shows
    };
    using C = CompulsoryElements;
    // clang-format off
    const Answers answers[] = {
        {0, true,  false, false, 1, C::Figures, "Short", 8},
        {1, true,  true,  false, 2, C::None,    "Short", 8},
        {2, false, true,  true,  2, C::Dances,  "OD",    2},
        {3, true,  false, false, 5, C::None,    "Short", 8},
        {4, true,  false, false, 2, C::None,    "Short", 8},
        {5, true,  false, false, 2, C::None,    "Short", 8},
        {6, false, false, false, 1, C::Dances,  "OSP",   6},
        {7, false, true,  true,  2, C::Dances,  "SD",    7},
        {8, false, false, true,  1, C::Dances,  "SD",    8},
    };
    // clang-format on
    for (const Answers& a : answers) {
        SCOPED_TRACE(a.kind);
        const byte kind = static_cast<byte>(a.kind);
        EXPECT_TRUE(isKnownKind(a.kind));
        EXPECT_EQ(isFreeSkatingKind(kind), a.freeSkating);
        EXPECT_EQ(isCoupleKind(kind), a.couple);
        EXPECT_EQ(skatesShortInCompulsoryOrder(kind), a.shortInCompulsoryOrder);
        EXPECT_EQ(memberLinesOfKind(a.kind), a.memberLines);
        EXPECT_EQ(isQuartetKind(kind), a.memberLines == 5) << "only the quartets have five member lines";
        EXPECT_EQ(compulsoryElementsOf(a.kind), a.compulsory);
        EXPECT_STREQ(shortPartAbbreviation(a.kind, "Short"), a.shortWord);
        EXPECT_EQ(shortDanceKindOf(kind).kind, a.shortDanceKind);
        EXPECT_EQ(&competitionKindOr(a.kind, CK_Single), findCompetitionKind(a.kind));
    }
}

// The header's byte may hold any code; a code that is no kind has no row and every question about it
// answers as before: no, one member line, nothing compulsory, the list's own word, and the
// fallback's row for the lists that title it like free skating.
TEST(KindTable, CodesThatAreNoKind) {
    for (int code : kNotKinds) {
        SCOPED_TRACE(code);
        EXPECT_EQ(findCompetitionKind(code), nullptr);
        EXPECT_FALSE(isKnownKind(code));
        EXPECT_EQ(memberLinesOfKind(code), 1);
        EXPECT_EQ(compulsoryElementsOf(code), CompulsoryElements::None);
        EXPECT_STREQ(shortPartAbbreviation(code, "Shrt"), "Shrt");
        EXPECT_EQ(&competitionKindOr(code, CK_Single), &kCompetitionKinds[CK_Single]);
        EXPECT_EQ(&competitionKindOr(code, CK_SoloDance_new), &kCompetitionKinds[CK_SoloDance_new]);
        EXPECT_EQ(getMaxShortDanceId(code), 0);
        char name[32];
        std::strcpy(name, "old");
        getShortDanceName(code, 1, name, sizeof name);
        EXPECT_STREQ(name, "");
    }
    for (int code : {9, 10, 255}) {
        SCOPED_TRACE(code);
        const byte kind = static_cast<byte>(code);
        EXPECT_FALSE(isFreeSkatingKind(kind));
        EXPECT_FALSE(isCoupleKind(kind));
        EXPECT_FALSE(isQuartetKind(kind));
        EXPECT_FALSE(skatesShortInCompulsoryOrder(kind));
        EXPECT_FALSE(isDanceTill2015Kind(kind));
        EXPECT_FALSE(isStyleDanceKind(kind));
        EXPECT_FALSE(isCoupleDanceKind(kind));
        EXPECT_EQ(&shortDanceKindOf(kind), &kCompetitionKinds[CK_SoloDance_new]);
    }
}

// Each name store holds its own name at one id beyond the built-in ones, so that a lookup in the
// wrong store shows.
class ShortDanceNames : public ::testing::Test {
  protected:
    static constexpr int kId = 40;
    void SetUp() override {
        InitBuiltInTables();
        OriginalSetPatternNames.PutString(kId, "set pattern");
        OriginalDanceNames.PutString(kId, "original dance store");
        CouplesStyleDanceNames.PutString(kId, "couples style");
        SoloStyleDanceNames.PutString(kId, "solo style");
    }
    void TearDown() override { InitBuiltInTables(); }
};

// The short dance takes its name from its kind's store: the original dance and the O.S.P. from the
// set patterns, the style dances from the couples' or the solo skaters' store; the free-skating kinds
// have none.
TEST_F(ShortDanceNames, EachKindReadsItsStore) {
    const struct {
        int kind;
        const char* name;  // nullptr: no short dance
    } cases[] = {
        {CK_Single, nullptr},
        {CK_Pairs, nullptr},
        {CK_Dance_till_2015, "set pattern"},
        {CK_Quartets, nullptr},
        {CK_Precision, nullptr},
        {CK_Show, nullptr},
        {CK_SoloDance_till_2015, "set pattern"},
        {CK_Dance_new, "couples style"},
        {CK_SoloDance_new, "solo style"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        char name[256];
        std::strcpy(name, "old");
        getShortDanceName(c.kind, kId, name, sizeof name);
        EXPECT_STREQ(name, c.name != nullptr ? c.name : "");
        EXPECT_EQ(getMaxShortDanceId(c.kind), c.name != nullptr ? kId : 0);
        getShortDanceName(c.kind, kId + 1, name, sizeof name);
        EXPECT_STREQ(name, "");
    }
}

}  // namespace
