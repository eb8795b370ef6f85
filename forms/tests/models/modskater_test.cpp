/*
 * Checks cModSkater, the edit model of the competitor list. load copies the competitor records of
 * a _Competition into the model, and setters change names, nations, associations, parts and
 * top-team levels. save writes these back, cut to the record's field widths. The number of member
 * lines per competitor and which entry controls appear both follow the competition kind, so two
 * tests run once per kind. Tests load from a CompetitionFile and then read the records directly or
 * after reloading the saved file.
 */
#include "forms/models/modskater.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "forms/tests/competitionfile.h"
#include "platform/text/fixedfield.h"

namespace {

// Fills every member line of competitor i (0-based) so a test sees which lines a kind touches.
void fillRecord(tsTeilnehmer& tene, int i) {
    for (int line = 0; line < MEMBERS_MAX; ++line) {
        writeField(tene.Names[line], "Name" + std::to_string(i) + "-" + std::to_string(line));
        writeField(tene.Nations[line], "N" + std::to_string(line));
    }
    // The club carries the index so association(1) is told apart from competitor 0.
    writeField(tene.Club, "CLUB" + std::to_string(i));
}

// lines is how many member lines the model reads and writes for the kind; title and the three
// flags are what the entry layout must show.
struct KindCase {
    int kind;
    int lines;
    const char* title;
    bool topTeamList;
    bool topTeamCheck;
    bool partChecks;
};

// Lets gtest print a parameter as its kind number instead of raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << "kind " << c.kind;
}

class ModSkaterKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(ModSkaterKinds, LoadsAndSavesTheMemberLinesOfTheKind) {
    const KindCase& c = GetParam();
    CompetitionFile file(c.kind, 8);
    tsKda* kda = file.kda();
    kda->CompetitorCount = 2;
    for (int i = 0; i < 2; ++i) {
        fillRecord(file.competitors()[i], i);
    }

    cModSkater model;
    model.load(&file.comp());
    ASSERT_EQ(model.getCount(), 2);
    EXPECT_EQ(model.getKind(), c.kind);
    for (int line = 0; line < MEMBERS_MAX; ++line) {
        // Lines from c.lines on are not loaded and read empty.
        const std::string expected = line < c.lines ? "Name1-" + std::to_string(line) : "";
        EXPECT_EQ(model.name(1, line), expected) << "line " << line;
    }
    EXPECT_EQ(model.association(1), "CLUB1");

    // Change every line of competitor 2 and append a third one.
    for (int line = 0; line < MEMBERS_MAX; ++line) {
        // Every line is set, but only the first c.lines of them may reach the file.
        model.setName(1, line, ("New" + std::to_string(line)).c_str(), "XX");
    }
    model.setName(2, 0, "Third", "TRD");
    ASSERT_TRUE(model.setCount(3));
    // setCount(3) appends the third competitor, and save returns the number of competitors
    // written.
    EXPECT_EQ(model.save(&file.comp()), 3);
    ASSERT_EQ(file.comp().save(), 0);

    auto back = file.reload();
    const tsTeilnehmer* tene = competitorsOf(*back);
    EXPECT_EQ(kdaOf(*back)->CompetitorCount, 3);
    for (int line = 0; line < MEMBERS_MAX; ++line) {
        const std::string expected =
            line < c.lines ? "New" + std::to_string(line) : "Name1-" + std::to_string(line);
        EXPECT_EQ(readField(tene[1].Names[line]), expected) << "line " << line;
    }
    EXPECT_EQ(readField(tene[0].Names[0]), "Name0-0");
    EXPECT_EQ(readField(tene[2].Names[0]), "Third");
    EXPECT_EQ(readField(tene[2].Nations[0]), "TRD");
}

