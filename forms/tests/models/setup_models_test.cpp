// The edit models of the competition set-up pages: kinds and rule sets, the details, the parts and
// their relation, the figure names and templates, and the creation of new competition files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "forms/models/compkinds.h"
#include "forms/models/modcompetition.h"
#include "forms/models/modcompparts.h"
#include "forms/models/modfignames.h"
#include "forms/models/newcompetition_model.h"
#include "model/competition/tests/competition_fixture.h"
#include "model/file/driver.h"
#include "platform/text/fixedfield.h"

namespace fs = std::filesystem;

// ---- Kind and rule-set texts ---------------------------------------------------------------------

TEST(SetupTexts, KindAndRuleSetTextsGiveTheirCodes) {
    // Each text maps to its kind code, and the codes are not in list order: Dance is 7 while Dance
    // till 2015 is 2.
    const std::pair<const char*, int> kinds[] = {
        {"Singles", 0},   {"Pairs", 1},           {"Dance", 7},
        {"Quartets", 3},  {"Precision", 4},       {"Show", 5},
        {"Solodance", 8}, {"Dance till 2015", 2}, {"Solodance till 2015", 6},
    };
    for (const auto& [text, code] : kinds) {
        byte kind = 99;
        EXPECT_TRUE(StringToCompKind(text, &kind)) << text;
        EXPECT_EQ(kind, code) << text;
    }
    const std::pair<const char*, int> methods[] = {
        {"International", 6},
        {"German", 8},
        {"Code of Points 2012 Variant 1", 9},
        {"Code of Points 2012 Variant 2", 10},
    };
    for (const auto& [text, code] : methods) {
        byte method = 99;
        EXPECT_TRUE(StringToCalcMethod(text, &method)) << text;
        EXPECT_EQ(method, code) << text;
    }
    // Matching is exact: another case, a missing plural s, an empty text and a trailing space all
    // fail, and the output keeps its value.
    for (const char* refused : {"singles", "Single", "", "Dance "}) {
        byte kind = 42;
        EXPECT_FALSE(StringToCompKind(refused, &kind)) << refused;
        EXPECT_EQ(kind, 42) << "a refused text leaves the kind alone";
    }
    byte method = 42;
    EXPECT_FALSE(StringToCalcMethod("international", &method));
    EXPECT_EQ(method, 42);
}

// The pages list the kinds in their own order, not the code order, and the texts differ between the
// new-competition dialog and the details page.
TEST(SetupTexts, PagesListTheKindsInTheirOrder) {
    const std::pair<const char*, int> offered[] = {
        {"Singles", 0},   {"Pairs", 1}, {"Dance", 7},     {"Quartets", 3},
        {"Precision", 4}, {"Show", 5},  {"Solodance", 8},
    };
    // Neither of the till-2015 kinds is offered here, so this list has seven items against nine on
    // the details page.
    ASSERT_EQ(std::size(kNewCompetitionKinds), std::size(offered));
    for (size_t item = 0; item < std::size(offered); ++item) {
        EXPECT_STREQ(kNewCompetitionKinds[item].text, offered[item].first) << item;
        EXPECT_EQ(kNewCompetitionKinds[item].code, offered[item].second) << item;
    }
    const std::pair<const char*, int> details[] = {
        {"Single", 0},     {"Pairs", 1},           {"Dance", 7},
        {"Quartets", 3},   {"Precision", 4},       {"Show", 5},
        {"Solo Dance", 8}, {"Dance till 2015", 2}, {"Solo Dance till 2015", 6},
    };
    ASSERT_EQ(std::size(kDetailsKinds), std::size(details));
    for (size_t item = 0; item < std::size(details); ++item) {
        EXPECT_STREQ(kDetailsKinds[item].text, details[item].first) << item;
        EXPECT_EQ(kDetailsKinds[item].code, details[item].second) << item;
        // ItemOfCode returns the list position of a code, the inverse of the lookup above.
        EXPECT_EQ(ItemOfCode(kDetailsKinds, details[item].second), static_cast<int>(item));
    }
    EXPECT_EQ(ItemOfCode(kDetailsKinds, 9), -1) << "a code that is no kind has no item";
}

