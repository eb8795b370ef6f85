/*
 * Tests the skater-information list, which loads one row per competitor of the current competition
 * and holds each row's free text. A row's name and nation come from the competitor record, and its
 * text can be edited. A pending edit marks the list changed and makes the competition refuse other
 * changes until a save succeeds. Saving writes the text with CR LF line ends, while the editor
 * works with LF. Stored text is cut to 511 UTF-16 units.
 */
#include "forms/models/skaterinfo_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "forms/tests/competitionfile.h"
#include "model/file/driver.h"
#include "platform/text/fixedfield.h"

namespace {

// Builds the string from the field's start up to its first zero unit, so anything after the
// terminator is not read.
std::u16string recordText(const tsTeilnehmer& tene) {
    return std::u16string(tene.SkaterInfo);
}

// The whole field is zeroed first, so no units of older, longer text stay behind the new
// terminator; the text must be shorter than the field for a zero to remain.
void setRecordText(tsTeilnehmer& tene, std::u16string_view text) {
    std::fill(std::begin(tene.SkaterInfo), std::end(tene.SkaterInfo), u'\0');
    std::copy(text.begin(), text.end(), tene.SkaterInfo);
}

// Pairs, new dance and show rows join both names with " / ", while quartets and singles show only
// the first name; the eight-letter nation comes back as its first seven letters.
TEST(SkaterInfoList, ListsCouplesWithBothNamesAndQuartetsWithTheFirst) {
    struct Case {
        int kind;
        const char* name;
    };
    for (const Case& c :
         {Case{CK_Pairs, "Anna / Marco"}, Case{CK_Dance_new, "Anna / Marco"}, Case{CK_Show, "Anna / Marco"},
          Case{CK_Quartets, "Anna"}, Case{CK_Single, "Anna"}}) {
        CurrentCompetition current(c.kind, 8);
        current.kda()->CompetitorCount = 1;
        writeField(current.competitors()[0].Names[0], "Anna");
        writeField(current.competitors()[0].Names[1], "Marco");
        writeField(current.competitors()[0].Nations[0], "ABCDEFGH");
        tsSkaterInfoList* list = getSkaterInfoList();
        loadSkaterInfo(list);
        std::string name, nation;
        getSkaterInfoRow(list, 0, &name, &nation);
        EXPECT_EQ(name, c.name) << "kind " << c.kind;
        EXPECT_EQ(nation, "ABCDEFG");
    }
}

// Record 2 lies beyond the two competitors counted, so it is not loaded and the save must leave
// its text alone.
TEST(SkaterInfoList, TextRoundTripsThroughTheFileWithCrLf) {
    CurrentCompetition current(CK_Single, 8);
    current.kda()->CompetitorCount = 2;
    setRecordText(current.competitors()[2], u"belongs to nobody on the list");
    tsSkaterInfoList* list = getSkaterInfoList();
    loadSkaterInfo(list);
    ASSERT_EQ(getSkaterInfoCount(list), 2);
    // Nothing is edited yet, so the competition still allows changes.
    EXPECT_TRUE(current.comp().queryAllowChange());

    const std::u16string edited = u"Club \u00e9t\u00e9\nCoach: \U0001F600 Anna";
    setSkaterInfoText(list, 1, skaterInfoFromEditor(edited));
    EXPECT_TRUE(isSkaterInfoChanged(list));
    // While the edit is pending, the competition refuses changes.
    EXPECT_FALSE(current.comp().queryAllowChange());

    ASSERT_EQ(saveSkaterInfo(list), ROLDRV_OK);
    EXPECT_FALSE(isSkaterInfoChanged(list));
    EXPECT_TRUE(current.comp().queryAllowChange());
    // A record beyond the competitors held keeps its text.
    EXPECT_EQ(recordText(current.competitors()[2]), u"belongs to nobody on the list");

    // Reloading reads the file anew, so the checks below see what was written and not what is in
    // memory.
    auto back = current.reload();
    const tsTeilnehmer* tene = competitorsOf(*back);
    EXPECT_EQ(recordText(tene[1]), u"Club \u00e9t\u00e9\r\nCoach: \U0001F600 Anna");
    EXPECT_EQ(recordText(tene[0]), u"");

    // Loading again and converting for the editor turns CR LF back into LF, giving the original
    // edit.
    loadSkaterInfo(list);
    EXPECT_EQ(skaterInfoToEditor(getSkaterInfoText(list, 1)), edited);
}

// Setting a row to the text it already holds is not counted as an edit; indexes 1 and -1 lie
// outside a one-row list, so they are ignored and read back empty.
TEST(SkaterInfoList, TheSameTextAgainIsNoEdit) {
    CurrentCompetition current(CK_Single, 8);
    current.kda()->CompetitorCount = 1;
    setRecordText(current.competitors()[0], u"as stored");
    tsSkaterInfoList* list = getSkaterInfoList();
    loadSkaterInfo(list);
    setSkaterInfoText(list, 0, u"as stored");
    EXPECT_FALSE(isSkaterInfoChanged(list));
    EXPECT_TRUE(current.comp().queryAllowChange());

    setSkaterInfoText(list, 1, u"outside the list");
    setSkaterInfoText(list, -1, u"outside the list");
    EXPECT_FALSE(isSkaterInfoChanged(list));
    EXPECT_EQ(getSkaterInfoText(list, 1), u"");
}

// Replacing the file with a directory makes the write fail, so the edit must stay pending and the
// competition keeps refusing changes.
TEST(SkaterInfoList, AFailedSaveKeepsTheEditPending) {
    CurrentCompetition current(CK_Single, 8);
    current.kda()->CompetitorCount = 1;
    tsSkaterInfoList* list = getSkaterInfoList();
    loadSkaterInfo(list);
    setSkaterInfoText(list, 0, u"new text");
    std::filesystem::remove(current.file().path());
    std::filesystem::create_directory(current.file().path());  // no file to write to
    EXPECT_NE(saveSkaterInfo(list), ROLDRV_OK);
    EXPECT_TRUE(isSkaterInfoChanged(list));
    EXPECT_FALSE(current.comp().queryAllowChange());
    // The record in memory still holds the old text because the failed save did not copy the edit
    // in.
    EXPECT_EQ(std::u16string(current.competitors()[0].SkaterInfo), u"");  // memory still matches the file
}

// With no current competition, loading gives no rows and saving has nothing to write, so it
// reports success.
TEST(SkaterInfoList, WithoutACompetitionTheListIsEmpty) {
    tsSkaterInfoList* list = getSkaterInfoList();
    loadSkaterInfo(list);
    EXPECT_EQ(getSkaterInfoCount(list), 0);
    EXPECT_EQ(saveSkaterInfo(list), ROLDRV_OK);
}

// 510 units plus a two-unit pair make 512, and a cut at 511 would split the pair, so the result is
// 510. For 509 units, the pair and a 'b', the first 511 units end exactly after the pair, so the
// pair stays and the 'b' goes.
TEST(SkaterInfoText, CutAt511NeverSplitsACharacterOrALineEnd) {
    const std::u16string a510(510, u'a');
    // 510 units and a surrogate pair: the pair would be split at 511, so it goes whole.
    EXPECT_EQ(cutSkaterInfo(a510 + u"\U0001F600"), a510);
    EXPECT_EQ(cutSkaterInfo(std::u16string(509, u'a') + u"\U0001F600b"),
              std::u16string(509, u'a') + u"\U0001F600");
    EXPECT_EQ(cutSkaterInfo(std::u16string(600, u'a')), std::u16string(511, u'a'));
    // An editor line end at the cut becomes CR LF and is dropped whole.
    EXPECT_EQ(skaterInfoFromEditor(a510 + u"\nmore"), a510);
    // LF, CR LF and a lone CR each become CR LF.
    EXPECT_EQ(skaterInfoFromEditor(u"one\ntwo\r\nthree\rfour"), u"one\r\ntwo\r\nthree\r\nfour");
    // For the editor, CR LF and a lone CR each become LF.
    EXPECT_EQ(skaterInfoToEditor(u"one\r\ntwo\rthree"), u"one\ntwo\nthree");
}

}  // namespace
