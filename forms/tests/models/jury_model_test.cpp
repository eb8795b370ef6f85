/*
 * Tests the jury model: the mapping between judge-count list items and counts, which judges a
 * count uses, storing a jury into a competition header and reading it back after a save and a
 * fresh load, the byte layout of a jury record, and code lookup in the predefined officials'
 * lists. sampleJury fills every judge slot whatever the count, so the tests can see which slots
 * storing clears and which ones encoding carries.
 */
#include "forms/models/jury_model.h"

#include <gtest/gtest.h>

#include <string>

#include "forms/models/juryrecord.h"
#include "forms/tests/competitionfile.h"
#include "platform/text/fixedfield.h"

namespace {

// Fills all _COUNT_MAX_MARK_ judge slots as "Judge k" with code "Jk" (k from 1), even those beyond
// count.
tsJury sampleJury(int count) {
    tsJury jury;
    jury.judgeCount = count;
    jury.referee = {"Referee R", "REF"};
    jury.assistant = {"Assistant A", "ASS"};
    for (int k = 0; k < _COUNT_MAX_MARK_; ++k) {
        jury.judges[k] = {"Judge " + std::to_string(k + 1), "J" + std::to_string(k + 1)};
    }
    return jury;
}

// Items 0 to 4 map to 3, 5, 7, 9 and 1 judges, and each item's text is its count. An item outside
// 0..4 gives count 0, and a count that is not on the list gives item -1.
TEST(JuryCount, ListItemsMapToCounts) {
    const int counts[] = {3, 5, 7, 9, 1};
    for (int item = 0; item < kJudgeCountItems; ++item) {
        EXPECT_EQ(judgeCountOfItem(item), counts[item]);
        EXPECT_EQ(itemOfJudgeCount(counts[item]), item);
        EXPECT_EQ(std::string(judgeCountItemText(item)), std::to_string(counts[item]));
    }
    EXPECT_EQ(judgeCountOfItem(-1), 0);
    EXPECT_EQ(judgeCountOfItem(5), 0);
    for (int count : {0, 2, 4, 6, 8, 10, -1}) {
        EXPECT_FALSE(isValidJudgeCount(count)) << count;
        EXPECT_EQ(itemOfJudgeCount(count), -1);
    }
}

// Judges are numbered from 1, and a judge is used exactly when 1 <= judge <= count, so 0 and 10
// are never used.
TEST(JuryCount, ACountUsesTheFirstJudges) {
    for (int count : {1, 3, 5, 7, 9}) {
        for (int judge = 1; judge <= 9; ++judge) {
            EXPECT_EQ(isJudgeUsed(judge, count), judge <= count) << count << " " << judge;
        }
    }
    EXPECT_FALSE(isJudgeUsed(0, 9));
    EXPECT_FALSE(isJudgeUsed(10, 9));
}

// A 40-character assistant name fills the field without a terminator and still reads back whole.
// Storing a jury of three clears Judges[4], which held a name before, so that nothing beyond the
// count survives the save and the reload.
TEST(JuryStore, StoresOnlyTheJudgesOfTheCountAndReadsBack) {
    CompetitionFile file(CK_Single, 8);
    tsKda* kda = file.kda();
    writeField(kda->Judges[4].Name, "Old judge five");
    tsJury jury = sampleJury(3);
    jury.assistant.name = std::string(40, 'A');  // fills the header's field: no terminator
    ASSERT_TRUE(storeJury(&file.comp(), jury));
    EXPECT_EQ(readField(kda->AssistantReferee.Name), std::string(40, 'A'));
    jury.assistant.name = "Assistant A";
    ASSERT_TRUE(storeJury(&file.comp(), jury));
    ASSERT_EQ(file.comp().save(), 0);

    auto back = file.reload();
    const tsKda* stored = kdaOf(*back);
    EXPECT_EQ(stored->JudgeCount, 3);
    EXPECT_EQ(readField(stored->Referee.Name), "Referee R");
    EXPECT_EQ(readField(stored->Referee.Nation), "REF");
    EXPECT_EQ(readField(stored->AssistantReferee.Name), "Assistant A");
    EXPECT_EQ(readField(stored->Judges[2].Name), "Judge 3");
    EXPECT_EQ(readField(stored->Judges[2].Nation), "J3");
    EXPECT_EQ(readField(stored->Judges[3].Name), "");
    EXPECT_EQ(readField(stored->Judges[4].Name), "");  // cleared: not on a jury of three

    const tsJury shown = juryOfKda(*stored);
    EXPECT_EQ(shown.judgeCount, 3);
    EXPECT_EQ(shown.judges[0].name, "Judge 1");
    EXPECT_EQ(shown.judges[3].name, "");
}

// A count of 4 is not on the list: storeJury returns false before writing anything, so the referee
// stays.
TEST(JuryStore, AnInvalidCountWritesNothing) {
    CompetitionFile file(CK_Single, 8);
    writeField(file.kda()->Referee.Name, "Stays");
    EXPECT_FALSE(storeJury(&file.comp(), sampleJury(4)));
    EXPECT_EQ(readField(file.kda()->Referee.Name), "Stays");
}

// A zeroed header has judge count 0, yet referee and assistant are still shown. Judge 1 is shown
// empty because no judge is on a jury of zero.
TEST(JuryStore, NoJudgesStillShowsRefereeAndAssistant) {
    tsKda kda{};
    writeField(kda.Referee.Name, "Referee");
    writeField(kda.AssistantReferee.Name, "Assistant");
    writeField(kda.Judges[0].Name, "Not on the jury");
    const tsJury jury = juryOfKda(kda);
    EXPECT_EQ(jury.judgeCount, 0);
    EXPECT_EQ(jury.referee.name, "Referee");
    EXPECT_EQ(jury.assistant.name, "Assistant");
    EXPECT_EQ(jury.judges[0].name, "");
}

// The byte layout is a 4-byte count with its lowest byte first, then referee name (40 bytes) and
// nation (8) at 4 and 44, assistant at 52 and 92, and 48 zero bytes from 100 to 147. Each judge
// then takes 48 bytes from 148 + 48 * (k - 1), so judge 9 is at 532 and its nation at 572. Filling
// with 0xAA first shows that padding and reserved bytes are really written as zero.
TEST(JuryRecord, FieldsLieAtTheirOffsets) {
    tsJury jury = sampleJury(5);
    jury.judges[8].name = std::string(40, 'N');  // a full name has no terminator
    jury.judges[8].nation = "NINENINE";
    tsJuryRecordBytes bytes;
    bytes.fill(0xAA);
    ASSERT_TRUE(encodeJuryRecord(jury, bytes));

    auto text = [&](size_t offset, size_t width) {
        return readField(reinterpret_cast<const char*>(bytes.data() + offset), width);
    };
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(text(4, 40), "Referee R");
    EXPECT_EQ(text(44, 8), "REF");
    EXPECT_EQ(text(52, 40), "Assistant A");
    EXPECT_EQ(text(92, 8), "ASS");
    for (size_t i = 100; i < 148; ++i) {
        EXPECT_EQ(bytes[i], 0) << "reserved byte " << i;
    }
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(text(148 + 48 * (k - 1), 40), "Judge " + std::to_string(k));
        EXPECT_EQ(text(188 + 48 * (k - 1), 8), "J" + std::to_string(k));
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 532, 40), std::string(40, 'N'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 572, 8), "NINENINE");
    EXPECT_EQ(bytes[4 + 9], 0);  // the rest of a short name is zero-padded
    // "NINENINE" fills the 8-byte nation 572..579 completely, so its last 'E' sits on the final
    // byte, with no terminator.
    EXPECT_EQ(bytes[579], 'E');

    tsJury back;
    ASSERT_TRUE(decodeJuryRecord(bytes.data(), bytes.size(), &back));
    EXPECT_EQ(back.judgeCount, 5);
    EXPECT_EQ(back.referee.name, "Referee R");
    EXPECT_EQ(back.judges[8].name, std::string(40, 'N'));
    EXPECT_EQ(back.judges[8].nation, "NINENINE");
    EXPECT_EQ(back.judges[6].name, "Judge 7");  // beyond the count, carried all the same
}