// Both pages offer the same four rule sets in this order; the others are only read from files.
TEST(SetupTexts, PagesListTheOfferedRuleSetsInTheirOrder) {
    const std::pair<const char*, int> offered[] = {
        {"International", 6},
        {"German", 8},
        {"Code of Points 2012 Variant 1", 9},
        {"Code of Points 2012 Variant 2", 10},
    };
    ASSERT_EQ(std::size(kRuleSets), std::size(offered));
    for (size_t item = 0; item < std::size(offered); ++item) {
        EXPECT_STREQ(kRuleSets[item].text, offered[item].first) << item;
        EXPECT_EQ(kRuleSets[item].code, offered[item].second) << item;
    }
    // Codes 0, 2, 7 and 11 are no offered rule set, so none has an item.
    for (int method : {0, 2, 7, 11}) {
        EXPECT_EQ(ItemOfCode(kRuleSets, method), -1) << method;
    }
}

// ---- New competitions ------------------------------------------------------------------------------

TEST(NewCompetition, OkNeedsTheHeaderTextsAndCompleteRows) {
    // full has all three texts, half lacks the rule set, and empty has none.
    const NewCompetitionRow full{"Men", "Singles", "International"};
    const NewCompetitionRow empty{};
    const NewCompetitionRow half{"Men", "Singles", ""};
    struct Case {
        const char* name;
        std::string championship;
        std::vector<NewCompetitionRow> rows;
        bool ok;
    };
    // Only the last row may be wholly empty. A half-filled row anywhere, an empty row followed by
    // another row, or an empty championship all make the form incomplete.
    const Case cases[] = {
        {"one complete row", "Cup", {full}, true},
        {"a complete row and an empty last row", "Cup", {full, empty}, true},
        {"a lone empty row", "Cup", {empty}, false},
        {"a half-filled last row", "Cup", {full, half}, false},
        {"a half-filled row before the last", "Cup", {half, full}, false},
        {"an empty row before the last", "Cup", {empty, full}, false},
        {"no championship", "", {full}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NewCompetitionFormComplete(c.championship, "Venue", "Date", c.rows), c.ok) << c.name;
    }
    // Venue and date are required as well.
    EXPECT_FALSE(NewCompetitionFormComplete("Cup", "", "Date", {full}));
    EXPECT_FALSE(NewCompetitionFormComplete("Cup", "Venue", "", {full}));
}