TEST_P(ModSkaterKinds, EntryAreaFollowsTheKind) {
    const KindCase& c = GetParam();
    CompetitionFile file(c.kind, 8);
    cModSkater model;
    model.load(&file.comp());
    // competitorEntryLayout derives what the entry page shows from the loaded model alone.
    const tsCompetitorEntryLayout layout = competitorEntryLayout(model);
    EXPECT_EQ(layout.memberLines, c.lines);
    EXPECT_STREQ(layout.title, c.title);
    EXPECT_EQ(layout.topTeamList, c.topTeamList);
    EXPECT_EQ(layout.topTeamCheck, c.topTeamCheck);
    EXPECT_EQ(layout.partChecks, c.partChecks);
    EXPECT_TRUE(layout.association);  // rule set 8 is national
    // isTopTeamLevel agrees with whether the layout lists top teams.
    EXPECT_EQ(model.isTopTeamLevel(), c.topTeamList);
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, ModSkaterKinds,
    ::testing::Values(KindCase{CK_Single, 1, "Name of the Competitor", true, false, true},
                      KindCase{CK_Pairs, 2, "Name of the Ladie/Man", true, false, false},
                      KindCase{CK_Dance_till_2015, 2, "Name of the Ladie/Man", false, false, false},
                      KindCase{CK_Quartets, 5, "Name of the Competitor", false, true, false},
                      KindCase{CK_Precision, 2, "Title of the Precision Team/Name ...", false, true, false},
                      KindCase{CK_Show, 2, "Title of the Show Team/Name ...", false, true, false},
                      KindCase{CK_SoloDance_till_2015, 1, "Name of the Competitor", false, false, false},
                      KindCase{CK_Dance_new, 2, "Name of the Ladie/Man", true, false, false},
                      KindCase{CK_SoloDance_new, 1, "Name of the Competitor", true, false, false}),
    [](const ::testing::TestParamInfo<KindCase>& testInfo) {
        // Names each instance after the kind code, e.g. Kind0 for singles.
        return "Kind" + std::to_string(testInfo.param.kind);
    });

TEST(ModSkater, PartFlagsAndTopTeamMapOntoTheRecord) {
    CompetitionFile file(CK_Single, 8);
    file.kda()->CompetitorCount = 3;
    tsTeilnehmer* tene = file.competitors();
    tene[0].PartFlags[PART_LONG] = 1;  // free from the long flag alone
    tene[1].PartFlags[PART_COMPULSORY] = 1;
    tene[2].TopTeamLevel = 2;

    cModSkater model;
    model.load(&file.comp());
    // Both outputs start at 9, so a getter that skipped one would fail the checks.
    byte compulsory = 9, freeSkating = 9;
    model.getParts(0, &compulsory, &freeSkating);
    EXPECT_EQ(compulsory, 0);
    EXPECT_EQ(freeSkating, 1);
    model.getParts(1, &compulsory, &freeSkating);
    EXPECT_EQ(compulsory, 1);
    EXPECT_EQ(freeSkating, 0);
    EXPECT_EQ(model.getTopTeam(2), 2);

    model.setParts(0, 1, 1);
    model.setTopTeam(0, 1);
    // save writes into the loaded records, so tene sees the change without the file being saved.
    model.save(&file.comp());
    EXPECT_EQ(tene[0].PartFlags[PART_COMPULSORY], 1);
    EXPECT_EQ(tene[0].PartFlags[PART_SHORT], 1);  // free goes to both short and long
    EXPECT_EQ(tene[0].PartFlags[PART_LONG], 1);
    EXPECT_EQ(tene[0].TopTeamLevel, 1);
}