// Counts 0 and 4 make encoding fail before byte 0 is touched. Decoding refuses a record one byte
// short of kJuryRecordSize, and every refused decode leaves the output jury as it was.
TEST(JuryRecord, InvalidCountsAndShortRecordsAreRefused) {
    tsJuryRecordBytes bytes;
    bytes.fill(0x11);
    EXPECT_FALSE(encodeJuryRecord(sampleJury(0), bytes));
    EXPECT_FALSE(encodeJuryRecord(sampleJury(4), bytes));
    EXPECT_EQ(bytes[0], 0x11);

    ASSERT_TRUE(encodeJuryRecord(sampleJury(9), bytes));
    tsJury untouched = sampleJury(1);
    untouched.referee.name = "untouched";
    EXPECT_FALSE(decodeJuryRecord(bytes.data(), kJuryRecordSize - 1, &untouched));
    // 0x103 has a valid lowest byte of 3 but is still refused, so decoding reads the count as a
    // whole 32-bit value.
    for (uint32_t count : {0u, 4u, 11u, 0xFFFFFFFDu, 0x00000103u}) {
        for (size_t i = 0; i < 4; ++i) {
            bytes[i] = static_cast<uint8_t>(count >> (8 * i));
        }
        EXPECT_FALSE(decodeJuryRecord(bytes.data(), bytes.size(), &untouched)) << count;
    }
    EXPECT_EQ(untouched.referee.name, "untouched");
}

// In both lists, for both values of international, the first official's name finds its own code,
// and the code is at most four characters. Lookup is case-sensitive, and an unknown name gives
// nullptr.
TEST(JuryOfficials, ListedNamesGiveTheirCode) {
    for (bool international : {true, false}) {
        for (const auto* list : {&predefinedJudges(international), &predefinedReferees(international)}) {
            ASSERT_FALSE(list->empty());
            const tsPredefinedOfficial& first = list->front();
            EXPECT_STREQ(findPredefinedCode(*list, first.name), first.code);
            EXPECT_LE(std::string(first.code).size(), 4u);
        }
    }
    const auto& judges = predefinedJudges(true);
    std::string lower = judges.front().name;
    lower[0] = static_cast<char>(tolower(lower[0]));
    EXPECT_EQ(findPredefinedCode(judges, lower), nullptr);  // case-sensitive
    EXPECT_EQ(findPredefinedCode(judges, "Somebody Unknown"), nullptr);
}

}  // namespace