namespace {

// Reduces a file's header to competition name, kind code, rule-set code and venue in one string,
// so created files compare in a single check. A file that fails to load gives a marker text
// instead.
std::string headerName(const std::string& path) {
    _Competition comp;
    comp.setCompFileName(path.c_str());
    if (comp.load() != ROLDRV_OK) {
        return "<unreadable>";
    }
    const tsKda* pKda = kdaOf(comp);
    return readField(pKda->CompetitionName) + "/" + std::to_string(pKda->Wettbewerb) + "/" +
           std::to_string(pKda->CalcMethod) + "/" + readField(pKda->Venue);
}

// Writes a file with known content, so a test can see later whether it was written over.
void touch(const std::string& path, const std::string& content = "keep") {
    std::ofstream(path) << content;
}

// Reads a whole file into a string.
std::string contents(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(NewCompetition, NumbersOnFromTheHighestInAnyCaseAndSkipsIncompleteRows) {
    TempFolder folder;
    // The three names differ in case. The highest number, 7, counts whatever its case, so creation
    // starts at 8.
    touch(folder.file("DATA000B.ROL"));
    touch(folder.file("data004b.rol"));
    touch(folder.file("Data007B.Rol"));
    const std::vector<NewCompetitionRow> rows = {
        {"Men", "Singles", "International"},
        {"", "", ""},
        {"Couples", "Dance", "German"},
    };
    // The empty middle row is skipped and takes no number, so the third row gets 9.
    const auto failures = CreateNewCompetitions(folder.path(), "Cup", "Town", "May", rows);
    EXPECT_TRUE(failures.empty()) << DescribeNewCompetitionFailures(failures);
    // Singles is kind 0 and International rule set 6; headerName shows the competition name, not
    // the championship.
    EXPECT_EQ(headerName(folder.file("DATA008B.ROL")), "Men/0/6/Town");
    EXPECT_EQ(headerName(folder.file("DATA009B.ROL")), "Couples/7/8/Town");
    // An existing file keeps its content.
    EXPECT_EQ(contents(folder.file("data004b.rol")), "keep");
}

TEST(NewCompetition, AnEmptyFolderStartsAtOne) {
    TempFolder folder;
    EXPECT_TRUE(
        CreateNewCompetitions(folder.path(), "Cup", "Town", "May", {{"Men", "Pairs", "German"}}).empty());
    // Pairs gives kind 1 and German gives rule set 8.
    EXPECT_EQ(headerName(folder.file("DATA001B.ROL")), "Men/1/8/Town");
}

TEST(NewCompetition, NeverOverwritesAndNeverPassesNineHundredNinetyNine) {
    TempFolder folder;
    // With 998 taken only 999 is free, so the first row takes it and the second row fails.
    touch(folder.file("DATA998B.ROL"));
    const std::vector<NewCompetitionRow> rows = {
        {"Men", "Singles", "International"},
        {"Ladies", "Singles", "International"},
    };
    const auto failures = CreateNewCompetitions(folder.path(), "Cup", "Town", "May", rows);
    EXPECT_EQ(headerName(folder.file("DATA999B.ROL")), "Men/0/6/Town");
    ASSERT_EQ(failures.size(), 1u);
    // Rows are counted from 1, and a failure carries both the row and the competition name.
    EXPECT_EQ(failures[0].row, 2);
    EXPECT_EQ(failures[0].competition, "Ladies");
    EXPECT_EQ(contents(folder.file("DATA998B.ROL")), "keep");
    EXPECT_NE(DescribeNewCompetitionFailures(failures).find("Row 2 Ladies"), std::string::npos);

    // A lower-case 999 counts as taken: nothing is written over it.
    TempFolder other;
    touch(other.file("data999b.rol"));
    const auto refused = CreateNewCompetitions(other.path(), "Cup", "Town", "May", {rows[0]});
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(contents(other.file("data999b.rol")), "keep");
    // Numbering stops at 999 and never goes on to four digits.
    EXPECT_FALSE(fs::exists(other.file("DATA1000B.ROL")));
}

TEST(NewCompetition, ARowTheDriverCannotCreateIsReportedAndTheRestGoOn) {
    TempFolder folder;
    // The target folder does not exist, so the driver cannot create the file, and the failure
    // reason names the file it tried.
    const std::string missing = folder.file("no-such-folder");
    const auto failures =
        CreateNewCompetitions(missing, "Cup", "Town", "May", {{"Men", "Singles", "International"}});
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].reason.find("DATA001B.ROL"), std::string::npos);
}

// The box names the competition as the row holds it (Windows-1252) and the file as the file system spells
// it (UTF-8): the text is UTF-8 throughout, so a folder outside ASCII reads right beside the name.
TEST(NewCompetition, TheFailuresNameTheCompetitionAndItsFileAsSpelled) {
    TempFolder folder;
    const std::string missing = folder.file(
        "F\xC3\xBCnf St\xC3\xA4"
        "dte");
    const auto failures =
        CreateNewCompetitions(missing, "Cup", "Town", "May", {{"K\xFCr Damen", "Singles", "International"}});
    // The text opens with a fixed line, then gives one line per failed row: row number,
    // competition name and the reason with the full path.
    EXPECT_EQ(DescribeNewCompetitionFailures(failures),
              "These competitions were not created:\nRow 1 K\xC3\xBCr Damen: cannot create " + missing +
                  "/DATA001B.ROL");
}

// ---- Competition details ----------------------------------------------------------------------------