TEST(ModSkater, SaveCutsTextsToTheRecordFields) {
    CompetitionFile file(CK_Single, 8);
    cModSkater model;
    model.load(&file.comp());
    const std::string longName(60, 'a');
    model.setName(0, 0, longName.c_str(), "ABCDEFGHIJKLMNOP");
    model.setAssociation(0, "ASSOCIATIONS");
    // setCount(1) makes the edited competitor part of what save writes.
    model.setCount(1);
    // The model keeps up to its own field widths minus the terminator.
    EXPECT_EQ(model.name(0, 0), longName);
    EXPECT_EQ(model.nation(0, 0), "ABCDEFGHIJK");
    EXPECT_EQ(model.association(0), "ASSOCIATION");
    model.save(&file.comp());
    const tsTeilnehmer& tene = file.competitors()[0];
    EXPECT_EQ(readField(tene.Names[0]), std::string(40, 'a'));  // full: no terminator
    EXPECT_EQ(readField(tene.Nations[0]), "ABCDEFGH");
    // Nation and club each hold eight characters in the record, fewer than the model's eleven.
    EXPECT_EQ(readField(tene.Club), "ASSOCIAT");
}

TEST(ModSkater, FlagsComeFromTheCompetition) {
    CompetitionFile international(CK_Single, 6);
    cModSkater model;
    model.load(&international.comp());
    // Rule set 6 hides the association, and singles has selectable parts and top teams.
    EXPECT_FALSE(model.isAssociationShown());
    EXPECT_TRUE(model.isPartsSelectable());
    EXPECT_TRUE(model.hasTopTeams());
    // A fresh load counts as a new entry with nothing changed.
    EXPECT_TRUE(model.isNewEntry());
    EXPECT_FALSE(model.isChanged());

    CompetitionFile dance(CK_Dance_till_2015, 8);
    model.load(&dance.comp());
    // Rule set 8 shows the association, and Dance till 2015 has neither part choice nor top teams.
    EXPECT_TRUE(model.isAssociationShown());
    EXPECT_FALSE(model.isPartsSelectable());
    EXPECT_FALSE(model.hasTopTeams());
}

TEST(ModSkater, CountAndIndexesStayInRange) {
    cModSkater model;
    // 96 competitors is the upper bound; 97 and -1 are refused and leave the count at 96.
    EXPECT_TRUE(model.setCount(96));
    EXPECT_FALSE(model.setCount(97));
    EXPECT_FALSE(model.setCount(-1));
    EXPECT_EQ(model.getCount(), 96);

    model.setName(96, 0, "Nobody", "X");
    model.setName(0, 5, "Nobody", "X");
    model.setAssociation(-1, "X");
    EXPECT_EQ(model.name(96, 0), "");
    EXPECT_EQ(model.name(0, 5), "");
    EXPECT_EQ(model.name(0, 0), "");
    EXPECT_EQ(model.association(-1), "");

    model.setName(0, 0, "Kept", nullptr);  // a null text keeps the stored one
    model.setName(0, 0, nullptr, "NAT");
    EXPECT_EQ(model.name(0, 0), "Kept");
    EXPECT_EQ(model.nation(0, 0), "NAT");
}

TEST(ModSkater, DisplayNameJoinsTheSecondLineForCouples) {
    CompetitionFile pairs(CK_Pairs, 8);
    cModSkater model;
    model.load(&pairs.comp());
    model.setName(0, 0, "Anna", "ITA");
    // Pairs join with " / " even while the second line is empty.
    EXPECT_EQ(model.displayName(0), "Anna / ");
    model.setName(0, 1, "Marco", "ITA");
    EXPECT_EQ(model.displayName(0), "Anna / Marco");

    CompetitionFile quartets(CK_Quartets, 8);
    model.load(&quartets.comp());
    model.setName(0, 0, "Team", "");
    model.setName(0, 1, "Member", "");
    // Quartets join their first two lines the same way.
    EXPECT_EQ(model.displayName(0), "Team / Member");

    CompetitionFile solo(CK_SoloDance_new, 8);
    model.load(&solo.comp());
    model.setName(0, 0, "Lena", "");
    model.setName(0, 1, "Hidden", "");
    // Solo dance shows the first line only, whatever the second holds.
    EXPECT_EQ(model.displayName(0), "Lena");
}

}  // namespace
