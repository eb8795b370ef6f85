/*
 * Checks the competition-editing helpers on bare header and competitor records: sorting by nation,
 * turning skating orders into part flags, and building file paths and safe file names. Records
 * holds one header and room for TMaxTene competitors and fills only the first ones with a nation
 * and a "Skater N" name, so moved records can be traced by name. Nations and names are read and
 * written through the fixed-width field helpers, just as the stored records keep them.
 */
#include "app/competitionedits.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/fixedfield.h"

namespace {

struct Records {
    tsKda kda{};
    // Value-initialised, so every flag and field past the filled records starts at zero.
    std::unique_ptr<tsTeilnehmer[]> tene = std::make_unique<tsTeilnehmer[]>(TMaxTene);

    explicit Records(const std::vector<std::string>& nations) {
        kda.CompetitorCount = static_cast<int16>(nations.size());
        for (size_t i = 0; i < nations.size(); ++i) {
            writeField(tene[i].Nations[0], nations[i]);
            writeField(tene[i].Names[0], "Skater " + std::to_string(i + 1));
        }
    }
    // Reads only the counted records, so a stale record past CompetitorCount never shows up in a
    // column.
    std::vector<std::string> column(bool names) const {
        std::vector<std::string> out;
        for (int i = 0; i < kda.CompetitorCount; ++i) {
            out.push_back(names ? readField(tene[i].Names[0]) : readField(tene[i].Nations[0]));
        }
        return out;
    }
};

using Strings = std::vector<std::string>;

TEST(SortByNation, AscendingAndStableWithWholeRecordsMoved) {
    Records r({"GER", "AUT", "GER", "ITA"});
    // The flag set on the second "GER" must end up, with that record, at index 2 after the sort,
    // which shows that whole records are moved, not just their nations.
    r.tene[2].PartFlags[PART_LONG] = 1;  // travels with its record
    SortCompetitorsByNation(&r.kda, r.tene.get());
    EXPECT_EQ(r.column(false), Strings({"AUT", "GER", "GER", "ITA"}));
    EXPECT_EQ(r.column(true), Strings({"Skater 2", "Skater 1", "Skater 3", "Skater 4"}));
    EXPECT_EQ(r.tene[2].PartFlags[PART_LONG], 1);
    EXPECT_EQ(r.tene[1].PartFlags[PART_LONG], 0);
}

// The two "ABCDEFGH" records keep their input order even though their clubs "ZZZ" and "AAA" would
// reverse them, which shows both that the sort is stable and that the comparison stops at the
// eighth byte.
TEST(SortByNation, ComparesEightBytesUnsignedAndNothingBeyond) {
    // A full 8-byte code has no terminator: the Club field behind it must not take part.
    Records r({"ABCDEFGH", "ABCDEFGH", "\xC4UT", "AUT", ""});
    writeField(r.tene[0].Club, "ZZZ");
    writeField(r.tene[1].Club, "AAA");
    SortCompetitorsByNation(&r.kda, r.tene.get());
    // An empty code first; 0xC4 ("Ä") sorts after ASCII, as unsigned bytes do.
    EXPECT_EQ(r.column(false), Strings({"", "ABCDEFGH", "ABCDEFGH", "AUT", "\xC4UT"}));
    EXPECT_EQ(r.column(true), Strings({"Skater 5", "Skater 1", "Skater 2", "Skater 4", "Skater 3"}));
}

// Record index 2 lies past the count of 2, so its "AAA" would sort first if it were included; it
// must stay where it is.
TEST(SortByNation, OnlyTheCountedRecordsMove) {
    Records r({"ITA", "AUT"});
    writeField(r.tene[2].Nations[0], "AAA");  // a stale record past the count
    SortCompetitorsByNation(&r.kda, r.tene.get());
    EXPECT_EQ(r.column(false), Strings({"AUT", "ITA"}));
    EXPECT_EQ(readField(r.tene[2].Nations[0]), "AAA");
}

// The part flags have compulsory at index 0, short at 1 and long at 2. Tracing the short order {3,
// 0, 1, 9}: competitor 3 gets the short flag, the 0 is skipped without ending the list, competitor
// 1 gets the flag, and 9 is beyond the count of 4 and is ignored. Long gives competitor 2 its
// flag. Competitor 4 is named only in the compulsory order, which the competition lacks, so he
// gets nothing.
TEST(TransferSkatingOrder, SetsThePartFlagsOfTheOrderedSkatersOfThePartsThatExist) {
    Records r({"A", "B", "C", "D"});
    r.kda.PartFlags[PART_SHORT] = 1;
    r.kda.PartFlags[PART_LONG] = 1;
    // Short: 3, a gap, 1 and a number beyond the count. Long: 2. Compulsory has an order but the
    // competition has no such part.
    const int16 shortOrder[] = {3, 0, 1, 9};
    std::memcpy(r.kda.SkatingOrder[PART_SHORT], shortOrder, sizeof shortOrder);
    r.kda.SkatingOrder[PART_LONG][0] = 2;
    r.kda.SkatingOrder[PART_COMPULSORY][0] = 4;
    TransferSkatingOrderToPartFlags(&r.kda, r.tene.get());

    std::string flags;
    for (int i = 0; i < 4; ++i) {
        for (int part = 0; part < PART_COUNT; ++part) {
            flags += r.tene[i].PartFlags[part] ? '1' : '0';
        }
        flags += ' ';
    }
    EXPECT_EQ(flags, "010 001 010 000 ");  // competitor 1 after the gap keeps his flag
}

// One slash is placed between folder and file, none is doubled, and an empty folder leaves the
// file name alone. SafeFileNamePart drops leading dots and turns slash, backslash and tab into
// underscores; other bytes, non-ASCII ones included, are kept, and ".." becomes empty.
TEST(FileNames, JoiningAndMakingSafe) {
    EXPECT_EQ(JoinFolderAndFile("/champ", "DATA001B.ROL"), "/champ/DATA001B.ROL");
    EXPECT_EQ(JoinFolderAndFile("/champ/", "DATA001B.ROL"), "/champ/DATA001B.ROL");
    EXPECT_EQ(JoinFolderAndFile("/", "DATA001B.ROL"), "/DATA001B.ROL");
    EXPECT_EQ(JoinFolderAndFile("", "DATA001B.ROL"), "DATA001B.ROL");

    EXPECT_EQ(SafeFileNamePart("Juniors / Youth"), "Juniors _ Youth");
    EXPECT_EQ(SafeFileNamePart("../../etc"), "_.._etc");
    EXPECT_EQ(SafeFileNamePart("..\\x\ty"), "_x_y");
    EXPECT_EQ(SafeFileNamePart(".."), "");
    EXPECT_EQ(SafeFileNamePart("Kür Damen"), "Kür Damen");
}

}  // namespace