class SetupCompetition : public ::testing::Test {
  protected:
    // Each test starts from a freshly created singles file with rule set 6, loaded into comp_.
    void SetUp() override {
        path_ = folder_.file("DATA001B.ROL");
        ASSERT_TRUE(
            createCompetitionFile(path_.c_str(), "Championship", "Venue", "Date", "Men", 1, CK_Single, 6));
        comp_.setCompFileName(path_.c_str());
        ASSERT_EQ(comp_.load(), ROLDRV_OK);
    }
    // The header as a fresh load of the file holds it.
    tsKda reread() const { return kdaInFile(path_); }

    TempFolder folder_;
    std::string path_;
    _Competition comp_;
};

TEST_F(SetupCompetition, DetailsRoundTripEveryFieldToFullWidth) {
    cModCompetition model;
    model.load(&comp_);
    EXPECT_FALSE(model.isModified());
    // Setting a field to the text it already holds does not mark the model modified.
    model.setVenue("Venue");  // unchanged text: no change
    EXPECT_FALSE(model.isModified());

    const std::string champ(80, 'C');
    const std::string forty(40, 'V');
    // 80 characters fill the championship field, and the text past them is cut off.
    model.setChampionship((champ + "overflow").c_str());
    model.setVenue(forty.c_str());
    model.setDate(std::string(40, 'D').c_str());
    model.setCompetition(std::string(40, 'N').c_str());
    model.setCompKind(CK_SoloDance_till_2015);
    model.setCalcMethod(8);
    // ParseCompetitionId skips the leading space and stops at the underscore, giving 7.
    model.setCompetitionId(ParseCompetitionId(" 7_"));
    EXPECT_TRUE(model.isModified());
    model.save(&comp_);
    ASSERT_EQ(comp_.save(), ROLDRV_OK);

    const tsKda kda = reread();
    EXPECT_EQ(std::string(kda.Championship, 80), champ) << "filled to full width, no terminator";
    EXPECT_EQ(std::string(kda.Venue, 40), forty);
    EXPECT_EQ(readField(kda.Date), std::string(40, 'D'));
    EXPECT_EQ(readField(kda.CompetitionName), std::string(40, 'N'));
    EXPECT_EQ(kda.Wettbewerb, CK_SoloDance_till_2015);
    EXPECT_EQ(kda.CalcMethod, 8);
    EXPECT_EQ(kda.CompetitionId, 7);

    // Loading a full-width field reads exactly its width.
    cModCompetition again;
    again.load(&comp_);
    char buffer[256];
    // The buffer is larger than the field, so the text read back holds exactly the 80 characters.
    again.getChampionship(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), champ);
}

TEST(SetupTexts, CompetitionIdParse) {
    // Leading spaces are skipped and a trailing non-digit ends the number; 100, a leading letter,
    // an empty text and null all give 0.
    const std::pair<const char*, int> cases[] = {{"7", 7},   {"", 0},   {" 42", 42}, {"99", 99},
                                                 {"100", 0}, {"x1", 0}, {"5_", 5},   {nullptr, 0}};
    for (const auto& [text, id] : cases) {
        EXPECT_EQ(ParseCompetitionId(text), id) << (text ? text : "(null)");
    }
}

// ---- Parts ------------------------------------------------------------------------------------------------

TEST(CompParts, ValidityAndFactorTexts) {
    cModCompParts parts;
    EXPECT_FALSE(parts.isValid()) << "no part";
    parts.setPartActive(PART_LONG, true);
    parts.setFactor(PART_LONG, 1, 1);
    EXPECT_TRUE(parts.isValid());
    parts.setPartActive(PART_COMPULSORY, true);
    EXPECT_FALSE(parts.isValid()) << "compulsory without figures";
    // Five figures are refused and the count stays 0.
    parts.setNumberOfFigures(5);
    EXPECT_EQ(parts.getNumberOfFigures(), 0);
    parts.setNumberOfFigures(2);
    parts.setFactor(PART_COMPULSORY, 1, 1);
    EXPECT_TRUE(parts.isValid());
    parts.setFactor(PART_SHORT, 0, 3);
    EXPECT_FALSE(parts.isValid()) << "a divisor of 3 counts even for a part that is off";
    parts.setFactor(PART_SHORT, 0, 1);
    // A multiplier of 20 makes the parts invalid.
    parts.setFactor(PART_LONG, 20, 1);
    EXPECT_FALSE(parts.isValid());
    parts.setPartActive(PART_COMPULSORY, false);
    // Turning the compulsory part off drops its figure count to 0.
    EXPECT_EQ(parts.getNumberOfFigures(), 0);

    const std::tuple<int, int, const char*> texts[] = {
        {0, 0, "0"}, {3, 0, "inf."}, {3, 1, "3"}, {5, 2, "5/2"}};
    for (const auto& [m, d, text] : texts) {
        char out[16];
        FormatFactor(m, d, out, sizeof out);
        EXPECT_STREQ(out, text);
    }
    // The flag lowers the dance limit from 4 to 3, while singles still gets 4.
    EXPECT_EQ(MaxCompulsoryItems(CK_Dance_new, true), 3);
    EXPECT_EQ(MaxCompulsoryItems(CK_Dance_new, false), 4);
    EXPECT_EQ(MaxCompulsoryItems(CK_Single, true), 4);
}

TEST_F(SetupCompetition, PartsSaveAndLoadWithTopSums) {
    cModCompParts parts;
    parts.load(&comp_);
    parts.setPartActive(PART_SHORT, true);
    parts.setPartActive(PART_LONG, true);
    parts.setNumberOfFigures(4);
    parts.setFactor(PART_COMPULSORY, 2, 1);
    parts.setFactor(PART_SHORT, 1, 1);
    parts.setFactor(PART_LONG, 3, 1);
    ASSERT_TRUE(parts.isValid());
    parts.save(&comp_);
    // Saving resets the changed state.
    EXPECT_FALSE(parts.isChanged());
    ASSERT_EQ(comp_.save(), ROLDRV_OK);
    const tsKda kda = reread();
    // The four figures become the compulsory count, and the long weight keeps its multiplier.
    EXPECT_EQ(kda.CompulsoryCount, 4);
    EXPECT_EQ(kda.PartWeights[PART_LONG].Numerator, 3);
    EXPECT_EQ(kda.AdditionalCompulsoryItems, 0) << "singles";

    cModCompParts loaded;
    loaded.load(&comp_);
    // The sums follow the weights: short 1 gives 20 and long 3 gives 60, 20 per unit. The
    // compulsory part, with weight 2 and four figures, gives 80.
    EXPECT_EQ(loaded.getTopSum(PART_COMPULSORY), 80);
    EXPECT_EQ(loaded.getTopSum(PART_SHORT), 20);
    EXPECT_EQ(loaded.getTopSum(PART_LONG), 60);

    // A divisor of 0 stored by hand is never divided by.
    kdaOf(comp_)->PartWeights[PART_LONG].Denominator = 0;
    cModCompParts zero;
    zero.load(&comp_);
    // A zero divisor gives a top sum of 0 and makes the parts invalid.
    EXPECT_EQ(zero.getTopSum(PART_LONG), 0);
    EXPECT_FALSE(zero.isValid());
}

TEST_F(SetupCompetition, DanceWithShortPartCountsTheAdditionalItem) {
    kdaOf(comp_)->Wettbewerb = CK_Dance_new;
    cModCompParts parts;
    parts.load(&comp_);
    parts.setNumberOfFigures(2);
    parts.setPartActive(PART_SHORT, true);
    parts.save(&comp_);
    // Dance with an active short part stores one additional compulsory item; with short off,
    // saving again sets it back to 0.
    EXPECT_EQ(kdaOf(comp_)->AdditionalCompulsoryItems, 1);
    parts.setPartActive(PART_SHORT, false);
    parts.save(&comp_);
    EXPECT_EQ(kdaOf(comp_)->AdditionalCompulsoryItems, 0);
}

// ---- Figure names
// -------------------------------------------------------------------------------------------

TEST(FigureTemplates, TheTwentyTwoGroupsAndTheirTexts) {
    // One shared set of templates: 22 used entries in a store with room for more.
    const cFigGroupTemplates& templates = cFigGroupTemplates::instance();
    ASSERT_EQ(templates.getCount(), 22);
    char origin[12];
    char title[40];
    char text[40];
    // getTitle fills the origin and the title from one index.
    templates.getTitle(19, origin, sizeof origin, title, sizeof title);
    templates.getText(19, text, sizeof text);
    EXPECT_STREQ(origin, "CERS");
    EXPECT_STREQ(title, "CERS Minis Grp. 1");
    EXPECT_STREQ(text, "3 a 6 a/b 8 a/b");
    templates.getText(0, text, sizeof text);
    EXPECT_STREQ(text, "46 a/b 39 a/b 47 a/b");
    templates.getTitle(21, origin, sizeof origin, title, sizeof title);
    EXPECT_STREQ(origin, "TBA");
    EXPECT_EQ(templates.getFigureCount(21), 4);
    EXPECT_EQ(templates.getFigureCount(22), 0) << "an unused entry";
    EXPECT_EQ(templates.getFigureCount(64), 0) << "outside the store";
}

TEST_F(SetupCompetition, FigureNamesSaveFiguresAndFeet) {
    // Three compulsory figures bound the slots the names model accepts.
    kdaOf(comp_)->CompulsoryCount = 3;
    cModFigNames names;
    names.load(&comp_);
    // Applying "CERS Minis Grp. 1" as the page does: 3 right, 6, 8.
    const cFigGroupTemplates& templates = cFigGroupTemplates::instance();
    for (int slot = 0; slot < templates.getFigureCount(19); ++slot) {
        int number = 0;
        byte aOnly = 0;
        // A set aOnly gives the foot letter r, and otherwise the foot is a space.
        templates.getFigure(19, slot, &number, &aOnly);
        names.setFigure(slot, number);
        names.setFoot(slot, aOnly ? 'r' : ' ');
    }
    names.setFigure(3, 99);  // beyond the competition's three figures: ignored
    EXPECT_EQ(names.getFigure(3), 0);
    names.save(&comp_);
    const tsKda* pKda = kdaOf(comp_);
    EXPECT_EQ(pKda->CompulsoryIds[0], 3);
    EXPECT_EQ(pKda->FootLetters[0], 'r');
    EXPECT_EQ(pKda->CompulsoryIds[2], 8);
    EXPECT_EQ(pKda->FootLetters[2], ' ');
    // The fourth id stays 0 since slot 3 was refused.
    EXPECT_EQ(pKda->CompulsoryIds[3], 0);
}

TEST_F(SetupCompetition, TheFourthSlotHoldsTheShortDanceOnlyWithAShortPart) {
    tsKda* pKda = kdaOf(comp_);
    pKda->Wettbewerb = CK_Dance_new;
    pKda->CompulsoryCount = 3;
    // With compulsory and short both on, load treats the fourth id as the short dance.
    pKda->PartFlags[PART_COMPULSORY] = 1;
    pKda->PartFlags[PART_SHORT] = 1;
    cModFigNames names;
    names.load(&comp_);
    EXPECT_TRUE(names.hasShortDance());
    names.setFigure(0, 5);
    names.setDance(2);
    // setDance goes to CompulsoryIds[3], and a new load reads it back through getDance.
    names.save(&comp_);
    ASSERT_EQ(comp_.save(), ROLDRV_OK);
    EXPECT_EQ(reread().CompulsoryIds[3], 2);
    cModFigNames again;
    again.load(&comp_);
    EXPECT_EQ(again.getDance(), 2);

    // Without a short part the fourth slot is the fourth compulsory dance.
    pKda->PartFlags[PART_SHORT] = 0;
    pKda->CompulsoryCount = 4;
    cModFigNames four;
    four.load(&comp_);
    EXPECT_FALSE(four.hasShortDance());
    EXPECT_EQ(four.getDance(), 0);
    four.setFigure(3, 7);
    // With no short dance, setDance has no effect, and the fourth figure set just before stays in
    // CompulsoryIds[3].
    four.setDance(9);
    four.save(&comp_);
    EXPECT_EQ(pKda->CompulsoryIds[3], 7);
}
